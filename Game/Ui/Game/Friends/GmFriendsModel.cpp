// The friends list's rules: groups, order, limits, the own-status items and
// typed names.
#include "Game/Ui/Game/Friends/GmFriendsModel.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Game/Ui/Game/GmNameNormalize.h"

namespace {

// Answers the window's questions from small tables and from the friend module's records and
// counts. The only state kept here is the bit mask of open groups; entries and categories belong
// to the friend module. GmFriendsAddTyped is the one function that asks that module for a change,
// the others only read or compute. Rows of this table stand in the order of the FRIENDS_GROUP
// values, which index it.
const GmFriendsGroupDef kGroups[FRIENDS_GROUPS] = {
    {486, 0x6d},    // online friends
    {487, 0x2c},    // offline friends
    {488, 0xb2},    // ignored players
    {59771, 0x0b},  // the first local list
    {59772, 0x0b},  // the second local list
};

// Five groups give (1 << 5) - 1 = 0x1f, one set bit for each group.
constexpr uint32_t kGroupsAllOpen = (1u << FRIENDS_GROUPS) - 1;
uint32_t s_openGroups = kGroupsAllOpen;

// Statuses of the own-status list's items, and their texts.
const uint32_t kItemStatus[FRIENDS_STATUS_ITEMS] = {1, 3, 2, 0};
// Runs parallel to kItemStatus: item 1 is status 3 with text 491. A change of order has to be made
// in both tables.
const uint32_t kItemText[FRIENDS_STATUS_ITEMS] = {494, 491, 492, 493};

constexpr uint32_t kTextName = 8;
constexpr uint32_t kTextNameAndCharacter = 489;

bool GroupShowsCharacter(uint32_t group) {
    return group == FRIENDS_GROUP_ONLINE || group == FRIENDS_GROUP_LOCAL1 || group == FRIENDS_GROUP_LOCAL2;
}

}  // namespace

// The flags mix action bits with at most one box bit: 0x6d is 0x40 (adds friends) plus actions
// 0x2d, and 0xb2 is 0x80 (adds ignored players) plus actions 0x32.
const GmFriendsGroupDef& GmFriendsGroupGetDef(uint32_t group) {
    ASSERT(group < FRIENDS_GROUPS);
    return kGroups[group];
}

// Only friends are split by status: category 1 with status 1, 2 or 3 goes to group 0, while status
// 0 or a value outside the known ones goes to group 1. When the result is false, the group is left
// unwritten.
bool GmFriendsGroupOf(const FriendEntry& entry, uint32_t* group) {
    switch (entry.category) {
    case FRIEND_CATEGORY_FRIEND:
        *group = entry.status == FRIEND_STATUS_OFFLINE || entry.status >= FRIEND_STATUSES ? FRIENDS_GROUP_OFFLINE
                                                                                           : FRIENDS_GROUP_ONLINE;
        return true;
    // These categories have the same numbers as their groups (2, 3 and 4), so the value is passed
    // on as it is; renumbering either enum breaks this.
    case FRIEND_CATEGORY_IGNORED:
    case FRIEND_CATEGORY_LOCAL1:
    case FRIEND_CATEGORY_LOCAL2:
        *group = entry.category;
        return true;
    default:
        LogWrite(LOG_ERROR, "Friends: entry %u of category %u belongs to no group; not listed", entry.friendId,
                 entry.category);
        return false;
    }
}

bool GmFriendsGroupIsOpen(uint32_t group) {
    ASSERT(group < FRIENDS_GROUPS);
    return s_openGroups & (1u << group);
}

// Closing group 2 while all are open turns 0x1f into 0x1b.
void GmFriendsGroupSetOpen(uint32_t group, bool open) {
    ASSERT(group < FRIENDS_GROUPS);
    if (open)
        s_openGroups |= 1u << group;
    else
        s_openGroups &= ~(1u << group);
}

void GmFriendsGroupResetOpen() {
    s_openGroups = kGroupsAllOpen;
}

bool GmFriendsSortByName(const FriendEntry* a, const FriendEntry* b) {
    if (!a || !b)
        return false;
    // Strictly less, so equal names give false both ways round, as a sort's comparison must.
    return StrCmpI(a->friendName, b->friendName, FRIEND_NAME_CHARS) < 0;
}

// The friend bit is tested first, and a group without either box bit gets false whatever the
// counts are. With 99 friends the box is enabled, with 100 it is not.
bool GmFriendsAddBoxEnabled(uint8_t groupFlags) {
    if (groupFlags & FRIENDS_GROUP_FLAG_ADD_FRIEND)
        return FriendGetCategoryCount(FRIEND_CATEGORY_FRIEND) < FRIENDS_MAX_FRIENDS;
    if (groupFlags & FRIENDS_GROUP_FLAG_ADD_IGNORED)
        return FriendGetCategoryCount(FRIEND_CATEGORY_IGNORED) < FRIENDS_MAX_IGNORED;
    return false;
}

bool GmFriendsStatusItemOf(uint32_t ownStatus, uint32_t* item) {
    for (uint32_t i = 0; i < FRIENDS_STATUS_ITEMS; ++i) {
        if (kItemStatus[i] == ownStatus) {
            *item = i;
            return true;
        }
    }
    return false;  // not known until the list arrives
}

uint32_t GmFriendsStatusOfItem(uint32_t item) {
    ASSERT(item < FRIENDS_STATUS_ITEMS);
    return kItemStatus[item];
}

uint32_t GmFriendsStatusItemText(uint32_t item) {
    ASSERT(item < FRIENDS_STATUS_ITEMS);
    return kItemText[item];
}

bool GmFriendsAddTyped(uint32_t group, char16_t name[FRIEND_NAME_CHARS + 1]) {
    ASSERT(group < FRIENDS_GROUPS);
    // Has to come before the lookups and the add, which all use the normalised spelling.
    GmNameNormalize(name);
    if (!name[0])
        return false;
    // Both groups of friends add friends.
    const uint32_t category = group <= FRIENDS_GROUP_OFFLINE ? FRIEND_CATEGORY_FRIEND : group;
    const FriendEntry* known = FriendFindByFriendName(name);
    if (!known)
        known = FriendFindByCharacterName(name);
    if (known) {
        // A name already in the right category changes nothing but still counts as taken, so the
        // result is true.
        if (known->category != category)
            FriendSetCategory(known->friendId, category);
        return true;
    }
    FriendAdd(name, name, category);
    return true;
}

GmFriendsNameText GmFriendsEntryNameText(const FriendEntry& entry, uint32_t group) {
    GmFriendsNameText text{kTextName, false, false};
    if (!GroupShowsCharacter(group))
        return text;
    // The comparison heeds letter case: "Wren" with the character "WREN" gets text 489. An empty
    // character name keeps text 8.
    if (entry.characterName[0] && StrCmp(entry.characterName, entry.friendName, FRIEND_NAME_CHARS)) {
        text.textId = kTextNameAndCharacter;
        text.withCharacterName = true;
    }
    text.showMap = entry.mapId != 0;
    return text;
}

uint32_t GmFriendsEntryColor(uint32_t group) {
    switch (group) {
    case FRIENDS_GROUP_ONLINE:
        return 0xffffeab8;
    case FRIENDS_GROUP_OFFLINE:
        return 0xffa0a0a0;
    default:
        return 0xfff0f0f0;
    }
}

// These texts are not those of the own-status list: status 2 is 496 here and 492 there. Statuses
// other than 2 and 3 show none.
uint32_t GmFriendsEntryStatusText(uint32_t status) {
    switch (status) {
    case 2:
        return 496;
    case 3:
        return 495;
    default:
        return 0;
    }
}
