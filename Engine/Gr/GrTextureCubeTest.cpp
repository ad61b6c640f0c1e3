// Cube textures: level chains per face, the face order from a DDS cube file
// to the back-end, sharing by file, and the placeholder for files that hold
// no cube.
#include "Engine/Gr/GrTextureCube.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Gr/GrTextureData.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgDds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

// Checks cubes from creation to the back-end by reading texels back through the blit callback.
// DdsFile builds file images in memory, the fixture puts them on disk, and FaceTexel fetches one
// texel of a face and level. Each face has a single colour of its own, so a swapped face shows at
// whatever level is read, generated ones included. The file tests must close their handles,
// because TearDown expects the count of cube data to be zero.
constexpr uint32_t kFaceColors[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};

// A DDS file of A8R8G8B8 faces of one colour each (or a plain 2-D image).
std::string DdsFile(Coord2u dims, uint32_t levels, bool cube) {
    ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_A8R8G8B8, dims, levels, nullptr);
    TArray<uint8_t> out;
    EXPECT_TRUE(ImgDdsWrite(bits, nullptr, GR_FORMAT_A8R8G8B8, dims, levels, &out));
    ImgMemFree(bits);
    // Only the head is kept from the writer: 4 bytes of magic and a 124-byte header. The pixels
    // are appended by hand, so the contents of bits do not matter.
    std::string file(out.begin(), out.begin() + 128);
    const uint32_t faces = cube ? 6 : 1;
    for (uint32_t face = 0; face < faces; ++face) {
        // A DDS cube stores one face with its whole chain before the next face begins.
        for (uint32_t level = 0; level < levels; ++level) {
            const Coord2u d = ImgCalcLevelDims(dims, level);
            for (uint32_t i = 0; i < d.x * d.y; ++i) {
                uint8_t texel[4];
                // Little-endian order puts blue first: 0xFFFF0000 becomes the bytes 00 00 FF FF.
                BytePutLe32(texel, kFaceColors[face]);
                file.append(reinterpret_cast<const char*>(texel), 4);
            }
        }
    }
    // The second capabilities word of a DDS file is at byte 112: 0x200 marks a cube map, and
    // 0xFC00 is the six face bits from 0x400 to 0x8000.
    if (cube)
        BytePutLe32(reinterpret_cast<uint8_t*>(&file[112]), 0x200 | 0xFC00);
    return file;
}

uint32_t FaceTexel(HGrTexture texture, uint32_t face, uint32_t level, Coord2u dims) {
    // The fill value is none of the face colours, so a texel the blit did not write is noticed.
    std::vector<uint32_t> texels(dims.x * dims.y, 0x12345678);
    EXPECT_TRUE(GrTextureDdiCubeBlt(GrTextureGetId(texture), face, texels.data(), GR_FORMAT_A8R8G8B8,
                                    dims.x * 4, level));
    // The last texel is returned, so a blit that stops early fails the comparison.
    return texels.back();
}

TEST(GrTextureCube, OneProvidedLevelGrowsToTheFullChain) {
    ImgCubeTable faces = ImgMemAllocCube(GR_FORMAT_A8R8G8B8, {64, 64}, 1);
    for (uint32_t face = 0; face < 6; ++face)
        std::fill_n(reinterpret_cast<uint32_t*>(faces[face][0]), 64 * 64, kFaceColors[face]);
    // The cube takes the block over, so the test does not free it.
    HGrTexture cube =
        GrTextureCubeCreate(faces, GR_FORMAT_A8R8G8B8, {64, 64}, 1, GR_TEXTURE_TRANSFER_OWNERSHIP);
    EXPECT_EQ(GrTextureGetType(cube), DDI_TEXTURE_CUBE);
    uint32_t w, h, levels, flags;
    GrTextureDdiGetInfo(GrTextureGetId(cube), &w, &h, &levels, &flags);
    // 64, 32, 16, 8, 4, 2 and 1 make seven levels.
    EXPECT_EQ(levels, 7u);
    // Level 6 was not provided, so this reads the end of the generated chain; averaging a single
    // colour leaves it unchanged.
    for (uint32_t face = 0; face < 6; ++face)
        EXPECT_EQ(FaceTexel(cube, face, 6, {1, 1}), kFaceColors[face]) << face;
    GrTextureClose(cube);
}

class GrTextureCubeFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_log = LogQueueCreate(0);
        ASSERT_TRUE(m_archive.Made());
    }
    void TearDown() override {
        LogQueueDestroy(m_log);
        EXPECT_EQ(GrTextureCubeGetDataCount(), 0u);
    }
    std::u16string DiskFile(const std::string& name, const std::string& bytes) {
        EXPECT_TRUE(TestWriteFile(m_folder.Path(name), bytes));
        return TestWide(m_folder.Path(name));
    }
    TestTempFolder m_folder{"hm_grcube"};
    TestDefaultArchive m_archive{"hm_grcube-archive"};
    LogQueue* m_log = nullptr;
};

TEST_F(GrTextureCubeFile, FacesReachTheBackEndInTheFilesOrder) {
    const std::u16string path = DiskFile("sky.dds", DdsFile({8, 8}, 4, true));
    HGrTexture cube = GrTextureCubeCreateFromFile(path.c_str(), 0);
    HGrTexture again = GrTextureCubeCreateFromFile(path.c_str(), 0);
    // Same path and same mip key while the first handle is open: both handles stand on one texture
    // object.
    EXPECT_EQ(GrTextureLookup(cube), GrTextureLookup(again));
    EXPECT_TRUE(GrTextureIsReady(cube));
    for (uint32_t face = 0; face < 6; ++face) {
        EXPECT_EQ(FaceTexel(cube, face, 0, {8, 8}), kFaceColors[face]) << face;
        // Level 3 is the last of the file's own four levels. A face takes (64 + 16 + 4 + 1) * 4 =
        // 340 bytes, so a wrong step between faces would show in the later ones.
        EXPECT_EQ(FaceTexel(cube, face, 3, {1, 1}), kFaceColors[face]) << face;
    }
    EXPECT_TRUE(TestLogTake(m_log).empty());
    GrTextureClose(cube);
    GrTextureClose(again);
}

TEST_F(GrTextureCubeFile, FilesWithoutACubeShowThePlaceholderOnEveryFace) {
    struct Case {
        std::string bytes;
        std::string message;
    };
    std::string fiveFaces = DdsFile({8, 8}, 1, true);
    // The header still announces six faces, but the last 256 of the 1536 pixel bytes are cut off.
    fiveFaces.resize(fiveFaces.size() - 8 * 8 * 4);
    const Case kCases[] = {
        {DdsFile({8, 8}, 1, false), "format unrecognized"},
        {fiveFaces, "format unrecognized"},
        {"DDS garbage", "format unrecognized"},
    };
    uint32_t n = 0;
    for (const Case& c : kCases) {
        const std::string name = "c" + std::to_string(n++) + ".dds";
        const std::u16string path = DiskFile(name, c.bytes);
        HGrTexture cube = GrTextureCubeCreateFromFile(path.c_str(), 0);
        // (The DDS reader may say why first.)
        EXPECT_THAT(TestLogTake(m_log), Contains("Cube texture '" + m_folder.Path(name) + "' " + c.message));
        // Marks a file that gave no image, as opposed to one still loading.
        EXPECT_FALSE(GrTextureLookup(cube)->m_data->m_hasContent);
        for (uint32_t face = 0; face < 6; ++face)
            EXPECT_EQ(FaceTexel(cube, face, 0, {4, 4}) >> 24, 0u) << face;  // transparent
        GrTextureClose(cube);
    }
    const std::u16string missing = TestWide(m_folder.Path("none.dds"));
    HGrTexture cube = GrTextureCubeCreateFromFile(missing.c_str(), 0);
    // A missing disk file is reported before any decoding, so this is the only message.
    EXPECT_THAT(TestLogTake(m_log),
                ElementsAre("Cube texture '" + m_folder.Path("none.dds") + "' file not found"));
    GrTextureClose(cube);
}

TEST_F(GrTextureCubeFile, BlitOfACubeWithoutPixelsConvertsTheTransparentBlock) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(0x7777, path);  // an archive file that is not there
    HGrTexture cube = GrTextureCubeCreateFromFile(path, 0);
    // The record stays pending and no placeholder has been assigned, so the blit below has to
    // substitute the block itself. Level 5 lies beyond the chain of a 4 x 4 image and is answered
    // as 1 x 1.
    EXPECT_FALSE(GrTextureIsReady(cube));
    EXPECT_EQ(FaceTexel(cube, 2, 5, {1, 1}) >> 24, 0u);
    GrTextureClose(cube);
}

TEST(GrTextureCube, ModifiableCubesAreProgrammingErrors) {
    ImgCubeTable faces = ImgMemAllocCube(GR_FORMAT_A8R8G8B8, {4, 4}, 1);
    // The pattern matches the text of the failed assertion, which names the flag.
    EXPECT_DEATH(GrTextureCubeCreate(faces, GR_FORMAT_A8R8G8B8, {4, 4}, 1, GR_TEXTURE_ENABLE_MODIFICATION),
                 "GR_TEXTURE_ENABLE_MODIFICATION");
    // The death test runs its statement in a child process, so the block is still owned here.
    ImgMemFree(faces);
}

}  // namespace
