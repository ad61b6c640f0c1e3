// The world's objects drawn by the OpenGL ES device off screen (an EGL
// pbuffer on Mesa's software rasteriser), against their references in
// Game/AgentView/TestData: a dropped item lying with its glow; views near,
// half faded and gone with a ghost and the compass's flags; a character
// with its silhouette shadow beside one with a blob; footprints up a
// slope; an arrow halfway along its arc with the ribbon it trails. To renew a reference after an intended change: run with
// HM_AV_PICTURE_DUMP=/tmp, then
// convert /tmp/NAME.ppm PNG24:Game/AgentView/TestData/NAME.png
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Gr/Gles3/GlPictureTestUtil.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Model/MdlData.h"
#include "Engine/Model/MdlInst.h"
#include "Engine/Model/MdlMaterialSet.h"
#include "Engine/Model/MdlTestUtil.h"
#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvFootprint.h"
#include "Game/AgentView/AvGhost.h"
#include "Game/AgentView/AvItem.h"
#include "Game/AgentView/AvManager.h"
#include "Game/AgentView/AvModelTestUtil.h"
#include "Game/AgentView/AvProj.h"
#include "Game/AgentView/AvShadow.h"
#include "Game/AgentView/AvShadowTarget.h"
#include "Game/AgentView/AvStreak.h"
#include "Game/AgentView/AvWorldTestUtil.h"
#include "Tools/Content/ContentModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr uint32_t kWidth = 160, kHeight = 120;
constexpr uint32_t kBackground = 0xff203040;
constexpr uint32_t kItemModel = 0x100900;

AvItemData s_item;

class AvPictureTest : public GlPictureTest {
protected:
    AvPictureTest() : GlPictureTest(kWidth, kHeight, "HM_AV_PICTURE_DUMP") {}
    void SetUp() override {
        GlPictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_archive.Made());
        ModelSetClock(0);
        ModelSetView(0, 0, 0, 0, 1, 0);
        ModelAddMtlReadyRef(true);
        world.Install();
        AvInit(AV_MAP_GAME);
        AvSetCamera({-200, 0, -100}, {0, 0, 0});
        GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 2000, float(kWidth) / float(kHeight),
                               GR_PERSPECTIVE_VERTICAL);
        // The world's up is -z.
        GrTransformLookAt(GR_TRANSFORM_VIEW, {-200, 0, -100}, {0, 0, -10}, {0, 0, -1});
    }
    void TearDown() override {
        if (AvIsRunning())
            AvShutdown();
        AvItemSetWorld(AvItemWorld{});
        ModelAddMtlReadyRef(false);
        ModelShutdown();
        ModelDataShutdown();
        GlPictureTest::TearDown();
    }
    void Draw(const std::vector<HGrModel>& list) {
        DrawModels(uint32_t(list.size()), list.data(), kBackground);
    }

    TestDefaultArchive m_archive{"hm-avpicture"};
    AvFakeWorld world;
};

TEST_F(AvPictureTest, ADroppedItemLiesInItsGlow) {
    TestModelStore(AvTestBoxModel(kItemModel, 16));
    TestModelStore(AvTestBoxModel(AV_ITEM_GLOW_MODEL, 40));
    AvItemWorld w;
    w.itemData = [](uint32_t, AvItemData* out) {
        *out = s_item;
        return true;
    };
    AvItemSetWorld(w);
    s_item = {kItemModel, 1, 0};
    world.agents[5] = AvFakeAgent{};
    ASSERT_TRUE(AvCreateItem(5, 77));
    std::vector<HGrModel> list;
    ModelTick(0.1f);
    AvUpdate(0.1f);
    AvRender(0.1f, &list, nullptr, nullptr);
    ASSERT_EQ(list.size(), 2u);  // the item and its glow
    Draw(list);
    EXPECT_GT(kWidth * kHeight - CountNear(kBackground, 8), 500u) << "nothing on the picture";
    ExpectReference("Game/AgentView/TestData/AvDroppedItem.png");
}

// The camera 150 above the ground looks down the x axis; the far plane lies
// past the views' reach. Returns the eye.
MathVec3 LookDownTheXAxis() {
    const MathVec3 eye = {0, 0, -150};
    AvSetCamera(eye, {1, 0, -150});
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 0.9f, 6000, float(kWidth) / float(kHeight),
                           GR_PERSPECTIVE_VERTICAL);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformLookAt(GR_TRANSFORM_VIEW, eye, {1000, 0, -40}, {0, 0, -1});
    return eye;
}

// The pick ray and the screen through the camera the picture is drawn with.
void UseTheDrawingCamera() {
    AvWorld w = AvGetWorld();
    w.screenRay = [](MathVec2 screen, MathVec3* nearPoint, MathVec3* farPoint) {
        *nearPoint = GrTransformUnproject(screen.x, screen.y, false);
        *farPoint = GrTransformUnproject(screen.x, screen.y, true);
        return true;
    };
    AvSetWorld(w);
}

// Views at 600, at 4900 (half faded) and past 5000 (gone), a ghost that
// follows a moving view and the eight flags on the ground; the pointer over
// each drawn view picks it.
TEST_F(AvPictureTest, ViewsFadeWithDistanceAmongAGhostAndTheFlags) {
    constexpr uint32_t kNear = 0x100901, kFar = 0x100902, kGhost = 0x100903;
    const std::string seq = "sequence 1 0 100000 0 0 0 1\n";
    TestModelStore(AvTestBoxModel(kNear, 40, seq));
    TestModelStore(AvTestBoxModel(kFar, 400, seq));
    TestModelStore(AvTestBoxModel(kGhost, 24, seq));
    for (int f = 0; f < 4; ++f)
        TestModelStore(TestModelFixture("flag_marker_" + std::to_string(f)));

    LookDownTheXAxis();
    UseTheDrawingCamera();

    auto make = [&](uint32_t agent, uint32_t file, float x, float y) {
        world.agents[agent] = AvFakeAgent{};
        world.agents[agent].point = {x, y, 0, 0};
        if (!file) {
            EXPECT_TRUE(AvCreateModelView(agent, AV_KIND_CHAR, nullptr));
            return;
        }
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(file, path);
        HModel model = ModelCreate(path, {x, y, 0}, MODEL_CREATE_NO_IMPOSTOR, nullptr);
        ModelPlaySequence(model, 0, 2);
        EXPECT_TRUE(AvCreateModelView(agent, AV_KIND_CHAR, model));
        ModelClose(model);
    };
    // 4900 and 5100 from the eye, which stands 150 above the ground, 900
    // to the side.
    const float at4900 = std::sqrt(4900.0f * 4900.0f - 150.0f * 150.0f - 900.0f * 900.0f);
    const float at5100 = std::sqrt(5100.0f * 5100.0f - 150.0f * 150.0f - 900.0f * 900.0f);
    make(1, 0, 600, -110);  // a view without a model: its ghost shows where it is
    make(2, kNear, 600, 110);
    make(3, kFar, at4900, -900);
    make(4, kFar, at5100, 900);
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(kGhost, path);
    AvGhost* ghost =
        AvGhostCreate(path, 0, std::numeric_limits<float>::infinity(), {0, 0, 0}, GHOST_FLAG_NO_PRELOAD);
    ASSERT_NE(ghost, nullptr);
    AvGhostFollow(ghost, 1);
    for (uint32_t f = 0; f < AV_FLAGS; ++f)
        ASSERT_TRUE(AvFlagSet(f, AvAgentPoint{450, -210 + 60 * float(f), 0, 0}));

    // View 1 walks 60 to the right; the ghost goes with it.
    std::vector<HGrModel> list;
    for (int frame = 0; frame <= 6; ++frame) {
        world.agents[1].point.y = -170 + 10 * float(frame);
        list.clear();
        ModelTick(0.05f);
        AvUpdate(0.05f);
        AvRender(0.05f, &list, nullptr, nullptr);
    }
    EXPECT_FLOAT_EQ(ghost->pos.y, -110);
    EXPECT_EQ(ManagerFindAgent(1)->Opacity(), 255);
    EXPECT_EQ(ManagerFindAgent(3)->Opacity(), 102);
    EXPECT_EQ(ManagerFindAgent(4)->Opacity(), 0);
    EXPECT_FALSE(ManagerFindAgent(4)->Flags() & AV_FLAG_DRAWN);
    Draw(list);
    ExpectReference("Game/AgentView/TestData/AvViewsAndFlags.png");

    // The pixel at each view's middle shows it, and the pointer there picks it.
    for (uint32_t agent : {2u, 3u}) {
        const AvAgent* view = ManagerFindAgent(agent);
        MathVec3 middle = view->Pos();
        middle.z -= view->Height() * 0.5f;
        const MathVec2 screen = GrTransformProjectPoint(middle);
        const uint32_t px = uint32_t((screen.x + 1) * 0.5f * float(kWidth));
        const uint32_t py = uint32_t((1 - screen.y) * 0.5f * float(kHeight));
        ASSERT_LT(px, kWidth) << agent;
        ASSERT_LT(py, kHeight) << agent;
        EXPECT_NE(Pixel(px, py), kBackground) << agent;
        EXPECT_EQ(AvPick(0xFFFFFFFFu, screen), agent);
    }
    // Where the gone view stands, nothing is picked.
    const MathVec2 gone = GrTransformProjectPoint({at5100, 900, -200});
    EXPECT_EQ(AvPick(0xFFFFFFFFu, gone), 0u);
}

// A beam: a lightning ghost that follows one view and stretches to a second,
// its bolts from the first view's middle to the second's (the ghost model's
// attachment key names no point of the views' boxes, so their middles are
// taken).
TEST_F(AvPictureTest, ABeamStretchesBetweenTwoViews) {
    constexpr uint32_t kBox = 0x100905, kBeam = 0x100906;
    const std::string seq = "sequence 1 0 100000 0 0 0 1\n";
    TestModelStore(AvTestBoxModel(kBox, 30, seq));
    ContentModel beam;
    std::string error;
    ASSERT_TRUE(ContentModelParse(R"(model beam 0x100906
textures 0x100100
geometry sig=0x81 vis=0x82
layered blend=0 shading=0 value=0 ps=0
shader flags=0x1 set=0 op=0 tex=0
lightning 0 1 flags=2 width=6
skeleton sig=0x81 vis=0x82 depth=1 value=0x6a000000
cylinder 0 2 10 0
point 0x61000000 0 0 0 0 0
point 0x62000000 0 0 0 0 0
bone 0 0 0 0x200
sequence 100 0 100000 0 0 0 1
)",
                                  &beam, &error))
        << error;
    TestModelStore(beam);

    const MathVec3 eye = LookDownTheXAxis();
    ModelSetView(eye.x, eye.y, eye.z, 1, 0, 0);  // the models' viewer: the bolts face it
    for (uint32_t agent : {1u, 2u}) {
        const float y = agent == 1 ? -120.0f : 120.0f;
        world.agents[agent] = AvFakeAgent{};
        world.agents[agent].point = {500, y, 0, 0};
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(kBox, path);
        HModel model = ModelCreate(path, {500, y, 0}, MODEL_CREATE_NO_IMPOSTOR, nullptr);
        ModelPlaySequence(model, 0, 2);
        ASSERT_TRUE(AvCreateModelView(agent, AV_KIND_CHAR, model));
        ModelClose(model);
    }
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(kBeam, path);
    AvGhost* ghost =
        AvGhostCreate(path, 0, std::numeric_limits<float>::infinity(), {0, 0, 0}, GHOST_FLAG_NO_PRELOAD);
    ASSERT_NE(ghost, nullptr);
    AvGhostFollow(ghost, 1);
    AvGhostSetBeam(ghost, 2);

    std::vector<HGrModel> list;
    for (int frame = 0; frame <= 6; ++frame) {
        list.clear();
        ModelTick(0.05f);
        AvUpdate(0.05f);
        AvRender(0.05f, &list, nullptr, nullptr);
    }
    Draw(list);

    // Between the two boxes, along the line through their middles, the
    // bolts cover pixels the boxes do not.
    const MathVec2 a = GrTransformProjectPoint({500, -60, -15}), b = GrTransformProjectPoint({500, 60, -15});
    const uint32_t y = uint32_t((1 - (a.y + b.y) * 0.5f) * 0.5f * float(kHeight));
    const uint32_t xa = uint32_t((a.x + 1) * 0.5f * float(kWidth)),
                   xb = uint32_t((b.x + 1) * 0.5f * float(kWidth));
    const uint32_t x0 = std::min(xa, xb), x1 = std::max(xa, xb);
    ASSERT_LT(x0 + 10, x1) << "the boxes stand apart on the picture";
    unsigned lit = 0;
    for (uint32_t x = x0; x <= x1; ++x)
        for (uint32_t dy = 0; dy < 9 && y + dy >= 4; ++dy)
            lit += Pixel(x, y + dy - 4) != kBackground;
    EXPECT_GT(lit, (x1 - x0) / 2) << "no beam between the views";
    ExpectReference("Game/AgentView/TestData/AvBeam.png");
}

// Two characters on a grey ground with one silhouette texture (quality 2):
// the priority one draws its box into the texture from the sun, and the
// ground under it shows that shape stretched away from the sun; the other
// has a round blob. The overlays are drawn here as the map would lay them:
// a quad of the silhouette's rectangle and a disc of the blob's size, each
// darkening the ground where its texture is white.
TEST_F(AvPictureTest, ACharacterCastsItsSilhouetteBesideABlob) {
    constexpr uint32_t kFigure = 0x100904;
    // A figure with its arms out: a post 56 tall and a crossbar 44 wide.
    ContentModel figure;
    std::string error;
    char text[640];
    snprintf(text, sizeof text,
             "model m 0x%x\ntextures 0x100100\ngeometry sig=0x10 vis=0x20 class=0\n"
             "layered blend=0 shading=0 value=0 ps=0\nshader flags=0x1 set=0 op=0 tex=0\n"
             "geoset material=0 sets=1\nbox -6 -6 0 6 6 -56\nbox -4 -22 -34 4 22 -44\n"
             "skeleton sig=0x10 vis=0x20 flags=0x2\ncylinder 1 22 56 0\nbone 0 0 0 0\n"
             "sequence 1 0 100000 0 0 0 1\n",
             kFigure);
    ASSERT_TRUE(ContentModelParse(text, &figure, &error)) << error;
    TestModelStore(figure);
    ASSERT_TRUE(GrDevGetMetric(nullptr, GR_METRIC_CAPS) & AV_SHADOW_RENDER_TARGET_CAPS);
    AvShadowSetEnabled(true);
    AvShadowSetQuality(2);
    ASSERT_EQ(AvShadowTargetCount(), 1u);

    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 0.9f, 2000, float(kWidth) / float(kHeight),
                           GR_PERSPECTIVE_VERTICAL);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformLookAt(GR_TRANSFORM_VIEW, {-120, -260, -220}, {30, 0, 0}, {0, 0, -1});

    const MathVec3 at[2] = {{0, -55, 0}, {0, 55, 0}};
    HModel models[2] = {};
    AvShadow* shadows[2] = {};
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(kFigure, path);
    for (int i = 0; i < 2; ++i) {
        models[i] = ModelCreate(path, at[i], MODEL_CREATE_NO_IMPOSTOR, nullptr);
        ASSERT_TRUE(models[i]);
        ModelPlaySequence(models[i], 0, 2);
        shadows[i] = AvShadowCreate(models[i], at[i], i == 0);
        ASSERT_NE(shadows[i], nullptr);
    }
    ASSERT_GE(AvShadowGetTexIndex(shadows[0]), 0);
    ASSERT_EQ(AvShadowGetTexIndex(shadows[1]), -1);

    std::vector<HGrModel> list;
    for (int frame = 0; frame < 3; ++frame) {
        list.clear();
        ModelTick(0.05f);
        for (int i = 0; i < 2; ++i) {
            bool drawn = false;
            AvShadowUpdate(shadows[i], models[i], at[i], 0, 0.05f, 300, &drawn);
            EXPECT_EQ(drawn, i == 0);
            ModelUpdateRender(models[i], drawn ? 0.0f : 0.05f, &list, 0);
        }
    }
    const AvFakeOverlay& silhouette = world.overlays[AvShadowGetOverlay(shadows[0]) - 1];
    const AvFakeOverlay& blob = world.overlays[AvShadowGetOverlay(shadows[1]) - 1];
    ASSERT_NE(silhouette.texture, nullptr);
    EXPECT_EQ(blob.texture, nullptr);

    // The ground, then the two shadows just above it (the world's up is -z).
    const uint32_t grey = 0xffa0a0a0, white = 0xffffffff;
    std::vector<HGrModel> scene;
    HGrGeoset ground = GrBuildQuadGeoset({-400, -400, 400, 400}, 0, 1);
    HGrMaterial groundMaterial = GrBuildSolidColorMaterialSimple(&grey);
    scene.push_back(GrBuildWorldModel(1, &ground, &groundMaterial));
    const uint32_t darken = GR_TEXOP_MODULATE_INV;
    HGrTexture shapeTexture = silhouette.texture;
    const MathRect r = silhouette.rect;
    HGrGeoset shape = GrBuildQuadGeoset({silhouette.point.x + r.x0, silhouette.point.y + r.y0,
                                         silhouette.point.x + r.x1, silhouette.point.y + r.y1},
                                        -0.5f, 1);
    HGrMaterial shapeMaterial =
        GrMaterialCreate(1, &shapeTexture, &darken, nullptr, nullptr, nullptr, 0, GR_SORT_DEFAULT);
    scene.push_back(GrBuildWorldModel(1, &shape, &shapeMaterial));
    HGrTexture blobTexture = GrBuildSolidColorTexture(&white);
    HGrGeoset disc = GrBuildDiscGeoset({blob.point.x, blob.point.y, -0.5f}, blob.size, 24, 1);
    HGrMaterial discMaterial =
        GrMaterialCreate(1, &blobTexture, &darken, nullptr, nullptr, nullptr, 0, GR_SORT_DEFAULT);
    GrTextureClose(blobTexture);
    scene.push_back(GrBuildWorldModel(1, &disc, &discMaterial));
    for (HGrModel m : scene)
        ASSERT_NE(m, nullptr);
    scene.insert(scene.end(), list.begin(), list.end());
    Draw(scene);
    // Where the crossbar's shadow falls, 39 / tan(40 degrees) from the foot
    // away from the sun, the ground is dark; the blob does not reach there.
    auto pixelAt = [&](MathVec3 point) {
        const MathVec2 screen = GrTransformProjectPoint(point);
        return Pixel(uint32_t((screen.x + 1) * 0.5f * float(kWidth)),
                     uint32_t((1 - screen.y) * 0.5f * float(kHeight)));
    };
    EXPECT_LT(pixelAt({46, -55 + 15, 0}) & 0xff, 0x40u);
    EXPECT_GT(pixelAt({46, 55 + 15, 0}) & 0xff, 0x90u);
    for (size_t i = 0; i < 3; ++i)
        GrModelClose(scene[i]);
    for (int i = 0; i < 2; ++i) {
        AvShadowClose(shadows[i]);
        ModelClose(models[i]);
    }
    AvShadowSetEnabled(false);
    AvShadowSetQuality(AV_SHADOW_DEFAULT_QUALITY);
    ExpectReference("Game/AgentView/TestData/AvShadows.png");
}

}  // namespace

namespace {

// A walk up a slope that rises along x and across a terrain line: the
// footprints (twice the usual size) lie on the slope, each foot's print cut
// where the line crosses it.
TEST_F(AvPictureTest, FootprintsClimbASlope) {
    world.slope = {-0.4f, 0};  // the ground rises (smaller z) along x
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 0.9f, 2000, float(kWidth) / float(kHeight),
                           GR_PERSPECTIVE_VERTICAL);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformLookAt(GR_TRANSFORM_VIEW, {-60, 10, -90}, {60, 100, -24}, {0, 0, -1});
    AvSetCamera({-60, 10, -90}, {60, 100, -24});
    uint32_t laid = 0;
    for (int step = 0; step < 10; ++step) {
        const float x = 10 + 13 * float(step), y = (step & 1) ? 107.0f : 93.0f;
        const float z = -0.4f * x;
        laid += AvFootprintAdd(AvAgentPoint{x, y, 0, 4}, {x, y, z}, {1, 0}, 2, uint32_t(step & 1)) ? 1 : 0;
    }
    EXPECT_EQ(laid, 10u);
    std::vector<HGrModel> list;
    AvFootprintCollectDraw(&list);
    ASSERT_EQ(list.size(), 1u);
    Draw(list);
    EXPECT_GT(kWidth * kHeight - CountNear(kBackground, 8), 300u) << "no footprints on the picture";
    ExpectReference("Game/AgentView/TestData/AvFootprints.png");
}

}  // namespace

namespace {

// An arrow shot 500 along x over flat ground in 1 s, seen from the side
// halfway through its flight: at the top of its arc, 180 up, with the
// bright ribbon of the last 0.3 s trailing back down towards the bow. The
// ribbon is seen from the side its faces turn to (+y for a shot along +x).
TEST_F(AvPictureTest, AnArrowFliesItsArcWithItsRibbon) {
    constexpr uint32_t kArrow = 0x100907;
    constexpr uint32_t kRibbonClass = 3;  // a solid colour, half opaque, fading in 0.3 s
    TestModelStore(AvTestBoxModel(kArrow, 12, "sequence 0xF60D3909 0 100000 0 0 0 1\n",
                                  {{AV_STREAK_TRAIL_POINT, 0, 0, -10}, {AV_STREAK_TRAIL_POINT, 0, 0, 10}}));
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 0.9f, 3000, float(kWidth) / float(kHeight),
                           GR_PERSPECTIVE_VERTICAL);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformLookAt(GR_TRANSFORM_VIEW, {200, 240, -140}, {200, 0, -140}, {0, 0, -1});
    AvSetCamera({200, 240, -140}, {200, 0, -140});
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(kArrow, path);
    AvProjectile* arrow = AvProjLaunch(path, {0, 0, 0}, {500, 0, 0}, 1.0f, 0);
    ASSERT_NE(arrow, nullptr);
    AvProjSetStreakClass(arrow, kRibbonClass);
    std::vector<HGrModel> list;
    for (int frame = 0; frame < 10; ++frame) {
        list.clear();
        ModelTick(0.05f);
        AvUpdate(0.05f);
        AvRender(0.05f, &list, nullptr, nullptr);
    }
    ASSERT_EQ(AvProjLiveCount(), 1u);
    ASSERT_EQ(AvStreakLiveCount(), 1u);
    ASSERT_EQ(list.size(), 2u);  // the arrow and its ribbon
    Draw(list);
    auto pixelAt = [&](MathVec3 point) {
        const MathVec2 screen = GrTransformProjectPoint(point);
        const float x = (screen.x + 1) * 0.5f * float(kWidth), y = (1 - screen.y) * 0.5f * float(kHeight);
        EXPECT_TRUE(x >= 0 && x < float(kWidth) && y >= 0 && y < float(kHeight)) << x << "," << y;
        return x >= 0 && x < float(kWidth) && y >= 0 && y < float(kHeight) ? Pixel(uint32_t(x), uint32_t(y))
                                                                               : kBackground;
    };
    // The arrow stands at the top of the arc; the ribbon covers the arc a
    // tenth of a second back, and what it left 0.35 s ago has faded.
    const AvProjArc& arc = AvProjGetArc(arrow);
    EXPECT_NE(pixelAt(AvProjArcPoint({0, 0, 0}, arc, 0.5f)), kBackground);
    EXPECT_NE(pixelAt(AvProjArcPoint({0, 0, 0}, arc, 0.4f)), kBackground);
    EXPECT_EQ(pixelAt(AvProjArcPoint({0, 0, 0}, arc, 0.15f)), kBackground);
    ExpectReference("Game/AgentView/TestData/AvArrowAndRibbon.png");
}

}  // namespace
