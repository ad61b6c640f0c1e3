/*
 * Checks the composite texture caches against a test archive: which requests share an entry, when
 * a provisional texture gives way to the real file, which ids are refused, and when the caches are
 * emptied. Tests store pictures under kPiece and its companion, request them through the cache,
 * then compare entry counts, texture ids, sizes and texels. The caches are global, so the fixture
 * clears them after each test. File textures load in the background, so a test must wait with
 * LoadedDims before it trusts their size or texels.
 */
#include "Game/Composite/CpsCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureData.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Game/Composite/CpsApi.h"
#include "Game/Composite/CpsModelOpsTestUtil.h"
#include "Game/Composite/CpsTextureTestUtil.h"

namespace {

constexpr uint32_t kPiece = 0x00500010;  // its companion is kPiece + 1

std::vector<uint8_t> Picture(Coord2u dims, uint32_t colour) {
    return TestCompositePictureFile(dims, colour);
}
// ASSERT_TRUE needs a function returning void, and a failure leaves only this helper, not the test
// that called it.
void Store(uint32_t fileId, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(TestCompositeStore(fileId, bytes));
}

// Does not wait, so it suits textures made from memory or already loaded.
Coord2u Dims(HGrTexture texture) {
    Coord2u dims{0, 0};
    uint32_t levels = 0, flags = 0;
    GrTextureGetInfo(texture, &dims, &levels, &flags);
    return dims;
}

// The texture's size once its file is loaded and its changes are made; the
// file is read in the background, so this waits for it (up to a minute
// under load).
Coord2u LoadedDims(HGrTexture texture) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Also waits for queued changes, since a reduced texture loses its largest level only once its
    // file is there. At the deadline the loop gives up, and the caller's size check fails instead
    // of the test hanging.
    while ((!GrTextureIsReady(texture) || GrTextureModPendingCount()) && std::chrono::steady_clock::now() < deadline) {
        GrTextureBeginFrame();
        GrTextureUpdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return Dims(texture);
}

// Reads the first texel of the largest level as 32 bits, so the texture must be loaded and of a
// 32-bit format.
uint32_t TopTexel(HGrTexture texture) {
    CGrTexture2dData* data = GrTexture2dDataOf(GrTextureLookup(texture));
    return reinterpret_cast<const uint32_t*>(data->m_bits[0])[0];
}

class CpsCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_archive.Made());
        m_log = LogQueueCreate(0);
    }
    // Cached textures are closed before the log queue goes and before the archive member is
    // destroyed.
    void TearDown() override {
        CompositeCacheClear();
        GrTextureUpdate();
        LogQueueDestroy(m_log);
    }
    TestDefaultArchive m_archive{"hm-cps-cache"};
    LogQueue* m_log = nullptr;
};

TEST_F(CpsCacheTest, HalfAndFullRequestsAreTwoEntriesEachLoadedOnce) {
    Store(kPiece, Picture({16, 16}, 0xFF204080));
    Store(kPiece + 1, Picture({8, 8}, 0xFF204080));
    // Starts as true so that the check below proves the call wrote false.
    bool provisional = true;
    HGrTexture half = CompositeCacheGetTexture(kPiece, COMPOSITE_CACHE_HALF, &provisional);
    ASSERT_TRUE(half);
    EXPECT_FALSE(provisional);
    HGrTexture full = CompositeCacheGetTexture(kPiece, COMPOSITE_CACHE_FULL, nullptr);
    ASSERT_TRUE(full);
    // The half-size request is keyed 0x80500010 and the full one 0x00500010.
    EXPECT_EQ(CompositeCacheGetTextureCount(), 2u);
    EXPECT_EQ(LoadedDims(half).x, 8u);
    EXPECT_EQ(LoadedDims(full).x, 16u);
    // Asked again: the same texture, no new entry.
    HGrTexture again = CompositeCacheGetTexture(kPiece, COMPOSITE_CACHE_FULL, nullptr);
    // Each request returns a new handle, so sameness is judged by texture id.
    EXPECT_EQ(GrTextureGetId(again), GrTextureGetId(full));
    EXPECT_EQ(CompositeCacheGetTextureCount(), 2u);
    // The reduced texture is the full file without its largest level: an
    // entry of its own, not the half-size companion of the same size.
    HGrTexture reduced = CompositeCacheGetTexture(kPiece, COMPOSITE_CACHE_REDUCED, nullptr);
    ASSERT_TRUE(reduced);
    EXPECT_EQ(LoadedDims(reduced).x, 8u);
    EXPECT_NE(GrTextureGetId(reduced), GrTextureGetId(half));
    EXPECT_EQ(CompositeCacheGetTextureCount(), 3u);
    // These are the test's own handles; the cache keeps its own until TearDown.
    for (HGrTexture t : {half, full, again, reduced})
        GrTextureClose(t);
}

TEST_F(CpsCacheTest, AProvisionalTextureIsTwiceItsCompanionUntilTheFileArrives) {
    // Only the companion is stored, so the full size must come from doubling 8x4 to 16x8.
    Store(kPiece + 1, Picture({8, 4}, 0xFF30A050));
    bool provisional = false;
    HGrTexture first = CompositeCacheGetTexture(kPiece, COMPOSITE_CACHE_PROVISIONAL, &provisional);
    ASSERT_TRUE(first);
    EXPECT_TRUE(provisional);
    // No wait is needed: the provisional texture is built at once from the companion's pixels.
    EXPECT_EQ(Dims(first).x, 16u);
    EXPECT_EQ(Dims(first).y, 8u);
    // The picture has one colour, so scaling it up leaves the texel unchanged.
    EXPECT_EQ(TopTexel(first), 0xFF30A050u);
    // Still absent: the provisional texture is handed out again.
    provisional = false;
    HGrTexture second = CompositeCacheGetTexture(kPiece, COMPOSITE_CACHE_PROVISIONAL, &provisional);
    EXPECT_TRUE(provisional);
    EXPECT_EQ(GrTextureGetId(second), GrTextureGetId(first));

    Store(kPiece, Picture({16, 8}, 0xFFFF0000));
    // With the file now in the archive, the same request drops the provisional entry and loads the
    // file under the same key, so the count stays 1.
    HGrTexture real = CompositeCacheGetTexture(kPiece, COMPOSITE_CACHE_PROVISIONAL, &provisional);
    ASSERT_TRUE(real);
    EXPECT_FALSE(provisional);
    EXPECT_NE(GrTextureGetId(real), GrTextureGetId(first));
    EXPECT_EQ(CompositeCacheGetTextureCount(), 1u);
    EXPECT_EQ(LoadedDims(real).x, 16u);
    // Valid only because LoadedDims on the line before has waited for the file.
    EXPECT_EQ(TopTexel(real), 0xFFFF0000u);
    // The holders of the provisional texture keep theirs until they ask again.
    EXPECT_EQ(Dims(first).x, 16u);
    for (HGrTexture t : {first, second, real})
        GrTextureClose(t);
}

// With the companion missing or unreadable no provisional texture can be made, so the cache falls
// back to creating one from the file's path. That succeeds although the file is not in the
// archive, and the result is not marked provisional.
TEST_F(CpsCacheTest, WithoutTheCompanionTheFileIsLoadedByName) {
    const std::vector<uint8_t> notAPicture = {'n', 'o', 'p', 'e'};
    for (bool companionUnreadable : {false, true}) {
        SCOPED_TRACE(companionUnreadable);
        if (companionUnreadable)
            Store(kPiece + 1, notAPicture);
        bool provisional = true;
        HGrTexture texture = CompositeCacheGetTexture(kPiece, COMPOSITE_CACHE_PROVISIONAL, &provisional);
        ASSERT_TRUE(texture);
        EXPECT_FALSE(provisional);
        GrTextureClose(texture);
        // Without this the second pass would get the first pass's entry and never try the
        // unreadable companion.
        CompositeCacheClear();
    }
}

TEST_F(CpsCacheTest, FileIdsThatNameNoTextureAreRefused) {
    // 0x7FFFFFFF is the lowest id refused at the upper end: its companion would be 0x80000000, the
    // bit kept for half-size keys.
    for (uint32_t fileId : {0u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        bool provisional = true;
        EXPECT_EQ(CompositeCacheGetTexture(fileId, COMPOSITE_CACHE_PROVISIONAL, &provisional), nullptr) << fileId;
        EXPECT_FALSE(provisional);
    }
    EXPECT_EQ(CompositeCacheGetTextureCount(), 0u);
    // One message for each of the four refused ids.
    EXPECT_EQ(TestLogTake(m_log).size(), 4u);
}

TEST_F(CpsCacheTest, AClassKeepsItsFirstSkinAndClearingEmptiesBothCaches) {
    Store(kPiece, Picture({8, 8}, 0xFF000000));
    HGrTexture piece = CompositeCacheGetTexture(kPiece, COMPOSITE_CACHE_FULL, nullptr);
    const uint32_t one = 0xFF102030, two = 0xFF405060;
    auto Skin = [](uint32_t colour) {
        // Sixteen texels fill the single 4x4 level.
        const std::vector<uint32_t> texels(16, colour);
        const uint8_t* level[1] = {reinterpret_cast<const uint8_t*>(texels.data())};
        return GrTextureCreate(const_cast<uint8_t**>(level), GR_FORMAT_A8R8G8B8, {4, 4}, 1,
                               COMPOSITE_CACHE_TEXTURE_FLAGS);
    };
    EXPECT_EQ(CompositeCacheGetMonsterSkin(7), nullptr);
    CompositeCacheSetMonsterSkin(7, Skin(one));
    // The cache closes this second handle itself, so the test must not.
    CompositeCacheSetMonsterSkin(7, Skin(two));  // a later model of the class: the first skin stays
    HGrTexture skin = CompositeCacheGetMonsterSkin(7);
    ASSERT_TRUE(skin);
    EXPECT_EQ(TopTexel(skin), one);
    EXPECT_EQ(CompositeCacheGetMonsterSkinCount(), 1u);
    GrTextureClose(skin);
    // The shutdown empties both; the holders' handles stay good.
    CompositeShutdown();
    EXPECT_EQ(CompositeCacheGetTextureCount(), 0u);
    EXPECT_EQ(CompositeCacheGetMonsterSkinCount(), 0u);
    EXPECT_EQ(CompositeCacheGetMonsterSkin(7), nullptr);
    // The test's own handle keeps the texture alive after the cache has closed its share.
    EXPECT_EQ(Dims(piece).x, 8u);
    GrTextureClose(piece);
    // Textures are loaded again after it.
    piece = CompositeCacheGetTexture(kPiece, COMPOSITE_CACHE_FULL, nullptr);
    EXPECT_EQ(CompositeCacheGetTextureCount(), 1u);
    GrTextureClose(piece);
}

TEST_F(CpsCacheTest, TheLastCompositeToGoEmptiesTheCaches) {
    TestCompositeRecorder rec;
    // Installed before the composites are created, so that their model calls go to the recorder.
    TestCompositeRecorderInstall(&rec);
    Store(kPiece, Picture({8, 8}, 0xFF000000));
    HComposite a = CompositeCreateMonster(0x640000, 0, {0, 0, 0}, nullptr, nullptr);
    HComposite b = CompositeCreateMonster(0x640000, 0, {0, 0, 0}, nullptr, nullptr);
    // Closes the returned handle at once; the entry counted below is held by the cache alone.
    GrTextureClose(CompositeCacheGetTexture(kPiece, COMPOSITE_CACHE_FULL, nullptr));
    HandleClose(HandleRecOf(a));
    EXPECT_EQ(CompositeCacheGetTextureCount(), 1u);  // b still holds a share
    HandleClose(HandleRecOf(b));
    // The last destructor finds no composite left and clears the caches.
    EXPECT_EQ(CompositeCacheGetTextureCount(), 0u);
    CompositeReset();
    EXPECT_TRUE(rec.models.empty());
    // The recorder is a local, so it is taken out before it goes out of scope.
    TestCompositeRecorderInstall(nullptr);
}

}  // namespace
