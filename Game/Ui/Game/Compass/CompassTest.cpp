// The compass frame: its disc in a 200 x 220 frame, the dots of the agents
// around the followed one with the target's ring, turning with the camera
// unless locked north-up, an observer's glide to a new followed agent, and
// pings from the party that end after three seconds, and the party's command
// flag placed in the world where the server puts it.
#include "Game/Ui/Game/Compass/Compass.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharQuest.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Game/Compass/CompassWorld.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <vector>

namespace {

struct Fake {
    std::map<uint32_t, MathVec3> pos;
    uint32_t focus = 1;
    uint32_t target = 0;
    MathVec3 view{0, 1, -0.5f};
    bool locked = false;
    bool observing = false;
    int pingSounds = 0;
    CharPoint partyFlag{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), 0, 0};
    std::vector<std::pair<uint32_t, CharPoint>> placed;  // every flag placement, in order
};
Fake* s_fake = nullptr;

class CompassTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_fake = &m_fake;
        CompassWorld w{};
        w.focusAgent = [] { return s_fake->focus; };
        w.agentValid = [](uint32_t a) { return s_fake->pos.count(a) != 0; };
        w.agentPos = [](uint32_t a, MathVec3* out) {
            const auto it = s_fake->pos.find(a);
            if (it == s_fake->pos.end())
                return false;
            *out = it->second;
            return true;
        };
        // Every agent is a living ally.
        w.enumAgents = [](uint32_t filter, std::vector<uint32_t>* out) {
            if (filter == 0x801)
                for (const auto& [agent, p] : s_fake->pos)
                    out->push_back(agent);
        };
        w.mapColor = [](uint32_t) { return 0xFF00FF00u; };
        w.target = [] { return s_fake->target; };
        w.viewVector = [](MathVec3* out) {
            *out = s_fake->view;
            return true;
        };
        w.compassLock = [] { return s_fake->locked; };
        w.observing = [] { return s_fake->observing; };
        w.playPingSound = [] { ++s_fake->pingSounds; };
        w.partyFlag = [](CharPoint* out) {
            *out = s_fake->partyFlag;
            return true;
        };
        w.placeFlag = [](uint32_t flag, const CharPoint& p) { s_fake->placed.emplace_back(flag, p); };
        CompassSetWorld(&w);
        m_view = MakeParent({0, 0}, {1024, 768});
        m_compass = Make(m_view, CompassProc, 0, COMPASS_CODE, {800, 500}, {200, 220});
        m_fake.pos = {{1, {1000, 1000, 0}}, {2, {2000, 1000, 0}}, {3, {1000, 9000, 0}}};
        Pass();
    }
    void TearDown() override {
        CompassSetWorld(nullptr);
        s_fake = nullptr;
        CtlTest::TearDown();
    }
    CompassShown Shown() {
        CompassShown shown{};
        EXPECT_TRUE(CompassGetShown(m_compass, &shown));
        return shown;
    }
    Fake m_fake;
    FrameId m_view = 0, m_compass = 0;
};

TEST_F(CompassTest, DiscAndDotsOfTheAgentsAround) {
    const CompassShown s = Shown();
    EXPECT_FLOAT_EQ(s.disc[0], 0);
    EXPECT_FLOAT_EQ(s.disc[1], 20);
    EXPECT_FLOAT_EQ(s.disc[2], 200);
    EXPECT_FLOAT_EQ(s.disc[3], 220);
    EXPECT_FLOAT_EQ(s.centre[0], 1000);
    EXPECT_FLOAT_EQ(s.centre[1], 1000);
    // Agent 3 is 8000 units away: no dot.
    EXPECT_EQ(s.dots, 2u);
    EXPECT_EQ(s.ringAgent, 0u);
    m_fake.target = 2;
    Pass();
    EXPECT_EQ(Shown().ringAgent, 2u);
    // A target out of range gets no ring.
    m_fake.target = 3;
    Pass();
    EXPECT_EQ(Shown().ringAgent, 0u);
}

// The canvas that draws the compass's model covers the compass, follows
// its size, and takes no pointer: the point on the disc is still the
// compass's.
TEST_F(CompassTest, TheCanvasCoversTheCompassAndTakesNoPointer) {
    const FrameId canvas = FrameGetChild(m_compass, 1);
    ASSERT_NE(canvas, 0u);
    const auto same = [&] {
        const MathRect a = FrameGetClientRect(m_compass), b = FrameGetClientRect(canvas);
        return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.x1 > a.x0;
    };
    for (const MathVec2 size : {MathVec2{200, 220}, MathVec2{300, 330}}) {
        FrameSetRect(m_compass, {700, 400}, size);
        Pass();
        Pass();  // the canvas's new size is laid out in the next step
        EXPECT_TRUE(same()) << size.x;
    }
    EXPECT_EQ(FrameGetMouseFlags(canvas), 0u);
    const auto takesPointer = [](FrameId f, uintptr_t) { return FrameGetMouseFlags(f) != 0; };
    EXPECT_EQ(FrameFindAtPoint({850, 600}, takesPointer, 0, nullptr), m_compass);
}

TEST_F(CompassTest, TurnsWithTheCameraUnlessLocked) {
    m_fake.view = {3, 0, -1};
    Pass();
    EXPECT_FLOAT_EQ(Shown().rotation[0], 1);
    EXPECT_FLOAT_EQ(Shown().rotation[1], 0);
    EXPECT_FALSE(Shown().arrow);
    m_fake.locked = true;
    Pass();
    EXPECT_FLOAT_EQ(Shown().rotation[0], 0);
    EXPECT_FLOAT_EQ(Shown().rotation[1], 1);
    // Locked, the followed agent has no dot but the arrow, in the disc's
    // middle (the agent is the centre).
    EXPECT_EQ(Shown().dots, 1u);
    EXPECT_TRUE(Shown().arrow);
    EXPECT_FLOAT_EQ(Shown().arrowAt[0], 100);
    EXPECT_FLOAT_EQ(Shown().arrowAt[1], 120);
    // Without a followed agent there is none.
    m_fake.focus = 0;
    Pass();
    EXPECT_FALSE(Shown().arrow);
    m_fake.focus = 1;
    // A camera looking straight down keeps the last heading.
    m_fake.locked = false;
    m_fake.view = {0, 0, -1};
    Pass();
    EXPECT_FLOAT_EQ(Shown().rotation[0], 1);
    EXPECT_FALSE(Shown().arrow);
}

TEST_F(CompassTest, ObserverGlidesToTheNextAgent) {
    m_fake.observing = true;
    m_fake.focus = 2;
    Pass();
    const float first = Shown().centre[0];
    EXPECT_GT(first, 1000);
    EXPECT_LT(first, 2000);
    for (int i = 0; i < 200; ++i)
        Pass();
    EXPECT_NEAR(Shown().centre[0], 2000, 1);
    // A player's compass jumps.
    m_fake.observing = false;
    m_fake.focus = 1;
    Pass();
    EXPECT_FLOAT_EQ(Shown().centre[0], 1000);
}

TEST_F(CompassTest, PingsShowForThreeSecondsAndANinthIsIgnored) {
    CharMsgMinimapPing ping{10, 11, 0xFF00FFFF};
    for (int i = 0; i < 9; ++i)
        FrameBroadcast(CHAR_MSG_MINIMAP_PING, &ping, nullptr);
    EXPECT_EQ(Shown().pings, 8u);
    EXPECT_EQ(m_fake.pingSounds, 8);
    Pass(1000);
    Pass(1000);
    Pass(900);
    EXPECT_EQ(Shown().pings, 8u);
    for (int i = 0; i < 20; ++i)
        Pass(100);
    EXPECT_EQ(Shown().pings, 0u);
}

TEST_F(CompassTest, MeasureAndHitTest) {
    float desired[2] = {};
    FrameMeasureRec rec{100, 200, desired};
    FrameSendSys(m_compass, FRAME_MSG_MEASURE, &rec, nullptr);
    EXPECT_FLOAT_EQ(desired[0], 100);
    EXPECT_FLOAT_EQ(desired[1], 110);
    uint32_t hit = 7;
    FrameHitTestRec centre{100, 120, 200, 220, &hit};
    FrameSendSys(m_compass, FRAME_MSG_HIT_TEST_CLIENT, &centre, nullptr);
    EXPECT_EQ(hit, 1u);
    FrameHitTestRec corner{2, 2, 200, 220, &hit};
    FrameSendSys(m_compass, FRAME_MSG_HIT_TEST_CLIENT, &corner, nullptr);
    EXPECT_EQ(hit, 0u);
}

// The party flag (flag 0) follows the server's point: placed, moved, taken
// away by the point at infinity; a compass made while a flag stands places
// it at once, one made without a flag places none.
TEST_F(CompassTest, ThePartyFlagStandsWhereTheServerPutsIt) {
    EXPECT_TRUE(m_fake.placed.empty());
    const float inf = std::numeric_limits<float>::infinity();
    const CharPoint points[] = {{300, -40, 2, 0}, {310, -45, 2, 0}, {inf, inf, 0, 0}};
    for (const CharPoint& p : points) {
        CharPoint sent = p;
        FrameBroadcast(CHAR_MSG_SHARED_POINT, &sent, nullptr);
    }
    ASSERT_EQ(m_fake.placed.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(m_fake.placed[i].first, 0u) << i;
        EXPECT_EQ(m_fake.placed[i].second.x, points[i].x) << i;
        EXPECT_EQ(m_fake.placed[i].second.y, points[i].y) << i;
        EXPECT_EQ(m_fake.placed[i].second.plane, points[i].plane) << i;
    }
    m_fake.placed.clear();
    m_fake.partyFlag = {-500, 80, 1, 0};
    const FrameId second = Make(m_view, CompassProc, 0, COMPASS_CODE + 1, {0, 0}, {200, 220});
    ASSERT_NE(second, 0u);
    ASSERT_EQ(m_fake.placed.size(), 1u);
    EXPECT_EQ(m_fake.placed[0].first, 0u);
    EXPECT_EQ(m_fake.placed[0].second.x, -500);
    EXPECT_EQ(m_fake.placed[0].second.plane, 1u);
}

TEST_F(CompassTest, FlagMessagesWithoutButtonsChangeNothing) {
    uint32_t mode = 0;
    FrameSend(m_compass, COMPASS_MSG_KEY, reinterpret_cast<void*>(uintptr_t(3)), nullptr);
    FrameSend(m_compass, COMPASS_MSG_GET_MODE, nullptr, &mode);
    EXPECT_EQ(mode, 8u);
}

}  // namespace
