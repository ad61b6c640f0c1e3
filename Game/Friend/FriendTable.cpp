// The friends table: ids, free-id reuse and the three indexes.
#include "Game/Friend/FriendTable.h"

#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Str.h"

// Owns the friend entries and keeps four views of them in step: the array by id, the two name
// indexes and the user id index, plus a counter per category. Entries are separate heap objects,
// so a pointer stays good while the array grows and until Remove deletes its entry. Fields that
// serve as index keys or feed a counter must be changed through the setters, which take the old
// key out before writing the new one. A user id of all zeros means unknown and is left out of its
// index.
bool FriendUserIdIsZero(const uint8_t userId[16]) {
    static const uint8_t zero[16] = {};
    return memcmp(userId, zero, 16) == 0;
}

// Fills slot 0 with null so that the first entry gets id 1 and Get(0) returns null.
FriendTable::FriendTable() {
    m_array.push_back(nullptr);
}

FriendTable::~FriendTable() {
    RemoveAll();
}

// The explicit length keeps zero bytes inside the id; a key built as a C string would stop at the
// first one.
std::string FriendTable::UserKey(const uint8_t userId[16]) {
    return std::string(reinterpret_cast<const char*>(userId), 16);
}

// Several entries can share a key, so the pointer decides which pair goes. The key must be the one
// the entry was indexed under, so call this before overwriting the field.
void FriendTable::IndexErase(Index* index, const std::u16string& key, FriendEntry* entry) {
    auto [first, last] = index->equal_range(key);
    for (auto it = first; it != last; ++it) {
        if (it->second == entry) {
            index->erase(it);
            return;
        }
    }
}

// Category 5, unknown, is past the last counter and is skipped. A delta of -1 wraps to the largest
// unsigned value, and adding that lowers the counter by one.
void FriendTable::Count(uint32_t category, int delta) {
    if (category < FRIEND_CATEGORIES)
        m_categoryCount[category] += uint32_t(delta);
}

FriendEntry* FriendTable::Add(uint32_t category, uint32_t status, const uint8_t userId[16],
                              const char16_t friendName[], const char16_t characterName[]) {
    // A friend name is held once after an addition: the old entry is deleted, and its id, now on
    // top of the free stack, goes to the new one.
    if (FriendEntry* same = FindByFriendName(friendName))
        Remove(same);
    auto* entry = new FriendEntry{};
    entry->category = category;
    entry->status = status;
    memcpy(entry->userId, userId, 16);
    StrCopy(entry->friendName, friendName, FRIEND_NAME_CHARS);
    // Without a character name the friend name stands in, so a friend "Ally" is also found by the
    // character name "Ally".
    StrCopy(entry->characterName, characterName[0] ? characterName : friendName, FRIEND_NAME_CHARS);
    if (!m_freeId.empty()) {
        // If ids 2 and then 3 were freed, the next entry gets 3 and the one after it 2.
        entry->friendId = m_freeId.back();
        m_freeId.pop_back();
        m_array[entry->friendId] = entry;
    } else {
        entry->friendId = uint32_t(m_array.size());
        m_array.push_back(entry);
    }
    Count(category, 1);
    // Keyed by the stored copies rather than the arguments, because Remove rebuilds the keys from
    // the entry's own fields.
    m_friendTable.emplace(entry->friendName, entry);
    m_characterTable.emplace(entry->characterName, entry);
    if (!FriendUserIdIsZero(entry->userId))
        m_userTable.emplace(UserKey(entry->userId), entry);
    return entry;
}

void FriendTable::Remove(FriendEntry* entry) {
    m_freeId.push_back(entry->friendId);
    m_array[entry->friendId] = nullptr;
    Count(entry->category, -1);
    IndexErase(&m_friendTable, entry->friendName, entry);
    IndexErase(&m_characterTable, entry->characterName, entry);
    if (!FriendUserIdIsZero(entry->userId)) {
        auto [first, last] = m_userTable.equal_range(UserKey(entry->userId));
        for (auto it = first; it != last; ++it) {
            if (it->second == entry) {
                m_userTable.erase(it);
                break;
            }
        }
    }
    // Last, since the index keys above are read from the entry.
    delete entry;
}

void FriendTable::RemoveAll() {
    // Remove only nulls slots and does not resize the array, so the loop stays valid.
    for (FriendEntry* entry : m_array) {
        if (entry)
            Remove(entry);
    }
    // Each slot but the first must now be on the free stack exactly once; a mismatch means an id
    // was lost or freed twice.
    ASSERT(m_array.size() == 1 + m_freeId.size());
    ASSERT(m_friendTable.empty() && m_characterTable.empty() && m_userTable.empty());
}

// An empty name means no news and keeps the old one.
void FriendTable::SetCharacterName(FriendEntry* entry, const char16_t name[]) {
    if (!name[0] || StrCmp(entry->characterName, name, FRIEND_NAME_CHARS) == 0)
        return;
    IndexErase(&m_characterTable, entry->characterName, entry);
    StrCopy(entry->characterName, name, FRIEND_NAME_CHARS);
    m_characterTable.emplace(entry->characterName, entry);
}

// The id and the other indexes are untouched, so a renamed entry keeps its identity for holders of
// its id.
void FriendTable::SetFriendName(FriendEntry* entry, const char16_t name[]) {
    if (StrCmp(entry->friendName, name, FRIEND_NAME_CHARS) == 0)
        return;
    IndexErase(&m_friendTable, entry->friendName, entry);
    StrCopy(entry->friendName, name, FRIEND_NAME_CHARS);
    m_friendTable.emplace(entry->friendName, entry);
}

// The previous id is unindexed only if there was one, since a zero id was not indexed.
void FriendTable::SetUserId(FriendEntry* entry, const uint8_t userId[16]) {
    ASSERT(!FriendUserIdIsZero(userId));
    if (memcmp(entry->userId, userId, 16) == 0)
        return;
    if (!FriendUserIdIsZero(entry->userId)) {
        auto [first, last] = m_userTable.equal_range(UserKey(entry->userId));
        for (auto it = first; it != last; ++it) {
            if (it->second == entry) {
                m_userTable.erase(it);
                break;
            }
        }
    }
    memcpy(entry->userId, userId, 16);
    m_userTable.emplace(UserKey(entry->userId), entry);
}

void FriendTable::SetCategory(FriendEntry* entry, uint32_t category) {
    // Rejects category 5, so an entry can become unknown only through Add. Leaving it is fine,
    // because Count skips it.
    ASSERT(category < FRIEND_CATEGORIES);
    Count(entry->category, -1);
    entry->category = category;
    Count(category, 1);
}

// Null for id 0, for a freed id and for one past the end.
FriendEntry* FriendTable::Get(uint32_t friendId) const {
    return friendId < m_array.size() ? m_array[friendId] : nullptr;
}

// With ids 1 and 3 in use and an index of 0, the calls return 1 (index 2), then 3 (index 4), then
// null. Removing the entry just returned does not disturb the walk.
FriendEntry* FriendTable::Next(uint32_t* index) const {
    for (uint32_t i = *index; i < m_array.size(); ++i) {
        if (m_array[i]) {
            *index = i + 1;
            return m_array[i];
        }
    }
    *index = uint32_t(m_array.size());
    return nullptr;
}

FriendEntry* FriendTable::FindByFriendName(const char16_t name[]) const {
    auto it = m_friendTable.find(name);
    return it == m_friendTable.end() ? nullptr : it->second;
}

FriendEntry* FriendTable::FindByCharacterName(const char16_t name[]) const {
    auto it = m_characterTable.find(name);
    return it == m_characterTable.end() ? nullptr : it->second;
}

// A zero id finds nothing, as such entries are not in this index.
FriendEntry* FriendTable::FindByUserId(const uint8_t userId[16]) const {
    auto it = m_userTable.find(UserKey(userId));
    return it == m_userTable.end() ? nullptr : it->second;
}
