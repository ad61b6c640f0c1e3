/*
 * Tests the cloud through its handle functions: what it presents to the renderer as geometry, and
 * how surface emitters take birth points from a model. GrCloudGetCore exposes the particles those
 * calls produce. The transform setters for emitters and model parts receive no matrix and use the
 * current world transform, so the order of the GrTransform calls around them matters.
 */
#include "Engine/Gr/Particle/GrCloud.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeometry.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"

namespace {

TEST(GrCloud, DrawsThroughTheGeometryInterface) {
    GrRandSeed(5);
    const GrRange life = {1.0f, 1.0f};
    HGrCloud cloud = GrCloudCreate(0, 2.0f, nullptr, nullptr, 0.0f, &life, 0.0f, HGrCloud{}, 0);
    const GrRange size = {0.0f, 1.0f};
    // Velocity, speed ranges and mass may all be null; the emitter is still added and gets index
    // 0.
    EXPECT_EQ(GrCloudAddEmitter(cloud, GR_CLOUD_SHAPE_SPHERE, 0.1f, &size, nullptr, nullptr, nullptr, nullptr,
                                nullptr),
              0u);
    GrCloudSetEmitterTransform(cloud, 0);
    const uint32_t on = 1;
    EXPECT_TRUE(GrCloudUpdate(cloud, 0.35f, nullptr, 1, &on));
    IGrGeometry* geometry = GrCloudLookup(cloud);
    EXPECT_EQ(geometry->GetVertexFvf(), 265u);
    uint32_t particles = uint32_t(GrCloudGetCore(cloud)->particles.size());
    // With a period of 0.1 s, births fall due at 0, 0.1, 0.2 and 0.3 s of the 0.35 s step. The
    // bound of 3 leaves room for rounding.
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
    // No colour ramp was set, so the default opaque white shows.
    EXPECT_EQ(v[0].color, 0xFFFFFFFFu);

    // A stale request writes nothing.
    std::vector<CloudVertex> small(1);
    // A marker value: the buffer holds one vertex while the cloud has at least nine, so a write
    // would change it.
    small[0].color = 0x12345678u;
    geometry->OutputVertices(1, small.data(), 265, 0, nullptr, &id, nullptr, &outFlag, 0);
    EXPECT_EQ(small[0].color, 0x12345678u);
    GrCloudClose(cloud);
}

// Surface emitters birth their particles on the vertices of the model's
// submodels, placed by the submodel's transforms; without a model they
// birth at the emitter.
TEST(GrCloud, SurfaceEmittersBirthOnTheModelsVertices) {
    GrRandSeed(11);
    // Three vertices with normals; the part transform moves them by (10, 0, 0).
    const float vertices[3][6] = {{1, 0, 0, 0, 0, 1}, {0, 2, 0, 0, 0, 1}, {0, 0, 3, 0, 0, 1}};
    const uint16_t indices[3] = {0, 1, 2};
    HGrGeoset geoset = GrGeosetCreate(3, GR_FVF_POSITION | GR_FVF_NORMAL, vertices, 3, indices, 0);
    ASSERT_TRUE(geoset);
    const HandleRec* geometry = HandleRecOf(geoset);
    const uint32_t white = 0xFFFFFFFF;
    HGrMaterial material = GrBuildSolidColorMaterialSimple(&white);
    HGrModel model = GrModelCreate(1, &geometry, &material, nullptr, nullptr);
    ASSERT_TRUE(model);
    // Balanced by the pop at the end, so the world transform changed here does not leak into other
    // tests.
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {10, 0, 0});
    GrModelSetTransform(model, 0);
    // Back to identity once the model part has its offset. The emitter then sits at the origin,
    // and the 10 in the birth positions can come only from the submodel.
    GrTransformIdentity(GR_TRANSFORM_WORLD);

    // No particle reaches 100 s during the test, so none is removed and later births stay behind
    // the earlier ones in the vector.
    const GrRange life = {100.0f, 100.0f}, none = {0.0f, 0.0f};
    HGrCloud cloud = GrCloudCreate(0, 1.0f, nullptr, nullptr, 0.0f, &life, 0.0f, HGrCloud{}, 0);
    ASSERT_EQ(GrCloudAddEmitter(cloud, GR_CLOUD_SHAPE_MODEL, 0.01f, &none, nullptr, &none, &none, &none, nullptr),
              0u);
    GrCloudSetEmitterTransform(cloud, 0);
    const uint32_t submodel = 0;
    GrCloudSetEmitterModel(cloud, 0, model, 1, &submodel);
    GrCloudSetEmitterModel(cloud, 5, model, 1, &submodel);  // past the emitters: ignored
    GrModelClose(model);  // the cloud keeps its own reference
    const uint32_t on = 1;
    for (int i = 0; i < 10; ++i)
        GrCloudUpdate(cloud, 0.05f, nullptr, 1, &on);
    // A reference to the vector itself, so it stays usable while later updates add particles.
    const std::vector<CloudParticle>& particles = GrCloudGetCore(cloud)->particles;
    // Ten steps of 0.05 s at a period of 0.01 s give about 50 births; 40 leaves a margin.
    ASSERT_GE(particles.size(), 40u);
    uint32_t seen[3] = {};
    for (const CloudParticle& p : particles) {
        bool onVertex = false;
        for (int v = 0; v < 3; ++v) {
            // All speed ranges are zero, so particles stay where they were born and can be matched
            // to a vertex plus (10, 0, 0) at any age.
            if (std::abs(p.position[0] - (vertices[v][0] + 10)) < 1e-3f &&
                std::abs(p.position[1] - vertices[v][1]) < 1e-3f && std::abs(p.position[2] - vertices[v][2]) < 1e-3f) {
                onVertex = true;
                ++seen[v];
            }
        }
        EXPECT_TRUE(onVertex) << p.position[0] << " " << p.position[1] << " " << p.position[2];
    }
    // Each vertex must have been used, which rules out births that always pick the same one.
    for (uint32_t count : seen)
        EXPECT_GT(count, 0u);

    // Without the model the next births are at the emitter (the origin).
    GrCloudSetEmitterModel(cloud, 0, HGrModel{}, 0, nullptr);
    // Particles from this index on were born after the model was removed; the older ones still sit
    // on its vertices.
    const size_t before = particles.size();
    GrCloudUpdate(cloud, 0.05f, nullptr, 1, &on);
    ASSERT_GT(particles.size(), before);
    for (size_t i = before; i < particles.size(); ++i)
        EXPECT_LT(std::abs(particles[i].position[0]) + std::abs(particles[i].position[1]) +
                      std::abs(particles[i].position[2]),
                  1e-3f);
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
    GrCloudClose(cloud);
    GrGeosetClose(geoset);
    GrMaterialClose(material);
}

}  // namespace
