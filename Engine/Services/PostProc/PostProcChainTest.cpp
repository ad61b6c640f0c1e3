// The post-processing chain on the OpenGL ES device off screen (an EGL
// pbuffer on Mesa's software rasteriser) at 640 x 360: a small fixed scene
// (a bright square turned 30 degrees, a red and a green band, a dark grey
// background; for ambient occlusion a block on a floor in perspective) drawn
// through each pass, compared with stored reference
// pictures in Engine/Services/PostProc/TestData, and the rules that decide
// when the chain runs at all.
//
// The project's picture tolerance holds. To renew the references after an intended change: run the tests with
// HM_POSTPROC_DUMP=/tmp/pp (a folder), then for each file
// convert /tmp/pp/NAME.ppm PNG24:Engine/Services/PostProc/TestData/NAME.png
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/Gles3/GlPictureTestUtil.h"
#include "Engine/Gr/Gles3/GlShaderRegistry.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Services/PostProc/PostProcChain.h"
#include "Engine/Services/PostProc/PostProcSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 640, kHeight = 360;
constexpr uint32_t kBackground = 0xff202428;

uint32_t Channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xFF;
}

// Pixels whose channels differ by more than `tolerance`.
uint32_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, uint32_t tolerance = 0) {
    uint32_t count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        count += ImgTestMaxChannelDifference(a[i], b[i]) > tolerance;
    return count;
}

class PostProcChainTest : public GlPictureTest {
protected:
    PostProcChainTest() : GlPictureTest(kWidth, kHeight, "HM_POSTPROC_DUMP") {}
    void SetUp() override {
        GlPictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        GrDevUpdate(m_device);
        PostProcInitState();
        BuildScene();
    }
    void TearDown() override {
        if (m_device) {
            PostProcDisable();
            for (HGrModel m : m_world)
                GrModelClose(m);
            for (HGrGeoset g : m_geosets)
                GrGeosetClose(g);
            for (HGrMaterial m : m_materials)
                GrMaterialClose(m);
        }
        PostProcInitState();
        GlDdiSetVideoMemory(0);
        GlDdiSetReadableDepth(-1);
        GlPictureTest::TearDown();
    }

    HGrModel Add(std::vector<float> xy, uint32_t argb) {
        std::vector<float> v;
        for (size_t i = 0; i + 1 < xy.size(); i += 2) {
            v.push_back(xy[i]);
            v.push_back(xy[i + 1]);
            v.push_back(0.5f);
            v.push_back(0);
            v.push_back(0);
        }
        const uint16_t index[6] = {0, 2, 1, 0, 3, 2};
        HGrGeoset geoset = GrGeosetCreate(4, GR_FVF_POSITION | GR_FVF_TEXCOORD0, v.data(), 6, index, 0);
        HGrMaterial material = GrBuildSolidColorMaterial(&argb, 0x80, 0);
        m_geosets.push_back(geoset);
        m_materials.push_back(material);
        const HandleRec* geometry = HandleRecOf(geoset);
        HGrModel model = GrModelCreate(1, &geometry, &material, nullptr, nullptr);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrModelSetTransform(model, 0);
        GrModelCaptureTransform(model);
        return model;
    }
    // In -1..1 across the frame.
    void BuildScene() {
        for (uint32_t stack : {GR_TRANSFORM_PROJECTION, GR_TRANSFORM_VIEW, GR_TRANSFORM_WORLD})
            GrTransformIdentity(stack);
        GrTransformOrtho(GR_TRANSFORM_PROJECTION, {-1, -1, 1, 1}, 1);
        const float c = std::cos(0.5236f), s = std::sin(0.5236f), r = 0.3f, aspect = float(kHeight) / kWidth;
        std::vector<float> square;
        for (auto [x, y] : {std::pair{-r, -r}, {r, -r}, {r, r}, {-r, r}})
            square.insert(square.end(), {(x * c - y * s) * aspect - 0.2f, x * s + y * c});
        m_world.Add(Add(square, 0xfff8f8f0));
        m_world.Add(Add({0.35f, -0.8f, 0.55f, -0.8f, 0.55f, 0.8f, 0.35f, 0.8f}, 0xffd03020));
        m_world.Add(Add({0.65f, -0.6f, 0.8f, -0.6f, 0.8f, 0.6f, 0.65f, 0.6f}, 0xff30b040));
    }

    // One frame of the scene through the chain (or drawn plainly), read back.
    std::vector<uint32_t> Frame(bool chain = true, const TArray<HGrModel>* overlay = nullptr) {
        if (chain) {
            PostProcManagerRender(m_world, overlay, true, &kBackground);
        } else {
            GrDevClear(m_device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, kBackground);
            GrDevDrawModels(m_device, m_world.Count(), m_world.Ptr(), 0);
            GrDevFlush(m_device);
        }
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, 0);
        GrDevCapture(m_device, GR_FORMAT_A8R8G8B8, kWidth, kHeight, pixels.data());
        GrDevEndFrame(m_device);
        return pixels;
    }

    void Settle() { PostProcUpdate(0.016f); }

    void ExpectReference(const std::vector<uint32_t>& pixels, const char* name) {
        m_pixels = pixels;
        GlPictureTest::ExpectReference(std::string("Engine/Services/PostProc/TestData/") + name + ".png");
    }

    TArray<HGrModel> m_world;
    std::vector<HGrGeoset> m_geosets;
    std::vector<HGrMaterial> m_materials;
};

TEST(PostProcChainRules, SupportedFeaturesFollowCapabilitiesAndVideoMemory) {
    struct Case {
        uint32_t caps, memory, supported;
    } cases[] = {
        {0x104000 | 0x40000 | 0x400000, 0x2000000, 127},
        {0x104000 | 0x40000, 0x2000000, 127 & ~0x40u},  // no readable depth: no SSAO
        {0x104000, 0x2000000, 29},                      // no programs: bloom, overlay, motion blur, colour
        {0x104000 | 0x40000, 0x1FFFFFF, 0},             // too little video memory
        {0x104200 | 0x40000, 0x2000000, 0},             // 0x200 set
        {0x004000 | 0x40000, 0x2000000, 0},             // no render targets
    };
    for (const Case& c : cases)
        EXPECT_EQ(PostProcSupportedFeatures(c.caps, c.memory), c.supported) << std::hex << c.caps;
}

TEST(PostProcChainRules, PyramidLevelsFromTheDiagonal) {
    EXPECT_EQ(PostProcPyramidLevels(1920, 1080), 4u);
    EXPECT_EQ(PostProcPyramidLevels(160, 120), 1u);
    EXPECT_EQ(PostProcPyramidLevels(100, 100), 1u);  // below one level: one
    EXPECT_EQ(PostProcPyramidLevels(640, 360), 2u);
}

// A device asked to report its readable depth surface offers ambient
// occlusion too.
class PostProcChainDepthTest : public PostProcChainTest {
protected:
    void SetUp() override {
        GlDdiSetReadableDepth(1);
        PostProcChainTest::SetUp();
    }
    // In place of the flat scene: a block standing on a floor seen in
    // perspective.
    void BuildBlockOnFloor() {
    for (HGrModel m : m_world)
        GrModelClose(m);
    m_world.Clear();
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 2000, float(kWidth) / kHeight, GR_PERSPECTIVE_VERTICAL);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformLookAt(GR_TRANSFORM_VIEW, {0, -260, -220}, {0, 0, -30}, {0, 0, -1});
    const uint32_t floorColor = 0xffc8c8c8, blockColor = 0xffe0d8c8;
    for (auto [box, color] : {std::pair{std::pair{MathVec3{-400, -400, 0}, MathVec3{400, 400, 20}}, floorColor},
                              {{MathVec3{-50, -50, -100}, MathVec3{50, 50, 0}}, blockColor}}) {
        HGrGeoset geoset = GrBuildBoxGeoset(box.first, box.second);
        HGrMaterial material = GrBuildSolidColorMaterial(&color, 0x80, 0);
        m_geosets.push_back(geoset);
        m_materials.push_back(material);
        const HandleRec* geometry = HandleRecOf(geoset);
        HGrModel model = GrModelCreate(1, &geometry, &material, nullptr, nullptr);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrModelSetTransform(model, 0);
        GrModelCaptureTransform(model);
        m_world.Add(model);
    }
    }
};

TEST_F(PostProcChainDepthTest, TheDeviceOffersEveryFeature) {
    EXPECT_TRUE(GrDevGetMetric(m_device, GR_METRIC_CAPS) & IGles3::GL_CAPS_READABLE_DEPTH);
    PostProcEnable(127);
    EXPECT_EQ(PostProcGetState()->enabledFeatures, 127u);
    EXPECT_NE(PostProcGetSurface(POST_SURFACE_DEPTH), nullptr);
}

// A device that reports too little video memory (the setting the OpenGL ES
// device reads, since EGL cannot tell) offers the chain nothing.
class PostProcChainSmallMemoryTest : public PostProcChainTest {
protected:
    void SetUp() override {
        GlDdiSetVideoMemory(16u << 20);
        PostProcChainTest::SetUp();
    }
};

TEST_F(PostProcChainSmallMemoryTest, WithoutTheDeviceFeaturesFramesAreDrawnPlainly) {
    EXPECT_EQ(GrDevGetMetric(m_device, GR_METRIC_VIDEO_MEMORY), 16u << 20);
    const std::vector<uint32_t> plain = Frame(false);
    ExpectReference(plain, "PostProcPlain");
    PostProcEnable(127);
    EXPECT_TRUE(PostProcIsEnabled());
    EXPECT_EQ(PostProcGetState()->enabledFeatures, 0u);
    const uint8_t white[4] = {0xff, 0xff, 0xff, 0xff};
    PostProcSetColor(1.0f, white, 0.0f);
    Settle();
    EXPECT_EQ(Frame(), plain);
    EXPECT_TRUE(PostProcGetFrameStats().plain);
    EXPECT_EQ(PostProcGetFrameStats().targetSets, 0u);
}

// The readable depth surface ambient occlusion needs: reported unless the
// setting turns it off.
TEST(PostProcChainRules, TheOpenGlEsDeviceReportsReadableDepthUnlessTurnedOff) {
    const char* before = getenv("HM_READABLE_DEPTH");
    const std::string saved = before ? before : "";
    struct Case {
        int setting;
        const char* environment;
        bool reported;
    } cases[] = {
        {-1, nullptr, true}, {-1, "1", true}, {-1, "0", false}, {-1, "yes", true},
        {1, "0", true},      {0, nullptr, false}, {0, "1", false},
    };
    for (const Case& c : cases) {
        if (c.environment)
            setenv("HM_READABLE_DEPTH", c.environment, 1);
        else
            unsetenv("HM_READABLE_DEPTH");
        GlDdiSetReadableDepth(c.setting);
        const uint32_t caps = GlDdiGetCaps();
        EXPECT_EQ((caps & IGles3::GL_CAPS_READABLE_DEPTH) != 0, c.reported) << c.setting << " " << c.environment;
        EXPECT_EQ(caps | IGles3::GL_CAPS_READABLE_DEPTH, IGles3::GL_DEVICE_CAPS);
    }
    GlDdiSetReadableDepth(-1);
    if (before)
        setenv("HM_READABLE_DEPTH", saved.c_str(), 1);
    else
        unsetenv("HM_READABLE_DEPTH");
}

// A device told to leave its readable depth out offers everything but
// ambient occlusion.
class PostProcChainNoDepthTest : public PostProcChainTest {
protected:
    void SetUp() override {
        GlDdiSetReadableDepth(0);
        PostProcChainTest::SetUp();
    }
};

TEST_F(PostProcChainNoDepthTest, TheDeviceOffersEveryFeatureButAmbientOcclusion) {
    EXPECT_EQ(GrDevGetMetric(m_device, GR_METRIC_VIDEO_MEMORY), IGles3::GL_VIDEO_MEMORY_BYTES);
    EXPECT_FALSE(GrDevGetMetric(m_device, GR_METRIC_CAPS) & IGles3::GL_CAPS_READABLE_DEPTH);
    PostProcEnable(127);
    EXPECT_EQ(PostProcGetState()->enabledFeatures, 127u & ~uint32_t(POST_FEATURE_SSAO));
    EXPECT_EQ(PostProcGetSurface(POST_SURFACE_DEPTH), nullptr);
    PostProcDisable();
    // Each feature stays off until asked for.
    PostProcDisable();
    PostProcEnable(29 | POST_FEATURE_FXAA);
    EXPECT_EQ(PostProcGetState()->enabledFeatures, 29u | POST_FEATURE_FXAA);
}

TEST_F(PostProcChainTest, BaseSettingsWithoutFxaaDrawPlainly) {
    PostProcEnable(29 | POST_FEATURE_BLOOM_HD);
    EXPECT_EQ(PostProcGetState()->enabledFeatures, 29u | POST_FEATURE_BLOOM_HD);
    Settle();
    EXPECT_EQ(Frame(), Frame(false));
    EXPECT_TRUE(PostProcGetFrameStats().plain);
    EXPECT_EQ(PostProcGetFrameStats().targetSets, 0u);
    EXPECT_EQ(PostProcGetFrameStats().bloomOverlayColor, 0u);
}

TEST_F(PostProcChainTest, FxaaAloneSmoothsEdgesAndKeepsTheFrame) {
    const std::vector<uint32_t> plain = Frame(false);
    PostProcEnable(29 | POST_FEATURE_FXAA);
    Settle();
    const std::vector<uint32_t> fxaa = Frame();
    EXPECT_FALSE(PostProcGetFrameStats().plain);
    // One pass: FXAA reads the frame where the scene was drawn.
    EXPECT_EQ(PostProcGetFrameStats().passes, 1u);
    // Not black: away from edges the frame is as drawn; along the square's
    // slanted edges pixels change.
    const uint32_t changed = Differing(fxaa, plain, 4);
    EXPECT_GT(changed, 100u);
    EXPECT_LT(changed, kWidth * kHeight / 20);
    EXPECT_EQ(fxaa[size_t(20) * kWidth + 20], plain[size_t(20) * kWidth + 20]);
    ExpectReference(fxaa, "PostProcFxaa");
}

TEST_F(PostProcChainTest, BloomBrightensAroundTheBrightSquare) {
    const std::vector<uint32_t> plain = Frame(false);
    PostProcEnable(29);
    PostProcSetBloom(1.0f, 0);
    Settle();
    const std::vector<uint32_t> bloom = Frame();
    ASSERT_FALSE(PostProcGetFrameStats().plain);
    // Just outside the square's corner the background glows.
    uint32_t brighter = 0, darker = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        brighter += Channel(bloom[i], 8) >= Channel(plain[i], 8) + 6;
        darker += Channel(bloom[i], 8) + 2 < Channel(plain[i], 8);
    }
    EXPECT_GT(brighter, 2000u);
    EXPECT_EQ(darker, 0u);
    ExpectReference(bloom, "PostProcBloom");

    PostProcSetBloom(1.0f, 1);
    Settle();
    ExpectReference(Frame(), "PostProcBloomAddSmooth");
}

TEST_F(PostProcChainTest, HdBloomRunsThePyramid) {
    const std::vector<uint32_t> plain = Frame(false);
    PostProcEnable(29 | POST_FEATURE_BLOOM_HD);
    PostProcSetBloom(1.0f, 0);
    Settle();
    const std::vector<uint32_t> frame = Frame();
    // Two levels at 640 x 360: down twice in one pass (each step halves
    // the frame exactly), up once, then the combine.
    EXPECT_EQ(PostProcGetFrameStats().passes, 3u);
    // The up step's tent spreads the square's glow about ten pixels over
    // the background: about 2,750 background pixels brighten by 2 levels
    // or more. An up step that only interpolated its source (one filtered
    // read) would reach about half as far (about 2,000 pixels), a change
    // the reference's tolerance lets through.
    uint32_t glowing = 0;
    for (size_t i = 0; i < plain.size(); ++i)
        glowing += plain[i] == kBackground && Channel(frame[i], 8) >= Channel(plain[i], 8) + 2;
    EXPECT_GT(glowing, 2350u);
    ExpectReference(frame, "PostProcBloomHd");
}

// Once the first frames made the passes' programs, later frames link none:
// a pass that gave up its material every frame made the device compile and
// link its program again (the pyramid's first and later steps once shared
// a slot).
TEST_F(PostProcChainTest, SteadyFramesLinkNoPrograms) {
    PostProcEnable(29 | POST_FEATURE_BLOOM_HD | POST_FEATURE_FXAA);
    PostProcSetBloom(1.0f, 0);
    Settle();
    Frame();
    Frame();
    IGles3::GlContext* context = GlDdiGetContext(GrDevGetId(m_device));
    ASSERT_TRUE(context && context->shaders);
    const uint32_t links = context->shaders->ProgramLinks();
    EXPECT_GT(links, 0u);
    Frame();
    Frame();
    EXPECT_EQ(context->shaders->ProgramLinks(), links);
}

TEST_F(PostProcChainTest, GradingDesaturatesAndTints) {
    PostProcEnable(29);
    const uint8_t white[4] = {0xff, 0xff, 0xff, 0xff};
    PostProcSetColor(0.0f, white, 0.0f);
    Settle();
    const std::vector<uint32_t> grey = Frame();
    // The red band at x = 0.45 (clip) turns grey.
    const uint32_t band = grey[size_t(kHeight / 2) * kWidth + uint32_t(kWidth * 0.725f)];
    EXPECT_NEAR(double(Channel(band, 16)), double(Channel(band, 8)), 6.0);
    EXPECT_NEAR(double(Channel(band, 8)), double(Channel(band, 0)), 6.0);
    ExpectReference(grey, "PostProcSaturation");

    const uint8_t blue[4] = {0xff, 0x40, 0x20, 0xff};  // B, G, R, A
    PostProcSetColor(0.8f, blue, 1.0f);
    Settle();
    const std::vector<uint32_t> tinted = Frame();
    const uint32_t square = tinted[size_t(kHeight / 2) * kWidth + uint32_t(kWidth * 0.4f)];
    EXPECT_GT(Channel(square, 0), Channel(square, 16) + 60);
    ExpectReference(tinted, "PostProcTint");
}

// FXAA with the bloom and the grading: edges are smoothed in the combine's
// pass; the reference is the picture of FXAA run after the combine as a
// pass of its own.
TEST_F(PostProcChainTest, FxaaSmoothsTheBloomedAndTintedFrame) {
    PostProcEnable(29 | POST_FEATURE_FXAA | POST_FEATURE_BLOOM_HD);
    PostProcSetBloom(0.8f, 0);
    const uint8_t warm[4] = {0x60, 0xa0, 0xff, 0xff};
    PostProcSetColor(0.3f, warm, 0.8f);
    Settle();
    const std::vector<uint32_t> frame = Frame();
    // The pyramid's two passes, then FXAA in the combine's pass.
    EXPECT_EQ(PostProcGetFrameStats().passes, 3u);
    PostProcEnable(29 | POST_FEATURE_BLOOM_HD);
    const std::vector<uint32_t> withoutFxaa = Frame();
    const uint32_t changed = Differing(frame, withoutFxaa, 4);
    EXPECT_GT(changed, 100u);
    EXPECT_LT(changed, kWidth * kHeight / 20);
    ExpectReference(frame, "PostProcFxaaTint");
}

TEST_F(PostProcChainTest, MotionBlurKeepsThePreviousFrame) {
    PostProcEnable(29);
    PostProcOverrideMotionBlur(0.5f, 1.0f);
    PostProcBlendIn(0.0001f);
    for (int i = 0; i < 4; ++i)
        Settle();
    ASSERT_TRUE(PostProcGetState()->activePasses & POST_FEATURE_MOTION_BLUR);
    for (int i = 0; i < 8; ++i)
        Frame();
    // The bright square leaves half of itself behind when it is gone.
    GrModelSetSubmodelFlags(m_world[0], 0);
    const std::vector<uint32_t> after = Frame();
    const uint32_t ghost = after[size_t(kHeight / 2) * kWidth + uint32_t(kWidth * 0.4f)];
    EXPECT_NEAR(double(Channel(ghost, 8)), (0xF8 + 0x24) / 2.0, 8.0);
    ExpectReference(after, "PostProcMotionBlur");
}

// The factor f scales the previous frame by (3 - f) / 2 (clamped to white)
// before it is laid over the new one: the green band's ghost (green 0xB0 over
// the background's 0x24, half each) once the band is gone. A factor of 1
// takes the pass without the sums.
TEST_F(PostProcChainTest, MotionBlurFactorScalesThePreviousFrame) {
    const uint32_t shown = GrModelGetSubmodelFlagsAt(m_world[2], 0);
    const size_t at = size_t(kHeight / 2) * kWidth + uint32_t(kWidth * 0.8625f);
    struct Case {
        float factor, ghost;
    } cases[] = {
        {1.0f, (0xB0 + 0x24) / 2.0f},
        {0.6f, 145.5f},  // history 215.5 (0x58 + min(255, 1.2 x history) / 2), lifted to 255
        {1.8f, 55.7f},   // history 125.7 (0x58 + 0.3 x history), lowered to 75.4
    };
    for (const Case& c : cases) {
        PostProcDisable();
        PostProcEnable(29);
        PostProcOverrideMotionBlur(0.5f, c.factor);
        PostProcBlendIn(0.0001f);
        for (int i = 0; i < 4; ++i)
            Settle();
        ASSERT_TRUE(PostProcGetState()->activePasses & POST_FEATURE_MOTION_BLUR);
        GrModelSetSubmodelFlags(m_world[2], shown);
        for (int i = 0; i < 16; ++i)
            Frame();
        GrModelSetSubmodelFlags(m_world[2], 0);
        const std::vector<uint32_t> after = Frame();
        EXPECT_NEAR(double(Channel(after[at], 8)), double(c.ghost), 5.0) << c.factor;
    }
    GrModelSetSubmodelFlags(m_world[2], shown);
}

TEST_F(PostProcChainTest, DistortionBendsTheFrame) {
    PostProcEnable(29);
    PostProcSetBloom(0.5f, 0);
    PostProcOverrideDistortion(4.0f, 3.0f, 0.0f);
    PostProcBlendIn(0.0001f);
    for (int i = 0; i < 60; ++i)
        Settle();
    ASSERT_GT(PostProcGetDistortionAmplitude(), 1.0f);
    ExpectReference(Frame(), "PostProcDistortion");
}

TEST_F(PostProcChainTest, OverlaysAreDrawnOverThePasses) {
    PostProcEnable(29 | POST_FEATURE_FXAA);
    Settle();
    TArray<HGrModel> overlay;
    const uint32_t yellow = 0xfff0e020;
    // Overlays are drawn from the overlay sort group (translucent materials only).
    const HGrTexture texture = GrBuildSolidColorTexture(&yellow);
    const uint32_t op = GR_TEXOP_BLEND;
    const HGrMaterial material = GrMaterialCreate(1, &texture, &op, nullptr, nullptr, nullptr, 0x80, 16);
    GrTextureClose(texture);
    m_materials.push_back(material);
    const HGrGeoset geoset = GrBuildQuadGeoset({-0.9f, 0.6f, -0.6f, 0.9f}, 0.5f, 0);
    m_geosets.push_back(geoset);
    const HandleRec* geometry = HandleRecOf(geoset);
    HGrModel model = GrModelCreate(1, &geometry, &material, nullptr, nullptr);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrModelSetTransform(model, 0);
    GrModelCaptureTransform(model);
    overlay.Add(model);
    const std::vector<uint32_t> frame = Frame(true, &overlay);
    uint32_t yellowPixels = 0;
    for (uint32_t argb : frame)
        yellowPixels += ImgTestMaxChannelDifference(argb, yellow) <= 8;
    const double area = 0.15 * kWidth * 0.15 * kHeight;
    EXPECT_NEAR(double(yellowPixels), area, area * 0.1);
    ExpectReference(frame, "PostProcOverlay");
    GrModelClose(model);
}

TEST_F(PostProcChainTest, PlainDrawingCarriesBloomAsAnOverlay) {
    // No programs and no render targets wanted: the chain is off, but a
    // bloom still brightens the frame through the overlay.
    PostProcEnable(0);
    PostProcSetBloom(0.5f, 0);
    Settle();
    const std::vector<uint32_t> plain = Frame(false);
    const std::vector<uint32_t> frame = Frame();
    EXPECT_EQ(PostProcGetFrameStats().bloomOverlayColor, 0x9F9F9F9Fu);  // floor(0.5 x 0.25 x 255 + 128) = 159
    const size_t at = size_t(kHeight / 2) * kWidth + uint32_t(kWidth * 0.725f);
    EXPECT_GT(Channel(frame[at], 16), Channel(plain[at], 16));
}

// With nothing in the scene the overlay lies over the clear colour alone,
// and the frame is cleared to the blended colour: the same pixels as the
// overlay drawn over a scene whose one small model stays in a corner.
TEST_F(PostProcChainTest, AnEmptySceneTakesTheBloomOverlayInItsClearColour) {
    struct Case {
        float bloom;
        uint32_t additiveSmooth, background;
    } cases[] = {
        {0.5f, 1, 0xff111523}, {0.5f, 0, 0xff202428}, {1.0f, 0, 0xfff0e0c0},
        {2.0f, 0, 0xff80ff01}, {0.25f, 1, 0xff000000},
    };
    PostProcEnable(0);
    TArray<HGrModel> corner;
    corner.Add(Add({-1.0f, -1.0f, -0.9f, -1.0f, -0.9f, -0.9f, -1.0f, -0.9f}, 0xff808080));
    const TArray<HGrModel> empty;
    for (const Case& c : cases) {
        PostProcSetBloom(c.bloom, c.additiveSmooth);
        Settle();
        auto frame = [&](const TArray<HGrModel>& world) {
            PostProcManagerRender(world, nullptr, true, &c.background);
            std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, 0);
            GrDevCapture(m_device, GR_FORMAT_A8R8G8B8, kWidth, kHeight, pixels.data());
            GrDevEndFrame(m_device);
            return pixels;
        };
        const std::vector<uint32_t> drawn = frame(corner);
        const uint32_t drawnOverlay = PostProcGetFrameStats().bloomOverlayColor;
        const std::vector<uint32_t> folded = frame(empty);
        EXPECT_EQ(PostProcGetFrameStats().bloomOverlayColor, drawnOverlay);
        EXPECT_NE(drawnOverlay, 0u);
        // Away from the corner model every pixel matches within rounding.
        const uint32_t cornerPixels = uint32_t(0.05f * kWidth * 0.05f * kHeight) + kWidth + kHeight;
        EXPECT_LE(Differing(drawn, folded, 1), cornerPixels) << c.bloom << " " << std::hex << c.background;
        const size_t centre = size_t(kHeight / 2) * kWidth + kWidth / 2;
        EXPECT_LE(ImgTestMaxChannelDifference(drawn[centre], folded[centre]), 1u)
            << std::hex << drawn[centre] << " " << folded[centre];
    }
}

TEST_F(PostProcChainTest, AResizedBackBufferGetsNewSurfaces) {
    PostProcEnable(29 | POST_FEATURE_FXAA);
    Settle();
    Frame();
    Coord2u dims;
    uint32_t levels, flags;
    GrTextureGetInfo(PostProcGetSurface(POST_SURFACE_FRAME), &dims, &levels, &flags);
    EXPECT_EQ(dims.x, kWidth);
    EXPECT_EQ(dims.y, kHeight);
    GrDevSetModeMetric(m_device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, 320);
    GrDevSetModeMetric(m_device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, 200);
    GrDevUpdate(m_device);
    PostProcManagerRender(m_world, nullptr, true, &kBackground);
    GrDevEndFrame(m_device);
    EXPECT_FALSE(PostProcGetFrameStats().plain);
    GrTextureGetInfo(PostProcGetSurface(POST_SURFACE_FRAME), &dims, &levels, &flags);
    EXPECT_EQ(dims.x, 320u);
    EXPECT_EQ(dims.y, 200u);
    GrTextureGetInfo(PostProcGetSurface(POST_SURFACE_QUARTER_A), &dims, &levels, &flags);
    EXPECT_EQ(dims.x, 80u);
    EXPECT_EQ(dims.y, 50u);
}

// The pyramid's first steps run as one pass only where each of them halves
// the frame exactly; elsewhere step by step.
TEST_F(PostProcChainTest, ThePyramidMergesItsFirstStepsWhereEachHalvesTheFrame) {
    PostProcEnable(29 | POST_FEATURE_BLOOM_HD);
    PostProcSetBloom(1.0f, 0);
    Settle();
    struct Case {
        uint32_t width, height, levels, passes;
    } cases[] = {
        {640, 360, 2, 3},    // one pass down, one up, the combine
        {640, 358, 2, 4},    // 358 / 4 is no whole number: two passes down
        {1280, 720, 3, 4},   // three steps down in one pass, two up
        {1280, 716, 3, 5},   // 716 / 8 is none: two steps, then one
        {642, 362, 2, 4},    // 321 and 181 are odd
    };
    for (const Case& c : cases) {
        GrDevSetModeMetric(m_device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, c.width);
        GrDevSetModeMetric(m_device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, c.height);
        GrDevUpdate(m_device);
        ASSERT_EQ(PostProcPyramidLevels(c.width, c.height), c.levels) << c.width << "x" << c.height;
        PostProcManagerRender(m_world, nullptr, true, &kBackground);
        GrDevEndFrame(m_device);
        ASSERT_FALSE(PostProcGetFrameStats().plain);
        EXPECT_EQ(PostProcGetFrameStats().passes, c.passes) << c.width << "x" << c.height;
    }
}

// Turning the chain on or off makes and lets go of the chain's own surfaces
// and passes only: the device is not reset, so the scene's textures,
// buffers and programs stay as they are, and the frame is drawn as before.
TEST_F(PostProcChainTest, TurningTheChainOnOrOffLeavesTheRestOfTheDeviceAlone) {
    const std::vector<uint32_t> plain = Frame(false);
    const uint32_t resets = GrDevGetResetCount(m_device);
    PostProcEnable(29 | POST_FEATURE_FXAA | POST_FEATURE_BLOOM_HD);
    Settle();
    Frame();
    EXPECT_TRUE(PostProcGetSurface(POST_SURFACE_FRAME));
    EXPECT_EQ(GrDevGetResetCount(m_device), resets);
    PostProcDisable();
    EXPECT_EQ(GrDevGetResetCount(m_device), resets);
    EXPECT_EQ(Differing(Frame(false), plain), 0u);
    // On again: the surfaces are made once more, still without a reset.
    PostProcEnable(29 | POST_FEATURE_FXAA);
    Settle();
    Frame();
    EXPECT_FALSE(PostProcGetFrameStats().plain);
    EXPECT_EQ(GrDevGetResetCount(m_device), resets);
}

TEST_F(PostProcChainTest, ADisableReleasesEverything) {
    PostProcEnable(29 | POST_FEATURE_FXAA | POST_FEATURE_BLOOM_HD);
    PostProcSetBloom(1.0f, 0);
    Settle();
    Frame();
    EXPECT_TRUE(PostProcGetSurface(POST_SURFACE_FRAME));
    EXPECT_FALSE(PostProcGetSurface(POST_SURFACE_BACK_BUFFER));
    PostProcDisable();
    EXPECT_FALSE(PostProcIsEnabled());
    EXPECT_FALSE(PostProcGetSurface(POST_SURFACE_FRAME));
    EXPECT_EQ(PostProcGetState()->enabledFeatures, 0u);
    EXPECT_EQ(PostProcGetState()->baseBloom, 0.0f);
}

// Ambient occlusion on a scene with depth: a block standing on a floor seen
// in perspective. Where the block meets the floor both darken; open floor
// and the sky keep their colours.
TEST_F(PostProcChainDepthTest, AmbientOcclusionDarkensWhereTheBlockMeetsTheFloor) {
    BuildBlockOnFloor();
    const std::vector<uint32_t> plain = Frame(false);
    PostProcEnable(29 | POST_FEATURE_SSAO);
    Settle();
    const std::vector<uint32_t> occluded = Frame();
    EXPECT_FALSE(PostProcGetFrameStats().plain);
    // Darker, never brighter; the sky's background is left alone.
    uint32_t darker = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_LE(Channel(occluded[i], 8), Channel(plain[i], 8) + 2) << i;
        darker += Channel(occluded[i], 8) + 8 < Channel(plain[i], 8);
    }
    EXPECT_GT(darker, 500u);
    EXPECT_LT(darker, kWidth * kHeight / 4);
    EXPECT_EQ(occluded[size_t(2) * kWidth + kWidth / 2], plain[size_t(2) * kWidth + kWidth / 2]);
    // The floor at the foot of the block's front face, and open floor.
    const size_t foot = size_t(240) * kWidth + kWidth / 2, open = size_t(330) * kWidth + 100;
    EXPECT_GE(Channel(plain[foot], 8), Channel(occluded[foot], 8) + 12);
    EXPECT_LE(ImgTestMaxChannelDifference(plain[open], occluded[open]), 2u);
    ExpectReference(occluded, "PostProcSsao");
}

// The occlusion's blurred surfaces are the pyramid's too: with HD bloom on,
// the pyramid must not pick up the white occlusion left beyond the regions
// it reads (it once lit the frame's top and right edges). Occlusion only
// ever darkens the frame the bloom alone gives.
TEST_F(PostProcChainDepthTest, AmbientOcclusionWithHdBloomNeverBrightens) {
    BuildBlockOnFloor();
    PostProcEnable(29 | POST_FEATURE_BLOOM_HD);
    PostProcSetBloom(1.0f, 0);
    Settle();
    const std::vector<uint32_t> bloom = Frame();
    PostProcEnable(29 | POST_FEATURE_BLOOM_HD | POST_FEATURE_SSAO);
    Settle();
    ASSERT_TRUE(PostProcGetState()->activePasses & POST_FEATURE_SSAO);
    Frame();
    const std::vector<uint32_t> occluded = Frame();
    ASSERT_FALSE(PostProcGetFrameStats().plain);
    uint32_t brighter = 0;
    for (size_t i = 0; i < bloom.size(); ++i)
        brighter += Channel(occluded[i], 8) > Channel(bloom[i], 8) + 2;
    EXPECT_EQ(brighter, 0u);
}

}  // namespace
