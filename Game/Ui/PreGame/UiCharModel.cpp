// Character-model lights and stances (see UiCharModel.h).
#include "Game/Ui/PreGame/UiCharModel.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/GrLight.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Model/MdlTexture.h"

namespace {

// Keeps one reference-counted zone of two lights for character models and picks the animation a
// model stands in for an item type. The first UiCharLightAddRef builds the zone and the last
// UiCharLightRelease closes it, so UiCharLightApply must run while a reference is held. A stance
// goes from item type to a row of letters, from letter to sequence id, and from the first id the
// model has to the sequence index that is played.
struct LightRow {
    uint8_t colour[3];
    float intensity;
    MathVec3 direction;
    uint8_t secondary[3];
};
const LightRow kLights[2] = {
    {{134, 164, 209}, 0.347f, {0.219465f, -0.845841f, 0.484308f}, {112, 98, 98}},
    {{255, 205, 125}, 0.323232f, {0.0f, -1.0f, 0.0f}, {0, 0, 0}},
};

uint32_t s_charLightRefCount;
HGrLightZone s_zone;
HGrLight s_lights[2];

struct StanceRow {
    uint32_t type;
    const char* code;
};
// The order of the letters is the order of preference. A type without a row, such as 3, gets
// kDefaultStance.
const StanceRow kStances[] = {
    {1, "wstuhcr"},  {2, "wstuhcr"},  {12, "wstuhcr"}, {27, "wstuhcr"}, {5, "bswuhcr"},
    {6, "phbuscr"},  {15, "hbwsucr"}, {22, "rswcubh"}, {24, "stuhbcr"}, {26, "crswuhb"},
    {28, "tsrcubh"}, {32, "dswtuhc"}, {35, "yhcwsur"}, {36, "atrswch"},
};
const char kDefaultStance[] = "usthbcr";
// The letters' numbers: j and k, q and v, x and z share an animation.
const uint8_t kLetterNumbers[26] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  9,  10, 11,
                                    12, 13, 14, 15, 16, 17, 18, 19, 15, 20, 21, 22, 21};

}  // namespace

void UiCharLightAddRef() {
    // The preference is read by every user, but only the first builds.
    float k = ModelGetTexturePref() ? 0.5f : 1.0f;
    // Tests the count before the increment: 0 goes on to build, 1 or more returns. The factor k is
    // therefore fixed by the first user, and a changed preference takes effect only after the last
    // release.
    if (s_charLightRefCount++)
        return;
    s_zone = GrLightZoneCreate(1);
    for (unsigned i = 0; i < 2; ++i) {
        s_lights[i] = GrLightCreate(s_zone, 0, kLights[i].colour, kLights[i].intensity * k);
        GrLightSetSecondaryColor(s_lights[i], kLights[i].secondary, k);
        GrLightSetDirection(s_lights[i], kLights[i].direction, false);
    }
}

void UiCharLightRelease() {
    // The count is unsigned, so a release at 0 would wrap round instead of going negative.
    ASSERT(s_charLightRefCount);
    if (--s_charLightRefCount)
        return;
    // The lights were created in the zone, so they are closed ahead of it. Clearing the handles
    // makes UiCharLightZone return null until the next build.
    for (HGrLight& light : s_lights) {
        GrLightClose(light);
        light = {};
    }
    GrLightZoneClose(s_zone);
    s_zone = {};
}

void UiCharLightApply(uint32_t count, const HGrModel models[]) {
    ASSERT(s_charLightRefCount);
    ASSERT(count && models);
    GrModelSetLightZone(count, models, s_zone);
}

uint32_t UiCharLightUsers() {
    return s_charLightRefCount;
}

HGrLightZone UiCharLightZone() {
    return s_zone;
}

const char* UiCharStanceCode(uint32_t itemType) {
    for (const StanceRow& row : kStances) {
        if (row.type == itemType)
            return row.code;
    }
    return kDefaultStance;
}

uint32_t UiCharStanceSequenceId(char letter) {
    // Only lower-case letters index the table: 'w' is entry 22, which holds 20, giving
    // UI_CHAR_STANCE_BASE + 20.
    ASSERT(letter >= 'a' && letter <= 'z');
    return UI_CHAR_STANCE_BASE + kLetterNumbers[letter - 'a'];
}

uint32_t UiCharModelFindStance(HModel model, uint32_t itemType) {
    ASSERT(model);
    const char* code = UiCharStanceCode(itemType);
    for (unsigned i = 0; code[i]; ++i) {
        uint32_t count = 0, start = 0;
        ModelGetSequenceRange(model, UiCharStanceSequenceId(code[i]), &count, &start);
        // A count of 0 means the model lacks this stance, so the next letter is tried.
        if (count)
            return start;
    }
    uint32_t count = 0, start = 0;
    ModelGetSequenceRange(model, UI_CHAR_STANCE_GENERIC, &count, &start);
    return count ? start : 0;
}

void UiCharModelPlayStance(HModel model, uint32_t itemType, bool flag) {
    ASSERT(model);
    ModelPlaySequence(model, UiCharModelFindStance(model, itemType), flag ? 18 : 16);
}
