// A friends list group as a frame over the friend module: entries in name
// order, the add boxes, the entries' actions, the group's visibility.
#include "Game/Ui/Game/Friends/GmFriendsGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Friend/FriendTestUtil.h"
#include "Game/Ui/Game/Friends/GmFriendsEntry.h"
#include "Game/Ui/Game/Friends/GmFriendsModel.h"

namespace {

// Drives single groups over the real friend module, with a recorder in place of its sender, and
// checks order, visibility, the add box and an entry's action. No list content exists here, so the
// tests themselves send the messages a group would get from it. Controls are reached through the
// group's inner list (child 0) and then by item code. The friend records, the sent log and the
// groups' open state are global, so the fixture resets them around each test.
class GmFriendsGroupFrameTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        g_friendTestSent.clear();
        FriendSetSender(&g_friendTestRecorder);
        FriendReset();
        // Comes before a group is made, because a group reads its open state while it is being
        // created.
        GmFriendsGroupResetOpen();
        m_parent = MakeParent({0, 0}, {400, 400});
    }
    void TearDown() override {
        // The frames go before the records, since a live group looks its friends up by id.
        FrameDestroy(m_parent);
        Pass();
        FriendReset();
        FriendSetSender(nullptr);
        CtlTest::TearDown();
    }
    FrameId Group(uint32_t group) {
        return Make(m_parent, GmFriendsGroupProc, 0, m_nextCode++, {0, 0}, {300, 300}, group);
    }
    // Reads the order as displayed. Each step asks for the item after the last code, so code is
    // both the input and the output of the walk, and item 0 ends it; an empty list gives an empty
    // vector.
    static std::vector<uint32_t> Order(FrameId group) {
        const FrameId list = CtlFrameListGetItemFrameId(FrameGetChild(group, 0), FRIENDS_GROUP_CODE_ENTRIES);
        std::vector<uint32_t> ids;
        uint32_t code = 0;
        FrameId item = 0;
        for (CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_FIRST, 0, &item, &code); item;
             CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_AFTER, code, &item, &code))
            ids.push_back(code);
        return ids;
    }
    FrameId m_parent = 0;
};

TEST_F(GmFriendsGroupFrameTest, EntriesStandInNameOrderAndTheGroupHidesWhenEmptyWithoutABox) {
    const FrameId local = Group(FRIENDS_GROUP_LOCAL1);
    EXPECT_FALSE(FrameIsShown(local));  // no entries, no box
    // Added in the order Corwen, bram, Ansel and expected as Ansel, bram, Corwen. The lower-case b
    // shows that case is ignored: by plain character values bram would come last.
    const FriendEntry* corwen = FriendAdd(u"Corwen", u"Corwen", FRIEND_CATEGORY_LOCAL1);
    const FriendEntry* bram = FriendAdd(u"bram", u"bram", FRIEND_CATEGORY_LOCAL1);
    const FriendEntry* ansel = FriendAdd(u"Ansel", u"Ansel", FRIEND_CATEGORY_LOCAL1);
    for (const FriendEntry* entry : {corwen, bram, ansel})
        FrameSend(local, FRIENDS_GROUP_MSG_ADD, const_cast<FriendEntry*>(entry), nullptr);
    EXPECT_TRUE(FrameIsShown(local));
    EXPECT_EQ(Order(local), (std::vector<uint32_t>{ansel->friendId, bram->friendId, corwen->friendId}));
    // The id travels in the pointer value itself. Once the third entry is gone the group has
    // neither entries nor a box and hides again.
    for (uint32_t id : {ansel->friendId, bram->friendId, corwen->friendId})
        FrameSend(local, FRIENDS_GROUP_MSG_REMOVE, reinterpret_cast<void*>(uintptr_t(id)), nullptr);
    EXPECT_FALSE(FrameIsShown(local));
}

TEST_F(GmFriendsGroupFrameTest, ANameOfBlanksStaysInTheBoxAndATypedNameIsSent) {
    const FrameId online = Group(FRIENDS_GROUP_ONLINE);
    EXPECT_TRUE(FrameIsShown(online));  // its add box is enabled
    const FrameId box = CtlFrameListGetItemFrameId(FrameGetChild(online, 0), FRIENDS_GROUP_CODE_ADD_FRIEND);
    ASSERT_NE(box, 0u);
    // Shows first that the box takes text containing blanks, so the blank-only case below does not
    // pass merely because nothing could be entered.
    CtlEditSetText(box, u" x  ");
    const uint32_t typed = CtlEditGetTextLength(box);
    ASSERT_GT(typed, 0u);
    CtlEditSetText(box, u"   ");
    // Read back from the box instead of assuming 3, so the check holds whatever the control does
    // with blanks.
    const uint32_t blanks = CtlEditGetTextLength(box);
    FrameNotify(box, CTL_EDIT_NOTIFY_ENTER, 0, nullptr);
    EXPECT_TRUE(g_friendTestSent.empty());
    EXPECT_EQ(CtlEditGetTextLength(box), blanks);
    EXPECT_TRUE(FrameIsEnabled(box));

    CtlEditSetText(box, u"wren ashdown");
    FrameNotify(box, CTL_EDIT_NOTIFY_ENTER, 0, nullptr);
    ASSERT_EQ(g_friendTestSent.size(), 1u);
    // The name was typed in lower case; it is sent with each word capitalised.
    EXPECT_EQ(g_friendTestSent[0].name, u"Wren Ashdown");
    EXPECT_FALSE(FrameIsEnabled(box));  // until the answer
    // Plays the part of the list content after an answer. The word 1 asks for the box to be
    // emptied as well as enabled.
    FrameSend(online, FRIENDS_GROUP_MSG_BOXES_DONE, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    EXPECT_TRUE(FrameIsEnabled(box));
    EXPECT_EQ(CtlEditGetTextLength(box), 0u);
}

TEST_F(GmFriendsGroupFrameTest, AnEntrysActionsReachTheFriendModule) {
    const FrameId local = Group(FRIENDS_GROUP_LOCAL1);
    const FriendEntry* bram = FriendAdd(u"Bram", u"Bram", FRIEND_CATEGORY_LOCAL1);
    // Kept apart from the record, because the action below removes that record and bram must not
    // be read afterwards.
    const uint32_t id = bram->friendId;
    FrameSend(local, FRIENDS_GROUP_MSG_ADD, const_cast<FriendEntry*>(bram), nullptr);
    // Two lookups are needed: the inner list holds the entry list, and that one holds the entry
    // under the friend's id.
    const FrameId entry = CtlFrameListGetItemFrameId(CtlFrameListGetItemFrameId(FrameGetChild(local, 0), FRIENDS_GROUP_CODE_ENTRIES), id);
    ASSERT_NE(entry, 0u);
    // Sent from the entry itself, so the notification passes through both lists and OnNotify has
    // to unwrap both layers before it can act.
    FrameNotify(entry, FRIENDS_ENTRY_NOTIFY_ACTION, FRIENDS_ACTION_REMOVE, nullptr);
    EXPECT_EQ(FriendFindByFriendName(u"Bram"), nullptr);  // a local list changes at once
}

}  // namespace
