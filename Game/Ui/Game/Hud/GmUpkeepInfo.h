// The tooltip of a maintained effect's icon: the skill's name, the name of
// the agent the effect is kept up on (text 704 for anything that is not a
// character) and the upkeep line (text 1114), stacked. The effect display
// attaches it with FrameSetTooltip and a GmUpkeepInfoCreate record.
// Procedure GmUpkeepInfoProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>

struct GmUpkeepInfoCreate {
    uint32_t effectId;
    uint32_t skillId;
    uint32_t targetAgent;
};
static_assert(sizeof(GmUpkeepInfoCreate) == 12);

enum : uint32_t {
    GM_UPKEEP_CHILD_SKILL = 0,
    GM_UPKEEP_CHILD_TARGET = 1,
    GM_UPKEEP_CHILD_UPKEEP = 2,
};
constexpr uint32_t GM_UPKEEP_TEXT_NOT_A_CHARACTER = 704;
constexpr uint32_t GM_UPKEEP_TEXT_UPKEEP = 1114;
constexpr uint32_t GM_UPKEEP_SKILL_COLOR = 0xFFFFFF80;

// What the tip reads of the target; defaults over the combat elements'
// world and the character client.
struct GmUpkeepInfoWorld {
    bool (*isCharacter)(uint32_t agent);
    TextCodedString (*nameOf)(uint32_t agent);
};
void GmUpkeepInfoSetWorld(const GmUpkeepInfoWorld* world);  // null: the defaults

int32_t GmUpkeepInfoProc(const FrameMsgHdr& hdr, void* data, void* out);
