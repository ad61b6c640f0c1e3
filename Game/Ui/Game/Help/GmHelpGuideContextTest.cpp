// The help guide's recent maps and skills: the list limits, moving a known
// entry to the front, the broadcasts, the skills it lists, and server ids
// past the tables.
#include "Game/Ui/Game/Help/GmHelpGuideContext.h"

#include <gtest/gtest.h>

#include <vector>

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"

namespace {

// Drives the recent lists through their public functions with a listener frame registered for both
// change messages. ListenerProc appends each message id to s_heard, so a test can check both what
// a list holds and how many changes were announced. The fixture makes a new context and empties
// s_heard before each test.
std::vector<uint32_t> s_heard;

int32_t ListenerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == UI_MSG_HELP_RECENT_MAPS || hdr.msgId == UI_MSG_HELP_RECENT_SKILLS)
        s_heard.push_back(hdr.msgId);
    return FrameCallBase(hdr, data, out);
}

class GmHelpGuideContextTest : public CtlTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the listener needs the frame system.
        CtlTest::SetUp();
        s_heard.clear();
        HelpGuideContextCreate();
        const FrameId listener = FrameCreate(0, 0, 77, ListenerProc, 0, nullptr);
        FrameRegisterMsg(listener, UI_MSG_HELP_RECENT_MAPS);
        FrameRegisterMsg(listener, UI_MSG_HELP_RECENT_SKILLS);
    }
    void TearDown() override {
        HelpGuideContextDestroy();
        CtlTest::TearDown();
    }
    static std::vector<uint32_t> MapIds() {
        std::vector<uint32_t> ids;
        for (const HelpGuideRecentMap& map : HelpGuideGetRecentMaps())
            ids.push_back(map.mapId);
        return ids;
    }
};

TEST_F(GmHelpGuideContextTest, ASixthDistinctMapDropsTheOldest) {
    // Maps 10 to 15 go in; 15 meets a full list of five and pushes out 10. Each of the six adds
    // changes the list, hence six broadcasts.
    for (uint32_t map = 10; map < 16; ++map)
        HelpGuideAddRecentMap(map, 1);
    EXPECT_EQ(MapIds(), (std::vector<uint32_t>{15, 14, 13, 12, 11}));
    EXPECT_EQ(s_heard.size(), 6u);
}

TEST_F(GmHelpGuideContextTest, ReenteringTheNewestChangesAndBroadcastsNothing) {
    HelpGuideAddRecentMap(10, 1);
    HelpGuideAddRecentMap(11, 0);
    // Forgets the two broadcasts of the preparing adds, so that only the repeated add is measured.
    s_heard.clear();
    HelpGuideAddRecentMap(11, 0);
    EXPECT_TRUE(s_heard.empty());
    EXPECT_EQ(MapIds(), (std::vector<uint32_t>{11, 10}));
    // The same map as an outpost is another entry; an older one moves up.
    HelpGuideAddRecentMap(11, 1);
    // The list goes from 11 (1), 11 (0), 10 (1) to 10 (1), 11 (1), 11 (0). MapIds leaves out
    // missionMap, so 11 shows twice.
    HelpGuideAddRecentMap(10, 1);
    EXPECT_EQ(MapIds(), (std::vector<uint32_t>{10, 11, 11}));
    EXPECT_EQ(s_heard, (std::vector<uint32_t>{UI_MSG_HELP_RECENT_MAPS, UI_MSG_HELP_RECENT_MAPS}));
}

TEST_F(GmHelpGuideContextTest, SkillsKeepEighteenAndTheListShowsTheTenNewestOffTheBar) {
    // Twenty adds against a limit of 18 drop skills 1 and 2, which leaves 20 down to 3.
    for (uint32_t skill = 1; skill <= 20; ++skill)
        HelpGuideAddRecentSkill(skill);
    ASSERT_EQ(HelpGuideGetRecentSkills().size(), HELP_GUIDE_RECENT_SKILLS);
    EXPECT_EQ(HelpGuideGetRecentSkills().front(), 20u);
    EXPECT_EQ(HelpGuideGetRecentSkills().back(), 3u);
    // The bar takes out 19 and 17. Its 2 has already left the recent list and its zeros match
    // nothing, so ten picks run from 20 down to 9.
    const uint32_t bar[8] = {19, 0, 17, 0, 0, 0, 0, 2};
    EXPECT_EQ(HelpGuideListedSkills(HelpGuideGetRecentSkills(), bar, 8),
              (std::vector<uint32_t>{20, 18, 16, 15, 14, 13, 12, 11, 10, 9}));
    EXPECT_EQ(s_heard, std::vector<uint32_t>(20, UI_MSG_HELP_RECENT_SKILLS));
}

TEST_F(GmHelpGuideContextTest, IdsPastTheTablesAreIgnored) {
    HelpGuideAddRecentMap(900, 1);
    // 877 and 3434 are the first ids refused, as 876 and 3433 are accepted below. Map 12 is in
    // range but fails on its missionMap of 2.
    HelpGuideAddRecentMap(877, 0);
    HelpGuideAddRecentMap(12, 2);
    HelpGuideAddRecentSkill(5000);
    HelpGuideAddRecentSkill(3434);
    EXPECT_TRUE(HelpGuideGetRecentMaps().empty());
    EXPECT_TRUE(HelpGuideGetRecentSkills().empty());
    EXPECT_TRUE(s_heard.empty());
    HelpGuideAddRecentMap(876, 0);
    HelpGuideAddRecentSkill(3433);
    EXPECT_EQ(s_heard.size(), 2u);
}

TEST_F(GmHelpGuideContextTest, ClearEmptiesBothListsAndASecondContextIsAProgrammingError) {
    HelpGuideAddRecentMap(3, 1);
    HelpGuideAddRecentSkill(4);
    HelpGuideClear();
    EXPECT_TRUE(HelpGuideGetRecentMaps().empty());
    EXPECT_TRUE(HelpGuideGetRecentSkills().empty());
    // A death test runs its statement in a child process, so this process keeps its context for
    // TearDown.
    EXPECT_DEATH(HelpGuideContextCreate(), "HelpGuide::s_context");
}

}  // namespace
