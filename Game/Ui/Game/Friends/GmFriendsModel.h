// What the friends list window decides without frames: the group an entry
// stands in, each group's flags and header, the groups' open state for the
// whole run, the order of entries, the add boxes' limits, the own-status
// list's items and what a typed name does. The window follows the friend
// module's broadcasts and asks these helpers. Game thread only.
#pragma once

#include <cstdint>

#include "Game/Friend/Friend.h"

constexpr uint32_t FRIENDS_GROUPS = 5;
enum : uint32_t {
    FRIENDS_GROUP_ONLINE = 0,
    FRIENDS_GROUP_OFFLINE = 1,
    FRIENDS_GROUP_IGNORED = 2,
    FRIENDS_GROUP_LOCAL1 = 3,
    FRIENDS_GROUP_LOCAL2 = 4,
};

// Group flag bits: the low six are the action button's flags (bit 0 also
// makes an entry's name clickable); 0x40 a box adding friends, 0x80 a box
// adding ignored players.
enum : uint8_t {
    FRIENDS_GROUP_FLAG_ACTIVATE = 0x01,
    FRIENDS_GROUP_FLAGS_ACTIONS = 0x3f,
    FRIENDS_GROUP_FLAG_ADD_FRIEND = 0x40,
    FRIENDS_GROUP_FLAG_ADD_IGNORED = 0x80,
};
constexpr uint32_t FRIENDS_MAX_FRIENDS = 100;
constexpr uint32_t FRIENDS_MAX_IGNORED = 20;

struct GmFriendsGroupDef {
    uint32_t headerText;
    uint8_t flags;
};
const GmFriendsGroupDef& GmFriendsGroupGetDef(uint32_t group);  // group < FRIENDS_GROUPS

// The group of a record. A category the list has no group for (none, or
// one the server made up) gives false and a log line: such a record is not
// listed.
bool GmFriendsGroupOf(const FriendEntry& entry, uint32_t* group);

// The open groups, one bit per group, kept for the run (all open at first).
bool GmFriendsGroupIsOpen(uint32_t group);
void GmFriendsGroupSetOpen(uint32_t group, bool open);
void GmFriendsGroupResetOpen();  // tests

// Entries of a group go by name, letter case ignored; a record already gone
// sorts as not greater.
bool GmFriendsSortByName(const FriendEntry* a, const FriendEntry* b);

// Whether the add boxes of a group with these flags are enabled: while the
// category they add to has room.
bool GmFriendsAddBoxEnabled(uint8_t groupFlags);

// The own-status list: four items for statuses 1, 3, 2 and 0. The item of
// the own status; false while the status is not known yet (none selected).
constexpr uint32_t FRIENDS_STATUS_ITEMS = 4;
bool GmFriendsStatusItemOf(uint32_t ownStatus, uint32_t* item);
uint32_t GmFriendsStatusOfItem(uint32_t item);  // item < FRIENDS_STATUS_ITEMS
uint32_t GmFriendsStatusItemText(uint32_t item);

// A name typed into a group's add box (the box's group). The name is
// normalised in place; a name that normalises to nothing sends nothing and
// gives false (the box keeps its text). A name the list knows moves that
// entry to the box's category, any other is added there.
bool GmFriendsAddTyped(uint32_t group, char16_t name[FRIEND_NAME_CHARS + 1]);

// The texts of an entry's name: 489 with the name and the character name
// when the group shows character names and they differ (letter case
// counts), else 8 with the name; showMap when the group shows where the
// friend is and the map is known.
struct GmFriendsNameText {
    uint32_t textId;
    bool withCharacterName;
    bool showMap;
};
GmFriendsNameText GmFriendsEntryNameText(const FriendEntry& entry, uint32_t group);

// An entry's colour by group, and the colour of its enabled name under the
// pointer.
uint32_t GmFriendsEntryColor(uint32_t group);
constexpr uint32_t FRIENDS_COLOR_HOVER = 0xfffff5df;
// The status text an entry shows at its right, 0 for none.
uint32_t GmFriendsEntryStatusText(uint32_t status);

// The actions of an entry's action button.
enum : uint32_t {
    FRIENDS_ACTION_WHISPER = 0,
    FRIENDS_ACTION_MAKE_FRIEND = 1,
    FRIENDS_ACTION_REMOVE = 2,
    FRIENDS_ACTION_IGNORE = 3,
    FRIENDS_ACTION_STOP_IGNORING = 4,
    FRIENDS_ACTION_RENAME = 5,
};
