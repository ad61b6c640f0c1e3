// The terrain's process-wide display settings: the reflection level and
// texture quality the options window chooses, the update budget the
// cinematic client lowers, and the detail scales of the high-detail switch.
// The updater and the texture manager read them; the map sets them.
#pragma once

#include "Engine/Gr/GrTypes.h"

#include <cstdint>

struct TrnTerrain;

constexpr uint32_t TRN_REFLECTIONS_TERM = 4;
constexpr uint32_t TRN_TEX_QUALITY_TERM = 5;
constexpr uint32_t TRN_BUDGETS = 3;

// Reflection level 0..3 (starts at 1).
void TrnSetReflections(uint32_t value);
uint32_t TrnGetReflections();
// Texture quality 0..4 (starts at 2).
void TrnSetTexQuality(uint32_t value);
uint32_t TrnGetTexQuality();
// Update budget 0, 1 or 2: 3000, 5000 or 5000000 units of work a frame.
void TrnSetBudget(uint32_t budget);
uint32_t TrnGetBudget();
uint32_t TrnBudgetUnits(uint32_t budget);
// The terrain's budget setting in thousands of units: 3 until the first
// TrnSetBudget, then the units of the budget set.
uint32_t TrnBudgetSetting();
void TrnEnableUpdates(bool enable);
bool TrnUpdatesEnabled();
// The view radius multiplier of the high-detail switch (1 or 2).
void TrnSetRadiusScale(float scale);
float TrnGetRadiusScale();
// The level-of-detail scale (1 or 10, at least 0.1), program-wide; a
// terrain given re-evaluates its chunks on its next update.
void TrnSetLodScale(TrnTerrain* terrain, float scale);
float TrnGetLodScale();
// The pathing map drawn over the terrain: the terrain keeps its own handle
// to the texture (null releases it) and whether it is shown.
void TrnSetPathingTexture(TrnTerrain* terrain, HGrTexture texture);
HGrTexture TrnGetPathingTexture();
void TrnShowPathing(TrnTerrain* terrain, bool shown);
bool TrnPathingShown();
// Back to the start values. For tests.
void TrnPrefsReset();
