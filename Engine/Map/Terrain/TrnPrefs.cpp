// The terrain's display settings (see TrnPrefs.h).
#include "Engine/Map/Terrain/TrnPrefs.h"

#include "Engine/Gr/GrTexture.h"
#include "Engine/Map/Terrain/TrnLodSelect.h"

#include "Base/Rtl/Assert.h"

namespace {

struct Prefs {
    uint32_t reflections = 1;
    uint32_t texQuality = 2;
    uint32_t budget = 0;
    bool budgetSet = false;
    bool updates = true;
    float radiusScale = 1.0f;
    float lodScale = 1.0f;
    HGrTexture pathing = nullptr;
    bool pathingShown = false;
};

Prefs g_prefs;

}  // namespace

void TrnSetReflections(uint32_t value) {
    ASSERT(value < TRN_REFLECTIONS_TERM);
    g_prefs.reflections = value;
}

uint32_t TrnGetReflections() {
    return g_prefs.reflections;
}

void TrnSetTexQuality(uint32_t value) {
    ASSERT(value < TRN_TEX_QUALITY_TERM);
    g_prefs.texQuality = value;
}

uint32_t TrnGetTexQuality() {
    return g_prefs.texQuality;
}

void TrnSetBudget(uint32_t budget) {
    ASSERT(budget < TRN_BUDGETS);
    g_prefs.budget = budget;
    g_prefs.budgetSet = true;
}

uint32_t TrnBudgetSetting() {
    return g_prefs.budgetSet ? TrnBudgetUnits(g_prefs.budget) : 3;
}

uint32_t TrnGetBudget() {
    return g_prefs.budget;
}

uint32_t TrnBudgetUnits(uint32_t budget) {
    static constexpr uint32_t kUnits[TRN_BUDGETS] = {3000, 5000, 5000000};
    ASSERT(budget < TRN_BUDGETS);
    return kUnits[budget];
}

void TrnEnableUpdates(bool enable) {
    g_prefs.updates = enable;
}

bool TrnUpdatesEnabled() {
    return g_prefs.updates;
}

void TrnSetRadiusScale(float scale) {
    g_prefs.radiusScale = scale;
}

float TrnGetRadiusScale() {
    return g_prefs.radiusScale;
}

void TrnSetLodScale(TrnTerrain* terrain, float scale) {
    g_prefs.lodScale = scale;
    TrnSetDetailScale(terrain, scale);
}

float TrnGetLodScale() {
    return g_prefs.lodScale;
}

void TrnSetPathingTexture(TrnTerrain*, HGrTexture texture) {
    if (g_prefs.pathing)
        GrTextureClose(g_prefs.pathing);
    g_prefs.pathing = texture ? GrTextureClone(texture) : nullptr;
}

HGrTexture TrnGetPathingTexture() {
    return g_prefs.pathing;
}

void TrnShowPathing(TrnTerrain*, bool shown) {
    g_prefs.pathingShown = shown;
}

bool TrnPathingShown() {
    return g_prefs.pathingShown;
}

void TrnPrefsReset() {
    TrnSetPathingTexture(nullptr, nullptr);
    g_prefs = Prefs();
    TrnSetDetailScale(nullptr, 1.0f);
}
