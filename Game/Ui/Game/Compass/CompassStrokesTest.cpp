// The compass's strokes: a click becomes a ping here and, through its one
// knot, at the other party members; the send countdown and batches of at
// most 16 knots; received knots replayed one per 25 ms; points ageing out
// after 5 s and own stroke ids coming back; points beyond the range on the
// 0.375 circle; the ribbon's shape against glm's Catmull-Rom, and the
// bounds on what the server's strokes may hold.
#include "Game/Ui/Game/Compass/CompassStrokes.h"

#include "Game/Ui/Game/Compass/CompassGeom.h"

#include <glm/gtx/spline.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

const MathRect kDisc{0, 20, 200, 220};
const MathVec2 kCentre{1000, 2000}, kNorth{0, 1};

struct Sent {
    uint32_t id;
    std::vector<CompassKnot> knots;
};

CompassStrokes::SendKnots Collect(std::vector<Sent>* out) {
    return [out](uint32_t id, const CompassKnot* k, uint32_t n) { out->push_back({id, {k, k + n}}); };
}

TEST(CompassStrokesTest, KnotsRoundToMapUnitsHalvesAwayFromZero) {
    struct Case {
        float x, y;
        int32_t kx, ky;
    };
    const Case kCases[] = {
        {0, 0, 0, 0},        {47.9f, -47.9f, 0, 0},  {48, -48, 1, -1},       {1000.4f, 2049, 10, 21},
        {-144, 144, -2, 2},  {1e9f, -1e9f, 32767, -32768}, {std::nanf(""), 0, -32768, 0},
    };
    for (const Case& c : kCases) {
        const CompassKnot k = CompassKnotOf({c.x, c.y});
        EXPECT_EQ(k.x, c.kx) << c.x;
        EXPECT_EQ(k.y, c.ky) << c.y;
    }
}

// A press and release without a sample after 25 ms is a click: a red ping
// here, one knot sent, and a lone knot received becomes a ping at that
// point in map units.
TEST(CompassStrokesTest, AClickSendsOneKnotAndShowsAsAPingElsewhere) {
    CompassStrokes own;
    ASSERT_TRUE(own.Press({1000.4f, 2049}, 5000));
    own.Drag({1001, 2050}, 5020);  // within 25 ms: no sample
    MathVec2 ping{};
    ASSERT_TRUE(own.Release({1000.4f, 2049}, 5024, &ping));
    EXPECT_FLOAT_EQ(ping.x, 1000.4f);
    EXPECT_TRUE(own.Empty());
    std::vector<Sent> sent;
    own.Update(260, Collect(&sent));
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].knots.size(), 1u);
    EXPECT_EQ(sent[0].knots[0].x, 10);
    EXPECT_EQ(sent[0].knots[0].y, 21);
    EXPECT_EQ(sent[0].id, 7u);  // the first id taken
    CompassStrokes other;
    ASSERT_TRUE(other.AddRemote(33, sent[0].id, sent[0].knots.data(), 1, 6000, &ping));
    EXPECT_FLOAT_EQ(ping.x, 960);
    EXPECT_FLOAT_EQ(ping.y, 2016);
    EXPECT_TRUE(other.Empty());
    // A drawn stroke is no click: its knots go in order.
    ASSERT_TRUE(own.Press({0, 0}, 7000));
    own.Drag({96, 0}, 7030);
    own.Drag({192, 0}, 7060);
    ASSERT_FALSE(own.Release({288, 0}, 7070, &ping));
    sent.clear();
    own.Update(300, Collect(&sent));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 6u);
    std::vector<int32_t> xs;
    for (const CompassKnot& k : sent[0].knots)
        xs.push_back(k.x);
    EXPECT_EQ(xs, (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST(CompassStrokesTest, TheSendCountdownAndBatchesOfSixteen) {
    CompassStrokes s;
    std::vector<Sent> sent;
    s.Update(240, Collect(&sent));
    EXPECT_EQ(s.SendCountdown(), 10u);
    s.Update(16, Collect(&sent));
    EXPECT_EQ(s.SendCountdown(), 240u);  // 250 less what was left, not less the overshoot
    // A long stroke within one countdown goes in batches of at most 16.
    ASSERT_TRUE(s.Press({0, 0}, 1000));
    for (uint32_t i = 1; i <= 40; ++i)
        s.Drag({float(i) * 96, 0}, 1000 + 26 * i);
    EXPECT_EQ(s.QueuedKnots(), 41u);
    // A press while knots wait starts nothing.
    MathVec2 ping;
    s.Release({40 * 96, 0}, 3000, &ping);
    EXPECT_FALSE(s.Press({0, 0}, 3001));
    s.Update(300, Collect(&sent));
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].knots.size(), 16u);
    EXPECT_EQ(sent[1].knots.size(), 16u);
    EXPECT_EQ(sent[2].knots.size(), 10u);
    EXPECT_EQ(sent[2].knots.back().x, 40);
    EXPECT_TRUE(s.Press({0, 0}, 3400));
}

// Ten received knots show one per 25 ms, each fading in over the 25 ms
// before its time.
TEST(CompassStrokesTest, ReceivedKnotsAreReplayedOnePerTwentyFiveMilliseconds) {
    CompassStrokes s;
    std::vector<CompassKnot> knots;
    for (int32_t k = 0; k < 10; ++k)
        knots.push_back({k, 0});
    MathVec2 ping;
    ASSERT_FALSE(s.AddRemote(9, 3, knots.data(), 10, 1000, &ping));
    struct Case {
        uint32_t now;
        uint32_t knot;
        float intensity;
    };
    const Case kCases[] = {
        {1000, 0, 0}, {1000, 9, 0},     {1012, 0, 0.48f}, {1025, 0, 1}, {1025, 1, 0},
        {1125, 4, 1}, {1137, 5, 0.48f}, {1137, 6, 0},     {1249, 9, 0.96f}, {1250, 9, 1},
    };
    CompassStrokeDraw d;
    for (const Case& c : kCases) {
        s.Gather(kDisc, kCentre, kNorth, c.now, &d);
        ASSERT_EQ(d.intensities.size(), 10u);
        EXPECT_NEAR(d.intensities[c.knot], c.intensity, 1e-5f) << c.now << " knot " << c.knot;
    }
    // More knots of the stroke follow those still waiting.
    const CompassKnot more[] = {{10, 0}, {11, 0}};
    s.AddRemote(9, 3, more, 2, 1100, &ping);
    s.Gather(kDisc, kCentre, kNorth, 1265, &d);
    EXPECT_NEAR(d.intensities[10], 0.6f, 1e-5f);
    EXPECT_EQ(s.StrokeCount(), 1u);
}

TEST(CompassStrokesTest, PointsAgeOutAfterFiveSecondsAndOwnIdsComeBack) {
    CompassStrokes s;
    ASSERT_TRUE(s.Press({0, 0}, 0));
    s.Drag({500, 0}, 30);
    MathVec2 ping;
    s.Release({600, 0}, 40, &ping);
    s.Update(260, nullptr);
    CompassStrokeDraw d;
    s.Gather(kDisc, kCentre, kNorth, 300, &d);
    ASSERT_EQ(d.counts.size(), 1u);
    // The intensity falls as 1 - (age / 5)^2.
    EXPECT_NEAR(d.intensities[0], 1 - 0.052f * 0.052f, 1e-4f);
    for (int i = 0; i < 18; ++i)
        s.Update(250, nullptr);
    s.Gather(kDisc, kCentre, kNorth, 5100, &d);
    EXPECT_NEAR(d.intensities[0], 1 - (4.76f / 5) * (4.76f / 5), 1e-3f);
    s.Update(250, nullptr);
    EXPECT_TRUE(s.Empty());
    // Id 7 went back behind 6 to 0: the next stroke takes 6, then 5.
    std::vector<Sent> sent;
    for (const uint32_t expected : {6u, 5u}) {
        ASSERT_TRUE(s.Press({0, 0}, 6000));
        s.Drag({500, 0}, 6030);
        s.Release({600, 0}, 6040, &ping);
        sent.clear();
        s.Update(300, Collect(&sent));
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent[0].id, expected);
    }
}

TEST(CompassStrokesTest, PointsBeyondTheRangeLieOnTheInnerCircle) {
    CompassStrokes s;
    const MathVec2 route[] = {{1000, 2000}, {1000 + 9000, 2000}, {1000, 2000 - 90000}};
    s.SetRoute(route, 3, 100);
    CompassStrokeDraw d;
    s.Gather(kDisc, kCentre, kNorth, 100, &d);
    ASSERT_EQ(d.points.size(), 3u);
    EXPECT_EQ(d.colours[0], COMPASS_ROUTE_COLOUR);
    EXPECT_FLOAT_EQ(d.points[0].x, 100);
    EXPECT_FLOAT_EQ(d.points[0].y, 100);
    for (int i = 1; i < 3; ++i)
        EXPECT_NEAR(std::hypot(d.points[i].x - 100, d.points[i].y - 100), 0.375f * 200, 1e-3f) << i;
    EXPECT_NEAR(d.points[1].x, 175, 1e-3f);
    EXPECT_NEAR(d.points[2].y, 25, 1e-3f);
    // A new route replaces the old.
    s.SetRoute(route, 2, 200);
    s.Gather(kDisc, kCentre, kNorth, 200, &d);
    EXPECT_EQ(d.points.size(), 2u);
}

// The ribbon: a pair of vertices per knot and per sample at t = 0.25, 0.5
// and 0.75 of each segment, the samples on glm's Catmull-Rom through the
// neighbouring knots, 1.92 either side, two triangles between pairs.
TEST(CompassStrokesTest, TheRibbonFollowsTheCatmullRomSpline) {
    std::mt19937 rng{42};
    std::uniform_real_distribution<float> r(-35, 35);
    for (const uint32_t n : {1u, 2u, 3u, 6u}) {
        SCOPED_TRACE(n);
        CompassStrokeDraw d;
        for (uint32_t i = 0; i < n; ++i) {
            d.points.push_back({100 + r(rng), 100 + r(rng)});
            d.intensities.push_back(0.5f);
        }
        d.colours.push_back(0xFF123456);
        d.counts.push_back(n);
        std::vector<CompassRibbonVertex> v;
        std::vector<uint16_t> idx;
        CompassRibbonBuild(d, kDisc, &v, &idx);
        if (n < 2) {
            EXPECT_TRUE(v.empty());
            continue;
        }
        ASSERT_EQ(v.size(), size_t(CompassRibbonVertices(n)));
        ASSERT_EQ(idx.size(), size_t(24 * (n - 1)));  // four quads a segment
        for (const uint16_t i : idx)
            ASSERT_LT(i, v.size());
        const auto P = [&](int64_t i) {
            const MathVec2 p = d.points[size_t(std::clamp<int64_t>(i, 0, n - 1))];
            return glm::vec2(p.x, p.y);
        };
        for (uint32_t i = 0; i + 1 < n; ++i) {
            for (uint32_t k = 0; k < 4; ++k) {
                const CompassRibbonVertex& a = v[size_t(8 * i + 2 * k)];
                const CompassRibbonVertex& b = v[size_t(8 * i + 2 * k + 1)];
                const glm::vec2 want = glm::catmullRom(P(int64_t(i) - 1), P(i), P(i + 1), P(int64_t(i) + 2), 0.25f * k);
                EXPECT_NEAR((a.x + b.x) / 2, want.x, 1e-3f) << i << " " << k;
                EXPECT_NEAR((a.y + b.y) / 2, want.y, 1e-3f) << i << " " << k;
                EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), 2 * COMPASS_RIBBON_HALF_WIDTH, 1e-3f);
                EXPECT_EQ(a.argb, 0x7F123456u);
                EXPECT_EQ(a.u, 0.0f);
                EXPECT_EQ(b.u, 0.5f);
            }
        }
        EXPECT_EQ(v.front().v, 0.0f);
        EXPECT_EQ(v.back().v, 0.5f);
    }
    // Two knots at one place give no direction, and no NaN.
    CompassStrokeDraw same;
    same.points = {{50, 50}, {50, 50}};
    same.intensities = {1, 1};
    same.colours = {COMPASS_STROKE_COLOUR};
    same.counts = {2};
    std::vector<CompassRibbonVertex> v;
    std::vector<uint16_t> idx;
    CompassRibbonBuild(same, kDisc, &v, &idx);
    for (const CompassRibbonVertex& x : v)
        EXPECT_TRUE(std::isfinite(x.x) && std::isfinite(x.y));
}

// What the server may send is bounded: a sender's strokes, the strokes
// alive at once, a stroke's points; owner 0 (the player's own) and the
// route's owner are not the server's; the ribbon stays within 16-bit
// indices however much is drawn.
TEST(CompassStrokesTest, TheServersStrokesAreBounded) {
    CompassStrokes s;
    std::vector<CompassKnot> knots(16);
    for (int32_t k = 0; k < 16; ++k)
        knots[size_t(k)] = {k, k};
    MathVec2 ping;
    for (uint32_t id = 0; id < 20; ++id)
        s.AddRemote(5, id, knots.data(), 16, 0, &ping);
    EXPECT_EQ(s.StrokeCount(), COMPASS_STROKES_PER_SENDER);
    for (uint32_t owner = 100; owner < 200; ++owner)
        s.AddRemote(owner, 1, knots.data(), 16, 0, &ping);
    EXPECT_EQ(s.StrokeCount(), COMPASS_RECEIVED_STROKES_MAX);
    for (const uint32_t owner : {0u, COMPASS_STROKE_ROUTE})
        EXPECT_FALSE(s.AddRemote(owner, 1, knots.data(), 1, 0, &ping));
    EXPECT_EQ(s.StrokeCount(), COMPASS_RECEIVED_STROKES_MAX);
    // Strokes extended without end keep a bounded count of points.
    for (int i = 0; i < 40; ++i) {
        for (uint32_t id = 0; id < COMPASS_STROKES_PER_SENDER; ++id)
            s.AddRemote(5, id, knots.data(), 16, 0, &ping);
        for (uint32_t owner = 100; owner < 200; ++owner)
            s.AddRemote(owner, 1, knots.data(), 16, 0, &ping);
    }
    CompassStrokeDraw d;
    s.Gather(kDisc, kCentre, kNorth, 0, &d);
    size_t most = 0;
    for (const uint32_t c : d.counts)
        most = std::max<size_t>(most, c);
    EXPECT_LE(most, COMPASS_STROKE_POINTS_MAX);
    uint32_t vertices = 0;
    for (const uint32_t c : d.counts)
        vertices += CompassRibbonVertices(c);
    EXPECT_LE(vertices, COMPASS_RIBBON_VERTICES_MAX);
    std::vector<CompassRibbonVertex> v;
    std::vector<uint16_t> idx;
    CompassRibbonBuild(d, kDisc, &v, &idx);
    EXPECT_LE(v.size(), COMPASS_RIBBON_VERTICES_MAX);
    EXPECT_GT(v.size(), 60000u);  // the ribbon is full, not empty
    for (const uint16_t i : idx)
        ASSERT_LT(i, v.size());
}

}  // namespace
