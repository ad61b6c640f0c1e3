// A friends list entry as a frame: its texts and colours by group and
// status, and the actions it passes to its group.
#include "Game/Ui/Game/Friends/GmFriendsEntry.h"

#include <gtest/gtest.h>

#include <string>

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Game/Friends/GmFriendsModel.h"
#include "Game/Ui/Game/GmCharAction.h"

namespace {

// Builds entry frames straight from hand-made friend records, with no group around them, and
// checks what their children show and what reaches the parent. Friend() fills a record, Entry()
// turns it into a frame under the shared parent, and the tests find the action button, name and
// status by child code. TakeNotices() hands over the notices gathered so far as "id:param"
// strings, so a test empties it first and then compares what one input produced.
FriendEntry Friend(const std::u16string& name, const std::u16string& character, uint32_t status) {
    FriendEntry entry{};
    entry.category = FRIEND_CATEGORY_FRIEND;
    entry.status = status;
    // copy() writes no terminator. The zeroed record supplies one for a shorter name, while a name
    // that fills the field ends without a zero.
    name.copy(entry.friendName, FRIEND_NAME_CHARS);
    character.copy(entry.characterName, FRIEND_NAME_CHARS);
    entry.friendId = 3;
    return entry;
}

class GmFriendsEntryTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {400, 200});
    }
    void TearDown() override {
        FrameDestroy(m_parent);
        Pass();
        CtlTest::TearDown();
    }
    FrameId Entry(const FriendEntry& entry, uint32_t group) {
        // This struct dies when Entry returns, and a temporary record passed in dies with the
        // caller's statement. The tests look at the frame afterwards, so it has to take what it
        // needs while it is being created.
        const GmFriendsEntryCreate create = {&entry, group};
        return Make(m_parent, GmFriendsEntryProc, 0, m_nextCode++, {0, 0}, {300, 24}, uintptr_t(&create));
    }
    FrameId m_parent = 0;
};

TEST_F(GmFriendsEntryTest, TheNameShowsTheCharacterWhereTheGroupDoesAndItDiffers) {
    // The two names differ in case alone, and that counts as different: text 489 with both names
    // is expected, not text 8 with one.
    const FrameId online = Entry(Friend(u"Wren", u"WREN", 1), FRIENDS_GROUP_ONLINE);
    const FrameId name = FrameGetChild(online, FRIENDS_ENTRY_CODE_NAME);
    EXPECT_EQ(CtlTextGetCodedText(name),
              std::u16string(TextEncode(489, {TextParam::Str(TEXT_PARAM_LITERAL1, u"Wren"),
                                              TextParam::Str(TEXT_PARAM_LITERAL1 + 1, u"WREN")})));
    EXPECT_EQ(CtlTextGetColor(name), 0xffffeab8u);
    EXPECT_EQ(FrameGetChild(online, FRIENDS_ENTRY_CODE_STATUS), 0u);

    // The names are the same as above, but this group leaves the character's name out, so a
    // difference between the names changes nothing here.
    const FrameId offline = Entry(Friend(u"Wren", u"WREN", 0), FRIENDS_GROUP_OFFLINE);
    EXPECT_EQ(CtlTextGetCodedText(FrameGetChild(offline, FRIENDS_ENTRY_CODE_NAME)),
              std::u16string(TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, u"Wren")})));
    EXPECT_EQ(CtlTextGetColor(FrameGetChild(offline, FRIENDS_ENTRY_CODE_NAME)), 0xffa0a0a0u);
}

TEST_F(GmFriendsEntryTest, AwayAndBusyShowTheirStatusText) {
    const FrameId away = Entry(Friend(u"Wren", u"Wren", 3), FRIENDS_GROUP_ONLINE);
    const FrameId busy = Entry(Friend(u"Wren", u"Wren", 2), FRIENDS_GROUP_ONLINE);
    EXPECT_EQ(CtlTextGetCodedText(FrameGetChild(away, FRIENDS_ENTRY_CODE_STATUS)), std::u16string(TextEncodeId(495)));
    EXPECT_EQ(CtlTextGetCodedText(FrameGetChild(busy, FRIENDS_ENTRY_CODE_STATUS)), std::u16string(TextEncodeId(496)));
    // On the name's line: both stand in the middle of the row.
    const uint32_t middle = CTLTEXT_STYLE_VCENTER | CTLTEXT_STYLE_SINGLE_LINE;
    EXPECT_EQ(FrameTestStyles(FrameGetChild(away, FRIENDS_ENTRY_CODE_STATUS), middle), middle);
    EXPECT_EQ(FrameTestStyles(FrameGetChild(away, FRIENDS_ENTRY_CODE_NAME), middle), middle);
}

TEST_F(GmFriendsEntryTest, ActionsAndDoubleClicksReachTheGroup) {
    const FrameId online = Entry(Friend(u"Wren", u"Wren", 1), FRIENDS_GROUP_ONLINE);
    // Drops whatever creating the frame may have reported, so the comparison below sees the chosen
    // action alone.
    TakeNotices();
    FrameNotify(FrameGetChild(online, FRIENDS_ENTRY_CODE_ACTION), CHAR_ACTION_NOTIFY_CHOSEN, FRIENDS_ACTION_REMOVE,
                nullptr);
    // 7 is FRIENDS_ENTRY_NOTIFY_ACTION and 2 is the FRIENDS_ACTION_REMOVE given to the button,
    // passed on unchanged.
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"7:2"}));

    FrameMouseRec click = {0, FRAME_CLICK_DOUBLE, 150, 10, 1, 1, 0};
    FrameSendSys(online, FRAME_MSG_MOUSE_DOWN, &click, nullptr);
    // A double click carries no action of its own; the entry reports action 0, the first one.
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"7:0"}));
    // Offline friends are not activated by a click.
    const FrameId offline = Entry(Friend(u"Wren", u"Wren", 0), FRIENDS_GROUP_OFFLINE);
    TakeNotices();
    FrameSendSys(offline, FRAME_MSG_MOUSE_DOWN, &click, nullptr);
    EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(GmFriendsEntryTest, ANameFillingItsFieldIsReadWithinIt) {
    const FrameId entry = Entry(Friend(u"ABCDEFGHIJKLMNOPQRST", u"ABCDEFGHIJKLMNOPQRST", 1), FRIENDS_GROUP_IGNORED);
    EXPECT_EQ(CtlTextGetCodedText(FrameGetChild(entry, FRIENDS_ENTRY_CODE_NAME)),
              std::u16string(TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, u"ABCDEFGHIJKLMNOPQRST")})));
}

}  // namespace
