#include "Engine/Gr/Particle/GrCloud.h"

#include <vector>

#include <gtest/gtest.h>

#include "Engine/Gr/GrGeometry.h"
#include "Engine/Gr/GrTransform.h"

namespace {

TEST(GrCloud, DrawsThroughTheGeometryInterface) {
    GrRandSeed(5);
    const GrRange life = {1.0f, 1.0f};
    HGrCloud cloud = GrCloudCreate(0, 2.0f, nullptr, nullptr, 0.0f, &life, 0.0f, HGrCloud{}, 0);
    const GrRange size = {0.0f, 1.0f};
    EXPECT_EQ(GrCloudAddEmitter(cloud, GR_CLOUD_SHAPE_SPHERE, 0.1f, &size, nullptr, nullptr, nullptr, nullptr,
                                nullptr),
              0u);
    GrCloudSetEmitterTransform(cloud, 0);
    const uint32_t on = 1;
    EXPECT_TRUE(GrCloudUpdate(cloud, 0.35f, nullptr, 1, &on));
    IGrGeometry* geometry = GrCloudLookup(cloud);
    EXPECT_EQ(geometry->GetVertexFvf(), 265u);
    uint32_t particles = uint32_t(GrCloudGetCore(cloud)->particles.size());
    ASSERT_GE(particles, 3u);
    EXPECT_EQ(geometry->GetVertexCount(), 3 * particles);
    EXPECT_EQ(geometry->GetIndexCount(), 0u);
    EXPECT_GT(geometry->m_bound.m_sphereRadius, 0.0f);

    std::vector<CloudVertex> v(geometry->GetVertexCount());
    GrMatrix id;
    GrMatrixIdentity(&id);
    uint32_t outFlag = 0;
    geometry->OutputVertices(uint32_t(v.size()), v.data(), 265, 0, nullptr, &id, nullptr, &outFlag, 0);
    EXPECT_EQ(outFlag, 1u);
    EXPECT_EQ(v[0].color, 0xFFFFFFFFu);

    // A stale request writes nothing.
    std::vector<CloudVertex> small(1);
    small[0].color = 0x12345678u;
    geometry->OutputVertices(1, small.data(), 265, 0, nullptr, &id, nullptr, &outFlag, 0);
    EXPECT_EQ(small[0].color, 0x12345678u);
    GrCloudClose(cloud);
}

}  // namespace
