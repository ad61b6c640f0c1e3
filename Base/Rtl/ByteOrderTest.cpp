#include "Base/Rtl/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstring>

// One byte string read as every width and order, at an odd address, so that a
// swapped pair, a sign-extended byte or an aligned-only load shows.
TEST(ByteOrder, ReadsEachWidthAndOrder) {
    const uint8_t bytes[] = {0x00, 0x81, 0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7, 0xF8};
    const uint8_t* p = bytes + 1;
    EXPECT_EQ(ByteGetLe16(p), 0x9281u);
    EXPECT_EQ(ByteGetLe32(p), 0xB4A39281u);
    EXPECT_EQ(ByteGetLe64(p), 0xF8E7D6C5B4A39281ull);
    EXPECT_EQ(ByteGetBe16(p), 0x8192u);
    EXPECT_EQ(ByteGetBe32(p), 0x8192A3B4u);
}

TEST(ByteOrder, WritesLittleEndianAndTouchesOnlyTheField) {
    struct Case {
        unsigned width;
        uint64_t value;
    };
    const Case kCases[] = {{2, 0xBEEF}, {4, 0xDEADBEEF}, {8, 0x0123456789ABCDEFull}, {8, ~0ull}};
    for (const Case& c : kCases) {
        uint8_t buffer[10];
        memset(buffer, 0x5A, sizeof(buffer));
        uint8_t* p = buffer + 1;
        if (c.width == 2)
            BytePutLe16(p, uint16_t(c.value));
        else if (c.width == 4)
            BytePutLe32(p, uint32_t(c.value));
        else
            BytePutLe64(p, c.value);
        for (unsigned i = 0; i < c.width; ++i)
            EXPECT_EQ(p[i], uint8_t(c.value >> (8 * i))) << c.width << " byte " << i;
        EXPECT_EQ(buffer[0], 0x5A);
        EXPECT_EQ(p[c.width], 0x5A);
        const uint64_t back = c.width == 2 ? ByteGetLe16(p) : c.width == 4 ? ByteGetLe32(p) : ByteGetLe64(p);
        EXPECT_EQ(back, c.value);
    }
    uint8_t big[4];
    BytePutBe32(big, 0x8192A3B4u);
    EXPECT_EQ(ByteGetBe32(big), 0x8192A3B4u);
    EXPECT_EQ(big[0], 0x81);
}
