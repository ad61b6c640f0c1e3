/*
 * Runs colour matrices over one-level images held in byte vectors and compares the bytes that come
 * back, after checking single-value conversions against a table. Each matrix test starts from
 * Identity, concatenates one adjustment and hands the result to ApplyOne. Results are compared
 * exactly except for hue and saturation, where a difference of 1 is allowed. The last test expects
 * the process to stop on two formats that cannot be adjusted.
 */
#include "Engine/Gr/Img/ImgAdj.h"

#include "Engine/Gr/Img/ImgBltKernel.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// The L8 row expects 0x20, the mean of 0x10, 0x20 and 0x30. A8 widens to white with that alpha,
// while I8 copies its value into alpha as well.
TEST(ImgAdj, ConvertColor) {
    struct Case {
        uint32_t dest, source, value, expected;
    } cases[] = {
        {GR_FORMAT_A4R4G4B4, GR_FORMAT_A8R8G8B8, 0xFF808080, 0xF888},
        {GR_FORMAT_A1R5G5B5, GR_FORMAT_A8R8G8B8, 0x00FFFFFF, 0x7FFF},
        {GR_FORMAT_A1R5G5B5, GR_FORMAT_A8R8G8B8, 0x80000000, 0x8000},
        {GR_FORMAT_A8R8G8B8, GR_FORMAT_R5G6B5, 0xF800, 0xFFFF0000},
        {GR_FORMAT_A8R8G8B8, GR_FORMAT_R5G6B5, 0x0000, 0xFF000000},
        {GR_FORMAT_L8, GR_FORMAT_A8R8G8B8, 0xFF102030, 0x20},
        {GR_FORMAT_A8R8G8B8, GR_FORMAT_I8, 0x40, 0x40404040},
        {GR_FORMAT_A8R8G8B8, GR_FORMAT_A8L8, 0x8040, 0x80404040},
        {GR_FORMAT_I8, GR_FORMAT_A8L8, 0x8040, 0x40},
        {GR_FORMAT_A8, GR_FORMAT_A8R8G8B8, 0x7F123456, 0x7F},
        {GR_FORMAT_A8R8G8B8, GR_FORMAT_A8, 0x7F, 0x7FFFFFFF},
        {GR_FORMAT_A8B8G8R8, GR_FORMAT_A8R8G8B8, 0x80112233, 0x80112233},  // by position
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImgFmtConvertColor(c.dest, c.source, c.value), c.expected)
            << c.dest << " <- " << c.source << " " << std::hex << c.value;
    }
}

ImgAdjMatrix Identity() {
    ImgAdjMatrix m;
    ImgAdjIdentity(&m);
    return m;
}

// The level arrives by value, so ImgAdjApply changes a copy and the caller's bytes stay as they
// were.
std::vector<uint8_t> ApplyOne(uint32_t format, std::vector<uint8_t> level, Coord2u dims,
                              const ImgAdjMatrix& m) {
    uint8_t* table[2] = {level.data(), nullptr};
    ImgAdjApply(table, format, dims, 1, &m);
    return level;
}

TEST(ImgAdj, ContrastScalesAroundMiddleGrey) {
    ImgAdjMatrix m = Identity();
    ImgAdjBrightnessContrast(0.0f, 2.0f, &m);
    // Each value becomes 2 x (v - 128) + 128: 64 gives 0, 200 gives 272 and clamps to 255, 0 gives
    // -128 and clamps to 0.
    const std::vector<uint8_t> out = ApplyOne(GR_FORMAT_L8, {64, 128, 200, 0}, {4, 1}, m);
    EXPECT_EQ(out, (std::vector<uint8_t>{0, 128, 255, 0}));

    // Brightness adds 256 per unit; A8R8G8B8 keeps its alpha byte.
    ImgAdjMatrix bright = Identity();
    ImgAdjBrightnessContrastBgr(0.25f, 0.0f, -0.25f, 1.0f, &bright);
    uint32_t pixel = 0x12808080;
    std::vector<uint8_t> bytes(4);
    memcpy(bytes.data(), &pixel, 4);
    bytes = ApplyOne(GR_FORMAT_A8R8G8B8, bytes, {1, 1}, bright);
    memcpy(&pixel, bytes.data(), 4);
    EXPECT_EQ(pixel, 0x124080C0u);  // red -64, green kept, blue +64
}

TEST(ImgAdj, HueRotationByZeroKeepsColours) {
    ImgAdjMatrix m = Identity();
    ImgAdjHueSaturation(0.0f, 1.0f, 1.0f, &m);
    std::mt19937 rng(4);
    std::vector<uint8_t> bytes(4 * 64);
    for (auto& b : bytes)
        b = uint8_t(rng());
    const std::vector<uint8_t> out = ApplyOne(GR_FORMAT_A8R8G8B8, bytes, {8, 8}, m);
    for (size_t i = 0; i < bytes.size(); ++i)
        EXPECT_NEAR(out[i], bytes[i], 1) << i;

    // Saturation 0 leaves grey.
    ImgAdjMatrix grey = Identity();
    // The non-zero angle must not matter once saturation 0 has removed the chroma.
    ImgAdjHueSaturation(1.0f, 0.0f, 1.0f, &grey);
    const std::vector<uint8_t> flat = ApplyOne(GR_FORMAT_R8G8B8, {10, 100, 250}, {1, 1}, grey);
    EXPECT_NEAR(flat[0], flat[1], 1);
    EXPECT_NEAR(flat[1], flat[2], 1);
}

TEST(ImgAdj, Dxt1EndPointsKeepTheirMode) {
    // A four-colour block whose end points become equal: one colour, indices 0.
    ImgAdjMatrix black = Identity();
    // Both end points become 0x0000. Equal end points select three-colour mode, where index 3
    // means transparent, so the old indices, which include 3, cannot stay.
    ImgAdjScale(0.0f, 0.0f, 0.0f, &black);
    std::vector<uint8_t> block(8);
    const uint32_t words[2] = {0x0000FFFF, 0x1B1B1B1B};
    memcpy(block.data(), words, 8);
    std::vector<uint8_t> out = ApplyOne(GR_FORMAT_DXT1, block, {4, 4}, black);
    EXPECT_EQ(out, std::vector<uint8_t>(8, 0));

    // Inverting swaps the end points; four-colour indices are XORed with 0x55555555.
    ImgAdjMatrix invert = Identity();
    // Contrast -1 maps v to 256 - v: 0 clamps to 255, and 255 becomes 1, which narrows to 0 in 5
    // or 6 bits.
    ImgAdjBrightnessContrast(0.0f, -1.0f, &invert);
    const uint32_t four[2] = {0xF800001F /* c0 blue 0x001F, c1 red 0xF800: three-colour */, 0x000000E4};
    memcpy(block.data(), four, 8);
    out = ApplyOne(GR_FORMAT_DXT1, block, {4, 4}, invert);
    uint32_t result[2];
    memcpy(result, out.data(), 8);
    // Inverted blue is yellow 0xFFE0, inverted red is cyan 0x07FF; three-colour
    // needs c0 <= c1, so they swap and indices 0 and 1 trade places.
    EXPECT_EQ(result[0], 0xFFE007FFu);
    // The low byte 0xE4 holds indices 0, 1, 2, 3 from the low bits up; trading 0 and 1 gives 0xE1.
    EXPECT_EQ(result[1], 0x555555E1u);  // every index 0 became 1 as well
}

TEST(ImgAdjDeathTest, UnsupportedFormatsStop) {
    ImgAdjMatrix m = Identity();
    std::vector<uint8_t> level(16);
    uint8_t* table[2] = {level.data(), nullptr};
    // Each EXPECT_DEATH runs its call in a child process and matches the text against that child's
    // error output.
    EXPECT_DEATH(ImgAdjApply(table, GR_FORMAT_A8, {4, 4}, 1, &m), "IMG_FMT_COLOR");
    EXPECT_DEATH(ImgAdjApply(table, GR_FORMAT_R32F, {2, 2}, 1, &m), "adj");
}

}  // namespace
