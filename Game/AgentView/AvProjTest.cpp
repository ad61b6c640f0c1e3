/*
 * Checks projectiles at two levels. The AvProjArc tests call the fit and its helpers directly on
 * hand-built terrain profiles, with numbers that can be worked out on paper. The AvProjTest
 * fixture launches a stored box model in a fake world and steps whole view frames, then looks at
 * the draw list, the live count and the sounds the world recorded. Heights are negative upwards
 * throughout.
 */
#include "Engine/Model/MdlInstTestUtil.h"
#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvModelTestUtil.h"
#include "Game/AgentView/AvProj.h"
#include "Game/AgentView/AvWorldTestUtil.h"

#include <cmath>
#include <limits>

namespace {

constexpr uint32_t kArrow = 0x100700;
constexpr uint32_t kImpactSound = 0x100701;

// A profile along x from 0 to `length` every 100 units at height 0, with
// the given bumps {distance, height}.
std::vector<MathVec3> Profile(float length, std::vector<std::pair<float, float>> bumps = {}) {
    std::vector<MathVec3> out;
    // Stops short of length so that the end is added exactly once: 500 gives 0, 100, 200, 300, 400
    // and then 500.
    for (float x = 0; x < length; x += 100)
        out.push_back({x, 0, 0});
    out.push_back({length, 0, 0});
    // A bump takes effect only where its distance equals a sample's x exactly, so use multiples of
    // 100 or the length itself.
    for (const auto& [at, h] : bumps)
        for (MathVec3& p : out)
            if (p.x == at)
                p.z = h;
    return out;
}

TEST(AvProjArc, AFlatOneSecondShotPeaks180UpHalfway) {
    AvProjArc arc;
    ASSERT_TRUE(AvProjFitArc({0, 0, 0}, {500, 0, 0}, 1.0f, Profile(500), &arc));
    EXPECT_FLOAT_EQ(arc.gravity, 720);
    // L is 0 and T is 1, so vz = 0 / 1 - 720 * 1. Halfway, z = 0.5 * (-720 + 720 * 0.5) = -180.
    EXPECT_FLOAT_EQ(arc.vel.z, -720);
    EXPECT_NEAR(AvProjArcPoint({0, 0, 0}, arc, 0.5f).z, -180, 1e-3);
    const MathVec3 landing = AvProjArcPoint({0, 0, 0}, arc, 1.0f);
    EXPECT_NEAR(landing.x, 500, 1e-3);
    EXPECT_NEAR(landing.z, 0, 1e-3);
}

TEST(AvProjArc, AHillRaisesTheArcThroughIt) {
    AvProjArc arc;
    ASSERT_TRUE(AvProjFitArc({0, 0, 0}, {1000, 0, 0}, 2.0f, Profile(1000, {{500, -800}}), &arc));
    // Speed is 500, so the hill is reached at 1 s. The plain arc has vz -1440 and is at -720
    // there, beneath the sample at -800; g goes up to 800 and vz to 0 - 2 * 800.
    EXPECT_FLOAT_EQ(arc.gravity, 800);
    EXPECT_FLOAT_EQ(arc.vel.z, -1600);
    EXPECT_NEAR(AvProjArcPoint({0, 0, 0}, arc, 1.0f).z, -800, 1e-2);  // through the sample
    // A short flight keeps the plain arc even through the hill.
    ASSERT_TRUE(AvProjFitArc({0, 0, 0}, {1000, 0, 0}, 0.25f, Profile(1000, {{500, -800}}), &arc));
    // The limit is exclusive: 0.25 s itself still counts as short.
    EXPECT_FLOAT_EQ(arc.gravity, 720);
    // A steep hill in a fast shot would want g = 16000: it stops at 7200.
    ASSERT_TRUE(AvProjFitArc({0, 0, 0}, {1000, 0, 0}, 0.5f, Profile(1000, {{500, -1000}}), &arc));
    EXPECT_FLOAT_EQ(arc.gravity, 7200);
    // vz is solved from the capped g: 0 - 0.5 * 7200. At the hill, 0.25 s in, the arc is at -450,
    // well beneath the sample at -1000, and the fit still succeeds.
    EXPECT_FLOAT_EQ(arc.vel.z, -3600);
}

TEST(AvProjArc, TheLandingIsTheHigherOfTargetAndGround) {
    AvProjArc arc;
    // A target below the ground there (larger z) lands on the ground.
    std::vector<MathVec3> hill = Profile(500);
    hill.back().z = -50;
    ASSERT_TRUE(AvProjFitArc({0, 0, 0}, {500, 0, 20}, 1.0f, hill, &arc));
    // The smaller z wins: min(20, -50) = -50.
    EXPECT_NEAR(AvProjArcPoint({0, 0, 0}, arc, 1.0f).z, -50, 1e-3);
    // A target above it lands at its own height.
    ASSERT_TRUE(AvProjFitArc({0, 0, 0}, {500, 0, -120}, 1.0f, hill, &arc));
    EXPECT_NEAR(AvProjArcPoint({0, 0, 0}, arc, 1.0f).z, -120, 1e-3);
}

TEST(AvProjArc, ImpossibleShotsAreRefused) {
    AvProjArc arc;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (float t : {0.0f, -1.0f, nan, inf})
        EXPECT_FALSE(AvProjFitArc({0, 0, 0}, {500, 0, 0}, t, Profile(500), &arc)) << t;
    EXPECT_FALSE(AvProjFitArc({0, 0, 0}, {500, 0, 0}, 1, {}, &arc));  // no terrain samples
    // The only sample lies at the start, so the ground distance, and with it the speed, is 0.
    EXPECT_FALSE(AvProjFitArc({0, 0, 0}, {0, 0, -100}, 1, {{0, 0, 0}}, &arc));  // no horizontal speed
    // Rising 6000 in a second needs a launch speed past 5000.
    EXPECT_FALSE(AvProjFitArc({0, 0, 0}, {500, 0, -6000}, 1, Profile(500), &arc));
    // A start or end that is not finite (a NaN one gave a NaN velocity).
    const std::pair<MathVec3, MathVec3> points[] = {
        {{0, 0, 0}, {500, nan, 0}}, {{nan, 0, 0}, {500, 0, 0}}, {{0, 0, 0}, {inf, 0, 0}}, {{0, -inf, 0}, {500, 0, 0}},
        {{0, 0, nan}, {500, 0, 0}}};
    for (const auto& [start, end] : points)
        EXPECT_FALSE(AvProjFitArc(start, end, 1, Profile(500), &arc))
            << start.x << "," << start.y << "," << start.z << " to " << end.x << "," << end.y << "," << end.z;
}

TEST(AvProjArc, BackwardsKeepsTheTailTowardsTheTarget) {
    AvProjArc arc;
    ASSERT_TRUE(AvProjFitArc({0, 0, 0}, {500, 0, 0}, 1.0f, Profile(500), &arc));
    // Covers the climb, the level top at 0.5 s and the descent, as the sign of forward.z changes
    // on the way.
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        MathVec3 forward, up;
        AvProjArcFrame(arc, t, true, &forward, &up);
        EXPECT_LT(forward.x, 0) << t;
        EXPECT_NEAR(forward.x * up.x + forward.y * up.y + forward.z * up.z, 0, 1e-5) << t;
        AvProjArcFrame(arc, t, false, &forward, &up);
        EXPECT_GT(forward.x, 0) << t;
        EXPECT_LT(up.z, 0) << t;  // up is -z
    }
}

class AvProjTest : public MdlInstTest {
protected:
    void SetUp() override {
        MdlInstTest::SetUp();
        // The sequence id is AV_SEQ_PROJECTILE, the one AvProjLaunch plays on the new model.
        arrowPath = StoreModel(AvTestBoxModel(kArrow, 4, "sequence 0xF60D3909 0 100000 0 0 0 1\n"));
        world.modelSound = kImpactSound;
        world.Install();
        AvInit(AV_MAP_GAME);
        AvSetCamera({-300, 0, -100}, {0, 0, -40});
    }
    void TearDown() override {
        AvShutdown();
        MdlInstTest::TearDown();
    }
    // Runs one whole view frame with the same dt for each stage and returns the models collected
    // for drawing, one for each projectile still in flight in these tests.
    std::vector<HGrModel> Frame(float dt) {
        ModelTick(dt);
        AvUpdate(dt);
        std::vector<HGrModel> list;
        AvRender(dt, &list, nullptr, nullptr);
        return list;
    }

    AvFakeWorld world;
    std::u16string arrowPath;
};

TEST_F(AvProjTest, RangeLimits) {
    struct Case {
        float distance;
        bool launched;
    };
    // Both limits are inclusive, and each is paired with a distance just outside it.
    const Case kCases[] = {{12, true}, {11.9f, false}, {5000, true}, {5000.1f, false}};
    for (const Case& c : kCases)
        EXPECT_EQ(AvProjLaunch(arrowPath.c_str(), {0, 0, 0}, {c.distance, 0, 0}, 1, 0) != nullptr, c.launched)
            << c.distance;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(AvProjLaunch(arrowPath.c_str(), {inf, 0, 0}, {500, 0, 0}, 1, 0), nullptr);
    EXPECT_EQ(AvProjLaunch(arrowPath.c_str(), {0, 0, 0}, {500, 0, 0}, nan, 0), nullptr);
    world.noGround = true;  // no terrain line
    EXPECT_EQ(AvProjLaunch(arrowPath.c_str(), {0, 0, 0}, {500, 0, 0}, 1, 0), nullptr);
    // Only the shots at 12 and 5000 were launched, and no frame has run that could land them.
    EXPECT_EQ(AvProjLiveCount(), 2u);
}

TEST_F(AvProjTest, FliesThenSoundsItsImpactOnce) {
    ASSERT_NE(AvProjLaunch(arrowPath.c_str(), {0, 0, 0}, {500, 0, 0}, 1, 0), nullptr);
    // Nine steps reach about 0.9 s of a 1 s flight, so the arrow is drawn each time and nothing
    // has sounded yet.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Frame(0.1f).size(), 1u);
    EXPECT_TRUE(world.sounds.empty());
    // Time becomes about 1.05, an overshoot of 0.05 s, which is under the one second that silences
    // a landing.
    Frame(0.15f);
    EXPECT_EQ(AvProjLiveCount(), 0u);
    ASSERT_EQ(world.sounds.size(), 1u);
    EXPECT_EQ(world.sounds[0].first, kImpactSound);
    // The sound is placed at the arc's point for the full duration, not at the overshot time,
    // which would give x near 525.
    EXPECT_NEAR(world.sounds[0].second.x, 500, 1e-2);
    // The projectile was erased on landing, so a further frame cannot sound it again.
    Frame(0.1f);
    EXPECT_EQ(world.sounds.size(), 1u);
}

TEST_F(AvProjTest, AStallOfASecondLandsSilently) {
    ASSERT_NE(AvProjLaunch(arrowPath.c_str(), {0, 0, 0}, {500, 0, 0}, 1, 0), nullptr);
    Frame(0.1f);
    // Time goes from 0.1 to 2.1, which is 1.1 s past the end: the projectile is removed without
    // its sound.
    Frame(2.0f);
    EXPECT_EQ(AvProjLiveCount(), 0u);
    EXPECT_TRUE(world.sounds.empty());
}

}  // namespace
