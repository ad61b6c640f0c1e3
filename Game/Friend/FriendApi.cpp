// The friends list's getters, the friends window's commands and the handler
// of the server's friend notices.
#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/Str.h"
#include "Engine/Event/Event.h"
#include "Engine/Event/EvtQueue.h"
#include "Engine/Frame/Frame.h"
#include "Game/Comm/CommCli.h"
#include "Game/Friend/Friend.h"
#include "Game/Friend/FriendTable.h"
#include "Game/Net/Cli/GcApi.h"

namespace {

// Ties the friends window, the server and the rest of the UI to a single FriendTable. Getters read
// that table directly. Commands either edit local entries and broadcast the result, or hand a
// request to s_sender and leave the move between lists to the answer. Answers come in through
// OnPostedEvent, or straight from a test, to FriendOnPosted, which picks a reader by record code.
// The reader unpacks the bytes, edits the table and then broadcasts, so listeners find the new
// state in place.
constexpr uint32_t FRIEND_RESULT_CHANNEL = 7;

// Built on the first call and kept until the program exits. A reset empties it but keeps its stack
// of freed ids, so ids carry over from one game to the next.
FriendTable& Table() {
    static FriendTable table;
    return table;
}

const FriendSender kNetSender = {
    NetGameClientFriendUpdateByName,
    NetGameClientFriendUpdateById,
    NetGameClientFriendByGuid,
    NetGameClientSetStatus,
};
const FriendSender* s_sender = &kNetSender;
// Set only while OnPostedEvent is registered, so a second start does not register it twice and the
// end removes only what was added.
bool s_handlerRegistered = false;

// The wire's category for an update: 0, 1 and 2 as they are, anything else 3.
uint32_t WireCategory(uint32_t category) {
    // The local lists 3 and 4 and an unlisted value such as 7 all go out as 3.
    return category <= FRIEND_CATEGORY_IGNORED ? category : 3;
}

// Chooses between acting on the table at once and asking the server. The unknown category 5 is not
// local, so its entries go through the server.
bool IsLocal(const FriendEntry* entry) {
    return entry->category == FRIEND_CATEGORY_LOCAL1 || entry->category == FRIEND_CATEGORY_LOCAL2;
}

void Broadcast(uint32_t msg, void* data) {
    FrameBroadcast(msg, data, nullptr);
}

// Takes the id by value because callers have already deleted the entry. The payload points at this
// parameter, so it is good only during the broadcast.
void BroadcastRemoved(uint32_t friendId) {
    Broadcast(UI_MSG_FRIEND_REMOVED, &friendId);
}

// Call after the edit: the entry is copied as it is now, and the old category and status come from
// the caller, who must save them first. The payload lives on this stack frame, so a listener that
// keeps it needs its own copy.
void BroadcastChanged(const FriendEntry* entry, uint32_t previousCategory, uint32_t previousStatus) {
    FriendChange change{*entry, previousCategory, previousStatus};
    Broadcast(UI_MSG_FRIEND_CHANGED, &change);
}

// A name field of a notice, cut at its size and terminated whatever the
// server sent.
void ReadName(const uint8_t* field, char16_t out[FRIEND_NAME_CHARS]) {
    memcpy(out, field, FRIEND_NAME_CHARS * sizeof(char16_t));
    // A name filling all 20 units loses its last one and keeps 19. The lookups build their keys
    // from a plain pointer, so a missing terminator would make them read past the array.
    out[FRIEND_NAME_CHARS - 1] = 0;
    TextCleanLiteral(out);  // names are shown as literals of coded lines
}

uint32_t ReadU32(const uint8_t* p) {
    uint32_t v;
    // Copied rather than cast, since a field's offset in the byte buffer need not be aligned for a
    // 32-bit read.
    memcpy(&v, p, 4);
    return v;
}

// Record 38: the answer to an addition, removal or category change.
void OnUpdate(const uint8_t* p) {
    // Layout: result at 0, kind at 4, user id at 8, character name at 24, friend name at 64, which
    // ends at 104, the minimum size FriendOnPosted demands.
    const uint32_t result = ReadU32(p);
    const uint32_t kind = ReadU32(p + 4);
    const uint8_t* userId = p + 8;
    char16_t characterName[FRIEND_NAME_CHARS], friendName[FRIEND_NAME_CHARS];
    ReadName(p + 24, characterName);
    ReadName(p + 64, friendName);
    // A failure leaves the table untouched: the player gets the result's text with the friend name
    // filled in, and listeners get a broadcast without payload.
    if (result != 0) {
        CommCliShowMessage(FRIEND_RESULT_CHANNEL,
                           TextEncode(CommCliGetResultTextId(result),
                                      {TextParam::Str(TEXT_PARAM_LITERAL1, friendName)}));
        Broadcast(UI_MSG_FRIEND_FAILED, nullptr);
        return;
    }
    // Kinds 0 to 2 stand for themselves; a 3 or a 9 becomes category 5.
    const uint32_t category = kind <= FRIEND_CATEGORY_IGNORED ? kind : FRIEND_CATEGORY_UNKNOWN;
    FriendTable& table = Table();
    // The friend name is the key, whatever list the entry is in, so an accepted addition also
    // moves a local entry of that name to the server's list.
    if (FriendEntry* entry = table.FindByFriendName(friendName)) {
        const uint32_t previousCategory = entry->category;
        const uint32_t previousStatus = entry->status;
        table.SetCharacterName(entry, characterName);
        if (!FriendUserIdIsZero(userId))
            table.SetUserId(entry, userId);
        // An unknown kind leaves a known entry in its present list, though its names and user id
        // are still refreshed and a change is broadcast.
        if (category == FRIEND_CATEGORY_FRIEND || category == FRIEND_CATEGORY_IGNORED)
            table.SetCategory(entry, category);
        if (category == FRIEND_CATEGORY_NONE) {
            // Saved first, because Remove deletes the entry.
            const uint32_t friendId = entry->friendId;
            table.Remove(entry);
            BroadcastRemoved(friendId);
        } else {
            BroadcastChanged(entry, previousCategory, previousStatus);
        }
        return;
    }
    if (category == FRIEND_CATEGORY_NONE)
        return;
    // This record carries no status, so the entry starts as unknown until a record 44 brings one.
    FriendEntry* entry = table.Add(category, FRIEND_STATUS_UNKNOWN, userId, friendName, characterName);
    Broadcast(UI_MSG_FRIEND_ADDED, entry);
}

// Record 39: the answer to a rename.
void OnRename(const uint8_t* p) {
    // Layout: result at 0, user id at 4, new friend name at 20, 60 bytes in all.
    FriendRenameResult answer{};
    answer.result = ReadU32(p);
    ReadName(p + 20, answer.friendName);
    FriendTable& table = Table();
    if (answer.result == 0) {
        // Found by user id, since the record holds only the new name. An all-zero id finds nothing
        // because such ids are not indexed.
        if (FriendEntry* entry = table.FindByUserId(p + 4)) {
            table.SetFriendName(entry, answer.friendName);
            BroadcastChanged(entry, entry->category, entry->status);
        }
    }
    // Sent for failures too, so the window learns the result; on success it follows the change
    // broadcast.
    Broadcast(UI_MSG_FRIEND_RENAMED, &answer);
}

// Record 40: a friend's current map.
void OnMap(const uint8_t* p) {
    char16_t friendName[FRIEND_NAME_CHARS];
    ReadName(p, friendName);
    if (FriendEntry* entry = Table().FindByFriendName(friendName)) {
        entry->mapId = ReadU32(p + 40);
        // Only the map moved, so the previous category and status equal the current ones.
        BroadcastChanged(entry, entry->category, entry->status);
    }
}

// Record 44: a friend's status and names.
void OnStatus(const uint8_t* p) {
    // Layout: user id at 0, friend name at 16, character name at 56, status at 96, 100 bytes in
    // all. Here the friend name comes before the character name, the reverse of record 38.
    const uint8_t* userId = p;
    char16_t friendName[FRIEND_NAME_CHARS], characterName[FRIEND_NAME_CHARS];
    ReadName(p + 16, friendName);
    ReadName(p + 56, characterName);
    const uint32_t status = ReadU32(p + 96);
    FriendTable& table = Table();
    FriendEntry* entry = table.FindByFriendName(friendName);
    if (!entry)
        return;
    const uint32_t previousCategory = entry->category;
    const uint32_t previousStatus = entry->status;
    // Statuses 0 to 3 are stored as sent; a 9, for example, becomes 4, unknown.
    entry->status = status < FRIEND_STATUSES ? status : FRIEND_STATUS_UNKNOWN;
    table.SetCharacterName(entry, characterName);
    // A zero id must not reach SetUserId, which asserts on it; the id already held stays.
    if (!FriendUserIdIsZero(userId))
        table.SetUserId(entry, userId);
    BroadcastChanged(entry, previousCategory, previousStatus);
}

void OnPostedEvent(const EventInfo& info, const void* data) {
    EventMsgHdr hdr;
    if (info.bytes < sizeof(hdr))
        return;
    memcpy(&hdr, data, sizeof(hdr));
    // Other modules (the chat's name completion) also read friend notices,
    // so the record is never marked handled here.
    const uint32_t bytes = uint32_t(info.bytes - sizeof(hdr));
    FriendOnPosted(hdr.code, static_cast<const uint8_t*>(data) + sizeof(hdr), bytes < hdr.bytes ? bytes : hdr.bytes);
}

}  // namespace

// Getters ---------------------------------------------------------------------------

const FriendEntry* FriendEnum(uint32_t* index) {
    return Table().Next(index);
}

const FriendEntry* FriendGetEntry(uint32_t friendId) {
    const FriendEntry* entry = Table().Get(friendId);
    ASSERT(entry);
    return entry;
}

const FriendEntry* FriendFindByFriendName(const char16_t name[]) {
    return Table().FindByFriendName(name);
}

const FriendEntry* FriendFindByCharacterName(const char16_t name[]) {
    return Table().FindByCharacterName(name);
}

const FriendEntry* FriendFindByUserId(const uint8_t userId[16]) {
    return Table().FindByUserId(userId);
}

// A name that no entry carries is not ignored.
bool FriendIsIgnored(const char16_t characterName[]) {
    const FriendEntry* entry = Table().FindByCharacterName(characterName);
    return entry && entry->category == FRIEND_CATEGORY_IGNORED;
}

uint32_t FriendGetCategoryCount(uint32_t category) {
    ASSERT(category < FRIEND_CATEGORIES);
    return Table().CategoryCount(category);
}

uint32_t FriendGetStatus() {
    return Table().m_status;
}

// Commands --------------------------------------------------------------------------

const FriendEntry* FriendAdd(const char16_t characterName[], const char16_t friendName[], uint32_t category) {
    ASSERT(characterName && characterName[0] && friendName && friendName[0]);
    if (category == FRIEND_CATEGORY_LOCAL1 || category == FRIEND_CATEGORY_LOCAL2) {
        FriendTable& table = Table();
        // A friend name already in the table, in whatever list, returns that entry unchanged and
        // without a broadcast. Going on to Add would delete it and put a new entry in its place.
        if (FriendEntry* existing = table.FindByFriendName(friendName))
            return existing;
        static const uint8_t noUser[16] = {};
        // Local entries start as online and without a user id, so they cannot be found by id.
        FriendEntry* entry = table.Add(category, 1, noUser, friendName, characterName);
        Broadcast(UI_MSG_FRIEND_ADDED, entry);
        return entry;
    }
    // Null tells the caller there is no entry yet; it appears when record 38 is handled.
    s_sender->updateByName(characterName, friendName, WireCategory(category));
    return nullptr;
}

void FriendRemove(uint32_t friendId) {
    FriendTable& table = Table();
    FriendEntry* entry = table.Get(friendId);
    ASSERT(entry);
    if (IsLocal(entry)) {
        table.Remove(entry);
        BroadcastRemoved(friendId);
        return;
    }
    // The entry stays until the server answers with kind 0.
    s_sender->updateById(entry->userId, entry->friendName, FRIEND_CATEGORY_NONE);
}

void FriendRename(uint32_t friendId, const char16_t friendName[]) {
    FriendEntry* entry = Table().Get(friendId);
    ASSERT(entry && friendName);
    // Renames of local and unknown entries are dropped silently; the server is asked only for
    // categories 1 and 2.
    if (entry->category == FRIEND_CATEGORY_FRIEND || entry->category == FRIEND_CATEGORY_IGNORED)
        s_sender->rename(entry->userId, friendName);
}

void FriendSetCategory(uint32_t friendId, uint32_t category) {
    FriendTable& table = Table();
    FriendEntry* entry = table.Get(friendId);
    ASSERT(entry);
    // Clears the map ahead of the server's answer and without a broadcast.
    if (category == FRIEND_CATEGORY_IGNORED)
        entry->mapId = 0;
    if (IsLocal(entry)) {
        // Sent by name because a local entry is added without a user id. The send must come before
        // Remove, which frees the names being passed.
        s_sender->updateByName(entry->characterName, entry->friendName, WireCategory(category));
        table.Remove(entry);
        BroadcastRemoved(friendId);
        return;
    }
    s_sender->updateById(entry->userId, entry->friendName, WireCategory(category));
}

void FriendSetStatus(uint32_t status) {
    ASSERT(status < FRIEND_STATUSES);
    Table().m_status = status;
    s_sender->setStatus(status);
}

// Drops the entries without broadcasting removals, so pointers from the getters are dead
// afterwards and windows must refresh themselves.
void FriendReset() {
    Table().RemoveAll();
    Table().m_status = FRIEND_STATUS_UNKNOWN;
}

void FriendStartGame() {
    // Posted records reach the list through the game thread's live context;
    // a list started outside one (tests) is fed directly.
    if (!s_handlerRegistered && PropContextGet() && EventContextGetActive()) {
        EventAddHandler(EVENT_APP_MSG, OnPostedEvent, 0);
        s_handlerRegistered = true;
    }
    FriendReset();
}

void FriendEndGame() {
    // Set before the send so both agree on offline; the reset at the end then turns the own status
    // to unknown.
    Table().m_status = FRIEND_STATUS_OFFLINE;
    s_sender->setStatus(FRIEND_STATUS_OFFLINE);
    if (s_handlerRegistered) {
        EventRemoveHandler(EVENT_APP_MSG, OnPostedEvent);
        s_handlerRegistered = false;
    }
    FriendReset();
}

// True means the code was one of the four, even when the record was too short and was dropped.
bool FriendOnPosted(uint32_t code, const void* payload, uint32_t bytes) {
    struct Layout {
        uint32_t code, bytes;
        void (*handle)(const uint8_t*);
    };
    // The byte counts are the least each reader needs, as the readers do no bounds checks
    // themselves. Longer records pass and the extra bytes are not read.
    static const Layout kLayouts[] = {
        {NET_EVENT_FRIEND, 104, OnUpdate},
        {NET_EVENT_FRIEND_BY_GUID, 60, OnRename},
        {NET_EVENT_PRESENCE_ON, 56, OnMap},
        {NET_EVENT_FRIEND_PUSH, 100, OnStatus},
    };
    for (const Layout& layout : kLayouts) {
        if (layout.code != code)
            continue;
        if (bytes < layout.bytes) {
            LogWrite(LOG_ERROR, "Friend notice %u of %u bytes is shorter than its %u bytes; dropped", code, bytes,
                     layout.bytes);
            return true;
        }
        layout.handle(static_cast<const uint8_t*>(payload));
        return true;
    }
    return false;
}

// Keeps the pointer, not a copy, so the sender must outlive its use.
void FriendSetSender(const FriendSender* sender) {
    s_sender = sender ? sender : &kNetSender;
}
