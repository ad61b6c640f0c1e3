#include "Game/AgentView/AvTestUtil.h"

#include "Game/AgentView/AvUtil.h"

#include <cmath>
#include <random>

namespace {

class AvAgentTest : public AvFixture {};

TEST_F(AvAgentTest, ZeroDirectionFacesAngleZero) {
    AvFakeAgent a;
    a.direction = {0, 0};
    world.agents[5] = a;
    ASSERT_TRUE(AvCreateModelView(5, AV_KIND_CHAR, nullptr));
    EXPECT_EQ(View(5)->Angle(), 0.0f);
    EXPECT_EQ(View(5)->Dir().x, 1.0f);
    EXPECT_FALSE(View(5)->UpdateFacing(0.1f));
}

TEST_F(AvAgentTest, FacingTurns) {
    AddAgent(5, 0, 0);
    AvAgent* v = View(5);
    // Under one degree: one step.
    world.agents[5].direction = {std::cos(0.01f), std::sin(0.01f)};
    EXPECT_TRUE(v->UpdateFacing(0.001f));
    EXPECT_FLOAT_EQ(v->Angle(), 0.01f);
    // A quarter turn starts at 10 rad/s and never overshoots.
    world.agents[5].direction = {std::cos(0.01f + 1.5707964f), std::sin(0.01f + 1.5707964f)};
    v->UpdateFacing(0.01f);
    EXPECT_NEAR(v->Angle(), 0.11f, 1e-4f);
    EXPECT_TRUE(v->Flags() & AV_FLAG_TURN_POS);
    v->UpdateFacing(10.0f);
    EXPECT_NEAR(v->Angle(), 0.01f + 1.5707964f, 1e-5f);
    // A small remainder still turns at 5 rad/s.
    world.agents[5].direction = {std::cos(1.4807963f), std::sin(1.4807963f)};  // 0.1 back
    v->UpdateFacing(0.01f);
    EXPECT_NEAR(v->Angle(), 1.5807964f - 0.05f, 1e-4f);
    EXPECT_TRUE(v->Flags() & AV_FLAG_TURN_NEG);
}

// The facing as the angles decide it: a turn under one degree snaps, a
// larger one turns at a rate.
struct FacingByAngles {
    float angle;
    MathVec2 dir;
    uint32_t flags = 0;

    bool Update(MathVec2 d, float dt) {
        if (d.x == dir.x && d.y == dir.y) {
            flags = 0;
            return false;
        }
        const float target = std::atan2(d.y, d.x);
        float diff = target - angle;
        AvWrapAngle(&diff);
        if (diff > -0.017453292f && diff < 0.017453292f) {
            dir = d;
            angle = target;
        } else {
            float rate = diff * 6.36619758605957f;
            if (diff > 0 && rate < 5.0f)
                rate = 5.0f;
            if (diff < 0 && rate > -5.0f)
                rate = -5.0f;
            float step = rate * dt;
            if ((diff > 0 && step > diff) || (diff < 0 && step < diff))
                step = diff;
            angle += step;
            AvWrapAngle(&angle);
            dir = {std::cos(angle), std::sin(angle)};
        }
        flags |= diff > 0 ? AV_FLAG_TURN_POS : AV_FLAG_TURN_NEG;
        return true;
    }
};

// A small turn is told from a larger one without the angles; every turn
// must come out as the angles decide it, to the bit, about one degree, about
// none, across the half turn and with directions of any length.
TEST_F(AvAgentTest, FacingTurnsAsTheAnglesDecide) {
    AddAgent(5, 0, 0);
    AvAgent* v = View(5);
    FacingByAngles ref = {v->Angle(), v->Dir()};
    std::mt19937 rng(89);
    std::uniform_real_distribution<float> unit(0, 1);
    constexpr float kDegree = 0.017453292f;
    // The size of a turn: about one degree, about none, small, any.
    const auto turn = [&](uint32_t kind) {
        const float sign = unit(rng) < 0.5f ? -1.0f : 1.0f;
        switch (kind) {
            case 0:
                return sign * (kDegree + (unit(rng) - 0.5f) * 4e-4f);
            case 1:
                return sign * unit(rng) * 2e-5f;
            case 2:
                return sign * unit(rng) * kDegree;
            default:
                return sign * unit(rng) * 3.1415927f;
        }
    };
    uint32_t snaps = 0;
    for (int step = 0; step < 20000; ++step) {
        // A frame without a turn clears the turn flags, which a turn only
        // adds to: every other turn shows its own.
        if (step % 2 == 0) {
            world.agents[5].direction = ref.dir;
            ASSERT_EQ(v->UpdateFacing(1.0f / 60.0f), ref.Update(ref.dir, 1.0f / 60.0f));
        }
        // Now and then the facing turns to next to the half turn, so that
        // the turns after it cross it.
        const bool toHalfTurn = step % 50 == 0;
        const float a = toHalfTurn ? 3.1415927f - unit(rng) * 1e-3f
                                   : std::atan2(ref.dir.y, ref.dir.x) + turn(uint32_t(step) % 4);
        const float length = step % 3 == 0 ? 1.0f : 0.25f + unit(rng) * 4.0f;
        // Every eleventh direction is the last one lengthened: a turn of
        // nothing or next to nothing.
        const MathVec2 d = step % 11 == 5 ? MathVec2{ref.dir.x * length, ref.dir.y * length}
                                          : MathVec2{length * std::cos(a), length * std::sin(a)};
        world.agents[5].direction = d;
        const float dt = toHalfTurn || step % 7 == 0 ? 1.0f : 1.0f / 60.0f;
        const MathVec2 before = ref.dir;
        const bool turned = ref.Update(d, dt);
        snaps += turned && ref.dir.x == d.x && ref.dir.y == d.y && !(before.x == d.x && before.y == d.y);
        ASSERT_EQ(v->UpdateFacing(dt), turned) << "step " << step;
        ASSERT_EQ(v->Dir().x, ref.dir.x) << "step " << step;
        ASSERT_EQ(v->Dir().y, ref.dir.y) << "step " << step;
        ASSERT_EQ(v->Flags() & (AV_FLAG_TURN_POS | AV_FLAG_TURN_NEG), ref.flags) << "step " << step;
        if (step % 5 == 0) {
            ASSERT_EQ(v->Angle(), ref.angle) << "step " << step;
        }
    }
    // Both kinds of turn were made many times.
    EXPECT_GT(snaps, 5000u);
    EXPECT_LT(snaps, 15000u);
}

TEST_F(AvAgentTest, OpacityFadesWithDistance) {
    const struct {
        float distance;
        uint8_t maxOpacity;
        bool keep, cinematic;
        uint8_t expected;
    } kCases[] = {
        {100, 255, false, false, 255},  {4750, 255, false, false, 255}, {4800, 255, false, false, 204},
        {4900, 255, false, false, 102}, {5000, 255, false, false, 0},   {5000.5f, 255, false, false, 0},
        {6000, 255, false, false, 0},   {4800, 128, true, false, 102},  {4800, 128, true, true, 102},
        {4800, 128, false, true, 204},  {100, 128, false, true, 255},
    };
    AddAgent(5, 0, 0);
    AvAgent* v = View(5);
    for (const auto& c : kCases) {
        v->SetMaxOpacity(c.maxOpacity);
        v->SetKeepOpacity(c.keep);
        if (c.cinematic)
            AvSetMode(AV_MODE_CINEMATIC);
        else
            AvClearMode(AV_MODE_CINEMATIC);
        // The eye straight along x at the view's height.
        AvSetCamera({c.distance, 0, -1}, {0, 0, -1});
        v->UpdateOpacity();
        EXPECT_EQ(v->Opacity(), c.expected) << c.distance << " " << int(c.maxOpacity);
    }
}

TEST_F(AvAgentTest, StandsOnGroundAndFollowsAgent) {
    world.ground = -200;
    world.slope = {0.5f, 0};
    AddAgent(5, 10, 20);
    Frame();
    EXPECT_FLOAT_EQ(View(5)->Pos().z, -200 + 5 - 1);
    world.agents[5].point.x = 30;
    world.agents[5].velocity = {4, 0};
    Frame();
    EXPECT_FLOAT_EQ(View(5)->Pos().x, 30);
    EXPECT_FLOAT_EQ(View(5)->Pos().z, -200 + 15 - 1);
    // A failed ground query keeps the last height.
    world.noGround = true;
    world.agents[5].point.x = 40;
    Frame();
    EXPECT_TRUE(View(5)->Flags() & AV_FLAG_NO_GROUND);
    EXPECT_FLOAT_EQ(View(5)->Pos().z, -200 + 15 - 1);
    // Standing still on plane 0: no new query.
    world.noGround = false;
    Frame();
    const uint32_t queries = world.altitudeQueries;
    Frame();
    Frame();
    EXPECT_EQ(world.altitudeQueries, queries);
}

TEST_F(AvAgentTest, CameraStraightDownHasNoGroundDirection) {
    AvSetCamera({5, 5, -1000}, {5, 5, 0});
    EXPECT_EQ(AvGetCameraDir2().x, 0.0f);
    EXPECT_EQ(AvGetCameraDir2().y, 0.0f);
    AvSetCamera({0, 0, 0}, {3, 4, 10});
    EXPECT_NEAR(AvGetCameraDir2().x, 0.6f, 0.005f);
    EXPECT_NEAR(AvGetCameraDir2().y, 0.8f, 0.005f);
    EXPECT_EQ(AvCameraDistance({0, 0, 0}), 0.0f);
}

TEST_F(AvAgentTest, HoverCylinderWithVerticalRay) {
    AddAgent(5, 100, 0);  // radius 20, height 80, feet at z -1
    Frame();
    AvAgent* v = View(5);
    EXPECT_TRUE(v->RayHitsCylinder({105, 5, -1000}, {0, 0, 1}, 5000, 0.025f));
    EXPECT_FALSE(v->RayHitsCylinder({150, 0, -1000}, {0, 0, 1}, 5000, 0.025f));
    EXPECT_FALSE(v->RayHitsCylinder({105, 5, -1000}, {0, 0, 1}, 500, 0.025f));
    EXPECT_TRUE(v->RayHitsCylinder({0, 0, -40}, {1, 0, 0}, 5000, 0.025f));
    EXPECT_FALSE(v->RayHitsCylinder({0, 0, -40}, {1, 0, 0}, 50, 0.025f));
}

TEST_F(AvAgentTest, LabelsFollowFlags) {
    AddAgent(5, 0, 0);
    // Model-less views have no label text: nothing is added, and clearing
    // the state of a shown label removes it.
    AvAgent* v = View(5);
    v->SetFlags(AV_FLAG_LABEL, true);
    EXPECT_TRUE(world.Broadcasts(AV_MSG_LABEL_ADD).empty());
    v->SetFlags(AV_FLAG_LABEL, false);
    ASSERT_EQ(world.Broadcasts(AV_MSG_LABEL_REMOVE).size(), 1u);
    EXPECT_EQ(world.Broadcasts(AV_MSG_LABEL_REMOVE)[0].words[0], 5u);
}

}  // namespace
