// The water drawn by the OpenGL ES device off screen (an EGL pbuffer on
// Mesa's software rasteriser): technique 3 (the built-in material data with
// its GLSL programs) under the kit's rock and tall tree (Content/Models)
// standing on its surface, which reflect in it, seen from the south and a
// little above. The waves are still and the scrolling stands, so the
// picture does not depend on time; it is compared with its reference
// Engine/Map/TestData/WaterReflectingProps.png, and technique 1's on a
// device without the first pixel-program bit with WaterTechniqueOne.png. Also, on the device, which
// technique the water takes, whether it is drawn and whether it wants a
// reflection, for the colours' alphas and the device's capabilities.
//
// The project's picture tolerance holds. To renew the reference after an
// intended change: run this test with HM_WATER_DRAW_DUMP=/tmp, then
// convert /tmp/WaterReflectingProps.ppm PNG24:Engine/Map/TestData/WaterReflectingProps.png
// (and likewise WaterTechniqueOne)
#include "Engine/Map/MapFrame.h"
#include "Engine/Map/MapWater.h"
#include "Engine/Map/MapWaterMaterial.h"
#include "Engine/Map/Props/PrInt.h"
#include "Engine/Map/Props/PrTestUtil.h"

#include "Engine/Gr/Gles3/GlPictureTestUtil.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Model/MdlData.h"
#include "Engine/Model/MdlInst.h"
#include "Engine/Model/MdlTestUtil.h"
#include "Tools/Content/ContentArt.h"
#include "Tools/Content/ContentModel.h"
#include "Tools/Content/ContentTexture.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;
constexpr uint32_t kSky = 0xFF405068;
const MathRect kRect = {-6144, -6144, 6144, 6144};
const char* const kModels[] = {"rock", "tree"};
constexpr uint32_t kSkins[] = {530010, 530012};
const MathVec3 kEye = {0, -500, -180};
const MathVec3 kTarget = {0, 400, 60};

// Fresnel and perturbation: technique 3. A faint blue pattern over a
// reflection that is mostly kept.
MapWaterParams Technique3() {
    MapWaterParams p;
    p.fresnel = 0.2f;
    p.perturbStrength = 0.25f;
    p.noiseScale = 2;
    p.patternScale = 1;
    p.absorption = 0xF0E0F0FF;
    p.pattern = 0x30183860;
    return p;
}

class MapWaterDrawTest : public GlPictureTest {
protected:
    MapWaterDrawTest() : GlPictureTest(kWidth, kHeight, "HM_WATER_DRAW_DUMP") {}
    void SetUp() override {
        GlPictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_archive.Made());
        // The back buffer's size and the capabilities are read from here on.
        GrDevUpdate(m_device);
        ModelSetClock(0);
        ModelSetView(kEye.x, kEye.y, kEye.z, 0, 1, 0);
        ModelAddMtlReadyRef(true);
        std::vector<ContentArt> arts;
        std::string error;
        ASSERT_TRUE(ContentParseArtSource(TestReadFile(ImgTestTreePath(CONTENT_ART_SOURCE)), &arts, &error)) << error;
        for (uint32_t id : kSkins) {
            const auto art = std::find_if(arts.begin(), arts.end(), [id](const ContentArt& a) { return a.fileId == id; });
            ASSERT_NE(art, arts.end()) << id;
            TestModelWriteStream(id, 0, ContentWriteArt(*art));
        }
        std::vector<std::u16string> names;
        for (const char* name : kModels) {
            const ContentModel model = TestModelFixture(name);
            TestModelStore(model);
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(model.fileId, path);
            names.push_back(path);
        }
        m_names = PrTestNames(names);
        PrTestPayload payload;
        for (uint16_t i = 0; i < 2; ++i) {
            PrTestProp prop;
            prop.nameIndex = i;
            prop.position = {-160.0f + 300.0f * i, 150, 0};
            prop.flags = PR_FLAG_NO_OUTLINE;
            payload.props.push_back(prop);
        }
        const std::vector<uint8_t> stripped = PrTestStripped(payload);
        TArray<uint8_t> bloated;
        ASSERT_TRUE(PrDataBloat(uint32_t(stripped.size()), stripped.data(), m_names.c_str(), nullptr, &bloated));
        m_props = PrDataImport(kRect, bloated.Count(), bloated.Ptr(), m_names.c_str(), false);
        ASSERT_TRUE(m_props);
        PrSetFadeEnabled(m_props, false);
        m_all.assign(size_t(PartitionVisWordsPerRow(PR_VIS_LEVEL)) * PartitionVisBitsPerRow(PR_VIS_LEVEL), ~0u);
        *MapWaterGetAnimation() = {};
        GrTransformIdentity(GR_TRANSFORM_PROJECTION);
        GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 40000, float(kWidth) / float(kHeight),
                               GR_PERSPECTIVE_VERTICAL);
    }
    void TearDown() override {
        if (m_water)
            MapWaterDestroy(m_water);
        if (m_props)
            PrDestroy(m_props);
        ModelAddMtlReadyRef(false);
        ModelDataShutdown();
        GlPictureTest::TearDown();
    }
    // The props' models for the frame (each frame id once).
    std::vector<HGrModel> Props(bool second) {
        PrSetView(m_props, kEye, kTarget, INFINITY, m_all.data(), m_all.data());
        std::vector<HGrModel> models;
        PrUpdate(m_props, second, 0.1f, ++m_frame, &models, nullptr);
        return models;
    }
    // One frame as the map draws it: the water's update, the props under
    // the camera mirrored in the surface into the reflection target, then
    // the props and, under the view centred on the eye, the water.
    void Frame(const MapWaterParams& params) {
        if (!m_water)
            m_water = MapWaterLoad(0, nullptr, nullptr);
        MapWaterSetViewer(m_water, kEye);
        m_reflect = MapWaterUpdate(m_water, 0, kTarget, {0, 0, 1}, 0xFFFFFFFF, params);
        const float h = MapWaterGetLevel(m_water);
        if (m_reflect) {
            GrTransformIdentity(GR_TRANSFORM_VIEW);
            GrTransformLookAt(GR_TRANSFORM_VIEW, {kEye.x, kEye.y, 2 * h - kEye.z},
                              {kTarget.x, kTarget.y, 2 * h - kTarget.z}, MAP_UP);
            std::vector<HGrModel> mirrored = Props(true);
            for (HGrModel m : mirrored)
                GrModelCaptureTransform(m);
            MapWaterDrawReflection(m_water, uint32_t(mirrored.size()), mirrored.data(), kSky);
        }
        GrTransformIdentity(GR_TRANSFORM_VIEW);
        GrTransformLookAt(GR_TRANSFORM_VIEW, kEye, kTarget, MAP_UP);
        std::vector<HGrModel> models = Props(false);
        for (HGrModel m : models)
            GrModelCaptureTransform(m);
        GrTransformIdentity(GR_TRANSFORM_VIEW);
        GrTransformLookAt(GR_TRANSFORM_VIEW, {0, 0, kEye.z}, {kTarget.x - kEye.x, kTarget.y - kEye.y, kTarget.z},
                          MAP_UP);
        TArray<HGrModel> water;
        MapWaterGather(m_water, &water);
        for (unsigned i = 0; i < water.Count(); ++i) {
            GrModelCaptureTransform(water[i]);
            models.push_back(water[i]);
        }
        DrawModels(uint32_t(models.size()), models.data(), kSky, false);
    }
    void ExpectReference(const std::string& name) { GlPictureTest::ExpectReference("Engine/Map/TestData/" + name + ".png"); }

    TestDefaultArchive m_archive{"hm-waterdraw"};
    std::u16string m_names;
    MapProps* m_props = nullptr;
    std::vector<uint32_t> m_all;
    uint32_t m_frame = 0;
    MapWater* m_water = nullptr;
    bool m_reflect = false;
};

TEST_F(MapWaterDrawTest, TechniqueThreeReflectsTheProps) {
    Frame(Technique3());
    ASSERT_EQ(m_water->technique, 3u);
    EXPECT_TRUE(m_reflect);
    // Below the horizon the water covers the sky's clear colour.
    EXPECT_NE(Pixel(kWidth / 2, kHeight - 4), kSky);
    ExpectReference("WaterReflectingProps");
    // The same frame without the props' reflection (the target holds the
    // backdrop only): the reflection changed the water below the props.
    const std::vector<uint32_t> withReflection = m_pixels;
    MapWaterDrawReflection(m_water, 0, nullptr, kSky);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformLookAt(GR_TRANSFORM_VIEW, {0, 0, kEye.z}, {kTarget.x - kEye.x, kTarget.y - kEye.y, kTarget.z},
                      MAP_UP);
    TArray<HGrModel> water;
    MapWaterGather(m_water, &water);
    ASSERT_EQ(water.Count(), 1u);
    DrawModels(1, water.Ptr(), kSky);
    uint32_t differ = 0;
    for (uint32_t y = kHeight / 2; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
            differ += ImgTestMaxChannelDifference(withReflection[size_t(y) * kWidth + x], Pixel(x, y)) > 16;
    EXPECT_GT(differ, 500u);
}

// A water that names no pattern texture draws over the built-in black one
// with programs that take its colour unsampled; each technique's picture
// is the one its sampling program draws over a named texture file of that
// same opaque black.
TEST_F(MapWaterDrawTest, WithoutAPatternTextureTheProgramsDrawWhatSamplingTheBlackOneWould) {
    constexpr uint32_t kBlackFile = 530099;
    TestModelWriteStream(kBlackFile, 0, ContentEncodeTexture(GR_FORMAT_DXT5, 64, 64, [](uint32_t w, uint32_t h) {
                             return std::vector<uint32_t>(size_t(w) * h, MAP_WATER_NO_PATTERN_ARGB);
                         }));
    char16_t black[FILE_ID_MAX_PATH];
    FileIdToPath(kBlackFile, black);
    MapWaterParams noFresnel = Technique3();
    noFresnel.fresnel = 0;
    noFresnel.perturbStrength = 0;
    const struct {
        const char* name;
        MapWaterParams params;
        uint32_t technique;
    } cases[] = {
        {"technique 3", Technique3(), 3},
        {"technique 1", noFresnel, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (m_water)
            MapWaterDestroy(m_water);
        m_water = nullptr;
        Frame(c.params);
        ASSERT_EQ(m_water->technique, c.technique);
        EXPECT_TRUE(m_water->noPattern);
        const std::vector<uint32_t> unsampled = m_pixels;
        MapWaterSetPatternTexture(m_water, black);
        Frame(c.params);
        for (int i = 0; i < 8; ++i)
            GrTextureLoadFiles();
        Frame(c.params);
        ASSERT_EQ(m_water->technique, c.technique);
        EXPECT_FALSE(m_water->noPattern);
        uint32_t differ = 0, water = 0;
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x) {
                differ += ImgTestMaxChannelDifference(unsampled[size_t(y) * kWidth + x], Pixel(x, y)) > 1;
                water += Pixel(x, y) != kSky;
            }
        EXPECT_EQ(differ, 0u);
        EXPECT_GT(water, kWidth * kHeight / 4);
    }
}

// A device without the first pixel-program capability (taken away through
// GrDevDisableCaps) cannot take techniques 3 and 4: a water that wants 3
// falls back to the perturbed reflection (2); one that wants neither the
// Fresnel ramp nor the perturbation takes the reflection under the pattern
// and its noise layers (1), one material for each of the 32 layers. Both
// reflect the props; technique 1's picture is compared with
// Engine/Map/TestData/WaterTechniqueOne.png.
TEST_F(MapWaterDrawTest, WithoutThePixelCapabilityTechniquesOneAndTwoReflect) {
    GrDevDisableCaps(m_device, MAP_WATER_CAP_PIXEL_A);
    ASSERT_EQ(GrDevGetMetric(m_device, GR_METRIC_CAPS) & MAP_WATER_CAP_PIXEL_A, 0u);
    const auto reflectionShows = [this](const char* what) {
        const std::vector<uint32_t> withReflection = m_pixels;
        MapWaterDrawReflection(m_water, 0, nullptr, kSky);
        GrTransformIdentity(GR_TRANSFORM_VIEW);
        GrTransformLookAt(GR_TRANSFORM_VIEW, {0, 0, kEye.z}, {kTarget.x - kEye.x, kTarget.y - kEye.y, kTarget.z},
                          MAP_UP);
        TArray<HGrModel> water;
        MapWaterGather(m_water, &water);
        ASSERT_EQ(water.Count(), 1u) << what;
        DrawModels(1, water.Ptr(), kSky);
        uint32_t differ = 0;
        for (uint32_t y = kHeight / 2; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x)
                differ += ImgTestMaxChannelDifference(withReflection[size_t(y) * kWidth + x], Pixel(x, y)) > 16;
        EXPECT_GT(differ, 500u) << what;
    };
    Frame(Technique3());
    EXPECT_EQ(m_water->supported[3], 0u);
    EXPECT_EQ(m_water->supported[4], 0u);
    EXPECT_EQ(m_water->technique, 2u);
    EXPECT_TRUE(m_reflect);
    EXPECT_FALSE(m_water->fresnelTexture);
    reflectionShows("technique 2");

    MapWaterParams plain = Technique3();
    plain.fresnel = 0;
    plain.perturbStrength = 0;
    Frame(plain);
    ASSERT_EQ(m_water->technique, 1u);
    EXPECT_TRUE(m_reflect);
    for (uint32_t k = 0; k < MAP_WATER_NOISE_LAYERS; ++k)
        EXPECT_TRUE(m_water->material[k]) << k;
    EXPECT_FALSE(m_water->perturbTexture);
    EXPECT_NE(Pixel(kWidth / 2, kHeight - 4), kSky);
    ExpectReference("WaterTechniqueOne");
    reflectionShows("technique 1");
    // A new absorption colour is copied into the colour texture the 32
    // materials hold: the handle stays, the reflection turns red.
    const HGrTexture color = m_water->colorTexture;
    plain.absorption = 0xF0FF2020;
    Frame(plain);
    EXPECT_EQ(m_water->colorTexture, color);
    const uint32_t below = Pixel(kWidth / 2, kHeight - 4);
    EXPECT_GT((below >> 16) & 0xFF, (below & 0xFF) + 16) << std::hex << below;
}

// The colours' alphas decide whether the water is drawn and wants a
// reflection; a device that refused techniques 1 to 4 gets the pattern
// alone, whose stage 0 moves and nothing else.
TEST_F(MapWaterDrawTest, AlphasAndCapabilitiesDecideDrawingAndReflection) {
    struct Case {
        const char* what;
        uint32_t absorption, pattern;
        bool onlyPattern;  // techniques 1 to 4 already refused
        uint32_t technique;
        bool visible, reflection;
    };
    const Case cases[] = {
        {"both alphas 0: not drawn, nothing built, no reflection", 0x00FFFFFF, 0x00203040, false, MAP_WATER_NONE,
         false, false},
        {"pattern alpha 255: drawn, no reflection", 0xD0FFFFFF, 0xFF203040, false, 3, true, false},
        {"absorption alpha 0: drawn, no reflection", 0x00FFFFFF, 0x30203040, false, 3, true, false},
        {"techniques 1 to 4 refused: 0, no reflection", 0xD0FFFFFF, 0x30203040, true, 0, true, false},
    };
    for (const Case& c : cases) {
        MapWaterParams p = Technique3();
        p.absorption = c.absorption;
        p.pattern = c.pattern;
        p.patternScroll = 1;
        p.perturbScroll = 1;
        p.flowX = 1;
        MapWater* water = MapWaterLoad(0, nullptr, nullptr);
        if (c.onlyPattern)
            std::fill(water->supported + 1, water->supported + MAP_WATER_TECHNIQUES, 0u);
        MapWaterAnimation before = *MapWaterGetAnimation();
        EXPECT_EQ(MapWaterUpdate(water, 0.5f, kTarget, {0, 0, 1}, 0xFFFFFFFF, p), c.reflection) << c.what;
        EXPECT_EQ(water->technique, c.technique) << c.what;
        EXPECT_EQ(water->visible != 0, c.visible) << c.what;
        TArray<HGrModel> list;
        MapWaterGather(water, &list);
        EXPECT_EQ(list.Count(), c.visible ? 1u : 0u) << c.what;
        const MapWaterAnimation* after = MapWaterGetAnimation();
        if (c.visible) {
            // Stage 0 moves for every technique; stage 2 only from 2 up.
            EXPECT_NE(after->offset0[0], before.offset0[0]) << c.what;
            EXPECT_EQ(after->offset2[0] != before.offset2[0], c.technique >= 2) << c.what;
        }
        MapWaterDestroy(water);
    }
}

}  // namespace
