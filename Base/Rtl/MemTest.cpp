/*
 * Exercises the allocation macros and the block functions behind them: zero fill, resizing,
 * in-place resizing, copying, the physical memory figures and the fatal size limit. Tests that get
 * a block hand it back through MemFree. A resize without the in-place flag may move the block, so
 * its result replaces the old pointer.
 */
#include "Base/Rtl/Mem.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Mem, ZeroFlagZeroesNewBlocks) {
    auto* block = static_cast<unsigned char*>(MEM_ALLOC(4096, MEM_FLAG_ZERO));
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(block[i], 0) << i;
    MemFree(block);
}

TEST(Mem, ReallocOfNullWithZeroFlagIsZeroedAlloc) {
    auto* block = static_cast<unsigned char*>(MEM_REALLOC(nullptr, 1000, MEM_FLAG_ZERO));
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(block[i], 0) << i;
    MemFree(block);
}

TEST(Mem, ReallocKeepsContents) {
    auto* block = static_cast<char*>(MEM_ALLOC(16, 0));
    memcpy(block, "0123456789abcdef", 16);
    // Growing from 16 bytes to 1 MiB and then shrinking to 4 checks the kept prefix in both
    // directions.
    block = static_cast<char*>(MEM_REALLOC(block, 1 << 20, 0));
    EXPECT_EQ(0, memcmp(block, "0123456789abcdef", 16));
    block = static_cast<char*>(MEM_REALLOC(block, 4, 0));
    EXPECT_EQ(0, memcmp(block, "0123", 4));
    MemFree(block);
}

TEST(Mem, InPlaceReallocThatCannotGrowReturnsNullAndKeepsBlock) {
    auto* block = static_cast<char*>(MEM_ALLOC(32, 0));
    // 11 bytes take in the terminator, which EXPECT_STREQ needs.
    memcpy(block, "still here", 11);
    // A null result leaves the caller owning the block, so it is still read and freed below.
    EXPECT_EQ(nullptr, MEM_REALLOC(block, 64 << 20, MEM_FLAG_INPLACE));
    EXPECT_STREQ(block, "still here");
    // Within the usable size the same block comes back.
    EXPECT_EQ(block, MEM_REALLOC(block, MemSize(block), MEM_FLAG_INPLACE));
    MemFree(block);
}

TEST(Mem, FreeOfNullDoesNothing) {
    MemFree(nullptr);
}

TEST(Mem, AllocCopy) {
    const char text[] = "copied";
    auto* block = static_cast<char*>(MemAllocCopy(text, sizeof(text), 0, __FILE__, __LINE__));
    EXPECT_STREQ(block, text);
    MemFree(block);
}

TEST(Mem, StatusReportsPhysicalMemory) {
    MemStatus status;
    MemGetStatus(&status);
    EXPECT_GT(status.totalPhys, 0u);
    EXPECT_LE(status.availPhys, status.totalPhys);
    EXPECT_LE(status.memoryLoad, 100u);
}

// The limit is exclusive: a request of exactly MAX_ALLOC bytes already fails.
TEST(MemDeathTest, SizeAtLimitIsFatal) {
    EXPECT_EXIT(MEM_ALLOC(MAX_ALLOC, 0), testing::ExitedWithCode(1), "bytes < MAX_ALLOC");
}
