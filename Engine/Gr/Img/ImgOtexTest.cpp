/*
 * Builds block-compressed images in memory, writes them as OTEX or OTTX files, and checks both the
 * exact words of the file and what the probe and reader make of it. The first tests pin down the
 * bit layout and the tie rules of single passes on images of a few blocks. Later ones send random
 * mixes of blocks through write, probe and read, then break files on purpose. Where a pass may
 * rebuild a block with other bytes, decoded pixels are compared instead. The random generators
 * have fixed seeds, so each run sees the same data.
 */
#include "Engine/Gr/Img/ImgOtex.h"

#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgDxt.h"
#include "Engine/Gr/Img/ImgDxtLevel.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

// Owns a level table for the length of a test. Copying is disabled because two owners would free
// the same table.
struct Image {
    uint32_t format;
    Coord2u dims;
    uint32_t levels;
    ImgLevelTable bits;

    Image(uint32_t f, Coord2u d, uint32_t l) : format(f), dims(d), levels(l) {
        bits = ImgMemAlloc(f, d, l, nullptr);
        // The table ends with a null pointer, so counting entries gives the number of levels
        // really allocated. A request for 0 yields the full chain: 4 x 4 becomes three levels.
        levels = 0;
        while (bits[levels])
            ++levels;
    }
    ~Image() { ImgMemFree(bits); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    size_t LevelBytes(uint32_t level) const { return ImgCalcFormatLevelSize(format, dims, level); }
    uint32_t BlockBytes() const { return ImgFmtGetBlockBytes(format); }
    uint32_t Blocks(uint32_t level) const { return uint32_t(LevelBytes(level) / BlockBytes()); }
    // Blocks are numbered row by row, so in a level 64 blocks wide the block at (x, y) has the
    // index y * 64 + x.
    uint8_t* Block(uint32_t level, uint32_t b) const { return bits[level] + size_t(b) * BlockBytes(); }
};

// Copying the bytes lets the offset have any alignment.
uint32_t Read32(const uint8_t* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

std::vector<uint8_t> Write(const Image& image, uint32_t signature) {
    TArray<uint8_t> out;
    EXPECT_EQ(ImgOtexWrite(image.bits, image.format, image.dims, image.levels, signature, &out), 1u);
    return std::vector<uint8_t>(out.begin(), out.end());
}

// In DXT1 a first colour not above the second selects the mode in which index 3 means transparent.
// The second word sets all sixteen 2-bit indices to 3.
void SetTransparentDxt1(uint8_t* block) {
    const uint32_t half[2] = {0x00010000u, 0xFFFFFFFFu};  // c0 0 < c1 1, every index 3
    memcpy(block, half, 8);
}

TEST(ImgOtex, AllTransparentDxt1FileIs48Bytes) {
    Image image(GR_FORMAT_DXT1, {4, 4}, 0);
    ASSERT_EQ(image.levels, 3u);
    for (uint32_t n = 0; n < 3; ++n)
        SetTransparentDxt1(image.bits[n]);
    const std::vector<uint8_t> file = Write(image, OTEX_SIGNATURE);
    // One level: 12 bytes including its own header, the transparent flag, then the word
    // 0xC0000000. Codes are read from the top bit down: 1 is a run of one, the next 1 says the run
    // is transparent. No block data follows, so three levels and the 12-byte file header make 48
    // bytes.
    const uint8_t level[12] = {12, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0xC0};
    std::vector<uint8_t> expected = {'O', 'T', 'E', 'X', 'D', 'X', 'T', '1', 4, 0, 4, 0};
    for (int n = 0; n < 3; ++n)
        expected.insert(expected.end(), level, level + 12);
    EXPECT_EQ(file, expected);

    uint32_t format, levels;
    Coord2u dims;
    ASSERT_EQ(ImgOtexProbe(file.data(), file.size(), &format, &dims, &levels), 1u);
    EXPECT_EQ(format, uint32_t(GR_FORMAT_DXT1));
    EXPECT_EQ(levels, 3u);
    Image back(GR_FORMAT_DXT1, {4, 4}, 0);
    ASSERT_EQ(ImgOtexRead(file.data(), file.size(), format, dims, levels, back.bits, nullptr), 1u);
    uint32_t pixels[16];
    // The pass keeps no colours or indices of a transparent block, so the test asks for alpha 0
    // and not for equal bytes.
    ImgDxtDecodeBlock(pixels, back.bits[0], IMG_DXT_ALPHA_1BIT, IMG_DXT_COLOR_PLAIN);
    for (uint32_t p : pixels)
        EXPECT_EQ(p >> 24, 0u);
}

TEST(ImgOtex, RunOfNineteenIsEighteenAndOne) {
    Image image(GR_FORMAT_DXT1, {76, 4}, 1);
    for (uint32_t b = 0; b < 19; ++b)
        SetTransparentDxt1(image.Block(0, b));
    const std::vector<uint8_t> file = Write(image, OTEX_SIGNATURE);
    ASSERT_EQ(file.size(), 24u);
    EXPECT_EQ(Read32(&file[12]), 12u);
    EXPECT_EQ(Read32(&file[16]), OTEX_FLAG_TRANSPARENT);
    // From the top bit, 01 is a run of eighteen and 1 marks it transparent, then 1 is a run of one
    // and 1 marks that too. The five bits fill one padded word, which gives the level size 8 + 4 =
    // 12.
    EXPECT_EQ(Read32(&file[20]), 0x78000000u);  // 01 1, 1 1
}

TEST(ImgOtex, LevelWithoutSavingsIsStoredPlainly) {
    std::mt19937 rng(11);
    Image image(GR_FORMAT_DXT5, {8, 8}, 1);
    for (size_t i = 0; i < image.LevelBytes(0); ++i)
        image.bits[0][i] = uint8_t(rng());
    const std::vector<uint8_t> file = Write(image, OTEX_SIGNATURE);
    // The file header, a level header and four blocks of 16 bytes. With no flag set there are no
    // code words before the blocks.
    ASSERT_EQ(file.size(), 12u + 8 + 64);
    EXPECT_EQ(Read32(&file[12]), 72u);
    EXPECT_EQ(Read32(&file[16]), 0u);
    Image back(GR_FORMAT_DXT5, {8, 8}, 1);
    ASSERT_EQ(ImgOtexRead(file.data(), file.size(), GR_FORMAT_DXT5, {8, 8}, 1, back.bits, nullptr), 1u);
    EXPECT_EQ(0, memcmp(back.bits[0], image.bits[0], 64));
}

// For the alphas 3, 7, 7, 3 both values end with a count of two, but 7 gets there at the third
// block and 3 at the fourth, so 7 is chosen.
TEST(ImgOtex, UniformAlphaHistogramTiesGoToTheFirstToReachTheCount) {
    Image image(GR_FORMAT_DXT3, {16, 4}, 1);
    const uint8_t values[4] = {3, 7, 7, 3};
    for (uint32_t b = 0; b < 4; ++b) {
        // Multiplying by 0x11 puts the 4-bit alpha in both halves of a byte: 7 becomes 0x77.
        memset(image.Block(0, b), values[b] * 0x11, 8);
        const uint32_t color[2] = {0x1234F00Fu + b, 0x9C6B3A17u * (b + 1)};
        memcpy(image.Block(0, b) + 8, color, 8);
    }
    const std::vector<uint8_t> file = Write(image, OTEX_SIGNATURE);
    EXPECT_EQ(Read32(&file[16]), OTEX_FLAG_UNIFORM_ALPHA4);
    // The chosen alpha takes the top four bits of the first code word, ahead of the runs.
    EXPECT_EQ(Read32(&file[20]) >> 28, 7u);
    Image back(GR_FORMAT_DXT3, {16, 4}, 1);
    ASSERT_EQ(ImgOtexRead(file.data(), file.size(), GR_FORMAT_DXT3, {16, 4}, 1, back.bits, nullptr), 1u);
    EXPECT_EQ(0, memcmp(back.bits[0], image.bits[0], 64));

    // Alternating alphas 10 and 5 are not uniform.
    memset(image.Block(0, 1), 0x5A, 8);
    // All bytes of the alpha half are equal here, so a test of byte against byte would call the
    // block uniform. The two 4-bit values inside each byte tell otherwise.
    memset(image.Block(0, 2), 0x5A, 8);
    memset(image.Block(0, 0), 0x5A, 8);
    memset(image.Block(0, 3), 0x5A, 8);
    EXPECT_EQ(Read32(&Write(image, OTEX_SIGNATURE)[16]), 0u);
}

TEST(ImgOtex, SolidColourTiesGoToTheSmallerColour) {
    Image image(GR_FORMAT_DXT5, {16, 4}, 1);
    const uint32_t colors[4] = {0xFF80FF00u, 0xFF0080FFu, 0xFF0080FFu, 0xFF80FF00u};
    for (uint32_t b = 0; b < 4; ++b) {
        // The end points are 0x40 and 0x10, so differing indices give differing alphas. That keeps
        // the uniform alpha pass out and leaves the solid colour flag alone in the level.
        const uint32_t alpha[2] = {0x00001040u, 0x0A49C000u + b};  // indices that differ
        memcpy(image.Block(0, b), alpha, 8);
        uint32_t half[2];
        ImgDxtEncodeSolidColor(half, colors[b], false);
        memcpy(image.Block(0, b) + 8, half, 8);
    }
    uint32_t pixels[16];
    ImgDxtDecodeBlock(pixels, image.Block(0, 1), IMG_DXT_ALPHA_INTERP, IMG_DXT_COLOR_PLAIN);
    // The expected value comes from the decoded block, since compression may not keep 0x0080FF
    // exactly.
    const uint32_t smaller = pixels[0] & 0xFFFFFF;
    const std::vector<uint8_t> file = Write(image, OTEX_SIGNATURE);
    EXPECT_EQ(Read32(&file[16]), OTEX_FLAG_SOLID_COLOR);
    // The chosen colour fills the top 24 bits of the first code word, without alpha.
    EXPECT_EQ(Read32(&file[20]) >> 8, smaller);
}

TEST(ImgOtex, TerrainTilesOmitAndMirrorTheirBorders) {
    std::mt19937 rng(5);
    Image image(GR_FORMAT_DXT3, {256, 256}, 1);
    for (size_t i = 0; i < image.LevelBytes(0); ++i)
        image.bits[0][i] = uint8_t(rng());
    const std::vector<uint8_t> plain = Write(image, OTEX_SIGNATURE);
    EXPECT_EQ(Read32(&plain[12]), 8u + 4096 * 16);
    const std::vector<uint8_t> tile = Write(image, OTTX_SIGNATURE);
    // Each quarter is 32 blocks wide and loses two at either edge, leaving 28. Two quarters per
    // axis keep 56 x 56 = 3136 of the 4096 blocks.
    EXPECT_EQ(Read32(&tile[12]), 8u + 3136 * 16);
    EXPECT_EQ(Read32(&tile[16]), OTEX_FLAG_TERRAIN_BORDERS);

    Image back(GR_FORMAT_DXT3, {256, 256}, 1);
    ASSERT_EQ(ImgOtexRead(tile.data(), tile.size(), GR_FORMAT_DXT3, {256, 256}, 1, back.bits, nullptr), 1u);
    // True along one axis for the blocks 0, 1, 30, 31, 32, 33, 62 and 63.
    auto border = [](uint32_t v) { return v % 32 < 2 || v % 32 >= 30; };
    int checked = 0;
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            const uint32_t b = y * 64 + x;
            if (!border(x) && !border(y)) {
                ASSERT_EQ(0, memcmp(back.Block(0, b), image.Block(0, b), 16)) << x << "," << y;
                continue;
            }
            // Pixel (i, j) of a border block shows the mirrored pixel of its source.
            const uint32_t xs = border(x) ? x ^ 3 : x, ys = border(y) ? y ^ 3 : y;
            uint32_t got[16], source[16];
            ImgDxtDecodeBlock(got, back.Block(0, b), IMG_DXT_ALPHA_EXPLICIT, IMG_DXT_COLOR_PLAIN);
            // The source is found by x ^ 3, which maps 0 to 3, 1 to 2, 30 to 29 and 31 to 28,
            // always a block that the file stores. A corner block is mirrored along both axes.
            // Stored blocks come back unchanged, so the original image can serve as the reference.
            ImgDxtDecodeBlock(source, image.Block(0, ys * 64 + xs), IMG_DXT_ALPHA_EXPLICIT, IMG_DXT_COLOR_PLAIN);
            for (uint32_t j = 0; j < 4; ++j) {
                for (uint32_t i = 0; i < 4; ++i) {
                    // Within the block the pixels run backwards too: column 0 of block 0 shows
                    // column 3 of block 3.
                    const uint32_t si = border(x) ? 3 - i : i, sj = border(y) ? 3 - j : j;
                    ASSERT_EQ(got[4 * j + i], source[4 * sj + si]) << x << "," << y;
                }
            }
            ++checked;
        }
    }
    // 4096 blocks less the 3136 stored.
    EXPECT_EQ(checked, 960);
}

// Blocks of every kind the passes look for, mixed with plain ones.
void FillMixed(const Image& image, std::mt19937& rng) {
    // Three colours for many blocks make repeats likely, which the solid colour pass needs to save
    // anything.
    const uint32_t solids[3] = {0xFF204080u, 0xFFFFFFFFu, 0xFF808080u};
    for (uint32_t n = 0; n < image.levels; ++n) {
        for (uint32_t b = 0; b < image.Blocks(n); ++b) {
            uint8_t* block = image.Block(n, b);
            for (uint32_t i = 0; i < image.BlockBytes(); ++i)
                block[i] = uint8_t(rng());
            // Kind 0 leaves the random bytes as they are, and so does a kind that does not apply
            // to the format.
            const uint32_t kind = rng() % 5;
            const bool hasFirst = image.format != GR_FORMAT_DXT1;
            uint8_t* color = hasFirst ? block + 8 : block;
            // Zero bytes mean alpha 0 in both alpha layouts: sixteen 4-bit zeros, or two zero end
            // points with zero indices.
            if (kind == 1 && hasFirst)
                memset(block, 0, 8);
            // DXT2 and DXT3 hold explicit 4-bit alphas, here 9 throughout. The others get a solid
            // 8-bit alpha, so that both uniform alpha passes find work.
            if (kind == 2 && hasFirst) {
                if (image.format == GR_FORMAT_DXT2 || image.format == GR_FORMAT_DXT3)
                    memset(block, 0x99, 8);
                else
                    ImgDxtEncodeSolidAlpha(reinterpret_cast<uint32_t*>(block), 0xB0);
            }
            if (kind == 3 && image.format != GR_FORMAT_DXTA) {
                uint32_t half[2];
                ImgDxtEncodeSolidColor(half, solids[rng() % 3], image.format == GR_FORMAT_DXT1);
                memcpy(color, half, 8);
            }
            if (kind == 4 && image.format == GR_FORMAT_DXT1)
                SetTransparentDxt1(block);
        }
    }
}

// Every format and size survives a write and read; the only blocks allowed to
// change bytes are those the passes rebuild, and they decode to the same
// pixels (transparent pixels only keep their alpha).
TEST(ImgOtex, RandomImagesRoundTrip) {
    std::mt19937 rng(2024);
    uint32_t flagsSeen = 0;
    // The sizes include one smaller than a block, one that is no multiple of four and the one at
    // which OTTX omits borders.
    const Coord2u sizes[] = {{1, 1}, {4, 4}, {13, 7}, {64, 32}, {256, 256}};
    for (uint32_t format = GR_FORMAT_DXT1; format <= GR_FORMAT_DXTN; ++format) {
        for (const Coord2u dims : sizes) {
            for (uint32_t signature : {OTEX_SIGNATURE, OTTX_SIGNATURE}) {
                Image image(format, dims, 0);
                FillMixed(image, rng);
                const std::vector<uint8_t> file = Write(image, signature);
                // The walk starts after the file header. A level's size counts its own 8-byte
                // header, so adding it leads to the next level.
                for (size_t offset = 12; offset + 8 <= file.size(); offset += Read32(&file[offset]))
                    flagsSeen |= Read32(&file[offset + 4]);
                uint32_t probedFormat, levels;
                Coord2u probedDims;
                ASSERT_EQ(ImgOtexProbe(file.data(), file.size(), &probedFormat, &probedDims, &levels), 1u);
                ASSERT_EQ(probedFormat, format);
                // The bit length of the longer side: 13 needs four bits and has the levels 13, 6,
                // 3 and 1.
                ASSERT_EQ(levels, 32u - __builtin_clz(std::max(dims.x, dims.y)));
                Image back(format, dims, 0);
                ASSERT_EQ(ImgOtexRead(file.data(), file.size(), format, dims, levels, back.bits, nullptr), 1u);
                for (uint32_t n = 0; n < levels; ++n) {
                    const Coord2u levelDims = ImgCalcLevelDims(dims, n);
                    std::vector<uint32_t> a(size_t(levelDims.x) * levelDims.y), b(a.size());
                    const size_t pitch = size_t((levelDims.x + 3) / 4) * image.BlockBytes();
                    ImgDxtDecodeLevel(a.data(), 4 * levelDims.x, image.bits[n], pitch, format, levelDims);
                    ImgDxtDecodeLevel(b.data(), 4 * levelDims.x, back.bits[n], pitch, format, levelDims);
                    // OTTX changes the layout of level 0 of 256 x 256 DXT2 and DXT3 images alone.
                    // With another size, format or level it must round trip in full.
                    const bool tile = signature == OTTX_SIGNATURE && n == 0 && dims.x == 256 && dims.y == 256 &&
                                      (format == GR_FORMAT_DXT2 || format == GR_FORMAT_DXT3);
                    for (size_t i = 0; i < a.size(); ++i) {
                        const uint32_t bx = uint32_t(i % levelDims.x / 4), by = uint32_t(i / levelDims.x / 4);
                        if (tile && (bx % 32 < 2 || bx % 32 >= 30 || by % 32 < 2 || by % 32 >= 30))
                            continue;  // rebuilt by mirroring, tested on its own
                        if ((a[i] >> 24) == 0 && format == GR_FORMAT_DXT1)
                            ASSERT_EQ(b[i] >> 24, 0u);
                        else
                            ASSERT_EQ(a[i], b[i]) << "format " << format << " " << dims.x << "x" << dims.y
                                                  << " level " << n << " pixel " << i;
                    }
                }
            }
        }
    }
    // 0x1F is all five flags together. Without this check the test could pass although the random
    // blocks never set one of them off.
    EXPECT_EQ(flagsSeen, 0x1Fu) << "every pass and the terrain borders were exercised";
}

// An 8 x 8 DXT5 file with its four levels. Random blocks give the passes nothing to save, so the
// level sizes are known: 64 + 8 = 72 bytes, then three times 16 + 8 = 24.
std::vector<uint8_t> SmallFile() {
    Image image(GR_FORMAT_DXT5, {8, 8}, 0);
    std::mt19937 rng(1);
    for (uint32_t n = 0; n < image.levels; ++n)
        for (size_t i = 0; i < image.LevelBytes(n); ++i)
            image.bits[n][i] = uint8_t(rng());
    return Write(image, OTEX_SIGNATURE);
}

TEST(ImgOtex, ProbeCountsLevelsAndRefusesBrokenChains) {
    const std::vector<uint8_t> file = SmallFile();  // levels of 72, 24 and 24 bytes
    ASSERT_EQ(file.size(), 12u + 72 + 24 + 24 + 24);
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> change;
        uint32_t result;
        uint32_t levels;
    };
    // The changes hit fixed offsets: signature at 0, FourCC at 4, width at 8, height at 10, then
    // the size of level 0 at 12 and its flags at 16. A file may stop between two levels and counts
    // as a shorter chain, but not inside one. A size of 8 is a header without data, and 32 is the
    // first flag bit not in use.
    const Case cases[] = {
        {"whole file", [](auto&) {}, 1, 4},
        {"bytes after the full chain", [](auto& f) { f.push_back(0); }, 1, 4},
        {"ends after level 0", [](auto& f) { f.resize(12 + 72); }, 1, 1},
        {"ends 5 bytes into a level header", [](auto& f) { f.resize(12 + 72 + 5); }, 0, 0},
        {"level runs past the end", [](auto& f) { f.resize(12 + 72 + 20); }, 0, 0},
        {"level of 8 bytes", [](auto& f) { f[12] = 8; }, 0, 0},
        {"flags of 32", [](auto& f) { f[16] = 32; }, 0, 0},
        {"zero width", [](auto& f) { f[8] = 0; }, 0, 0},
        {"zero height", [](auto& f) { f[10] = 0; }, 0, 0},
        {"huge width", [](auto& f) { f[8] = 0xFF, f[9] = 0xFF; }, 0, 0},
        {"unknown FourCC", [](auto& f) { f[7] = '6'; }, 0, 0},
        {"unknown signature", [](auto& f) { f[3] = 'Y'; }, 0, 0},
        {"under 20 bytes", [](auto& f) { f.resize(19); }, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> data = file;
        c.change(data);
        uint32_t format = 99, levels = 0;
        Coord2u dims = {};
        EXPECT_EQ(ImgOtexProbe(data.data(), data.size(), &format, &dims, &levels), c.result) << c.what;
        if (c.result) {
            EXPECT_EQ(levels, c.levels) << c.what;
        }
    }
}

TEST(ImgOtex, ShortRawSectionsReadAsZero) {
    std::vector<uint8_t> file = SmallFile();
    // Keep level 0 only, cut to its header plus 13 bytes: one whole first half
    // plus a partial word.
    file.resize(12 + 8 + 13);
    // The level size must shrink with the file, or the probe would refuse a level running past the
    // end. Both the old 72 and the new 21 fit in the low byte.
    file[12] = 8 + 13;
    uint32_t format, levels;
    Coord2u dims;
    ASSERT_EQ(ImgOtexProbe(file.data(), file.size(), &format, &dims, &levels), 1u);
    Image back(GR_FORMAT_DXT5, {8, 8}, 1);
    // The filling shows whether the reader clears what the file does not provide or leaves old
    // bytes behind.
    memset(back.bits[0], 0xEE, 64);
    ASSERT_EQ(ImgOtexRead(file.data(), file.size(), format, dims, 1, back.bits, nullptr), 1u);
    // Three whole words: block 0's first half and the first word of block 1's.
    uint8_t expected[64] = {};
    memcpy(expected, &file[20], 8);
    // First halves of all blocks are stored together, so the word after block 0's first half
    // belongs to block 1, which starts at byte 16 of the image. The 13th byte is no whole word and
    // is dropped.
    memcpy(expected + 16, &file[28], 4);
    EXPECT_EQ(0, memcmp(back.bits[0], expected, 64));
}

TEST(ImgOtex, ReaderRefusesLevelsTheFileDoesNotHold) {
    std::vector<uint8_t> file = SmallFile();
    file.resize(12 + 72);
    Image back(GR_FORMAT_DXT5, {8, 8}, 0);
    // The image has room for four levels, but the file was cut after the first.
    EXPECT_EQ(ImgOtexRead(file.data(), file.size(), GR_FORMAT_DXT5, {8, 8}, 4, back.bits, nullptr), 0u);
    EXPECT_EQ(ImgOtexRead(file.data(), file.size(), GR_FORMAT_A8R8G8B8, {8, 8}, 1, back.bits, nullptr), 0u);
}

TEST(ImgOtex, WriterRefusals) {
    Image image(GR_FORMAT_A8R8G8B8, {4, 4}, 1);
    TArray<uint8_t> out;
    EXPECT_EQ(ImgOtexWrite(image.bits, GR_FORMAT_A8R8G8B8, {4, 4}, 1, OTEX_SIGNATURE, &out), 0u);
    Image dxt(GR_FORMAT_DXT1, {4, 4}, 1);
    EXPECT_EQ(ImgOtexWrite(dxt.bits, GR_FORMAT_DXT1, {4, 4}, 0, OTEX_SIGNATURE, &out), 0u);
    // One more than the 16-bit side field can hold. The image has a single block, so the refusal
    // has to come before any block is read.
    EXPECT_EQ(ImgOtexWrite(dxt.bits, GR_FORMAT_DXT1, {65536, 4}, 1, OTEX_SIGNATURE, &out), 0u);
    EXPECT_EQ(out.Count(), 0u);
}

// Mutated files never make the probe and reader touch memory outside the
// data or the image (checked under AddressSanitizer).
TEST(ImgOtex, MutatedFilesAreReadSafely) {
    std::mt19937 rng(77);
    Image source(GR_FORMAT_DXT1, {32, 16}, 0);
    FillMixed(source, rng);
    TArray<uint8_t> out;
    ASSERT_EQ(ImgOtexWrite(source.bits, GR_FORMAT_DXT1, {32, 16}, source.levels, OTEX_SIGNATURE, &out), 1u);
    const std::vector<uint8_t> file(out.begin(), out.end());
    for (int n = 0; n < 3000; ++n) {
        std::vector<uint8_t> data = file;
        for (int k = 1 + int(rng() % 4); k > 0; --k)
            data[rng() % data.size()] = uint8_t(rng());
        // About a third of the files are also cut to a random shorter length, down to nothing.
        if (rng() % 3 == 0)
            data.resize(rng() % data.size());
        uint32_t format, levels;
        Coord2u dims;
        if (!ImgOtexProbe(data.data(), data.size(), &format, &dims, &levels))
            continue;
        // The image is allocated from what the probe reported, not from the source, so a file
        // whose mutated header still passes is read into an image of the size it claims.
        ImgLevelTable bits = ImgMemAlloc(format, dims, levels, nullptr);
        // The result is ignored: a mutated file may be read or refused, and what counts is which
        // memory is touched.
        ImgOtexRead(data.data(), data.size(), format, dims, levels, bits, nullptr);
        ImgMemFree(bits);
    }
}

}  // namespace
