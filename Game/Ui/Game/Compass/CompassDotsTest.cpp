// The compass's dots: which agents get one (the range circle drawn, past it
// nothing; the followed agent only while the compass turns with the
// camera), in the groups' order, dimmed and shaped by group.
#include "Game/Ui/Game/Compass/CompassDots.h"

#include "Game/Ui/Game/Compass/CompassGeom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// Runs CompassCollectDots against a small made-up world. The lambdas of FakeWorld capture nothing
// and reach the agents through s_fake, which the fixture points at its own Fake before each test
// and nulls afterwards, so they may be called only within a test of that fixture. A test fills
// pos, filterOf and focus, collects, and compares the dots in output order. The maps are sorted,
// so agents of one group come out by rising number.
struct Fake {
    std::map<uint32_t, MathVec2> pos;
    std::map<uint32_t, uint32_t> filterOf;  // the one group filter that selects the agent
    uint32_t focus = 0;
};
Fake* s_fake = nullptr;

CompassWorld FakeWorld() {
    CompassWorld w{};
    w.focusAgent = [] { return s_fake->focus; };
    w.agentPos = [](uint32_t agent, MathVec3* out) {
        const auto it = s_fake->pos.find(agent);
        if (it == s_fake->pos.end())
            return false;
        *out = {it->second.x, it->second.y, 0};
        return true;
    };
    w.enumAgents = [](uint32_t filter, std::vector<uint32_t>* out) {
        for (const auto& [agent, f] : s_fake->filterOf)
            if (f == filter)
                out->push_back(agent);
    };
    // Agent 1 differs from the others in colour and alpha, so a test can tell whose colour a dot
    // took.
    w.mapColor = [](uint32_t agent) { return agent == 1 ? 0xFFFF0000u : 0x80204060u; };
    return w;
}

class CompassDotsTest : public testing::Test {
protected:
    void SetUp() override { s_fake = &m_fake; }
    void TearDown() override { s_fake = nullptr; }
    Fake m_fake;
    const MathRect m_disc{0, 0, 256, 256};
};

TEST_F(CompassDotsTest, RangeCircleIsDrawnAndBeyondIsNot) {
    // |v|^2 = 0.1650390625 exactly: 4500 units east.
    m_fake.pos = {{1, {4500, 0}}, {2, {4501, 0}}, {3, {0, -4500}}};
    m_fake.filterOf = {{1, 0x801}, {2, 0x801}, {3, 0x801}};
    std::vector<CompassDot> dots;
    CompassCollectDots(FakeWorld(), m_disc, {0, 0}, {0, 1}, false, &dots);
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_EQ(dots[0].agent, 1u);
    // 4500 units land 104 from the middle of a 256 disc: 104 / 256 = 0.40625, whose square is the
    // limit noted above. One unit more and agent 2 is left out.
    EXPECT_FLOAT_EQ(dots[0].pos.x, 128 + 104);
    EXPECT_EQ(dots[1].agent, 3u);
    EXPECT_FLOAT_EQ(dots[1].pos.y, 128 - 104);
}

TEST_F(CompassDotsTest, GroupsDrawInOrderWithTheirStyle) {
    m_fake.pos = {{1, {10, 0}}, {2, {20, 0}}, {3, {30, 0}}};
    // Allies last, NPCs (second shape) before the foes, the dead foes first.
    m_fake.filterOf = {{1, 0x801}, {2, 0x1F8D0}, {3, 0xFC0008}};
    std::vector<CompassDot> dots;
    CompassCollectDots(FakeWorld(), m_disc, {0, 0}, {0, 1}, false, &dots);
    ASSERT_EQ(dots.size(), 3u);
    // The agents come out as 3, 2, 1, against their order in the map, so it is the group table
    // that decides.
    EXPECT_EQ(dots[0].agent, 3u);
    // The dimmed colour is 0x80102030: each channel halved, the alpha kept.
    EXPECT_EQ(dots[0].argb, CompassDim(0x80204060u));
    EXPECT_FALSE(dots[0].secondShape);
    EXPECT_EQ(dots[1].agent, 2u);
    EXPECT_TRUE(dots[1].secondShape);
    EXPECT_EQ(dots[1].argb, 0x80204060u);
    EXPECT_EQ(dots[2].agent, 1u);
    EXPECT_EQ(dots[2].argb, 0xFFFF0000u);
}

TEST_F(CompassDotsTest, LockedCompassLeavesOutTheFollowedAgent) {
    m_fake.pos = {{1, {0, 0}}, {2, {100, 0}}};
    m_fake.filterOf = {{1, 0x801}, {2, 0x801}};
    m_fake.focus = 1;
    std::vector<CompassDot> dots;
    CompassCollectDots(FakeWorld(), m_disc, {0, 0}, {0, 1}, true, &dots);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].agent, 2u);
    // Reuses the filled vector on purpose of the count below: two dots, not three, since
    // collecting starts by clearing it.
    CompassCollectDots(FakeWorld(), m_disc, {0, 0}, {0, 1}, false, &dots);
    EXPECT_EQ(dots.size(), 2u);
}

TEST(CompassDimTest, HalvesColourKeepsAlpha) {
    EXPECT_EQ(CompassDim(0xFFFFFFFFu), 0xFF7F7F7Fu);
    EXPECT_EQ(CompassDim(0x40FF0080u), 0x407F0040u);
}

TEST(CompassDotsWorldTest, EmptyWorldHasNoDots) {
    // Starts with one dot, so the test fails if the early return for missing callbacks comes
    // before the clearing.
    std::vector<CompassDot> dots{{1, {0, 0}, 0, false}};
    CompassCollectDots(CompassWorld{}, MathRect{0, 0, 100, 100}, {0, 0}, {0, 1}, false, &dots);
    EXPECT_TRUE(dots.empty());
}

}  // namespace
