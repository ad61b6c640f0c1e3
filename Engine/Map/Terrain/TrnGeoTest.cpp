// Chunk geometry: error and peak fields, the decimated vertex array, and
// how pending geosets, materials and index lists reach the chunk's model.
#include "Engine/Map/Terrain/TrnGeo.h"

#include "Base/Rtl/Handle.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Map/Terrain/TrnLodTri.h"
#include "Engine/Map/Terrain/TrnTerrain.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A 2 x 2-chunk terrain over (0, 0)-(6144, 6144).
TrnTerrain* Make(const std::function<float(uint32_t, uint32_t)>& h) {
    TrnTerrain* t = TrnCreate({0, 0, 6144, 6144}, 0);
    // Two chunks of 32 cells need 65 samples a side, so both loops run through 64; samples lie
    // 6144 / 64 = 96 units apart.
    for (uint32_t y = 0; y <= 64; ++y)
        for (uint32_t x = 0; x <= 64; ++x)
            *t->mapMgr.heights.At(x, y) = h(x, y);
    return t;
}

// Sets the built flag by hand, so a test can run each geometry step itself, in the order it wants.
TrnChunk* Chunk(TrnTerrain* t, TrnCoord c) {
    TrnChunk* chunk = TrnChunkCreate(&t->chunkMgr, c);
    TrnChunkSetOrigin(chunk, c, t->mapRect);
    chunk->flags |= CHUNK_FLAG_BUILT;
    return chunk;
}

TEST(TrnGeo, ErrorFieldIsZeroOnFlatGroundAndRisesOverABump) {
    // The ground is level but not at height 0, so a zero error shows that the field measures
    // deviation from a plane and not height.
    TrnTerrain* flat = Make([](uint32_t, uint32_t) { return -50.0f; });
    TrnChunk* c = Chunk(flat, {1, 0});
    TrnChunkComputeErrorField(flat, c);
    for (uint32_t b = 0; b < TRN_SPLIT_BOXES; ++b)
        ASSERT_EQ(c->m_errorField[b], 0) << b;
    TrnDestroy(flat);

    // Sample (1, 1) of chunk (0, 0) raised: the middle of box 85.
    TrnTerrain* bump = Make([](uint32_t x, uint32_t y) { return x == 1 && y == 1 ? -200.0f : 0.0f; });
    c = Chunk(bump, {0, 0});
    TrnChunkComputeErrorField(bump, c);
    // Climbs from box 85 through its parents: 85, 21, 5, 1, then 0 ends the loop, which is why the
    // root has its own check below.
    for (uint32_t b = 85; b != 0; b = (b - 1) / 4)
        EXPECT_GT(c->m_errorField[b], 0) << b;
    EXPECT_GT(c->m_errorField[0], 0);
    EXPECT_EQ(c->m_errorField[86], 0);  // the size-2 box beside it does not reach the sample
    TrnChunkComputePeakField(bump, c);
    const TrnTables& tab = TrnTab();
    // The peak field stores a vertex index, which s_vertCoord turns back into a grid position. The
    // sample at -200 is the peak because more negative heights are higher, so the highest ground
    // is in sampleMin.
    const TrnCoord peak = tab.s_vertCoord[c->m_peakField[0]];
    EXPECT_EQ(peak.x, 1u);
    EXPECT_EQ(peak.y, 1u);
    EXPECT_EQ(c->sampleMin, -200.0f);
    EXPECT_EQ(c->sampleMax, 0.0f);
    TrnDestroy(bump);
}

TEST(TrnGeo, DecimatedVerticesAreReusedAndInsetHalfATexel) {
    TrnTerrain* t = Make([](uint32_t x, uint32_t) { return -float(x); });
    TrnBuildVertices(t, {1, 1});
    // A repeated call for the same chunk must keep the array that is there; vertexBuilds counts
    // only real builds, so it stays at 1 until chunk (0, 1) is asked for below.
    TrnBuildVertices(t, {1, 1});
    EXPECT_EQ(t->updater.vertexBuilds, 1u);
    const TrnTables& tab = TrnTab();
    // s_vertIndex maps a row-major position in the 33 x 33 grid to the vertex's place in the
    // array, so entry 0 is the chunk's first corner and the last entry the opposite one.
    const TrnVertex& first = t->updater.vertices[tab.s_vertIndex[0]];
    const TrnVertex& last = t->updater.vertices[tab.s_vertIndex[CHUNK_VERTS - 1]];
    EXPECT_EQ(first.u, 1.0f / 2048);
    EXPECT_EQ(first.v, 1.0f / 2048);
    EXPECT_EQ(last.u, 2047.0f / 2048);
    EXPECT_EQ(last.v, 2047.0f / 2048);
    // Chunk (1, 1) begins at sample 32, hence 32 * 96 = 3072 on both axes and a height of -32.
    EXPECT_EQ(first.x, 3072.0f);
    EXPECT_EQ(first.y, 3072.0f);
    EXPECT_EQ(first.z, -32.0f);
    // The neighbours at x = 31 and 33 have heights -31 and -33, a difference of -2 over the
    // 96-unit spacing. With z fixed at -2 the normal is not of unit length.
    EXPECT_FLOAT_EQ(first.nx, -2.0f / 96);  // rising toward +x
    EXPECT_EQ(first.nz, -2.0f);
    TrnBuildVertices(t, {0, 1});
    EXPECT_EQ(t->updater.vertexBuilds, 2u);
    TrnDestroy(t);
}

// Every vertex of a chunk on the terrain's far corner carries the sample
// normal, the samples beyond the edge standing in for themselves.
TEST(TrnGeo, VertexNormalsAreTheSampleNormals) {
    // The uneven pattern makes neighbours differ along each axis, so swapped axes or a shifted
    // sample would show: (1, 0) gives -63 and (0, 1) gives -117.
    TrnTerrain* t = Make([](uint32_t x, uint32_t y) { return -float((x * 7 + y * 13) % 23) * 9.0f; });
    const TrnTables& tab = TrnTab();
    for (TrnCoord chunk : {TrnCoord{1, 1}, TrnCoord{0, 0}}) {
        TrnBuildVertices(t, chunk);
        std::unique_ptr<TrnHighVertex[]> high = TrnBuildHighDetailVertices(t, chunk);
        for (uint32_t row = 0; row <= CHUNK_SIZE; ++row)
            for (uint32_t col = 0; col <= CHUNK_SIZE; ++col) {
                const MathVec3 n = TrnSampleNormal(t, int32_t(chunk.x * 32 + col), int32_t(chunk.y * 32 + row));
                const TrnVertex& v = t->updater.vertices[tab.s_vertIndex[row * 33 + col]];
                ASSERT_EQ(v.nx, n.x);
                ASSERT_EQ(v.ny, n.y);
                if (row < CHUNK_SIZE && col < CHUNK_SIZE) {
                    // High-detail vertices come four to a cell, the first on the cell's own (col,
                    // row) sample. No cell starts at row or column 32, so those samples are left
                    // out here.
                    const TrnHighVertex& hv = high[4 * (row * CHUNK_SIZE + col)];
                    ASSERT_EQ(hv.nx, n.x);
                    ASSERT_EQ(hv.ny, n.y);
                }
            }
    }
    TrnDestroy(t);
}

TEST(TrnGeo, AHighDetailGeosetWaitsForItsMaterial) {
    TrnTerrain* t = Make([](uint32_t, uint32_t) { return 0.0f; });
    TrnChunk* c = Chunk(t, {0, 0});
    // A decimated pair makes the model, and the index list goes with it.
    TrnBuildVertices(t, {0, 0});
    // The geoset is created without indices; TrnChunkBuildIndices makes the list separately, after
    // the triangulation. Storing the handle in the chunk's slot hands the geoset over to the
    // chunk.
    c->handles[CHUNK_GEOSET_PENDING] =
        HandleRecOf(GrGeosetCreate(CHUNK_VERTS, TRN_VERTEX_FVF, t->updater.vertices.get(), 0, nullptr, 0));
    TrnChunkGiveStandInMaterial(c);
    TrnBoxSetFill(&c->current);
    // Each awaiting flag is set by hand just before the step it belongs to: triangulate, build
    // indices, then install.
    c->flags |= CHUNK_FLAG_AWAITING_TRIANGULATION;
    std::vector<TrnSend> sends;
    TrnChunkTriangulate(&t->chunkMgr, c, &sends);
    c->flags |= CHUNK_FLAG_AWAITING_MODELING;
    TrnChunkBuildIndices(c);
    TrnChunkInstall(c, t);
    ASSERT_TRUE(c->handles[CHUNK_MODEL]);
    // With every split box filled the chunk is at its finest: 32 * 32 cells of two triangles each.
    EXPECT_EQ(c->triangleCount, 2048u);
    EXPECT_FALSE(c->FlagTest(CHUNK_FLAG_MODEL_HIGH_DETAIL));

    // A high-detail geoset is not swapped into the decimated model...
    HandleRec* model = c->handles[CHUNK_MODEL];
    c->flags |= CHUNK_FLAG_HIGH_DETAIL | CHUNK_FLAG_GEOSET_HIGH_DETAIL;
    std::unique_ptr<TrnHighVertex[]> high = TrnBuildHighDetailVertices(t, {0, 0});
    uint16_t quads[TRN_QUAD_INDICES];
    TrnQuadIndicesFill(quads);
    c->handles[CHUNK_GEOSET_PENDING] = HandleRecOf(
        GrGeosetCreate(TRN_HIGH_VERTICES, TRN_HIGH_VERTEX_FVF, high.get(), TRN_QUAD_INDICES, quads, 0));
    TrnChunkInstall(c, t);
    // An unchanged handle together with a geoset still pending shows that the install left the old
    // model whole rather than mixing the two vertex layouts.
    EXPECT_EQ(c->handles[CHUNK_MODEL], model);
    EXPECT_TRUE(c->handles[CHUNK_GEOSET_PENDING]);
    // ...until its material waits too: then the model is replaced.
    TrnChunkGiveStandInMaterial(c);
    TrnChunkInstall(c, t);
    EXPECT_FALSE(c->handles[CHUNK_GEOSET_PENDING]);
    EXPECT_FALSE(c->handles[CHUNK_MATERIAL_PENDING]);
    EXPECT_TRUE(c->FlagTest(CHUNK_FLAG_MODEL_HIGH_DETAIL));
    // The new model's geoset brought its own quad indices, so the decimated index list is not
    // carried over.
    EXPECT_EQ(IGrGeosetGetIndexCount(GrModelGetSubmodelGeoset(HandleFromRec<HGrModel>(c->handles[CHUNK_MODEL]), 0)),
              TRN_QUAD_INDICES);
    TrnDestroy(t);
    // The count is global and must reach zero, which covers the replaced decimated geoset as well
    // as the installed one.
    EXPECT_EQ(GrGeosetLiveCount(), 0u);
}

TEST(TrnGeo, BorderFencesFollowTheToggle) {
    TrnTerrain* t = Make([](uint32_t, uint32_t) { return 0.0f; });
    TrnChunk* c = Chunk(t, {1, 1});
    // Borders start switched off, so there is no model to return yet.
    EXPECT_FALSE(TrnChunkBorderModel(c, t));
    TrnToggleChunkBorders(t);
    HGrModel border = TrnChunkBorderModel(c, t);
    ASSERT_TRUE(border);
    EXPECT_EQ(TrnChunkBorderModel(c, t), border);  // built once
    EXPECT_EQ(GrModelGetSubmodelCount(border), 1u);
    EXPECT_EQ(IGrGeosetGetIndexCount(GrModelGetSubmodelGeoset(border, 0)), 2u * 32 * 12);
    TrnToggleChunkBorders(t);
    EXPECT_FALSE(TrnChunkBorderModel(c, t));
    // Switching off also empties the chunk's slot, so the handle in border must not be used from
    // here on.
    EXPECT_FALSE(c->handles[CHUNK_BORDER_MODEL]);
    TrnDestroy(t);
}

}  // namespace
