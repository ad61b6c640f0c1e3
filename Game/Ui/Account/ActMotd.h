// The message-of-the-day panel "Motd": child 4 of the login frame. It lists
// the announcements of the server's file for the player's territory and
// language, the yearly event windows open now and the weekly rotations, each
// a header that expands to its text; links in a text open only as web
// addresses. Rebuilt when the territory or the file arrives (posted results
// 10 and 51) and when the language changes. Invisible without an item.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// The message of the day's file arrived (posted result).
constexpr uint32_t ACT_RESULT_MOTD_FILE = 51;

int32_t ActMotdProc(const FrameMsgHdr& hdr, void* data, void* out);

// Children of the panel and of each item (the list's children are the
// items, from child code 0).
enum : uint32_t {
    ACT_MOTD_CHILD_ANNOUNCE = 0,
    ACT_MOTD_CHILD_LIST = 1,
    ACT_MOTD_ITEM_BUTTON = 0,
    ACT_MOTD_ITEM_HEADER = 1,
    ACT_MOTD_ITEM_BODY = 2,
};
// Whether the item is expanded.
bool ActMotdItemIsExpanded(FrameId item);
