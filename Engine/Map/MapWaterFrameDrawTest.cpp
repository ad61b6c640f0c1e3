// The water in the map's frame on the OpenGL ES device off screen (an EGL
// pbuffer on Mesa's software rasteriser), over the kit's tarn (Content/Maps/
// glassreed.map, 0x2005, loaded as the current map): the environment's
// water values reach the water, the visibility grid reports water, the
// water's model is gathered behind the scene, and the reflection pass
// follows the reflections preference. Looking north at a red block the
// caller draws standing in the water: with reflections 3 (and 2, the
// tarn's water flags taking caller models) it lies mirrored in the water
// below it; with 0 the water mirrors the sky only. Surf added along the
// quay wall is gathered with the water.
#include "Engine/Map/MapFrameTestUtil.h"
#include "Engine/Map/Environment/EnvApi.h"
#include "Engine/Map/Map.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/MapFrame.h"
#include "Engine/Map/MapPrefs.h"
#include "Engine/Map/MapWater.h"
#include "Engine/Map/Services/MsProgress.h"
#include "Engine/Map/Shore/ShrApi.h"
#include "Engine/Map/Terrain/TrnTask.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Terrain/TrnUpdate.h"

#include "Engine/Gr/Gles3/GlPictureTestUtil.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Tools/Content/ContentMap.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;
constexpr uint32_t kClear = 0xFF000000;
const MathVec3 kEye = {0, -400, -160};
const MathVec3 kTarget = {0, 1800, -40};

class MapWaterFrameDrawTest : public GlPictureTest {
protected:
    MapWaterFrameDrawTest() : GlPictureTest(kWidth, kHeight, "HM_WATER_FRAME_DRAW_DUMP") {}
    void SetUp() override {
        GlPictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_folder.Made());
        GrDevUpdate(m_device);
        ContentMap kit;
        std::string error;
        const std::string folder = ImgTestTreePath("Content/Maps");
        ASSERT_TRUE(ContentMapParse(TestReadFile(folder + "/glassreed.map"), &kit, &error)) << error;
        ASSERT_TRUE(ContentMapLoadTerrain(folder, &kit, &error)) << error;
        // Surf along the quay wall's southern face, on the water's side.
        ContentMapShore surf;
        surf.alpha = 0.9f;
        char16_t surfName[FILE_ID_MAX_PATH];
        FileIdToPath(0x7EF46, surfName);  // the kit's surf
        surf.texture = surfName;
        surf.xy = {2600, 1665, 1300, 1665, 0, 1665, -1300, 1665, -2600, 1665};
        kit.shores.push_back(surf);
        std::vector<uint8_t> stripped;
        ASSERT_TRUE(ContentMapWrite(kit, &stripped, &error)) << error;
        char16_t name[FILE_ID_MAX_PATH];
        FileIdToPath(kit.fileId, name);
        MsProgress progress;
        MsProgressInit(&progress, nullptr, 0);
        TArray<uint8_t> bloated;
        ASSERT_TRUE(MapDataBloat(name, uint32_t(stripped.size()), stripped.data(), MAP_TYPE_CLIENT, MAP_STAGE_BLOAT,
                                 &progress, &bloated, nullptr, 0));
        const std::string path = m_folder.Path("glassreed.map");
        ASSERT_TRUE(TestWriteFile(path, std::string(bloated.Ptr(), bloated.Ptr() + bloated.Count())));
        const std::u16string path16(path.begin(), path.end());
        ASSERT_TRUE(MapCreate(path16.c_str(), nullptr, 0));
        ASSERT_TRUE(MapGetCurrent()->water);
        GrTransformIdentity(GR_TRANSFORM_PROJECTION);
        GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 40000, float(kWidth) / float(kHeight),
                               GR_PERSPECTIVE_VERTICAL);
    }
    void TearDown() override {
        if (m_block)
            GrModelClose(m_block);
        MapPrefSet(MAP_PREF_REFLECTIONS, 2);
        MapDestroy();
        GlPictureTest::TearDown();
    }
    // Two frame updates with the terrain's work finished between, then the
    // reflection pass and the frame's models drawn.
    void Frame(uint32_t reflections) {
        MapPrefSet(MAP_PREF_REFLECTIONS, reflections);
        GrTransformIdentity(GR_TRANSFORM_VIEW);
        GrTransformLookAt(GR_TRANSFORM_VIEW, kEye, kTarget, MAP_UP);
        MathVec3 dir;
        for (int pass = 0; pass < 2; ++pass) {
            MapUpdate(0.0f, kEye, kTarget, MAP_UP, &dir);
            TestMapFinishTerrainWork();
        }
        MapUpdate(0.0f, kEye, kTarget, MAP_UP, &dir);
        if (!m_block) {
            const uint32_t red = 0xFFE02020;
            HGrGeoset box = GrBuildBoxGeoset({-120, 700, -260}, {120, 800, -20});
            HGrMaterial material = GrBuildSolidColorMaterialSimple(&red);
            m_block = GrBuildWorldModel(1, &box, &material);  // takes both
            ASSERT_TRUE(m_block);
        }
        // The caller's model is captured under the mirrored camera by the
        // pass, then again under the frame's.
        MapRenderReflection(0.0f, 1, &m_block);
        TArray<HGrModel> models;
        models.Add(m_block);
        MapGatherModels(0.0f, &models, nullptr, nullptr, nullptr);
        m_gathered = models.Count();
        m_hasWater = false;
        m_surf = 0;
        for (unsigned i = 0; i < models.Count(); ++i) {
            m_hasWater |= models[i] == MapGetCurrent()->water->model;
            for (const ShrCell& cell : MapGetCurrent()->shore->cells)
                m_surf += cell.a && (models[i] == cell.a || models[i] == cell.b);
        }
        DrawModels(models.Count(), models.Ptr(), kClear, false);
    }

    TestTempFolder m_folder{"hm-waterframe"};
    HGrModel m_block = nullptr;
    unsigned m_gathered = 0;
    bool m_hasWater = false;
    unsigned m_surf = 0;  // the shore's strip models gathered
};

TEST_F(MapWaterFrameDrawTest, TheCallersModelReflectsUnlessReflectionsAreZero) {
    Frame(3);
    const MapData* map = MapGetCurrent();
    // The tarn's values reached the water: 30 above the ground, a program
    // technique, drawn, reflecting.
    EXPECT_FLOAT_EQ(MapWaterGetLevel(map->water), -30.0f);
    EXPECT_EQ(map->water->technique, 3u);
    EXPECT_EQ(EnvGetWaterVisible(map->environment), 1u);
    EXPECT_TRUE(m_hasWater);
    // The surf along the quay wall ahead: both instances of each of the two
    // chunks it crosses, at the water's height.
    EXPECT_EQ(m_surf, 4u);
    EXPECT_FLOAT_EQ(map->shore->z, -30.0f);
    ImgTestDumpWhenAsked(m_dumpVariable, "WaterFrameReflections3", m_width, m_height, m_pixels.data());
    const std::vector<uint32_t> all = m_pixels;

    Frame(0);
    EXPECT_TRUE(m_hasWater);
    ImgTestDumpWhenAsked(m_dumpVariable, "WaterFrameReflections0", m_width, m_height, m_pixels.data());
    // Above the horizon the two frames agree (the sky and the block); below
    // it the block's mirror image is gone.
    uint32_t above = 0, below = 0;
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            const bool differs = ImgTestMaxChannelDifference(all[size_t(y) * kWidth + x], Pixel(x, y)) > 16;
            (y < kHeight / 3 ? above : below) += differs;
        }
    EXPECT_LT(above, kWidth * kHeight / 100);
    EXPECT_GT(below, kWidth * kHeight / 50);
}

}  // namespace
