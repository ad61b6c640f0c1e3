// The buffer allocator and geometry caches of the OpenGL ES device.
#include "Engine/Gr/Gles3/GlBuffer.h"

#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/Gles3/GlFvf.h"
#include "Engine/Gr/Gles3/GlTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace IGles3;

constexpr uint32_t kContext = 13;

// Each test gets a fresh headless device over the fake renderer, so buffer counts, frame numbers
// and cached geosets start from nothing. The tests call the Buffer functions directly and then
// read the allocator's own lists, which ties them to its bookkeeping as well as to its results.
class GlBuffers : public ::testing::Test {
protected:
    void SetUp() override {
        GlFakeReset();
        // The create command reads the headless choice when it runs, so it has to be set before
        // the stream below.
        GlDdiSetHeadless(true);
        // Create alone gives a context without a surface; the update with its pending bits makes
        // the surface, which the GL work needs. A failure ends SetUp here and leaves m_context
        // null.
        ASSERT_EQ(GlStream().Create().Update(GR_PENDING_ALL).Run(kContext), DDI_RESULT_OK);
        m_context = GlDdiGetContext(kContext);
        ASSERT_TRUE(m_context);
    }
    void TearDown() override { GlStream().Destroy().Run(kContext); }
    GlBufferAllocator& A() { return *m_context->buffers.allocator; }
    // The bytes GL holds in a buffer.
    std::vector<uint8_t> Contents(const GlBuffer* buffer, uint32_t offset, uint32_t bytes) {
        // Starts as zeros, which is also what the caller gets when the range cannot be mapped.
        std::vector<uint8_t> out(bytes);
        // The copy-read target serves no draw, so reading back leaves the vertex and index
        // bindings as the device set them.
        glBindBuffer(GL_COPY_READ_BUFFER, buffer->name);
        const void* mapped = glMapBufferRange(GL_COPY_READ_BUFFER, offset, bytes, GL_MAP_READ_BIT);
        if (mapped)
            memcpy(out.data(), mapped, bytes);
        glUnmapBuffer(GL_COPY_READ_BUFFER);
        return out;
    }
    GlContext* m_context = nullptr;
};

TEST_F(GlBuffers, SmallRequestsShareABufferAndLargeOnesGetTheirOwn) {
    // With a stride of 1 the count is the size in bytes, so the two requests sit on either side of
    // the limit: one byte below it shares a buffer, the limit itself gets a dedicated one.
    GlBufferAlloc* shared = BufferAllocate(m_context, GL_BUFFER_VERTEX, 1, BUFFER_SHARED_LIMIT - 1, false, 1);
    ASSERT_TRUE(shared && shared->owner);
    EXPECT_EQ(shared->owner->size, BUFFER_SIZE_CLASS);
    EXPECT_FALSE(shared->owner->dedicated);
    GlBufferAlloc* own = BufferAllocate(m_context, GL_BUFFER_VERTEX, 1, BUFFER_SHARED_LIMIT, false, 1);
    ASSERT_TRUE(own && own->owner);
    EXPECT_EQ(own->owner->size, 174762u);
    EXPECT_TRUE(own->owner->dedicated);
    EXPECT_EQ(A().buffers.size(), 2u);
    // Releasing the dedicated allocation frees its buffer at the frame end.
    BufferRelease(m_context, own);
    BufferFrameEnd(m_context);
    EXPECT_EQ(A().buffers.size(), 1u);
}

TEST_F(GlBuffers, CursorIsPaddedToTheStrideAndTransientBuffersStayApart) {
    GlBufferAlloc* first = BufferAllocate(m_context, GL_BUFFER_VERTEX, 4, 25, false, 1);
    GlBufferAlloc* second = BufferAllocate(m_context, GL_BUFFER_VERTEX, 24, 2, false, 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->owner, first->owner);
    // The first request fills bytes 0 to 99. An element number can only name this place if the
    // offset is a multiple of the stride, so the cursor goes from 100 up to 120, which is 5 * 24.
    EXPECT_EQ(second->offset, 120u);
    // The 20 bytes of padding are charged to the allocation that needed them: size is 68 where the
    // data is 48. The element count must still come out as 2.
    EXPECT_EQ(second->size, 48u + 20u);
    uint32_t firstElement, count;
    BufferElementRange(second, &firstElement, &count);
    EXPECT_EQ(firstElement, 5u);
    EXPECT_EQ(count, 2u);
    // A one-frame request never lands in the persistent buffer, room or not.
    GlBufferAlloc* transient = BufferAllocate(m_context, GL_BUFFER_VERTEX, 4, 4, true, 1);
    ASSERT_TRUE(transient);
    EXPECT_NE(transient->owner, first->owner);
    EXPECT_EQ(transient->owner->transient, 1u);
    // Index allocations keep to their own buffers.
    GlBufferAlloc* index = BufferAllocate(m_context, GL_BUFFER_INDEX, 2, 3, false, 0);
    EXPECT_NE(index->owner, first->owner);
}

TEST_F(GlBuffers, WritesReachTheDeviceBuffer) {
    GlBufferAlloc* a = BufferAllocate(m_context, GL_BUFFER_VERTEX, 12, 10, false, 1);
    uint8_t* bits = BufferLock(m_context, a);
    // 7 is odd, so the 120 values all differ modulo 256 and a shifted copy shows up as a mismatch;
    // 37 * 7 = 259, for example, is stored as 3.
    for (uint32_t i = 0; i < 120; ++i)
        bits[i] = uint8_t(i * 7);
    BufferUnlock(m_context, a);
    const std::vector<uint8_t> held = Contents(a->owner, a->offset, 120);
    for (uint32_t i = 0; i < 120; ++i)
        ASSERT_EQ(held[i], uint8_t(i * 7)) << i;
    // Growth: enough requests to fill several shared buffers, each readable.
    std::vector<GlBufferAlloc*> many;
    // Forty requests of 24,000 bytes make 960,000 bytes, which must spread over at least three
    // shared buffers.
    for (uint32_t i = 0; i < 40; ++i) {
        GlBufferAlloc* b = BufferAllocate(m_context, GL_BUFFER_VERTEX, 16, 1500, false, 1);
        ASSERT_TRUE(b);
        memset(BufferLock(m_context, b), int(i), 16 * 1500);
        BufferUnlock(m_context, b);
        many.push_back(b);
    }
    EXPECT_GE(A().shared[GL_BUFFER_VERTEX].size(), 3u);
    // Samples requests 0, 13, 26 and 39, so data written before later buffers were opened is
    // checked too.
    for (uint32_t i = 0; i < 40; i += 13)
        EXPECT_EQ(Contents(many[i]->owner, many[i]->offset, 16)[5], uint8_t(i));
}

TEST_F(GlBuffers, OneFrameAllocationsLiveUntilTheEndOfTheirFrame) {
    BufferAllocate(m_context, GL_BUFFER_VERTEX, 4, 10, true, 1);
    GlBufferAlloc* kept = BufferAllocate(m_context, GL_BUFFER_VERTEX, 4, 10, false, 1);
    EXPECT_EQ(A().allocations.size(), 2u);
    // The one-frame request is queued for release as soon as it is made, so nobody calls
    // BufferRelease for it; the persistent one is not queued.
    EXPECT_EQ(A().releases.size(), 1u);
    BufferFrameEnd(m_context);
    EXPECT_EQ(A().allocations.size(), 1u);
    EXPECT_EQ(A().allocations[0], kept);
    // Frames count from 1, so one frame end gives 2.
    EXPECT_EQ(A().frame, 2u);
    // The transient buffer was rewound for the next frame.
    for (GlBuffer* buffer : A().buffers) {
        if (buffer->transient) {
            EXPECT_EQ(buffer->cursor, 0u);
        }
    }
}

TEST_F(GlBuffers, BuffersUnusedFor600FramesAreFreed) {
    GlBufferAlloc* a = BufferAllocate(m_context, GL_BUFFER_VERTEX, 4, 10, false, 1);
    a->owner->lastUse = 1;  // bound in frame 1
    // These calls end frames 1 to 601, and frame 601 is 600 after the last use, which still keeps
    // the buffer. The call after the loop ends frame 602, one past the allowance.
    for (uint32_t frame = 1; frame <= 601; ++frame)
        BufferFrameEnd(m_context);
    ASSERT_EQ(A().buffers.size(), 1u) << "kept through the end of frame 601";
    BufferFrameEnd(m_context);
    EXPECT_TRUE(A().buffers.empty());
    EXPECT_EQ(a->owner, nullptr);  // detached: its owner rebuilds it on the next draw
}

TEST_F(GlBuffers, SparsePersistentBuffersAreCompacted) {
    std::vector<GlBufferAlloc*> allocs;
    // Eight requests of 0x7000 bytes take 229,376 bytes; once seven are released, only 28,672 are
    // still in use.
    for (int i = 0; i < 8; ++i)
        allocs.push_back(BufferAllocate(m_context, GL_BUFFER_VERTEX, 1, 0x7000, false, 1));
    GlBuffer* buffer = allocs[0]->owner;
    // The scenario needs a buffer more than three quarters used up, so a size class that no longer
    // gives one stops the test here.
    ASSERT_GT(buffer->cursor, (3 * buffer->size) >> 2);
    for (int i = 0; i < 7; ++i)
        BufferRelease(m_context, allocs[i]);
    BufferFrameEnd(m_context);
    EXPECT_EQ(buffer->cursor, 0u);
    EXPECT_EQ(buffer->live, 0u);
    // The survivor is detached, not moved. Its record remains, so a holder of the pointer must
    // check owner before using the allocation.
    EXPECT_EQ(allocs[7]->owner, nullptr);
}

TEST_F(GlBuffers, GeosetsAreCachedRebuiltAfterCompactionAndFreed) {
    GlFakeGeoset& quad = GlFake().geosets[5];
    quad.format = GR_FVF_POSITION | GR_FVF_TEXCOORD0;
    // Four vertices of 20 bytes: 12 for the position's three floats and 8 for the texture
    // coordinates.
    quad.vertices.resize(4 * 20, 1);
    quad.indices = {0, 1, 2, 2, 1, 3};
    DdiCmdDraw draw{};
    draw.geometryId = 5;
    GlGeometryDraw first, second;
    ASSERT_TRUE(BufferGeometry(m_context, 0, draw, &first));
    EXPECT_EQ(first.format, quad.format);
    EXPECT_EQ(first.vertexRange, 4u);
    ASSERT_TRUE(BufferGeometry(m_context, 0, draw, &second));
    // Equal pointers show that the second draw got the cached allocations and not a second upload.
    EXPECT_EQ(second.vertex, first.vertex);
    EXPECT_EQ(second.index, first.index);
    // Lit shaders without vertex colours get normals added.
    GlFakeGeoset& other = GlFake().geosets[6];
    // Cached allocations are kept per geoset id, so the copy under id 6 starts uncached and goes
    // through the choice of format.
    other = quad;
    draw.geometryId = 6;
    GlGeometryDraw lit;
    // This 0x80000 is in the shader's flags, the second argument. The same number in
    // draw.renderFlags is a different flag, which asks for depth sorting.
    ASSERT_TRUE(BufferGeometry(m_context, 0x80000, draw, &lit));
    EXPECT_EQ(lit.format, quad.format | GR_FVF_NORMAL);
    // A detached allocation (its buffer compacted) is rebuilt.
    auto& ring = first.vertex->owner->ring;
    // Detaches the allocation by hand as compaction would: it leaves the buffer's ring and loses
    // its owner. Doing only one of the two would leave the ring and the owner contradicting each
    // other.
    ring.erase(std::find(ring.begin(), ring.end(), first.vertex));
    first.vertex->owner = nullptr;
    draw.geometryId = 5;
    ASSERT_TRUE(BufferGeometry(m_context, 0, draw, &second));
    EXPECT_TRUE(second.vertex->owner);
    // Freeing releases both; ids past the table are ignored.
    BufferFreeGeometry(m_context, 5);
    BufferFreeGeometry(m_context, 5000);
    EXPECT_EQ(m_context->buffers.geosets[5].cachedVertex, nullptr);
    EXPECT_EQ(m_context->buffers.geosets[5].cachedIndex, nullptr);
}

// Depth-sorted geosets: the indices go into a one-frame allocation, far
// triangles first, and are never cached.
TEST_F(GlBuffers, SortedGeosetsTakeOneFrameIndices) {
    GlFakeGeoset& g = GlFake().geosets[8];
    g.format = GR_FVF_POSITION;
    // The first triangle lies at z 0.2 and the second at 0.8, so a farthest-first order has to
    // swap them.
    const float positions[6][3] = {{0, 0, 0.2f}, {1, 0, 0.2f}, {0, 1, 0.2f}, {0, 0, 0.8f}, {1, 0, 0.8f}, {0, 1, 0.8f}};
    g.vertices.resize(sizeof positions);
    memcpy(g.vertices.data(), positions, sizeof positions);
    g.indices = {0, 1, 2, 3, 4, 5};
    DdiCmdDraw draw{};
    draw.geometryId = 8;
    draw.renderFlags = 0x80000;
    GlGeometryDraw out;
    ASSERT_TRUE(BufferGeometry(m_context, 0, draw, &out));
    ASSERT_TRUE(out.index);
    EXPECT_TRUE(out.index->queued);
    EXPECT_EQ(m_context->buffers.geosets[8].cachedIndex, nullptr);
    // Sorting changes only the order of the indices, so the vertices can stay cached.
    EXPECT_EQ(m_context->buffers.geosets[8].cachedVertex, out.vertex);
    const std::vector<uint8_t> held = Contents(out.index->owner, out.index->offset, 12);
    std::vector<uint16_t> indices(6);
    memcpy(indices.data(), held.data(), 12);
    EXPECT_EQ(indices, (std::vector<uint16_t>{3, 4, 5, 0, 1, 2}));
}

// Geometry whose bone groups pass the device's limit is skinned on the
// processor into one-frame vertices without the group element.
TEST_F(GlBuffers, TooManyBoneGroupsSkinOnTheProcessor) {
    GlFakeGeoset& g = GlFake().geosets[9];
    g.format = GR_FVF_POSITION | GR_FVF_GROUP;
    // Two vertices of 16 bytes, a 12-byte position and then a 4-byte group, which puts the second
    // vertex's group at byte 16 + 12 = 28. The first stays in group 0: one vertex over the limit
    // is enough to move the geoset to the processor.
    g.vertices.assign(2 * 16, 0);
    // The limit itself is the first group number that does not fit; the last that does is one
    // below it.
    const uint32_t group = GL_BONE_GROUP_LIMIT;
    memcpy(&g.vertices[16 + 12], &group, 4);
    g.indices = {0, 1, 0};
    DdiCmdDraw draw{};
    draw.geometryId = 9;
    GlGeometryDraw out;
    ASSERT_TRUE(BufferGeometry(m_context, 0, draw, &out));
    EXPECT_EQ(out.format, uint32_t(GR_FVF_POSITION));
    EXPECT_EQ(out.dynamic, 1u);
    EXPECT_TRUE(out.vertex->queued);
    EXPECT_EQ(m_context->buffers.geosets[9].cachedVertex, nullptr);
    // One group below the limit stays on the device.
    const uint32_t below = GL_BONE_GROUP_LIMIT - 1;
    memcpy(&g.vertices[16 + 12], &below, 4);
    // A new id, so nothing kept for geoset 9 can decide the answer.
    draw.geometryId = 10;
    GlFake().geosets[10] = g;
    ASSERT_TRUE(BufferGeometry(m_context, 0, draw, &out));
    EXPECT_EQ(out.format, uint32_t(GR_FVF_POSITION | GR_FVF_GROUP));
    EXPECT_EQ(out.dynamic, 0u);
}

TEST(GlBufferRules, OutputFormats) {
    // Vertex colours stand in for normals under 0x80000, so the format stays as it is.
    EXPECT_EQ(BufferOutputFormat(GR_FVF_POSITION | GR_FVF_DIFFUSE, 0x80000), GR_FVF_POSITION | GR_FVF_DIFFUSE);
    EXPECT_EQ(BufferOutputFormat(GR_FVF_POSITION, 0x100000), GR_FVF_POSITION | GR_FVF_NORMAL);
    EXPECT_EQ(BufferOutputFormat(GR_FVF_POSITION | GR_FVF_NORMAL, 0x200000), GR_FVF_POSITION | GR_FVF_TANGENT_FRAME);
}

TEST(GlBufferRules, TrianglesSortFarthestFirstWithTiesByIndex) {
    const float depths[6] = {1, 5, 3, 3, 0, 9};
    struct Case {
        uint32_t flags;
        std::vector<uint16_t> want;
    };
    // 0x20000 orders by the smallest depth: 1 comes first, and the two triangles tied at 0 follow
    // by index, 2 before 3. Sum (12, 9, 6) and maximum (9, 5, 3) both give the order of the other
    // two cases.
    const Case cases[] = {
        // keys: {0,1,2} min 1 / sum 9 / max 5; {2,3,4} 0 / 6 / 3; {3,4,5} 0 / 12 / 9
        {0x20000, {0, 1, 2, 2, 3, 4, 3, 4, 5}},
        {0x40000, {3, 4, 5, 0, 1, 2, 2, 3, 4}},
        {0x80000, {3, 4, 5, 0, 1, 2, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> indices = {2, 3, 4, 0, 1, 2, 3, 4, 5};
        // The sort works in place, hence the fresh list in each round, and takes the number of
        // indices, not of triangles.
        BufferSortTriangles(indices.data(), 9, depths, c.flags);
        EXPECT_EQ(indices, c.want) << c.flags;
    }
    // A lone triangle keeps its vertex order; rotating or sorting the three indices would fail
    // here.
    std::vector<uint16_t> one = {5, 0, 1};
    BufferSortTriangles(one.data(), 3, depths, 0x80000);
    EXPECT_EQ(one, (std::vector<uint16_t>{5, 0, 1}));
}

}  // namespace
