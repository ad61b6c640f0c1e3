// Image files against independent implementations: files ImageMagick and
// Pillow wrote (committed fixtures, made by TestData/Files/make-fixtures.sh)
// decode here to the pixels they were made from, and files our writers make
// decode there to the pixels we wrote (skipped where the tool is absent).
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgTestUtil.h"

#include "Base/Os/Posix/ProgramTestUtil.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

namespace {

// Pixels equal; colour only where both are opaque (the tools disagree on the
// colour kept under transparent pixels).
void ExpectSamePixels(const ImgTestImage& got, const ImgTestImage& want, uint32_t tolerance, const char* what) {
    ASSERT_EQ(got.dims.x, want.dims.x) << what;
    ASSERT_EQ(got.dims.y, want.dims.y) << what;
    uint32_t bad = 0;
    for (size_t i = 0; i < got.argb.size() && bad < 5; ++i) {
        const uint32_t a = got.argb[i], b = want.argb[i];
        const bool opaque = (a >> 24) == 255 && (b >> 24) == 255;
        for (uint32_t shift = 0; shift < 32; shift += 8) {
            if (shift < 24 && !opaque)
                continue;
            const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
            if (uint32_t(d < 0 ? -d : d) > tolerance) {
                ADD_FAILURE() << what << ": pixel " << i << " is " << std::hex << a << ", expected " << b;
                ++bad;
                break;
            }
        }
    }
}

struct Fixture {
    const char* file;
    const char* expected;  // the PNG it was made from (or decoded to)
    uint32_t tolerance;
};

const Fixture kFixtures[] = {
    {"Files/im24.bmp", "Files/src.png", 0},      {"Files/im8.bmp", "Files/srcq.png", 0},
    {"Files/im_rle8.bmp", "Files/srcq.png", 0},  {"Files/im32a.bmp", "Files/srca.png", 0},
    {"Files/pil24.bmp", "Files/src.png", 0},     {"Files/pil8.bmp", "Files/srcq.png", 0},
    {"Files/im_rle.tga", "Files/srca.png", 0},   {"Files/pil.tga", "Files/src.png", 0},
    {"Files/pil8.tga", "Files/srcq.png", 0},     {"Files/pil_grey.tga", "Files/srcg.png", 0},
    {"Files/pil_rle.tga", "Files/srca.png", 0},  {"Files/im.pcx", "Files/src.png", 0},
    {"Files/im8.pcx", "Files/srcq.png", 0},
    {"Files/im.dcx", "Files/src.png", 0},        {"Files/im.psd", "Files/srca.png", 0},
    {"Files/im_rgb.psd", "Files/src.png", 0},    {"Files/im.dds", "Files/srca.png", 0},
    // Interpolated DXT colours round differently by one.
    {"Files/im_dxt5.dds", "Files/im_dxt5.png", 1},
};

// Pillow pads odd PCX lines to an even length; lines longer than the image
// are refused.
TEST(ImgFileInteropTest, PaddedPcxLinesAreRefused) {
    for (const char* name : {"Files/pil.pcx", "Files/pil8.pcx"}) {
        const std::vector<uint8_t> file = ImgTestReadData(name);
        ASSERT_FALSE(file.empty()) << name;
        ImgTestImage got;
        EXPECT_FALSE(ImgTestDecodeArgb(file, &got)) << name;
    }
}

TEST(ImgFileInteropTest, FilesOtherToolsWroteReadHere) {
    for (const Fixture& f : kFixtures) {
        const std::vector<uint8_t> file = ImgTestReadData(f.file);
        ASSERT_FALSE(file.empty()) << f.file;
        ImgTestImage want, got;
        ASSERT_TRUE(ImgTestLoadFixture(f.expected, &want)) << f.expected;
        ASSERT_TRUE(ImgTestDecodeArgb(file, &got)) << f.file;
        ExpectSamePixels(got, want, f.tolerance, f.file);
    }
}

// An image of the format with every channel varied, as A8R8G8B8 after a
// round trip through the format (so that what we write is exactly what the
// format can hold).
struct Written {
    ImgTestImage expected;
    std::string path;
};

ImgTestImage MakeSource(Coord2u dims) {
    ImgTestImage image{"source", dims, std::vector<uint32_t>(size_t(dims.x) * dims.y)};
    std::mt19937 rng(5);
    for (uint32_t y = 0; y < dims.y; ++y) {
        for (uint32_t x = 0; x < dims.x; ++x) {
            // Runs of equal pixels so that the coders have something to code.
            const uint32_t noise = (x / 3 + y) % 4 ? 0 : rng() & 0x3F3F3F;
            const uint32_t alpha = x % 5 == 0 ? 0 : x % 5 == 1 ? 0x80 : 0xFF;
            image.argb[size_t(y) * dims.x + x] =
                alpha << 24 | ((x * 9) & 0xFF) << 16 | ((y * 13) & 0xFF) << 8 | ((x * y) & 0xC0) | noise;
        }
    }
    return image;
}

struct WriteCase {
    const char* extension;
    uint32_t format;
    // Channels of 5 or 6 bits widen a little differently; interpolated DXT
    // colours round differently by one.
    uint32_t tolerance;
};

const WriteCase kWrites[] = {
    {"bmp", GR_FORMAT_R8G8B8, 0},   {"bmp", GR_FORMAT_X8R8G8B8, 0}, {"bmp", GR_FORMAT_R5G6B5, 3},
    {"bmp", GR_FORMAT_X1R5G5B5, 3}, {"bmp", GR_FORMAT_P8, 0},       {"rle", GR_FORMAT_P8, 0},
    {"tga", GR_FORMAT_A8R8G8B8, 0}, {"tga", GR_FORMAT_R8G8B8, 0},   {"tga", GR_FORMAT_A1R5G5B5, 3},
    {"tga", GR_FORMAT_L8, 0},       {"tga", GR_FORMAT_P8, 0},       {"pcx", GR_FORMAT_R8G8B8, 0},
    {"pcx", GR_FORMAT_P8, 0},       {"pcx", GR_FORMAT_L8, 0},       {"dcx", GR_FORMAT_R8G8B8, 0},
    {"psd", GR_FORMAT_A8R8G8B8, 0}, {"psd", GR_FORMAT_R8G8B8, 0},   {"psd", GR_FORMAT_L8, 0},
    {"psd", GR_FORMAT_P8, 0},       {"dds", GR_FORMAT_A8R8G8B8, 0}, {"dds", GR_FORMAT_X8R8G8B8, 0},
    {"dds", GR_FORMAT_DXT1, 1},     {"dds", GR_FORMAT_DXT5, 1},
};

// What a peer cannot check: files it misreads or refuses, each for a reason
// of its own that other readers of the same file do not share.
bool PeerSkips(ImgTestPeer peer, const WriteCase& c, bool* ignoreAlpha) {
    const std::string ext = c.extension;
    *ignoreAlpha = false;
    if (peer == ImgTestPeer::IMAGEMAGICK) {
        // ImageMagick 6.9 reads TGA rows top first whatever the file says,
        // and refuses indexed PSD files that have no layers.
        if (ext == "tga" || (ext == "psd" && c.format == GR_FORMAT_P8))
            return true;
        // It takes a fourth PSD channel for alpha only when layers say so.
        *ignoreAlpha = ext == "psd";
        return false;
    }
    // Pillow 9.4 reads no DCX it did not write, no PSD of one channel, and
    // 32-bit DDS pixels without alpha as 24-bit ones; it reads 16-bit TGA
    // pixels without their alpha bit.
    if (ext == "dcx" || (ext == "psd" && ImgFmtGetBitCount(c.format) == 8) ||
        (ext == "dds" && c.format == GR_FORMAT_X8R8G8B8))
        return true;
    *ignoreAlpha = ext == "tga" && c.format == GR_FORMAT_A1R5G5B5;
    return false;
}

// A palette of 256 opaque colours covering the source's colours coarsely.
void MakePalette(uint32_t palette[256]) {
    for (uint32_t i = 0; i < 256; ++i)
        palette[i] = 0xFF000000 | ((i >> 5) * 36) << 16 | (((i >> 2) & 7) * 36) << 8 | (i & 3) * 85;
}

// Writes the source in the case's format with our writer; expected holds
// what our own reader gives back, which the peer must give too.
bool WriteWithOurs(const WriteCase& c, const ImgTestImage& source, const std::string& path, ImgTestImage* expected) {
    uint32_t* palette = nullptr;
    ImgLevelTable image = GrImageAlloc(c.format, source.dims, 1, &palette);
    if (palette)
        MakePalette(palette);
    const uint8_t* from[1] = {reinterpret_cast<const uint8_t*>(source.argb.data())};
    EXPECT_TRUE(GrImageBlt(image, palette, c.format, const_cast<uint8_t**>(from), nullptr, GR_FORMAT_A8R8G8B8,
                           source.dims, 1, 0));
    TArray<uint8_t> file;
    const uint32_t written = GrImageWriteMemory(&file, c.extension, image, palette, c.format, source.dims, 1);
    GrImageFree(image);
    if (!written)
        return false;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.Ptr()), file.Count());
    return ImgTestDecodeArgb(std::vector<uint8_t>(file.begin(), file.end()), expected);
}

void CheckPeerReadsOurs(ImgTestPeer peer, const char* peerName) {
    TEST_NEED(ImgTestPeerAvailable(peer), peerName);
    TestTempFolder folder;
    const ImgTestImage source = MakeSource({29, 17});
    std::vector<const WriteCase*> cases;
    std::vector<bool> ignoreAlpha;
    std::vector<std::string> paths;
    std::vector<ImgTestImage> ours;
    for (const WriteCase& c : kWrites) {
        bool ignore;
        if (PeerSkips(peer, c, &ignore))
            continue;
        const std::string what = std::string(c.extension) + " " + std::to_string(c.format);
        const std::string path = folder.Path(std::to_string(paths.size()) + "." +
                                             (strcmp(c.extension, "rle") ? c.extension : "bmp"));
        ours.emplace_back();
        ASSERT_TRUE(WriteWithOurs(c, source, path, &ours.back())) << what;
        cases.push_back(&c);
        ignoreAlpha.push_back(ignore);
        paths.push_back(path);
    }
    std::vector<ImgTestImage> theirs;
    ASSERT_TRUE(ImgTestPeerDecode(peer, paths, &theirs)) << peerName << " cannot read our files";
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string what = std::string(cases[i]->extension) + " " + std::to_string(cases[i]->format);
        if (ignoreAlpha[i]) {
            for (uint32_t& p : theirs[i].argb)
                p |= 0xFF000000;
            for (uint32_t& p : ours[i].argb)
                p |= 0xFF000000;
        }
        ExpectSamePixels(theirs[i], ours[i], cases[i]->tolerance, what.c_str());
    }
}

TEST(ImgFileInteropTest, FilesWeWriteReadInImageMagick) {
    CheckPeerReadsOurs(ImgTestPeer::IMAGEMAGICK, "ImageMagick");
}

TEST(ImgFileInteropTest, FilesWeWriteReadInPillow) {
    CheckPeerReadsOurs(ImgTestPeer::PILLOW, "Pillow (package python3-pil)");
}

}  // namespace
