// The select mission window: the party window offers a list of maps and of
// foe options; the player picks a map (or the random entry at the top) and a
// foe option (or the random first item), and the window notifies its parent
// (notification 7) with {map id, foe option value} and closes. Cancel closes
// it without a choice. It sends nothing to the server itself. Create
// parameter: const GmSelectMissionChoices* (GmSelectMissionRules.h). Game
// thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/Dialogs/GmSelectMissionRules.h"

#include <cstdint>

enum : uint32_t {
    GM_SELECT_MISSION_CODE_CHOOSE = 0,
    GM_SELECT_MISSION_CODE_CANCEL = 1,
    GM_SELECT_MISSION_CODE_LIST = 2,  // a view whose content is the frame list of entries (keys: map ids)
    GM_SELECT_MISSION_CODE_DETAILS = 3,
};
enum : uint32_t {
    GM_SELECT_MISSION_DETAILS_CODE_FOES = 0,  // the drop list
    GM_SELECT_MISSION_DETAILS_CODE_DESCRIPTION = 1,
    GM_SELECT_MISSION_DETAILS_CODE_LABEL = 2,
    GM_SELECT_MISSION_DETAILS_CODE_NAME = 3,
};
enum : uint32_t {
    GM_SELECT_MISSION_DETAILS_MSG_FOE_VALUE = 84,  // out: uint32_t
    GM_SELECT_MISSION_DETAILS_MSG_SHOW_MAP = 85,   // data: the map id as a value (0: random)
};
constexpr uint32_t GM_SELECT_MISSION_NOTIFY_CHOSEN =
    7;  // param: const uint32_t[2] {map id, foe option value}
constexpr uint32_t GM_SELECT_MISSION_TITLE = 836;

int32_t GmSelectMissionProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmSelectMissionEntryProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmSelectMissionDetailsProc(const FrameMsgHdr& hdr, void* data, void* out);
// The frame list of the window's entries.
FrameId GmSelectMissionGetList(FrameId window);
