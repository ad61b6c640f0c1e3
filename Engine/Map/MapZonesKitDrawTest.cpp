// The kit's outpost (map 0x2000) loaded from the kit's whole archive, so
// that its zones grow the kit's own pine, tree, shrub and grass models,
// drawn by the OpenGL ES device off screen (an EGL pbuffer on Mesa's
// software rasteriser) from a fixed camera south of the meadow looking
// north over it to the forest on the hill, against its reference in
// Engine/Map/TestData. With the device's multitexture capability (0x8000)
// cleared the ground cover draws with the one-layer atlas material, which
// neither sways nor takes the terrain's light, so the picture does not
// depend on the sway phase; with it, the grass is pictured at a fixed
// phase.
//
// The project's picture tolerance holds. To renew the reference after an
// intended change: run this test with HM_MAP_ZONES_KIT_DUMP=/tmp, then
// convert /tmp/NAME.ppm PNG24:Engine/Map/TestData/NAME.png (NAME the
// reference's name).
#include "Engine/Map/MapFrameTestUtil.h"
#include "Engine/Map/Map.h"
#include "Engine/Map/MapFrame.h"
#include "Engine/Map/MapQuery.h"
#include "Engine/Map/Terrain/TrnTask.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Zones/ZnApi.h"
#include "Engine/Map/Zones/ZnCluster.h"

#include "Engine/Gr/Gles3/GlPictureTestUtil.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Tools/Content/ContentArchive.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;
constexpr uint32_t kOutpost = 0x2000;
constexpr uint32_t kMultitexture = 0x8000;
const MathVec3 kEye = {800, -1900, -700};
const MathVec3 kTarget = {1300, 1200, -150};

class MapZonesKitDrawTest : public GlPictureTest {
protected:
    MapZonesKitDrawTest() : GlPictureTest(kWidth, kHeight, "HM_MAP_ZONES_KIT_DUMP") {}
    void SetUp() override {
        GlPictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_folder.Made());
        m_archivePath = m_folder.Path("Kit.dat");
        std::string error;
        ASSERT_TRUE(ContentBuildArchive(ImgTestTreePath(""), m_archivePath, nullptr, &error)) << error;
        const std::u16string wide(m_archivePath.begin(), m_archivePath.end());
        HArchive archive =
            FileOpenArchive(wide.c_str(), FILE_OPEN_READ | FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(archive);
        FileSetDefaultArchive(archive);
        HandleClose(HandleRecOf(archive));  // the registry keeps it open
        m_archiveSet = true;
    }
    void TearDown() override {
        MapDestroy();
        if (m_archiveSet)
            FileSetDefaultArchive(nullptr);
        if (!m_archivePath.empty())
            std::remove(m_archivePath.c_str());
        GlPictureTest::TearDown();
    }
    // The frame's update from the camera with the terrain's work and the
    // textures' loading finished, so that what is drawn does not depend on
    // time; the map's models of the frame are then drawn.
    void DrawFrame(const MathVec3& eye, const MathVec3& target) {
        GrTransformIdentity(GR_TRANSFORM_PROJECTION);
        GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 40000, float(kWidth) / float(kHeight),
                               GR_PERSPECTIVE_VERTICAL);
        for (int round = 0; round < 3; ++round) {
            GrTransformIdentity(GR_TRANSFORM_VIEW);
            GrTransformLookAt(GR_TRANSFORM_VIEW, eye, target, MAP_UP);
            MathVec3 dir;
            MapUpdate(0.0f, eye, target, MAP_UP, &dir);
            TestMapFinishTerrainWork();
            TArray<HGrModel> models;
            MapGatherModels(0.0f, &models, nullptr, nullptr, nullptr);
            DrawModels(models.Count(), models.Ptr(), 0xFF000000, false);
        }
    }

    TestTempFolder m_folder{"hm-mapzoneskit"};
    std::string m_archivePath;
    bool m_archiveSet = false;
};

TEST_F(MapZonesKitDrawTest, ForestAndMeadowWithTheOneLayerGroundCover) {
    GrDevDisableCaps(m_device, kMultitexture);
    char16_t name[FILE_ID_MAX_PATH];
    FileIdToPath(kOutpost, name);
    ASSERT_TRUE(MapCreate(name, nullptr, 0));
    ASSERT_TRUE(MapGetCurrent()->zones);
    DrawFrame(kEye, kTarget);

    // The meadow's grass is drawn in clusters of the atlas material, none
    // multitextured nor swaying.
    const ZnGroundCover& g = MapGetCurrent()->zones->map.groundCover;
    ASSERT_TRUE(g.material);
    ASSERT_FALSE(g.visible[0].empty());
    for (const ZnCluster* c : g.visible[0])
        EXPECT_EQ(c->flags & (CLUSTER_FLAG_MULTITEXTURED | CLUSTER_FLAG_SWAY), 0u);
    ExpectReference("Engine/Map/TestData/ZonesForestMeadowOneLayer.png");
}

// With the device's own capabilities the meadow's clusters draw with the
// two-texture material, lit by the terrain's light textures and swayed;
// the draw's elapsed time is 0, so the phase stays where it is set.
TEST_F(MapZonesKitDrawTest, ForestAndMeadowAtAFixedSwayPhase) {
    char16_t name[FILE_ID_MAX_PATH];
    FileIdToPath(kOutpost, name);
    ASSERT_TRUE(MapCreate(name, nullptr, 0));
    ASSERT_TRUE(MapGetCurrent()->zones);
    MapGetCurrent()->zones->map.groundCover.swayPhase = 1.0f;
    DrawFrame(kEye, kTarget);

    const ZnGroundCover& g = MapGetCurrent()->zones->map.groundCover;
    ASSERT_FALSE(g.visible[0].empty());
    for (const ZnCluster* c : g.visible[0])
        EXPECT_EQ(c->flags, CLUSTER_FLAG_MULTITEXTURED | CLUSTER_FLAG_SWAY);
    EXPECT_EQ(g.swayPhase, 1.0f);
    ExpectReference("Engine/Map/TestData/ZonesForestMeadowSwaying.png");
}

// Close over the meadow, a few clusters of grass at a fixed phase, lit by
// the terrain; a quarter turn of the phase later the tips stand elsewhere
// while the roots stay.
TEST_F(MapZonesKitDrawTest, MeadowCloseUpAtAFixedSwayPhase) {
    char16_t name[FILE_ID_MAX_PATH];
    FileIdToPath(kOutpost, name);
    ASSERT_TRUE(MapCreate(name, nullptr, 0));
    ASSERT_TRUE(MapGetCurrent()->zones);
    // z grows downwards: the eye stands 70 units over the ground under it.
    const float ground = MapGetTerrainAltitude({800, -250}, 0), under = MapGetTerrainAltitude({800, -520}, 0);
    const MathVec3 eye = {800, -520, under - 70}, target = {800, -250, ground - 10};
    ZnGroundCover& g = MapGetCurrent()->zones->map.groundCover;
    g.swayPhase = 0.5f;
    DrawFrame(eye, target);
    ASSERT_FALSE(g.visible[0].empty());
    for (const ZnCluster* c : g.visible[0])
        EXPECT_EQ(c->flags, CLUSTER_FLAG_MULTITEXTURED | CLUSTER_FLAG_SWAY);
    ExpectReference("Engine/Map/TestData/ZonesMeadowSwaying.png");

    const std::vector<uint32_t> before = m_pixels;
    g.swayPhase = 0.5f + 1.5707964f;
    DrawFrame(eye, target);
    size_t moved = 0;
    for (size_t i = 0; i < before.size(); ++i)
        moved += before[i] != m_pixels[i];
    EXPECT_GT(moved, before.size() / 100);
}

}  // namespace
