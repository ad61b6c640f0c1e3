/*
 * Builds small compressed files in memory, expands them and checks the new levels against ones
 * computed here with the scaler and the block coder. MakeFile supplies the input, and Decode reads
 * a file back into a Decoded, which owns the levels. The expansion runs both in a single call and
 * one step per call, and the two must give the same bytes. The last test covers the GrImage entry
 * points that expansion relies on: the choice of a writer by extension and the refusal of empty
 * data.
 */
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgDxtLevel.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgOtex.h"
#include "Engine/Gr/Img/ImgScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Bytes in one row of blocks. Adding 3 rounds a partial block up, so a DXT5 level one pixel wide
// still has a row of one 16-byte block.
size_t Pitch(uint32_t format, Coord2u dims) {
    return size_t((dims.x + 3) / 4) * ImgFmtGetBlockBytes(format);
}

// A smooth test picture with alpha, compressed into the first `levels` levels.
std::vector<uint8_t> MakeFile(uint32_t format, Coord2u dims, uint32_t levels) {
    ImgLevelTable image = ImgMemAlloc(format, dims, levels, nullptr);
    // Each level is drawn from the formula at its own size, not scaled from level 0, so a provided
    // level 1 can be told from a resampled one.
    for (uint32_t n = 0; n < levels; ++n) {
        const Coord2u d = ImgCalcLevelDims(dims, n);
        std::vector<uint32_t> argb(size_t(d.x) * d.y);
        for (uint32_t y = 0; y < d.y; ++y)
            for (uint32_t x = 0; x < d.x; ++x)
                argb[size_t(y) * d.x + x] = uint32_t(128 + 120 * std::sin(x * 0.1)) << 24 |
                                            (x * 255 / d.x) << 16 | (y * 255 / d.y) << 8 | ((x ^ y) & 0xFF);
        ImgDxtEncodeLevel(image[n], Pitch(format, d), argb.data(), 4 * d.x, format, d);
    }
    TArray<uint8_t> out;
    EXPECT_EQ(ImgOtexWrite(image, format, dims, levels, OTEX_SIGNATURE, &out), 1u);
    ImgMemFree(image);
    return std::vector<uint8_t>(out.begin(), out.end());
}

struct Decoded {
    ImgLevelTable bits = nullptr;
    uint32_t format = 0, levels = 0;
    Coord2u dims = {};
    ~Decoded() { GrImageFree(bits); }
};

// ASSERT_EQ needs a void function, hence the out parameter. A failure leaves this function alone
// and the caller goes on, with levels still 0.
void Decode(const TArray<uint8_t>& file, Decoded* image) {
    ASSERT_EQ(GrImageReadMemory(file.Count(), file.Ptr(), &image->bits, nullptr, &image->format, &image->dims,
                                &image->levels),
              1u);
}

TEST(ImgOtexExpand, OneLevelDxt5BecomesTheFullChain) {
    const std::vector<uint8_t> file = MakeFile(GR_FORMAT_DXT5, {256, 128}, 1);
    TArray<uint8_t> out;
    ASSERT_EQ(ImgOtexExpand(file.data(), file.size(), &out, nullptr), 1u);
    Decoded result;
    Decode(out, &result);
    // The longer side sets the count: 256, 128, 64 and so on down to 1 are nine levels.
    ASSERT_EQ(result.levels, 9u);
    EXPECT_EQ(result.format, uint32_t(GR_FORMAT_DXT5));

    // Each new level is the level above resampled in A8R8G8B8 (sharpness 1)
    // and compressed again; level 0 keeps its blocks.
    Decoded original;
    TArray<uint8_t> in;
    in.Add(file.data(), unsigned(file.size()));
    Decode(in, &original);
    // The reference is the decoded input, not the picture MakeFile compressed, because writing
    // that file may already have replaced blocks.
    EXPECT_EQ(0, memcmp(result.bits[0], original.bits[0], ImgCalcFormatLevelSize(GR_FORMAT_DXT5, {256, 128}, 0)));
    Coord2u dims = {256, 128};
    std::vector<uint32_t> above(size_t(dims.x) * dims.y);
    ImgDxtDecodeLevel(above.data(), 4 * dims.x, original.bits[0], Pitch(GR_FORMAT_DXT5, dims), GR_FORMAT_DXT5,
                      dims);
    for (uint32_t level = 1; level < 9; ++level) {
        const Coord2u d = ImgCalcLevelDims({256, 128}, level);
        std::vector<uint32_t> scaled(size_t(d.x) * d.y);
        ImgScaleImage(scaled.data(), d, above.data(), dims, 1.0f);
        std::vector<uint8_t> blocks(ImgCalcFormatLevelSize(GR_FORMAT_DXT5, d, 0));
        ImgDxtEncodeLevel(blocks.data(), Pitch(GR_FORMAT_DXT5, d), scaled.data(), 4 * d.x, GR_FORMAT_DXT5, d);
        // Compared as pixels: the file's passes may store a solid block as a
        // different block of the same colour.
        std::vector<uint32_t> want(scaled.size()), got(scaled.size());
        ImgDxtDecodeLevel(want.data(), 4 * d.x, blocks.data(), Pitch(GR_FORMAT_DXT5, d), GR_FORMAT_DXT5, d);
        ImgDxtDecodeLevel(got.data(), 4 * d.x, result.bits[level], Pitch(GR_FORMAT_DXT5, d), GR_FORMAT_DXT5, d);
        EXPECT_EQ(got, want) << level;
        // The next level is scaled from these uncompressed pixels, as ExpandResample does in its
        // working copy. Decoding the new blocks instead would add a compression error at each
        // level and the results would differ.
        above = scaled;
        dims = d;
    }
}

TEST(ImgOtexExpand, StepsOneCallAtATime) {
    const std::vector<uint8_t> file = MakeFile(GR_FORMAT_DXT1, {64, 16}, 1);
    TArray<uint8_t> once;
    ASSERT_EQ(ImgOtexExpand(file.data(), file.size(), &once, nullptr), 1u);

    TArray<uint8_t> stepped;
    OtexExpandRec* job = nullptr;
    int calls = 0;
    uint32_t result;
    do {
        // A result of 1 also means that steps remain, so the loop watches the job pointer, which
        // the last call clears.
        result = ImgOtexExpand(file.data(), file.size(), &stepped, &job);
        ++calls;
    } while (job);
    EXPECT_EQ(result, 1u);
    // Decode, working copy, 6 resampled and 6 compressed levels, write.
    EXPECT_EQ(calls, 1 + 1 + 6 + 6 + 1);
    ASSERT_EQ(stepped.Count(), once.Count());
    EXPECT_EQ(0, memcmp(stepped.Ptr(), once.Ptr(), once.Count()));
}

// 32 x 32 has six levels. The file provides two, so resampling has to start from level 1 and make
// levels 2 to 5.
TEST(ImgOtexExpand, FilesWithSeveralLevelsKeepThemAndFillTheRest) {
    const std::vector<uint8_t> file = MakeFile(GR_FORMAT_DXT3, {32, 32}, 2);
    TArray<uint8_t> out;
    ASSERT_EQ(ImgOtexExpand(file.data(), file.size(), &out, nullptr), 1u);
    Decoded result;
    Decode(out, &result);
    EXPECT_EQ(result.levels, 6u);
    TArray<uint8_t> in;
    in.Add(file.data(), unsigned(file.size()));
    Decoded original;
    Decode(in, &original);
    ASSERT_EQ(original.levels, 2u);
    for (uint32_t level = 0; level < 2; ++level)
        EXPECT_EQ(0, memcmp(result.bits[level], original.bits[level],
                            ImgCalcFormatLevelSize(GR_FORMAT_DXT3, {32, 32}, level)));
}

TEST(ImgOtexExpand, UndecodableDataFailsAndFreesTheJob) {
    std::vector<uint8_t> file = MakeFile(GR_FORMAT_DXT5, {16, 16}, 1);
    file[8] = 0;  // zero width
    file[9] = 0;
    TArray<uint8_t> out;
    OtexExpandRec* job = nullptr;
    EXPECT_EQ(ImgOtexExpand(file.data(), file.size(), &out, &job), 0u);
    // The failing step is the first one, so the job is made, freed and cleared within a single
    // call, and the caller has nothing left to release.
    EXPECT_EQ(job, nullptr);
    // The signature is right and the 22 bytes exceed the 20 of a file header and a level header,
    // but " but" stands where the FourCC belongs.
    const char junk[] = "OTEX but nothing else";
    EXPECT_EQ(ImgOtexExpand(junk, sizeof(junk), &out, nullptr), 0u);
}

TEST(GrImage, WriterIsChosenByExtension) {
    ImgLevelTable image = GrImageAlloc(GR_FORMAT_DXT1, {4, 4}, 1, nullptr);
    memset(image[0], 0, 8);
    TArray<uint8_t> out;
    struct Case {
        const char* path;
        uint32_t result;
        char signature;
    };
    // A bare extension, mixed case, a dot in a directory name and a name that is all extension
    // must work. "otexx" must not match by its beginning.
    const Case cases[] = {{"otex", 1, 'E'}, {"tex.OTTX", 1, 'T'}, {"dir.d/tile.Otex", 1, 'E'},
                          {".ottx", 1, 'T'}, {"picture.bmp", 0, 0},  {"otexx", 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(GrImageWriteMemory(&out, c.path, image, nullptr, GR_FORMAT_DXT1, {4, 4}, 1), c.result) << c.path;
        if (c.result) {
            ASSERT_GE(out.Count(), 4u);
            EXPECT_EQ(char(out[2]), c.signature) << c.path;
        }
    }
    GrImageFree(image);
    // A pointer that is not null shows that the reader clears its output on failure. It is never
    // dereferenced or freed.
    ImgLevelTable bits = reinterpret_cast<ImgLevelTable>(1);
    uint32_t format = 0, levels = 1;
    Coord2u dims = {1, 1};
    EXPECT_EQ(GrImageReadMemory(0, "x", &bits, nullptr, &format, &dims, &levels), 0u);
    EXPECT_EQ(bits, nullptr);
    EXPECT_EQ(format, uint32_t(GR_FORMATS));
}

}  // namespace
