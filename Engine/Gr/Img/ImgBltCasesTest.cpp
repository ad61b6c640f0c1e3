// Value cases of the copy, conversion, block and blend kernels.
#include "Engine/Gr/Img/ImgBltKernel.h"

#include "Engine/Gr/Img/ImgBltTestUtil.h"
#include "Engine/Gr/Img/ImgDxt.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgPal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Runs the kernel of the key on one row of `width` pixels (or one row of
// blocks) held in plain byte vectors.
void RunKey(uint32_t dest, uint32_t source, uint32_t flags, std::vector<uint8_t>* d,
            const std::vector<uint8_t>& s, Coord2u dims, const uint32_t* destPalette = nullptr,
            const uint8_t* lookup = nullptr, const uint32_t* sourcePalette = nullptr) {
    const ImgBltKernel* k = ImgBltFindKernel({dest, source, flags});
    ASSERT_TRUE(k) << dest << " <- " << source << " flags " << flags;
    const uint32_t dp =
        uint32_t(d->size()) / ((ImgFmtClassify(dest) & IMG_FMT_COMPRESSED) ? (dims.y + 3) / 4 : dims.y);
    const uint32_t sp =
        uint32_t(s.size()) / ((ImgFmtClassify(source) & IMG_FMT_COMPRESSED) ? (dims.y + 3) / 4 : dims.y);
    k->Blt(d->data(), destPalette, lookup, dp, s.data(), sourcePalette, sp, dims);
}

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> out(words.size() * 4);
    memcpy(out.data(), std::data(words), out.size());
    return out;
}
uint32_t Word(const std::vector<uint8_t>& bytes, size_t i = 0) {
    uint32_t v;
    memcpy(&v, bytes.data() + 4 * i, 4);
    return v;
}
uint32_t Half(const std::vector<uint8_t>& bytes, size_t i = 0) {
    return uint32_t(bytes[2 * i]) | uint32_t(bytes[2 * i + 1]) << 8;
}

// Decodes the first block of a block surface into 16 pixels.
std::vector<uint32_t> DecodeBlock(const std::vector<uint8_t>& block, uint32_t format) {
    std::vector<uint8_t> out(64);
    RunKey(GR_FORMAT_A8R8G8B8, format, 0, &out, block, Coord2u{4, 4});
    std::vector<uint32_t> pixels(16);
    memcpy(pixels.data(), out.data(), 64);
    return pixels;
}

TEST(ImgBltCases, EncodersOfUncompressedFormats) {
    struct Case {
        uint32_t format;
        uint32_t argb;
        uint32_t expected;  // little-endian pixel bytes
    } cases[] = {
        {GR_FORMAT_A1R5G5B5, 0x7FFFFFFF, 0x7FFF},
        {GR_FORMAT_A1R5G5B5, 0x80FFFFFF, 0xFFFF},
        {GR_FORMAT_R5G6B5, 0xFF000004, 0x0001},
        {GR_FORMAT_R5G6B5, 0xFF000003, 0x0000},
        {GR_FORMAT_R5G6B5, 0xFFFB00FB, 0xF81F},
        {GR_FORMAT_R5G6B5, 0xFFFA00FA, 0xF01E},
        {GR_FORMAT_L8, 0xFFFF0000, 56},
        {GR_FORMAT_L8, 0xFF00FF00, 181},
        {GR_FORMAT_L8, 0xFF0000FF, 18},
        {GR_FORMAT_L8, 0xFFFFFFFF, 255},
        {GR_FORMAT_A4R4G4B4, 0xFF808080, 0xF888},
        {GR_FORMAT_V8U8, 0xFF00FFFF, 0x7F80},
        {GR_FORMAT_A8L8, 0x40FFFFFF, 0x40FF},
        {GR_FORMAT_A4L4, 0xFF000000, 0xF0},
        {GR_FORMAT_B8G8R8, 0xFF112233, 0x332211},
        {GR_FORMAT_A8B8G8R8, 0x80112233, 0x80332211},
        {GR_FORMAT_X8R8G8B8, 0x12345678, 0x12345678},
    };
    for (const Case& c : cases) {
        const uint32_t bytes = ImgFmtGetBitCount(c.format) / 8;
        std::vector<uint8_t> d(bytes, 0);
        RunKey(c.format, GR_FORMAT_A8R8G8B8, 0, &d, Words({c.argb}), Coord2u{1, 1});
        uint32_t got = 0;
        memcpy(&got, d.data(), bytes);
        EXPECT_EQ(got, c.expected) << "format " << c.format << " from " << std::hex << c.argb;
    }
}

TEST(ImgBltCases, DecodersOfUncompressedFormats) {
    auto floatBytes = [](float f) {
        std::vector<uint8_t> b(4);
        memcpy(b.data(), &f, 4);
        return b;
    };
    struct Case {
        uint32_t format;
        std::vector<uint8_t> pixel;
        uint32_t expected;
    } cases[] = {
        {GR_FORMAT_I8, {64}, 0x40404040},
        {GR_FORMAT_L8, {64}, 0xFF404040},
        {GR_FORMAT_A8, {64}, 0x40FFFFFF},
        {GR_FORMAT_V8U8, {0x80, 0x7F}, 0xFF00FFFF},
        {GR_FORMAT_R5G6B5, {0x00, 0xF8}, 0xFFFF0000},
        {GR_FORMAT_A1R5G5B5, {0x00, 0x80}, 0xFF000000},
        {GR_FORMAT_A4L4, {0x5A}, 0x55AAAAAA},
        {GR_FORMAT_R32F, floatBytes(1.0f), 0xFFFFFFFF},
        {GR_FORMAT_R32F, floatBytes(0.5f), 0xFF7F7F7F},
        {GR_FORMAT_R32F, floatBytes(2.0f), 0xFFFEFEFE},
        {GR_FORMAT_R32F, floatBytes(1.5f), 0xFF7E7E7E},
        // Outside values that must not stop the program: negative and NaN
        // read as 0.
        {GR_FORMAT_R32F, floatBytes(-1.0f), 0xFF000000},
        {GR_FORMAT_R32F, floatBytes(std::numeric_limits<float>::quiet_NaN()), 0xFF000000},
        {GR_FORMAT_R32F, floatBytes(std::numeric_limits<float>::infinity()), 0xFF000000},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> d(4);
        RunKey(GR_FORMAT_A8R8G8B8, c.format, 0, &d, c.pixel, Coord2u{1, 1});
        EXPECT_EQ(Word(d), c.expected) << "format " << c.format;
    }
}

TEST(ImgBltCases, PalettedEncodingAndBlendingUseTheLookup) {
    uint32_t palette[IMG_PAL_ENTRIES];
    for (uint32_t i = 0; i < IMG_PAL_ENTRIES; ++i)
        palette[i] = 0xFF000000u | i * 0x010101u;
    palette[77] = 0x00123456;  // the transparent entry
    uint8_t* lookup = ImgPalCreateInverse(palette);
    ASSERT_EQ(lookup[IMG_PAL_INVERSE_TRANSPARENT], 77);
    std::vector<uint8_t> d(1);
    RunKey(GR_FORMAT_P8, GR_FORMAT_A8R8G8B8, 0, &d, Words({0x7FFF0000}), Coord2u{1, 1}, palette, lookup);
    EXPECT_EQ(d[0], 77);  // alpha below 128: the lookup's last byte, whatever the colour

    // A paletted blend where both entries are mostly transparent.
    uint32_t source[IMG_PAL_ENTRIES];
    for (uint32_t i = 0; i < IMG_PAL_ENTRIES; ++i)
        source[i] = 0x10FFFFFF;
    d[0] = 77;
    RunKey(GR_FORMAT_P8, GR_FORMAT_P8, GR_BLT_BLEND, &d, {5}, Coord2u{1, 1}, palette, lookup, source);
    EXPECT_EQ(d[0], 77);
    ImgPalFreeInverse(lookup);
}

TEST(ImgBltCases, CopiesLeaveTheBytesBetweenRowsAlone) {
    std::vector<uint8_t> s(2 * 12, 0x11), d(2 * 12, 0xEE);
    // Two rows of 2 pixels, pitch 12 on both sides.
    ImgBltFindKernel({GR_FORMAT_A8R8G8B8, GR_FORMAT_A8R8G8B8, 0})
        ->Blt(d.data(), nullptr, nullptr, 12, s.data(), nullptr, 12, Coord2u{2, 2});
    for (size_t i = 0; i < d.size(); ++i)
        EXPECT_EQ(d[i], (i % 12) < 8 ? 0x11 : 0xEE) << i;

    // A 2 x 2 rectangle of a 16-byte block format copies one whole block.
    std::vector<uint8_t> sb(16, 0x22), db(16, 0);
    RunKey(GR_FORMAT_DXT5, GR_FORMAT_DXT5, 0, &db, sb, Coord2u{2, 2});
    EXPECT_EQ(db, sb);
}

TEST(ImgBltCases, BlockEncodersGatherWithEdgeRepetition) {
    // 1 x 1: every pixel of the block is that pixel.
    std::vector<uint8_t> block(8);
    RunKey(GR_FORMAT_DXT1, GR_FORMAT_A8R8G8B8, 0, &block, Words({0xFF102030}), Coord2u{1, 1});
    const std::vector<uint32_t> one = DecodeBlock(block, GR_FORMAT_DXT1);
    for (uint32_t p : one)
        EXPECT_EQ(p, one[0]);

    // 4 x 2: rows 2 and 3 repeat the last pixel of row 1.
    const uint32_t black = 0xFF000000, white = 0xFFFFFFFF;
    std::vector<uint8_t> dxt5(16);
    RunKey(GR_FORMAT_DXT5, GR_FORMAT_A8R8G8B8, 0, &dxt5,
           Words({black, black, black, black, black, black, black, white}), Coord2u{4, 2});
    const std::vector<uint32_t> four = DecodeBlock(dxt5, GR_FORMAT_DXT5);
    for (int i = 8; i < 16; ++i)
        EXPECT_EQ(four[i], four[7]) << i;
    EXPECT_NE(four[7], four[6]);

    // DXTN hands the encoder (red, 128, green, blue) for (A, R, G, B).
    std::vector<uint8_t> dxtn(16);
    RunKey(GR_FORMAT_DXTN, GR_FORMAT_A8R8G8B8, 0, &dxtn, Words({0x00C86432}), Coord2u{1, 1});
    EXPECT_EQ(dxtn[0] == 200 || dxtn[1] == 200, true);
    const std::vector<uint32_t> normal = DecodeBlock(dxtn, GR_FORMAT_DXTN);
    EXPECT_EQ((normal[0] >> 16) & 0xFF, 200u);
}

TEST(ImgBltCases, PreserveKernelsKeepTheirHalf) {
    std::mt19937 rng(3);
    for (uint32_t format : {GR_FORMAT_DXT3, GR_FORMAT_DXT5}) {
        std::vector<uint8_t> d(32), s(8 * 4 * 4);
        for (auto& b : d)
            b = uint8_t(rng());
        for (auto& b : s)
            b = uint8_t(rng());
        const std::vector<uint8_t> before = d;
        RunKey(format, GR_FORMAT_A8R8G8B8, GR_BLT_PRESERVE_DEST_RGB, &d, s, Coord2u{8, 4});
        for (int b = 0; b < 2; ++b)
            EXPECT_TRUE(
                std::equal(d.begin() + 16 * b + 8, d.begin() + 16 * b + 16, before.begin() + 16 * b + 8));
    }

    // DXT1 keeping alpha: a three-colour destination whose pixel 0 has index 3
    // hands alpha 0 there and 255 elsewhere, with the source's colours.
    std::vector<uint8_t> dest = Words({0xF8000000u /* c0 black < c1 red */, 0x00000003u});
    std::vector<uint32_t> white(16, 0xFFFFFFFFu);
    std::vector<uint8_t> source(64);
    memcpy(source.data(), white.data(), 64);
    RunKey(GR_FORMAT_DXT1, GR_FORMAT_A8R8G8B8, GR_BLT_PRESERVE_DEST_ALPHA, &dest, source, Coord2u{4, 4});
    const std::vector<uint32_t> kept = DecodeBlock(dest, GR_FORMAT_DXT1);
    EXPECT_EQ(kept[0] >> 24, 0u);
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ(kept[i], 0xFFFFFFFFu) << i;
}

TEST(ImgBltCases, Transcoders) {
    // DXT3 <- DXT1, four-colour: alpha half all 0xFF.
    std::vector<uint8_t> d(16);
    RunKey(GR_FORMAT_DXT3, GR_FORMAT_DXT1, 0, &d, Words({0x0000FFFF, 0x12345678}), Coord2u{4, 4});
    EXPECT_EQ(std::vector<uint8_t>(d.begin(), d.begin() + 8), std::vector<uint8_t>(8, 0xFF));
    // Three-colour, only pixel (1, 0) index 3: first alpha byte 0x0F.
    RunKey(GR_FORMAT_DXT3, GR_FORMAT_DXT1, 0, &d, Words({0xFFFF0000, 0x0000000C}), Coord2u{4, 4});
    EXPECT_EQ(d[0], 0x0F);
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(d[i], 0xFF);

    // DXT1 <- DXT3 with no alpha: equal colours, every index 3.
    std::vector<uint8_t> d1(8);
    RunKey(GR_FORMAT_DXT1, GR_FORMAT_DXT3, 0, &d1, Words({0, 0, 0x1234ABCD, 0x55555555}), Coord2u{4, 4});
    EXPECT_EQ(Half(d1, 0), 0xABCDu);
    EXPECT_EQ(Half(d1, 1), 0xABCDu);
    EXPECT_EQ(Word(d1, 1), 0xFFFFFFFFu);

    // DXT3 <- DXT5: decoded alpha 8 stores 0, 9 stores 1.
    for (auto [alpha, stored] : {std::pair{8u, 0u}, {9u, 1u}}) {
        std::vector<uint8_t> s(16, 0);
        s[0] = uint8_t(alpha);  // a0, all indices 0
        RunKey(GR_FORMAT_DXT3, GR_FORMAT_DXT5, 0, &d, s, Coord2u{4, 4});
        EXPECT_EQ(d[0] & 0xF, stored);
    }

    // DXT2 un-premultiplies: alpha 128 (index 0 of a DXT4 alpha half), a
    // channel of 64 becomes (255 x 64 + 64) / 128 = 128.
    std::vector<uint8_t> dxt4(16, 0);
    dxt4[0] = 128;
    dxt4[1] = 128;
    const uint32_t c = 64 >> 3;  // blue 5 bits: 8 widens to 66; use green 16 -> 65
    (void)c;
    const uint32_t green6 = 16;  // widens to 65
    const uint32_t endpoint = green6 << 5;
    memcpy(dxt4.data() + 8, &endpoint, 2);
    memcpy(dxt4.data() + 10, &endpoint, 2);
    const std::vector<uint32_t> straight = DecodeBlock(dxt4, GR_FORMAT_DXT4);
    EXPECT_EQ(straight[0] >> 24, 128u);
    EXPECT_EQ((straight[0] >> 8) & 0xFF, (255u * 65 + 64) / 128);

    // DXT1 <- DXT1 keeping colour: a three-colour source's index-3 pixels
    // become transparent over the destination's colours. A four-colour
    // source has no transparent pixels (its index 3 is a colour), so it
    // leaves an opaque destination as it was.
    const std::vector<uint8_t> grey = Words({0x84108410u /* one grey, three-colour */, 0x00000000u});
    std::vector<uint8_t> dest = grey;
    RunKey(GR_FORMAT_DXT1, GR_FORMAT_DXT1, GR_BLT_PRESERVE_DEST_RGB, &dest, Words({0xFFFF0000, 0x00000003}),
           Coord2u{4, 4});
    const std::vector<uint32_t> marked = DecodeBlock(dest, GR_FORMAT_DXT1);
    EXPECT_EQ(marked[0] >> 24, 0u);
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ(marked[i], DecodeBlock(grey, GR_FORMAT_DXT1)[i]) << i;
    dest = grey;
    RunKey(GR_FORMAT_DXT1, GR_FORMAT_DXT1, GR_BLT_PRESERVE_DEST_RGB, &dest, Words({0x0000FFFF, 0x00000003}),
           Coord2u{4, 4});
    EXPECT_EQ(DecodeBlock(dest, GR_FORMAT_DXT1), DecodeBlock(grey, GR_FORMAT_DXT1));
}

TEST(ImgBltCases, BlendWeightsAndAlpha) {
    struct Case {
        uint32_t source, dest, expected;
    } cases[] = {
        {0x00FF0000, 0x40112233, 0x40112233},  // alpha 0: colour unchanged
        {0xFFC80000, 0x000000FF, 0xFFC80000},  // alpha 255 replaces
        {0x08FFFFFF, 0x00000000, 0x08000000},  // alpha 8: weight 0
        {0x80FFFFFF, 0x40000000, 0x80888888},  // weight 8: 136, alpha the larger
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> d = Words({c.dest});
        RunKey(GR_FORMAT_A8R8G8B8, GR_FORMAT_A8R8G8B8, GR_BLT_BLEND, &d, Words({c.source}), Coord2u{1, 1});
        EXPECT_EQ(Word(d), c.expected) << std::hex << c.source << " over " << c.dest;
    }
    // Alpha 9 gives weight 1.
    std::vector<uint8_t> d = Words({0xFF000000});
    RunKey(GR_FORMAT_A8R8G8B8, GR_FORMAT_A8R8G8B8, GR_BLT_BLEND, &d, Words({0x09FFFFFF}), Coord2u{1, 1});
    EXPECT_EQ(Word(d) & 0xFF, (255u + 8) / 15);

    std::vector<uint8_t> a8{200};
    RunKey(GR_FORMAT_A8, GR_FORMAT_A8, GR_BLT_BLEND, &a8, {100}, Coord2u{1, 1});
    EXPECT_EQ(a8[0], 200);  // never darkens
    std::vector<uint8_t> i8{200};
    RunKey(GR_FORMAT_I8, GR_FORMAT_I8, GR_BLT_BLEND, &i8, {0}, Coord2u{1, 1});
    EXPECT_EQ(i8[0], 200);
    std::vector<uint8_t> p1555{0x34, 0x12};
    RunKey(GR_FORMAT_A1R5G5B5, GR_FORMAT_A1R5G5B5, GR_BLT_BLEND, &p1555, {0xFF, 0x7F}, Coord2u{1, 1});
    EXPECT_EQ(Half(p1555), 0x1234u);
}

TEST(ImgBltCases, BlockBlends) {
    std::mt19937 rng(5);
    std::vector<uint8_t> dest(16);
    for (auto& b : dest)
        b = uint8_t(rng());
    // DXT5 source opaque everywhere: replaces the block byte for byte.
    std::vector<uint8_t> opaque(16);
    for (auto& b : opaque)
        b = uint8_t(rng());
    opaque[0] = 255;
    std::fill(opaque.begin() + 2, opaque.begin() + 8, 0);
    std::vector<uint8_t> d = dest;
    RunKey(GR_FORMAT_DXT5, GR_FORMAT_DXT5, GR_BLT_BLEND, &d, opaque, Coord2u{4, 4});
    EXPECT_EQ(d, opaque);
    // Clear everywhere: untouched.
    std::vector<uint8_t> clear = opaque;
    clear[0] = 0;
    d = dest;
    RunKey(GR_FORMAT_DXT5, GR_FORMAT_DXT5, GR_BLT_BLEND, &d, clear, Coord2u{4, 4});
    EXPECT_EQ(d, dest);

    // DXT1 onto DXT1: an opaque four-colour source block is copied.
    std::vector<uint8_t> d1 = Words({0x0000FFFF, 0xFFFFFFFF});
    const std::vector<uint8_t> four = Words({0x1234F0F0, 0x1B1B1B1B});
    RunKey(GR_FORMAT_DXT1, GR_FORMAT_DXT1, GR_BLT_BLEND, &d1, four, Coord2u{4, 4});
    EXPECT_EQ(d1, four);

    // A 2 x 2 A8R8G8B8 rectangle onto DXT5 changes only its four pixels.
    std::vector<uint32_t> base(16);
    for (int i = 0; i < 16; ++i)
        base[i] = 0xFF000000u;
    std::vector<uint8_t> baseBytes(64), block(16);
    memcpy(baseBytes.data(), base.data(), 64);
    RunKey(GR_FORMAT_DXT5, GR_FORMAT_A8R8G8B8, 0, &block, baseBytes, Coord2u{4, 4});
    std::vector<uint8_t> red = Words({0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000});
    RunKey(GR_FORMAT_DXT5, GR_FORMAT_A8R8G8B8, GR_BLT_BLEND, &block, red, Coord2u{2, 2});
    const std::vector<uint32_t> after = DecodeBlock(block, GR_FORMAT_DXT5);
    for (int i : {0, 1, 4, 5})
        EXPECT_EQ(after[i], 0xFFFF0000u) << i;
    for (int i : {2, 3, 6, 7, 8, 15})
        EXPECT_EQ(after[i], 0xFF000000u) << i;

    // A8R8G8B8 onto DXTA keeps the larger alpha.
    std::vector<uint8_t> dxta(8, 0);
    dxta[0] = 100;  // a0 = 100, every index 0
    std::vector<uint8_t> alphas = Words({0x40FFFFFF, 0xC0FFFFFF, 0x40FFFFFF, 0xC0FFFFFF});
    RunKey(GR_FORMAT_DXTA, GR_FORMAT_A8R8G8B8, GR_BLT_BLEND, &dxta, alphas, Coord2u{4, 1});
    const std::vector<uint32_t> maxed = DecodeBlock(dxta, GR_FORMAT_DXTA);
    EXPECT_NEAR(double(maxed[0] >> 24), 100, 2);
    EXPECT_NEAR(double(maxed[1] >> 24), 192, 2);
    EXPECT_NEAR(double(maxed[8] >> 24), 100, 2);
}

}  // namespace

namespace {

// Index 3 of a four-colour DXT1 block is a colour, not a hole: blending such
// a block keeps it, whatever the flags.
TEST(ImgBltCases, FourColourDxt1SourcesHaveNoHoles) {
    const std::vector<uint8_t> source = Words({0x001FF800u /* red > blue: four colours */, 0xFFFFFFFFu});
    const std::vector<uint32_t> sourcePixels = DecodeBlock(source, GR_FORMAT_DXT1);
    for (uint32_t flags : {uint32_t(GR_BLT_BLEND), uint32_t(GR_BLT_BLEND | GR_BLT_PRESERVE_DEST_ALPHA)}) {
        std::vector<uint8_t> dest = Words({0x07E007E0u /* one green, three-colour */, 0x00000000u});
        RunKey(GR_FORMAT_DXT1, GR_FORMAT_DXT1, flags, &dest, source, Coord2u{4, 4});
        // Copied under the blend flag; encoded again (to within a step of
        // 5:6:5 rounding) when the destination's alpha is kept.
        const std::vector<uint32_t> got = DecodeBlock(dest, GR_FORMAT_DXT1);
        for (int i = 0; i < 16; ++i) {
            for (uint32_t shift = 0; shift < 32; shift += 8)
                EXPECT_NEAR(double((got[i] >> shift) & 0xFF), double((sourcePixels[i] >> shift) & 0xFF), 4)
                    << "flags " << flags << " pixel " << i;
        }
    }
}

// Keeping the destination's alpha also holds where the source is opaque.
TEST(ImgBltCases, PreservedAlphaSurvivesOpaqueSourceBlocks) {
    std::vector<uint8_t> source(16, 0);
    source[0] = 255;  // alpha 255 everywhere, colour black
    std::vector<uint8_t> dest(16, 0);
    dest[0] = 60;                    // alpha 60 everywhere
    dest[8] = 0xFF, dest[9] = 0xFF;  // white
    RunKey(GR_FORMAT_DXT5, GR_FORMAT_DXT5, GR_BLT_BLEND | GR_BLT_PRESERVE_DEST_ALPHA, &dest, source,
           Coord2u{4, 4});
    for (uint32_t p : DecodeBlock(dest, GR_FORMAT_DXT5))
        EXPECT_EQ(p, 0x3C000000u);  // the source's black under the destination's alpha
}

}  // namespace
