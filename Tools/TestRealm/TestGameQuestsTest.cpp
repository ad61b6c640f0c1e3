// The test realm's quests: the log and objectives a character enters with,
// and the answers to the quest requests (a second abandon of the same quest
// and requests for quests the character lacks get none).
#include "Tools/TestRealm/TestGameQuests.h"

#include "Base/Rtl/ByteOrder.h"

#include <gtest/gtest.h>

#include <map>

namespace {

uint32_t Id(const std::vector<uint8_t>& msg) {
    return ByteGetLe32(msg.data());
}

std::vector<uint8_t> Request(uint32_t id, uint32_t quest) {
    std::vector<uint8_t> msg(12);
    BytePutLe32(msg.data(), id);
    BytePutLe32(msg.data() + 4, quest);
    return msg;
}

TEST(TestQuests, EnterSendsFiveQuestsAndFourObjectivesOneCompleted) {
    TestQuests quests;
    std::map<uint32_t, int> counts;
    for (const auto& msg : quests.Enter())
        ++counts[Id(msg)];
    EXPECT_EQ(counts[0x48], 4);  // with a marker point
    EXPECT_EQ(counts[0x4f], 1);  // without
    EXPECT_EQ(counts[0xba], 4);
    EXPECT_EQ(counts[0xbb], 1);
}

TEST(TestQuests, RequestsAreAnsweredAsTheServerDoes) {
    TestQuests quests;
    quests.Enter();
    struct Case {
        uint32_t request, quest;
        std::vector<uint32_t> answers;
    };
    const Case cases[] = {
        {0x12, 1, {0x4b}}, {0x14, 2, {0x52}}, {0x14, 3, {}},   {0x13, 0, {}},  {0x11, 1, {0x51}},
        {0x11, 1, {}},     {0x12, 1, {}},     {0x12, 99, {}},  {0x11, 99, {}}, {0x14, 1, {}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> got;
        for (const auto& msg : quests.Answer(c.request, Request(c.request, c.quest)))
            got.push_back(Id(msg));
        EXPECT_EQ(got, c.answers) << c.request << " " << c.quest;
    }
    // A request too short to name a quest is answered with nothing.
    EXPECT_TRUE(quests.Answer(0x11, std::vector<uint8_t>(4)).empty());
}

}  // namespace
