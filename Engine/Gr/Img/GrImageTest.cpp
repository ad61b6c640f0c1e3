// The renderer's image entry points: which reader the probe chain picks,
// palettes kept or converted away, the writer chosen by extension, disk
// files and cube maps.
#include "Engine/Gr/Img/GrImage.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Gr/Img/ImgDds.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <tuple>
#include <vector>

namespace {

// Owns the decoded image: the destructor frees bits, so a copy would free them twice. The palette
// is not freed on its own. Declared inside a loop, it releases the image at the end of each pass,
// also when an ASSERT leaves the test early. A failed read leaves bits null, and that null is what
// GrImageFree then gets.
struct Decoded {
    ImgLevelTable bits = nullptr;
    uint32_t* palette = nullptr;
    uint32_t format = 0;
    Coord2u dims{};
    uint32_t levels = 0;
    ~Decoded() { GrImageFree(bits); }
};

// An 8-bit image written with the extension, palette entry 5 of the given
// alpha.
TArray<uint8_t> WritePaletted(const char* extension, uint32_t alpha5) {
    uint32_t* palette;
    ImgLevelTable image = GrImageAlloc(GR_FORMAT_P8, {4, 2}, 1, &palette);
    // An opaque grey ramp. Entry 5 is replaced below, so its alpha alone decides whether the
    // palette counts as translucent.
    for (uint32_t i = 0; i < 256; ++i)
        palette[i] = 0xFF000000 | i * 0x010101;
    palette[5] = alpha5 << 24 | 0x123456;
    // The first pixel uses entry 5, which lets the tests check that entry by looking at the first
    // pixel.
    const uint8_t pixels[8] = {5, 1, 2, 3, 4, 5, 6, 7};
    memcpy(image[0], pixels, 8);
    TArray<uint8_t> file;
    // An EXPECT, because the fatal ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(GrImageWriteMemory(&file, extension, image, palette, GR_FORMAT_P8, {4, 2}, 1)) << extension;
    GrImageFree(image);
    return file;
}

TEST(GrImageTest, PalettesAreKeptOrConvertedAway) {
    struct Case {
        const char* extension;
        uint32_t alpha5;
        uint32_t converted;  // the format when the palette is not asked for
    };
    // Only the tga case has a translucent entry (alpha 0x80), so it alone must convert to
    // A8R8G8B8; the opaque palettes fall to R8G8B8.
    const Case cases[] = {
        {"bmp", 0xFF, GR_FORMAT_R8G8B8}, {"pcx", 0xFF, GR_FORMAT_R8G8B8},
        {"tga", 0x80, GR_FORMAT_A8R8G8B8}, {"psd", 0xFF, GR_FORMAT_R8G8B8},
    };
    for (const Case& c : cases) {
        const TArray<uint8_t> file = WritePaletted(c.extension, c.alpha5);
        Decoded kept;
        // Asking for the palette keeps the indices as they are: the format stays P8 and the first
        // byte is still index 5.
        ASSERT_TRUE(GrImageReadMemory(file.Count(), file.Ptr(), &kept.bits, &kept.palette, &kept.format, &kept.dims,
                                      &kept.levels));
        EXPECT_EQ(kept.format, uint32_t(GR_FORMAT_P8)) << c.extension;
        ASSERT_TRUE(kept.palette);
        EXPECT_EQ(kept.palette[5], c.alpha5 << 24 | 0x123456) << c.extension;
        EXPECT_EQ(kept.bits[0][0], 5);

        Decoded converted;
        // The null palette output is what triggers the conversion.
        ASSERT_TRUE(GrImageReadMemory(file.Count(), file.Ptr(), &converted.bits, nullptr, &converted.format,
                                      &converted.dims, &converted.levels));
        EXPECT_EQ(converted.format, c.converted) << c.extension;
        const uint8_t* first = converted.bits[0];
        // Both target formats store blue, green, red in ascending bytes, so 0x56, 0x34, 0x12 join
        // to 0x123456 whether a pixel takes three or four bytes.
        EXPECT_EQ(first[0] | first[1] << 8 | first[2] << 16, 0x123456) << c.extension;

        // Only the format: no bits, the same answer.
        uint32_t format;
        ASSERT_TRUE(GrImageReadMemory(file.Count(), file.Ptr(), nullptr, nullptr, &format, nullptr, nullptr));
        EXPECT_EQ(format, c.converted) << c.extension;
    }
}

TEST(GrImageTest, ProbeChainPicksTheReader) {
    struct Case {
        const char* extension;
        uint32_t format;
        uint32_t levels;
    };
    // Each format is one that the writer takes and its reader gives back unchanged. The dds and
    // dcx cases carry the full 8 x 8 chain (8, 4, 2, 1); the others carry one level.
    const Case cases[] = {
        {"dds", GR_FORMAT_X8R8G8B8, 4}, {"bmp", GR_FORMAT_X8R8G8B8, 1}, {"dcx", GR_FORMAT_R8G8B8, 4},
        {"pcx", GR_FORMAT_R8G8B8, 1},   {"psd", GR_FORMAT_R8G8B8, 1},   {"tga", GR_FORMAT_R8G8B8, 1},
    };
    for (const Case& c : cases) {
        const uint32_t format = c.format;
        ImgLevelTable image = GrImageAlloc(format, {8, 8}, c.levels, nullptr);
        // Level i is filled with the byte 40 + i, so a level read from the wrong place shows up.
        // For R8G8B8, level 0 takes 3 * 8 * 8 = 192 bytes and level 3 takes 3.
        for (uint32_t i = 0; i < c.levels; ++i)
            memset(image[i], int(40 + i), ImgFmtGetBitCount(format) / 8 * (8 >> i) * (8 >> i));
        TArray<uint8_t> file;
        ASSERT_TRUE(GrImageWriteMemory(&file, c.extension, image, nullptr, format, {8, 8}, c.levels)) << c.extension;
        GrImageFree(image);
        Decoded d;
        ASSERT_TRUE(GrImageReadMemory(file.Count(), file.Ptr(), &d.bits, nullptr, &d.format, &d.dims, &d.levels));
        EXPECT_EQ(d.format, format) << c.extension;
        EXPECT_EQ(d.levels, c.levels) << c.extension;
        // The last level is the one furthest into the file: with four levels its byte must be 43.
        EXPECT_EQ(d.bits[c.levels - 1][0], 40 + c.levels - 1) << c.extension;
    }
    Decoded none;
    // A stale value, to prove that a failed read overwrites the format instead of leaving it
    // alone.
    none.format = 7;
    EXPECT_FALSE(GrImageReadMemory(3, "abc", &none.bits, &none.palette, &none.format, &none.dims, &none.levels));
    EXPECT_EQ(none.format, uint32_t(GR_FORMATS));
    EXPECT_EQ(none.bits, nullptr);
}

TEST(GrImageTest, WriterIsChosenByExtension) {
    ImgLevelTable image = GrImageAlloc(GR_FORMAT_X8R8G8B8, {4, 4}, 1, nullptr);
    memset(image[0], 0x40, 64);
    struct Case {
        const char* name;
        uint8_t first;  // the file's first byte; 0: no writer
    };
    // Covers case, a dot in a folder name, a bare extension and names without a writer. The rle
    // writer's output starts with 'B' like a bmp, and raw starts with the pixel bytes themselves.
    const Case cases[] = {
        {"shot.JPG", 0xFF}, {"shot.jpg", 0xFF}, {"tga", 0}, {".tga", 0}, {"a.b/shot.dds", 'D'},
        {"shot", 0},        {"x.BMP", 'B'},     {"x.rle", 'B'}, {"x.raw", 0x40}, {"x.png", 0},
    };
    for (const Case& c : cases) {
        TArray<uint8_t> out;
        const uint32_t result = GrImageWriteMemory(&out, c.name, image, nullptr, GR_FORMAT_X8R8G8B8, {4, 4}, 1);
        EXPECT_EQ(result != 0, c.first != 0) << c.name;
        // The first byte is looked at only after success, since a refused image need not leave any
        // bytes in out.
        if (result) {
            EXPECT_EQ(out[0], c.first) << c.name;
        }
    }
    GrImageFree(image);
    // The TGA writer takes no X8R8G8B8, but it is reached through both forms.
    ImgLevelTable rgb = GrImageAlloc(GR_FORMAT_R8G8B8, {4, 4}, 1, nullptr);
    memset(rgb[0], 1, 48);
    for (const char* name : {"tga", ".tga", "a.TGA"}) {
        TArray<uint8_t> out;
        EXPECT_TRUE(GrImageWriteMemory(&out, name, rgb, nullptr, GR_FORMAT_R8G8B8, {4, 4}, 1)) << name;
    }
    GrImageFree(rgb);
}

TEST(GrImageTest, DiskFilesRoundTrip) {
    TestTempFolder folder;
    // Five pixels make a row of 15 bytes, which is no multiple of four, so row padding added by a
    // writer or reader would show in the comparison. The whole image is 15 * 3 = 45 bytes.
    ImgLevelTable image = GrImageAlloc(GR_FORMAT_R8G8B8, {5, 3}, 1, nullptr);
    for (uint32_t i = 0; i < 45; ++i)
        image[0][i] = uint8_t(i * 5);
    const std::u16string path = TestWide(folder.Path("shot.tga"));
    ASSERT_TRUE(GrImageWriteFile(path.c_str(), image, nullptr, GR_FORMAT_R8G8B8, {5, 3}, 1));
    Decoded d;
    ASSERT_TRUE(GrImageReadFile(path.c_str(), &d.bits, nullptr, &d.format, &d.dims, &d.levels));
    EXPECT_EQ(d.format, uint32_t(GR_FORMAT_R8G8B8));
    EXPECT_EQ(0, memcmp(d.bits[0], image[0], 45));
    // No writer takes gif, so the call must fail and leave no content at that path.
    EXPECT_FALSE(GrImageWriteFile(TestWide(folder.Path("shot.gif")).c_str(), image, nullptr, GR_FORMAT_R8G8B8,
                                  {5, 3}, 1));
    EXPECT_TRUE(TestReadFile(folder.Path("shot.gif")).empty());
    Decoded missing;
    EXPECT_FALSE(GrImageReadFile(TestWide(folder.Path("none.tga")).c_str(), &missing.bits, nullptr,
                                 &missing.format, &missing.dims, &missing.levels));
    GrImageFree(image);
}

// A loader on the game thread opens a stored image and steps until its
// background read has arrived, never waiting on the disk.
TEST(GrImageTest, StoredImageIsDecodedOnceItsBackgroundReadArrives) {
    TestDefaultArchive archive;
    ASSERT_TRUE(archive.Made());
    ImgLevelTable image = GrImageAlloc(GR_FORMAT_R8G8B8, {5, 3}, 1, nullptr);
    for (uint32_t i = 0; i < 45; ++i)
        image[0][i] = uint8_t(i * 7);
    TArray<uint8_t> tga;
    ASSERT_TRUE(GrImageWriteMemory(&tga, "tga", image, nullptr, GR_FORMAT_R8G8B8, {5, 3}, 1));
    // Content that no reader accepts. It must end in 0, which a stepping loader has to tell apart
    // from GR_IMAGE_READ_PENDING.
    const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
    constexpr uint32_t kImageId = 0x3456, kJunkId = 0x3457;
    // The casts give both tuples the same type, which the braced list needs in order to be
    // iterated.
    for (auto [id, bytes, count] : {std::tuple{kImageId, static_cast<const uint8_t*>(tga.Ptr()), uint32_t(tga.Count())},
                                    std::tuple{kJunkId, junk, uint32_t(sizeof(junk))}}) {
        HFile file = FileOpenId(id, FILE_OPEN_WRITE, nullptr);
        ASSERT_TRUE(file);
        ASSERT_TRUE(FileWrite(file, bytes, count));
        // The written file is closed before the same id is opened for reading below.
        HandleClose(HandleRecOf(file));
    }
    // Steps until the content is there; a step that finds it decodes it.
    auto readStepping = [](uint32_t id, Decoded* d) {
        HFile file = FileOpenId(id, FILE_OPEN_READ, nullptr);
        EXPECT_TRUE(file);
        // Starting as pending lets the loop run. If the open fails, the value stays pending and
        // matches neither the 1 nor the 0 expected by the callers.
        uint32_t result = GR_IMAGE_READ_PENDING;
        // The step limit turns content that never arrives into a failed test instead of an endless
        // loop.
        for (int step = 0; file && step < 1000000 && result == GR_IMAGE_READ_PENDING; ++step) {
            result = GrImageReadOpenFile(file, false, &d->bits, nullptr, &d->format, &d->dims, &d->levels);
            if (result == GR_IMAGE_READ_PENDING) {
                // A pending step must reset the outputs, so a caller never sees a half-made image.
                EXPECT_EQ(d->bits, nullptr);
                std::this_thread::yield();
            }
        }
        // Closing stays with the caller of GrImageReadOpenFile, whatever the result was.
        if (file)
            HandleClose(HandleRecOf(file));
        return result;
    };
    Decoded d;
    // Compared with 1 exactly: the pending answer is 2, which a plain truth test would take for
    // success.
    ASSERT_EQ(readStepping(kImageId, &d), 1u);
    EXPECT_EQ(d.format, uint32_t(GR_FORMAT_R8G8B8));
    EXPECT_EQ(d.dims.x, 5u);
    EXPECT_EQ(0, memcmp(d.bits[0], image[0], 45));
    Decoded bad;
    EXPECT_EQ(readStepping(kJunkId, &bad), 0u);
    EXPECT_EQ(bad.bits, nullptr);
    // Asked to wait, the step decodes at once; so does the path form.
    HFile file = FileOpenId(kImageId, FILE_OPEN_READ, nullptr);
    ASSERT_TRUE(file);
    Decoded waited;
    EXPECT_EQ(GrImageReadOpenFile(file, true, &waited.bits, nullptr, &waited.format, &waited.dims, &waited.levels),
              1u);
    HandleClose(HandleRecOf(file));
    EXPECT_EQ(0, memcmp(waited.bits[0], image[0], 45));
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(kImageId, path);
    Decoded byPath;
    EXPECT_TRUE(GrImageReadFile(path, &byPath.bits, nullptr, &byPath.format, &byPath.dims, &byPath.levels));
    EXPECT_EQ(0, memcmp(byPath.bits[0], image[0], 45));
    GrImageFree(image);
}

TEST(GrImageTest, CubeMapsFromDds) {
    const Coord2u dims = {4, 4};
    // The texels are not set, as only the sizes and one byte planted later are checked.
    ImgLevelTable face = GrImageAlloc(GR_FORMAT_A8R8G8B8, dims, 0, nullptr);
    TArray<uint8_t> file;
    ASSERT_TRUE(ImgDdsWrite(face, nullptr, GR_FORMAT_A8R8G8B8, dims, 3, &file));
    GrImageFree(face);
    ImgCubeTable cube;
    uint32_t format, levels;
    Coord2u cubeDims;
    // The file still describes a single flat image, so the cube reader must refuse it.
    EXPECT_FALSE(GrImageReadCubeMemory(file.Count(), file.Ptr(), &cube, &format, &cubeDims, &levels));
    // A DDS file opens with a 4-byte magic and a 124-byte header, 128 in all. The rest is one
    // face's chain: 64 + 16 + 4 = 84 bytes.
    const unsigned chain = file.Count() - 128;
    std::vector<uint8_t> f(file.begin(), file.end());
    for (uint32_t i = 1; i < 6; ++i)
        f.insert(f.end(), f.begin() + 128, f.begin() + 128 + chain);
    // Marks the first byte of the last face, at 128 + 5 * 84 = 548, to show that faces are read in
    // file order, each with its full chain.
    f[128 + 5 * chain] = 0x77;
    // The second capabilities word of the header, low byte first.
    f[112] = 0x00, f[113] = 0xFE;  // cube map with every face
    ASSERT_TRUE(GrImageReadCubeMemory(f.size(), f.data(), &cube, &format, &cubeDims, &levels));
    EXPECT_EQ(levels, 3u);
    // Indexed by face, then level, then byte.
    EXPECT_EQ(cube[5][0][0], 0x77);
    // One call on the face table releases the whole cube.
    GrImageFree(reinterpret_cast<ImgLevelTable>(cube));
}

}  // namespace

namespace {

TEST(GrImageLevels, TheFullChainEndsAtOneByOne) {
    struct Case {
        Coord2u dims;
        uint32_t levels;
    };
    // The larger side decides, halving with the remainder dropped: 5 x 3 goes 5, 2, 1 and has
    // three levels, while 1 x 1024 halves ten times and has eleven.
    const Case kCases[] = {{{1, 1}, 1}, {{2, 1}, 2}, {{256, 256}, 9}, {{64, 32}, 7}, {{5, 3}, 3}, {{1, 1024}, 11}};
    for (const Case& c : kCases)
        EXPECT_EQ(GrImageCalcLevels(c.dims), c.levels) << c.dims.x << " x " << c.dims.y;
}

}  // namespace
