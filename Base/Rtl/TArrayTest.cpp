/*
 * Checks the array's growth rule as a plain function, through a table of inputs and results, then
 * as seen through appends, and then the operations that change count, capacity or element order.
 * Each test builds its own arrays, so the case table is the only thing they could share and their
 * order does not matter. The death tests expect a failed assertion to end the process with exit
 * code 1 and to print its condition, which ties their patterns to the wording of the assertions.
 */
#include "Base/Rtl/TArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One call of the growth function: the first three fields go in, newCapacity is the expected
// return value, and newChunk is what the chunk passed by pointer must hold afterwards.
struct GrowCase {
    unsigned capacity;
    unsigned chunk;
    unsigned needed;
    unsigned newCapacity;
    unsigned newChunk;
};

// Worked rows: from 200 a need of 264 is 64 past, so it rounds up to 5 chunks of 64, 320. From
// 1024, which is 16 chunks of 64, the chunk becomes 128 first and 1025 then rounds up to 9 * 128 =
// 1152.
const GrowCase kGrowCases[] = {
    {0, 64, 1, 1, 64},  // an empty array grows to exactly the need
    {0, 64, 1000, 1000, 64},
    {1, 64, 2, 2, 64},  // below the chunk the array doubles
    {2, 64, 3, 4, 64},
    {4, 64, 5, 8, 64},
    {32, 64, 33, 64, 64},
    {40, 64, 50, 80, 64},
    {64, 64, 65, 128, 64},  // one chunk past its size
    {128, 64, 129, 192, 64},
    {100, 64, 300, 300, 64},  // at least twice the capacity: exactly the need
    {100, 64, 200, 200, 64},
    {200, 64, 300, 320, 64},  // a chunk or more past: rounded up to whole chunks
    {200, 64, 264, 320, 64},
    {960, 64, 1000, 1024, 64},    // under 16 chunks the chunk stays
    {1024, 64, 1025, 1152, 128},  // at 16 chunks the chunk doubles
    {1152, 128, 1153, 1280, 128},
    {2048, 128, 2049, 2304, 256},
    {10, 4096, 11, 20, 4096},  // an owner's own chunk
};

TEST(TArray, GrowthRule) {
    for (const GrowCase& c : kGrowCases) {
        // The function may write a larger chunk through the pointer, so it gets a copy and the
        // case stays constant.
        unsigned chunk = c.chunk;
        EXPECT_EQ(c.newCapacity, ArrayGrowCapacity(c.needed, c.capacity, &chunk))
            << c.capacity << " " << c.chunk << " -> " << c.needed;
        EXPECT_EQ(c.newChunk, chunk) << c.capacity << " " << c.chunk << " -> " << c.needed;
    }
}

TEST(TArray, DefaultChunkIs256BytesOfElements) {
    struct Record60 {
        char bytes[60];
    };
    struct Big {
        char bytes[300];
    };
    EXPECT_EQ(64u, TArray<uint32_t>().Chunk());
    EXPECT_EQ(128u, TArray<char16_t>().Chunk());
    EXPECT_EQ(256u, TArray<char>().Chunk());
    // 256 / 60 gives 4 whole elements; 256 / 300 would give 0, so the next check holds the chunk
    // to at least 1.
    EXPECT_EQ(4u, TArray<Record60>().Chunk());
    EXPECT_EQ(1u, TArray<Big>().Chunk());
}

TEST(TArray, AppendingFollowsTheGrowthSteps) {
    TArray<uint32_t> array;
    std::vector<unsigned> capacities;
    for (unsigned i = 0; i < 1200; ++i) {
        array.Add(i);
        // Only changes are recorded, so the list holds the growth steps and not 1200 entries. The
        // empty test must come first, as back() needs an element.
        if (capacities.empty() || capacities.back() != array.Capacity())
            capacities.push_back(array.Capacity());
    }
    // Doubling up to 128, steps of 64 up to 1024, then steps of 128.
    const std::vector<unsigned> expected = {1,   2,   4,   8,   16,  32,  64,  128, 192, 256,  320,  384,
                                            448, 512, 576, 640, 704, 768, 832, 896, 960, 1024, 1152, 1280};
    EXPECT_EQ(expected, capacities);
    EXPECT_EQ(128u, array.Chunk());
    for (unsigned i = 0; i < 1200; ++i)
        ASSERT_EQ(i, array[i]);
}

TEST(TArray, LoweringTheCountKeepsTheBlock) {
    TArray<int> array;
    array.SetCount(100);
    // Taken before the count drops, so that an equal pointer at the end shows the block was not
    // replaced.
    const int* block = array.Ptr();
    array.SetCount(3);
    array.ShrinkCount(1);
    EXPECT_EQ(1u, array.Count());
    EXPECT_EQ(100u, array.Capacity());
    EXPECT_EQ(block, array.Ptr());
}

TEST(TArray, SetCapacityExact) {
    TArray<int> array;
    for (int i = 0; i < 10; ++i)
        array.Add(i);
    // Ten appends left a capacity of 16, so this call really shrinks the block; elements 0 to 3
    // must survive.
    array.SetCapacityExact(4, 4);  // count lowered, then the block shrinks
    EXPECT_EQ(4u, array.Capacity());
    EXPECT_EQ(4u, array.Count());
    EXPECT_EQ(3, array.Last());
    array.SetCapacityExact(50, 6);  // block grows exactly, count raised
    EXPECT_EQ(50u, array.Capacity());
    EXPECT_EQ(6u, array.Count());
    EXPECT_EQ(3, array[3]);
    array.SetCapacityExact(0, 0);  // capacity 0 frees the block
    EXPECT_EQ(nullptr, array.Ptr());
    EXPECT_EQ(0u, array.Capacity());
    EXPECT_EQ(0u, array.Count());
}

TEST(TArray, ClearFreesTheBlock) {
    TArray<char> array;
    array.Add("hello", 5);
    array.Clear();
    EXPECT_EQ(nullptr, array.Ptr());
    EXPECT_EQ(0u, array.Capacity());
    EXPECT_EQ(0u, array.Count());
}

TEST(TArray, AddingAnElementOfTheArrayItselfSurvivesTheMove) {
    TArray<uint64_t> array;
    array.Add(0x1122334455667788ull);
    for (int i = 0; i < 20; ++i)
        array.Add(array[0]);  // every power of two moves the block
    for (uint64_t value : array)
        EXPECT_EQ(0x1122334455667788ull, value);

    TArray<std::string> strings;
    // Long enough that common std::string implementations keep the text on the heap, so a
    // reference into a freed block would show.
    strings.Add(std::string(64, 'q'));
    for (int i = 0; i < 20; ++i)
        strings.Add(strings[0]);
    for (const std::string& value : strings)
        EXPECT_EQ(std::string(64, 'q'), value);
}

TEST(TArray, InsertAndDelete) {
    TArray<int> array;
    for (int value : {1, 2, 4})
        array.Add(value);
    array.Insert(2, 3);
    array.Insert(0, 0);
    // Index 5 equals the count here, so this insert appends.
    array.Insert(5, 5);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), std::vector<int>(array.begin(), array.end()));
    array.DeleteOrdered(1);
    EXPECT_EQ((std::vector<int>{0, 2, 3, 4, 5}), std::vector<int>(array.begin(), array.end()));
    // The last element, 5, fills the gap instead of the rest moving down.
    array.DeleteUnordered(0);
    EXPECT_EQ((std::vector<int>{5, 2, 3, 4}), std::vector<int>(array.begin(), array.end()));
    // Index 3 is the last element itself, so nothing has to be moved into its place.
    array.DeleteUnordered(3);
    EXPECT_EQ((std::vector<int>{5, 2, 3}), std::vector<int>(array.begin(), array.end()));
}

// Elements that own memory are constructed, moved and destroyed properly
// (the sanitizer build reports a leak or a use after free otherwise).
TEST(TArray, OwningElementsAreMovedAndDestroyed) {
    TArray<std::string> array;
    for (int i = 0; i < 300; ++i)
        array.Add(std::string(40, char('a' + i % 26)));
    array.SetCount(310);
    EXPECT_TRUE(array[305].empty());
    array.Insert(0, std::string(50, 'z'));
    // Drops the 'a' string that the insert pushed to index 1, so 'b' follows 'z' and the count is
    // 310 again.
    array.DeleteOrdered(1);
    TArray<std::string> copy = array;
    // Destroys 290 strings of the source; the copy must still hold its own.
    array.SetCapacityExact(20, 20);
    EXPECT_EQ(std::string(50, 'z'), array[0]);
    EXPECT_EQ(std::string(40, 'b'), array[1]);
    EXPECT_EQ(310u, copy.Count());
    EXPECT_EQ(std::string(40, 'b'), copy[1]);
    TArray<std::string> moved = std::move(copy);
    EXPECT_EQ(0u, copy.Count());
    EXPECT_EQ(310u, moved.Count());
}

TEST(TArrayDeathTest, IndexPastTheCount) {
    TArray<int> array;
    array.SetCount(2);
    // An index equal to the count is the first one out of range.
    EXPECT_EXIT(array[2], testing::ExitedWithCode(1), "index < m_count");
}

TEST(TArrayDeathTest, LastOfAnEmptyArray) {
    TArray<int> array;
    EXPECT_EXIT(array.Last(), testing::ExitedWithCode(1), "m_count");
}

TEST(TArrayDeathTest, ShrinkingAboveTheCount) {
    TArray<int> array;
    array.SetCount(2);
    EXPECT_EXIT(array.ShrinkCount(3), testing::ExitedWithCode(1), "count <= this->m_count");
}

}  // namespace
