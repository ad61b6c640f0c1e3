// Cloth records: expansion of the fixture's sheets (coarse level, edges,
// transitions, soft locks) read back by the loader's walk, and the cases a
// record must meet.
#include "Engine/Model/MdlCloth.h"

#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Model/MdlBytes.h"
#include "Engine/Model/MdlExpandInt.h"
#include "Engine/Model/MdlTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Writes cloth sheets as a compact model, expands the cloth section and checks the result through
// MdlClothRecordSize and fixed header offsets. Compact cuts the cloth payload out of the written
// geometry chunk and Expand hands it to MdlDecompCloth, so a test only has to describe
// ContentModelCloth values. The last test skips that path and calls MdlClothValidate on plain
// index lists.
std::vector<uint8_t> Compact(const std::vector<ContentModelCloth>& cloths) {
    ContentModel model;
    model.geometry.present = true;
    model.geometry.cloths = cloths;
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(ContentModelWrite(model, &bytes, &error));
    // The cloth section of the compact geometry: after the 48-byte header
    // come the section's payload size and record count.
    const std::vector<uint8_t> geometry = TestModelChunk(bytes, 3000);
    return std::vector<uint8_t>(geometry.begin() + 48 + 8, geometry.end());
}

struct Expanded {
    bool ok;
    std::vector<uint8_t> bytes;
};

Expanded Expand(const std::vector<ContentModelCloth>& cloths) {
    const std::vector<uint8_t> payload = Compact(cloths);
    Expanded e;
    // Compact drops the stored record count along with the section's head, so the count is passed
    // separately.
    e.ok = MdlDecompCloth(payload.data(), uint32_t(payload.size()), uint32_t(cloths.size()), &e.bytes);
    return e;
}

class MdlClothTest : public testing::Test {
protected:
    void SetUp() override { m_log = LogQueueCreate(0); }
    void TearDown() override { LogQueueDestroy(m_log); }
    LogQueue* m_log = nullptr;
};

TEST_F(MdlClothTest, FixtureSheetsExpandWithACoarseLevelAndWalkBack) {
    const ContentModel model = TestModelFixture("cloth");
    ASSERT_EQ(model.geometry.cloths.size(), 2u);
    const Expanded e = Expand(model.geometry.cloths);
    ASSERT_TRUE(e.ok);
    const uint32_t first = MdlClothRecordSize(e.bytes.data(), uint32_t(e.bytes.size()));
    ASSERT_GT(first, 0u);
    const uint8_t* h = e.bytes.data();
    EXPECT_EQ(h[12] & MODEL_CLOTH_ONE_LEVEL, 0);
    const uint32_t vertices = ByteGetLe16(h + 20), v1 = ByteGetLe16(h + 40), i1 = ByteGetLe32(h + 42);
    EXPECT_EQ(vertices, 9u * 13u);
    // The coarse level must be a real reduction: some vertices kept, but fewer than the full
    // sheet's 117.
    EXPECT_GT(v1, 9u);
    EXPECT_LT(v1, vertices);
    EXPECT_GT(i1, 0u);
    EXPECT_LT(i1, ByteGetLe32(h + 22));
    EXPECT_GT(ByteGetLe16(h + 36), ByteGetLe16(h + 38));  // fewer coarse edges
    const uint8_t* second = h + first;
    // The second record must use up the remaining bytes exactly, which also proves that the first
    // size was right and that nothing trails the records.
    ASSERT_EQ(MdlClothRecordSize(second, uint32_t(e.bytes.size() - first)), e.bytes.size() - first);
    EXPECT_TRUE(second[12] & MODEL_CLOTH_ONE_LEVEL);
    EXPECT_EQ(ByteGetLe16(second + 34), 16u - 4u);  // a weight per free vertex
    // Same bytes twice.
    EXPECT_EQ(Expand(model.geometry.cloths).bytes, e.bytes);
}

TEST_F(MdlClothTest, AllLockedSheetHasOneLevelAndNoEdges) {
    ContentModelCloth c = ContentModelSheet(2, 1, 1);
    // Each vertex takes five floats, so this is the vertex count. Locking them all leaves no free
    // vertex to simulate, hence no edges and no soft weights below.
    c.lockCount = uint16_t(c.vertices.size() / 5);
    c.vertexGroups.assign(c.lockCount, 0);
    const Expanded e = Expand({c});
    ASSERT_TRUE(e.ok);
    EXPECT_TRUE(e.bytes[12] & MODEL_CLOTH_ONE_LEVEL);
    EXPECT_EQ(ByteGetLe16(&e.bytes[36]), 0u);
    EXPECT_EQ(ByteGetLe16(&e.bytes[34]), 0u);
}

TEST_F(MdlClothTest, BendEdgesCrossTheFold) {
    ContentModelCloth c;
    c.texSets = 1;
    c.flags = MODEL_CLOTH_ONE_LEVEL;
    c.lockCount = 0;
    // Four corners of a unit square, five floats each. The triangles share the edge between
    // vertices 1 and 2, so there are 3 + 3 - 1 = 5 distinct edges; bending adds a sixth between
    // the opposite corners 0 and 3.
    c.vertices = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0};
    c.indices = {0, 1, 2, 2, 1, 3};
    for (const uint8_t bend : {0, 1}) {
        c.bend = bend;
        const Expanded e = Expand({c});
        ASSERT_TRUE(e.ok);
        const uint32_t edges = ByteGetLe16(&e.bytes[36]);
        EXPECT_EQ(edges, bend ? 6u : 5u);
        // The offset holds only because this sheet has no groups, transforms, locks, colliders or
        // soft weights, whose sections would come before the edges.
        if (bend) {
            // After the header, 4 vertices of 20 bytes, 6 indices, the edges.
            const uint8_t* pairs = &e.bytes[MODEL_CLOTH_HEADER_BYTES + 80 + 12];
            EXPECT_EQ(ByteGetLe16(pairs + 4 * 3), 0u);  // right after the first triangle's edges
            EXPECT_EQ(ByteGetLe16(pairs + 4 * 3 + 2), 3u);
        }
    }
}

TEST_F(MdlClothTest, MalformedRecordsAreRefused) {
    ContentModelCloth unused = ContentModelSheet(2, 2, 1);
    unused.vertices.insert(unused.vertices.end(), {9, 9, 9, 0, 0});  // a free vertex in no triangle
    EXPECT_FALSE(Expand({unused}).ok);
    ContentModelCloth bad = ContentModelSheet(2, 2, 1);
    bad.indices[4] = 200;
    EXPECT_FALSE(Expand({bad}).ok);
    ContentModelCloth sets = ContentModelSheet(2, 2, 1);
    sets.texSets = 5;
    EXPECT_FALSE(Expand({sets}).ok);
    TestLogTake(m_log);
}

TEST_F(MdlClothTest, ValidationFindsEdgesNotHangingFromALock) {
    // Vertex 0 is the only lock. The second triangle shares vertices 1 and 2 with the first, so
    // vertex 3 still hangs from it.
    const uint16_t connected[] = {0, 1, 2, 1, 3, 2};
    EXPECT_TRUE(MdlClothValidate(4, 6, connected, 1));
    // Two triangles without a common vertex: 3, 4 and 5 can't be reached from the lock at 0, and
    // one line reports this for the whole island.
    const uint16_t island[] = {0, 1, 2, 3, 4, 5};
    EXPECT_FALSE(MdlClothValidate(6, 6, island, 1));
    const auto lines = TestLogTake(m_log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Cloth edge (3, 4) is not connected to a locked vertex."), std::string::npos);
    // With no locks at all, nothing can hang from one.
    EXPECT_FALSE(MdlClothValidate(6, 6, island, 0));
}

}  // namespace
