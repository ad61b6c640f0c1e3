// The friends list window over the friend module and its server notices:
// entries moving between groups, the add box's limit, the own status.
#include "Game/Ui/Game/Friends/GmFriendsList.h"

#include <gtest/gtest.h>

#include <string>

#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Friend/FriendTestUtil.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Ui/Game/Friends/GmFriendsGroup.h"
#include "Game/Ui/Game/Friends/GmFriendsModel.h"

namespace {

// Runs the friends window against the real friend module: the fixture posts server records to the
// module, and the tests look up the resulting frames by their codes. Records posted before Open
// check what the window builds at first, and records posted after it check what it follows while
// open. This flag stands in for the network client's login state and decides whether the window
// starts with its list or with the reconnect line. The friend module and the open groups outlive a
// window, so the fixture resets them around the tests.
bool s_connected = true;

class GmFriendsListTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        g_friendTestSent.clear();
        FriendSetSender(&g_friendTestRecorder);
        FriendReset();
        GmFriendsGroupResetOpen();
        s_connected = true;
        // The setter takes a plain function pointer, to which only a lambda without captures
        // converts; that is why the flag is a namespace variable and not a member of the fixture.
        GmFriendsSetConnected([] { return s_connected; });
        m_parent = MakeParent({0, 0}, {500, 600});
    }
    void TearDown() override {
        // The window goes with its parent before the module is reset, so the reset has no open
        // list to update.
        FrameDestroy(m_parent);
        Pass();
        FriendReset();
        FriendSetSender(nullptr);
        GmFriendsSetConnected(nullptr);
        CtlTest::TearDown();
    }
    // Kind 1 adds a friend and kind 0 removes one; the name serves as both friend name and
    // character name. A failed ASSERT here returns from this helper only, and the calling test
    // runs on.
    void Server(uint32_t kind, uint8_t user, const std::u16string& name) {
        const auto record = FriendTestUpdate(0, kind, user, name.c_str(), name.c_str());
        ASSERT_TRUE(FriendOnPosted(NET_EVENT_FRIEND, record.data(), uint32_t(record.size())));
    }
    void SetStatus(uint8_t user, const std::u16string& name, uint32_t status) {
        const auto record = FriendTestStatus(user, name.c_str(), name.c_str(), status);
        ASSERT_TRUE(FriendOnPosted(NET_EVENT_FRIEND_PUSH, record.data(), uint32_t(record.size())));
    }
    FrameId Open() {
        m_window = Make(m_parent, GmFriendsProc, 0, m_nextCode++, {0, 0}, {400, 500});
        // The content exists only while the window shows its view, so a test that starts without
        // the connection makes the window itself.
        return CtlViewGetContentFrame(FrameGetChild(m_window, FRIENDS_WINDOW_CODE_VIEW));
    }
    // Goes down the nesting: the group's frame, the item list that is its child 0, the entries
    // item in that list, and there the item whose code is the friend's id. A frame id of 0 means
    // the entry is not in this group.
    static bool Holds(FrameId content, uint32_t group, uint32_t friendId) {
        const FrameId groupFrame = GmFriendsListGetGroup(content, group);
        const FrameId entries = CtlFrameListGetItemFrameId(FrameGetChild(groupFrame, 0), FRIENDS_GROUP_CODE_ENTRIES);
        return CtlFrameListGetItemFrameId(entries, friendId) != 0;
    }
    FrameId m_parent = 0, m_window = 0;
};

TEST_F(GmFriendsListTest, AFriendGoingOfflineMovesFromTheOnlineGroupToTheOffline) {
    Server(1, 3, u"Bram");
    SetStatus(3, u"Bram", FRIEND_STATUS_ONLINE);
    const FrameId content = Open();
    ASSERT_NE(content, 0u);
    // The id is read once, early: it stays the same while the friend changes groups, and after the
    // removal the lookup by name would find nothing to read it from.
    const uint32_t id = FriendFindByFriendName(u"Bram")->friendId;
    EXPECT_TRUE(Holds(content, FRIENDS_GROUP_ONLINE, id));
    SetStatus(3, u"Bram", FRIEND_STATUS_OFFLINE);
    EXPECT_FALSE(Holds(content, FRIENDS_GROUP_ONLINE, id));
    EXPECT_TRUE(Holds(content, FRIENDS_GROUP_OFFLINE, id));
    Server(0, 3, u"Bram");
    EXPECT_FALSE(Holds(content, FRIENDS_GROUP_OFFLINE, id));
}

TEST_F(GmFriendsListTest, TheHundredthFriendHidesTheAddBoxAndARemovalBringsItBack) {
    // Adds 99 friends, one below the limit, under distinct names: 1 gives "FriendAb", 26 gives
    // "FriendBa" and 99 gives "FriendDv". User 200, added later, lies outside this range.
    for (uint8_t i = 1; i < FRIENDS_MAX_FRIENDS; ++i)
        Server(1, i, u"Friend" + std::u16string(1, char16_t(u'A' + i / 26)) + char16_t(u'a' + i % 26));
    const FrameId content = Open();
    const FrameId online = GmFriendsListGetGroup(content, FRIENDS_GROUP_ONLINE);
    const FrameId items = FrameGetChild(online, 0);
    EXPECT_TRUE(CtlFrameListIsItemShown(items, FRIENDS_GROUP_CODE_ADD_FRIEND));
    Server(1, 200, u"Hundredth");
    EXPECT_FALSE(CtlFrameListIsItemShown(items, FRIENDS_GROUP_CODE_ADD_FRIEND));
    // The online group has no entries and now no box: it hides.
    EXPECT_FALSE(FrameIsShown(online));
    Server(0, 200, u"Hundredth");
    EXPECT_TRUE(CtlFrameListIsItemShown(items, FRIENDS_GROUP_CODE_ADD_FRIEND));
    EXPECT_TRUE(FrameIsShown(online));
}

TEST_F(GmFriendsListTest, AnUnknownOwnStatusSelectsNothingAndAChoiceSetsTheStatus) {
    const FrameId content = Open();
    const FrameId bar = CtlFrameListGetItemFrameId(GmFriendsListGetItems(content), FRIENDS_LIST_CODE_STATUS);
    const FrameId list = FrameGetChild(bar, FRIENDS_STATUS_CODE_LIST);
    ASSERT_NE(list, 0u);
    EXPECT_EQ(CtlDropListGetCount(list), FRIENDS_STATUS_ITEMS);
    EXPECT_EQ(CtlDropListGetSelection(list), CTL_DROPLIST_INDEX_NULL);
    // The model's item statuses are 1, 3, 2, 0, so index 1 must set status 3.
    FrameNotify(list, CTL_DROPLIST_NOTIFY_SELECT, 1, nullptr);  // the second item: away
    EXPECT_EQ(FriendGetStatus(), 3u);
    // GmFriendsStatusOfItem asserts on an item of 4 or more, so the bar has to drop index 7 before
    // asking it; the status stays 3.
    FrameNotify(list, CTL_DROPLIST_NOTIFY_SELECT, 7, nullptr);  // no such item
    EXPECT_EQ(FriendGetStatus(), 3u);
}

TEST_F(GmFriendsListTest, ASecondWindowIsAProgrammingError) {
    Open();
    // The statement runs in a child process, so the failed assertion ends that process and not the
    // test run. The text must appear in what the child prints.
    EXPECT_DEATH(Make(m_parent, GmFriendsProc, 0, m_nextCode++, {0, 0}, {400, 500}), "s_instanceCount");
}

// Without the authentication server's connection the window says so, and
// the connection's login state switches it to the list and back; a state
// without its word is ignored.
TEST_F(GmFriendsListTest, WithoutTheConnectionTheWindowWaitsForTheLoginState) {
    s_connected = false;
    m_window = Make(m_parent, GmFriendsProc, 0, m_nextCode++, {0, 0}, {400, 500});
    EXPECT_EQ(FrameGetChild(m_window, FRIENDS_WINDOW_CODE_VIEW), 0u);
    ASSERT_NE(FrameGetChild(m_window, FRIENDS_WINDOW_CODE_RECONNECT), 0u);
    auto post = [](uint32_t code, const void* data, uint32_t bytes) {
        FrameAppEventRec event = {code, 0, bytes, data};
        FrameBroadcastSys(FRAME_MSG_APP_EVENT, &event, nullptr);
    };
    const uint32_t on = 1, off = 0;
    post(FRIENDS_EVENT_LOGIN_STATE + 1, &on, 4);  // another event
    // The buffer does hold four bytes; only the stated size of 2 is too short for the u32, and the
    // window must go by that size.
    post(FRIENDS_EVENT_LOGIN_STATE, &on, 2);      // cut short
    EXPECT_NE(FrameGetChild(m_window, FRIENDS_WINDOW_CODE_RECONNECT), 0u);
    post(FRIENDS_EVENT_LOGIN_STATE, &on, 4);
    EXPECT_EQ(FrameGetChild(m_window, FRIENDS_WINDOW_CODE_RECONNECT), 0u);
    const FrameId view = FrameGetChild(m_window, FRIENDS_WINDOW_CODE_VIEW);
    ASSERT_NE(view, 0u);
    EXPECT_NE(GmFriendsListGetItems(CtlViewGetContentFrame(view)), 0u);
    post(FRIENDS_EVENT_LOGIN_STATE, &on, 4);  // the same state again: the same list
    // An equal frame id shows that the view was kept and not destroyed and built again.
    EXPECT_EQ(FrameGetChild(m_window, FRIENDS_WINDOW_CODE_VIEW), view);
    post(FRIENDS_EVENT_LOGIN_STATE, &off, 4);
    EXPECT_EQ(FrameGetChild(m_window, FRIENDS_WINDOW_CODE_VIEW), 0u);
    EXPECT_NE(FrameGetChild(m_window, FRIENDS_WINDOW_CODE_RECONNECT), 0u);
    Pass();
}

}  // namespace
