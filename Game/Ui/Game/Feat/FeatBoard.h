// The feat board: a window of the registry ("FeatBoard") that shows the
// rankings a map's game servers keep for one feat, on three pages. It opens
// a feat on FEAT_MSG_BOARD_OPEN, asks the mission client for the shown page
// and again every 30 seconds and on a page change, and fills the page's
// list when the client has its entries. Each row shows the place (a medal
// picture for the first three), the score and the name; a row with details
// carries the detail tooltip of the party behind it. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Mission/MissionStores.h"

#include <cstdint>

// The server's request to show a feat: FeatMsgBoardOpen.
constexpr uint32_t FEAT_MSG_BOARD_OPEN = 0x10000042;
struct FeatMsgBoardOpen {
    uint32_t agent;
    uint32_t feat;
};
// None shown before the first opening.
constexpr uint32_t FEAT_BOARD_NO_FEAT = 13;
constexpr uint32_t FEAT_BOARD_TIMER_REFRESH = 0;
constexpr float FEAT_BOARD_REFRESH_SECONDS = 30;

enum : uint32_t {
    FEAT_BOARD_CODE_CAPTION = 0,
    FEAT_BOARD_CODE_PAGES = 1,
};
// A page's content: the header and the rows' frame list (item code = rank).
enum : uint32_t {
    FEAT_PAGE_CODE_HEADER = 0,
    FEAT_PAGE_CODE_ROWS = 1,
};
// A row's children.
enum : uint32_t {
    FEAT_ENTRY_CODE_RANK_TEXT = 0,
    FEAT_ENTRY_CODE_SCORE = 1,
    FEAT_ENTRY_CODE_NAME = 2,
    FEAT_ENTRY_CODE_RANK_IMAGE = 3,
};
// A page list's messages: add a row (data: const MissionFeat*), empty it.
constexpr uint32_t FEAT_PAGE_MSG_ADD = 84, FEAT_PAGE_MSG_CLEAR = 85;
// The board's current feat (out: uint32_t, tests).
constexpr uint32_t FEAT_BOARD_MSG_GET_FEAT = 84;

int32_t FeatBoardProc(const FrameMsgHdr& hdr, void* data, void* out);
// Create parameter: the page code.
int32_t FeatPageListProc(const FrameMsgHdr& hdr, void* data, void* out);
// Create parameter: const MissionFeat*.
int32_t FeatEntryProc(const FrameMsgHdr& hdr, void* data, void* out);

// The page list of a page code (0 without one).
FrameId FeatBoardGetPageList(FrameId board, uint32_t page);

// Registers the board's procedure with the game view's window registry.
void FeatInstall();
