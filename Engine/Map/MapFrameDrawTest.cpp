// The map's frame drawn by the OpenGL ES device off screen (an EGL pbuffer
// on Mesa's software rasteriser). Over the kit's outpost (Content/Maps/
// cinderfold.map, 0x2000, loaded as the current map): the visibility
// grid's debug view looking at the hill; and the snapshot the
// loading screen shows, taken from the mission's preview camera into a
// render target and then drawn over the whole frame. On the default map's
// flat ground: decals, the kit's dashed selection ring as a circle that
// spins and breathes and the kit's area mark as a rectangle whose alpha
// pulses, at two fixed times of the decal clock. Each picture is compared
// with its reference in Engine/Map/TestData (MapVisDebug.png,
// MapSnapshot.png, Decals*.png).
//
// The project's picture tolerance holds. To renew the references after an
// intended change: run this test with HM_MAP_FRAME_DRAW_DUMP=/tmp, then
// convert /tmp/MapVisDebug.ppm PNG24:Engine/Map/TestData/MapVisDebug.png
// (and likewise the others).
#include "Engine/Map/MapFrameTestUtil.h"
#include "Engine/Map/Map.h"
#include "Engine/Map/MapFrame.h"
#include "Engine/Map/MapMission.h"
#include "Engine/Map/MapOverlay.h"
#include "Engine/Map/MapPrefs.h"
#include "Engine/Map/MapVis.h"
#include "Engine/Map/MapVisDebug.h"
#include "Engine/Map/Services/MsProgress.h"
#include "Engine/Map/Terrain/TrnTask.h"
#include "Engine/Map/Terrain/TrnUpdate.h"
#include "Engine/Map/Terrain/TrnTerrain.h"

#include "Engine/Gr/Gles3/GlPictureTestUtil.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Tools/Content/ContentArt.h"
#include "Tools/Content/ContentMap.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/FileId.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <string>

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;
constexpr uint32_t kClear = 0xFF000000;

// What every map picture needs: the device, a current map, the frame's
// camera and the terrain's work finished.
class MapPictureTest : public GlPictureTest {
protected:
    MapPictureTest() : GlPictureTest(kWidth, kHeight, "HM_MAP_FRAME_DRAW_DUMP") {}
    void SetUp() override {
        GlPictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_folder.Made());
    }
    void TearDown() override {
        MapPrefSet(MAP_PREF_VIS_DEBUG, 0);
        MapDestroy();
        GlPictureTest::TearDown();
    }
    void Perspective() {
        GrTransformIdentity(GR_TRANSFORM_PROJECTION);
        GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 40000, float(kWidth) / float(kHeight),
                               GR_PERSPECTIVE_VERTICAL);
    }
    // The frame's update from the camera, then the terrain's work for that
    // camera finished, so that what is drawn does not depend on time.
    void Update(const MathVec3& eye, const MathVec3& target) {
        GrTransformIdentity(GR_TRANSFORM_VIEW);
        GrTransformLookAt(GR_TRANSFORM_VIEW, eye, target, MAP_UP);
        MathVec3 dir;
        MapUpdate(0.0f, eye, target, MAP_UP, &dir);
        TestMapFinishTerrainWork();
        MapUpdate(0.0f, eye, target, MAP_UP, &dir);
    }
    // The map's models of the frame, drawn as the frame leaves them.
    void DrawFrame(float dt) {
        TArray<HGrModel> models;
        MapGatherModels(dt, &models, nullptr, nullptr, nullptr);
        DrawModels(models.Count(), models.Ptr(), kClear, false);
    }
    void ExpectReference(const std::string& name) { GlPictureTest::ExpectReference("Engine/Map/TestData/" + name + ".png"); }

    TestTempFolder m_folder{"hm-mapframe"};
};

class MapFrameDrawTest : public MapPictureTest {
protected:
    void SetUp() override {
        MapPictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The outpost as the client holds it after its download: written by
        // the kit, bloated, and read from disk.
        ContentMap kit;
        std::string error;
        const std::string folder = ImgTestTreePath("Content/Maps");
        ASSERT_TRUE(ContentMapParse(TestReadFile(folder + "/cinderfold.map"), &kit, &error)) << error;
        ASSERT_TRUE(ContentMapLoadTerrain(folder, &kit, &error)) << error;
        // The pictures are of the ground: the props, whose bloat needs their
        // models, which this test's archive does not hold, are left out, and
        // so are the pond's water and surf, whose textures it lacks as well
        // (the water's own pictures show them).
        kit.props.clear();
        kit.water = false;
        kit.env.water = false;
        kit.shores.clear();
        std::vector<uint8_t> stripped;
        ASSERT_TRUE(ContentMapWrite(kit, &stripped, &error)) << error;
        char16_t name[FILE_ID_MAX_PATH];
        FileIdToPath(kit.fileId, name);
        MsProgress progress;
        MsProgressInit(&progress, nullptr, 0);
        TArray<uint8_t> bloated;
        ASSERT_TRUE(MapDataBloat(name, uint32_t(stripped.size()), stripped.data(), MAP_TYPE_CLIENT, MAP_STAGE_BLOAT,
                                 &progress, &bloated, nullptr, 0));
        const std::string path = m_folder.Path("cinderfold.map");
        ASSERT_TRUE(TestWriteFile(path, std::string(bloated.Ptr(), bloated.Ptr() + bloated.Count())));
        const std::u16string path16(path.begin(), path.end());
        ASSERT_TRUE(MapCreate(path16.c_str(), nullptr, 0));
        ASSERT_TRUE(MapGetCurrent()->terrain);
    }
};

// South-west of the outpost, looking at the hill north-east of the spawn
// point over the wall: the hill hides the ground behind it.
const MathVec3 kEye = {-1500, -2500, -900};
const MathVec3 kTarget = {1400, 1100, -300};

TEST_F(MapFrameDrawTest, VisibilityDebugViewOverTheOutpost) {
    MapPrefSet(MAP_PREF_VIS_DEBUG, 1);
    Perspective();
    // The first frame after a load shows everything; the second has the
    // sweep's answer.
    Update(kEye, kTarget);
    Update(kEye, kTarget);
    DrawFrame(0.0f);
    ExpectReference("MapVisDebug");

    // The picture itself: the map's ground in tile colours where seen, and
    // greyed blocks behind the hill.
    static uint16_t image[MAP_VIS_DEBUG_CX * MAP_VIS_DEBUG_CY];
    MapVisDebugImage(MapGetCurrent()->terrain, INFINITY, image);
    const MapVisState& state = MapVisGetState();
    // The camera's block lies in the picture at half its cell offset.
    const uint32_t cameraX = state.cameraBlock[0], cameraY = state.cameraBlock[1];
    ASSERT_LT(cameraX, MAP_VIS_DEBUG_CX);
    ASSERT_LT(cameraY, MAP_VIS_DEBUG_CY);
    EXPECT_NE(image[cameraY * MAP_VIS_DEBUG_CX + cameraX], 0x5555);
    // Past the map's west edge there is no ground, and nothing is seen.
    const uint16_t off = image[cameraY * MAP_VIS_DEBUG_CX + 2];
    EXPECT_TRUE(off == MapVisDebugGrey(0x5555) || off == MapVisDebugGrey(MapVisDebugGrey(0x5555))) << off;
}

TEST_F(MapFrameDrawTest, SnapshotFromThePreviewCameraIntoARenderTarget) {
    MathVec3 eye, target;
    MapGetPreviewCamera(&eye, &target);
    EXPECT_EQ(eye.y, -2400.0f);
    Perspective();
    Update(eye, target);
    HGrTexture picture = GrTextureCreateRenderTarget({kWidth, kHeight}, false);
    ASSERT_TRUE(picture);
    MapSnapshot(eye, target, MAP_UP, picture);
    HGrModel quad = GrBuildScreenQuadModel(picture, {-1, -1, 1, 1});
    ASSERT_TRUE(quad);
    DrawModels(1, &quad, 0xFFFF00FF, false);
    // The render target covers the frame: no clear colour shows.
    EXPECT_EQ(CountNear(0xFFFF00FF, 8), 0u);
    ExpectReference("MapSnapshot");
    GrModelClose(quad);
    GrTextureClose(picture);
}

// The kit's dashed selection ring and its area mark.
constexpr uint32_t kRingArt = 9091, kMarkArt = 530001;

class MapDecalDrawTest : public MapPictureTest {
protected:
    void SetUp() override {
        MapPictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(MapCreate(MAP_NULL_NAME, nullptr, 0));
        m_ring = KitTexture(kRingArt);
        m_mark = KitTexture(kMarkArt);
        ASSERT_TRUE(m_ring && m_mark);
    }
    void TearDown() override {
        for (HMapOverlay o : {m_circle, m_rect})
            if (o)
                MapOverlayClose(o);
        for (HGrTexture t : {m_ring, m_mark})
            if (t)
                GrTextureClose(t);
        MapPictureTest::TearDown();
    }
    // The kit's art of that file id as a texture file, loaded.
    HGrTexture KitTexture(uint32_t id) {
        std::vector<ContentArt> arts;
        std::string error;
        EXPECT_TRUE(ContentParseArtSource(TestReadFile(ImgTestTreePath(CONTENT_ART_SOURCE)), &arts, &error)) << error;
        const auto art = std::find_if(arts.begin(), arts.end(), [id](const ContentArt& a) { return a.fileId == id; });
        if (art == arts.end()) {
            ADD_FAILURE() << "no kit art " << id;
            return nullptr;
        }
        const std::vector<uint8_t> bytes = ContentWriteArt(*art);
        const std::string path = m_folder.Path(std::to_string(id) + ".tex");
        EXPECT_TRUE(TestWriteFile(path, std::string(bytes.begin(), bytes.end())));
        const std::u16string name(path.begin(), path.end());
        HGrTexture texture = GrTextureCreateFromFile(name.c_str(), 0);
        for (int i = 0; i < 4; ++i)
            GrTextureLoadFiles();
        return texture;
    }
    // The dashed ring (radius 120, spinning at 2 radians a second and
    // breathing by 0.3 once a second) west of the centre, and the mark
    // (160 x 100, turned 30 degrees, alpha pulsing by 0.8 at 0.5 Hz) east
    // of it, both on the ground at the map's middle.
    MathVec2 Middle() const {
        const MapParams& p = MapGetCurrent()->params;
        return {0.5f * (p.x0 + p.x1), 0.5f * (p.y0 + p.y1)};
    }
    void MakeDecals() {
        const uint32_t spin = MAP_OVERLAY_LAYER_SPIN | MAP_OVERLAY_LAYER_SIZE_PULSE;
        m_circle = MapOverlayCreateRadius(120, 1, &m_ring, &spin);
        const MapOverlayLayerParam ring[] = {{0, 6, 2.0f}, {0, 3, 0.3f}, {0, 4, 0.0f}, {0, 5, 1.0f}};
        MapOverlaySetLayerParams(m_circle, 4, ring);
        MapOverlaySetColor(m_circle, 0xFF60FF60);
        const MathVec2 c = Middle();
        MapOverlaySetPosition(m_circle, {c.x - 150, c.y, 0, 0}, {0, 1});
        MapOverlaySetAlpha(m_circle, 255);
        MapOverlayShow(m_circle);

        const uint32_t pulse = MAP_OVERLAY_LAYER_ALPHA_PULSE;
        m_rect = MapOverlayCreate({-80, -50, 80, 50}, 1, &m_mark, &pulse);
        const MapOverlayLayerParam mark[] = {{0, 0, 0.8f}, {0, 1, 0.0f}, {0, 2, 0.5f}};
        MapOverlaySetLayerParams(m_rect, 3, mark);
        MapOverlaySetColor(m_rect, 0xFFFFC040);
        MapOverlaySetPosition(m_rect, {c.x + 170, c.y, 0, 0}, {0.5f, 0.8660254f});
        MapOverlaySetAlpha(m_rect, 255);
        MapOverlayShow(m_rect);
    }

    HGrTexture m_ring = nullptr, m_mark = nullptr;
    HMapOverlay m_circle = nullptr, m_rect = nullptr;
};

TEST_F(MapDecalDrawTest, RingSpinsAndBreathesAndMarkPulses) {
    MakeDecals();
    Perspective();
    // South of the decals and above them.
    const MathVec2 c = Middle();
    Update({c.x, c.y - 500, -450}, {c.x, c.y, 0});
    DrawFrame(0.25f);
    ExpectReference("DecalsAtQuarterSecond");
    // Both decals stand out from the unlit ground.
    EXPECT_GT(CountNear(0xFFFFFFFF, 48), 300u);
    const std::vector<uint32_t> quarter = m_pixels;
    // Three quarters of a second on, the ring has turned a further 1.5
    // radians and shrunk: another picture.
    DrawFrame(0.75f);
    ExpectReference("DecalsAtOneSecond");
    size_t changed = 0;
    for (size_t i = 0; i < quarter.size(); ++i)
        changed += ImgTestMaxChannelDifference(quarter[i], m_pixels[i]) > IMG_TEST_PICTURE_TOLERANCE;
    EXPECT_GT(changed, size_t(kWidth) * kHeight / 100);
}

}  // namespace
