// An entry of a skill list group: one copy of a skill in one of three looks
// (view 0 a large icon, 1 a small icon, 2 a row with icon, name and stat
// badges or a tag). It can be selected and hovered and dragged out as a
// skill (MOUSE_OP_DRAG_SKILL) when its owner allows. The create parameter
// is the address of a GmCtlSkListEntryRec. Procedure GmCtlSkListEntryProc.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/Controls/GmCtlSkListRules.h"

#include <cstdint>

enum : uint32_t {
    GM_CTL_SKILL_ENTRY_MSG_DESELECT = 84,
    GM_CTL_SKILL_ENTRY_MSG_SELECT = 85,
    GM_CTL_SKILL_ENTRY_MSG_GET_NAME = 86,       // out: std::u16string, the decoded name
    GM_CTL_SKILL_ENTRY_MSG_GET_ENTRY = 87,      // out: GmCtlSkListEntryRec
    GM_CTL_SKILL_ENTRY_MSG_SET_AGENT = 88,      // data: agent id as a value
    GM_CTL_SKILL_ENTRY_MSG_SET_VIEW_MODE = 89,  // data: 0..2 as a value
    // out: const char16_t*, the decoded name without a copy; valid until
    // the name is decoded again or the entry goes (the sorts' comparisons).
    GM_CTL_SKILL_ENTRY_MSG_GET_NAME_VIEW = 90,
};
// Notifications to the entries list.
enum : uint32_t {
    GM_CTL_SKILL_ENTRY_NOTIFY_PRESSED = 8,      // the list selects the entry
    GM_CTL_SKILL_ENTRY_NOTIFY_DRAG_SIZE = 9,    // out: float[2], starts {56, 56}
    GM_CTL_SKILL_ENTRY_NOTIFY_MAY_DRAG = 10,    // out: uint32_t, starts 0; non-zero allows
    GM_CTL_SKILL_ENTRY_NOTIFY_NAME_READY = 11,  // the name was decoded: re-sort
};
// Children by view.
enum : uint32_t {
    GM_CTL_SKILL_ENTRY_CODE_HIGHLIGHT = 0,
    GM_CTL_SKILL_ENTRY_CODE_ICON = 1,
    GM_CTL_SKILL_ENTRY_CODE_COST = 2,
    GM_CTL_SKILL_ENTRY_CODE_ACTIVATION = 3,
    GM_CTL_SKILL_ENTRY_CODE_RECHARGE = 4,
    GM_CTL_SKILL_ENTRY_CODE_UPKEEP = 5,
    GM_CTL_SKILL_ENTRY_CODE_NAME = 6,
    GM_CTL_SKILL_ENTRY_CODE_TAG = 7,
};
enum : uint32_t {
    GM_CTL_SKILL_ENTRY_STYLE_UNSELECTABLE = 0x1000,
};
// The drag of a skill {skill id, agent id, hotkey index}; 8 is not from a
// skill bar.
constexpr uint32_t MOUSE_OP_DRAG_SKILL = 8;
constexpr uint32_t GM_CTL_SKILL_DRAG_NOT_FROM_BAR = 8;
struct GmCtlSkDragData {
    uint32_t skillId;
    uint32_t agentId;
    uint32_t hotkey;
};
static_assert(sizeof(GmCtlSkDragData) == 12);

int32_t GmCtlSkListEntryProc(const FrameMsgHdr& hdr, void* data, void* out);

// Starts the drag of a skill from a list entry or a card: the drag image
// under the pointer (size from the owner, hot spot at its centre) and the
// drag {skill, agent, 8}.
// The pointer while a skill is dragged: the art over a place that takes it
// (drop result not 0) and over one that does not; the drag's source shows
// it (GmCtlSkDragFeedback, on FRAME_MSG_DRAG_MOVE).
constexpr uint32_t GM_CTL_SKILL_DRAG_CURSOR_TAKEN = 9075, GM_CTL_SKILL_DRAG_CURSOR_REFUSED = 8957;
uint32_t GmCtlSkDragCursor(int32_t dropResult);
void GmCtlSkDragFeedback(FrameId source, const struct FrameDragRec* rec);
void GmCtlSkListDragSkill(FrameId source, uint32_t button, uint32_t skill, uint32_t agent, bool grey,
                          const float size[2]);
