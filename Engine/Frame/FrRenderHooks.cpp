// The renderer behind the frames' texture and material hooks and the
// material of each font-sheet page (see FrameDraw.h).
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameText.h"

#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureData.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/Img/ImgMem.h"
#include "Engine/Gr/Sheet/GrSheet.h"

#include <cstring>

namespace {

// Glyph pages: the page's texture blended over what lies beneath, colour
// and alpha modulated by the model's colour.
constexpr uint32_t kSheetTexOp = GR_TEXOP_BLEND;
constexpr uint32_t kSheetLayerFlags = 410;
constexpr uint32_t kSheetMaterialFlags = 0x20003E0;

HGrTexture LoadArt(const char16_t file[], uint32_t flags) {
    return GrTextureCreateFromFile(file, flags);
}

HGrTexture CreateImage(const uint32_t argb[], uint32_t width, uint32_t height, uint32_t flags) {
    // Checked before anything is allocated, so a refused size leaves nothing to free.
    if (!GrTextureDimsValid({width, height}))
        return nullptr;
    ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_A8R8G8B8, {width, height}, 1, nullptr);
    // The pixels are read as one packed block of four bytes each: 64 by 32 makes 8192 bytes.
    // Widening to size_t first keeps the product from being worked out in 32 bits.
    memcpy(bits[0], argb, size_t(width) * height * 4);
    HGrTexture texture = GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, {width, height}, 1, flags);
    ImgMemFree(bits);
    return texture;
}

HGrTexture CreatePage(uint32_t format, uint32_t width, uint32_t height, uint32_t flags) {
    if (!GrTextureDimsValid({width, height}))
        return nullptr;
    // The flag is added whatever the caller passes, so that a page can be modified after it is
    // created.
    return GrTextureCreateBlank(format, {width, height}, 0, flags | GR_TEXTURE_ENABLE_MODIFICATION);
}

uint32_t CreateMaterial(uint32_t layerCount, const HGrTexture textures[], const uint32_t texOps[],
                        const uint32_t layerFlags[], uint32_t materialFlags, uint32_t, uint32_t sortOrder) {
    for (uint32_t i = 0; i < layerCount; ++i) {
        // The layers are checked before the material is made, so leaving early has nothing to
        // release.
        if (!textures[i])
            return 0;  // an image without a texture shows the untextured material
    }
    HGrMaterial material = GrMaterialCreate(layerCount, textures, texOps, layerFlags, nullptr, nullptr,
                                            materialFlags, sortOrder);
    const uint32_t id = GrModelMaterialAdd(GrMaterialLookup(material));
    // The handle served only to add the material; the caller keeps the id and gives it back
    // through ReleaseMaterial.
    GrMaterialClose(material);
    return id;
}

void ReleaseMaterial(uint32_t materialId) {
    GrModelMaterialRelease(materialId);
}

uint32_t SheetMaterial(CIGrSheetTexture* page) {
    // A null page, a page without data and data without a texture all end in the id 0.
    CGrTexture* texture = page && page->Data() ? page->Data()->Texture() : nullptr;
    if (!texture)
        return 0;
    const uint32_t op = kSheetTexOp, flags = kSheetLayerFlags;
    // The call takes arrays, so the addresses of single locals serve as arrays of one layer.
    CGrMaterial* material =
        GrMaterialCreateLayers(1, &texture, &op, &flags, nullptr, nullptr, kSheetMaterialFlags, 0);
    const uint32_t id = GrModelMaterialAdd(material);
    GrMaterialRelease(material);
    return id;
}

}  // namespace

void FrameInstallRendererHooks() {
    // Static, because the hooks are handed over by pointer and have to outlive this call. The
    // functions must stand in the order of the structure's fields.
    static const FrameTextureHooks hooks = {LoadArt, CreateImage, CreatePage, CreateMaterial,
                                            ReleaseMaterial};
    FrameSetTextureHooks(&hooks);
    FrameTextSetSheetMaterialFunc(SheetMaterial);
}
