// The sky drawn by the OpenGL ES device off screen (an EGL pbuffer on
// Mesa's software rasteriser): the kit's day sky (Content/Art/sky.art: its
// ramp, clouds and sun) as the only layer, and half blended with the kit's
// dusk sky of a zone, from a camera at the dome's centre looking west and
// up towards the sun. The clouds stand still (no rotation), so the pictures
// do not depend on time. Each picture is compared with its reference in
// Engine/Map/TestData (Sky*.png).
//
// The project's picture tolerance holds. To renew the references after an
// intended change: run this test with HM_SKY_DRAW_DUMP=/tmp, then
// convert /tmp/SkyDay.ppm PNG24:Engine/Map/TestData/SkyDay.png (and likewise
// SkyDayAndDusk).
#include "Engine/Map/Environment/EnvApi.h"
#include "Engine/Map/Environment/EnvSky.h"
#include "Engine/Map/Environment/EnvTestUtil.h"

#include "Engine/Gr/Gles3/GlPictureTestUtil.h"
#include "Engine/Gr/GrModelScene.h"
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

class MapSkyDrawTest : public GlPictureTest {
protected:
    MapSkyDrawTest() : GlPictureTest(kWidth, kHeight, "HM_SKY_DRAW_DUMP") {}
    void SetUp() override {
        GlPictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_folder.Made());
        // The device's capabilities are read from here on.
        GrDevUpdate(m_device);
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
    // The day sky as the global record (the sun's angle code 24, 34 degrees
    // up in the west) and the dusk sky in a circle zone of radius 2000
    // around (1000, 0).
    // rotation: the day sky's rotation speed codes; haze its haze height
    // code; third the name of its third texture.
    void Load(uint16_t rotation = 32768, uint8_t haze = 0, uint16_t third = 0xFFFF) {
        EnvTestPayload p;
        const uint16_t day[4] = {0, 1, third, 2}, dusk[4] = {3, 4, 0xFFFF, 0xFFFF};
        p.tables[5].push_back(EnvTestSky(255, day, haze, rotation, rotation, 40, false));
        p.tables[5].push_back(EnvTestSky(255, dusk, 0, 32768, 32768, 0, false));
        p.global[5] = 1;
        p.sunAngle = 24;
        EnvTestZone zone;
        zone.groups[5] = 2;
        zone.x = 1000;
        zone.outer = 2000;
        p.zones.push_back(zone);
        const std::vector<uint8_t> bytes = p.Bytes();
        m_env = EnvLoad({-6144, -6144, 6144, 6144}, uint32_t(bytes.size()), bytes.data(), m_deps.c_str());
        ASSERT_TRUE(m_env);
    }
    // Blends at the focus and loads every texture the sky asked for.
    void Update(const MathVec3& focus, float seconds = 0.0f) {
        EnvUpdate(m_env, seconds, focus, {-1, 0, 0});
        for (int i = 0; i < 8; ++i)
            GrTextureLoadFiles();
    }
    void Draw() {
        GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 48000, float(kWidth) / float(kHeight),
                               GR_PERSPECTIVE_VERTICAL);
        GrTransformLookAt(GR_TRANSFORM_VIEW, {0, 0, -100}, {-1000, 0, -464}, {0, 0, -1});
        TArray<HGrModel> models;
        EnvDraw(m_env, {0, 0, -100}, &models);
        ASSERT_GE(models.Count(), 1u);  // the dome, then the sun when there is one
        DrawModels(models.Count(), models.Ptr(), kClear);
    }
    void ExpectReference(const std::string& name) { GlPictureTest::ExpectReference("Engine/Map/TestData/" + name + ".png"); }

    TestTempFolder m_folder{"hm-sky"};
    std::u16string m_deps;
    Environment* m_env = nullptr;
};

TEST_F(MapSkyDrawTest, DaySkyWithCloudsAndSun) {
    Load();
    Update({-5000, 0, 0});
    ASSERT_EQ(m_env->m_skyWeights.entries.Count(), 1u);
    ASSERT_TRUE(m_env->m_sky->sun);
    // This device runs the domes' programs: an inner dome, not drawn
    // without a third texture.
    EXPECT_TRUE(m_env->m_sky->useShaders);
    EXPECT_TRUE(m_env->m_sky->outerProgrammed);
    EXPECT_TRUE(m_env->m_sky->innerDome);
    EXPECT_EQ(m_env->m_sky->thirdTexture, 0u);
    Draw();
    // The sky fills the picture above the horizon: bluer than it is red
    // at the top, and the sun's core is the brightest there is.
    const uint32_t top = Pixel(kWidth / 2, 2);
    EXPECT_GT(top & 0xFF, (top >> 16) & 0xFF);
    EXPECT_NE(top, kClear);
    ExpectReference("SkyDay");
}

TEST_F(MapSkyDrawTest, DayAndDuskBlendedByWeight) {
    Load();
    // Half-way into the zone's squared radius: both skies at weight 0.5.
    Update({1000 - 1414.2136f, 0, 0});
    ASSERT_EQ(m_env->m_skyWeights.entries.Count(), 2u);
    EXPECT_NEAR(m_env->m_skyWeights.entries[0].weight, 0.5f, 1e-3f);
    Draw();
    ExpectReference("SkyDayAndDusk");
    // Deep in the zone the dusk sky alone, without a sun: the top of its
    // ramp is far less blue than the day's.
    Update({1000, 0, 0});
    ASSERT_EQ(m_env->m_skyWeights.entries.Count(), 1u);
    EXPECT_FALSE(m_env->m_sky->sun);
    Draw();
    const uint32_t top = Pixel(kWidth / 2, 2);
    EXPECT_LT(top & 0xFF, 0x70u);
}

// Rotation speed 1 (code 65535 is 1 - 1/32768) turns the clouds 1/32 of a
// radian a second; the second rotation starts a quarter turn ahead.
TEST_F(MapSkyDrawTest, RotationSpeedOneTurnsAThirtySecondOfARadianASecond) {
    Load(65535);
    Update({-5000, 0, 0}, 32.0f);
    const float speed = 65535.0f / 32768.0f - 1.0f;
    EXPECT_NEAR(m_env->m_sky->rotation[0], speed, 1e-5f);
    EXPECT_NEAR(m_env->m_sky->rotation[1], 1.5707964f + speed, 1e-5f);
    Update({-5000, 0, 0}, 16.0f);
    EXPECT_NEAR(m_env->m_sky->rotation[0], 1.5f * speed, 1e-5f);
}

// A haze height fades the lower dome into the fog colour (black here)
// towards the horizon; a third texture brings the inner dome, drawn at
// 0.975 of the outer's size for an inner scale of 1, between the outer dome
// and the sun.
TEST_F(MapSkyDrawTest, HazeAndTheInnerDome) {
    Load();
    Update({-5000, 0, 0});
    Draw();
    // The dome's lowest row on screen, a little above the horizon.
    uint32_t row = kHeight - 1;
    while (row > 0 && Pixel(kWidth / 2, row) == kClear)
        --row;
    ASSERT_GT(row, 8u);
    row -= 4;
    const uint32_t clear = Pixel(kWidth / 2, row);
    EnvDestroy(m_env);
    m_env = nullptr;
    Load(32768, 128, 4);  // haze height 0.5; the dusk clouds as the third texture
    Update({-5000, 0, 0});
    float haze[4];
    EnvSkyHazeScale(m_env->m_current, haze);
    EXPECT_FLOAT_EQ(haze[0], 4.0f);
    EXPECT_EQ(m_env->m_sky->thirdTexture, 1u);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 48000, float(kWidth) / float(kHeight),
                           GR_PERSPECTIVE_VERTICAL);
    GrTransformLookAt(GR_TRANSFORM_VIEW, {0, 0, -100}, {-1000, 0, -464}, {0, 0, -1});
    TArray<HGrModel> models;
    EnvDraw(m_env, {0, 0, -100}, &models);
    ASSERT_EQ(models.Count(), 3u);
    EXPECT_EQ(models[0], m_env->m_sky->outerDome);
    EXPECT_EQ(models[1], m_env->m_sky->innerDome);
    EXPECT_EQ(models[2], m_env->m_sky->sun);
    uint32_t count = 0;
    const GrMatrix* placed = GrModelGetSubmodelTransforms(m_env->m_sky->innerDome, 0, &count);
    ASSERT_TRUE(placed && count);
    EXPECT_FLOAT_EQ(placed[0].m[0][0], 0.975f);
    DrawModels(models.Count(), models.Ptr(), kClear);
    const uint32_t hazed = Pixel(kWidth / 2, row);
    const auto sum = [](uint32_t c) { return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF); };
    EXPECT_LT(sum(hazed) + 48, sum(clear)) << std::hex << hazed << " " << clear;
}

TEST(EnvSkyHaze, HeightZeroIsNoHazeAndTheInnerDomeStaysInside) {
    struct Case {
        float height, offset;
        float scale, shift;
    };
    const Case cases[] = {{0, 0.25f, 1e8f, -0.25f}, {0.5f, 0, 4, 0}, {NAN, NAN, 1e8f, 0}, {2, 1, 0.25f, -1}};
    for (const Case& c : cases) {
        EnvRecord r = EnvDefaultRecord();
        r.skyHazeHeight = c.height;
        r.skyHazeOffset = c.offset;
        float haze[4];
        EnvSkyHazeScale(r, haze);
        EXPECT_FLOAT_EQ(haze[0], c.scale) << c.height;
        EXPECT_FLOAT_EQ(haze[1], c.shift) << c.height;
    }
    EXPECT_FLOAT_EQ(EnvSkyInnerScale(1.0f), 0.975f);
    EXPECT_FLOAT_EQ(EnvSkyInnerScale(0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EnvSkyInnerScale(NAN), 0.975f);
}

}  // namespace
