// The emblem reads as a round shape with its letter on any title bar: the
// corners are see-through, the rim and the letter gold on blue, and it is
// the same mirrored left to right.
#include "Game/Download/Window/DnIcon.h"

#include <gtest/gtest.h>

namespace {

TEST(DnIcon, RoundGoldRimmedDiscWithTheLetter) {
    uint32_t argb[DN_ICON_SIZE * DN_ICON_SIZE];
    DnIconPixels(argb);
    auto at = [&](uint32_t x, uint32_t y) { return argb[y * DN_ICON_SIZE + x]; };
    for (uint32_t corner : {at(0, 0), at(31, 0), at(0, 31), at(31, 31), at(3, 3)})
        EXPECT_EQ(corner >> 24, 0u);
    EXPECT_EQ(at(16, 1), 0xFFD8B04Au);   // the rim at the top
    EXPECT_EQ(at(16, 5), 0xFF1F4E79u);   // the field above the letter
    EXPECT_EQ(at(11, 12), 0xFFD8B04Au);  // the left upright
    EXPECT_EQ(at(16, 15), 0xFFD8B04Au);  // the bar
    EXPECT_EQ(at(16, 12), 0xFF1F4E79u);  // between the uprights
    for (uint32_t y = 0; y < DN_ICON_SIZE; ++y)
        for (uint32_t x = 0; x < DN_ICON_SIZE; ++x)
            ASSERT_EQ(at(x, y), at(DN_ICON_SIZE - 1 - x, y)) << x << "," << y;
}

}  // namespace
