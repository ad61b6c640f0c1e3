// The friends list: local entries, server notices, id reuse, commands.
#include "Game/Friend/Friend.h"
#include "Game/Friend/FriendTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Game/Char/CharModTestUtil.h"
#include "Game/Net/Cli/GcApi.h"

namespace {

// Drives the friends list through its public functions alone. Commands end in a recorder instead
// of the network client, and the tests read them back from s_sent. Server notices are built as raw
// bytes and fed to FriendOnPosted, so the offsets and size checks are exercised without an event
// queue. Broadcasts are caught by listeners set up in the fixture and compared as lists of words.
// The table outlives a single test, so the fixture resets it before and after each one.
std::vector<FriendTestSent>& s_sent = g_friendTestSent;
const FriendSender& kRecorder = g_friendTestRecorder;

// Takes the character name before the friend name, as record 38 holds them; Status below takes
// them the other way round, as record 44 does.
std::vector<uint8_t> Update(uint32_t result, uint32_t kind, uint8_t user, const char16_t* character,
                            const char16_t* name) {
    return FriendTestUpdate(result, kind, user, character, name);
}
std::vector<uint8_t> Status(uint8_t user, const char16_t* name, const char16_t* character, uint32_t status) {
    return FriendTestStatus(user, name, character, status);
}

// Gives each test an empty list, an empty send log and listeners for the five friend broadcasts.
class FriendTest : public CharModTest {
protected:
    void SetUp() override {
        CharModTest::SetUp();
        s_sent.clear();
        // The recorder goes in before the test body runs, so no command reaches the network
        // client.
        FriendSetSender(&kRecorder);
        FriendReset();
        // Keeps the id rather than the pointer, because the entry may be deleted before the test
        // looks.
        Listen(UI_MSG_FRIEND_ADDED, [](const void* d) {
            return std::vector<uint32_t>{static_cast<const FriendEntry*>(d)->friendId};
        });
        Listen(UI_MSG_FRIEND_REMOVED, 1);
        Listen(UI_MSG_FRIEND_FAILED, 0);
        // The order of these words, id, category, status, previous category, previous status, is
        // what the tests compare against.
        Listen(UI_MSG_FRIEND_CHANGED, [](const void* d) {
            const auto* c = static_cast<const FriendChange*>(d);
            return std::vector<uint32_t>{c->entry.friendId, c->entry.category, c->entry.status,
                                         c->previousCategory, c->previousStatus};
        });
        Listen(UI_MSG_FRIEND_RENAMED, [](const void* d) {
            return std::vector<uint32_t>{static_cast<const FriendRenameResult*>(d)->result};
        });
    }
    void TearDown() override {
        FriendReset();
        // Null puts the network client back, so the recorder does not stay installed after the
        // test.
        FriendSetSender(nullptr);
        CharModTest::TearDown();
    }
    // Also expects the code to be recognised; a record that is too short passes this check as
    // well, since it is still claimed.
    void Post(uint32_t code, const std::vector<uint8_t>& record) {
        EXPECT_TRUE(FriendOnPosted(code, record.data(), uint32_t(record.size())));
    }
};

// Covers the fallback in FriendTable::Add as well as a repeated local addition.
TEST_F(FriendTest, AnEmptyCharacterNameIsStoredAsTheFriendName) {
    const FriendEntry* entry = FriendAdd(u"Someone", u"Pal", FRIEND_CATEGORY_LOCAL1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(FriendAdd(u"Other", u"Pal", FRIEND_CATEGORY_LOCAL2), entry);  // same friend name: the same entry
    // Result 0 and kind 1 add a friend with user id 7 and no character name.
    Post(NET_EVENT_FRIEND, Update(0, 1, 7, u"", u"Ally"));
    const FriendEntry* ally = FriendFindByCharacterName(u"Ally");
    ASSERT_NE(ally, nullptr);
    EXPECT_EQ(std::u16string(ally->friendName), u"Ally");
    EXPECT_EQ(ally->status, FRIEND_STATUS_UNKNOWN);
    EXPECT_EQ(FriendFindByUserId(ally->userId), ally);
    EXPECT_EQ(FriendGetCategoryCount(FRIEND_CATEGORY_FRIEND), 1u);
    // Still one in the first local list: the second call, for the other list, neither moved nor
    // added anything.
    EXPECT_EQ(FriendGetCategoryCount(FRIEND_CATEGORY_LOCAL1), 1u);
    // One for "Pal" and one for "Ally"; the repeated addition was silent.
    EXPECT_EQ(Heard(UI_MSG_FRIEND_ADDED).size(), 2u);
}

TEST_F(FriendTest, AFreedIdIsReusedLastFreedFirst) {
    for (const char16_t* name : {u"A", u"B", u"C", u"D"})
        FriendAdd(name, name, FRIEND_CATEGORY_LOCAL1);
    // The ids are read back instead of assumed to be 2 and 3, since freed ids left by earlier
    // tests decide which ones are handed out.
    const uint32_t b = FriendFindByFriendName(u"B")->friendId;
    const uint32_t c = FriendFindByFriendName(u"C")->friendId;
    FriendRemove(b);
    FriendRemove(c);
    // C was freed last, so its id is on top of the stack and B's comes next.
    EXPECT_EQ(FriendAdd(u"E", u"E", FRIEND_CATEGORY_LOCAL1)->friendId, c);
    EXPECT_EQ(FriendAdd(u"F", u"F", FRIEND_CATEGORY_LOCAL1)->friendId, b);
    FriendAdd(u"G", u"G", FRIEND_CATEGORY_LOCAL1);
    // Enumeration goes by id and skips freed ones.
    std::vector<uint32_t> ids;
    uint32_t index = 0;
    while (const FriendEntry* e = FriendEnum(&index)) {
        EXPECT_EQ(FriendGetEntry(e->friendId), e);
        ids.push_back(e->friendId);
    }
    // Four added, two removed and three added again leave five.
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(FriendGetCategoryCount(FRIEND_CATEGORY_LOCAL1), 5u);
    EXPECT_TRUE(s_sent.empty());  // local lists never reach the server
}

TEST_F(FriendTest, ServerAnswersChangeTheTableOnlyWhenTheyShould) {
    // A removal of a name the table does not hold changes nothing and says nothing.
    Post(NET_EVENT_FRIEND, Update(0, 0, 1, u"Nobody", u"Nobody"));
    // No listener heard anything, so the unknown name was not even reported as removed.
    EXPECT_TRUE(heard.empty());
    // A failed command is reported and leaves the table alone.
    Post(NET_EVENT_FRIEND, Update(31, 1, 1, u"Ann", u"Ann"));
    EXPECT_EQ(Heard(UI_MSG_FRIEND_FAILED).size(), 1u);
    EXPECT_EQ(FriendFindByFriendName(u"Ann"), nullptr);
    // Added, moved to the ignored list, then removed.
    Post(NET_EVENT_FRIEND, Update(0, 1, 1, u"Ann", u"Ann"));
    // Read now, as the entry is gone by the time the removal broadcast is checked.
    const uint32_t id = FriendFindByFriendName(u"Ann")->friendId;
    Post(NET_EVENT_FRIEND, Update(0, 2, 1, u"Ann", u"Ann"));
    EXPECT_TRUE(FriendIsIgnored(u"Ann"));
    // The category went from friend to ignored, while the status stayed unknown on both sides
    // because no record 44 came.
    EXPECT_EQ(Heard(UI_MSG_FRIEND_CHANGED).back().words,
              (std::vector<uint32_t>{id, FRIEND_CATEGORY_IGNORED, FRIEND_STATUS_UNKNOWN, FRIEND_CATEGORY_FRIEND,
                                     FRIEND_STATUS_UNKNOWN}));
    Post(NET_EVENT_FRIEND, Update(0, 0, 1, u"Ann", u"Ann"));
    EXPECT_EQ(Heard(UI_MSG_FRIEND_REMOVED).back().words, std::vector<uint32_t>{id});
    // Adding, moving and removing must cancel out in the counters.
    EXPECT_EQ(FriendGetCategoryCount(FRIEND_CATEGORY_IGNORED), 0u);
    // A kind no list knows is kept, counted nowhere.
    Post(NET_EVENT_FRIEND, Update(0, 9, 2, u"Odd", u"Odd"));
    // Kind 9 is above 2, so it is stored as category 5, and the loop below finds the counters 0 to
    // 4 all at zero.
    EXPECT_EQ(FriendFindByFriendName(u"Odd")->category, FRIEND_CATEGORY_UNKNOWN);
    for (uint32_t c = 0; c < FRIEND_CATEGORIES; ++c)
        EXPECT_EQ(FriendGetCategoryCount(c), 0u) << c;
}

TEST_F(FriendTest, StatusNoticesKeepKnownStatusesAndNamesWithoutTerminators) {
    Post(NET_EVENT_FRIEND, Update(0, 1, 3, u"Bo", u"Bo"));
    // Status 9 is outside 0 to 3 and is stored as unknown, while the character name in the same
    // record is still taken.
    Post(NET_EVENT_FRIEND_PUSH, Status(3, u"Bo", u"Bo Second", 9));
    EXPECT_EQ(FriendFindByFriendName(u"Bo")->status, FRIEND_STATUS_UNKNOWN);
    Post(NET_EVENT_FRIEND_PUSH, Status(3, u"Bo", u"", 2));
    const FriendEntry* bo = FriendFindByFriendName(u"Bo");
    // Status 2 is in range and kept as sent, although the record's character name is empty.
    EXPECT_EQ(bo->status, 2u);
    EXPECT_EQ(std::u16string(bo->characterName), u"Bo Second");  // an empty name changes nothing
    EXPECT_EQ(FriendFindByCharacterName(u"Bo Second"), bo);
    // The old name must have left the index when the new one went in.
    EXPECT_EQ(FriendFindByCharacterName(u"Bo"), nullptr);
    // Twenty units with no terminator are cut to what the field holds.
    const char16_t full[] = u"ABCDEFGHIJKLMNOPQRST";
    Post(NET_EVENT_FRIEND, Update(0, 1, 4, full, full));
    // The name has 20 letters, A to T; the terminator replaces the T, so the entry is found under
    // the 19 letters up to S.
    const FriendEntry* cut = FriendFindByFriendName(u"ABCDEFGHIJKLMNOPQRS");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(std::u16string(cut->characterName), u"ABCDEFGHIJKLMNOPQRS");
    // A short record is refused, not read past its end.
    std::vector<uint8_t> shortRecord = Status(3, u"Bo", u"Bo", 1);
    // A status record needs 100 bytes. At 60 it is dropped before the reader runs, so the status
    // below is still 2 and not 1.
    shortRecord.resize(60);
    Post(NET_EVENT_FRIEND_PUSH, shortRecord);
    EXPECT_EQ(FriendFindByFriendName(u"Bo")->status, 2u);
    // A code outside the four is turned down whatever its size.
    EXPECT_FALSE(FriendOnPosted(NET_EVENT_CHAT, shortRecord.data(), 60));
}

TEST_F(FriendTest, RenamesAndMapsFollowTheirNotices) {
    Post(NET_EVENT_FRIEND, Update(0, 1, 5, u"Cy", u"Cy"));
    std::vector<uint8_t> rename(60, 0);
    // First byte of the user id at offset 4. It must match the 5 given in the update, because a
    // rename finds its entry by id; the result at offset 0 stays zero, meaning success.
    rename[4] = 5;
    FriendTestPutName(&rename[20], u"Cyrus");
    Post(NET_EVENT_FRIEND_BY_GUID, rename);
    EXPECT_NE(FriendFindByFriendName(u"Cyrus"), nullptr);
    // The old friend name must no longer lead to the entry.
    EXPECT_EQ(FriendFindByFriendName(u"Cy"), nullptr);
    EXPECT_EQ(Heard(UI_MSG_FRIEND_RENAMED).back().words, std::vector<uint32_t>{0});
    std::vector<uint8_t> map(56, 0);
    FriendTestPutName(&map[0], u"Cyrus");
    const uint32_t mapId = 248;
    // The map id follows the 40-byte name. The entry is looked up by its new name, so this also
    // shows that the rename reached the index.
    memcpy(&map[40], &mapId, 4);
    Post(NET_EVENT_PRESENCE_ON, map);
    EXPECT_EQ(FriendFindByFriendName(u"Cyrus")->mapId, 248u);
}

// Follows server entries, then a local one, then the own status through the recorder.
TEST_F(FriendTest, CommandsSendWhatTheServerExpects) {
    FriendAdd(u"Dee", u"Dee", FRIEND_CATEGORY_FRIEND);
    // Category 7 is not a local list, so it goes to the server, and as a wire value it becomes 3.
    FriendAdd(u"Eve", u"Eve", 7);
    ASSERT_EQ(s_sent.size(), 2u);
    EXPECT_EQ(s_sent[0].kind, "name");
    EXPECT_EQ(s_sent[0].state, FRIEND_CATEGORY_FRIEND);
    EXPECT_EQ(s_sent[1].state, 3u);
    EXPECT_EQ(FriendFindByFriendName(u"Dee"), nullptr);  // only the answer adds it
    s_sent.clear();

    Post(NET_EVENT_FRIEND, Update(0, 1, 6, u"Dee", u"Dee"));
    Post(NET_EVENT_PRESENCE_ON, [] {
        std::vector<uint8_t> map(56, 0);
        FriendTestPutName(&map[0], u"Dee");
        // A map other than zero, so that the clearing below can be seen.
        map[40] = 9;
        return map;
    }());
    const uint32_t dee = FriendFindByFriendName(u"Dee")->friendId;
    // Only the map changes here; the entry remains a friend until an answer comes, which is why
    // the rename that follows is still sent.
    FriendSetCategory(dee, FRIEND_CATEGORY_IGNORED);
    EXPECT_EQ(FriendGetEntry(dee)->mapId, 0u);  // cleared before the update goes
    FriendRename(dee, u"Deedee");
    FriendRemove(dee);
    // Category change, rename and removal, in that order. No answer is posted, so the entry is
    // still in the table.
    ASSERT_EQ(s_sent.size(), 3u);
    EXPECT_EQ(s_sent[0].kind, "id");
    EXPECT_EQ(s_sent[0].userId, 6);
    EXPECT_EQ(s_sent[0].state, FRIEND_CATEGORY_IGNORED);
    EXPECT_EQ(s_sent[1].kind, "rename");
    EXPECT_EQ(s_sent[1].name, u"Deedee");
    EXPECT_EQ(s_sent[2].state, FRIEND_CATEGORY_NONE);
    s_sent.clear();

    // A local entry moved to a server list is sent by name and leaves at once.
    const uint32_t local = FriendAdd(u"Fay", u"Fay", FRIEND_CATEGORY_LOCAL2)->friendId;
    // Sent by name because a local entry has no user id to send.
    FriendSetCategory(local, FRIEND_CATEGORY_FRIEND);
    ASSERT_EQ(s_sent.size(), 1u);
    EXPECT_EQ(s_sent[0].kind, "name");
    // Gone without waiting for an answer; the server's record 38 would add it again as a friend.
    EXPECT_EQ(FriendFindByFriendName(u"Fay"), nullptr);

    FriendSetStatus(2);
    // The own status is stored at once, with no notice needed.
    EXPECT_EQ(FriendGetStatus(), 2u);
    EXPECT_EQ(s_sent.back().kind, "status");
    FriendReset();
    EXPECT_EQ(FriendGetStatus(), FRIEND_STATUS_UNKNOWN);
}

}  // namespace
