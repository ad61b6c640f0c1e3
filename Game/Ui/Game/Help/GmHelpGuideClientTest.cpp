// The help guide's own reading of the character client: the quests group
// lists the log's quests that have a second name, in the log's order, and
// the reading ends at the log's end (it once took the end marker for a quest
// and never returned, freezing the client when the guide opened).
#include "Game/Ui/Game/Help/GmHelpGuide.h"

#include <gtest/gtest.h>

#include <string>

#include "Game/Char/CharCli.h"
#include "Game/Char/CharModTestUtil.h"
#include "Tools/TestRealm/TestCharMsg.h"

namespace {

using HelpGuideClient = CharClientTest;

void AddQuest(uint32_t quest, const char16_t* second) {
    TestCharMsg(0x48).U(quest).XY(1, 2).U(3).U(40).U(0).S(u"Name").S(second).S(u"Three").U(9).Send();
}

TEST_F(HelpGuideClient, QuestsAreTheLogsNamedQuestsInOrder) {
    EXPECT_TRUE(HelpGuideClientQuests().empty()) << "an empty log";
    const struct {
        uint32_t quest;
        const char16_t* second;
    } log[] = {{0, u"Oil"}, {8, u""}, {3, u"Bell"}};
    for (const auto& q : log)
        AddQuest(q.quest, q.second);
    const std::vector<HelpGuideQuest> quests = HelpGuideClientQuests();
    ASSERT_EQ(quests.size(), 2u) << "the quest without a second name is left out";
    EXPECT_EQ(quests[0].challengeId, 0u);
    EXPECT_EQ(quests[0].label, u"Oil");
    EXPECT_EQ(quests[1].challengeId, 3u);
    EXPECT_EQ(quests[1].label, u"Bell");
}

}  // namespace
