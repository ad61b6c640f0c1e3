// Model picture textures: from streams 1 and 12 of a file id (written from
// the compact file when missing) and from a disk file's chunk, decoded from
// the offset the chunk states.
#include "Engine/Model/MdlPicture.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Model/MdlTestUtil.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Every test gets its own archive, disk folder and log queue. The first two are members, so they
// outlive TearDown, which destroys the queue.
class MdlPictureTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_archive.Made());
        m_log = LogQueueCreate(0);
    }
    void TearDown() override { LogQueueDestroy(m_log); }
    // The level count and flags are fetched only because the call reports them together with the
    // size.
    static Coord2u Dims(HGrTexture texture) {
        Coord2u dims{0, 0};
        uint32_t levels, flags;
        GrTextureGetInfo(texture, &dims, &levels, &flags);
        return dims;
    }

    TestDefaultArchive m_archive{"hm-mdlpicture"};
    TestTempFolder m_folder{"hm-mdlpicture-disk"};
    LogQueue* m_log = nullptr;
};

TEST_F(MdlPictureTest, FileIdPictureIsCopiedOutOfTheCompactFileWhenMissing) {
    ContentModel model = TestModelFixture("picture");
    // With stream 1 absent, the load below has to take the unpacking path before it can read the
    // picture.
    TestModelStore(model);  // stream 0 only: no expansion has run
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(model.fileId, path);
    HGrTexture picture = nullptr, second = nullptr;
    ModelLoadPictureTextures(path, &picture, 0, &second, 0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(Dims(picture).x, 8u);
    EXPECT_EQ(second, nullptr);  // no stream 12
    GrTextureClose(picture);
}

TEST_F(MdlPictureTest, ChunksAreDecodedFromTheirStatedOffset) {
    const std::vector<uint8_t> image = ContentModelTestImage(16, 8);
    // Four bytes of padding between the header and the image, as the
    // offset word says.
    std::vector<uint8_t> chunk(20, 0);
    // The word at 4 stays zero, as the function does not check it. The offset of 20 is the 16-byte
    // header plus the four bytes of padding; a decoder started at 16 would meet the padding first.
    BytePutLe32(&chunk[0], 1);
    BytePutLe32(&chunk[8], 1);
    BytePutLe32(&chunk[12], 20);
    chunk.insert(chunk.end(), image.begin(), image.end());
    HGrTexture texture = MdlPictureFromChunk(chunk.data(), uint32_t(chunk.size()), 0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Dims(texture).x, 16u);
    EXPECT_EQ(Dims(texture).y, 8u);
    GrTextureClose(texture);

    // Each case spoils one word of a chunk that was just accepted, so a null result can be put
    // down to that word. For example, offset 8 fails because it is below the header's 16 bytes.
    struct Case {
        const char* what;
        uint32_t word0, word2, offset;
    };
    const Case kRefused[] = {{"first word", 2, 1, 20}, {"third word", 1, 0, 20}, {"offset inside the header", 1, 1, 8},
                             {"offset past the end", 1, 1, 100000}};
    for (const Case& c : kRefused) {
        std::vector<uint8_t> bad = chunk;
        BytePutLe32(&bad[0], c.word0);
        BytePutLe32(&bad[8], c.word2);
        BytePutLe32(&bad[12], c.offset);
        EXPECT_EQ(MdlPictureFromChunk(bad.data(), uint32_t(bad.size()), 0), nullptr) << c.what;
    }
    // An image that does not decode, or whose sides are not powers of two
    // from 4, gives the placeholder.
    std::vector<uint8_t> junk(chunk.begin(), chunk.begin() + 20);
    // The 20 bytes kept hold a valid header, so the chunk passes the header checks and the decoder
    // gets 60 - 20 = 40 bytes of junk. That is why a texture is expected here and not null.
    junk.insert(junk.end(), 40, 0x5A);
    HGrTexture placeholder = MdlPictureFromChunk(junk.data(), uint32_t(junk.size()), 0);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(GrTextureGetFormat(placeholder), uint32_t(GR_FORMAT_DXT1));
    GrTextureClose(placeholder);
    std::vector<uint8_t> odd(chunk.begin(), chunk.begin() + 20);
    // The 3 x 5 size is refused only after decoding, by the check of the dimensions. A width of 4
    // then shows that the placeholder came back, not the 3-wide image.
    const std::vector<uint8_t> oddImage = ContentModelTestImage(3, 5);
    odd.insert(odd.end(), oddImage.begin(), oddImage.end());
    placeholder = MdlPictureFromChunk(odd.data(), uint32_t(odd.size()), 0);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(Dims(placeholder).x, 4u);
    GrTextureClose(placeholder);
}

TEST_F(MdlPictureTest, DiskFileWithoutPictureGivesNone) {
    const ContentModel box = TestModelFixture("box");
    const std::vector<uint8_t> bytes = TestModelBytes(box);
    const std::string file = m_folder.Path("box.mdl");
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the loader opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The outputs start as a non-null dummy so that the null results prove the function wrote
    // them. The dummy must never be used or closed as a texture.
    HGrTexture picture = reinterpret_cast<HGrTexture>(1), second = reinterpret_cast<HGrTexture>(1);
    ModelLoadPictureTextures(TestWide(file).c_str(), &picture, 0, &second, 0);
    EXPECT_EQ(picture, nullptr);
    EXPECT_EQ(second, nullptr);
}

}  // namespace
