// The friends list: the client's copy of the player's friends, ignored
// players and two lists kept only on this machine, each with its online
// status and current map, and the player's own status. The list travels on
// the authentication-server connection: the network client sends the friend
// commands and posts the server's friend notices to the game thread as
// records 38, 39, 40 and 44, which FriendOnPosted handles while the game UI
// runs. The friends window reads the list through the getters; the chat uses
// it to filter whispers and to complete names. Game thread only.
#pragma once

#include <cstdint>

constexpr uint32_t FRIEND_CATEGORIES = 5;
constexpr uint32_t FRIEND_STATUSES = 4;
constexpr unsigned FRIEND_NAME_CHARS = 20;

enum : uint32_t {
    FRIEND_CATEGORY_NONE = 0,    // on the wire: remove
    FRIEND_CATEGORY_FRIEND = 1,
    FRIEND_CATEGORY_IGNORED = 2,
    FRIEND_CATEGORY_LOCAL1 = 3,  // local lists, kept only on this client
    FRIEND_CATEGORY_LOCAL2 = 4,
    // A kind the server answered with that no list knows; such an entry is
    // kept but counted nowhere.
    FRIEND_CATEGORY_UNKNOWN = 5,
};

enum : uint32_t {
    FRIEND_STATUS_OFFLINE = 0,
    FRIEND_STATUS_ONLINE = 1,
    FRIEND_STATUS_UNKNOWN = 4,  // not known yet
};

// UI broadcasts of the list.
enum : uint32_t {
    UI_MSG_FRIEND_ADDED = 0x10000085,     // {FriendEntry}
    UI_MSG_FRIEND_FAILED = 0x10000086,    // none: a friend command failed
    UI_MSG_FRIEND_REMOVED = 0x10000087,   // {u32 friend id}
    UI_MSG_FRIEND_RENAMED = 0x10000088,   // FriendRenameResult
    UI_MSG_FRIEND_CHANGED = 0x10000089,   // FriendChange
};

struct FriendEntry {
    uint32_t category;
    uint32_t status;
    uint8_t userId[16];  // all zero: not known
    char16_t friendName[FRIEND_NAME_CHARS];
    char16_t characterName[FRIEND_NAME_CHARS];
    uint32_t friendId;
    uint32_t mapId;  // 0: none
};

struct FriendChange {
    FriendEntry entry;
    uint32_t previousCategory;
    uint32_t previousStatus;
};

struct FriendRenameResult {
    char16_t friendName[FRIEND_NAME_CHARS];
    uint32_t result;
};

// Getters. FriendEnum returns the next entry from *index on (freed ids are
// skipped) and moves *index past it; start with 0; null at the end.
const FriendEntry* FriendEnum(uint32_t* index);
const FriendEntry* FriendGetEntry(uint32_t friendId);  // the id must be in use
const FriendEntry* FriendFindByFriendName(const char16_t name[]);
const FriendEntry* FriendFindByCharacterName(const char16_t name[]);
const FriendEntry* FriendFindByUserId(const uint8_t userId[16]);
bool FriendIsIgnored(const char16_t characterName[]);
uint32_t FriendGetCategoryCount(uint32_t category);  // category < FRIEND_CATEGORIES
uint32_t FriendGetStatus();

// Commands of the friends window. Names must not be empty. Local lists
// (categories 3 and 4) change at once; the others change when the server's
// answer arrives.
const FriendEntry* FriendAdd(const char16_t characterName[], const char16_t friendName[], uint32_t category);
void FriendRemove(uint32_t friendId);
void FriendRename(uint32_t friendId, const char16_t friendName[]);
void FriendSetCategory(uint32_t friendId, uint32_t category);
void FriendSetStatus(uint32_t status);  // status < FRIEND_STATUSES
// Removes every entry; the own status becomes unknown.
void FriendReset();

// The game UI's start and end: the posted-record handler is registered and
// the list reset; at the end the own status 0 is sent and the list reset.
void FriendStartGame();
void FriendEndGame();
// The handler of posted records (event 36); codes other than 38, 39, 40 and
// 44 are left alone. Returns true when the record was one of them.
bool FriendOnPosted(uint32_t code, const void* payload, uint32_t bytes);

// Where the commands go: the network client, or a test's recorder.
struct FriendSender {
    void (*updateByName)(const char16_t character[], const char16_t name[], uint32_t state);
    void (*updateById)(const uint8_t userId[16], const char16_t name[], uint32_t state);
    void (*rename)(const uint8_t userId[16], const char16_t name[]);
    void (*setStatus)(uint32_t status);
};
// Null restores the network client.
void FriendSetSender(const FriendSender* sender);
