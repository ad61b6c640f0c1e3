// The match start display: the parties' order and delays, the circle's
// radius and places, the parties fading in at their delays and out ten
// seconds later with the display going with the last, an unknown party
// left out, and maps that show nothing.
#include "Game/Ui/Game/Hud/GmMatch.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

// Tests the match display first as plain arithmetic, order, delays and circle, and then as live
// frames over a fake world. The world's function pointers cannot capture, so its parties, keys,
// map kind and flag word are globals, which SetUp resets before each frame test. A test fills
// them, calls GmMatchShow on the fixture's view and steps time with Run to see which frames are
// visible or still exist.
struct FakeParty {
    uint32_t rank;
};
std::map<uint32_t, FakeParty> s_parties;
uint32_t s_flags = 3, s_kind = 1;
std::vector<uint32_t> s_keys;

TEST(GmMatchOrderTest, RankedPartiesComeFirstAndMoreThanTwoComeOneByOne) {
    const std::vector<GmMatchSlot> two = GmMatchOrder({7, 8}, {0, 3});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].key, 8u) << "the ranked party first";
    EXPECT_FLOAT_EQ(two[0].delay, 2.0f);
    EXPECT_FLOAT_EQ(two[1].delay, 2.0f) << "two parties come together";
    // Two unranked parties and two of rank 2 are in the list, so the expected order also checks
    // that ties keep their list order.
    const std::vector<GmMatchSlot> six = GmMatchOrder({1, 2, 3, 4, 5, 6}, {0, 5, 2, 0, 9, 2});
    const uint32_t order[] = {3, 6, 2, 5, 1, 4};
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(six[k].key, order[k]) << k;
        EXPECT_NEAR(six[k].delay, 2.0f + 0.2f * float(k), 1e-5f) << k;
    }
}

TEST(GmMatchOrderTest, TheCircleGrowsWithTheParties) {
    EXPECT_FLOAT_EQ(GmMatchRadius(2), 100);
    EXPECT_FLOAT_EQ(GmMatchRadius(4), 200);
    EXPECT_FLOAT_EQ(GmMatchRadius(6), 240);
    const MathVec2 top = GmMatchCentre(0, 2, {800, 600}), bottom = GmMatchCentre(1, 2, {800, 600});
    EXPECT_NEAR(top.x, 400, 1e-3f);
    EXPECT_NEAR(top.y, 400, 1e-3f) << "units run upwards: the first party on top";
    EXPECT_NEAR(bottom.x, 400, 1e-3f);
    EXPECT_NEAR(bottom.y, 200, 1e-3f);
    // One of six steps is 60 degrees, 1.0471976 in radians; the positive sine puts the second
    // party to the right of the top.
    const MathVec2 third = GmMatchCentre(1, 6, {800, 600});
    EXPECT_NEAR(third.x, 400 + 240 * std::sin(1.0471976f), 1e-3f);
    EXPECT_NEAR(third.y, 300 + 240 * std::cos(1.0471976f), 1e-3f);
}

class GmMatchTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_parties.clear();
        s_keys.clear();
        s_flags = 3;
        s_kind = 1;
        // The name, team colour and rating stay null, so the party frames are also built along the
        // paths for missing answers.
        GmMatchWorld w{};
        w.mapKind = [] { return s_kind; };
        w.mapFlags = [] { return s_flags; };
        w.partyKeys = [](std::vector<uint32_t>* keys) { *keys = s_keys; };
        // The key doubles as the party's number, so partyRank can look it up in the same map; a
        // key not in the map answers 0, unknown.
        w.findParty = [](uint32_t key) { return s_parties.count(key) ? key : 0u; };
        w.partyRank = [](uint32_t party) { return s_parties.count(party) ? s_parties[party].rank : 0u; };
        GmMatchSetWorld(&w);
        m_view = MakeParent({0, 0}, {1000, 800});
    }
    void TearDown() override {
        GmMatchSetWorld(nullptr);
        CtlTest::TearDown();
    }
    // Steps in passes of 50 ms. Adding a half rounds to the nearest count, so 2.1 s gives 42
    // passes even if the division falls just short.
    void Run(float seconds) {
        for (int i = int(seconds / 0.05f + 0.5f); i > 0; --i)
            Pass(50);
    }
    FrameId m_view = 0;
};

TEST_F(GmMatchTest, PartiesFadeInAtTheirDelaysAndTheDisplayGoesWithTheLast) {
    s_keys = {11, 12, 13, 14, 15, 16};
    // The keys serve as ranks, except for 12, which has none. It moves from second in the list to
    // last in the order, with a delay of 2 + 5 x 0.2 = 3 s.
    for (uint32_t key : s_keys)
        s_parties[key] = {key == 12 ? 0u : key};
    const FrameId match = GmMatchShow(m_view);
    ASSERT_NE(match, 0u);
    Pass();
    const FrameId first = FrameGetChild(match, 11), unranked = FrameGetChild(match, 12);
    ASSERT_NE(first, 0u);
    ASSERT_NE(unranked, 0u);
    EXPECT_EQ(FrameGetOpacity(first), 0.0f);
    Run(2.1f);
    EXPECT_GT(FrameGetOpacity(first), 0.0f) << "the first party fades in after 2 s";
    EXPECT_EQ(FrameGetOpacity(unranked), 0.0f) << "the unranked party comes last, at 3 s";
    Run(1.2f);
    EXPECT_GT(FrameGetOpacity(unranked), 0.0f);
    Run(9.0f);  // 12.3 s: the first is fading out
    EXPECT_TRUE(FrameIsValid(first));
    // This reaches 12.8 s, past the first party's end at 12.5 s but before the last one's at 13.5
    // s, so the display must still stand.
    Run(0.5f);
    EXPECT_FALSE(FrameIsValid(first)) << "gone 0.5 s after its fade out began";
    EXPECT_TRUE(FrameIsValid(match));
    Run(2.0f);
    EXPECT_FALSE(FrameIsValid(match)) << "the display goes with the last party";
}

TEST_F(GmMatchTest, AnUnknownPartyIsLeftOutAndOtherMapsShowNothing) {
    s_keys = {21, 22, 23};
    s_parties[21] = {1};
    s_parties[23] = {2};
    const FrameId match = GmMatchShow(m_view);
    ASSERT_NE(match, 0u);
    EXPECT_TRUE(FrameGetChild(match, 21));
    EXPECT_FALSE(FrameGetChild(match, 22));
    EXPECT_TRUE(FrameGetChild(match, 23));
    FrameDestroy(match);
    // The parties are still good for a display; the flag word alone stops this one, and the map
    // kind alone the next.
    s_flags = 4;
    EXPECT_EQ(GmMatchShow(m_view), 0u);
    s_flags = 16;
    s_kind = 0;
    EXPECT_EQ(GmMatchShow(m_view), 0u) << "an outpost";
    s_kind = 1;
    // The kind and the flag word are both accepted again, so the 0 comes from the number of
    // parties.
    s_keys = {21};
    EXPECT_EQ(GmMatchShow(m_view), 0u) << "a single party";
}

}  // namespace
