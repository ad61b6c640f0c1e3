// The kit's outpost ground (Content/Maps/cinderfold.terrain: flat, a hill
// and a wall) built by the terrain's level of detail and drawn by the
// OpenGL ES device off screen (an EGL pbuffer on Mesa's software
// rasteriser) from a fixed camera, the near chunks from the tile atlas
// (the solid white tile: the section names no kit tiles here): as
// loaded, with the chunk-border fences, and after a 300-frame camera
// flight. Each picture is compared with its reference in
// Engine/Map/TestData (TerrainOutpost*.png).
//
// The project's picture tolerance holds. To renew the references after an intended change: run this test with
// HM_TERRAIN_DRAW_DUMP=/tmp, then
// convert /tmp/TerrainOutpost.ppm PNG24:Engine/Map/TestData/TerrainOutpost.png
// (and likewise TerrainOutpostBorders and TerrainOutpostFlight).
#include "Engine/Map/Terrain/TrnGeo.h"
#include "Engine/Map/Terrain/TrnPrefs.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Terrain/TrnUpdate.h"

#include "Engine/Gr/Gles3/GlPictureTestUtil.h"
#include "Engine/Gr/GrLight.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Tools/Content/ContentTerrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;
constexpr uint32_t kSky = 0xFF405068;

class MapTerrainDrawTest : public GlPictureTest {
protected:
    MapTerrainDrawTest() : GlPictureTest(kWidth, kHeight, "HM_TERRAIN_DRAW_DUMP") {}
    void SetUp() override {
        TrnPrefsReset();
        GlPictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ContentTerrain kit;
        std::string error;
        ASSERT_TRUE(ContentTerrainLoad(ImgTestTreePath("Content/Maps/cinderfold.terrain"), &kit, &error)) << error;
        m_terrain = TrnCreateFromData(kit.rect, 0, kit.bloated.size(), kit.bloated.data(), nullptr, nullptr);
        ASSERT_TRUE(m_terrain);
        m_zone = GrLightZoneCreate(GR_LIGHTZONE_NO_DEFAULT);
        const uint8_t white[3] = {255, 244, 228};
        m_sun = GrLightCreate(m_zone, GR_LIGHT_DIRECTIONAL, white, 0.9f);
        GrLightSetDirection(m_sun, {0.55f, 0.35f, 0.76f}, false);
    }
    void TearDown() override {
        if (m_terrain)
            TrnDestroy(m_terrain);
        if (m_sun)
            GrLightClose(m_sun);
        if (m_zone)
            GrLightZoneClose(m_zone);
        TrnPrefsReset();
        GlPictureTest::TearDown();
    }
    // One frame of the terrain from the camera; the tasks run with the
    // frame's own budget unless flushed.
    void Frame(const MathVec3& eye, const MathVec3& target) {
        TrnUpdateFrame(m_terrain, eye, target, true);
    }
    void Flush() {
        for (int guard = 0; guard < 1000 && TrnTaskCount(m_terrain->taskMgr); ++guard)
            TrnRunTasks(m_terrain, 100000);
        TrnRunTasks(m_terrain, 100000);  // installs the last generation
    }
    void Draw(const MathVec3& eye, const MathVec3& target) {
        GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 60000, float(kWidth) / float(kHeight),
                               GR_PERSPECTIVE_VERTICAL);
        GrTransformLookAt(GR_TRANSFORM_VIEW, eye, target, {0, 0, -1});
        TArray<HGrModel> models;
        TrnGetModels(m_terrain, nullptr, 1, &models);
        ASSERT_GT(models.Count(), 0u);
        GrModelSetLightZone(models.Count(), models.Ptr(), m_zone);
        DrawModels(models.Count(), models.Ptr(), kSky);
    }
    void ExpectReference(const std::string& name) {
        // The ground covers the lower part of the picture.
        EXPECT_GT(m_pixels.size() - CountNear(kSky, 24), size_t(kWidth) * kHeight / 4);
        GlPictureTest::ExpectReference("Engine/Map/TestData/" + name + ".png");
    }

    TrnTerrain* m_terrain = nullptr;
    HGrLightZone m_zone = nullptr;
    HGrLight m_sun = nullptr;
};

// South-west of the spawn, high enough to see the hill over the wall.
const MathVec3 kEye = {-2600, -4800, -1500};
const MathVec3 kTarget = {700, 300, -150};

TEST_F(MapTerrainDrawTest, OutpostFromItsPreviewCamera) {
    Frame(kEye, kTarget);
    Flush();
    Draw(kEye, kTarget);
    ExpectReference("TerrainOutpost");
}

TEST_F(MapTerrainDrawTest, OutpostWithChunkBorders) {
    Frame(kEye, kTarget);
    Flush();
    TrnToggleChunkBorders(m_terrain);
    Draw(kEye, kTarget);
    ExpectReference("TerrainOutpostBorders");
}

// The camera circles the hill for 300 frames with the per-frame budget,
// then comes back to the preview camera's place: what is drawn has settled
// to the same detail as a fresh load.
TEST_F(MapTerrainDrawTest, OutpostAfterACameraFlight) {
    for (int frame = 0; frame < 300; ++frame) {
        const float a = float(frame) * 0.021f;
        const MathVec3 eye = {1400 + 3500 * std::cos(a), 1100 + 3500 * std::sin(a), -900};
        Frame(eye, {1400, 1100, -240});
    }
    for (int frame = 0; frame < 30; ++frame)
        Frame(kEye, kTarget);
    Flush();
    Draw(kEye, kTarget);
    ExpectReference("TerrainOutpostFlight");
}

}  // namespace
