// The cloud layers drawn by the OpenGL ES device off screen (an EGL pbuffer
// on Mesa's software rasteriser): the kit's day sky, clouds and sun
// (Content/Art/sky.art) as the global record, with a cloud layer at
// altitude 3000, and the dusk sky with the same sun in a zone with its
// clouds at 3600; a terrain of 129 x 129
// samples whose peak west of the eye rises through the day layer, so that
// its alpha texture opens a hole there. The clouds do not drift, so the
// picture does not depend on time. It is compared with its reference in
// Engine/Map/TestData (SkyWithClouds.png).
//
// The project's picture tolerance holds. To renew the reference after an
// intended change: run this test with HM_CLOUDS_DRAW_DUMP=/tmp, then
// convert /tmp/SkyWithClouds.ppm PNG24:Engine/Map/TestData/SkyWithClouds.png.
#include "Engine/Map/Environment/EnvApi.h"
#include "Engine/Map/Environment/EnvClouds.h"
#include "Engine/Map/Environment/EnvSky.h"
#include "Engine/Map/Environment/EnvTestUtil.h"

#include "Engine/Gr/Gles3/GlPictureTestUtil.h"
#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Tools/Content/ContentArt.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;
constexpr uint32_t kClear = 0xFF000000;
// The kit's skies: day ramp, clouds and sun; dusk ramp and clouds.
const uint32_t kArt[5] = {520001, 520002, 520003, 520004, 520005};
constexpr uint32_t kSamples = 129;
const MathRect kRect = {-6144, -6144, 6144, 6144};

// A plain at height 0 with a peak 4,000 high around (-4000, 0): sample
// (x, y) lies at world (x0 + x / 129 of the width, y1 - y / 129 of it).
float PeakHeight(uint32_t x, uint32_t y) {
    const float wx = kRect.x0 + (float(x) + 0.5f) / kSamples * (kRect.x1 - kRect.x0);
    const float wy = kRect.y1 - (float(y) + 0.5f) / kSamples * (kRect.y1 - kRect.y0);
    const float d = std::sqrt((wx + 4000) * (wx + 4000) + wy * wy);
    return -std::max(0.0f, 4000.0f * (1.0f - d / 2500.0f));
}

class MapCloudsDrawTest : public GlPictureTest {
protected:
    MapCloudsDrawTest() : GlPictureTest(kWidth, kHeight, "HM_CLOUDS_DRAW_DUMP") {}
    void SetUp() override {
        GlPictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_folder.Made());
        std::vector<ContentArt> arts;
        std::string error;
        ASSERT_TRUE(ContentParseArtSource(TestReadFile(ImgTestTreePath(CONTENT_SKY_ART_SOURCE)), &arts, &error)) << error;
        for (uint32_t id : kArt) {
            const auto art = std::find_if(arts.begin(), arts.end(), [id](const ContentArt& a) { return a.fileId == id; });
            ASSERT_NE(art, arts.end()) << id;
            const std::vector<uint8_t> bytes = ContentWriteArt(*art);
            const std::string path = m_folder.Path(std::to_string(id) + ".tex");
            ASSERT_TRUE(TestWriteFile(path, std::string(bytes.begin(), bytes.end())));
            m_deps.insert(m_deps.end(), path.begin(), path.end());
            m_deps.push_back(0);
        }
        m_deps.push_back(0);
    }
    void TearDown() override {
        if (m_env)
            EnvDestroy(m_env);
        GlPictureTest::TearDown();
    }
    // The day sky and clouds (altitude 3000, fade 1/4) as the global
    // record and the dusk sky and clouds (altitude zoneAltitude) in a
    // circle zone of radius 2000 around (1000, 0); the dusk sky keeps the
    // day's sun (the blend shows the sun of the heaviest sky zone).
    void Load(uint32_t zoneAltitude = 3600) {
        EnvTestPayload p;
        const uint16_t day[4] = {0, 1, 0xFFFF, 2}, dusk[4] = {3, 4, 0xFFFF, 2};
        p.tables[5].push_back(EnvTestSky(255, day, 0, 32768, 32768, 40, false));
        p.tables[5].push_back(EnvTestSky(255, dusk, 0, 32768, 32768, 40, false));
        p.tables[0].push_back(EnvTestCloud(255, 64, 3000, 64, 0, 1));
        p.tables[0].push_back(EnvTestCloud(200, 128, zoneAltitude, 32, 0, 4));
        p.global[0] = 1;
        p.global[5] = 1;
        p.sunAngle = 24;
        EnvTestZone zone;
        zone.groups[0] = 2;
        zone.groups[5] = 2;
        zone.x = 1000;
        zone.outer = 2000;
        p.zones.push_back(zone);
        p.tags.push_back({1, 0xFFFF, 0});  // the global zone
        const std::vector<uint8_t> bytes = p.Bytes();
        m_env = EnvLoad(kRect, uint32_t(bytes.size()), bytes.data(), m_deps.c_str());
        ASSERT_TRUE(m_env);
    }
    void BuildAlpha() {
        EnvCloudHeights heights;
        heights.w = heights.h = kSamples;
        heights.height = PeakHeight;
        EnvCloudsBuildAlpha(m_env, heights);
    }
    // Blends at the focus and loads every texture the sky and the clouds asked for.
    void Update(const MathVec3& focus) {
        EnvUpdate(m_env, 0.0f, focus, {-1, 0, 0});
        for (int i = 0; i < 8; ++i)
            GrTextureLoadFiles();
    }
    // The models for an eye at height 100 (or eyeZ), the dome first.
    TArray<HGrModel> Models(float eyeZ = -100) {
        TArray<HGrModel> models;
        EnvDraw(m_env, {0, 0, eyeZ}, &models);
        return models;
    }
    void Draw() {
        GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 48000, float(kWidth) / float(kHeight),
                               GR_PERSPECTIVE_VERTICAL);
        GrTransformLookAt(GR_TRANSFORM_VIEW, {0, 0, -100}, {-1000, 0, -464}, {0, 0, -1});
        TArray<HGrModel> models = Models();
        DrawModels(models.Count(), models.Ptr(), kClear);
    }

    TestTempFolder m_folder{"hm-clouds"};
    std::u16string m_deps;
    Environment* m_env = nullptr;
};

// Far from the zone only the global record's layer is kept, drawn after
// the dome and the sun; the terrain's peak gives it an alpha texture.
TEST_F(MapCloudsDrawTest, OneEntryOneLayer) {
    Load();
    BuildAlpha();
    Update({-5000, 0, 0});
    const EnvClouds* clouds = m_env->m_clouds;
    ASSERT_EQ(clouds->layerKeys.size(), 1u);
    EXPECT_EQ(clouds->layerKeys[0], -1);
    ASSERT_TRUE(clouds->models[0]);
    EXPECT_FALSE(clouds->models[1]);
    EXPECT_TRUE(clouds->hasAlpha[0]);
    const TArray<HGrModel> models = Models();
    ASSERT_EQ(models.Count(), 3u);
    EXPECT_EQ(models[2], clouds->models[0]);
}

// The running client builds its layers in the map's update, inside the
// sub-frame the frame's first clear opened, where the device prepares no
// material: the layer is still made, and drawn in that frame.
TEST_F(MapCloudsDrawTest, ALayerFirstBuiltInsideAFrameIsMade) {
    Load();
    BuildAlpha();
    GrDevClear(nullptr, DDI_CLEAR_COLOR, 0);
    ASSERT_TRUE(GrDevInSubFrame(nullptr));
    Update({-5000, 0, 0});
    const EnvClouds* clouds = m_env->m_clouds;
    ASSERT_TRUE(clouds->models[0]);
    EXPECT_TRUE(clouds->hasAlpha[0]);
    const TArray<HGrModel> models = Models();
    ASSERT_EQ(models.Count(), 3u);
    EXPECT_EQ(models[2], clouds->models[0]);
}

// Two records with clouds at one altitude share the first one's alpha
// texture; a second altitude gets one of its own; past five altitudes the
// layers go without.
TEST_F(MapCloudsDrawTest, OneAltitudeOneAlphaTexture) {
    auto slots = [this] {
        uint32_t n = 0;
        for (HGrTexture t : m_env->m_clouds->alpha)
            n += t != nullptr;
        return n;
    };
    Load(3000);
    BuildAlpha();
    EXPECT_EQ(slots(), 1u);
    EXPECT_EQ(m_env->m_clouds->alphaKey[0], 3000.0f);
    EnvDestroy(m_env);
    m_env = nullptr;
    Load(3600);
    BuildAlpha();
    EXPECT_EQ(slots(), 2u);
    EnvDestroy(m_env);
    m_env = nullptr;

    EnvTestPayload p;
    for (uint32_t i = 0; i < 7; ++i) {
        p.tables[0].push_back(EnvTestCloud(255, 64, 1000 + 100 * i, 0, 0, 1));
        EnvTestZone zone;
        zone.groups[0] = uint16_t(i + 1);
        zone.x = int32_t(i) * 1000;
        zone.outer = 500;
        p.zones.push_back(zone);
    }
    const std::vector<uint8_t> bytes = p.Bytes();
    m_env = EnvLoad(kRect, uint32_t(bytes.size()), bytes.data(), m_deps.c_str());
    ASSERT_TRUE(m_env);
    BuildAlpha();
    EXPECT_EQ(slots(), 5u);
    EXPECT_EQ(m_env->m_clouds->alphaKey[4], 1400.0f);
}

// A change of the kept layers, or of their order alone, builds new models;
// the same layers in the same order keep theirs.
TEST_F(MapCloudsDrawTest, AChangeOfOrderRebuilds) {
    Load();
    // Weight 1 - d^2 / r^2 of the zone: 0.75 at d = 1000, 0.25 at d = 1732.
    Update({0, 0, 0});
    const EnvClouds* clouds = m_env->m_clouds;
    ASSERT_EQ(clouds->layerKeys.size(), 2u);
    EXPECT_EQ(clouds->layerKeys[0], 0);
    EXPECT_NEAR(clouds->layerWeight[0], 0.75f, 1e-3f);
    const HGrModel first = clouds->models[0];
    Update({10, 0, 0});
    EXPECT_EQ(clouds->models[0], first);
    Update({1000 - 1732.05f, 0, 0});
    ASSERT_EQ(clouds->layerKeys.size(), 2u);
    EXPECT_EQ(clouds->layerKeys[0], -1);
    EXPECT_NE(clouds->models[0], first);
    EXPECT_TRUE(clouds->models[0] && clouds->models[1]);
    const HGrModel second = clouds->models[0];
    Update({-5000, 0, 0});  // the global record alone
    EXPECT_EQ(clouds->layerKeys.size(), 1u);
    EXPECT_NE(clouds->models[0], second);
    // A fade invalidates the layers: they are built again.
    const HGrModel alone = clouds->models[0];
    EnvFade(m_env, 1, 1, 0);
    Update({-5000, 0, 0});
    EXPECT_NE(clouds->models[0], alone);
}

// An eye at the first layer's altitude hides it and the second layer too;
// one at the second's hides only that one (the dome and the sun come first).
TEST_F(MapCloudsDrawTest, AnEyeAtTheAltitudeHidesThatLayerAndTheNext) {
    Load();
    Update({1000 - 1732.05f, 0, 0});  // the global layer first (0.75), the zone's second
    const EnvClouds* clouds = m_env->m_clouds;
    ASSERT_EQ(clouds->layerKeys.size(), 2u);
    ASSERT_EQ(clouds->layerKeys[0], -1);
    const TArray<HGrModel> below = Models(-100);
    ASSERT_EQ(below.Count(), 4u);
    EXPECT_EQ(below[2], clouds->models[0]);
    EXPECT_EQ(below[3], clouds->models[1]);
    EXPECT_EQ(Models(-3000).Count(), 2u);
    const TArray<HGrModel> atSecond = Models(-3600);
    ASSERT_EQ(atSecond.Count(), 3u);
    EXPECT_EQ(atSecond[2], clouds->models[0]);
}

TEST_F(MapCloudsDrawTest, SkyWithTwoCloudLayersAndAHoleOverThePeak) {
    Load();
    BuildAlpha();
    // Half-way into the zone's squared radius: both skies and both cloud
    // layers at weight 0.5.
    Update({1000 - 1414.2136f, 0, 0});
    ASSERT_EQ(m_env->m_clouds->layerKeys.size(), 2u);
    EXPECT_TRUE(m_env->m_clouds->hasAlpha[0] && m_env->m_clouds->hasAlpha[1]);
    ASSERT_TRUE(m_env->m_sky->sun);
    Draw();
    GlPictureTest::ExpectReference("Engine/Map/TestData/SkyWithClouds.png");
}

}  // namespace
