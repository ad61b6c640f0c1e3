// Interface pictures of items and composite pieces (see CpsUiTexture.h).
#include "Game/Composite/CpsUiTexture.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Game/Composite/CpsApi.h"
#include "Game/Composite/CpsBase.h"
#include "Game/Composite/CpsModelOps.h"
#include "Game/Const/ConstItem.h"

namespace {

HGrTexture FromFile(uint32_t fileId) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    return GrTextureCreateFromFile(path, COMPOSITE_UI_TEXTURE_FLAGS);
}

HGrTexture White() {
    const uint32_t white = 0xFFFFFFFF;
    return GrBuildSolidColorTexture(&white);
}

// Each successful path hands back exactly one handle for the caller to close. That handle can be
// the model's own picture, so recolouring is done on a clone and never on the picture itself.
HGrTexture LoadUiTexture(uint32_t fileId, uint32_t itemFlags, uint32_t colour, uint32_t tint) {
    const uint32_t asked = fileId;
    // With the composite flag the id names a composite, not a file, and is swapped for its
    // geometry file. The id as given stays in asked for the log line, since fileId is 0 by then.
    if (itemFlags & ITEM_FLAG_COMPOSITE)
        fileId = CompositeGetGeometry(fileId);
    if (!fileId) {
        LogWrite(LOG_PERF, "LoadUiTexture(): Composite %u does not have geometry.", asked);
        return White();
    }
    HGrTexture picture = nullptr, mask = nullptr;
    CompositeModel().loadPictures(fileId, COMPOSITE_UI_TEXTURE_FLAGS, &picture, &mask);
    if (!picture) {
        // A mask without its picture is taken as no picture at all.
        if (mask) {
            GrTextureClose(mask);
            mask = nullptr;
        }
        LogWrite(LOG_PERF, "LoadUiTexture(): Model (fileId = 0x%x) missing ui texture.", fileId);
        picture = FromFile(COMPOSITE_UI_DEFAULT_PICTURE);
        mask = FromFile(COMPOSITE_UI_DEFAULT_MASK);
    }
    // Without a mask there is nowhere to put a dye, so the picture goes back as it is.
    if (!mask || !picture)
        return picture;
    ConstColorAdjust dye;
    if (!ConstItemColorIsIdentity(colour, itemFlags) && ConstItemColorUnpack(colour, itemFlags, tint, &dye)) {
        // The dye goes where the mask is: a recoloured copy carrying the
        // mask's alpha is blended over the picture in a texture of its own.
        HGrTexture dyed = GrTextureClone(picture);
        HGrTexture out = GrTextureCreateBlank(GR_FORMAT_DXT3, {COMPOSITE_UI_DYED_SIDE, COMPOSITE_UI_DYED_SIDE}, 0,
                                              COMPOSITE_UI_TEXTURE_FLAGS);
        if (dyed && out) {
            // The order matters: the whole clone is recoloured, then takes the mask's alpha with
            // its colours kept. The plain picture must be in out before the blend, so that it
            // shows where the mask's alpha is 0. The blend keeps the alpha of out, which is the
            // picture's and not the mask's.
            GrTextureAdjustColors(dyed, dye.v[0], dye.v[1], dye.v[2], dye.v[3], dye.v[4]);
            GrTextureBltFull(dyed, {0, 0}, mask, GR_BLT_PRESERVE_DEST_RGB);
            GrTextureBltFull(out, {0, 0}, picture, 0);
            GrTextureBltFull(out, {0, 0}, dyed, GR_BLT_BLEND | GR_BLT_PRESERVE_DEST_ALPHA);
            GrTextureClose(picture);
            picture = out;
            // The result now belongs to picture; clearing out keeps the cleanup below from closing
            // it.
            out = nullptr;
        }
        // When only one of the two textures could be made, it is closed here and the undyed
        // picture is returned.
        if (dyed)
            GrTextureClose(dyed);
        if (out)
            GrTextureClose(out);
    }
    GrTextureClose(mask);
    return picture;
}

}  // namespace

HGrTexture CompositeLoadUiTexture(uint32_t fileId, uint32_t itemFlags) {
    // Colour 0 is the identity in the new encoding, so no dye is applied.
    return LoadUiTexture(fileId, itemFlags | ITEM_FLAG_NEW_COLOR, 0, 0);
}

HGrTexture CompositeLoadUiTextureDyed(uint32_t fileId, uint32_t itemFlags, uint32_t colour, uint32_t tint) {
    return LoadUiTexture(fileId, itemFlags | ITEM_FLAG_NEW_COLOR, colour, tint);
}

HGrTexture CompositeLoadItemUiTexture(uint32_t itemId) {
    // Item 0 is refused without asking the item source.
    const ItemData* data = itemId ? CompositeGetItemData(itemId) : nullptr;
    if (!data) {
        LogWrite(LOG_ERROR, "CompositeLoadItemUiTexture: item %u is not known", itemId);
        return nullptr;
    }
    // The item's own flags choose the colour encoding here; the new one is not forced as in the
    // functions above.
    return LoadUiTexture(data->fileId, data->flags, data->dyeColor, data->dyeParam);
}
