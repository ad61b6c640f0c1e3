// The skill list of the store's details pane for a skill pack: a caption
// (child 1) over a frame list of rows (child 0), a header row per
// profession and pair rows of two skills, each with its icon and name. The
// names arrive decoded in any order; a group's rows show once all its names
// are in, sorted (StoreSkillList).
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Store/StoreSkillList.h"

#include <cstdint>

int32_t StoreSkillListProc(const FrameMsgHdr& hdr, void* data, void* out);

// To the list: data the catalogue index as a value, out a StoreSkillCounts
// (may be null). To a pair row (internal): data the StoreSkillRow.
constexpr uint32_t STORE_SKILL_LIST_MSG_FILL = 84;
enum : uint32_t {
    STORE_SKILL_LIST_CODE_ROWS = 0,
    STORE_SKILL_LIST_CODE_CAPTION = 1,
};
