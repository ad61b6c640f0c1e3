// The friends list's rules against the friend module, its server notices
// posted as the network client posts them and its commands recorded.
#include "Game/Ui/Game/Friends/GmFriendsModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Game/Char/CharModTestUtil.h"
#include "Game/Friend/FriendTestUtil.h"
#include "Game/Net/Cli/GcApi.h"

namespace {

// Checks the model's rules without a window. Rules that need only an entry or the open-group mask
// use plain tests with hand-made entries. Those that depend on counts or known names use this
// fixture, which posts server records into the friend module and puts a recorder in place of its
// sender. What the module would send then stands in g_friendTestSent, where a test can check both
// the command and the lack of one. Nothing answers those commands, so an entry changes only
// through a record that the test posts.
class GmFriendsModelTest : public CharModTest {
protected:
    void SetUp() override {
        CharModTest::SetUp();
        g_friendTestSent.clear();
        FriendSetSender(&g_friendTestRecorder);
        FriendReset();
        GmFriendsGroupResetOpen();
    }
    void TearDown() override {
        FriendReset();
        FriendSetSender(nullptr);
        CharModTest::TearDown();
    }
    // A server's friend (kind 1) or ignored player (kind 2); kind 0 removes.
    void Server(uint32_t kind, uint8_t user, const std::u16string& name) {
        const auto record = FriendTestUpdate(0, kind, user, name.c_str(), name.c_str());
        ASSERT_TRUE(FriendOnPosted(NET_EVENT_FRIEND, record.data(), uint32_t(record.size())));
    }
    void SetStatus(uint8_t user, const std::u16string& name, uint32_t status) {
        const auto record = FriendTestStatus(user, name.c_str(), name.c_str(), status);
        ASSERT_TRUE(FriendOnPosted(NET_EVENT_FRIEND_PUSH, record.data(), uint32_t(record.size())));
    }
    static bool Typed(uint32_t group, const std::u16string& text) {
        // u16string::copy writes no terminator, so the buffer starts zeroed and the copy stops one
        // short of its end. It must also be writable, since GmFriendsAddTyped normalises the name
        // in place.
        char16_t name[FRIEND_NAME_CHARS + 1] = {};
        text.copy(name, FRIEND_NAME_CHARS);
        return GmFriendsAddTyped(group, name);
    }
};

// Value initialisation leaves the other fields zero: both names empty and no map. Tests fill in
// only what their rule reads.
FriendEntry Entry(uint32_t category, uint32_t status) {
    FriendEntry entry{};
    entry.category = category;
    entry.status = status;
    return entry;
}

TEST(GmFriendsGroupTest, EachRecordHasItsGroupAndServerCategoriesOutsideTheListHaveNone) {
    struct Case {
        uint32_t category, status;
        bool listed;
        uint32_t group;
    };
    // Status 4 is the first value past the known ones and counts as offline. Categories 0, 5 and
    // 0xffffffff have no group, and for these the group is not compared.
    const Case kCases[] = {
        {1, 1, true, 0}, {1, 2, true, 0}, {1, 3, true, 0}, {1, 0, true, 1}, {1, 4, true, 1},
        {2, 1, true, 2}, {3, 0, true, 3}, {4, 1, true, 4}, {0, 1, false, 0}, {5, 1, false, 0},
        {0xffffffff, 1, false, 0},
    };
    for (const Case& c : kCases) {
        uint32_t group = 0;
        EXPECT_EQ(GmFriendsGroupOf(Entry(c.category, c.status), &group), c.listed) << c.category;
        if (c.listed) {
            EXPECT_EQ(group, c.group) << c.category << " " << c.status;
        }
    }
}

TEST(GmFriendsGroupTest, OwnStatusSelectsItsItemAndAnUnknownStatusSelectsNothing) {
    // Indexed by status, the inverse of the item table {1, 3, 2, 0}: status 0 is at item 3, status
    // 1 at item 0, status 2 at item 2 and status 3 at item 1.
    const uint32_t kItems[] = {3, 0, 2, 1};
    for (uint32_t status = 0; status < FRIEND_STATUSES; ++status) {
        uint32_t item = 99;
        ASSERT_TRUE(GmFriendsStatusItemOf(status, &item));
        EXPECT_EQ(item, kItems[status]);
        EXPECT_EQ(GmFriendsStatusOfItem(item), status);
    }
    uint32_t item = 99;
    EXPECT_FALSE(GmFriendsStatusItemOf(FRIEND_STATUS_UNKNOWN, &item));
    // Still the starting value: a failed lookup must not write the item.
    EXPECT_EQ(item, 99u);
}

TEST(GmFriendsGroupTest, OpenGroupsAreKeptPerGroup) {
    GmFriendsGroupResetOpen();
    GmFriendsGroupSetOpen(FRIENDS_GROUP_IGNORED, false);
    // Closing one group must clear its own bit only, so the other four are checked as well.
    for (uint32_t group = 0; group < FRIENDS_GROUPS; ++group)
        EXPECT_EQ(GmFriendsGroupIsOpen(group), group != FRIENDS_GROUP_IGNORED);
    GmFriendsGroupSetOpen(FRIENDS_GROUP_IGNORED, true);
    EXPECT_TRUE(GmFriendsGroupIsOpen(FRIENDS_GROUP_IGNORED));
}

TEST(GmFriendsGroupTest, EntryNamesShowTheCharacterWhenItDiffersEvenOnlyInCase) {
    FriendEntry entry = Entry(1, 1);
    std::u16string(u"Wren").copy(entry.friendName, FRIEND_NAME_CHARS);
    // Differs from the friend name in letter case alone, which is enough to have both names shown.
    std::u16string(u"WREN").copy(entry.characterName, FRIEND_NAME_CHARS);
    entry.mapId = 12;
    GmFriendsNameText text = GmFriendsEntryNameText(entry, FRIENDS_GROUP_ONLINE);
    EXPECT_EQ(text.textId, 489u);
    EXPECT_TRUE(text.withCharacterName);
    EXPECT_TRUE(text.showMap);
    // Offline friends and ignored players show the name alone.
    EXPECT_EQ(GmFriendsEntryNameText(entry, FRIENDS_GROUP_OFFLINE).textId, 8u);
    EXPECT_FALSE(GmFriendsEntryNameText(entry, FRIENDS_GROUP_IGNORED).showMap);
    // Has the same length as the name it overwrites, so no old letters remain behind it. With
    // equal names and no map, even a group that shows characters falls back to the plain text.
    std::u16string(u"Wren").copy(entry.characterName, FRIEND_NAME_CHARS);
    entry.mapId = 0;
    text = GmFriendsEntryNameText(entry, FRIENDS_GROUP_LOCAL1);
    EXPECT_EQ(text.textId, 8u);
    EXPECT_FALSE(text.showMap);
}

TEST(GmFriendsGroupTest, EntriesSortByNameIgnoringCase) {
    FriendEntry a = Entry(1, 1), b = Entry(1, 1);
    std::u16string(u"bram").copy(a.friendName, FRIEND_NAME_CHARS);
    std::u16string(u"Corwen").copy(b.friendName, FRIEND_NAME_CHARS);
    // A comparison by character code would put "Corwen" first, as 'C' is 67 and 'b' is 98; only
    // ignoring case gives this order.
    EXPECT_TRUE(GmFriendsSortByName(&a, &b));
    EXPECT_FALSE(GmFriendsSortByName(&b, &a));
    EXPECT_FALSE(GmFriendsSortByName(nullptr, &a));
    EXPECT_FALSE(GmFriendsSortByName(&a, nullptr));
}

TEST_F(GmFriendsModelTest, TheHundredthFriendDisablesTheFriendBoxAndARemovalEnablesIt) {
    const uint8_t friendBox = GmFriendsGroupGetDef(FRIENDS_GROUP_ONLINE).flags;
    const uint8_t ignoredBox = GmFriendsGroupGetDef(FRIENDS_GROUP_IGNORED).flags;
    // Users 1 to 99 get distinct names, since i / 26 and i % 26 together differ for each i: 27
    // gives "FriendBb", 99 gives "FriendDv".
    for (uint8_t i = 1; i < FRIENDS_MAX_FRIENDS; ++i)
        Server(1, i, u"Friend" + std::u16string(1, char16_t(u'A' + i / 26)) + char16_t(u'a' + i % 26));
    EXPECT_TRUE(GmFriendsAddBoxEnabled(friendBox));
    Server(1, 200, u"Hundredth");
    EXPECT_FALSE(GmFriendsAddBoxEnabled(friendBox));
    // The two limits are counted apart: a full friend list leaves the ignore box enabled.
    EXPECT_TRUE(GmFriendsAddBoxEnabled(ignoredBox));
    EXPECT_FALSE(GmFriendsAddBoxEnabled(GmFriendsGroupGetDef(FRIENDS_GROUP_LOCAL1).flags));  // has no box
    Server(0, 200, u"Hundredth");
    EXPECT_TRUE(GmFriendsAddBoxEnabled(friendBox));
}

TEST_F(GmFriendsModelTest, TheTwentiethIgnoredPlayerDisablesTheIgnoreBox) {
    const uint8_t ignoredBox = GmFriendsGroupGetDef(FRIENDS_GROUP_IGNORED).flags;
    for (uint8_t i = 0; i < FRIENDS_MAX_IGNORED; ++i) {
        // Checked before each addition, so with 0 to 19 ignored players; the twentieth is added
        // after the last check and closes the box.
        EXPECT_TRUE(GmFriendsAddBoxEnabled(ignoredBox));
        Server(2, uint8_t(i + 1), u"Shunned" + std::u16string(1, char16_t(u'a' + i)));
    }
    EXPECT_FALSE(GmFriendsAddBoxEnabled(ignoredBox));
}

TEST_F(GmFriendsModelTest, ANameOfBlanksOnlySendsNothing) {
    // Normalises to an empty name, which GmFriendsAddTyped refuses before it looks up or sends
    // anything.
    char16_t name[FRIEND_NAME_CHARS + 1] = u"     ";
    EXPECT_FALSE(GmFriendsAddTyped(FRIENDS_GROUP_ONLINE, name));
    EXPECT_TRUE(g_friendTestSent.empty());
}

TEST_F(GmFriendsModelTest, ANewNameIsAddedNormalisedToTheBoxsCategory) {
    // The offline group's box adds a friend like the online one's; group and category numbers are
    // not interchangeable there. Normalising drops the outer blanks, joins the inner ones and
    // capitalises each word.
    EXPECT_TRUE(Typed(FRIENDS_GROUP_OFFLINE, u"  wren  ashdown"));
    EXPECT_TRUE(Typed(FRIENDS_GROUP_IGNORED, u"tamsin vale"));
    ASSERT_EQ(g_friendTestSent.size(), 2u);
    EXPECT_EQ(g_friendTestSent[0].kind, "name");
    // The typed name goes out as both friend name and character name, as nothing else is known of
    // the player.
    EXPECT_EQ(g_friendTestSent[0].name, u"Wren Ashdown");
    EXPECT_EQ(g_friendTestSent[0].character, u"Wren Ashdown");
    EXPECT_EQ(g_friendTestSent[0].state, FRIEND_CATEGORY_FRIEND);
    EXPECT_EQ(g_friendTestSent[1].state, FRIEND_CATEGORY_IGNORED);
}

TEST_F(GmFriendsModelTest, ANameOfAnotherCategoryMovesThatEntry) {
    Server(2, 7, u"Tamsin Vale");
    // The capitals normalise to "Tamsin Vale", which the module knows as ignored. Category 2 is
    // not the box's category 1, so the entry is moved by its id and not added by name.
    EXPECT_TRUE(Typed(FRIENDS_GROUP_ONLINE, u"TAMSIN VALE"));
    ASSERT_EQ(g_friendTestSent.size(), 1u);
    EXPECT_EQ(g_friendTestSent[0].kind, "id");
    EXPECT_EQ(g_friendTestSent[0].userId, 7);
    EXPECT_EQ(g_friendTestSent[0].state, FRIEND_CATEGORY_FRIEND);
    // A name already in the box's category stays where it is.
    g_friendTestSent.clear();
    // The move was only recorded, never answered by a server record, so the entry is still ignored
    // here and this box finds nothing to change.
    EXPECT_TRUE(Typed(FRIENDS_GROUP_IGNORED, u"tamsin vale"));
    EXPECT_TRUE(g_friendTestSent.empty());
}

TEST_F(GmFriendsModelTest, AFriendGoingOfflineMovesFromTheOnlineGroupToTheOffline) {
    Server(1, 3, u"Bram");
    SetStatus(3, u"Bram", FRIEND_STATUS_ONLINE);
    uint32_t group = 99;
    ASSERT_TRUE(GmFriendsGroupOf(*FriendFindByFriendName(u"Bram"), &group));
    EXPECT_EQ(group, FRIENDS_GROUP_ONLINE);
    SetStatus(3, u"Bram", FRIEND_STATUS_OFFLINE);
    // The entry is looked up afresh after each record, so the test does not rest on an earlier
    // pointer staying valid.
    ASSERT_TRUE(GmFriendsGroupOf(*FriendFindByFriendName(u"Bram"), &group));
    EXPECT_EQ(group, FRIENDS_GROUP_OFFLINE);
}

}  // namespace
