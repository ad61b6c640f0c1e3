// The icon texture cache: references keep records through trims, preloads
// do not, the use order decides what a trim drops, and misuse asserts.
#include "Game/Ui/Game/Controls/GmCtlTextureCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the cache with a creation function that logs each file id and returns null, so no icon
// file is needed. The tests then judge the cache by that log, by which ids it still holds and by
// the counts. A test must release its references before it ends, since the destructor of the
// fixture's cache asserts on a referenced record.
std::vector<uint32_t> s_made;
HGrTexture CountingCreate(uint32_t fileId, const GmCtlTextureConversion*) {
    s_made.push_back(fileId);
    return nullptr;
}

class GmCtlTextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override { s_made.clear(); }
    GmCtlTextureCache m_cache{CountingCreate};
};

TEST_F(GmCtlTextureCacheTest, APreloadIsTrimmedAndAReferenceIsKept) {
    m_cache.Preload(7);
    m_cache.Preload(7);
    EXPECT_EQ(s_made, std::vector<uint32_t>{7}) << "made once";
    m_cache.Trim(0);
    EXPECT_FALSE(m_cache.Holds(7));
    m_cache.AddReference(8);
    m_cache.Trim(0);
    EXPECT_TRUE(m_cache.Holds(8));
    m_cache.Release(8);
    m_cache.Trim(0);
    EXPECT_EQ(m_cache.Count(), 0u);
}

TEST_F(GmCtlTextureCacheTest, TrimKeepsTheMostRecentlyUsed) {
    for (uint32_t id = 1; id <= 150; ++id)
        m_cache.Preload(id);
    // Uses with a texture move records to the recent end; a reference
    // without one does not.
    HGrTexture texture = nullptr;
    // Passing an address is what makes this a use, even though the texture handed back is null.
    m_cache.AddReference(3, &texture);
    m_cache.Release(3);
    m_cache.AddReference(4);
    m_cache.Release(4);
    // Drops 150 - 100 = 50 records. With 3 at the tail the walk takes 1, 2 and then 4 to 51, so 52
    // is the oldest one kept.
    m_cache.Trim(100);
    EXPECT_EQ(m_cache.Count(), 100u);
    EXPECT_TRUE(m_cache.Holds(3)) << "used last";
    EXPECT_FALSE(m_cache.Holds(4)) << "a reference alone keeps the creation order";
    EXPECT_FALSE(m_cache.Holds(50));
    EXPECT_TRUE(m_cache.Holds(52));
    EXPECT_TRUE(m_cache.Holds(150));
    m_cache.Trim(100);
    EXPECT_EQ(m_cache.Count(), 100u) << "nothing more to do";
}

TEST_F(GmCtlTextureCacheTest, ReferencedRecordsAreSkippedByTheTrim) {
    for (uint32_t id = 1; id <= 10; ++id)
        m_cache.AddReference(id);
    for (uint32_t id = 11; id <= 20; ++id)
        m_cache.Preload(id);
    // Asks for 20 - 5 = 15 to go, but only 11 to 20 are unreferenced, so the trim stops at 10
    // records.
    m_cache.Trim(5);
    EXPECT_EQ(m_cache.Count(), 10u) << "only the unreferenced went";
    for (uint32_t id = 1; id <= 10; ++id)
        m_cache.Release(id);
}

TEST_F(GmCtlTextureCacheTest, TwoReferencesAndOneReleaseStayReferenced) {
    m_cache.AddReference(5);
    m_cache.AddReference(5);
    m_cache.Release(5);
    EXPECT_EQ(m_cache.GetReferenceCount(5), 1u);
    HGrTexture texture = nullptr;
    m_cache.GetTexture(5, &texture);
    m_cache.Release(5);
    EXPECT_EQ(m_cache.GetReferenceCount(5), 0u);
    EXPECT_TRUE(m_cache.Holds(5));
}

TEST_F(GmCtlTextureCacheTest, MisuseIsAProgrammingError) {
    HGrTexture texture = nullptr;
    // The death statement runs in a child process, so m_cache here is unchanged by it.
    EXPECT_DEATH(m_cache.Release(9), "textureRecord");
    EXPECT_DEATH(m_cache.GetTexture(9, &texture), "textureRecord");
    // Now the record exists, so the asserts on its count are the ones reached.
    m_cache.Preload(9);
    EXPECT_DEATH(m_cache.GetTexture(9, &texture), "GetReferenceCount");
    EXPECT_DEATH(m_cache.Release(9), "m_referenceCount");
    // The cache is local to the statement so that its destructor runs inside it with a reference
    // still held.
    EXPECT_DEATH(
        {
            GmCtlTextureCache cache(CountingCreate);
            cache.AddReference(1);
        },
        "GetReferenceCount");
}

}  // namespace
