// Shape and solid-colour builders.
#include "Engine/Gr/GrBuild.h"

#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

// Checks the builders by their results: vertex and index counts, chosen vertices and indices, ray
// hits from outside, and the format and first bytes of colour blocks. The shape test reads geoset
// memory directly through a local vertex struct, which must match the builders' layout of
// position, normal and uv.
struct Vertex {
    float p[3], n[3], uv[2];
};

// The pointer goes into the geoset's own storage, so it is good only until that geoset is closed.
const Vertex* Vertices(HGrGeoset g) {
    return reinterpret_cast<const Vertex*>(GrGeosetLookup(g)->m_data->vertices.data());
}

TEST(GrBuild, ShapesHaveTheirCounts) {
    HGrGeoset box = GrBuildBoxGeoset({-1, -2, -3}, {1, 2, 3});
    EXPECT_EQ(IGrGeosetGetVertexCount(GrGeosetLookup(box)), 26u);
    EXPECT_EQ(IGrGeosetGetIndexCount(GrGeosetLookup(box)), 48u);
    HGrGeoset flat = GrBuildBoxGeoset({1, 1, 1}, {1, 1, 1});  // degenerate but accepted
    EXPECT_TRUE(flat);
    // Only x is out of order here, so the message can come from the x check alone.
    EXPECT_DEATH(GrBuildBoxGeoset({1, 0, 0}, {0, 1, 1}), "maxPoint.x >= minPoint.x");

    HGrGeoset disc = GrBuildDiscGeoset({0, 0, 0}, 1, 3, 1);
    EXPECT_EQ(IGrGeosetGetVertexCount(GrGeosetLookup(disc)), 4u);
    const std::vector<uint16_t>& di = GrGeosetLookup(disc)->m_data->indices;
    // The last triangle, 0, 1, 3, shows the rim wrapping back to its first vertex.
    EXPECT_EQ(di, (std::vector<uint16_t>{0, 2, 1, 0, 3, 2, 0, 1, 3}));
    EXPECT_EQ(Vertices(disc)[0].uv[0], 0.5f);

    HGrGeoset cylinder = GrBuildCylinderGeoset({0, 0}, 2, {0, 4}, 4);
    EXPECT_EQ(IGrGeosetGetVertexCount(GrGeosetLookup(cylinder)), 22u);
    // Two caps of 4 triangles and a side of 8 make 16 triangles, or 48 indices.
    EXPECT_EQ(IGrGeosetGetIndexCount(GrGeosetLookup(cylinder)), 48u);
    const Vertex* cv = Vertices(cylinder);
    // With 4 rings the top rim is vertices 1 .. 5. The comparison is exact, which holds because
    // both ends are computed from angle 0.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(cv[1].p[k], cv[5].p[k]) << "the seam repeats the first column";

    HGrGeoset quad = GrBuildQuadGeoset({0, 0, 2, 1}, 5, 0);
    EXPECT_EQ(Vertices(quad)[3].uv[1], 1.0f);
    EXPECT_EQ(Vertices(quad)[0].uv[0], -1.0f);
    for (HGrGeoset g : {box, flat, disc, cylinder, quad})
        GrGeosetClose(g);
}

// Each ray starts 10 units out on one axis and the surface lies about 1 from the origin, so the
// near hit is at 9. A hit on the far side would come out near 11 instead.
TEST(GrBuild, ShapesFaceOutwardForPicks) {
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    HGrGeoset box = GrBuildBoxGeoset({-1, -1, -1}, {1, 1, 1});
    HGrGeoset cylinder = GrBuildCylinderGeoset({0, 0}, 1, {-1, 1}, 16);
    const float inf = std::numeric_limits<float>::infinity();
    struct Ray {
        MathVec3 origin, direction;
    };
    // The rays are shifted off the axes so that they miss the edges between triangles and the
    // centres of the fans.
    const Ray rays[] = {{{0.3f, 0.2f, -10}, {0, 0, 1}}, {{0.3f, 0.2f, 10}, {0, 0, -1}}, {{-10, 0.1f, 0.2f}, {1, 0, 0}},
                        {{10, 0.1f, 0.2f}, {-1, 0, 0}}, {{0.1f, -10, 0.2f}, {0, 1, 0}}, {{0.1f, 10, 0.2f}, {0, -1, 0}}};
    for (const Ray& r : rays) {
        float dist = inf;
        EXPECT_TRUE(GrGeosetIntersectCone(box, r.origin, r.direction, 0, &dist));
        EXPECT_NEAR(dist, 9.0f, 1e-3f);
        // Starting again from infinity keeps the box's distance from standing in for the
        // cylinder's.
        dist = inf;
        EXPECT_TRUE(GrGeosetIntersectCone(cylinder, r.origin, r.direction, 0, &dist));
        // The 16 flat sides lie slightly inside the circle: at y = 0.1 the surface is at x of
        // about 0.98, so the hit is at about 9.02. Hence the wider tolerance.
        EXPECT_NEAR(dist, 9.0f, 0.05f);
    }
    GrGeosetClose(box);
    GrGeosetClose(cylinder);
}

TEST(GrBuild, SolidColourBlocks) {
    uint32_t format;
    uint8_t block[16];
    // The top byte picks the case: 0x00, 0xFF and 0x80 cover the three branches.
    const uint32_t clear = 0x00123456, opaque = 0xFF336699, half = 0x80336699;
    GrBuildSolidColorBlock(&clear, &format, block);
    EXPECT_EQ(format, uint32_t(GR_FORMAT_DXT1));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(block[i], 0xFF);
    GrBuildSolidColorBlock(&opaque, &format, block);
    EXPECT_EQ(format, uint32_t(GR_FORMAT_DXT1));
    GrBuildSolidColorBlock(&half, &format, block);
    EXPECT_EQ(format, uint32_t(GR_FORMAT_DXT5));
    // A DXT5 block opens with its two alpha end values; a solid alpha has both the same.
    EXPECT_EQ(block[0], 0x80);
    EXPECT_EQ(block[1], 0x80);
    HGrTexture texture = GrBuildSolidColorTexture(&half);
    EXPECT_TRUE(texture);
    GrTextureClose(texture);
}

}  // namespace
