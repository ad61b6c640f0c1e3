// Terrain tile files: conversion of delivered tiles, loading (and the
// conversion on first load), hostile files and the solid white tile.
#include "Engine/Map/Terrain/TrnTile.h"

#include "Base/Os/Posix/ProgramTestUtil.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Base/Services/Riff.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgDds.h"
#include "Engine/Gr/Img/ImgDxt.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgTestUtil.h"
#include "Engine/Map/Terrain/TrnTexTiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Feeds synthetic block-compressed images through tile conversion, loading and the atlas, and
// checks the bytes or records that come back. The helpers build a DDS image from a colour
// function, convert it, and write it to or read it from a temporary archive by file id, so a test
// can compare what is stored before and after a load. Log lines go into a shared list that the
// fixture empties before each test. Expected pixels are worked out from block offsets in the
// tests, apart from the code under test.
std::mutex g_logLock;
std::vector<std::u16string> g_log;

// The sink is a plain function with no context pointer, so captured lines have to go into a global
// list.
void CaptureLog(unsigned, const char16_t text[]) {
    std::lock_guard<std::mutex> lock(g_logLock);
    g_log.emplace_back(text);
}

// Installs the log sink for the length of one test. The archive is a member, so it exists before
// SetUp runs and outlasts TearDown, which removes the sink.
class TrnTileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // archive.
        ASSERT_TRUE(m_archive.Made());
        ASSERT_TRUE(LogAddSink(CaptureLog));
        // The list outlives each fixture object, so lines from the previous test would otherwise
        // be counted in this one.
        Lines().clear();
    }
    void TearDown() override { LogRemoveSink(CaptureLog); }
    static std::vector<std::u16string>& Lines() { return g_log; }
    // Counts lines, not occurrences: a line that holds the part twice still adds one.
    static size_t LinesWith(const std::u16string& part) {
        std::lock_guard<std::mutex> lock(g_logLock);
        size_t n = 0;
        for (const auto& line : g_log)
            n += line.find(part) != std::u16string::npos;
        return n;
    }

    TestDefaultArchive m_archive{"hm-trntile"};
};

// One uniform block's value, in the precision DXT3 stores: four bits of explicit alpha and a 5:6:5
// colour.
struct Texel {
    uint32_t alpha;  // 0..15
    uint16_t color;  // 5:6:5
};
using TexelFn = Texel (*)(uint32_t x, uint32_t y);

// A DXT3 image of side texels whose 4 x 4 blocks are uniform, from fn at
// each block's corner.
std::vector<uint8_t> Dxt3Dds(uint32_t side, TexelFn fn, uint32_t format = GR_FORMAT_DXT3) {
    ImgLevelTable bits = GrImageAlloc(format, {side, side}, 1, nullptr);
    // A DXT1 block is only the 8-byte colour part; DXT3 puts 8 bytes of alpha in front of it.
    const uint32_t blockBytes = format == GR_FORMAT_DXT1 ? 8 : 16;
    for (uint32_t by = 0; by < side / 4; ++by)
        for (uint32_t bx = 0; bx < side / 4; ++bx) {
            // Blocks are row-major. At side 256 a row holds 64 blocks, so block (1, 1) starts at
            // (64 + 1) * 16 = 1040.
            uint8_t* b = bits[0] + (by * (side / 4) + bx) * blockBytes;
            const Texel t = fn(bx * 4, by * 4);
            if (blockBytes == 16) {
                // Each alpha byte covers two texels, so the nibble is doubled: alpha 8 fills the
                // bytes with 0x88, which decodes to 136 of 255.
                memset(b, int(t.alpha | t.alpha << 4), 8);
                b += 8;
            }
            // Both endpoints hold the colour and every index is 0, so all sixteen texels decode to
            // the first endpoint. That stays true and opaque in DXT1, where equal endpoints select
            // the three-colour mode.
            BytePutLe16(b, t.color);
            BytePutLe16(b + 2, t.color);
            BytePutLe32(b + 4, 0);
        }
    TArray<uint8_t> out;
    EXPECT_TRUE(ImgDdsWrite(bits, nullptr, format, {side, side}, 1, &out));
    GrImageFree(bits);
    return std::vector<uint8_t>(out.begin(), out.end());
}

Texel White(uint32_t, uint32_t) {
    return {15, 0xFFFF};
}

// Quadrant 2 (bottom-left) is opaque red on its left half and blue at
// alpha 8 on its right half; the rest is opaque green.
Texel SplitQuadrant(uint32_t x, uint32_t y) {
    // Only x below 128 with y from 128 on gets past this test. With four unlike areas in play, a
    // quadrant taken from the wrong place or turned the wrong way shows up in the pixels.
    if (y < 128 || x >= 128)
        return {15, 0x07E0};
    return x < 64 ? Texel{15, 0xF800} : Texel{8, 0x001F};
}

std::vector<uint8_t> Convert(const std::vector<uint8_t>& raw) {
    TArray<uint8_t> out;
    // The check is non-fatal because gtest's fatal ones need a void function. A failed conversion
    // gives the caller an empty vector, so tests that index into the result check its size first.
    EXPECT_TRUE(TrnTileConvert(uint32_t(raw.size()), raw.data(), &out));
    return std::vector<uint8_t>(out.begin(), out.end());
}

// The fatal checks leave only this helper; the calling test records the failure and carries on.
void WriteId(uint32_t fileId, const std::vector<uint8_t>& bytes) {
    HFile file = FileOpenId(fileId, FILE_OPEN_WRITE | FILE_OPEN_RESIZE, nullptr);
    ASSERT_TRUE(file);
    ASSERT_TRUE(FileWrite(file, bytes.data(), uint32_t(bytes.size())));
    HandleClose(HandleRecOf(file));
}

std::vector<uint8_t> ReadId(uint32_t fileId) {
    HFile file = FileOpenId(fileId, FILE_OPEN_READ, nullptr);
    if (!file)
        return {};
    uint32_t bytes = 0;
    const auto* data = static_cast<const uint8_t*>(FileLockData(file, &bytes));
    // The bytes are copied while the data is locked, so the result does not depend on the file
    // staying open. A file that cannot be opened reads as empty.
    std::vector<uint8_t> out(data, data + bytes);
    FileUnlockData(file, data);
    HandleClose(HandleRecOf(file));
    return out;
}

std::u16string IdPath(uint32_t fileId) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    return path;
}

// The ARGB texels of a DXT3 block run.
std::vector<uint32_t> DecodeBlocks(const uint8_t* blocks, uint32_t count) {
    // Texels come out in block order, not in image rows: texel (x, y) of a block is at block * 16
    // + y * 4 + x. Callers do this arithmetic when they look up a pixel.
    std::vector<uint32_t> out(count * 16);
    for (uint32_t i = 0; i < count; ++i)
        ImgDxtDecodeBlock(&out[i * 16], blocks + 16 * i, IMG_DXT_ALPHA_EXPLICIT, IMG_DXT_COLOR_PLAIN);
    return out;
}

bool IsSolidWhite(const TrnTexTile& tile) {
    if (tile.color != 0xFFFF || !tile.lowDetail || !tile.highDetail)
        return false;
    // Samples sixteen blocks of the 4096 in level 0. The stride of 97 moves across the 64-block
    // rows as well as down: sample 1 is row 1, column 33, and sample 2 is row 3, column 2. The
    // last is block 1455.
    for (uint32_t i = 0; i < 16; ++i) {
        uint32_t px[16];
        ImgDxtDecodeBlock(px, tile.highDetail[0] + 16 * 97 * i, IMG_DXT_ALPHA_EXPLICIT, IMG_DXT_COLOR_PLAIN);
        for (uint32_t p : px)
            if (p != 0xFFFFFFFF)
                return false;
    }
    return true;
}

TEST_F(TrnTileTest, ConvertedFileHoldsBothImagesTheColourAndTheTrailer) {
    const std::vector<uint8_t> file = Convert(Dxt3Dds(256, SplitQuadrant));
    ASSERT_GT(file.size(), 12u);
    const uint8_t* trailer = file.data() + file.size() - 12;
    EXPECT_EQ(memcmp(trailer + 8, "XTTO", 4), 0);
    EXPECT_EQ(ByteGetLe32(trailer + 4), 0u);
    // The first trailer word is the length of the image part and so also the offset of the
    // container: the image is bytes 0 to a, the container runs from a up to the trailer.
    const uint32_t a = ByteGetLe32(trailer);
    uint32_t format = 0, levels = 0;
    Coord2u dims{0, 0};
    ASSERT_TRUE(GrImageReadMemory(a, file.data(), nullptr, nullptr, &format, &dims, &levels));
    EXPECT_EQ(format, uint32_t(GR_FORMAT_DXT3));
    EXPECT_EQ(dims.x, 256u);
    EXPECT_EQ(levels, 9u);
    HRiff riff = RiffOpen(RIFF_OPEN_IN_PLACE, uint32_t(file.size() - 12 - a), file.data() + a);
    ASSERT_TRUE(riff);
    EXPECT_EQ(RiffGetContainerType(riff), uint32_t(RIFF_TYPE_TERRAIN_TILE));
    uint32_t bytes = 0;
    const uint8_t* dds = RiffLockChunk(riff, 1, &bytes);
    ASSERT_TRUE(dds);
    ASSERT_TRUE(GrImageReadMemory(bytes, dds, nullptr, nullptr, &format, &dims, &levels));
    EXPECT_EQ(format, uint32_t(GR_FORMAT_DXT3));
    EXPECT_EQ(dims.x, 128u);
    EXPECT_EQ(dims.y, 128u);
    EXPECT_EQ(levels, 4u);
    RiffUnlockChunk(riff, 1);
    EXPECT_TRUE(RiffLockChunk(riff, 2, &bytes));
    EXPECT_EQ(bytes, 2u);
    RiffUnlockChunk(riff, 2);
    RiffClose(riff);
}

// The low-detail chunk is a DDS file of its own: Pillow reads it as the
// same DXT3 pixels as our reader.
TEST_F(TrnTileTest, LowDetailChunkReadsInPillowAsOurPixels) {
    TEST_NEED(ImgTestPeerAvailable(ImgTestPeer::PILLOW), "Pillow (package python3-pil)");
    const std::vector<uint8_t> file = Convert(Dxt3Dds(256, SplitQuadrant));
    ASSERT_GT(file.size(), TRN_TILE_TRAILER_BYTES);
    const uint32_t a = ByteGetLe32(&file[file.size() - TRN_TILE_TRAILER_BYTES]);
    HRiff riff = RiffOpen(RIFF_OPEN_IN_PLACE, uint32_t(file.size() - 12 - a), file.data() + a);
    ASSERT_TRUE(riff);
    uint32_t bytes = 0;
    const uint8_t* dds = RiffLockChunk(riff, 1, &bytes);
    ASSERT_TRUE(dds);
    // The chunk is copied before it is unlocked and the container closed, as both decoders use it
    // afterwards.
    const std::vector<uint8_t> chunk(dds, dds + bytes);
    RiffUnlockChunk(riff, 1);
    RiffClose(riff);
    ImgTestImage ours;
    ASSERT_TRUE(ImgTestDecodeArgb(chunk, &ours));
    TestTempFolder folder("hm-trntile-pillow");
    ASSERT_TRUE(folder.Made());
    const std::string path = folder.Path("low.dds");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(chunk.data()), std::streamsize(chunk.size()));
    std::vector<ImgTestImage> theirs;
    ASSERT_TRUE(ImgTestPeerDecode(ImgTestPeer::PILLOW, {path}, &theirs));
    ASSERT_EQ(theirs.size(), 1u);
    ASSERT_EQ(theirs[0].dims.x, 128u);
    ASSERT_EQ(theirs[0].dims.y, 128u);
    ASSERT_EQ(ours.argb.size(), theirs[0].argb.size());
    EXPECT_EQ(ImgTestCountMismatches(ours, theirs[0].argb.data(), 128, 1), 0u);
    // Alpha is compared apart from the pixel comparison above and has to match exactly. Counting
    // translucent texels keeps the check from passing on an image that is opaque throughout.
    uint32_t alphaOff = 0, translucent = 0;
    for (size_t i = 0; i < ours.argb.size(); ++i) {
        alphaOff += (ours.argb[i] >> 24) != (theirs[0].argb[i] >> 24);
        translucent += (ours.argb[i] >> 24) < 255;
    }
    EXPECT_EQ(alphaOff, 0u);
    EXPECT_GT(translucent, 0u) << "the fixture's alpha 8 reaches the low-detail image";
}

TEST_F(TrnTileTest, AverageColourOfSolidTiles) {
    struct Case {
        Texel (*fn)(uint32_t, uint32_t);
        uint16_t color;
    };
    // Averaging a uniform tile must give back its own colour bit for bit, so rounding loss at
    // either end of a channel's range would show here. 0xF800 has red at 31 and the other two
    // channels at 0.
    const Case kCases[] = {
        {White, 0xFFFF},
        {[](uint32_t, uint32_t) { return Texel{15, 0xF800}; }, 0xF800},
        {[](uint32_t, uint32_t) { return Texel{15, 0x0000}; }, 0x0000},
    };
    for (const Case& c : kCases) {
        const std::vector<uint8_t> file = Convert(Dxt3Dds(256, c.fn));
        WriteId(0x100, file);
        TrnTexTile tile;
        EXPECT_TRUE(TrnTileLoad(&tile, IdPath(0x100).c_str()));
        EXPECT_EQ(tile.color, c.color);
        TrnTileFree(&tile);
    }
}

TEST_F(TrnTileTest, SubTile15IsQuadrant2TurnedWithQuadrant2OverIt) {
    WriteId(0x101, Convert(Dxt3Dds(256, SplitQuadrant)));
    TrnTexTile tile;
    ASSERT_TRUE(TrnTileLoad(&tile, IdPath(0x101).c_str()));
    // Quadrant 2 of the 64 x 64 level, as the tile's own chain holds it.
    const std::vector<uint32_t> level2 = DecodeBlocks(tile.highDetail[2], 16 * 16);
    // The 64 x 64 level is 16 blocks wide. Quadrant texel (0, 0) is level texel (0, 32), in block
    // row 8, so its index is 8 * 16 * 16 = 2048.
    auto quadrant = [&](uint32_t x, uint32_t y) {
        const uint32_t gx = x, gy = 32 + y;  // quadrant 2 at (0, 32)
        return level2[((gy / 4) * 16 + gx / 4) * 16 + (gy % 4) * 4 + gx % 4];
    };
    // Sub-tile 15's 64 blocks are the last of level 0.
    const std::vector<uint32_t> sub = DecodeBlocks(tile.lowDetail[0] + 15 * 64 * 16, 64);
    int worst = 0;
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x) {
            // A half turn maps x to 31 - x and y to 31 - y, so texel (0, 0) has the quadrant's
            // (31, 31) underneath it.
            const uint32_t under = quadrant(31 - x, 31 - y), over = quadrant(x, y);
            // A sub-tile of level 0 is 32 x 32, so its rows are 8 blocks long, not the 16 used for
            // the tile's own level above.
            const uint32_t got = sub[((y / 4) * 8 + x / 4) * 16 + (y % 4) * 4 + x % 4];
            const uint32_t a = over >> 24;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t o = over >> shift & 255, u = under >> shift & 255;
                // Adding 127 rounds to nearest. Blue 255 at alpha 136 over blue 0 gives 136, and
                // red 0 over red 255 gives 119.
                const int want = int((o * a + u * (255 - a) + 127) / 255);
                worst = std::max(worst, std::abs(int(got >> shift & 255) - want));
            }
        }
    // The blend is re-encoded as DXT3: within a few steps of 5:6:5.
    EXPECT_LE(worst, 24);
    // Not the quadrant over itself unturned: its right half is plain blue.
    const uint32_t right = sub[((16 / 4) * 8 + 28 / 4) * 16];
    // Texel (28, 16) is blue at alpha 136 with the turned quadrant's red half beneath, so red
    // should be near 119. Without the turn there would be blue under blue and no red.
    EXPECT_GT(right >> 16 & 255, 64u) << std::hex << right;
    TrnTileFree(&tile);
}

TEST_F(TrnTileTest, RawTileIsConvertedOnceAndWrittenBack) {
    const std::vector<uint8_t> raw = Dxt3Dds(256, SplitQuadrant);
    WriteId(0x102, raw);
    TrnTexTile tile;
    TrnTileInit(&tile, IdPath(0x102).c_str(), true);
    EXPECT_EQ(LinesWith(u"Bloating terrain texture"), 1u);
    EXPECT_FALSE(IsSolidWhite(tile));
    const std::vector<uint8_t> stored = ReadId(0x102);
    // Conversion on load must store the same bytes as a direct call to the converter.
    EXPECT_EQ(stored, Convert(raw));
    TrnTileFree(&tile);
    // With the list emptied, the second load has to log nothing at all, neither a conversion nor a
    // substitution.
    Lines().clear();
    TrnTileInit(&tile, IdPath(0x102).c_str(), true);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(ReadId(0x102), stored);
    EXPECT_FALSE(IsSolidWhite(tile));
    TrnTileFree(&tile);
}

TEST_F(TrnTileTest, SmallRawTileIsSolidWhiteAndNotRewritten) {
    const std::vector<uint8_t> raw = Dxt3Dds(128, White);
    WriteId(0x103, raw);
    TrnTexTile tile;
    TrnTileInit(&tile, IdPath(0x103).c_str(), true);
    EXPECT_TRUE(IsSolidWhite(tile));
    // A refused tile must not be written back: the solid white substitute lives only in the
    // record, and the stored bytes stay as delivered.
    EXPECT_EQ(ReadId(0x103), raw);
    EXPECT_EQ(LinesWith(u"failed to load.Solid texture substituted."), 1u);
    TrnTileFree(&tile);
}

TEST_F(TrnTileTest, MalformedFilesGiveTheSolidTile) {
    const std::vector<uint8_t> good = Convert(Dxt3Dds(256, SplitQuadrant));
    const uint32_t a = ByteGetLe32(good.data() + good.size() - 12);
    // Replaces only the first trailer word, the image length, in a copy of a good file. Everything
    // else stays valid, so a refusal can only come from that length.
    auto withA = [&](uint32_t value) {
        std::vector<uint8_t> f = good;
        BytePutLe32(f.data() + f.size() - 12, value);
        return f;
    };
    // A converted file around a container of the given low-detail image
    // (none: no chunk) and colour chunk.
    auto withInner = [&](const std::vector<uint8_t>* low, bool withColour) {
        // Image, new container and the good file's trailer are joined in that order. The trailer's
        // length still fits because the image part is unchanged, so the loader gets as far as the
        // container.
        std::vector<uint8_t> f(good.begin(), good.begin() + a);
        HRiff riff = RiffCreate(RIFF_TYPE_TERRAIN_TILE);
        if (low) {
            RiffLockChunkWrite(riff, 1)->Add(low->data(), uint32_t(low->size()));
            RiffUnlockChunkWrite(riff, 1);
        }
        if (withColour) {
            const uint8_t color[2] = {0, 0};
            RiffLockChunkWrite(riff, 2)->Add(color, 2);
            RiffUnlockChunkWrite(riff, 2);
        }
        TArray<uint8_t> bytes;
        RiffSave(riff, &bytes);
        RiffClose(riff);
        f.insert(f.end(), bytes.begin(), bytes.end());
        const uint8_t* trailer = good.data() + good.size() - 12;
        f.insert(f.end(), trailer, trailer + 12);
        return f;
    };
    const std::vector<uint8_t> dxt1 = Dxt3Dds(128, White, GR_FORMAT_DXT1);
    const std::vector<uint8_t> dxt3 = Dxt3Dds(128, White);
    const std::vector<uint8_t> kFiles[] = {
        withA(uint32_t(good.size())),       // the OTTX part past the end
        withA(0xFFFFFFF0u),                 // far past it
        withA(0),                           // no OTTX part
        withA(uint32_t(good.size() - 12)),  // no container
        withA(a + 3),                       // the container misaligned
        {'X', 'T', 'T', 'O'},               // shorter than a trailer
        {0, 0, 0, 0, 0, 0, 0, 0, 'X', 'T', 'T', 'O'},
        withInner(&dxt1, true),   // the low-detail image DXT1
        withInner(nullptr, true),  // no low-detail chunk
        withInner(&dxt3, false),   // no colour chunk
    };
    // All entries go through the same file id in turn, and the index in the message tells which
    // one failed.
    for (size_t i = 0; i < std::size(kFiles); ++i) {
        WriteId(0x104, kFiles[i]);
        TrnTexTile tile;
        EXPECT_FALSE(TrnTileLoad(&tile, IdPath(0x104).c_str())) << i;
        EXPECT_TRUE(IsSolidWhite(tile)) << i;
        TrnTileFree(&tile);
    }
}

TEST_F(TrnTileTest, DiskPathInAMapLoadedByFileIdIsNeitherReadNorWritten) {
    TestTempFolder folder("hm-trntile-disk");
    ASSERT_TRUE(folder.Made());
    const std::string path = folder.Path("tile.dds");
    const std::vector<uint8_t> raw = Dxt3Dds(256, SplitQuadrant);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(raw.data()), std::streamsize(raw.size()));
    const std::u16string name(path.begin(), path.end());
    TrnTexTile tile;
    TrnTileInit(&tile, name.c_str(), true);
    EXPECT_TRUE(IsSolidWhite(tile));
    // The absence of a conversion line shows that the raw tile was refused by its name before its
    // contents counted; the byte comparison below shows that the disk file was left alone.
    EXPECT_EQ(LinesWith(u"Bloating"), 0u);
    EXPECT_EQ(LinesWith(u"failed to load.Solid texture substituted."), 1u);
    const std::string after = TestReadFile(path);
    EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.end()), raw);
    TrnTileFree(&tile);
    // A map loaded from a disk file may name its tiles by path.
    TrnTileInit(&tile, name.c_str(), false);
    // The same path loads once fileIdsOnly is false, so the refusal above came from the flag and
    // not from the file.
    EXPECT_FALSE(IsSolidWhite(tile));
    TrnTileFree(&tile);
}

TEST_F(TrnTileTest, AtlasImageHoldsEachTileInItsSlotBesideTheBlankTile) {
    WriteId(0x105, Dxt3Dds(256, SplitQuadrant));
    TrnTexTiles tiles;
    TrnTexTilesSet(&tiles, {IdPath(0x105), u"missing"}, true);
    ASSERT_TRUE(tiles.atlasImage);
    // 2 tiles: 2 x 2 slots; slot 0 blank, tile 0 in slot 1, tile 1 (solid
    // white, its file refused) in slot 2, and the spare slot 3 blank too.
    const Coord2u dims = TrnTexTilesAtlasDims(tiles);
    ASSERT_EQ(dims.x, 512u);
    ASSERT_EQ(dims.y, 512u);
    const uint8_t kBlank[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x84, 0x10, 0x84, 0, 0, 0, 0};
    for (uint32_t level = 0; level < TRN_ATLAS_LEVELS; ++level) {
        // Measured in blocks: a 256-texel slot is 64 blocks wide at level 0 and halves with each
        // level. An atlas row spans two slots, so at level 0 the pitch is 2 * 64 * 16 = 2048
        // bytes.
        const uint32_t slot = 64 >> level, pitch = 2 * slot * 16;
        const uint8_t* atlas = tiles.atlasImage[level];
        for (uint32_t row = 0; row < slot; ++row) {
            for (uint32_t col = 0; col < slot; ++col) {
                // Slot 0 is the top left and slot 3 the bottom right, one slot across and one
                // down.
                ASSERT_EQ(memcmp(atlas + row * pitch + col * 16, kBlank, 16), 0) << level;
                ASSERT_EQ(memcmp(atlas + (slot + row) * pitch + (slot + col) * 16, kBlank, 16), 0) << level;
            }
            // The tile's block rows are half as long as the atlas's, so the two are compared a row
            // at a time, each with its own stride.
            EXPECT_EQ(memcmp(atlas + row * pitch + slot * 16, tiles.list[0]->highDetail[level] + row * slot * 16,
                             slot * 16),
                      0)
                << level << " " << row;
            EXPECT_EQ(memcmp(atlas + (slot + row) * pitch, tiles.list[1]->highDetail[level] + row * slot * 16,
                             slot * 16),
                      0)
                << level << " " << row;
        }
    }
    // Slot 1 begins halfway across the atlas and slot 2 halfway down, hence 0.5 in u for the first
    // tile and in v for the second.
    EXPECT_FLOAT_EQ(tiles.list[0]->atlasU, 0.5f);
    EXPECT_FLOAT_EQ(tiles.list[1]->atlasV, 0.5f);
    TrnTexTilesFree(&tiles);
}

TEST_F(TrnTileTest, SolidTile) {
    TrnTexTile tile;
    TrnTileInitSolid(&tile);
    EXPECT_EQ(tile.name, u"SolidWhite");
    EXPECT_TRUE(IsSolidWhite(tile));
    // IsSolidWhite decodes only the high-detail image. Level 3 of the low-detail one is 16 x 16
    // texels, which is 16 blocks, one for each sub-tile.
    const std::vector<uint32_t> low = DecodeBlocks(tile.lowDetail[3], 16);
    for (uint32_t p : low)
        EXPECT_EQ(p, 0xFFFFFFFFu);
    TrnTileFree(&tile);
}

// Mask 6 sets two opposite corners and needs two codes, quadrant 1 turned and then quadrant 1 as
// it is. Mask 15 does the same with quadrant 2, the pair whose blend the sub-tile 15 test checks.
// Mask 12 is the bottom edge and needs a single code.
TEST(TrnTileMask, CodesOfTheCornerMasks) {
    EXPECT_EQ(TrnTileGetMaskCodes(0).first, 0x8000);
    EXPECT_EQ(TrnTileGetMaskCodes(6).first, 0x8001);
    EXPECT_EQ(TrnTileGetMaskCodes(6).second, 1);
    EXPECT_EQ(TrnTileGetMaskCodes(15).first, 0x8002);
    EXPECT_EQ(TrnTileGetMaskCodes(15).second, 2);
    EXPECT_EQ(TrnTileGetMaskCodes(12).second, -1);
}

}  // namespace
