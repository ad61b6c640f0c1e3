// One person of the friends list: the character action button with the
// actions the group offers, the name (with the character's name where the
// group shows it) in the group's colour, and a status text for the two
// other states. The group's entry list holds one per friend record; the
// entry's child code is the friend's id. Procedure GmFriendsEntryProc; the
// create parameter is the address of a GmFriendsEntryCreate. Game thread
// only.
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameMsg.h"
#include "Game/Friend/Friend.h"

struct GmFriendsEntryCreate {
    const FriendEntry* entry;
    uint32_t group;  // < FRIENDS_GROUPS
};

enum : uint32_t {
    FRIENDS_ENTRY_CODE_ACTION = 0,
    FRIENDS_ENTRY_CODE_NAME = 1,
    FRIENDS_ENTRY_CODE_STATUS = 2,
};
// To the group: an action about the entry's friend (a double click on a
// clickable entry is the first action).
constexpr uint32_t FRIENDS_ENTRY_NOTIFY_ACTION = 7;  // param: the action

int32_t GmFriendsEntryProc(const FrameMsgHdr& hdr, void* data, void* out);
