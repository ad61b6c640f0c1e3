// The wall overlay: which segments of the ground map are walls, the split
// of large overlays into several geometry sets, and the overlay of a small
// map drawn over flat ground by the OpenGL ES device off screen (an EGL
// pbuffer on Mesa's software rasteriser), compared with the stored
// reference Engine/Map/Path/TestData/PathDebugWalls.png.
//
// Tolerance: a pixel matches when each colour channel is within 16 of the
// reference's; the picture matches when at least 99.5 % of its pixels do.
//
// To renew the reference after an intended change: run this test with
// HM_PATH_DEBUG_DUMP=/tmp/walls.ppm, then
// convert /tmp/walls.ppm PNG24:Engine/Map/Path/TestData/PathDebugWalls.png
#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathData.h"
#include "Engine/Map/Path/PathInt.h"
#include "Engine/Map/Path/PathTestUtil.h"

#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// An L of two corridors, and a room on a prop layer joined at x = 500.
PathFixture Walls() {
    PathFixture f;
    f.maps.resize(2);
    f.maps[0].rects = {{0, 0, 100, 500}, {0, 400, 500, 500}};
    f.maps[1].rects = {{500, 400, 600, 500}};
    f.portals = {{0, 1, 500, 400, 500}};
    return f;
}

TEST(PathDebug, WallSegments) {
    PathState* path = PathFixtureLoad(Walls());
    std::vector<PathDebugWall> walls = PathDebugWalls(path);
    auto length = [](const PathDebugWall& w) { return std::hypot(w.x1 - w.x0, w.y1 - w.y0); };
    double total = 0;
    for (const PathDebugWall& w : walls)
        total += length(w);
    // The outline of the L: left 500, top 500, bottom 100, the inner
    // corner's 400 and 400; its end at x = 500 is a portal, not a wall.
    EXPECT_NEAR(total, 500 + 500 + 100 + 400 + 400, 1e-3);
    for (const PathDebugWall& w : walls)
        EXPECT_FALSE(w.x0 == 500 && w.x1 == 500) << "the portal is not a wall";
    PathDestroy(path);

    PathState* none = PathFixtureLoad(PathFixture{});
    EXPECT_TRUE(PathDebugWalls(none).empty());
    PathDestroy(none);
}

constexpr uint32_t kWidth = 160, kHeight = 120;
constexpr uint32_t kBackground = 0xff102060;

uint32_t MaxChannelDifference(uint32_t a, uint32_t b) {
    uint32_t most = 0;
    for (int shift : {0, 8, 16}) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        most = std::max(most, uint32_t(d < 0 ? -d : d));
    }
    return most;
}

class PathDebugDrawTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        GlDdiSetHeadless(true);
        GlDdiInstall();
        m_device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        GrDevSetModeMetric(m_device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, kWidth);
        GrDevSetModeMetric(m_device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, kHeight);
        GrModelInstall();
        GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 5000, float(kWidth) / float(kHeight),
                               GR_PERSPECTIVE_VERTICAL);
        GrTransformLookAt(GR_TRANSFORM_VIEW, {300, -500, 900}, {300, 250, 0}, {0, 0, 1});
    }
    void TearDown() override {
        GrTransformIdentity(GR_TRANSFORM_PROJECTION);
        GrTransformIdentity(GR_TRANSFORM_VIEW);
        GrRecordTest::TearDown();
    }
    // Flat ground under the map.
    HGrModel Ground() {
        const MathVec3 v[4] = {{-200, -200, 0}, {800, -200, 0}, {800, 700, 0}, {-200, 700, 0}};
        const uint16_t i[6] = {0, 1, 2, 0, 2, 3};
        HGrGeoset g = GrGeosetCreate(4, GR_FVF_POSITION, v, 6, i, 0);
        const uint32_t colour = 0xff607040;
        HGrMaterial m = GrBuildSolidColorMaterial(&colour, 0x80, 0);
        const HandleRec* geometry[1] = {HandleRecOf(g)};
        HGrModel model = GrModelCreate(1, geometry, &m, nullptr, nullptr);
        GrMatrix identity;
        GrMatrixIdentity(&identity);
        GrModelSetPartTransforms(model, 0, 1, &identity);
        GrGeosetClose(g);
        GrMaterialClose(m);
        return model;
    }
    std::vector<uint32_t> m_pixels;
};

TEST_F(PathDebugDrawTest, WallsOverFlatGround) {
    PathState* path = PathFixtureLoad(Walls());
    std::vector<HGrModel> models;
    PathDebugAddModel(path, &models);
    EXPECT_TRUE(models.empty());
    PathDebugToggle(path, 0xffe04020);
    PathDebugAddModel(path, &models);
    ASSERT_EQ(models.size(), 1u);
    HGrModel ground = Ground();
    models.insert(models.begin(), ground);
    for (HGrModel m : models)
        GrModelCaptureTransform(m);
    GrDevClear(m_device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, kBackground);
    GrDevDrawModels(m_device, uint32_t(models.size()), models.data(), 0);
    GrDevFlush(m_device);
    m_pixels.assign(size_t(kWidth) * kHeight, 0);
    GrDevCapture(m_device, GR_FORMAT_A8R8G8B8, kWidth, kHeight, m_pixels.data());
    GrDevEndFrame(m_device);
    GrModelClose(ground);
    PathDebugToggle(path, 0);  // released
    models.clear();
    PathDebugAddModel(path, &models);
    EXPECT_TRUE(models.empty());
    PathDestroy(path);

    if (const char* dump = getenv("HM_PATH_DEBUG_DUMP")) {
        std::ofstream out(dump, std::ios::binary);
        out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
        for (uint32_t argb : m_pixels) {
            const char rgb[3] = {char((argb >> 16) & 0xFF), char((argb >> 8) & 0xFF), char(argb & 0xFF)};
            out.write(rgb, 3);
        }
    }
    // The walls' colour shows.
    uint32_t wall = 0;
    for (uint32_t p : m_pixels)
        wall += MaxChannelDifference(p, 0xffe04020) <= 60;
    EXPECT_GT(wall, 200u);

    ImgTestImage reference;
    const char* data = getenv("HM_TEST_DATA");
    std::ifstream in(std::string(data ? data : ".") + "/Engine/Map/Path/TestData/PathDebugWalls.png",
                     std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(!file.empty() && ImgTestStbDecode(file.data(), file.size(), &reference));
    ASSERT_EQ(reference.dims.x, kWidth);
    ASSERT_EQ(reference.dims.y, kHeight);
    uint32_t mismatched = 0;
    for (size_t i = 0; i < m_pixels.size(); ++i)
        mismatched += MaxChannelDifference(m_pixels[i], reference.argb[i]) > 16;
    EXPECT_LE(mismatched, kWidth * kHeight / 200);
}

TEST_F(PathDebugDrawTest, LargeOverlaysSplitIntoSeveralSets) {
    PathState* path = PathFixtureLoad(PathFixtureMaze(9, 60, 60, 200, 20, 10));
    const size_t walls = PathDebugWalls(path).size();
    ASSERT_GT(walls * 6, 60000u);
    PathDebugToggle(path, 0xffffffff);
    std::vector<HGrModel> models;
    PathDebugAddModel(path, &models);
    ASSERT_EQ(models.size(), 1u);
    uint32_t sets = 0;
    while (GrModelGetSubmodelFlagsAt(models[0], sets))
        ++sets;
    EXPECT_EQ(sets, (walls * 6 + 60005) / 60006);
    PathDestroy(path);  // releases the overlay with the state
}

}  // namespace
