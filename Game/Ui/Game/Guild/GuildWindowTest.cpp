// The guild window: empty until the guild client is ready, the navigator
// with a guild and the invitations without one, rebuilt on leaving and
// joining with the chosen tab kept, the header, status line and travel
// button, results handed to the transaction manager, and the roster tab's
// member list following the guild client.
#include "Game/Ui/Game/Guild/GuildWindow.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Text/TextTestUtil.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Guild/GuildTestUtil.h"
#include "Game/Ui/Game/Guild/GuildContext.h"
#include "Game/Ui/Game/Guild/GuildInvitations.h"
#include "Game/Ui/Game/Guild/GuildRosterModel.h"
#include "Game/Ui/Game/Guild/GuildRosterPage.h"
#include "Game/Ui/Game/Guild/GuildTestUtil.h"
#include "Game/Ui/Game/Guild/GuildTrans.h"
#include "Game/Ui/UiMsg.h"

#include <gtest/gtest.h>

namespace {

// Drives a real window through guild client messages. The accessors look frames up anew on each
// call, because a membership or status message replaces the whole content and earlier ids then
// name destroyed frames.
class GuildWindowTest : public GuildWinTest {
protected:
    FrameId Open() {
        m_host = MakeParent({0, 0}, {800, 600});
        m_window = Make(m_host, GuildWindowProc, 0, 33, {10, 10}, {400, 500});
        Pass();
        return m_window;
    }
    FrameId Content() { return FrameGetChild(m_window, GUILD_WINDOW_CODE_CONTENT); }
    FrameId Nav(uint32_t code) { return FrameGetChild(Content(), code); }
    FrameId Pages() { return Nav(GUILD_NAV_CODE_PAGES); }
    FrameId List() { return GuildRosterPageGetList(CtlPageGetPageFrame(Pages(), GUILD_PAGE_ROSTER)); }
    // Writes the roster as "rank:name,name, " per category in model order, so an empty category
    // still shows, as in "1: ". Names are narrowed character by character, which suits plain ASCII
    // names only.
    std::string Shape() {
        std::string s;
        for (const GuildRosterCategory& c : GuildMemberListGetModel(List())->Categories()) {
            s += std::to_string(c.rank) + ":";
            for (const GuildRosterEntry& e : c.entries) {
                const std::u16string n = GuildCliGetMember(e.memberId)->displayName;
                s += std::string(n.begin(), n.end()) + ",";
            }
            s += " ";
        }
        return s;
    }
    // The default progress of 0 lies below the hall's threshold, so tests that do not pass one get
    // a navigator without the travel button.
    void Guild(uint32_t rank, uint32_t progress = 0) {
        GuildTestRecordSend({.id = 3, .key = 3, .name = u"Lanterns", .tag = u"LNT", .progress = progress});
        GuildTestJoin(3, 3, rank);
    }
    // Makes the guild client's status known; sent while a window is open, it also makes that
    // window rebuild its content.
    void Ready() { PartyTestSend(0x11b, {}); }
    FrameId m_host = 0, m_window = 0;
};

TEST_F(GuildWindowTest, EmptyUntilTheGuildClientIsReady) {
    Guild(5);
    Open();
    // The guild is already known here, yet Build stops because no status has been seen.
    EXPECT_EQ(Content(), 0u);
    Ready();
    ASSERT_NE(Content(), 0u);
    EXPECT_NE(Pages(), 0u);  // the navigator
    EXPECT_EQ(CtlTextGetCodedText(Nav(GUILD_NAV_CODE_GUILD)), std::u16string(GuildNavHeaderText()));
    EXPECT_EQ(TextWords(GuildNavHeaderText()),
              TextWords(TextEncode(510, {TextParam::Str(7, u"Lanterns"), TextParam::Str(8, u"LNT")})));
}

TEST_F(GuildWindowTest, LeavingAndJoiningRebuildWithTheChosenTab) {
    Guild(4);
    Ready();
    Open();
    CtlPageSelect(Pages(), GUILD_PAGE_ALLIANCE);
    // Sends the notification that Navigator::OnNotify answers by storing the tab in the context.
    FrameNotify(Pages(), CTL_PAGE_NOTIFY_SELECT, GUILD_PAGE_ALLIANCE, nullptr);
    EXPECT_EQ(GuildContextGet()->selectedTab, uint32_t(GUILD_PAGE_ALLIANCE));
    // Leaving destroys the navigator, so from here until the rejoin the tab exists only in the
    // context.
    PartyTestSend(0x118, {});
    ASSERT_NE(Content(), 0u);
    EXPECT_TRUE(FrameHasClass(Content(), GuildInvitationsPageProc));
    GuildTestJoin(3, 3, 4);
    EXPECT_TRUE(FrameHasClass(Content(), GuildNavProc));
    EXPECT_EQ(CtlPageGetCurrent(Pages()), int32_t(GUILD_PAGE_ALLIANCE));
}

TEST_F(GuildWindowTest, TravelFromLevel40AndOnlyOnce) {
    struct Case {
        uint32_t progress, mapType, region, text;
    };
    // One condition changes at a time: progress 39 is just below the hall's 40, map type 4 turns
    // 511 into 512, and region 1 hides the button although the progress suffices.
    const Case cases[] = {{39, 0, 0, 0}, {40, 0, 0, 511}, {40, 4, 0, 512}, {40, 0, 1, 0}};
    Guild(3);
    Ready();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        m_world->mapType = c.mapType;
        m_world->mapRegion = c.region;
        PartyTestSend(0x125, {3, c.progress});
        EXPECT_EQ(GuildNavTravelText(), c.text);
    }
    // The last case left region 1 behind, which would hide the button in the window opened next.
    m_world->mapRegion = 0;
    PartyTestSend(0x125, {3, 40});
    Open();
    const FrameId travel = Nav(GUILD_NAV_CODE_TRAVEL);
    ASSERT_TRUE(FrameIsShown(travel));
    ASSERT_TRUE(FrameIsEnabled(travel));
    FrameRegisterMsg(m_host, UI_MSG_TRAVEL_DISTRICT_KEY);
    FrameNotify(travel, CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    // The second click meets m_travelled and returns before any broadcast.
    FrameNotify(travel, CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    EXPECT_FALSE(FrameIsEnabled(travel));
    // The header and level broadcasts re-decide the button but keep it off.
    PartyTestSend(0x133, {});
    // Guild 3 is the player's own, so this does reach RefreshTravel; only m_travelled keeps the
    // button off.
    PartyTestSend(0x125, {3, 41});
    EXPECT_FALSE(FrameIsEnabled(travel));
    // A rebuilt navigator may travel again.
    PartyTestSend(0x11b, {});
    // The button is looked up again because `travel` belonged to the navigator that was just
    // destroyed.
    EXPECT_TRUE(FrameIsEnabled(Nav(GUILD_NAV_CODE_TRAVEL)));
}

TEST_F(GuildWindowTest, TheStatusLineNamesValuesKindAndFaction) {
    Guild(3);
    Ready();
    // Stat C and the faction are both unset and give 537. The kind comes out as 100298, not as
    // 2576, so an unset kind is not the same as kind 0.
    const TextCodedString expected = TextEncode(
        31242, {TextParam::Num(1, 0), TextParam::Num(2, 0), TextParam::Num(3, 0),
                TextParam::Coded(10, TextEncodeId(100298)), TextParam::Coded(11, TextEncodeId(537)),
                TextParam::Coded(12, TextEncodeId(537))});
    EXPECT_EQ(TextWords(GuildNavStatusText()), TextWords(expected));
    EXPECT_EQ(GuildStatusKindText(-2), 2575u);
    EXPECT_EQ(GuildStatusKindText(6), 2577u);
}

TEST_F(GuildWindowTest, ResultsReachTheTransactionManagerTheWindowOwns) {
    Guild(5);
    Ready();
    Open();
    ASSERT_TRUE(GuildTransactionMgrExists());
    const uint32_t id = GuildTransactionBegin(GUILD_TRANSACTION_INVITE_MEMBER, u"Wren", u"Wren");
    ASSERT_NE(id, 0u);
    EXPECT_EQ(TakeSent().size(), 1u);
    // This takes the whole path: guild client, the window's OnMessage, then the manager, which
    // shows the text for type 10 with code 14.
    PartyTestSend(0x131, {id, 14});
    EXPECT_EQ(TakeShown(), std::vector<std::u16string>{GuildTestBox(TextEncode(625, {TextParam::Str(7, u"Wren")}))});
    // Destroying the frame runs Window::OnDestroy, which ends the manager.
    FrameDestroy(m_window);
    EXPECT_FALSE(GuildTransactionMgrExists());
}

TEST_F(GuildWindowTest, TheRosterFollowsTheGuildClient) {
    Guild(5);
    GuildTestMember(u"Boss", 5);
    GuildTestMember(u"Mo", 3, 0);
    Ready();
    Open();
    ASSERT_NE(List(), 0u);
    // The leader may invite: the invited and guest categories are there.
    EXPECT_EQ(Shape(), "5:Boss, 3:Mo, 1: 2: ");
    GuildTestMember(u"Ann", 3);
    // Ann joins after Mo but is listed before him, so arrival order does not decide. Categories
    // are not in plain numeric order either: 1 and 2 follow the higher ranks as 1, then 2.
    EXPECT_EQ(Shape(), "5:Boss, 3:Ann,Mo, 1: 2: ");
    const uint32_t mo = GuildCliFindMember(u"Mo")->slot;
    const FrameId entry = GuildMemberListGetEntry(List(), mo);
    ASSERT_NE(entry, 0u);
    EXPECT_EQ(CtlTextGetColor(FrameGetChild(entry, GUILD_ENTRY_CODE_NAME)), 0xFFA0A0A0u);
    // The change takes two messages: the first carries rank 4, the second names the member who
    // gets it.
    PartyTestMsg(0x12c).U(4).Send();
    PartyTestMsg(0x129).S(u"Mo").Send();
    EXPECT_EQ(Shape(), "5:Boss, 4:Mo, 3:Ann, 1: 2: ");
    PartyTestMsg(0x127).S(u"Ann").Send();
    // Rank 3 vanishes with its last member, while 1 and 2 stay although empty, because the player
    // may still invite.
    EXPECT_EQ(Shape(), "5:Boss, 4:Mo, 1: 2: ");
    // Losing the rank to invite drops the empty invited and guest categories.
    PartyTestSend(0x11c, {3});
    EXPECT_EQ(Shape(), "5:Boss, 4:Mo, ");
    // Invited members have no status column.
    GuildTestMember(u"Newt", 1, 0);
    // Category 1 had just been dropped as empty; a member in it is listed even though the player
    // can no longer invite.
    const FrameId newt = GuildMemberListGetEntry(List(), GuildCliFindMember(u"Newt")->slot);
    ASSERT_NE(newt, 0u);
    EXPECT_EQ(FrameGetChild(newt, GUILD_ENTRY_CODE_STATUS), 0u);
    // Newt was added with the same last argument as Mo, whose name is grey, yet an invited member
    // keeps the bright colour.
    EXPECT_EQ(CtlTextGetColor(FrameGetChild(newt, GUILD_ENTRY_CODE_NAME)), 0xFFF0F0F0u);
}

}  // namespace
