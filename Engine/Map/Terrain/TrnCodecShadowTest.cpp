// The shadow run-length code.
#include "Engine/Map/Terrain/TrnCodecShadow.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

std::vector<uint8_t> EncodeRow(const std::vector<int>& bits) {
    std::vector<uint8_t> row((bits.size() + 7) / 8, 0);
    for (size_t i = 0; i < bits.size(); ++i)
        if (bits[i])
            row[i / 8] |= uint8_t(0x80 >> (i % 8));
    std::vector<uint8_t> out(2 * bits.size() + 4);
    size_t n = 0;
    TrnShadowEncode(row.data(), uint32_t(bits.size()), uint32_t(row.size()), 1, out.size(), out.data(), &n);
    out.resize(n);
    return out;
}

TEST(TrnShadowCode, RowCodes) {
    EXPECT_EQ(EncodeRow(std::vector<int>(272, 0)), (std::vector<uint8_t>{255, 18}));
    EXPECT_EQ(EncodeRow(std::vector<int>(272, 1)), (std::vector<uint8_t>{0, 255, 18}));
    std::vector<int> split(272, 0);
    std::fill(split.begin() + 254, split.end(), 1);
    EXPECT_EQ(EncodeRow(split), (std::vector<uint8_t>{254, 18}));
    std::vector<int> alternating(272);
    for (size_t i = 0; i < 272; ++i)
        alternating[i] = i % 2 == 0;
    std::vector<uint8_t> want(273, 1);
    want[0] = 0;
    EXPECT_EQ(EncodeRow(alternating), want);
    EXPECT_EQ(EncodeRow(std::vector<int>(508, 0)), (std::vector<uint8_t>{255, 254}));
    EXPECT_EQ(EncodeRow(std::vector<int>(255, 0)), (std::vector<uint8_t>{255, 1}));
}

TEST(TrnShadowCode, EmptyBitmapIs544Bytes) {
    std::vector<uint8_t> bitmap(TRN_SHADOW_BYTES, 0), out(TRN_SHADOW_BYTES);
    size_t n = 0;
    ASSERT_TRUE(TrnShadowEncode(bitmap.data(), 272, 34, 272, out.size(), out.data(), &n));
    ASSERT_EQ(n, 544u);
    for (size_t i = 0; i < n; i += 2) {
        EXPECT_EQ(out[i], 255);
        EXPECT_EQ(out[i + 1], 18);
    }
    EXPECT_EQ(TrnShadowCodeLength(n, out.data(), 272, 272), 544u);
    out.resize(n);
    EXPECT_EQ(TrnShadowEmptyCode(), out);
}

TEST(TrnShadowCode, RandomBitmapsRoundTrip) {
    std::mt19937 rng(11);
    std::vector<uint8_t> bitmap(TRN_SHADOW_BYTES), back(TRN_SHADOW_BYTES, 0xCC), code(4 * TRN_SHADOW_BYTES);
    for (size_t i = 0; i < bitmap.size(); ++i)
        bitmap[i] = (i / 34) % 3 == 0 ? uint8_t(rng()) : (i % 7 ? 0 : 0xF0);
    size_t n = 0, used = 0;
    TrnShadowEncode(bitmap.data(), 272, 34, 272, code.size(), code.data(), &n);
    ASSERT_TRUE(TrnShadowDecode(n, code.data(), back.data(), 272, 34, 272, &used));
    EXPECT_EQ(used, n);
    EXPECT_EQ(back, bitmap);
    // Capacity too small: the code is cut and no longer decodes.
    size_t cut = 0;
    TrnShadowEncode(bitmap.data(), 272, 34, 272, 100, code.data(), &cut);
    EXPECT_EQ(cut, 100u);
    EXPECT_FALSE(TrnShadowDecode(cut, code.data(), back.data(), 272, 34, 272));
}

TEST(TrnShadowCode, RowsThatDoNotAddUpFail) {
    uint8_t row[34] = {};
    const uint8_t tooLong[] = {255, 18};
    EXPECT_FALSE(TrnShadowDecode(2, tooLong, row, 270, 34, 1));
    const uint8_t tooShort[] = {255};
    EXPECT_FALSE(TrnShadowDecode(1, tooShort, row, 272, 34, 1));
    EXPECT_EQ(TrnShadowCodeLength(1, tooShort, 272, 1), 0u);
    // A zero run inside a row flips the colour; each row starts in colour 0.
    const uint8_t twoRows[] = {8, 0, 8, 16, 0, 255, 18};
    uint8_t bitmap[2 * 34];
    ASSERT_TRUE(TrnShadowDecode(sizeof twoRows, twoRows, bitmap, 32, 34, 1));
    EXPECT_EQ(bitmap[0], 0);
    EXPECT_EQ(bitmap[1], 0);
    EXPECT_EQ(bitmap[2], 0xFF);
    uint8_t rows2[] = {16, 16, 0, 255, 18};
    ASSERT_TRUE(TrnShadowDecode(sizeof rows2, rows2, bitmap, 32, 34, 1));
    EXPECT_EQ(bitmap[2], 0xFF);
    const uint8_t two[] = {8, 24, 0, 32};
    ASSERT_TRUE(TrnShadowDecode(sizeof two, two, bitmap, 32, 34, 2));
    EXPECT_EQ(bitmap[1], 0xFF);
    EXPECT_EQ(bitmap[34], 0xFF);
    EXPECT_EQ(bitmap[34 + 3], 0xFF);
}

}  // namespace
