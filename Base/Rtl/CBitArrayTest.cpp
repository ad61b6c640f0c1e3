#include "Base/Rtl/CBitArray.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace {

std::vector<uint32_t> WordsOf(const CBitArray& bits) {
    return std::vector<uint32_t>(bits.Words(), bits.Words() + bits.WordCount());
}

TEST(CBitArray, SetBytesOverLongerContentDropsTheRest) {
    CBitArray bits;
    bits.BitArraySetBits(0, 32, 0xFFFFFFFF);
    bits.BitArraySetBits(32, 32, 0xFFFFFFFF);
    ASSERT_EQ(2u, bits.WordCount());
    const uint8_t one = 0x01;
    bits.BitArraySetBytes(&one, 1);
    EXPECT_EQ((std::vector<uint32_t>{0x00000001}), WordsOf(bits));
}

TEST(CBitArray, SetBytesIsLittleEndianAndTrimsZeroWords) {
    CBitArray bits;
    const uint8_t bytes[] = {0x78, 0x56, 0x34, 0x12, 0xAB, 0, 0, 0, 0, 0, 0};
    bits.BitArraySetBytes(bytes, sizeof(bytes));
    EXPECT_EQ((std::vector<uint32_t>{0x12345678, 0xAB}), WordsOf(bits));
    const uint8_t zeros[5] = {};
    bits.BitArraySetBytes(zeros, sizeof(zeros));
    EXPECT_EQ(0u, bits.WordCount());
}

TEST(CBitArray, SetBitsAcrossTwoWords) {
    CBitArray bits;
    bits.BitArraySetBits(30, 4, 0xF);
    EXPECT_EQ((std::vector<uint32_t>{0xC0000000, 0x00000003}), WordsOf(bits));
    bits.BitArraySetBits(31, 2, 0x1);  // bit 31 set, bit 32 cleared
    EXPECT_EQ((std::vector<uint32_t>{0xC0000000, 0x00000002}), WordsOf(bits));
    bits.BitArraySetBits(32, 2, 0);  // the top word becomes zero and is dropped
    EXPECT_EQ((std::vector<uint32_t>{0xC0000000}), WordsOf(bits));
    bits.BitArraySetBits(40, 32, 0x80000001);
    EXPECT_EQ((std::vector<uint32_t>{0xC0000000, 0x00000100, 0x00000080}), WordsOf(bits));
}

TEST(CBitArray, ClearingTheOnlyBitLeavesNoWords) {
    CBitArray bits;
    bits.BitArraySetBits(70, 1, 1);
    EXPECT_EQ(3u, bits.WordCount());
    bits.BitArrayClearBit(500);  // past the end: already clear
    bits.BitArrayClearBit(70);
    EXPECT_EQ(0u, bits.WordCount());
}

TEST(CBitArray, ClearingALowerBitKeepsInnerZeroWords) {
    CBitArray bits;
    bits.BitArraySetBits(5, 1, 1);
    bits.BitArraySetBits(100, 1, 1);
    bits.BitArrayClearBit(5);
    EXPECT_EQ(4u, bits.WordCount());
    EXPECT_TRUE(bits.GetBit(100));
    EXPECT_FALSE(bits.GetBit(5));
}

TEST(CBitArray, Or) {
    CBitArray a;
    CBitArray b;
    a.BitArraySetBits(1, 1, 1);
    b.BitArraySetBits(3, 1, 1);
    b.BitArraySetBits(64, 1, 1);
    a.BitArrayOr(b);
    EXPECT_EQ((std::vector<uint32_t>{0x0000000A, 0, 1}), WordsOf(a));
    CBitArray empty;
    a.BitArrayOr(empty);
    EXPECT_EQ(3u, a.WordCount());
}

TEST(CBitArray, Searches) {
    CBitArray bits;
    EXPECT_EQ(-1, bits.BitArrayFindFirstSet(0, ~0u));
    EXPECT_EQ(-1, bits.BitArrayFindFirstClear(0, ~0u));
    bits.BitArraySetBits(0, 32, 0xFFFFFFFF);
    bits.BitArraySetBits(32, 8, 0xFF);
    bits.BitArraySetBits(77, 1, 1);
    EXPECT_EQ(0, bits.BitArrayFindFirstSet(0, ~0u));
    EXPECT_EQ(8, bits.BitArrayFindFirstSet(0, 0xFFFFFF00));
    EXPECT_EQ(77, bits.BitArrayFindFirstSet(1, 0xFFFFFF00));
    EXPECT_EQ(-1, bits.BitArrayFindFirstSet(3, ~0u));
    EXPECT_EQ(40, bits.BitArrayFindFirstClear(0, ~0u));
    EXPECT_EQ(64, bits.BitArrayFindFirstClear(2, ~0u));
    EXPECT_EQ(78, bits.BitArrayFindFirstClear(2, 0xFFFFE000));
}

TEST(CBitArray, TrimKeepsUpToTheLastNonZeroWord) {
    CBitArray bits;
    bits.BitArraySetBits(0, 1, 1);
    bits.BitArraySetBits(100, 1, 1);
    bits.BitArrayTrim(3);  // words 1 and 2 are zero
    EXPECT_EQ(1u, bits.WordCount());
}

// Random operations against a std::set of bit numbers.
TEST(CBitArray, MatchesASetOfBits) {
    std::mt19937 random(7);
    CBitArray bits;
    std::set<unsigned> model;
    for (int step = 0; step < 5000; ++step) {
        const unsigned bit = random() % 300;
        if (random() % 3) {
            bits.BitArraySetBits(bit, 1, 1);
            model.insert(bit);
        } else {
            bits.BitArrayClearBit(bit);
            model.erase(bit);
        }
        const unsigned words = model.empty() ? 0 : *model.rbegin() / 32 + 1;
        ASSERT_EQ(words, bits.WordCount());
        const int first = model.empty() ? -1 : int(*model.begin());
        ASSERT_EQ(first, bits.BitArrayFindFirstSet(0, ~0u));
    }
    for (unsigned bit = 0; bit < 320; ++bit)
        EXPECT_EQ(model.count(bit) == 1, bits.GetBit(bit)) << bit;
}

TEST(CBitArrayDeathTest, FieldWiderThan32Bits) {
    CBitArray bits;
    EXPECT_EXIT(bits.BitArraySetBits(0, 33, 0), testing::ExitedWithCode(1), "count <= 8 \\* sizeof");
}

TEST(CBitArrayDeathTest, ValueWiderThanTheField) {
    CBitArray bits;
    EXPECT_EXIT(bits.BitArraySetBits(0, 4, 0x10), testing::ExitedWithCode(1), "value >> ");
}

}  // namespace
