// Model instances: fixtures that give ready instances and broken ones the
// placeholder, shared data kept after its last user, level of detail, alpha
// and its material swaps, the clock and the view.
#include "Engine/Model/MdlInstInt.h"

#include "Base/Rtl/Time.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Model/MdlAnimData.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlSkeleton.h"
#include "Engine/Model/MdlInstTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TEST_F(MdlInstTest, FixturesAreReadyAndBrokenFilesGiveThePlaceholder) {
    struct Case {
        const char* fixture;  // null: a file id with nothing stored
        bool ready;
        uint32_t submodels;
    };
    const Case kCases[] = {
        {"inst_arm", true, 3},      {"inst_sword", true, 1}, {"box", true, 1},
        {"inst_onekey", false, 1},  // a bone track of one key
        {"collision", false, 1},    // no skeleton
        {nullptr, false, 1},
    };
    for (const Case& c : kCases) {
        const std::u16string path = c.fixture ? Store(c.fixture) : MdlTestIdPath(0x1004ff);
        HModel model = ModelCreate(path.c_str(), {1, 2, 3}, 0, nullptr);
        ASSERT_TRUE(model);
        EXPECT_EQ(ModelIsReady(model), c.ready ? 1 : 0) << (c.fixture ? c.fixture : "missing");
        EXPECT_EQ(GrModelGetSubmodelCount(ModelGetGrModel(model)), c.submodels);
        // A placeholder draws too: its cylinder, placed at the instance.
        const std::vector<HGrModel> list = Update(model, 0.01f);
        EXPECT_EQ(list.size(), 1u);
        EXPECT_EQ(ModelHasPose(model), c.ready ? 1 : 0);
        ModelClose(model);
    }
    EXPECT_TRUE(Logged("a track of one key"));
}

TEST_F(MdlInstTest, AGeosetOnABoneTheSkeletonLacksGivesThePlaceholder) {
    ContentModel model = TestModelFixture("inst_sword");
    model.fileId = 0x1004f1;
    model.geometry.sectionFlags = 1;  // group numbers in every vertex
    ContentModelGeoset& geoset = model.geometry.geosets[0];
    geoset.groupVertices = {uint16_t(geoset.vertices.size())};
    geoset.groupTransforms = {1};
    geoset.transformIndices = {200};  // the sword has one bone
    HModel instance = ModelCreateSimple(StoreModel(model).c_str(), {0, 0, 0});
    EXPECT_EQ(ModelIsReady(instance), 0);
    EXPECT_TRUE(Logged("a part transform its skeleton does not pose"));
    ModelClose(instance);
}

TEST_F(MdlInstTest, AnEmptyExpandedStreamGivesThePlaceholder) {
    TestModelWriteStream(0x1004f0, MODEL_STREAM_EXPANDED, {});
    HModel model = ModelCreateSimple(MdlTestIdPath(0x1004f0).c_str(), {0, 0, 0});
    EXPECT_EQ(ModelIsReady(model), 0);
    EXPECT_EQ(Update(model, 0.01f).size(), 1u);
    ModelClose(model);
}

TEST_F(MdlInstTest, InstancesShareTheirFileAndItOutlivesThemForASecond) {
    ModelSetKeepUnused(true);
    const std::u16string path = Store("inst_arm");
    HModel a = ModelCreateSimple(path.c_str(), {0, 0, 0});
    HModel b = ModelCreateSimple(path.c_str(), {5, 0, 0});
    EXPECT_EQ(MdlLookup(a)->m_geom, MdlLookup(b)->m_geom);
    EXPECT_EQ(MdlLookup(a)->m_skel, MdlLookup(b)->m_skel);
    EXPECT_EQ(MdlLookup(a)->m_geom->m_instanceCount, 2u);
    ModelClose(a);
    ModelClose(b);
    EXPECT_EQ(ModelGetInstanceCount(), 0u);
    EXPECT_TRUE(ModelDataIsLoaded(MODEL_DATA_GEOMETRY, path.c_str()));
    const uint32_t now = TimeGetMs();
    ModelDataSweep(now - 1);  // not expired yet
    EXPECT_TRUE(ModelDataIsLoaded(MODEL_DATA_GEOMETRY, path.c_str()));
    ModelDataSweep(now + 1001);
    EXPECT_FALSE(ModelDataIsLoaded(MODEL_DATA_GEOMETRY, path.c_str()));
    ModelSetKeepUnused(false);
}

TEST_F(MdlInstTest, WithoutKeepUnusedTheLastInstanceTakesTheDataAlong) {
    const std::u16string path = Store("inst_sword");
    HModel a = ModelCreateSimple(path.c_str(), {0, 0, 0});
    ModelClose(a);
    EXPECT_FALSE(ModelDataIsLoaded(MODEL_DATA_GEOMETRY, path.c_str()));
}

TEST_F(MdlInstTest, BlitTexturesAreTheInstancesOwnAndNullEntriesStayEmpty) {
    const std::u16string path = Store("inst_sword");
    const HGrTexture none[MODEL_NUM_TEX_BLITIDS] = {};
    HModel model = ModelCreate(path.c_str(), {0, 0, 0}, 0, none);
    for (uint32_t slot = 0; slot < MODEL_NUM_TEX_BLITIDS; ++slot) {
        HGrTexture mine = reinterpret_cast<HGrTexture>(1), source = reinterpret_cast<HGrTexture>(1);
        ModelGetBlitTexture(model, slot, &mine, &source);
        EXPECT_EQ(mine, nullptr);
        EXPECT_EQ(source, nullptr);
    }
    EXPECT_DEATH(ModelGetBlitTexture(model, 6, nullptr, nullptr), "blitTexId < MODEL_NUM_TEX_BLITIDS");
    ModelClose(model);
}

TEST_F(MdlInstTest, LevelOfDetailSwitchesAtItsThresholds) {
    // The sword's cylinder: radius 1, top 6, bottom 0, so its size is 6 and
    // the metric d2 x 72 / 6 = 12 d2: 250000 at d2 = 20833.3, 1562500 at
    // 130208.3.
    const std::u16string path = Store("inst_sword");
    HModel model = ModelCreateSimple(path.c_str(), {0, 0, 0});
    ModelInstance* m = MdlLookup(model);
    struct Case {
        float d2;
        uint32_t level;
    };
    const Case kCases[] = {{0, 1}, {20833, 1}, {20834, 2}, {130208, 2}, {130209, 4}, {20000, 1}};
    for (const Case& c : kCases) {
        ModelSetPositionOnly(model, {std::sqrt(c.d2), 0, 0});
        Update(model, 0.01f);
        EXPECT_EQ(m->renderState & MODEL_RENDER_LOD_MASK, c.level) << c.d2;
    }
    // The boundaries themselves, on a model of the default size 72 (metric =
    // d2): exactly 250000 is level 2, exactly 1562500 level 4.
    m->m_skel->m_cylinders[0][0] = 36;
    m->m_skel->m_cylinders[0][1] = 72;
    m->m_skel->m_cylinders[0][2] = 0;
    ModelSetPositionOnly(model, {500, 0, 0});
    EXPECT_EQ(MdlLodLevel(m), 2u);
    ModelSetPositionOnly(model, {499.99f, 0, 0});
    EXPECT_EQ(MdlLodLevel(m), 1u);
    ModelSetPositionOnly(model, {1250, 0, 0});
    EXPECT_EQ(MdlLodLevel(m), 4u);
    // Twice as tall: level 1 reaches about 707 units.
    m->m_skel->m_cylinders[0][1] = 144;
    ModelSetPositionOnly(model, {706, 0, 0});
    EXPECT_EQ(MdlLodLevel(m), 1u);
    ModelSetPositionOnly(model, {708, 0, 0});
    EXPECT_EQ(MdlLodLevel(m), 2u);
    ModelAddFullLodRef(1);
    EXPECT_EQ(MdlLodLevel(m), 1u);
    ModelAddFullLodRef(0);
    ModelClose(model);
}

TEST_F(MdlInstTest, CurrentAlphaSwapsMaterialsOnlyAcrossOpaque) {
    const std::u16string path = Store("inst_sword");
    HModel model = ModelCreateSimple(path.c_str(), {0, 0, 0});
    ModelInstance* m = MdlLookup(model);
    HGrMaterial opaque = MdlSetMaterial(m->m_iOpaqueMtls, 0), translucent = MdlSetMaterial(m->translucentMtls, 0);
    ASSERT_NE(opaque, translucent);
    auto materialOf = [&] { return GrModelGetSubmodelMaterial(m->m_grModel, 0); };
    const CGrMaterial* opaqueId = materialOf();
    EXPECT_EQ(opaqueId, GrMaterialLookup(opaque));
    MdlApplyAlpha(m, 200, MDL_ALPHA_CURRENT);
    const CGrMaterial* translucentId = materialOf();
    EXPECT_EQ(translucentId, GrMaterialLookup(translucent));
    MdlApplyAlpha(m, 100, MDL_ALPHA_CURRENT);
    EXPECT_EQ(materialOf(), translucentId);
    MdlApplyAlpha(m, 255, MDL_ALPHA_CURRENT);
    EXPECT_EQ(materialOf(), opaqueId);
    // An instance at alpha 0 animates but is not drawn.
    ModelSetAlpha(model, 0);
    EXPECT_TRUE(Update(model, 0.01f).empty());
    EXPECT_EQ(ModelGetAlpha(model, true), 0u);
    ModelClose(model);
}

TEST_F(MdlInstTest, ClockTruncatesAndTheViewIgnoresAVerticalDirection) {
    ModelSetClock(-5);
    ModelTick(0.000004f);
    EXPECT_EQ(ModelGetClock(), -5);
    ModelSetClock(INT32_MAX);
    ModelTick(0.5f);
    EXPECT_EQ(ModelGetClock(), INT32_MIN + 49999);  // wraps like a tick count
    ModelSetView(0, 0, 0, 1, 0, 0);
    const MdlView before = MdlCurrentView();
    ModelSetView(7, 8, 9, 0, 0, -1);
    const MdlView& after = MdlCurrentView();
    EXPECT_EQ(after.position.x, 7.0f);
    EXPECT_EQ(memcmp(before.full, after.full, sizeof before.full), 0);
    EXPECT_EQ(memcmp(before.upright, after.upright, sizeof before.upright), 0);
    ModelPushView();
    ModelSetView(1, 1, 1, 0, 1, 0);
    ModelPopView();
    EXPECT_EQ(MdlCurrentView().position.x, 7.0f);
    EXPECT_DEATH(ModelPopView(), "s_modelView.Count");
}

TEST_F(MdlInstTest, PlacementRejectsNonUnitVectorsAndAForwardOnlyOneIsMadeUnit) {
    const std::u16string path = Store("inst_sword");
    HModel model = ModelCreateSimple(path.c_str(), {0, 0, 0});
    ModelInstance* m = MdlLookup(model);
    ModelSetPosition(model, {1, 2, 3}, {0, 2, 0}, {0, 0, -1});
    EXPECT_TRUE(Logged("ModelSetPosition: Invalid forward"));
    EXPECT_EQ(m->forward.y, 1.0f);
    // A forward-only placement makes a forward of another length a unit
    // one, and keeps the orientation it has for one with no way along the
    // ground; the position is taken either way.
    struct Case {
        MathVec3 forward, expect;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const Case kCases[] = {
        {{0, 2, 0}, {0, 1, 0}},
        {{0.3f, -0.4f, 0}, {0.6f, -0.8f, 0}},
        {{1, 0, 0}, {1, 0, 0}},           // unit: as it is
        {{0, 0, 0}, {1, 0, 0}},           // refused: the last one kept
        {{1e-9f, 0, 0}, {1, 0, 0}},
        {{0, 0, 1}, {1, 0, 0}},           // straight up
        {{0, 0, -3}, {1, 0, 0}},
        {{nan, 1, 0}, {1, 0, 0}},
        {{inf, 0, 0}, {1, 0, 0}},
        {{0, -1e-3f, 0}, {0, -1, 0}},     // short but with a direction
    };
    float x = 0;
    for (const Case& c : kCases) {
        x += 1;
        ModelSetPositionForward(model, {x, 2, 3}, c.forward);
        const std::string name = std::to_string(c.forward.x) + "," + std::to_string(c.forward.y) + "," +
                                 std::to_string(c.forward.z);
        EXPECT_EQ(ModelGetPosition(model).x, x) << name;
        EXPECT_NEAR(m->forward.x, c.expect.x, 1e-6f) << name;
        EXPECT_NEAR(m->forward.y, c.expect.y, 1e-6f) << name;
        EXPECT_NEAR(m->forward.z, c.expect.z, 1e-6f) << name;
        EXPECT_TRUE(ModelGetFlags(model) & MODEL_FLAG_ORIENTED) << name;
    }
    EXPECT_TRUE(Logged("ModelSetPosition: Invalid forward(0.000000,0.000000,0.000000); the model keeps"));
    // The placement rows of a turned, scaled model.
    float rows[3][4];
    ModelPlacementRows({1, 2, 3}, {1, 0, 0}, {0, 0, -1}, 2, rows);
    const float expect[3][4] = {{0, 2, 0, 1}, {-2, 0, 0, 2}, {0, 0, 2, 3}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(rows[r][c] + 0.0f, expect[r][c]) << r << c;
    ModelClose(model);
}

TEST_F(MdlInstTest, VariantIdsAndTheDisplayModeChangeTheSet) {
    const std::u16string path = Store("inst_sword");
    HModel model = ModelCreateSimple(path.c_str(), {0, 0, 0});
    ModelInstance* m = MdlLookup(model);
    ModelMtls* plain = m->m_iOpaqueMtls;
    ASSERT_TRUE(plain);
    ModelAddVariantId(model, 7);
    EXPECT_EQ(m->variantIds[0], 7);
    EXPECT_EQ(m->m_iOpaqueMtls->variantKey, ModelVariantKey(m->variantIds));
    ModelAddVariantId(model, 7);  // already there: nothing
    ModelRemoveVariantId(model, 7);
    EXPECT_EQ(m->m_iOpaqueMtls, plain);  // the released set is found again
    // Complexity: one geoset colours it (204, 255, 204).
    EXPECT_EQ(ModelSetDisplayMode(model, 3), 0);
    EXPECT_EQ(ModelSetDisplayMode(model, 2), 1);
    EXPECT_TRUE(ModelGetFlags(model) & MODEL_FLAG_OPAQUE_ONLY);
    EXPECT_EQ(ModelComplexityColor(m->m_geom), 0xffccffccu);
    EXPECT_EQ(ModelSetDisplayMode(model, 0), 1);
    EXPECT_EQ(m->m_iOpaqueMtls, plain);
    ModelClose(model);
    // Not ready: variant ids are ignored.
    HModel broken = ModelCreateSimple(Store("inst_onekey").c_str(), {0, 0, 0});
    ModelAddVariantId(broken, 3);
    EXPECT_EQ(MdlLookup(broken)->variantIds[0], 0);
    ModelClose(broken);
}

TEST_F(MdlInstTest, CloudsStepWithTheGatheredTimeAndEmitFromTheHand) {
    const std::u16string path = Store("inst_arm");
    HModel model = ModelCreate(path.c_str(), {0, 0, 0}, MODEL_CREATE_NO_SOUNDS, nullptr);
    ModelInstance* m = MdlLookup(model);
    ASSERT_EQ(m->clouds.size(), 1u);
    EXPECT_EQ(GrModelGetSubmodelCount(m->m_grModel), 3u);  // two geosets and the cloud
    Update(model, 0.003f);  // 300 ticks: gathered
    EXPECT_EQ(m->cloudTime, 300);
    Update(model, 0.003f);  // 600: stepped once
    EXPECT_EQ(m->cloudTime, 0);
    for (int frame = 0; frame < 30; ++frame)
        Update(model, 1.0f / 30);
    EXPECT_TRUE(ModelGetFlags(model) & MODEL_FLAG_CLOUDS_ACTIVE);
    // Stopping the emitters: the particles live on at most their lifetime.
    const float left = ModelGetEmitterLifetime(model, true);
    EXPECT_GT(left, 0.0f);
    EXPECT_LE(left, 1.0f);
    ModelClose(model);
}

TEST_F(MdlInstTest, MaterialConstantsFollowTheirTracks) {
    const std::u16string path = Store("inst_sword");
    HModel model = ModelCreateSimple(path.c_str(), {0, 0, 0});
    ModelInstance* m = MdlLookup(model);
    // A scalar track (set C) of id 77 from 0 to 1 over a second, and a
    // constant of the sword's material that follows it on the model clock.
    auto anim = std::make_shared<MdlAnimData>(*m->m_skel->m_anim);
    MdlAnimValueTrack track{77, {2, uint32_t(anim->times.size()), uint32_t(anim->values.size())}};
    anim->times.insert(anim->times.end(), {0, 100000});
    anim->values.insert(anim->values.end(), {0.0f, 1.0f});
    anim->tracks[MDL_TRACKS_C].push_back(track);
    m->m_skel->m_anim = anim;
    m->m_geom->m_consts.push_back({77, 0x2, 123, "glow"});
    ModelMtls* set = m->m_iOpaqueMtls;
    set->animFirst[0] = uint32_t(set->animIndices.size());
    set->animIndices.push_back(uint32_t(m->m_geom->m_consts.size() - 1));
    set->animEnd[0] = uint32_t(set->animIndices.size());
    m->flags |= MODEL_FLAG_CONSTANT_ANIMS | MODEL_FLAG_ANIMATED;
    ModelSetClock(125000);  // a quarter into the second loop
    std::vector<HGrModel> list;
    ModelUpdateRender(model, 0, &list, 0);
    float value[4] = {};
    ASSERT_TRUE(GrModelGetSubmodelConstant(m->m_grModel, 0, 123, value));
    for (float v : value)
        EXPECT_FLOAT_EQ(v, 0.25f);
    ModelClose(model);
}

TEST_F(MdlInstTest, AVisibilityTrackSwitchesItsGeosetWithTheSequence) {
    // The arm's box (geoset 1) is shown while the key index of its track is
    // odd: from 1 s to 1.5 s of the time line (sequence 300 runs 1.5 to 2 s,
    // sequence 200 1 to 1.5 s).
    const std::u16string path = Store("inst_arm");
    HModel model = ModelCreate(path.c_str(), {0, 0, 0}, MODEL_CREATE_NO_SOUNDS, nullptr);
    const HGrModel gr = ModelGetGrModel(model);
    struct Case {
        uint32_t seq;
        uint32_t shown;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 0}, Case{1, 1}}) {
        ModelPlaySequence(model, c.seq, MDL_PLAY_NO_FADE | MDL_PLAY_FROZEN);
        Update(model, 0.01f);
        EXPECT_EQ(GrModelGetSubmodelFlagsAt(gr, 1), c.shown) << c.seq;
        EXPECT_EQ(GrModelGetSubmodelFlagsAt(gr, 0), 1u);
    }
    ModelClose(model);
}

}  // namespace
