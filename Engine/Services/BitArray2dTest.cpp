// The two-dimensional bit array's layers and rows.
#include "Engine/Services/BitArray2d.h"

#include <gtest/gtest.h>

namespace {

// Checks that layers and rows appear zeroed, that growing keeps the bits already set, and that
// asking for a layer never made stops the program. Row arguments are indices, so ensuring row 3
// gives four words.
TEST(BitArray2d, EnsuringALayerMakesTheLayersBeforeItZeroed) {
    BitArray2d array;
    BitArray2dEnsureRows(&array, 3);  // four words in the first layer
    BitArray2dGetLayer(&array, 0)[2] = 0xABCD;
    BitArray2dEnsureLayers(&array, 3);
    for (uint32_t k = 1; k <= 3; ++k) {
        ASSERT_EQ(BitArray2dLayerWords(&array, k), 4u) << k;
        for (uint32_t r = 0; r < 4; ++r)
            EXPECT_EQ(BitArray2dGetLayer(&array, k)[r], 0u);
    }
    BitArray2dEnsureLayers(&array, 1);  // already there: unchanged
    EXPECT_EQ(BitArray2dGetLayer(&array, 0)[2], 0xABCDu);
}

TEST(BitArray2d, EnsuringARowGrowsEveryLayerAndKeepsItsBits) {
    BitArray2d array;
    BitArray2dEnsureRows(&array, 3);
    BitArray2dEnsureLayers(&array, 2);
    // Sets the highest and lowest bits of the last word before the growth, so a lost or shifted
    // word would show.
    BitArray2dGetLayer(&array, 1)[3] = 0x80000001u;
    // Row 10 needs eleven words, and the layers linked behind the first must grow too.
    BitArray2dEnsureRows(&array, 10);
    for (uint32_t k = 0; k <= 2; ++k) {
        ASSERT_EQ(BitArray2dLayerWords(&array, k), 11u);
        for (uint32_t r = 4; r <= 10; ++r)
            EXPECT_EQ(BitArray2dGetLayer(&array, k)[r], 0u);
    }
    EXPECT_EQ(BitArray2dGetLayer(&array, 1)[3], 0x80000001u);
    // Rows already there are left as they are.
    BitArray2dEnsureRows(&array, 5);
    EXPECT_EQ(BitArray2dLayerWords(&array, 2), 11u);
}

TEST(BitArray2dDeathTest, ALayerNeverEnsuredIsAProgrammingError) {
    BitArray2d array;
    // Layers 0 and 1 now exist, which makes 2 the first missing index; the expected text is the
    // assertion's message.
    BitArray2dEnsureLayers(&array, 1);
    EXPECT_DEATH(BitArray2dGetLayer(&array, 2), "array");
}

}  // namespace
