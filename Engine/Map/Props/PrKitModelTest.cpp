// The kit's prop models (Content/Models) as the props and the line of sight
// read them from their files: the wall's outline with its group and portal
// bytes and its bound, and the convex solids of every prop but the bridge.
#include "Engine/Map/Props/PrCollision.h"

#include "Engine/Model/MdlCollide.h"
#include "Engine/Model/MdlTestUtil.h"
#include "Tools/Content/ContentModel.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

std::u16string Stored(const char* name) {
    const ContentModel model = TestModelFixture(name);
    TestModelStore(model);
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(model.fileId, path);
    return path;
}

TEST(PrKitModelTest, TheWallsOutlineHasItsGroupAndPortalAndItsBound) {
    TestDefaultArchive archive("hm-prkit");
    ASSERT_TRUE(archive.Made());
    const std::u16string wall = Stored("wall");
    TArray<PrOutlinePoint> points;
    float factor = 0;
    ASSERT_TRUE(PrReadModelOutline(wall.c_str(), &points, &factor));
    ASSERT_EQ(points.Count(), 8u);
    EXPECT_EQ(factor, 161.0f);  // the bound record's radius
    for (const PrOutlinePoint& p : points)
        EXPECT_EQ(p.group, 1u);
    // Each piece's edge along the gate is portal 1 to the open ground.
    EXPECT_EQ(points[1].portal, 1u);
    EXPECT_EQ(points[1].otherGroup, 0u);
    EXPECT_EQ(points[7].portal, 1u);
    EXPECT_EQ(points[0].portal, 0u);
    EXPECT_EQ(points[3].flags, 2u);  // the first piece's outline ends
    EXPECT_EQ(points[1].x, -40.0f);
    EXPECT_EQ(points[1].y, -12.0f);
}

TEST(PrKitModelTest, PropsBlockTheLineOfSightWithBoxSolids) {
    TestDefaultArchive archive("hm-prkit");
    ASSERT_TRUE(archive.Made());
    struct Case {
        const char* name;
        uint32_t solids;
    };
    const Case kCases[] = {{"tree", 1}, {"rock", 1}, {"wall", 2}, {"bridge", 0}, {"door", 1}};
    for (const Case& c : kCases) {
        const std::u16string path = Stored(c.name);
        uint32_t error = 0;
        HFile file = ModelOpenCollisionData(path.c_str(), &error);
        ASSERT_TRUE(file) << c.name;
        std::vector<uint32_t> flags, counts;
        std::vector<std::array<float, 4>> planes;
        ModelReadCollisionPlanes(file, &flags, &counts, &planes);
        HandleClose(HandleRecOf(file));
        ASSERT_EQ(flags.size(), c.solids) << c.name;
        ASSERT_EQ(planes.size(), 6u * c.solids) << c.name;
        for (uint32_t n : counts)
            EXPECT_EQ(n, 6u) << c.name;
    }
    // The tree's trunk: a point inside lies behind every plane, one beside
    // it in front of one.
    const std::u16string tree = Stored("tree");
    uint32_t error = 0;
    HFile file = ModelOpenCollisionData(tree.c_str(), &error);
    ASSERT_TRUE(file);
    std::vector<uint32_t> flags, counts;
    std::vector<std::array<float, 4>> planes;
    ModelReadCollisionPlanes(file, &flags, &counts, &planes);
    HandleClose(HandleRecOf(file));
    const auto side = [&](float x, float y, float z) {
        float most = -1e30f;
        for (const auto& p : planes)
            most = std::max(most, p[0] * x + p[1] * y + p[2] * z + p[3]);
        return most;
    };
    EXPECT_LT(side(0, 0, -80), 0.0f);
    EXPECT_GT(side(20, 0, -80), 0.0f);
    EXPECT_GT(side(0, 0, -200), 0.0f);  // above the trunk, in the crown
}

}  // namespace
