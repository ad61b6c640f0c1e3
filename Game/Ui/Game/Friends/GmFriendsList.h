// The friends list window (registry row Friends): the player's own status
// and the five groups of people the friend module keeps, following the
// module's broadcasts; without the authentication server's connection it
// says so instead, until the connection's login state (posted event 43)
// reports it. Procedures: GmFriendsProc the window (at most one),
// GmFriendsListProc its scrolled content, GmFriendsStatusBarProc the own
// status. Game thread only.
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameMsg.h"

enum : uint32_t {
    FRIENDS_WINDOW_CODE_VIEW = 0,
    FRIENDS_WINDOW_CODE_RECONNECT = 1,  // the line that the connection is lost
    FRIENDS_LIST_CODE_STATUS = 1,  // items of the content's list; groups are 2 + group
    FRIENDS_LIST_CODE_GROUP_FIRST = 2,
    FRIENDS_STATUS_CODE_NAME = 0,
    FRIENDS_STATUS_CODE_LABEL = 1,
    FRIENDS_STATUS_CODE_LIST = 2,
};
constexpr uint32_t FRIENDS_TEXT_STATUS_LABEL = 490;
constexpr uint32_t FRIENDS_TEXT_NO_CONNECTION = 1257;
constexpr uint32_t FRIENDS_EVENT_LOGIN_STATE = 43;  // posted: u32, 1 while logged in

// Whether the friends can be asked for now; null restores the network
// client's login state.
void GmFriendsSetConnected(bool (*connected)());

int32_t GmFriendsProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmFriendsListProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmFriendsStatusBarProc(const FrameMsgHdr& hdr, void* data, void* out);

// The content's list of a window's content frame, and a group's frame in it.
FrameId GmFriendsListGetItems(FrameId content);
FrameId GmFriendsListGetGroup(FrameId content, uint32_t group);

// Registers the window on its registry row.
void GmFriendsInstall();
