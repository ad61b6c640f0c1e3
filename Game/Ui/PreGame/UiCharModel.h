// What every window that shows a character model shares: one light zone with
// two directional lights, held while any window uses it, and the stance a
// character takes for the weapon in hand (each weapon type tries a list of
// stances in order; the first one the model has an animation for plays).
#pragma once

#include <cstdint>

#include "Engine/Gr/GrLight.h"
#include "Engine/Gr/GrTypes.h"
#include "Engine/Model/MdlInst.h"

constexpr uint32_t UI_CHAR_STANCE_BASE = 0x8985FC25u;
constexpr uint32_t UI_CHAR_STANCE_GENERIC = 0x33E46F23u;
constexpr uint32_t UI_CHAR_NO_ITEM_TYPE = 0xFFFFFFFFu;

void UiCharLightAddRef();
void UiCharLightRelease();
void UiCharLightApply(uint32_t count, const HGrModel models[]);
uint32_t UiCharLightUsers();
HGrLightZone UiCharLightZone();

// The seven stance letters tried for a weapon's item type (no item:
// UI_CHAR_NO_ITEM_TYPE).
const char* UiCharStanceCode(uint32_t itemType);
// The animation id a stance letter names.
uint32_t UiCharStanceSequenceId(char letter);
// The first sequence index of the first stance the model has, else of the
// generic stance, else 0; played with flags 18 when asked, else 16.
uint32_t UiCharModelFindStance(HModel model, uint32_t itemType);
void UiCharModelPlayStance(HModel model, uint32_t itemType, bool flag);
