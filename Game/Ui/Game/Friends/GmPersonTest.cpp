/*
 * Checks the pending list on its own and as driven through the game view's routing. The fixture
 * gives each of its tests a fresh context and a dispatch hook that copies due entries into
 * s_dispatched, so a test feeds events, advances time with PersonTick and compares both lists. The
 * install test instead lets the game-UI context create, clear and destroy the tracker and calls
 * the registered hooks directly. The death test checks that a second context is refused.
 */
#include "Game/Ui/Game/Friends/GmPerson.h"

#include <gtest/gtest.h>

#include <vector>

#include "Game/Friend/Friend.h"
#include "Game/Ui/Game/View/GmContext.h"
#include "Game/Ui/Game/View/GmViewRoute.h"

namespace {

// Filled by a captureless lambda, which is why it lives at file level. It stores copies because
// PersonTick erases the entry after the hook returns.
std::vector<PersonPending> s_dispatched;

class GmPersonTest : public testing::Test {
protected:
    void SetUp() override {
        s_dispatched.clear();
        PersonContextCreate();
        PersonSetDispatchHook([](const PersonPending& entry) { s_dispatched.push_back(entry); });
    }
    void TearDown() override {
        // The hook outlives the context, so it has to be taken out here or it would stay set for
        // later tests.
        PersonSetDispatchHook(nullptr);
        PersonContextDestroy();
    }
};

TEST_F(GmPersonTest, RepeatedEventWithinTheDelayKeepsOneEntryDueAfterTheFirst) {
    PersonNotifyFriendOffline(u"Wren", u"Wren Ashdown");
    PersonTick(1.5f);
    PersonNotifyFriendOffline(u"Wren2", u"wren ASHDOWN");
    ASSERT_EQ(PersonCount(), 1u);
    // The repeat does not restart the delay: 2.0 - 1.5 leaves 0.5. A restarted entry would show
    // 2.0.
    EXPECT_FLOAT_EQ(PersonGet(0).secondsUntilDispatch, 0.5f);
    EXPECT_EQ(PersonGet(0).characterName, u"Wren Ashdown");  // the first spelling stays
    EXPECT_EQ(PersonGet(0).friendName, u"Wren2");             // the name is replaced

    // About 0.01 seconds remain after this tick, so the entry must still be pending; the next tick
    // uses them up.
    PersonTick(0.49f);
    EXPECT_TRUE(s_dispatched.empty());
    PersonTick(0.01f);
    ASSERT_EQ(s_dispatched.size(), 1u);
    EXPECT_EQ(s_dispatched[0].type, PERSON_NOTIFY_OFFLINE);
    EXPECT_EQ(PersonCount(), 0u);
}

TEST_F(GmPersonTest, OfflineAndOnlineAreTwoEntriesDispatchedInOrder) {
    PersonNotifyFriendOffline(u"Wren", u"Wren Ashdown");
    PersonNotifyFriendOnline(u"Wren", u"Wren Ashdown");
    PersonNotifyGuildMemberOnline(u"Tamsin", u"Tamsin Vale");
    EXPECT_EQ(PersonCount(), 3u);
    EXPECT_EQ(PersonGet(2).guildMemberName, u"Tamsin");
    EXPECT_TRUE(PersonGet(2).friendName.empty());

    // All three entries were made with the full delay of 2.0, so one tick brings them to zero
    // together and the list order decides the dispatch order.
    PersonTick(2.0f);
    ASSERT_EQ(s_dispatched.size(), 3u);
    EXPECT_EQ(s_dispatched[0].type, PERSON_NOTIFY_OFFLINE);
    EXPECT_EQ(s_dispatched[1].type, PERSON_NOTIFY_ONLINE);
    EXPECT_EQ(s_dispatched[2].characterName, u"Tamsin Vale");
}

TEST_F(GmPersonTest, FriendAndGuildEventsOfOneCharacterShareTheEntry) {
    PersonNotifyFriendOnline(u"Wren", u"Wren Ashdown");
    PersonNotifyGuildMemberOnline(u"Wrennie", u"Wren Ashdown");
    ASSERT_EQ(PersonCount(), 1u);
    EXPECT_EQ(PersonGet(0).friendName, u"Wren");
    EXPECT_EQ(PersonGet(0).guildMemberName, u"Wrennie");
}

TEST_F(GmPersonTest, ClearLeavesTheContextUsable) {
    PersonNotifyFriendOffline(u"Wren", u"Wren Ashdown");
    PersonClear();
    EXPECT_EQ(PersonCount(), 0u);
    // Longer than the delay, so an entry that had survived the clear would be dispatched here.
    PersonTick(5.0f);
    EXPECT_TRUE(s_dispatched.empty());

    PersonNotifyFriendOffline(u"Wren", u"Wren Ashdown");
    EXPECT_EQ(PersonCount(), 1u);
    EXPECT_FLOAT_EQ(PersonGet(0).secondsUntilDispatch, PERSON_DISPATCH_DELAY);
}

TEST_F(GmPersonTest, FriendChangesNotifyOnlyComingAndGoingOfFriends) {
    struct Case {
        uint32_t category, previousStatus, status;
        int type;  // -1: nothing
    };
    // Covers both directions for friends, then the changes that must stay silent: an unknown
    // previous status, a move between two online statuses, and other categories.
    const Case kCases[] = {
        {FRIEND_CATEGORY_FRIEND, 0, 1, PERSON_NOTIFY_ONLINE},
        {FRIEND_CATEGORY_FRIEND, 0, 3, PERSON_NOTIFY_ONLINE},
        {FRIEND_CATEGORY_FRIEND, 2, 0, PERSON_NOTIFY_OFFLINE},
        {FRIEND_CATEGORY_FRIEND, FRIEND_STATUS_UNKNOWN, 0, -1},  // the list arriving
        {FRIEND_CATEGORY_FRIEND, FRIEND_STATUS_UNKNOWN, 1, -1},
        {FRIEND_CATEGORY_FRIEND, 1, 2, -1},
        {FRIEND_CATEGORY_IGNORED, 0, 1, -1},
        {FRIEND_CATEGORY_LOCAL1, 1, 0, -1},
    };
    for (const Case& c : kCases) {
        // Empties the list between cases, so the count is exactly 0 or 1 for the case at hand.
        PersonClear();
        // Zeroed first, so the shorter name copied in below is followed by terminators although
        // copy adds none.
        FriendChange change{};
        change.entry.category = c.category;
        change.entry.status = c.status;
        change.previousCategory = c.category;
        change.previousStatus = c.previousStatus;
        // A name filling its field has no terminator.
        std::u16string(u"ABCDEFGHIJKLMNOPQRST").copy(change.entry.characterName, FRIEND_NAME_CHARS);
        std::u16string(u"Wren").copy(change.entry.friendName, FRIEND_NAME_CHARS);
        PersonOnFriendChanged(change);
        if (c.type < 0) {
            EXPECT_EQ(PersonCount(), 0u) << c.category << " " << c.previousStatus << " " << c.status;
            continue;
        }
        ASSERT_EQ(PersonCount(), 1u) << c.category << " " << c.previousStatus << " " << c.status;
        EXPECT_EQ(PersonGet(0).type, uint32_t(c.type));
        EXPECT_EQ(PersonGet(0).characterName, u"ABCDEFGHIJKLMNOPQRST");
        EXPECT_EQ(PersonGet(0).friendName, u"Wren");
    }
}

// Installed, the tracker lives with the game-UI context and the view's
// routing feeds and ticks it; outside a context its hooks do nothing.
TEST(GmPersonInstallTest, TheTrackerLivesWithTheGameUiContextAndTheRoutingFeedsIt) {
    PersonInstall();
    const GmRoutePersonHooks& hooks = GmViewGetRoutePersonHooks();
    ASSERT_TRUE(hooks.friendChanged && hooks.guildMember && hooks.tick);
    // Without a context the hook returns early; calling PersonNotifyGuildMemberOnline directly
    // would assert.
    hooks.guildMember(true, u"Ada", u"Ada Reed");  // no context yet
    EXPECT_FALSE(PersonContextExists());
    GmContextCreate();
    ASSERT_TRUE(PersonContextExists());
    hooks.guildMember(true, u"Ada", u"Ada Reed");
    FriendChange change{};
    change.entry.category = FRIEND_CATEGORY_FRIEND;
    change.entry.status = FRIEND_STATUS_OFFLINE;
    change.previousStatus = 1;
    std::u16string(u"Bo Fen").copy(change.entry.characterName, FRIEND_NAME_CHARS);
    std::u16string(u"Bo").copy(change.entry.friendName, FRIEND_NAME_CHARS);
    hooks.friendChanged(&change);
    ASSERT_EQ(PersonCount(), 2u);
    EXPECT_EQ(PersonGet(0).guildMemberName, u"Ada");
    EXPECT_EQ(PersonGet(0).type, uint32_t(PERSON_NOTIFY_ONLINE));
    EXPECT_EQ(PersonGet(1).friendName, u"Bo");
    EXPECT_EQ(PersonGet(1).type, uint32_t(PERSON_NOTIFY_OFFLINE));
    // 2.5 seconds exceed the delay of 2.0, so both entries leave in one tick.
    hooks.tick(2.5f);
    EXPECT_EQ(PersonCount(), 0u);
    // Leaves one entry pending, so the reset that follows has something to clear.
    hooks.guildMember(false, u"Ada", u"Ada Reed");
    GmContextReset();
    EXPECT_TRUE(PersonContextExists());
    EXPECT_EQ(PersonCount(), 0u);
    GmContextDestroy();
    EXPECT_FALSE(PersonContextExists());
    hooks.tick(1.0f);
    // Takes the tracker out of the view's routing, so later tests do not reach it through these
    // hooks.
    GmViewSetRoutePersonHooks(nullptr);
}

TEST(GmPersonDeathTest, ASecondContextIsAProgrammingError) {
    PersonContextCreate();
    // The assertion fires in a child process, so the context made above still exists in this one
    // and must be destroyed. The pattern matches the asserted expression.
    EXPECT_DEATH(PersonContextCreate(), "s_context");
    PersonContextDestroy();
}

}  // namespace
