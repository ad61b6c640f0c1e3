// One group of the friends list: its header (opening and closing the group
// for the run), the add boxes its flags ask for and its entries sorted by
// name. A typed name goes to the friend module; the entries' actions are
// carried out here. The group shows only while it has entries or an
// enabled add box. Procedure GmFriendsGroupProc; the create parameter is
// the group's index. Game thread only.
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameMsg.h"
#include "Game/Friend/Friend.h"

enum : uint32_t {
    FRIENDS_GROUP_CODE_ADD_FRIEND = 1,   // flag 0x40
    FRIENDS_GROUP_CODE_ADD_IGNORED = 2,  // flag 0x80
    FRIENDS_GROUP_CODE_ENTRIES = 3,
    FRIENDS_GROUP_CODE_HEADER = 4,
};
enum : uint32_t {
    FRIENDS_GROUP_MSG_ADD = 84,          // data: const FriendEntry*
    FRIENDS_GROUP_MSG_ENABLE_BOXES = 85, // data word: 0 or 1
    FRIENDS_GROUP_MSG_REMOVE = 86,       // data word: the friend id
    FRIENDS_GROUP_MSG_BOXES_DONE = 87,   // data word: non-zero also empties the boxes and drops their focus
};
// The player chose to talk to a friend: the game view opens a conversation.
constexpr uint32_t UI_MSG_FRIEND_WHISPER = 0x10000090;  // {char16_t character name[FRIEND_NAME_CHARS + 1]}

int32_t GmFriendsGroupProc(const FrameMsgHdr& hdr, void* data, void* out);
