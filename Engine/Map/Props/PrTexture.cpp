// The adjustments props make to their models' modifiable blit textures: a
// colour entry or a callback of the game.
#include "Engine/Map/Props/PrInt.h"

#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureMod.h"

// Restores a model's blit texture from its source, and applies a prop's colour entry or game
// callback to it. Applying resets the slot first, so an adjustment starts from the source instead
// of piling up on earlier ones. Both functions close the texture handles they got from the model.
void PrModelResetBlitTexture(HModel model, uint32_t slot) {
    HGrTexture instance = nullptr;
    HGrTexture source = nullptr;
    ModelGetBlitTexture(model, slot, &instance, &source);
    if (instance && source)
        GrTextureBltFull(instance, {0, 0}, source, 0);
    if (instance)
        GrTextureClose(instance);
    if (source)
        GrTextureClose(source);
}

void PrPropApplyTexture(MapProps* props, PrProp* prop, PrApplyKind kind) {
    uint32_t slotFlag = 1;
    HGrTexture texture = nullptr;
    // Slot 2 is preferred and slot 1 is the fallback; slotFlag tells the callback which was found,
    // 1 or 0.
    ModelGetBlitTexture(prop->model, 2, &texture, nullptr);
    if (!texture) {
        slotFlag = 0;
        ModelGetBlitTexture(prop->model, 1, &texture, nullptr);
    }
    if (!texture)
        return;
    PrModelResetBlitTexture(prop->model, slotFlag ? 2 : 1);
    if (kind == PR_APPLY_CALLBACK) {
        const PrCallbackEntry& entry = props->callbacks[prop->callbackIndex];
        // Index 0 stands for none, as it does for colorIndex below.
        if (prop->callbackIndex && entry.callback)
            entry.callback(texture, entry.param, slotFlag);
    } else if (prop->colorIndex) {
        const float* p = props->colors[prop->colorIndex].params;
        GrTextureAdjustColors(texture, p[0], p[1], p[2], p[3], p[4]);
    }
    GrTextureClose(texture);
}
