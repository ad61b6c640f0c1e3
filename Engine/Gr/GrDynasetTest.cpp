// Dynasets: locking, bounds, counts and the back-end's fill.
#include "Engine/Gr/GrDynaset.h"

#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeometry.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Exercises dynasets through their handles on the owner's side and through their ids on the
// back-end's side. The tests cover the lock rules and counts, the limit on bounding boxes, and the
// copy made for a draw. Each closes its dynaset at the end, which the live count check depends on.
TEST(GrDynaset, LocksCountsAndCapacity) {
    HGrDynaset d = GrDynasetCreate(GR_FVF_POSITION, 0);
    const uint32_t id = GrDynasetLookup(d)->m_id;
    EXPECT_EQ(GrGeometryDdiGetVertexCount(id), 0u);
    EXPECT_EQ(GrGeometryDdiGetIndexCount(id), 0u);
    EXPECT_EQ(GrGeometryDdiGetVertexFvf(id), uint32_t(GR_FVF_POSITION));
    auto* v = static_cast<float*>(GrDynasetLockVertices(d, 10));
    // Ten positions of three floats each.
    for (int i = 0; i < 30; ++i)
        v[i] = float(i);
    // Runs in a child process, so this process still holds just its first lock and can unlock it
    // next.
    EXPECT_DEATH(GrDynasetLockVertices(d, 1), "!m_verticesLocked");
    GrDynasetUnlockVertices(d, {0, 0, 0}, {27, 28, 29});
    EXPECT_DEATH(GrDynasetUnlockVertices(d, {0, 0, 0}, {1, 1, 1}), "m_verticesLocked");
    // Locking for fewer keeps the contents and reports the new count.
    auto* again = static_cast<float*>(GrDynasetLockVertices(d, 4));
    // Float 11 is the last one of the fourth vertex, so all four kept their contents.
    EXPECT_EQ(again[11], 11.0f);
    GrDynasetUnlockVertices(d, {0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(GrGeometryDdiGetVertexCount(id), 4u);
    uint16_t* indices = GrDynasetLockIndices(d, 3);
    indices[0] = 0, indices[1] = 1, indices[2] = 2;
    GrDynasetUnlockIndices(d);
    EXPECT_EQ(GrGeometryDdiGetIndexCount(id), 3u);
    GrDynasetSetIndices(d, 0, nullptr);  // unindexed from now on
    EXPECT_EQ(GrGeometryDdiGetIndexCount(id), 0u);
    GrDynasetClose(d);
    EXPECT_EQ(GrGeometryLiveCount(), 0u);
}

TEST(GrDynaset, BoundsPastAMillionAreEmpty) {
    HGrDynaset d = GrDynasetCreate(GR_FVF_POSITION, 0);
    IGrGeometry* g = GrDynasetLookup(d);
    GrDynasetLockVertices(d, 1);
    // A coordinate of exactly one million is still accepted, and the centre is the middle of 0 and
    // 2.
    GrDynasetUnlockVertices(d, {0, 0, -1000000}, {2, 2, 2});
    EXPECT_EQ(g->m_bound.m_center.x, 1.0f);
    // Unlocking asserts that a lock is held, so each new box needs its own lock.
    GrDynasetLockVertices(d, 1);
    GrDynasetUnlockVertices(d, {0, 0, -1000001}, {2, 2, 2});
    // One coordinate past the limit empties the whole box: x still spans 0 to 2, yet its centre
    // becomes 0.
    EXPECT_EQ(g->m_bound.m_center.x, 0.0f);
    EXPECT_EQ(g->m_bound.m_sphereRadius, 0.0f);
    GrDynasetClose(d);
}

TEST(GrDynaset, FillCopiesExactlyWhatWasAskedFor) {
    HGrDynaset d = GrDynasetCreate(GR_FVF_POSITION | GR_FVF_DIFFUSE, 0);
    const uint32_t id = GrDynasetLookup(d)->m_id;
    auto* v = static_cast<uint8_t*>(GrDynasetLockVertices(d, 3));
    // Three vertices of 16 bytes: 12 for the position and 4 for the colour.
    for (int i = 0; i < 48; ++i)
        v[i] = uint8_t(i);
    GrDynasetUnlockVertices(d, {0, 0, 0}, {1, 1, 1});
    const uint16_t indices[3] = {2, 1, 0};
    GrDynasetSetIndices(d, 3, indices);
    uint8_t out[48] = {};
    uint16_t outIndices[3] = {};
    GrGeometryDdiFill(id, 0, 3, out, GR_FVF_POSITION | GR_FVF_DIFFUSE, 3, outIndices, nullptr, 0);
    // The last byte shows that the copy reached the end of the third vertex.
    EXPECT_EQ(out[47], 47);
    EXPECT_EQ(outIndices[0], 2);
    // A request that no longer matches writes nothing.
    uint8_t stale[48] = {};
    // Asks for 4 vertices where 3 are held. They would need 64 bytes, more than stale has, so the
    // request must be refused before anything is copied.
    GrGeometryDdiFill(id, 0, 4, stale, GR_FVF_POSITION | GR_FVF_DIFFUSE, 3, outIndices, nullptr, 0);
    EXPECT_EQ(stale[47], 0);
    GrDynasetClose(d);
}

}  // namespace
