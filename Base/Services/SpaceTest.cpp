/*
 * Checks which buffers CSpacePool reuses, grows or gives back, mostly on a local pool so that
 * counts and addresses start from nothing. Pointer equality shows reuse, and the two counters show
 * whether a buffer was kept. Further tests cover use from several threads, the process-wide
 * functions and fatal misuse.
 */
#include "Base/Services/Space.h"

#include "Base/Rtl/Mem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>
#include <vector>

TEST(Space, SmallRequestTakesTheLargestFreeBuffer) {
    CSpacePool pool;
    void* small = pool.Alloc(512, false);
    void* big = pool.Alloc(4096, false);
    pool.Free(small);
    pool.Free(big);
    // The 4096-byte buffer goes first although 512 would do; the second request then finds only
    // the small one.
    EXPECT_EQ(pool.Alloc(100, false), big);
    EXPECT_EQ(pool.Alloc(100, false), small);
    EXPECT_EQ(pool.CountBuffers(), 2u);
}

TEST(Space, LargerRequestGrowsTheLargestFreeBuffer) {
    CSpacePool pool;
    void* buffer = pool.Alloc(4096, false);
    pool.Free(buffer);
    // 4096 is below 8000, so the free buffer is enlarged instead of a second one being made, and
    // the count stays at 1.
    auto* grown = static_cast<unsigned char*>(pool.Alloc(8000, true));
    EXPECT_EQ(pool.CountBuffers(), 1u);
    EXPECT_GE(MemSize(grown), 8000u);
    for (int i = 0; i < 8000; ++i)
        ASSERT_EQ(grown[i], 0) << i;
    // The grown buffer is known under its new address.
    pool.Free(grown);
    EXPECT_EQ(pool.Alloc(8000, false), grown);
}

TEST(Space, BuffersAboveSixtyFourKibibytesAreNotKept) {
    CSpacePool pool;
    void* huge = pool.Alloc(100000, false);
    memset(huge, 1, 100000);
    pool.Free(huge);
    EXPECT_EQ(pool.CountBuffers(), 0u);
    EXPECT_EQ(pool.CountFree(), 0u);

    // A kept buffer is not handed to a request above the limit.
    void* kept = pool.Alloc(65536, false);
    pool.Free(kept);
    // 65537 is one byte over the limit, so the pool makes a new buffer and the kept one stays
    // free.
    EXPECT_NE(pool.Alloc(65537, false), kept);
    EXPECT_EQ(pool.CountFree(), 1u);
}

TEST(Space, ZeroFlagClearsAReusedBuffer) {
    CSpacePool pool;
    void* buffer = pool.Alloc(256, false);
    memset(buffer, 0xCC, 256);
    pool.Free(buffer);
    auto* again = static_cast<unsigned char*>(pool.Alloc(256, true));
    ASSERT_EQ(again, buffer);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(again[i], 0) << i;
}

TEST(Space, ThreadsGetBuffersOfTheirOwn) {
    CSpacePool pool;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&pool, t] {
            std::mt19937 random(t);
            std::vector<std::pair<unsigned char*, size_t>> held;
            for (int i = 0; i < 3000; ++i) {
                if (held.size() < 8 && random() % 2) {
                    // At most 20000 bytes, well under the reuse limit, so every freed buffer stays
                    // in the pool and the final counts must agree.
                    const size_t bytes = 1 + random() % 20000;
                    auto* buffer = static_cast<unsigned char*>(pool.Alloc(bytes, false));
                    // Each thread fills with its own value, so a buffer handed to two threads at
                    // once could show up as a wrong byte.
                    memset(buffer, t + 1, bytes);
                    held.emplace_back(buffer, bytes);
                } else if (!held.empty()) {
                    auto [buffer, bytes] = held.back();
                    held.pop_back();
                    for (size_t j = 0; j < bytes; j += 97)
                        ASSERT_EQ(buffer[j], t + 1);
                    pool.Free(buffer);
                }
            }
            for (auto& [buffer, bytes] : held)
                pool.Free(buffer);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(pool.CountFree(), pool.CountBuffers());
    // A new buffer is made only when none is free, so the total cannot pass the peak in use: 4
    // threads with 8 each.
    EXPECT_LE(pool.CountBuffers(), 32u);
}

TEST(Space, ProcessPool) {
    void* buffer = SpaceAlloc(64, true);
    ASSERT_NE(buffer, nullptr);
    SpaceFree(buffer);
}

TEST(SpaceDeathTest, MisuseIsFatal) {
    CSpacePool pool;
    EXPECT_DEATH(pool.Alloc(0, false), "bytes > 0");
    int unknown;
    EXPECT_DEATH(pool.Free(&unknown), "space");
    void* buffer = pool.Alloc(16, false);
    pool.Free(buffer);
    // A 16-byte buffer is kept when freed, so its record is still found and the queue link gives
    // the second free away.
    EXPECT_DEATH(pool.Free(buffer), "!space->m_priQLink.IsLinked\\(\\)");
}
