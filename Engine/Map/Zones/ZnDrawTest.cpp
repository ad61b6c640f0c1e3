// Drawing the zone props through a recording stand-in for the model
// subsystem: the distance limits of the main view, one animation step a
// frame across both views, the jitter order, the see-through timeline of a
// large prop and the fade turned off.
#include "Engine/Map/Zones/ZnApi.h"
#include "Engine/Map/Zones/ZnDraw.h"
#include "Engine/Map/Zones/ZnTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

struct FakeModel {
    std::vector<float> steps;
    uint32_t alpha = 255;
    bool closed = false;
};

std::vector<FakeModel> s_models;
bool s_hit = false;

FakeModel& Of(HModel model) {
    return s_models[reinterpret_cast<uintptr_t>(model) - 1];
}

HModel FakeCreate(const char16_t[], const ZnProp&) {
    s_models.emplace_back();
    return reinterpret_cast<HModel>(uintptr_t(s_models.size()));
}
void FakeUpdate(HModel model, float seconds, bool, std::vector<HGrModel>* out) {
    Of(model).steps.push_back(seconds);
    out->push_back(reinterpret_cast<HGrModel>(model));
}
void FakeAlpha(HModel model, uint32_t alpha) {
    Of(model).alpha = alpha;
}
void FakeClose(HModel model) {
    Of(model).closed = true;
}
bool FakeHits(HGrModel, const MathVec3&, const MathVec3&, float) {
    return s_hit;
}

bool TallReader(const char16_t[], uint32_t* flagWord, std::vector<ZnBoundRecord>* records) {
    *flagWord = 0;
    records->push_back({0, 60, 300, 0});
    return true;
}

const MathRect kRect = {-12288, -12288, 12288, 12288};

class ZnDrawTest : public testing::Test {
protected:
    void SetUp() override {
        s_models.clear();
        s_hit = false;
        const ZnDrawOps ops = {FakeCreate, FakeUpdate, FakeAlpha, FakeClose, FakeHits};
        ZnSetDrawOps(&ops);
        ZnSetBoundReader(TallReader);
    }
    void TearDown() override {
        if (zones)
            ZnDestroy(zones);
        ZnSetDrawOps(nullptr);
        ZnSetBoundReader(nullptr);
    }
    // One definition of one entry of the given size, filling every
    // candidate of a square zone of side 2 x half around the origin.
    void Load(float size, float half) {
        ZnTestPayload p;
        p.defs[0].entries[0].size = size;
        p.defs[0].entries[0].pattern = 4;
        p.defs[0].entries[0].density = 1;
        p.defs[0].entries[0].variants = {u"oak.mdl"};
        ZnTestZone z;
        z.vertices = ZnTestRect(-half, -half, half, half);
        p.zones.push_back(z);
        const std::vector<uint8_t> stripped = ZnTestWriteStripped(p);
        TArray<uint8_t> out;
        ASSERT_TRUE(ZnBloat(kRect, 0, uint32_t(stripped.size()), stripped.data(), &out));
        const std::u16string names = ZnTestNames(p);
        zones = ZnImport(kRect, 0, out.Count(), out.Ptr(), names.c_str());
        ASSERT_NE(zones, nullptr);
    }
    IZones* zones = nullptr;
};

TEST(ZnDrawDistance, OpacityFromDistance) {
    struct Case {
        float d, expected;
    } const kCases[] = {{0, 1}, {1000, 1}, {1500, 0.5f}, {1999, 0.001f}, {2000, 0}, {5000, 0}, {NAN, 0}};
    for (const Case& c : kCases)
        EXPECT_NEAR(ZnDistanceOpacity(c.d, 1000, 2000), c.expected, 1e-4) << c.d;
    // Detail 1: K of levels 1 .. 4 is 24, 20, 17, 11.
    EXPECT_EQ(ZnPropEndDistance(1, 1), 23 * 96.0f * 2);
    EXPECT_EQ(ZnPropEndDistance(4, 1), 10 * 96.0f * 16);
}

TEST_F(ZnDrawTest, EndDistanceHidesAPropInTheMainViewOnly) {
    Load(12, 12000);  // level 1, end distance 4416
    const MathVec3 eye = {0, 0, -100};
    ZnUpdateView(zones, eye, {100, 0, 0});
    const float end = ZnPropEndDistance(1, 1);
    std::vector<HGrModel> list;
    ZnGatherModels(zones, 0, 0.1f, 0, 1, &list);
    size_t beyond = 0, within = 0;
    for (const ZnProp* prop : zones->map.visible[0]) {
        const float d = std::hypot(prop->position.x - eye.x, prop->position.y - eye.y);
        (d >= end ? beyond : within) += 1;
        EXPECT_EQ(prop->model == nullptr, d >= end) << d;
    }
    EXPECT_GT(beyond, 0u);
    EXPECT_EQ(list.size(), within);
    list.clear();
    ZnGatherModels(zones, 1, 0.1f, 0, 1, &list);
    EXPECT_EQ(list.size(), zones->map.visible[1].size());
}

TEST_F(ZnDrawTest, BothViewsInOneFrameAdvanceOnceInJitterOrder) {
    Load(12, 1000);
    ZnUpdateView(zones, {0, 0, -100}, {100, 0, 0});
    ASSERT_GE(zones->map.visible[0].size(), 8u);
    std::vector<HGrModel> list;
    ZnGatherModels(zones, 0, 1.0f, 0, 8, &list);
    ZnGatherModels(zones, 1, 1.0f, 0, 8, &list);
    const float kOrder[4] = {1.01f, 0.99f, 1.005f, 1.0f};
    for (size_t i = 0; i < zones->map.visible[0].size(); ++i) {
        const FakeModel& m = Of(zones->map.visible[0][i]->model);
        ASSERT_EQ(m.steps.size(), 2u);
        EXPECT_EQ(m.steps[0], kOrder[i % 4]) << i;
        EXPECT_EQ(m.steps[1], 0.0f) << i;
    }
    // The next frame, the reflection first: it advances, the main view not.
    ZnGatherModels(zones, 1, 1.0f, 0, 9, &list);
    ZnGatherModels(zones, 0, 1.0f, 0, 9, &list);
    const FakeModel& first = Of(zones->map.visible[0][0]->model);
    EXPECT_EQ(first.steps[2], 0.99f);  // frame 9: the first step is number 10
    EXPECT_EQ(first.steps[3], 0.0f);
}

// Steps the main view by dt until the opacity of the prop leaves from; the
// seconds it took.
float Until(IZones* zones, ZnProp* prop, float dt, uint32_t* frame, bool (*done)(float)) {
    std::vector<HGrModel> list;
    float t = 0;
    for (int i = 0; i < 10000 && !done(prop->opacity); ++i) {
        list.clear();
        ZnGatherModels(zones, 0, dt, 0, ++*frame, &list);
        t += dt;
    }
    return t;
}

TEST_F(ZnDrawTest, ATreeBetweenTheCameraAndTheTargetFollowsItsTimeline) {
    Load(60, 1500);  // level 3, 300 units tall
    std::vector<HGrModel> list;
    ZnUpdateView(zones, {0, 0, -100}, {1, 0, 0});
    ASSERT_FALSE(zones->map.visible[0].empty());
    // Look across the first prop.
    const MathVec3 p = zones->map.visible[0][0]->position;
    ZnUpdateView(zones, {p.x - 200, p.y, -100}, {p.x + 200, p.y, -100});
    ZnProp* tree = nullptr;
    for (ZnProp* prop : zones->map.visible[0])
        if (prop->position.x == p.x && prop->position.y == p.y)
            tree = prop;
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->level, 3);
    uint32_t frame = 0;
    const float dt = 0.01f;
    ZnGatherModels(zones, 0, dt, 0, ++frame, &list);
    s_hit = true;
    EXPECT_NEAR(Until(zones, tree, dt, &frame, [](float o) { return o < 1; }), 1.5f, 0.025f);
    EXPECT_NEAR(Until(zones, tree, dt, &frame, [](float o) { return o <= 0.2f; }), 0.4f, 0.025f);
    EXPECT_EQ(Of(tree->model).alpha, 51u);
    s_hit = false;
    EXPECT_NEAR(Until(zones, tree, dt, &frame, [](float o) { return o > 0.2f; }), 0.5f, 0.025f);
    EXPECT_NEAR(Until(zones, tree, dt, &frame, [](float o) { return o == 1; }), 0.2f, 0.025f);
    EXPECT_EQ(Of(tree->model).alpha, 255u);
    s_hit = true;
    EXPECT_NEAR(Until(zones, tree, dt, &frame, [](float o) { return o < 1; }), 1.5f, 0.025f);

    // With the occlusion fade off it comes back and stays opaque.
    ZnSetOcclusionFade(zones, false);
    Until(zones, tree, dt, &frame, [](float o) { return o == 1; });
    EXPECT_EQ(tree->opacity, 1.0f);
    Until(zones, tree, dt, &frame, [](float) { return false; });
    EXPECT_EQ(tree->opacity, 1.0f);
    EXPECT_EQ(Of(tree->model).alpha, 255u);
}

TEST_F(ZnDrawTest, VisibilityBitsChooseTheViews) {
    Load(12, 1000);
    ZnUpdateView(zones, {0, 0, -100}, {100, 0, 0});
    const size_t all = zones->map.visible[0].size();
    ASSERT_GT(all, 0u);
    // Level 0 of the pyramid serves level-1 chunks: every main bit set, no
    // reflection bits; a pyramid too small for the window sees nothing.
    std::vector<uint32_t> ones(400 * 13, ~0u);
    ZnVisLevels vis;
    vis.bits[0][0] = ones.data();
    vis.wordsPerRow[0] = 13;
    vis.side[0] = 400;
    ZnUpdateView(zones, {1, 0, -100}, {100, 0, 0}, &vis);
    EXPECT_EQ(zones->map.visible[0].size(), all);
    EXPECT_TRUE(zones->map.visible[1].empty());
    vis.side[0] = 100;  // the eye's chunks lie at column 192 and beyond
    ZnUpdateView(zones, {0, 0, -100}, {100, 0, 0}, &vis);
    EXPECT_TRUE(zones->map.visible[0].empty());
}

TEST_F(ZnDrawTest, AVisibilityChangeUnderAStillCameraRebuildsTheLists) {
    Load(12, 1000);
    // The first frame after a load sees nothing yet, then everything, then
    // only the reflection; the camera never moves.
    std::vector<uint32_t> bits(400 * 13, 0);
    ZnVisLevels vis;
    vis.bits[0][0] = bits.data();
    vis.wordsPerRow[0] = 13;
    vis.side[0] = 400;
    const MathVec3 eye = {0, 0, -100}, target = {100, 0, 0};
    ZnUpdateView(zones, eye, target, &vis);
    EXPECT_TRUE(zones->map.visible[0].empty());
    std::fill(bits.begin(), bits.end(), ~0u);
    ZnUpdateView(zones, eye, target, &vis);
    const size_t all = zones->map.visible[0].size();
    EXPECT_GT(all, 0u);
    vis.bits[1][0] = bits.data();
    vis.bits[0][0] = nullptr;
    ZnUpdateView(zones, eye, target, &vis);
    EXPECT_TRUE(zones->map.visible[0].empty());
    EXPECT_EQ(zones->map.visible[1].size(), all);
    // Without a pyramid every chunk is seen in both views.
    ZnUpdateView(zones, eye, target);
    EXPECT_EQ(zones->map.visible[0].size(), all);
    EXPECT_EQ(zones->map.visible[1].size(), all);
}

TEST_F(ZnDrawTest, ReleasedChunksCloseTheirModels) {
    Load(12, 1000);
    ZnUpdateView(zones, {0, 0, -100}, {100, 0, 0});
    std::vector<HGrModel> list;
    ZnGatherModels(zones, 0, 0.1f, 0, 1, &list);
    ASSERT_FALSE(s_models.empty());
    // Far off the map every grid empties.
    ZnUpdateView(zones, {1e6f, 1e6f, 0}, {1e6f, 1e6f + 1, 0});
    for (const FakeModel& m : s_models)
        EXPECT_TRUE(m.closed);
    EXPECT_TRUE(zones->map.visible[0].empty());
}

}  // namespace
