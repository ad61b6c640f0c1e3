/*
 * Checks the DXT block codec and the level loops built on it. The decoder is compared with
 * libsquish on random and hand-made blocks, with CheckColor choosing the expected value by index
 * and mode where the two follow different rules. The encoder is checked by exact words for simple
 * inputs and by round trips within a tolerance, which rely on the decoder being right. The level
 * functions are then compared with the block codec. Random inputs use fixed seeds, and since the
 * encoder changes its pixels in place, a test that needs the originals keeps a copy.
 */
#include "Engine/Gr/Img/ImgDxt.h"

#include "Engine/Gr/Img/ImgDxtLevel.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgTestUtil.h"

#include <gtest/gtest.h>
#include <squish.h>

#include <cstring>
#include <random>

namespace {

// Channel c counts bytes from the bottom: 0 is blue, 1 green, 2 red and 3 alpha.
uint32_t Channel(uint32_t argb, int c) {
    return (argb >> (8 * c)) & 0xFF;
}

// Compares blue, green and red, each within the tolerance; alpha is left out, so callers check it
// themselves. The casts to int keep a negative difference from wrapping.
bool NearRgb(uint32_t a, uint32_t b, int tolerance) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(int(Channel(a, c)) - int(Channel(b, c))) > tolerance)
            return false;
    }
    return true;
}

// The index word follows the four bytes of end points. A first index byte of 0x0E, binary 1110,
// gives pixel 0 index 2 and pixel 1 index 3.
uint32_t ColorIndex(const uint8_t* colorHalf, int i) {
    uint32_t word;
    memcpy(&word, colorHalf + 4, 4);
    return (word >> (2 * i)) & 3;
}

// Compares the little-endian end point codes. Equal codes count as three-colour mode, as in the
// decoder.
bool FourColor(const uint8_t* colorHalf) {
    return (colorHalf[0] | colorHalf[1] << 8) > (colorHalf[2] | colorHalf[3] << 8);
}

// Checks our decoded colour of pixel i against libsquish. Both widen the end
// points by bit replication, so entries 0 and 1 agree exactly; squish
// truncates the interpolated entries where we round, so those agree within 1.
// Where the rules differ the expectation is our own:
// - a DXT1 transparent pixel keeps the midpoint colour (squish gives black);
// - a DXT3/DXT5 colour half with c0 <= c1 decodes in three-colour mode (squish
//   always uses four colours there), so indices 2 and 3 both give the
//   midpoint, which is squish's DXT1 entry 2 of the same colour half.
::testing::AssertionResult CheckColor(const uint8_t* colorHalf, int i, uint32_t ours, uint32_t squishPixel,
                                      uint32_t squishDxt1Pixel2, bool dxt1) {
    const uint32_t index = ColorIndex(colorHalf, i);
    const bool four = FourColor(colorHalf);
    // An end point entry must match exactly. The alpha byte is masked off because the caller
    // compares alpha by its own rules.
    if (index < 2) {
        if ((ours & 0xFFFFFF) == (squishPixel & 0xFFFFFF))
            return ::testing::AssertionSuccess();
    } else if (four) {
        // In four-colour mode entries 2 and 3 are the two thirds mixes, where rounding and
        // truncating differ by at most 1.
        if (NearRgb(ours, squishPixel, 1))
            return ::testing::AssertionSuccess();
    } else if (dxt1 && index == 3) {
        // Both decoders must give alpha 0, but squish's own pixel is black here, so the colour is
        // compared with squish's midpoint entry instead.
        if ((ours >> 24) == 0 && (squishPixel >> 24) == 0 && NearRgb(ours, squishDxt1Pixel2, 1))
            return ::testing::AssertionSuccess();
    } else if (NearRgb(ours, squishDxt1Pixel2, 1)) {
        // What is left is index 2 of a three-colour half, and index 3 as well when the block has
        // an alpha half.
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel " << i << " index " << index << " ours " << std::hex << ours
                                         << " squish " << squishPixel;
}

// Squish's DXT1 decode of a colour half, pixel by pixel, with every index set
// to 2 to read the midpoint (or the one-third) entry.
uint32_t SquishEntry2(const uint8_t* colorHalf) {
    // Only the end points are taken over. 0xAA is binary 10101010, which is index 2 for four
    // pixels, so every pixel decodes to entry 2 and the first one is enough. Decoding as DXT1 also
    // makes squish honour the three-colour mode for halves taken from DXT3 and DXT5 blocks.
    uint8_t block[8];
    memcpy(block, colorHalf, 4);
    memset(block + 4, 0xAA, 4);
    uint32_t pixels[16];
    ImgTestSquishDecode(pixels, block, squish::kDxt1);
    return pixels[0];
}

TEST(ImgDxtDecode, AgreesWithLibsquishOnRandomBlocks) {
    std::mt19937 rng(42);
    struct Kind {
        uint32_t alphaEnc;
        int flags;
        uint32_t bytes;
    };
    const Kind kinds[] = {{IMG_DXT_ALPHA_1BIT, squish::kDxt1, 8},
                          {IMG_DXT_ALPHA_EXPLICIT, squish::kDxt3, 16},
                          {IMG_DXT_ALPHA_INTERP, squish::kDxt5, 16}};
    for (const Kind& kind : kinds) {
        int failures = 0;
        // The failure count stops a broken decoder from flooding the log. It is tested between
        // blocks, so the last block may take it past 10.
        for (int n = 0; n < 100000 && failures < 10; ++n) {
            // All 16 bytes are filled for every kind; a DXT1 decode uses the first 8.
            uint8_t block[16];
            for (uint8_t& b : block)
                b = uint8_t(rng());
            uint32_t ours[16], theirs[16];
            ImgDxtDecodeBlock(ours, block, kind.alphaEnc, IMG_DXT_COLOR_PLAIN);
            ImgTestSquishDecode(theirs, block, kind.flags);
            const uint8_t* colorHalf = block + (kind.bytes == 8 ? 0 : 8);
            const uint32_t entry2 = SquishEntry2(colorHalf);

            uint32_t alphaTable[8];
            uint8_t alphaIndex[16];
            ImgDxtInterpAlphaTable(alphaTable, block[0], block[1]);
            // The indices are extracted for every kind but mean something only for the
            // interpolated one, the only case that reads them below.
            ImgDxtInterpAlphaIndices(alphaIndex, block);
            for (int i = 0; i < 16; ++i) {
                const auto check = CheckColor(colorHalf, i, ours[i], theirs[i], entry2, kind.bytes == 8);
                if (!check) {
                    ADD_FAILURE() << "kind " << kind.alphaEnc << ": " << check.message();
                    ++failures;
                }
                const int oursAlpha = int(ours[i] >> 24), theirAlpha = int(theirs[i] >> 24);
                bool alphaOk;
                if (kind.alphaEnc == IMG_DXT_ALPHA_INTERP) {
                    // End points and the six-value mode's 0 and 255 are exact.
                    const bool exact = alphaIndex[i] < 2 || (block[0] <= block[1] && alphaIndex[i] >= 6);
                    alphaOk = exact ? oursAlpha == theirAlpha : std::abs(oursAlpha - theirAlpha) <= 1;
                } else {
                    // One-bit and 4-bit explicit alphas involve no interpolation, so no rounding
                    // difference is allowed.
                    alphaOk = oursAlpha == theirAlpha;
                }
                if (!alphaOk) {
                    ADD_FAILURE() << "kind " << kind.alphaEnc << " alpha of pixel " << i << ": " << oursAlpha
                                  << " vs " << theirAlpha;
                    ++failures;
                }
            }
        }
    }
}

TEST(ImgDxtDecode, ThreeColourRuleAppliesToEveryAlphaEncoding) {
    // DXT5 block: a0 = a1 = 0x80 (all indices 0), colour half c0 < c1 with
    // indices 2 and 3.
    const uint8_t block[16] = {0x80, 0x80, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0xFF, 0xFF, 0xFA, 0xFA, 0xFA, 0xFA};
    uint32_t pixels[16];
    // 0xFA is binary 11111010, so each row has indices 2, 2, 3, 3. In a DXT1 block the last two
    // would be transparent; here both entries give (0 + 255 + 1) / 2 = 128 and the alpha comes
    // from the alpha half.
    ImgDxtDecodeBlock(pixels, block, IMG_DXT_ALPHA_INTERP, IMG_DXT_COLOR_PLAIN);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(pixels[i], 0x80808080u) << i;  // midpoint of black and white, the alpha half's alpha
}

// Hand-made blocks where our rules and libsquish's differ on purpose:
// interpolated entries round ((2 c0 + c1 + 1) / 3, (6 a0 + a1 + 3) / 7) where
// squish truncates, and a transparent DXT1 pixel keeps the midpoint colour
// where squish gives black.
TEST(ImgDxtDecode, RulesThatDifferFromLibsquish) {
    // c0 = red 31 (255), c1 = red 1 (8); pixel 0 index 2, pixel 1 index 3.
    const uint8_t four[8] = {0x00, 0xF8, 0x00, 0x08, 0x0E, 0, 0, 0};
    uint32_t ours[16], theirs[16];
    ImgDxtDecodeBlock(ours, four, IMG_DXT_ALPHA_1BIT, IMG_DXT_COLOR_PLAIN);
    ImgTestSquishDecode(theirs, four, squish::kDxt1);
    // The sum is 519, which divides to exactly 173; squish's 518 / 3 truncates to 172.
    EXPECT_EQ((ours[0] >> 16) & 0xFF, 173u);  // (2 * 255 + 8 + 1) / 3
    EXPECT_EQ((theirs[0] >> 16) & 0xFF, 172u);
    // Here 272 / 3 and 271 / 3 both truncate to 90, so the two decoders agree on this entry.
    EXPECT_EQ((ours[1] >> 16) & 0xFF, 90u);   // (255 + 2 * 8 + 1) / 3
    EXPECT_EQ((theirs[1] >> 16) & 0xFF, 90u);

    // Three-colour mode, every pixel index 3: transparent midpoint.
    const uint8_t three[8] = {0x00, 0x08, 0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF};
    // These are the end points of the block above swapped, so c0 < c1 selects the other mode.
    ImgDxtDecodeBlock(ours, three, IMG_DXT_ALPHA_1BIT, IMG_DXT_COLOR_PLAIN);
    ImgTestSquishDecode(theirs, three, squish::kDxt1);
    EXPECT_EQ(ours[0], 0x00840000u);  // (8 + 255 + 1) / 2, alpha 0
    EXPECT_EQ(theirs[0], 0u);

    // Interpolated alpha a0 = 255, a1 = 0, pixel 0 index 2.
    uint8_t alpha[16] = {255, 0, 2, 0, 0, 0, 0, 0};
    // The colour half only completes the 16-byte block; the checks below look at alpha alone.
    memcpy(alpha + 8, four, 8);
    ImgDxtDecodeBlock(ours, alpha, IMG_DXT_ALPHA_INTERP, IMG_DXT_COLOR_PLAIN);
    ImgTestSquishDecode(theirs, alpha, squish::kDxt5);
    EXPECT_EQ(ours[0] >> 24, 219u);  // (6 * 255 + 3) / 7
    EXPECT_EQ(theirs[0] >> 24, 218u);
}

TEST(ImgDxtDecode, InterpolatedAlphaTables) {
    uint32_t table[8];
    // The same two values are given in both orders, since the order selects the mode. With 200
    // first, entry 3 is 1023 / 7 = 146, one of six mixes; with 10 first it is 432 / 5 = 86, one of
    // four mixes followed by the fixed 0 and 255.
    ImgDxtInterpAlphaTable(table, 200, 10);
    EXPECT_EQ(table[3], (5 * 200 + 2 * 10 + 3) / 7u);
    ImgDxtInterpAlphaTable(table, 10, 200);
    EXPECT_EQ(table[3], (3 * 10 + 2 * 200 + 2) / 5u);
    EXPECT_EQ(table[6], 0u);
    EXPECT_EQ(table[7], 255u);
}

TEST(ImgDxtDecode, ColourModes) {
    // Explicit alpha 8 (x 17 = 136) over a solid colour half of 0x7BEF (grey 123).
    uint8_t block[16];
    memset(block, 0x88, 8);
    // Both end points are equal and the index word is 0, so every pixel takes c0. Its red is the
    // 5-bit value 15, which widens to 0x7B.
    const uint32_t half[2] = {0x7BEF | 0x7BEFu << 16, 0};
    memcpy(block + 8, half, 8);
    uint32_t pixels[16];
    ImgDxtDecodeBlock(pixels, block, IMG_DXT_ALPHA_EXPLICIT, IMG_DXT_COLOR_PREMULTIPLIED);
    const uint32_t grey = 0x7B;  // 5-bit 15 widened, 6-bit 30 widened
    // This repeats the decoder's rounding by hand: (123 * 255 + 68) / 136 = 231, where 68 is half
    // of the alpha.
    const uint32_t un = (grey * 255 + 68) / 136;
    EXPECT_EQ(pixels[0] >> 24, 136u);
    EXPECT_EQ((pixels[0] >> 16) & 0xFF, un > 255 ? 255 : un);
    // The same block is read again with 136 now acting as a brightness factor. Red becomes (123 *
    // 136 + 128) / 255 = 66, and the pixel is opaque because the factor has been used up.
    ImgDxtDecodeBlock(pixels, block, IMG_DXT_ALPHA_EXPLICIT, IMG_DXT_COLOR_BRIGHTNESS);
    EXPECT_EQ(pixels[0] >> 24, 255u);
    EXPECT_EQ((pixels[0] >> 16) & 0xFF, (grey * 136 + 128) / 255);
}

TEST(ImgDxtEncode, SolidColour) {
    uint32_t half[2];
    // Without dxt1 the half must keep c0 > c1 even for a single colour, so c1 is one code lower
    // and every index is 0, which selects c0 alone.
    ImgDxtEncodeSolidColor(half, 0xFFFFFFFF, false);
    EXPECT_EQ(half[0], 0xFFFEFFFFu);  // c0 = 0xFFFF, c1 = 0xFFFE
    EXPECT_EQ(half[1], 0u);
    // With dxt1 the end points may be equal, which is three-colour mode, and 0xAAAAAAAA gives
    // every pixel index 2, the opaque midpoint.
    ImgDxtEncodeSolidColor(half, 0xFFFFFFFF, true);
    EXPECT_EQ(half[0], 0xFFFFFFFFu);
    EXPECT_EQ(half[1], 0xAAAAAAAAu);

    // Every colour decodes to one colour within the rounding of the two codes
    // around each channel.
    std::mt19937 rng(5);
    for (int n = 0; n < 2000; ++n) {
        const uint32_t argb = rng() | 0xFF000000u;
        for (bool dxt1 : {false, true}) {
            ImgDxtEncodeSolidColor(half, argb, dxt1);
            uint32_t pixels[16];
            // Both variants are decoded as DXT1, so the end point order decides the mode, and the
            // alpha check below would catch any use of the transparent entry.
            ImgDxtDecodeBlock(pixels, half, IMG_DXT_ALPHA_1BIT, IMG_DXT_COLOR_PLAIN);
            // This has to be an assertion over all 16 pixels, because the checks that follow look
            // at pixel 0 only.
            for (int i = 0; i < 16; ++i)
                ASSERT_EQ(pixels[i], pixels[0]);
            EXPECT_EQ(pixels[0] >> 24, 255u);
            EXPECT_TRUE(NearRgb(pixels[0], argb, 3)) << std::hex << argb << " " << pixels[0];
        }
    }
}

TEST(ImgDxtEncode, SolidAlpha) {
    uint32_t half[2];
    // Both end points hold the value and every index is 0. Equal end points mean the six-value
    // mode, but index 0 reads a0 in either mode.
    ImgDxtEncodeSolidAlpha(half, 0x5A);
    EXPECT_EQ(half[0], 0x5A5Au);
    EXPECT_EQ(half[1], 0u);
}

TEST(ImgDxtEncode, EqualOpaquePixelsUseFourColourModeExactly) {
    uint32_t pixels[16];
    // 0x84 is the 5-bit value 16 widened and 0x82 the 6-bit value 32 widened, so the trip through
    // R5G6B5 loses nothing.
    for (uint32_t& p : pixels)
        p = 0xFF000000u | 0x84 << 16 | 0x82 << 8 | 0x84;  // exactly representable
    uint16_t endpoints[2];
    uint32_t indexWord;
    ImgDxtEncodeColor(endpoints, &indexWord, pixels, 128);
    // The end points must differ although all the pixels are equal, since equal ones would mean
    // three-colour mode.
    EXPECT_GT(endpoints[0], endpoints[1]);
    const uint32_t half[2] = {uint32_t(endpoints[0]) | uint32_t(endpoints[1]) << 16, indexWord};
    uint32_t decoded[16];
    ImgDxtDecodeBlock(decoded, half, IMG_DXT_ALPHA_1BIT, IMG_DXT_COLOR_PLAIN);
    // The comparison covers the whole pixel, so it also requires alpha 255.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(decoded[i], pixels[i]);
}

TEST(ImgDxtEncode, TransparentDxt1Blocks) {
    // All transparent: end points (c - 1, c), or (0, 1) for black.
    struct Case {
        uint32_t pixel;
        uint32_t endpoints;
    };
    // c0 < c1 selects the three-colour mode, whose index 3 is transparent. Red is 0xF800, so c0 is
    // 0xF7FF; black has no code below 0, so c1 is raised to 1 instead. The second case has alpha
    // 0x7F, which must still count as transparent.
    const Case cases[] = {{0x00000000u, 0x00010000u}, {0x7FFFFFFFu, 0xFFFFFFFEu}, {0x10FF0000u, 0xF800F7FFu}};
    for (const Case& c : cases) {
        uint32_t pixels[16];
        for (uint32_t& p : pixels)
            p = c.pixel;
        uint32_t out[4], count;
        ImgDxtEncodeBlock(out, &count, pixels, IMG_DXT_ALPHA_1BIT, IMG_DXT_COLOR_PLAIN);
        ASSERT_EQ(count, 2u);
        EXPECT_EQ(out[0], c.endpoints) << std::hex << c.pixel;
        EXPECT_EQ(out[1], 0xFFFFFFFFu);
        uint32_t decoded[16];
        ImgDxtDecodeBlock(decoded, out, IMG_DXT_ALPHA_1BIT, IMG_DXT_COLOR_PLAIN);
        for (uint32_t p : decoded)
            EXPECT_EQ(p >> 24, 0u);
    }

    // Some transparent: three-colour mode, transparent pixels get index 3 and
    // their colours do not move the end points.
    uint32_t pixels[16];
    // Pixels 0, 5, 10 and 15 are transparent green. The others are opaque and differ only in red,
    // from 16 to 224.
    for (int i = 0; i < 16; ++i)
        pixels[i] = (i % 5 == 0) ? 0x0000FF00u : (0xFF000000u | uint32_t(i * 16) << 16 | 0x2040);
    uint32_t other[16];
    memcpy(other, pixels, sizeof(other));
    // Only the hidden colours change, from green to magenta. If the encoder let them into its end
    // point fit, the two results would differ.
    for (int i = 0; i < 16; i += 5)
        other[i] = 0x00FF00FFu;
    uint32_t out[4], outOther[4], count;
    ImgDxtEncodeBlock(out, &count, pixels, IMG_DXT_ALPHA_1BIT, IMG_DXT_COLOR_PLAIN);
    ImgDxtEncodeBlock(outOther, &count, other, IMG_DXT_ALPHA_1BIT, IMG_DXT_COLOR_PLAIN);
    EXPECT_EQ(out[0], outOther[0]);
    // The low half is c0 and the high half c1, so this is the condition for three-colour mode.
    EXPECT_LE(out[0] & 0xFFFF, out[0] >> 16);
    uint32_t decoded[16];
    ImgDxtDecodeBlock(decoded, out, IMG_DXT_ALPHA_1BIT, IMG_DXT_COLOR_PLAIN);
    for (int i = 0; i < 16; ++i) {
        // The check works both ways: transparent pixels must have index 3, and opaque ones must
        // avoid it or they would vanish.
        EXPECT_EQ(((out[1] >> (2 * i)) & 3) == 3, i % 5 == 0) << i;
        EXPECT_EQ(decoded[i] >> 24, i % 5 == 0 ? 0u : 255u) << i;
    }
}

TEST(ImgDxtEncode, InterpolatedAlphaModes) {
    uint32_t pixels[16];
    for (int i = 0; i < 16; ++i)
        pixels[i] = (i & 1) ? 0xFF000000u : 0x00000000u;
    uint32_t half[2];
    // With alphas of just 0 and 255 the encoder is expected to use the fixed entries 6 and 7,
    // which exist only in the six-value mode.
    ImgDxtEncodeInterpAlpha(half, pixels);
    uint8_t indices[16];
    ImgDxtInterpAlphaIndices(indices, half);
    EXPECT_LE(half[0] & 0xFF, (half[0] >> 8) & 0xFF);  // six-value mode
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(indices[i], (i & 1) ? 7 : 6);

    const uint32_t alphas[4] = {10, 20, 30, 200};
    for (int i = 0; i < 16; ++i)
        pixels[i] = alphas[i % 4] << 24;
    // Now the range has no 0 or 255 in it, and the expected end points are the largest value
    // first, which is the eight-value mode.
    ImgDxtEncodeInterpAlpha(half, pixels);
    EXPECT_EQ(half[0] & 0xFF, 200u);
    EXPECT_EQ((half[0] >> 8) & 0xFF, 10u);
    uint32_t decoded[16] = {};
    ImgDxtDecodeInterpAlpha(decoded, half);
    // Seven steps span 190, about 27 each, so the nearest entry is at most about 14 away. Near the
    // low end the entries are 10 and 263 / 7 = 37, so 20 becomes 10 and 30 becomes 37.
    for (int i = 0; i < 16; ++i)
        EXPECT_LE(std::abs(int(decoded[i] >> 24) - int(alphas[i % 4])), 14) << i;
}

TEST(ImgDxtEncode, BrightnessFactorRewritesThePixels) {
    uint32_t pixels[16];
    for (uint32_t& p : pixels)
        p = 0xFF000000u | 200 << 16 | 100 << 8 | 50;
    uint32_t out[4], count;
    ImgDxtEncodeBlock(out, &count, pixels, IMG_DXT_ALPHA_INTERP, IMG_DXT_COLOR_BRIGHTNESS);
    EXPECT_EQ(count, 4u);
    // The factor is the largest channel, and the colour is scaled up by 255 / 200: 100 becomes
    // 127.5, rounded to 128, and 50 becomes 63.75, rounded to 64. The factor replaces the alpha
    // byte.
    EXPECT_EQ(pixels[0], 0xC8FF8040u);  // factor 200, colour (255, 128, 64)
    uint32_t decoded[16];
    ImgDxtDecodeBlock(decoded, out, IMG_DXT_ALPHA_INTERP, IMG_DXT_COLOR_BRIGHTNESS);
    EXPECT_EQ(decoded[0] >> 24, 255u);
    // Decoding multiplies the factor back in, so the original (200, 100, 50) returns. The
    // tolerance leaves room for the R5G6B5 end points.
    EXPECT_TRUE(NearRgb(decoded[0], 0xFFC86432u, 4)) << std::hex << decoded[0];
}

TEST(ImgDxtEncode, PremultipliedRoundTrip) {
    uint32_t pixels[16];
    for (int i = 0; i < 16; ++i)
        pixels[i] = 0x80000000u | 0x204080u;
    uint32_t out[4], count;
    ImgDxtEncodeBlock(out, &count, pixels, IMG_DXT_ALPHA_EXPLICIT, IMG_DXT_COLOR_PREMULTIPLIED);
    uint32_t decoded[16];
    ImgDxtDecodeBlock(decoded, out, IMG_DXT_ALPHA_EXPLICIT, IMG_DXT_COLOR_PREMULTIPLIED);
    // Alpha 128 is about 7.5 steps of 17, so it is stored as 8 and decodes to 8 * 17 = 136.
    EXPECT_EQ(decoded[0] >> 24, 0x88u);
    // Dividing by alpha 136 enlarges the error of the stored colour by 255 / 136, nearly twofold,
    // hence a wider tolerance than for opaque blocks.
    EXPECT_TRUE(NearRgb(decoded[0], 0x204080u, 8)) << std::hex << decoded[0];
}

// Encoding never produces a block that decodes far from a smooth input.
TEST(ImgDxtEncode, RandomBlocksRoundTripWithinBounds) {
    std::mt19937 rng(99);
    for (int n = 0; n < 3000; ++n) {
        uint32_t base = rng();
        uint32_t pixels[16];
        for (int i = 0; i < 16; ++i) {
            uint32_t p = 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                // Each channel strays from the base by -8 to 8. The sum is signed because it can
                // fall below 0, and it is clamped in the next step.
                const int v = int(Channel(base, c)) + int(rng() % 17) - 8;
                p |= uint32_t(v < 0 ? 0 : v > 255 ? 255 : v) << (8 * c);
            }
            pixels[i] = p;
        }
        uint32_t scratch[16];
        // The encoder overwrites its input, and the comparison below needs the pixels as they
        // were.
        memcpy(scratch, pixels, sizeof(scratch));
        uint32_t out[4], count;
        ImgDxtEncodeBlock(out, &count, scratch, IMG_DXT_ALPHA_1BIT, IMG_DXT_COLOR_PLAIN);
        uint32_t decoded[16];
        ImgDxtDecodeBlock(decoded, out, IMG_DXT_ALPHA_1BIT, IMG_DXT_COLOR_PLAIN);
        for (int i = 0; i < 16; ++i)
            ASSERT_TRUE(NearRgb(decoded[i], pixels[i], 20)) << n << " " << i;
    }
}

TEST(ImgDxtLevel, DecodeMatchesTheBlockDecoderPerFormat) {
    std::mt19937 rng(3);
    // There is room for two blocks of the larger size; a format with 8-byte blocks takes its
    // second one from byte 8.
    uint8_t blocks[2 * 16];
    for (uint8_t& b : blocks)
        b = uint8_t(rng());
    // The loop relies on the format constants from DXT1 to DXTN being consecutive.
    for (uint32_t format = GR_FORMAT_DXT1; format <= GR_FORMAT_DXTN; ++format) {
        uint32_t level[4 * 8];
        memset(level, 0xEE, sizeof(level));
        // A 6 x 3 level goes into an 8 x 4 buffer filled with 0xEE, so writes to columns 6 and 7
        // or to row 3 show up. With only three rows, both blocks take the decoder's edge path
        // through the scratch pixels.
        ImgDxtDecodeLevel(level, 4 * 8, blocks, 32, format, {6, 3});
        uint32_t alphaEnc, colorMode;
        ImgDxtGetCodecParams(format, &alphaEnc, &colorMode);
        const uint32_t blockBytes = ImgFmtGetBlockBytes(format);
        for (uint32_t bx = 0; bx < 2; ++bx) {
            uint32_t pixels[16];
            ImgDxtDecodeBlock(pixels, blocks + bx * blockBytes, alphaEnc, colorMode);
            for (uint32_t y = 0; y < 4; ++y) {
                for (uint32_t x = 0; x < 4; ++x) {
                    const uint32_t px = 4 * bx + x;
                    const uint32_t got = level[y * 8 + px];
                    if (px >= 6 || y >= 3) {
                        EXPECT_EQ(got, 0xEEEEEEEEu) << "written outside the level";
                        continue;
                    }
                    uint32_t want = pixels[4 * y + x];
                    // Only the alpha is taken from the block decoder; the level decoder is
                    // expected to supply white.
                    if (format == GR_FORMAT_DXTA)
                        want |= 0xFFFFFF;
                    // The block decoder treats DXTN like DXT5, so the test moves alpha into red
                    // itself and expects an opaque pixel.
                    if (format == GR_FORMAT_DXTN)
                        want = 0xFF000000u | (want >> 24) << 16 | (want & 0xFFFF);
                    EXPECT_EQ(got, want) << "format " << format << " pixel " << px << "," << y;
                }
            }
        }
    }
}

TEST(ImgDxtLevel, EncodeRepeatsTheLastGatheredPixelBeyondTheEdge) {
    // A 4 x 2 level: rows 2 and 3 of the block repeat the last pixel of row 1.
    uint32_t level[8];
    for (int i = 0; i < 8; ++i)
        level[i] = 0xFF000000u | uint32_t(i * 30) << 16 | uint32_t(255 - i * 30);
    uint32_t pixels[16];
    for (int i = 0; i < 16; ++i)
        pixels[i] = level[i < 8 ? i : 7];
    uint32_t expected[4], count;
    ImgDxtEncodeBlock(expected, &count, pixels, IMG_DXT_ALPHA_INTERP, IMG_DXT_COLOR_PLAIN);
    uint32_t block[4];
    // Both pitches are 16 bytes: one DXT5 block on the destination side and four pixels on the
    // source side.
    ImgDxtEncodeLevel(block, 16, level, 16, GR_FORMAT_DXT5, {4, 2});
    EXPECT_EQ(0, memcmp(block, expected, 16));

    // DXTN hands the encoder alpha := red and red := 128.
    const uint32_t source = 0x00C86432u;
    // In a 1 x 1 level the single pixel fills the whole block. Its alpha of 0 must not matter,
    // since red 0xC8 takes that place.
    ImgDxtEncodeLevel(block, 16, &source, 4, GR_FORMAT_DXTN, {1, 1});
    // The first encoding has changed the array in place, so every entry is set again.
    for (uint32_t& p : pixels)
        p = 0xC8806432u;
    ImgDxtEncodeBlock(expected, &count, pixels, IMG_DXT_ALPHA_INTERP, IMG_DXT_COLOR_PLAIN);
    EXPECT_EQ(0, memcmp(block, expected, 16));
}

TEST(ImgDxtDeathTest, ProgrammingErrorsAreFatal) {
    uint32_t half[2];
    // The statement runs in a child process, so its exit does not end the test run, and the text
    // is matched against what the child writes to stderr.
    EXPECT_EXIT(ImgDxtEncodeSolidAlpha(half, 300), testing::ExitedWithCode(1), "alpha <= 0xff");
    uint32_t pixels[16];
    const uint8_t block[16] = {};
    // 4 is one past the last alpha encoding.
    EXPECT_EXIT(ImgDxtDecodeBlock(pixels, block, 4, 0), testing::ExitedWithCode(1),
                "No valid case for switch variable 'alphaEnc'");
}

}  // namespace
