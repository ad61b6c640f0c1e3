// The wall overlay: which segments of the ground map are walls, the split
// of large overlays into several geometry sets, and the overlay of a small
// map drawn over flat ground by the OpenGL ES device off screen (an EGL
// pbuffer on Mesa's software rasteriser), compared with the stored
// reference Engine/Map/Path/TestData/PathDebugWalls.png.
//
// The project's picture tolerance holds. To renew the reference after an
// intended change: run this test with HM_PATH_DEBUG_DUMP=/tmp, then
// convert /tmp/PathDebugWalls.ppm PNG24:Engine/Map/Path/TestData/PathDebugWalls.png
#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathData.h"
#include "Engine/Map/Path/PathInt.h"
#include "Engine/Map/Path/PathTestUtil.h"

#include "Engine/Gr/Gles3/GlPictureTestUtil.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

class PathDebugDrawTest : public GlPictureTest {
protected:
    PathDebugDrawTest() : GlPictureTest(kWidth, kHeight, "HM_PATH_DEBUG_DUMP") {}
    void SetUp() override {
        GlPictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 5000, float(kWidth) / float(kHeight),
                               GR_PERSPECTIVE_VERTICAL);
        GrTransformLookAt(GR_TRANSFORM_VIEW, {300, -500, 900}, {300, 250, 0}, {0, 0, 1});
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
    DrawModels(uint32_t(models.size()), models.data(), kBackground);
    GrModelClose(ground);
    PathDebugToggle(path, 0);  // released
    models.clear();
    PathDebugAddModel(path, &models);
    EXPECT_TRUE(models.empty());
    PathDestroy(path);

    // The walls' colour shows.
    EXPECT_GT(CountNear(0xffe04020, 60), 200u);
    ExpectReference("Engine/Map/Path/TestData/PathDebugWalls.png");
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
