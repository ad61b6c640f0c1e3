// The table behind the friends list: entries by friend id, the stack of freed
// ids, and indexes by friend name, character name and user id.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Game/Friend/Friend.h"

class FriendTable {
public:
    FriendTable();
    ~FriendTable();

    FriendEntry* Add(uint32_t category, uint32_t status, const uint8_t userId[16], const char16_t friendName[],
                     const char16_t characterName[]);
    void Remove(FriendEntry* entry);
    void RemoveAll();

    // Field changes keep the indexes and counters in step.
    void SetCharacterName(FriendEntry* entry, const char16_t name[]);
    void SetFriendName(FriendEntry* entry, const char16_t name[]);
    void SetUserId(FriendEntry* entry, const uint8_t userId[16]);
    void SetCategory(FriendEntry* entry, uint32_t category);

    FriendEntry* Get(uint32_t friendId) const;
    FriendEntry* Next(uint32_t* index) const;
    FriendEntry* FindByFriendName(const char16_t name[]) const;
    FriendEntry* FindByCharacterName(const char16_t name[]) const;
    FriendEntry* FindByUserId(const uint8_t userId[16]) const;
    uint32_t CategoryCount(uint32_t category) const { return m_categoryCount[category]; }

    uint32_t m_status = FRIEND_STATUS_UNKNOWN;

private:
    using Index = std::unordered_multimap<std::u16string, FriendEntry*>;
    static void IndexErase(Index* index, const std::u16string& key, FriendEntry* entry);
    static std::string UserKey(const uint8_t userId[16]);
    void Count(uint32_t category, int delta);

    std::vector<FriendEntry*> m_array;  // slot 0 stays empty: ids start at 1
    std::vector<uint32_t> m_freeId;     // reused last freed first
    Index m_friendTable;
    Index m_characterTable;
    std::unordered_multimap<std::string, FriendEntry*> m_userTable;
    uint32_t m_categoryCount[FRIEND_CATEGORIES] = {};
};

bool FriendUserIdIsZero(const uint8_t userId[16]);
