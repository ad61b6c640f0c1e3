// The UI's constant tables: the card carousel's glow mesh, the store pages'
// tints, the state machine's first world-entry request and the quest
// windows' name tokens. Each is made once, on first use, and never changes.
// (The constant tables' own sorted views and the packed item colour scales
// are the constant tables' module's: ConstSkillGetAttributeView,
// ConstStoreGetOrdered, ConstAttribEnumProfession, ConstItemColorUnpack.)
#pragma once

#include "Base/Services/TokenTable.h"

#include <cstdint>

// The card glow: vertex format 0x107 (position, group, normal, one texture
// coordinate pair), one group per card corner so that the glow's corners
// follow the card's as it stretches: 0 top left, 1 top right, 2 bottom
// left, 3 bottom right.
constexpr uint32_t UI_GLOW_FVF = 0x107;
constexpr uint32_t UI_GLOW_VERTICES = 184;
constexpr uint32_t UI_GLOW_INDICES = 1014;
constexpr uint32_t UI_GLOW_GROUPS = 4;
struct UiGlowVertex {
    float x, y, z;
    uint32_t group;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(UiGlowVertex) == 36);
// A soft rounded band round the card, in rings from the card's edge out:
// every ring joined to the next by triangles, corners rounded.
const UiGlowVertex* UiGlowMeshVertices();
const uint16_t* UiGlowMeshIndices();

// The store page's tint by the store's state 0..10: {kind, a, b, c}.
constexpr uint32_t UI_STORE_TINTS = 11;
struct UiStoreTint {
    uint32_t kind;
    float a, b, c;
};
const UiStoreTint& UiStoreTintGet(uint32_t storeState);

// The state machine's world-entry request before it first asks to enter
// the world (it overwrites the whole record then).
constexpr uint32_t UI_WORLD_ENTRY_WORDS = 9;
extern const uint32_t kUiWorldEntryInitial[UI_WORLD_ENTRY_WORDS];

// The quest step markup's keywords: "{s}" opens a step, "{sc}" a completed one.
enum : int32_t {
    UI_QUEST_TOKEN_STEP = 0,
    UI_QUEST_TOKEN_STEP_DONE = 1,
};
const CTokenTable& UiQuestTokens();
