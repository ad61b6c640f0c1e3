// The help guide window over a fake world: the six groups, a group without
// pages hidden until one comes, the recent skills off the bar, the search
// address reaching the browser opener, guild names from the server.
#include "Game/Ui/Game/Help/GmHelpGuide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Services/Url.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Ui/Controls/UiCtlWebLink.h"
#include "Game/Ui/Game/Help/GmHelpGuideContext.h"
#include "Game/Ui/Game/Help/GmHelpGuideTexts.h"
#include "Game/Ui/UiMsg.h"

namespace {

// Runs the real help guide window over a world whose answers come from s_fake, with the map and
// the professions fixed. A test fills s_fake and the recent lists, calls Open, then counts links
// and checks which groups are shown; search addresses are caught by a listener that stores them in
// s_opened. The world and the context must be in place before Open, since the groups read from
// them.
struct Fake {
    std::vector<HelpGuideQuest> quests;
    std::vector<std::u16string> guilds;
    uint32_t bar[8] = {};
};
Fake s_fake;
std::vector<std::string> s_opened;

int32_t RootListener(const FrameMsgHdr& hdr, void* data, void* out) {
    // The data points to a char pointer, not to the characters; the text is copied into s_opened
    // so that it outlives the message.
    if (hdr.msgId == UI_MSG_OPEN_URL && data)
        s_opened.push_back(*static_cast<const char* const*>(data));
    return FrameCallBase(hdr, data, out);
}

class GmHelpGuideTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        UrlSetLanguage(0);
        // The fake and the caught addresses are globals, so both are reset or one test's data
        // would reach the next.
        s_fake = Fake{};
        s_opened.clear();
        // Static, because HelpGuideSetWorld gets its address and the table must not end with
        // SetUp. The lambdas capture nothing, which lets them convert to plain function pointers;
        // they read s_fake when called, so a test can still fill it after SetUp.
        static const HelpGuideWorld world = {
            [] { return s_fake.quests; },
            [](uint32_t* mapId, uint32_t* missionMap) {
                *mapId = 12;
                *missionMap = 1;
                return true;
            },
            [] { return s_fake.guilds; },
            [](uint32_t* primary, uint32_t* secondary) {
                *primary = 2;
                *secondary = 0;
                return true;
            },
            [](uint32_t skills[8]) { std::copy(s_fake.bar, s_fake.bar + 8, skills); },
        };
        HelpGuideSetWorld(&world);
        HelpGuideContextCreate();
        const FrameId listener = FrameCreate(0, 0, 77, RootListener, 0, nullptr);
        FrameRegisterMsg(listener, UI_MSG_OPEN_URL);
        m_parent = MakeParent({0, 0}, {500, 700});
    }
    void TearDown() override {
        // The window's parent goes before the context and the fake world, so the groups go while
        // what they read still exists.
        FrameDestroy(m_parent);
        HelpGuideContextDestroy();
        HelpGuideSetWorld(nullptr);
        CtlTest::TearDown();
    }
    FrameId Open() {
        // m_window holds only the latest window, and GroupShown and Entries look there.
        m_window = Make(m_parent, HelpGuideProc, 0, 1, {0, 0}, {400, 600});
        Pass();
        return m_window;
    }
    bool GroupShown(uint32_t group) const {
        const FrameId frame = HelpGuideGetGroup(m_window, group);
        // A group that does not exist counts as not shown, the same as a hidden one.
        return frame && FrameIsShown(frame);
    }
    size_t Entries(uint32_t group) const {
        return HelpGuideGetEntries(HelpGuideGetGroup(m_window, group)).size();
    }
    FrameId m_parent = 0, m_window = 0;
};

TEST_F(GmHelpGuideTest, GroupsWithoutPagesHideAndComeBackWhenOneArrives) {
    Open();
    EXPECT_TRUE(GroupShown(HELP_GROUP_TOPICS));
    EXPECT_EQ(Entries(HELP_GROUP_TOPICS), HELP_GUIDE_TOPICS);
    EXPECT_TRUE(GroupShown(HELP_GROUP_QUESTS));     // the current map
    EXPECT_TRUE(GroupShown(HELP_GROUP_CHARACTER));  // the profession
    EXPECT_FALSE(GroupShown(HELP_GROUP_GUILDS));
    EXPECT_FALSE(GroupShown(HELP_GROUP_RECENT_MAPS));
    EXPECT_FALSE(GroupShown(HELP_GROUP_RECENT_SKILLS));
    HelpGuideAddRecentMap(12, 0);
    EXPECT_TRUE(GroupShown(HELP_GROUP_RECENT_MAPS));
    EXPECT_EQ(Entries(HELP_GROUP_RECENT_MAPS), 1u);
    // Clearing broadcasts nothing and neither does the refused map 900, so the explicit broadcast
    // is what makes the open group read the empty list and hide.
    HelpGuideClear();
    HelpGuideAddRecentMap(900, 0);
    FrameBroadcast(UI_MSG_HELP_RECENT_MAPS, nullptr, nullptr);
    EXPECT_FALSE(GroupShown(HELP_GROUP_RECENT_MAPS));
}

TEST_F(GmHelpGuideTest, RecentSkillsLeaveOutTheBarAndShowTheTenNewest) {
    s_fake.bar[0] = 20;
    s_fake.bar[3] = 7;
    // The recent list keeps 20 down to 3. Without 20 and 7 from the bar, 16 skills remain, and the
    // limit cuts them to ten.
    for (uint32_t skill = 1; skill <= 20; ++skill)
        HelpGuideAddRecentSkill(skill);
    Open();
    EXPECT_EQ(Entries(HELP_GROUP_RECENT_SKILLS), 10u);
    // The character group: the profession and the two bar skills.
    EXPECT_EQ(Entries(HELP_GROUP_CHARACTER), 3u);
}

TEST_F(GmHelpGuideTest, GuildNamesFromTheServerSkipEmptyAndRepeatedOnes) {
    // Of five names the empty one and the second Lanternwright drop out, which leaves three; the
    // name of 300 characters still gets its link.
    s_fake.guilds = {u"Lanternwright", u"", u"Moss Wardens", u"Lanternwright", std::u16string(300, u'g')};
    s_fake.quests = {{41, u""}, {5000, u""}};
    Open();
    EXPECT_TRUE(GroupShown(HELP_GROUP_GUILDS));
    EXPECT_EQ(Entries(HELP_GROUP_GUILDS), 3u);
    EXPECT_EQ(Entries(HELP_GROUP_QUESTS), 1u);  // only the current map: the quests have no label
}

TEST_F(GmHelpGuideTest, TheSearchOpensTheEncodedQueryAndAnEmptyBoxTheStartPage) {
    Open();
    const FrameId box = FrameGetChild(m_window, HELP_GUIDE_CODE_BOX);
    CtlEditSetText(box, u"a b&c");
    CtlBtnClick(FrameGetChild(m_window, HELP_GUIDE_CODE_SEARCH));
    ASSERT_EQ(s_opened.size(), 1u);
    EXPECT_EQ(s_opened[0], HelpGuideSearchAddress(u"a b&c"));
    // The space becomes a plus and the ampersand %26; a bare ampersand would end the search value
    // and start another parameter.
    EXPECT_NE(s_opened[0].find("?search=a+b%26c"), std::string::npos);
    CtlEditSetText(box, u"");
    // The second search goes through the box's Enter notification instead of the button, so both
    // ways are covered.
    FrameNotify(box, CTL_EDIT_NOTIFY_ENTER, 0, nullptr);
    ASSERT_EQ(s_opened.size(), 2u);
    EXPECT_EQ(s_opened[1], HelpGuideSearchAddress(u""));
}

TEST_F(GmHelpGuideTest, AClosedGroupStaysClosedWhenTheWindowOpensAgain) {
    Open();
    const FrameId group = HelpGuideGetGroup(m_window, HELP_GROUP_QUESTS);
    // Notification 7 from the header with value 0 hides the group's entries; value 1, sent further
    // down, shows them again.
    FrameNotify(FrameGetChild(group, HELP_GROUP_CODE_HEADER), 7, 0, nullptr);
    EXPECT_FALSE(FrameIsShown(FrameGetChild(group, HELP_GROUP_CODE_ENTRIES)));
    // The first window is gone before the second opens, so the closed state must be kept outside
    // the window's frames.
    FrameDestroy(m_window);
    Open();
    const FrameId again = HelpGuideGetGroup(m_window, HELP_GROUP_QUESTS);
    EXPECT_FALSE(FrameIsShown(FrameGetChild(again, HELP_GROUP_CODE_ENTRIES)));
    FrameNotify(FrameGetChild(again, HELP_GROUP_CODE_HEADER), 7, 1, nullptr);
    EXPECT_TRUE(FrameIsShown(FrameGetChild(again, HELP_GROUP_CODE_ENTRIES)));
}

}  // namespace
