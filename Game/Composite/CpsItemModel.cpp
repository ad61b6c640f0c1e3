// Item models of armour pieces.
#include "Game/Composite/CpsItemModel.h"

#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrTexture.h"
#include "Game/Composite/CpsBase.h"
#include "Game/Composite/CpsComponent.h"
#include "Game/Composite/CpsModelOps.h"
#include "Game/Composite/CpsPlayer.h"
#include "Game/Composite/CpsTex.h"
#include "Game/Composite/Data/CpsData.h"
#include "Game/Const/ConstChar.h"
#include "Game/Const/ConstItem.h"

namespace {

// The piece is painted into a blit-1 texture of its own at half resolution:
// an item on the ground is small on screen.
constexpr unsigned kResolution = 1;
constexpr unsigned kBlitMain = 1;
constexpr uint32_t kSkeletonType = 1;

// The skeleton a piece of a profession is shown on: the first of the
// profession's skeleton list under the race its chapter brought.
uint32_t SkeletonOf(uint32_t profession, unsigned sex) {
    const uint32_t chapter = ConstCharGetProfessionChapter(profession < CHAR_PROFESSIONS ? profession : 0);
    unsigned count = 0;
    const uint16_t* ids = CompositeDataGetList(kSkeletonType, chapter ? chapter - 1 : 0, profession, &count);
    const CompositeItem* skeleton = count ? CompositeDataGetItem(ids[0]) : nullptr;
    return skeleton ? CompositeItemGeometry(*skeleton, sex) : 0;
}

}  // namespace

HModel CompositeBuildItemModel(const CICompositePlayer* player, uint32_t itemId, const MathVec3& position) {
    const CompositeModelOps& ops = CompositeModel();
    const ItemData* data = CompositeGetItemData(itemId);
    if (!data || !(data->flags & ITEM_FLAG_COMPOSITE)) {
        LogWrite(LOG_ERROR, "CICompositePlayer::CreateItemModel(): item %u is not a composite item.", itemId);
        return nullptr;
    }
    const uint32_t compositeId = data->fileId;
    const CompositeItem* item = CompositeDataGetItem(compositeId);
    if (!item || !CompositeItemIsArmour(*item)) {
        LogWrite(LOG_ERROR, "CICompositePlayer::CreateItemModel(): Composite id %u is not an item.", compositeId);
        return nullptr;
    }
    if (const uint32_t file = item->file[COMPOSITE_FILE_SHARED_GEOMETRY])
        return ops.create(file, MathVec3{0, 0, 0}, 0, nullptr);
    // The wearer's sex, or the other one where the piece has geometry only
    // for that: the piece is then shown on that sex's skeleton, which it fits.
    unsigned sex = player ? player->GetSex() : 0;
    uint32_t geometry = CompositeItemGeometry(*item, sex);
    if (!geometry) {
        sex = 1 - sex;
        geometry = CompositeItemGeometry(*item, sex);
    }
    if (!geometry) {
        LogWrite(LOG_ERROR, "CICompositePlayer::CreateItemModel(): No geometry defined for composite id %u.",
                 compositeId);
        return nullptr;
    }
    const uint32_t profession = CompositeItemProfession(*item);
    const uint32_t skeleton = SkeletonOf(profession, sex);
    if (!skeleton) {
        LogWrite(LOG_ERROR, "Composite: Failed to find skeleton for composite item %u", compositeId);
        return nullptr;
    }
    HGrTexture composite[2] = {nullptr, CompositeCreateTexture(kBlitMain, kResolution, GR_TEXTURE_ENABLE_MODIFICATION)};
    const unsigned component = ConstCompositeGetComponent(CompositeItemType(*item));
    if (composite[kBlitMain] && component < COMPOSITE_COMPONENTS) {
        CompositeComponent piece;
        piece.SetId(compositeId, sex, kResolution);
        if (!ConstItemColorIsIdentity(data->dyeColor, data->flags)) {
            ConstColorAdjust dye;
            if (ConstItemColorUnpack(data->dyeColor, data->flags, data->dyeParam, &dye)) {
                piece.colourA = piece.colourB = dye;
                piece.hasColourA = piece.hasColourB = true;
            }
        }
        piece.Paint(composite, profession, sex, component, kResolution);
    } else if (component >= COMPOSITE_COMPONENTS) {
        LogWrite(LOG_ERROR, "CICompositePlayer::CreateItemModel(): Undefined component for composite item %u.",
                 compositeId);
    }
    // The model takes its own handle of the painted texture.
    HGrTexture blits[MODEL_NUM_TEX_BLITIDS] = {};
    blits[kBlitMain] = composite[kBlitMain];
    HModel model = ops.createComposite(skeleton, position, MODEL_CREATE_COMPOSITE, blits);
    if (composite[kBlitMain])
        GrTextureClose(composite[kBlitMain]);
    if (model)
        ops.combine(model, 1, &geometry, nullptr);
    return model;
}
