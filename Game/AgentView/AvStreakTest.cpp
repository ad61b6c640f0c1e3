#include "Base/Rtl/FileId.h"
#include "Engine/Model/MdlInstTestUtil.h"
#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvModelTestUtil.h"
#include "Game/AgentView/AvProj.h"
#include "Game/AgentView/AvStreak.h"
#include "Game/AgentView/AvWorldTestUtil.h"

#include <cmath>
#include <limits>

namespace {

constexpr uint32_t kTrailed = 0x100800;   // two trail points 20 apart
constexpr uint32_t kPlain = 0x100801;     // only a point of key 0
constexpr uint32_t kBare = 0x100802;      // no points at all
constexpr float kFrame = 1.0f / 60.0f;

class AvStreakTest : public MdlInstTest {
protected:
    void SetUp() override {
        MdlInstTest::SetUp();
        // A model without a sequence has no pose: its points stay unplaced.
        const std::string seq = "sequence 1 0 100000 0 0 0 1\n";
        StoreModel(AvTestBoxModel(kTrailed, 4, seq,
                                  {{AV_STREAK_TRAIL_POINT, 0, 0, -10}, {AV_STREAK_TRAIL_POINT, 0, 0, 10}}));
        StoreModel(AvTestBoxModel(kPlain, 4, seq, {{0, 0, 0, -30}}));
        StoreModel(AvTestBoxModel(kBare, 4, seq));
        world.Install();
        AvInit(AV_MAP_GAME);
        model = Make(kTrailed, {0, 0, 0});
    }
    void TearDown() override {
        for (HModel m : models)
            ModelClose(m);
        AvShutdown();
        MdlInstTest::TearDown();
    }
    HModel Make(uint32_t fileId, const MathVec3& pos) {
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(fileId, path);
        HModel m = ModelCreate(path, pos, 2, nullptr);
        Pose(m, pos);
        models.push_back(m);
        return m;
    }
    // Places the model and poses its points there.
    void Pose(HModel m, const MathVec3& pos) {
        ModelTick(0);
        ModelSetPositionForward(m, pos, {1, 0, 0});
        std::vector<HGrModel> scratch;
        ModelUpdateRender(m, 0, &scratch, 0);
    }
    // Alphas of the new edge of every slot.
    static std::vector<uint32_t> NewAlphas(const AvStreak* s) {
        std::vector<uint32_t> out;
        const auto& v = AvStreakGetVertices(s);
        for (size_t i = 0; i + AV_STREAK_SLOT_VERTICES <= v.size(); i += AV_STREAK_SLOT_VERTICES)
            out.push_back(v[i + 2].color >> 24);
        return out;
    }

    AvFakeWorld world;
    HModel model = nullptr;
    std::vector<HModel> models;
};

TEST(AvStreakCurve, RunsFromTheLastPointToTheNewOne) {
    const MathVec3 last = {0, 0, 0}, before = {-10, 0, 0}, now = {10, 6, 0};
    struct Case {
        float t;
        MathVec3 want;
    };
    // h(0.5) = 0.15625: weights 0.6875, -0.09375, 0.40625.
    const Case kCases[] = {{0, last}, {1, now}, {0.5f, {0.6875f * 0 - 0.09375f * -10 + 0.40625f * 10, 0.40625f * 6, 0}}};
    for (const Case& c : kCases) {
        const MathVec3 p = GmCurvePoint(last, before, now, c.t);
        EXPECT_NEAR(p.x, c.want.x, 1e-5) << c.t;
        EXPECT_NEAR(p.y, c.want.y, 1e-5) << c.t;
        EXPECT_NEAR(p.z, c.want.z, 1e-5) << c.t;
    }
}

TEST_F(AvStreakTest, LongOrBadStreaksAreRefusedNotFatal) {
    struct Case {
        uint32_t cls;
        float duration;
    };
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const Case kCases[] = {{1, 60.0f}, {1, 61.0f}, {1, inf}, {1, nan}, {1, 0}, {1, -1}, {22, 1}, {255, 1}};
    for (const Case& c : kCases)
        EXPECT_EQ(AvStreakCreate(c.cls, model, c.duration, 0, false), nullptr) << c.cls << " " << c.duration;
    EXPECT_EQ(AvStreakLiveCount(), 0u);
    EXPECT_NE(AvStreakCreate(1, model, 59.9f, 0, false), nullptr);
    EXPECT_EQ(AvStreakCreate(1, nullptr, 1, 0, false), nullptr);
}

TEST_F(AvStreakTest, ASegmentOfAlpha32FadesInSevenFramesAndAStillFrameFadesNothing) {
    // Class 1: fade 0.1 s from alpha 32, 5 a frame of 1/60 s. Over 59 s one
    // segment comes every 0.46 s, so the first stands alone while it fades.
    AvStreakRef s = AvStreakCreate(1, model, 59.0f, 0, false);
    ASSERT_NE(s, nullptr);
    AvStreakUpdateAll(0.47f, nullptr);
    ASSERT_EQ(AvStreakGetEmitted(s.get()), 1u);
    EXPECT_EQ(NewAlphas(s.get()), std::vector<uint32_t>{32});
    AvStreakUpdateAll(0, nullptr);
    EXPECT_EQ(NewAlphas(s.get()), std::vector<uint32_t>{32});
    for (int frame = 1; frame <= 6; ++frame)
        AvStreakUpdateAll(kFrame, nullptr);
    EXPECT_EQ(NewAlphas(s.get()), std::vector<uint32_t>{2});
    EXPECT_EQ(AvStreakLiveCount(), 1u);
    AvStreakUpdateAll(kFrame, nullptr);
    EXPECT_EQ(NewAlphas(s.get()), std::vector<uint32_t>{0});
    EXPECT_EQ(AvStreakLiveCount(), 0u);  // everything faded: the list let it go
}

TEST_F(AvStreakTest, FadedSlotsAreReusedBeforeTheBufferGrows) {
    AvStreakRef s = AvStreakCreate(1, model, 128 * kFrame, 0, false);
    for (int frame = 0; frame < 40; ++frame) {
        Pose(model, {float(frame) * 5, 0, 0});
        AvStreakUpdateAll(kFrame, nullptr);
    }
    // A segment lives 7 frames: 7 slots, then the faded ones come round.
    EXPECT_EQ(AvStreakGetEmitted(s.get()), 40u);
    EXPECT_LE(AvStreakGetVertices(s.get()).size(), 8u * AV_STREAK_SLOT_VERTICES);
}

TEST_F(AvStreakTest, ALongFrameCatchesUpAlongTheCurve) {
    AvStreakRef s = AvStreakCreate(1, model, 128 * kFrame, 0, false);
    Pose(model, {10, 0, 0});
    AvStreakUpdateAll(kFrame, nullptr);
    Pose(model, {20, 0, 0});
    AvStreakUpdateAll(kFrame, nullptr);
    // A turn: four frames' worth at once end at the new place, the ones
    // between bend (y off the straight chord) rather than step straight.
    Pose(model, {20, 40, 0});
    AvStreakUpdateAll(4 * kFrame, nullptr);
    ASSERT_EQ(AvStreakGetEmitted(s.get()), 6u);
    const auto& v = AvStreakGetVertices(s.get());
    const AvStreakVertex& end = v[5 * AV_STREAK_SLOT_VERTICES + 2];
    EXPECT_NEAR(end.x, 20, 1e-3);
    EXPECT_NEAR(end.y, 40, 1e-3);
    const AvStreakVertex& mid = v[3 * AV_STREAK_SLOT_VERTICES + 2];  // t = 0.5
    const MathVec3 curve = GmCurvePoint({20, 0, -10}, {10, 0, -10}, {20, 40, -10}, 0.5f);
    EXPECT_NEAR(mid.x, curve.x, 1e-3);
    EXPECT_NEAR(mid.y, curve.y, 1e-3);
    EXPECT_GT(mid.x, 20.5f);  // carried on beyond the chord's x = 20
    // The edges join: each segment's old edge is the one before's new edge.
    for (size_t k = 3; k < 6; ++k)
        EXPECT_FLOAT_EQ(v[k * AV_STREAK_SLOT_VERTICES].y, v[(k - 1) * AV_STREAK_SLOT_VERTICES + 2].y) << k;
}

TEST_F(AvStreakTest, TrailPointsOrTheUprightFallback) {
    HModel plain = Make(kPlain, {100, 0, 0});
    HModel bare = Make(kBare, {100, 0, 0});
    EXPECT_EQ(AvStreakCreate(1, plain, 1, 0, false), nullptr);
    EXPECT_EQ(AvStreakCreate(1, bare, 1, 0, true), nullptr);
    AvStreakRef s = AvStreakCreate(1, plain, 1, 0, true);
    ASSERT_NE(s, nullptr);
    AvStreakUpdateAll(0.05f, nullptr);
    const auto& v = AvStreakGetVertices(s.get());
    ASSERT_GE(v.size(), AV_STREAK_SLOT_VERTICES);
    // A 10-unit upright ribbon through the point (at z -30).
    EXPECT_FLOAT_EQ(v[2].z, -35);
    EXPECT_FLOAT_EQ(v[5].z, -25);
    EXPECT_FLOAT_EQ(v[2].x, v[5].x);
}

TEST_F(AvStreakTest, AStreakEndsOnceFadedAndClassZeroNever) {
    AvStreakCreate(1, model, 0.1f, AV_STREAK_DETACHED, false);
    AvStreakCreate(0, model, 0.1f, AV_STREAK_DETACHED, false);
    EXPECT_EQ(AvStreakLiveCount(), 2u);
    for (int frame = 0; frame < 60; ++frame)
        AvStreakUpdateAll(kFrame, nullptr);
    EXPECT_EQ(AvStreakLiveCount(), 1u);  // class 0 emits nothing, so never finishes
}

TEST_F(AvStreakTest, AProjectileTrailsTheStreakOfItsClass) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(kTrailed, path);
    AvProjectile* trailed = AvProjLaunch(path, {0, 0, 0}, {500, 0, 0}, 1.0f, 0);
    AvProjectile* refused = AvProjLaunch(path, {0, 0, 0}, {0, 500, 0}, 1.0f, 0);
    ASSERT_NE(trailed, nullptr);
    ASSERT_NE(refused, nullptr);
    AvProjSetStreakClass(trailed, 1);
    AvProjSetStreakClass(refused, AV_STREAK_CLASSES);  // logged, stays without
    std::vector<HGrModel> list;
    AvRender(0.1f, &list, nullptr, nullptr);
    EXPECT_EQ(AvStreakLiveCount(), 1u);
    for (int frame = 0; frame < 30; ++frame)
        AvRender(0.1f, &list, nullptr, nullptr);
    EXPECT_EQ(AvProjLiveCount(), 0u);
    EXPECT_EQ(AvStreakLiveCount(), 0u);  // faded after the landing
}

}  // namespace
