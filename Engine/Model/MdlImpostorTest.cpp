// Impostors: direction sectors and picture sizes, target sets shared by
// instances facing alike, the fade's start and its freezing, 200 far
// instances drawn as impostor quads on the recording back-end and drawn
// again, re-rendered, after a device reset.
#include "Engine/Model/MdlImpostor.h"

#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Model/MdlInstInt.h"
#include "Engine/Model/MdlInstTestUtil.h"

#include <gtest/gtest.h>

namespace {

// The third direction is about 1.12 long, so the class has to come out right for directions that
// are not normalised.
TEST(MdlImpostorMath, DirectionSectorsAndPictureSizes) {
    EXPECT_EQ(ImpostorDirectionClass(0, 1), 2u);
    EXPECT_EQ(ImpostorDirectionClass(1, 0), 4u);
    EXPECT_EQ(ImpostorDirectionClass(-1, -0.5f), 7u);
    struct Case {
        float r, t, b;
        uint32_t w, h;
    };
    // Width and height are chosen apart from each other: the second and third cases differ only in
    // t, where 40 gives a height of 32 and 60 gives 64 while the width stays 64.
    const Case kCases[] = {{36, 72, 0, 32, 32}, {100, 40, 0, 64, 32}, {100, 60, 0, 64, 64}, {20, 150, 0, 32, 64}};
    for (const Case& c : kCases) {
        uint32_t w, h;
        ImpostorPictureSize(c.r, c.t, c.b, &w, &h);
        EXPECT_EQ(w, c.w) << c.r << " " << c.t;
        EXPECT_EQ(h, c.h) << c.r << " " << c.t;
    }
}

class MdlImpostorTest : public MdlInstTest {
protected:
    void SetUp() override {
        MdlInstTest::SetUp();
        // The recording device reports what the OpenGL ES device does.
        GrDevSetMode(m_device, GR_MODE_HIDDEN);
        // The capability is in place before ImpostorStartup runs. If impostors still stay off, the
        // assertion below ends the test here, because the test bodies rely on instances having
        // one.
        GrDevSetModeMetric(m_device, GR_MODE_HIDDEN, GR_METRIC_CAPS, MDL_IMPOSTOR_CAPABILITY);
        GrModelInstall();
        ImpostorStartup(14, 256, 256);
        ASSERT_EQ(ImpostorsEnabled(), 1);
        m_path = Store("inst_arm");
        GrTransformIdentity(GR_TRANSFORM_PROJECTION);
        GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 50000, 1, GR_PERSPECTIVE_VERTICAL);
        GrTransformIdentity(GR_TRANSFORM_VIEW);
        GrTransformLookAt(GR_TRANSFORM_VIEW, {0, 0, 0}, {1, 0, 0}, {0, 0, -1});
        // The model code keeps a view of its own beside the graphics transforms, so both are set
        // to look from the origin along +x. The x of a test position is therefore roughly its
        // distance.
        ModelSetView(0, 0, 0, 1, 0, 0);
    }
    void TearDown() override {
        // The instances go before ImpostorShutdown, since destroying one still calls
        // ImpostorDestroy.
        for (HModel m : m_models)
            ModelClose(m);
        ImpostorShutdown();
        GrTransformIdentity(GR_TRANSFORM_PROJECTION);
        GrTransformIdentity(GR_TRANSFORM_VIEW);
        MdlInstTest::TearDown();
    }
    // ModelCreate takes only a position, so the facing is set by a second call, with -z as up. The
    // fixture keeps the handle and closes it in TearDown; tests must not close it themselves.
    HModel Add(const MathVec3& at, const MathVec3& forward = {0, 1, 0}) {
        HModel m = ModelCreate(m_path.c_str(), at, MODEL_CREATE_NO_SOUNDS, nullptr);
        ModelSetPosition(m, at, forward, {0, 0, -1});
        m_models.push_back(m);
        return m;
    }
    std::u16string m_path;
    std::vector<HModel> m_models;
};

TEST_F(MdlImpostorTest, InstancesFacingAlikeShareATargetSet) {
    // Seen from the origin the two are only about 0.6 degrees apart and both face +y, so they fall
    // into the same sector.
    HModel a = Add({5000, 0, 0}), b = Add({5000, 50, 0});
    const uint32_t ia = MdlLookup(a)->impostor, ib = MdlLookup(b)->impostor;
    ASSERT_TRUE(ia && ib);
    EXPECT_EQ(ImpostorGetTargetSet(ia), ImpostorGetTargetSet(ib));
    EXPECT_EQ(ImpostorTargetSetCount(ImpostorGetTargetSet(ia)), 2u);
    // A quarter turn from +y to +x. The shared set must lose one user, from 2 to 1, and the other
    // set must gain exactly one.
    ModelSetPosition(b, {5000, 50, 0}, {1, 0, 0}, {0, 0, -1});  // into another sector
    EXPECT_NE(ImpostorGetTargetSet(ia), ImpostorGetTargetSet(ib));
    EXPECT_EQ(ImpostorTargetSetCount(ImpostorGetTargetSet(ia)), 1u);
    EXPECT_EQ(ImpostorTargetSetCount(ImpostorGetTargetSet(ib)), 1u);
}

TEST_F(MdlImpostorTest, TheFadeStartsWhereTheInstanceIsAndFreezesOnRequest) {
    HModel far = Add({5000, 0, 0}), near = Add({100, 0, 0});
    Update(far, 0.01f);
    // Read after the far instance's update and before the near one's. The expected fade below thus
    // counts the ticks since the far instance was last updated, including those that pass during
    // the near one's update.
    const int32_t start = ModelGetClock();
    Update(near, 0.01f);
    EXPECT_EQ(ImpostorGetFade(MdlLookup(far)->impostor), MDL_IMPOSTOR_FULL_FADE);
    EXPECT_EQ(ImpostorGetFade(MdlLookup(near)->impostor), 0);
    // Moving the far one close: the fade runs down with the model clock.
    ModelSetPositionForward(far, {100, 0, 0}, {0, 1, 0});
    Update(far, 0.5f);
    const int32_t faded = MDL_IMPOSTOR_FULL_FADE - (ModelGetClock() - start);
    EXPECT_EQ(ImpostorGetFade(MdlLookup(far)->impostor), faded);
    Update(far, 0.5f, MODEL_UPDATE_KEEP_LOD);  // frozen
    EXPECT_EQ(ImpostorGetFade(MdlLookup(far)->impostor), faded);
}

TEST_F(MdlImpostorTest, FarInstancesDrawAsQuadsAgainAfterADeviceReset) {
    const uint32_t before = ImpostorRenderCount();
    // A grid of 20 columns and 10 rows: x runs from 4000 to 4380 and y from -200 to 160. It spans
    // about five degrees around the view axis, so the instances may lie in more than one sector.
    for (uint32_t i = 0; i < 200; ++i)
        Add({4000.0f + 20 * float(i % 20), -200.0f + 40 * float(i / 20), 0});
    std::vector<HGrModel> all;
    ModelTick(0.02f);
    for (HModel m : m_models) {
        std::vector<HGrModel> list;
        ModelUpdateRender(m, 0.02f, &list, 0);
        // The impostor's model must stand in for the instance's own, not be added to it.
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0], ImpostorGetModel(MdlLookup(m)->impostor));
        all.push_back(list[0]);
    }
    // The render counter is not reset between tests, so only the difference from the start counts.
    const uint32_t rendered = ImpostorRenderCount() - before;
    EXPECT_GE(rendered, 1u);
    EXPECT_LE(rendered, 8u);  // one picture per sector the instances lie in
    auto draws = [&] {
        // Drops what was recorded so far, picture rendering included, so that only the draws of
        // this call are counted. The flush comes before the second TakeCalls so that queued work
        // is in the record.
        TakeCalls();
        for (HGrModel m : all)
            GrModelCaptureTransform(m);
        GrDevDrawModels(m_device, uint32_t(all.size()), all.data(), 0);
        GrDevFlush(m_device);
        uint32_t n = 0;
        for (const auto& call : TakeCalls())
            for (const std::string& line : call)
                n += line.find("DRAW_INDEXED") != std::string::npos;
        return n;
    };
    EXPECT_EQ(draws(), 200u);
    GrDevReset(m_device);
    ModelTick(0.02f);  // the tick sees the reset and renders every picture again
    // Each picture is rendered once more, so 3 renders before the reset would make 6 in total.
    EXPECT_EQ(ImpostorRenderCount() - before, 2 * rendered);
    all.clear();
    for (HModel m : m_models) {
        std::vector<HGrModel> list;
        ModelUpdateRender(m, 0.02f, &list, 0);
        ASSERT_EQ(list.size(), 1u);
        all.push_back(list[0]);
    }
    EXPECT_EQ(draws(), 200u);
    // Near again: the model itself.
    ModelSetPositionOnly(m_models[0], {10, 0, 0});
    std::vector<HGrModel> list;
    // The switch back may take several frames of fading. The loop allows up to 200 frames of 0.02
    // s, 4 s in all, and stops as soon as the instance's own model heads the list.
    for (int frame = 0; frame < 200 && (list.empty() || list[0] != ModelGetGrModel(m_models[0])); ++frame) {
        list.clear();
        ModelTick(0.02f);
        ModelUpdateRender(m_models[0], 0.02f, &list, 0);
    }
    // Guards the list[0] below, which would be undefined on an empty list.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0], ModelGetGrModel(m_models[0]));
}

}  // namespace
