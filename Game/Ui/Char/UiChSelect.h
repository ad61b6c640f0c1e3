// The character select screen "UiCharSelect": the account's characters as
// cards in the saved order, the buttons to play, create, delete and rename
// them, edit the account and log out, the friend status to enter with, the
// sort control and the slot count; the info panel of the selected
// character and the delete, rename and wait dialogs come and go. The
// decisions are UiChSelectLogic's; this frame feeds it the player's clicks
// and the shell's posted results and carries out what it asks. It tells its
// parent (the pre-game scene) with the CHSELECT_NOTIFY_* notifications.
// Created with styles 0x80 and no parameter. Game thread only.
//
// Children (code, name): 6 "Logout", 7 "Play", 8 "PlayNoChar",
// 10 "CharCreate", 11 "CharCreateNoChar", 12 "CharDelete", 13 "EditAcct",
// 16 "CharRename", 17 "StatusOverride", 21 "Selector", 22 "SlotCount",
// 23 "Sort"; later 9 "Purchase" (the store promotion, once its bits
// came), 14 "Info", 15 the delete dialog, 19 the paid rename, 20 the forced
// rename, 24 and 25 the wait dialogs, 26 an error box.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Char/UiChSelectLogic.h"

#include <cstdint>

enum : uint32_t {
    CHSELECT_CHILD_LOGOUT = 6,
    CHSELECT_CHILD_PLAY = 7,
    CHSELECT_CHILD_PLAY_NO_CHAR = 8,
    CHSELECT_CHILD_PURCHASE = 9,
    CHSELECT_CHILD_CREATE = 10,
    CHSELECT_CHILD_CREATE_NO_CHAR = 11,
    CHSELECT_CHILD_DELETE_BUTTON = 12,
    CHSELECT_CHILD_EDIT_ACCOUNT = 13,
    CHSELECT_CHILD_INFO = 14,
    CHSELECT_CHILD_RENAME_BUTTON = 16,
    CHSELECT_CHILD_STATUS = 17,
    CHSELECT_CHILD_SELECTOR = 21,
    CHSELECT_CHILD_SLOT_COUNT = 22,
    CHSELECT_CHILD_SORT = 23,
    CHSELECT_CHILD_ERROR = 26,
};

// Class messages.
enum : uint32_t {
    CHSELECT_MSG_GET_SLOT = 84,  // out: i32, the selected slot
    CHSELECT_MSG_SELECT = 85,    // data: name or null; the parent is not told
    CHSELECT_MSG_SELECT_2 = 86,  // the same
};

// The parent's record of notification 8.
struct UiChSelectModel {
    const NetCharacterSummary* summary;  // null for an empty slot
    void* model;  // the figure (UiChModel*): a parent that keeps it takes a reference
};

// UI messages the screen follows.
constexpr uint32_t CHSELECT_UI_MSG_ACCOUNT_CHANGED = 0x10000006;
constexpr uint32_t CHSELECT_UI_MSG_PROMOTION = 0x10000182;  // out: u32[3] {0, bits, 0}

int32_t UiChSelectProc(const FrameMsgHdr& hdr, void* data, void* out);
// Makes the account edit screen the game frame's child 2, which the
// select screen's "EditAcct" opens (through the pre-game scene) and a
// password reset asks for. Called once at UI start.
void UiChSelectInstall();

// The screen's logic, for tests; null for another frame.
UiChSelectLogic* UiChSelectGetLogic(FrameId frame);

// The sort control "Sort": a drop list of the three orders (child 0) and its
// label (child 1); it hands its list's notifications on to the screen.
int32_t UiChSortProc(const FrameMsgHdr& hdr, void* data, void* out);
