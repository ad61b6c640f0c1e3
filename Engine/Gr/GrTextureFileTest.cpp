// Textures from files: sharing by name and mip key, the retry rhythm for
// archive files that have not arrived, the per-frame byte limit, malformed
// files turning into the placeholder, and rereading textures whose CPU copy
// went to the device.
#include "Engine/Gr/GrTextureFile.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Gr/GrTextureData.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgCalc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using ::testing::ElementsAre;

namespace {

// An image file of the extension's writer: A8R8G8B8 texels of one colour.
// noise: texels of a fixed pseudo-random sequence instead (no run-length
// coding shrinks them).
std::string ImageFile(const char extension[], Coord2u dims, uint32_t format = GR_FORMAT_A8R8G8B8,
                      uint32_t color = 0xFF3366CC, bool noise = false) {
    ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_A8R8G8B8, dims, 1, nullptr);
    auto* texels = reinterpret_cast<uint32_t*>(bits[0]);
    uint32_t state = 12345;
    for (uint32_t i = 0; i < dims.x * dims.y; ++i) {
        state = state * 1103515245 + 12345;
        texels[i] = noise ? state : color;
    }
    ImgLevelTable converted = bits;
    if (format != GR_FORMAT_A8R8G8B8) {
        converted = ImgMemAlloc(format, dims, 1, nullptr);
        GrImageBlt(converted, nullptr, format, bits, nullptr, GR_FORMAT_A8R8G8B8, dims, 1, 0);
    }
    TArray<uint8_t> out;
    EXPECT_TRUE(GrImageWriteMemory(&out, extension, converted, nullptr, format, dims, 1));
    if (converted != bits)
        ImgMemFree(converted);
    ImgMemFree(bits);
    return std::string(out.begin(), out.end());
}

// A plain 24-bit BMP of any size, all black.
std::string Bmp24(uint32_t width, uint32_t height) {
    const uint32_t row = (width * 3 + 3) & ~3u;
    std::string file(54 + size_t(row) * height, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = char(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, uint32_t(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    file[26] = 1;
    file[28] = 24;
    put32(34, row * height);
    return file;
}

CGrTexture2dData* DataOf(HGrTexture texture) {
    return GrTexture2dDataOf(GrTextureLookup(texture));
}

std::u16string IdPath(uint32_t fileId) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    return path;
}

class GrTextureFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_log = LogQueueCreate(0);
        ASSERT_TRUE(m_archive.Made());
        m_dataBefore = GrTextureGetDataCount();
    }
    void TearDown() override {
        for (HFile file : m_held)
            HandleClose(HandleRecOf(file));
        LogQueueDestroy(m_log);
        EXPECT_EQ(GrTextureGetDataCount(), m_dataBefore);
    }
    std::u16string DiskFile(const std::string& name, const std::string& bytes) {
        EXPECT_TRUE(TestWriteFile(m_folder.Path(name), bytes));
        return TestWide(m_folder.Path(name));
    }
    void StoreFile(uint32_t fileId, const std::string& bytes) {
        HFile file = FileOpenId(fileId, FILE_OPEN_WRITE, nullptr);
        ASSERT_TRUE(file);
        ASSERT_TRUE(FileWrite(file, bytes.data(), uint32_t(bytes.size())));
        HandleClose(HandleRecOf(file));
    }
    // Runs the loader until the pending list's records are due again.
    void RunLoader(uint32_t runs) {
        for (uint32_t i = 0; i < runs; ++i)
            GrTextureLoadFiles();
    }
    // An archive file loads in the background from its open: runs the
    // loader, letting the read arrive between runs, until the texture has
    // its image or its placeholder.
    static bool LoadUntilReady(HGrTexture texture) {
        for (int i = 0; i < 100000 && !GrTextureIsReady(texture); ++i) {
            GrTextureLoadFiles();
            if (!GrTextureIsReady(texture))
                std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return GrTextureIsReady(texture);
    }
    // Opens each stored file and keeps its content in memory, so that the
    // loader's own opens find it there and are ready at once.
    void HoldContents(uint32_t firstFileId, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) {
            HFile file = FileOpenId(firstFileId + i, FILE_OPEN_READ, nullptr);
            ASSERT_TRUE(file);
            uint32_t bytes = 0;
            FileUnlockData(file, FileLockData(file, &bytes));  // waits for the read
            m_held.push_back(file);
        }
    }

    std::vector<HFile> m_held;

    TestTempFolder m_folder{"hm_grtex"};
    TestDefaultArchive m_archive{"hm_grtex-archive"};
    LogQueue* m_log = nullptr;
    uint32_t m_dataBefore = 0;
};

TEST_F(GrTextureFileTest, OneFileAndMipKeyShareOneDataAndObject) {
    const std::u16string path = DiskFile("a.tga", ImageFile("tga", {16, 16}));
    HGrTexture first = GrTextureCreateFromFile(path.c_str(), 0);
    HGrTexture second = GrTextureCreateFromFile(path.c_str(), 0);
    HGrTexture single = GrTextureCreateFromFile(path.c_str(), GR_TEXTURE_NO_MIP_LEVELS);
    EXPECT_EQ(GrTextureLookup(first), GrTextureLookup(second));
    EXPECT_NE(GrTextureLookup(first)->m_data, GrTextureLookup(single)->m_data);
    EXPECT_EQ(DataOf(first)->m_levels, 5u);
    EXPECT_EQ(DataOf(single)->m_levels, 1u);
    EXPECT_TRUE(GrTextureIsReady(first));
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(DataOf(first)->m_bits[4])[0], 0xFF3366CCu);
    // A modifiable user gets its own texture object on the same data.
    HGrTexture open = GrTextureCreateFromFile(path.c_str(), GR_TEXTURE_ENABLE_MODIFICATION);
    EXPECT_NE(GrTextureLookup(open), GrTextureLookup(first));
    EXPECT_EQ(GrTextureLookup(open)->m_data, GrTextureLookup(first)->m_data);
    EXPECT_TRUE(TestLogTake(m_log).empty());
    for (HGrTexture t : {first, second, single, open})
        GrTextureClose(t);
}

TEST_F(GrTextureFileTest, NamesInOtherLettersAreOtherEntries) {
    const std::u16string lower = DiskFile("d.tga", ImageFile("tga", {8, 8}));
    const std::u16string upper = DiskFile("D.tga", ImageFile("tga", {8, 8}));
    HGrTexture a = GrTextureCreateFromFile(lower.c_str(), 0);
    HGrTexture b = GrTextureCreateFromFile(upper.c_str(), 0);
    EXPECT_NE(GrTextureLookup(a)->m_data, GrTextureLookup(b)->m_data);
    GrTextureClose(a);
    GrTextureClose(b);
}

TEST_F(GrTextureFileTest, MissingDiskFileIsReportedOnceAndShowsThePlaceholder) {
    const std::string path = m_folder.Path("none.dds");
    HGrTexture texture = GrTextureCreateFromFile(TestWide(path).c_str(), 0);
    EXPECT_THAT(TestLogTake(m_log), ElementsAre("Texture '" + path + "' file not found"));
    CGrTexture2dData* data = DataOf(texture);
    EXPECT_FALSE(data->m_hasContent);
    EXPECT_EQ(data->m_format, uint32_t(GR_FORMAT_DXT1));
    EXPECT_EQ(data->m_levels, 3u);
    EXPECT_EQ(data->m_file, nullptr);
    EXPECT_EQ(GrTextureFileTable2d().Find(TestWide(path).c_str(), 1), nullptr);
    RunLoader(30);
    EXPECT_TRUE(TestLogTake(m_log).empty());
    GrTextureClose(texture);
}

// A cursor's missing picture is told once, as any texture's; no second line
// about a cursor's size follows for the placeholder.
TEST_F(GrTextureFileTest, AMissingCursorPictureIsToldOnce) {
    const std::string path = m_folder.Path("cursor.tga");
    HGrTexture texture = GrTextureCreateFromFile(TestWide(path).c_str(), GR_TEXTURE_CURSOR);
    EXPECT_THAT(TestLogTake(m_log), ElementsAre("Texture '" + path + "' file not found"));
    EXPECT_FALSE(GrTextureIsReady(texture));
    RunLoader(30);
    EXPECT_TRUE(TestLogTake(m_log).empty());
    GrTextureClose(texture);
}

TEST_F(GrTextureFileTest, ArchiveFileIsRetriedEveryTenthRunUntilItArrives) {
    const std::u16string path = IdPath(0x2100);
    HGrTexture texture = GrTextureCreateFromFile(path.c_str(), 0);
    EXPECT_FALSE(GrTextureIsReady(texture));
    EXPECT_TRUE(TestLogTake(m_log).empty());
    RunLoader(TEXTURE_LOAD_RETRY_FRAMES);  // tried again on the tenth run
    StoreFile(0x2100, ImageFile("tga", {32, 32}));
    RunLoader(TEXTURE_LOAD_RETRY_FRAMES - 1);
    EXPECT_FALSE(GrTextureIsReady(texture));
    EXPECT_EQ(DataOf(texture)->m_file->m_openFile, nullptr);
    RunLoader(1);  // opened on the tenth run: its read is under way or done
    EXPECT_TRUE(GrTextureIsReady(texture) || DataOf(texture)->m_file->m_openFile);
    EXPECT_TRUE(LoadUntilReady(texture));
    EXPECT_EQ(DataOf(texture)->m_dims.x, 32u);
    EXPECT_TRUE(TestLogTake(m_log).empty());
    GrTextureClose(texture);
}

// The fetcher is told of a missing archive file on each try until the file
// arrives or the fetcher gives it up: then the texture shows the placeholder
// with one log line, and the fetcher hears of it no more.
struct FetchScript {
    std::vector<uint32_t> told;
    GrFetchState answer = GR_FETCH_WAITING;
    std::string storeOnAnswer;  // stored in the archive as the answer is given
};
FetchScript s_fetchScript;

GrFetchState ScriptedFetch(uint32_t fileId) {
    s_fetchScript.told.push_back(fileId);
    if (!s_fetchScript.storeOnAnswer.empty()) {
        HFile file = FileOpenId(fileId, FILE_OPEN_WRITE, nullptr);
        EXPECT_TRUE(file && FileWrite(file, s_fetchScript.storeOnAnswer.data(),
                                      uint32_t(s_fetchScript.storeOnAnswer.size())));
        if (file)
            HandleClose(HandleRecOf(file));
    }
    return s_fetchScript.answer;
}

TEST_F(GrTextureFileTest, AMissingArchiveFileIsFetchedUntilItArrivesOrIsGivenUp) {
    const std::string image = ImageFile("tga", {16, 16});
    struct Case {
        const char* name;
        GrFetchState answer;
        bool arrivesWithAnswer;
        const char* message;  // null: the image loads
    };
    const Case kCases[] = {
        {"given up by the servers", GR_FETCH_ENDED, false, "is not on the file servers"},
        {"downloads off", GR_FETCH_OFF, false, "is not in the archive and cannot be downloaded"},
        {"arrived as the request ended", GR_FETCH_ENDED, true, nullptr},
    };
    GrTextureSetFetcher(ScriptedFetch);
    uint32_t fileId = 0x2400;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        s_fetchScript = FetchScript{};
        HGrTexture texture = GrTextureCreateFromFile(IdPath(fileId).c_str(), 0);
        EXPECT_THAT(s_fetchScript.told, ElementsAre(fileId));  // told at once
        RunLoader(TEXTURE_LOAD_RETRY_FRAMES);
        EXPECT_THAT(s_fetchScript.told, ElementsAre(fileId, fileId));  // and on each try
        EXPECT_FALSE(GrTextureIsReady(texture));
        s_fetchScript.answer = c.answer;
        if (c.arrivesWithAnswer)
            s_fetchScript.storeOnAnswer = image;
        RunLoader(TEXTURE_LOAD_RETRY_FRAMES);
        EXPECT_TRUE(LoadUntilReady(texture));
        CGrTexture2dData* data = DataOf(texture);
        if (c.message) {
            char shown[16];
            snprintf(shown, sizeof(shown), "%#08x", fileId);
            EXPECT_THAT(TestLogTake(m_log), ElementsAre("Texture '" + std::string(shown) + "' " + c.message));
            EXPECT_FALSE(data->m_hasContent);
            EXPECT_EQ(data->m_dims.x, 4u);
        } else {
            EXPECT_TRUE(TestLogTake(m_log).empty());
            EXPECT_TRUE(data->m_hasContent);
            EXPECT_EQ(data->m_dims.x, 16u);
        }
        // Settled either way: neither the fetcher nor the log hears more.
        RunLoader(3 * TEXTURE_LOAD_RETRY_FRAMES);
        EXPECT_EQ(s_fetchScript.told.size(), 3u);
        EXPECT_TRUE(TestLogTake(m_log).empty());
        GrTextureClose(texture);
        ++fileId;
    }
    // A file that arrives while the fetch waits loads as before.
    s_fetchScript = FetchScript{};
    HGrTexture texture = GrTextureCreateFromFile(IdPath(fileId).c_str(), 0);
    StoreFile(fileId, image);
    RunLoader(TEXTURE_LOAD_RETRY_FRAMES);
    EXPECT_TRUE(LoadUntilReady(texture));
    EXPECT_EQ(DataOf(texture)->m_dims.x, 16u);
    EXPECT_THAT(s_fetchScript.told, ElementsAre(fileId));
    EXPECT_TRUE(TestLogTake(m_log).empty());
    GrTextureClose(texture);
    GrTextureSetFetcher(nullptr);
}

TEST_F(GrTextureFileTest, LoaderStopsAfterTheFileThatCrossesTheByteLimit) {
    const std::string bytes = ImageFile("tga", {128, 64}, GR_FORMAT_R8G8B8, 0, true);
    ASSERT_GT(bytes.size() * 3, TEXTURE_LOAD_BYTES_PER_FRAME);
    ASSERT_LT(bytes.size() * 2, TEXTURE_LOAD_BYTES_PER_FRAME);
    std::vector<HGrTexture> textures;
    for (uint32_t i = 0; i < 5; ++i)
        textures.push_back(GrTextureCreateFromFile(IdPath(0x2200 + i).c_str(), 0));
    for (uint32_t i = 0; i < 5; ++i)
        StoreFile(0x2200 + i, bytes);
    HoldContents(0x2200, 5);
    RunLoader(TEXTURE_LOAD_RETRY_FRAMES);
    auto readyCount = [&] {
        uint32_t n = 0;
        for (HGrTexture t : textures)
            n += GrTextureIsReady(t);
        return n;
    };
    EXPECT_EQ(readyCount(), 3u);
    RunLoader(1);
    EXPECT_EQ(readyCount(), 5u);
    for (HGrTexture t : textures)
        GrTextureClose(t);
}

TEST_F(GrTextureFileTest, MalformedFilesBecomeThePlaceholder) {
    std::string truncatedBmp = Bmp24(16, 16);
    truncatedBmp.resize(truncatedBmp.size() / 2);
    struct Case {
        std::string bytes;
        std::string message;
    };
    const Case kCases[] = {
        {"not an image at all", "format unrecognized"},
        {truncatedBmp, "format unrecognized"},
        {Bmp24(2, 2), "dimensions too small"},
        {Bmp24(64, 2), "dimensions too small"},
        {Bmp24(100, 64), "dimensions not a power of two"},
        {Bmp24(64, 48), "dimensions not a power of two"},
    };
    uint32_t fileId = 0x2300;
    for (const Case& c : kCases) {
        StoreFile(fileId, c.bytes);
        HGrTexture texture = GrTextureCreateFromFile(IdPath(fileId).c_str(), GR_TEXTURE_NO_MIP_LEVELS);
        EXPECT_TRUE(LoadUntilReady(texture));
        char shown[16];
        snprintf(shown, sizeof(shown), "%#08x", fileId);
        EXPECT_THAT(TestLogTake(m_log), ElementsAre("Texture '" + std::string(shown) + "' " + c.message));
        CGrTexture2dData* data = DataOf(texture);
        EXPECT_FALSE(data->m_hasContent);
        EXPECT_TRUE(data->m_ready);
        EXPECT_EQ(data->m_levels, 1u);
        EXPECT_EQ(data->m_dims.x, 4u);
        // Modifications skip it.
        GrTextureClose(texture);
        ++fileId;
    }
}

TEST_F(GrTextureFileTest, ReleasedPixelsAreRereadAndAVanishedFileGivesThePlaceholder) {
    const std::u16string path = DiskFile("b.tga", ImageFile("tga", {16, 16}));
    HGrTexture texture = GrTextureCreateFromFile(path.c_str(), DDI_TEXTURE_TRANSFER_DEVICE);
    CGrTexture2dData* data = DataOf(texture);
    ASSERT_TRUE(data->m_bits);
    const uint32_t id = GrTextureGetId(texture);
    GrTextureDdiReleaseBits(id);  // the back-end uploaded it
    EXPECT_EQ(data->m_bits, nullptr);
    std::vector<uint32_t> texels(16 * 16);
    ASSERT_TRUE(GrTextureDdiBlt(id, texels.data(), GR_FORMAT_A8R8G8B8, 64, 0));
    EXPECT_EQ(texels[0], 0xFF3366CCu);
    ASSERT_TRUE(data->m_bits);

    GrTextureDdiReleaseBits(id);
    ASSERT_TRUE(FileDeletePath(path.c_str(), nullptr));
    const std::string shown(m_folder.Path("b.tga"));
    Coord2u dims;
    uint32_t levels, flags;
    GrTextureGetInfo(texture, &dims, &levels, &flags);
    EXPECT_THAT(TestLogTake(m_log), ElementsAre("Texture '" + shown + "' file not found"));
    EXPECT_FALSE(data->m_hasContent);
    EXPECT_EQ(dims.x, 4u);
    RunLoader(30);
    EXPECT_TRUE(TestLogTake(m_log).empty());
    GrTextureClose(texture);
}

TEST_F(GrTextureFileTest, ModifyingALoadedTextureDetachesItFromTheFile) {
    const std::u16string path = DiskFile("c.tga", ImageFile("tga", {8, 8}));
    HGrTexture texture = GrTextureCreateFromFile(path.c_str(), GR_TEXTURE_ENABLE_MODIFICATION);
    GrTextureAdjustColors(texture, 0.25f, 1.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(DataOf(texture)->m_file, nullptr);
    // A later open reads the file afresh.
    HGrTexture fresh = GrTextureCreateFromFile(path.c_str(), 0);
    EXPECT_NE(GrTextureLookup(fresh)->m_data, GrTextureLookup(texture)->m_data);
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(DataOf(fresh)->m_bits[0])[0], 0xFF3366CCu);
    GrTextureClose(texture);
    GrTextureClose(fresh);
}

}  // namespace

namespace {

// A texture blitted into another while its file is still loading and closed
// at once lives on in the blit; the blit runs when the file arrives (by the
// loader, or at once when the page is asked for its size), and the closed
// texture goes only after the queue has finished with it.
TEST_F(GrTextureFileTest, ATextureClosedRightAfterABlitLivesUntilTheBlitRan) {
    for (const bool finishPage : {false, true}) {
        const uint32_t fileId = finishPage ? 0x2301 : 0x2300;
        ImgLevelTable blank = ImgMemAlloc(GR_FORMAT_A8R8G8B8, {8, 8}, 1, nullptr);
        memset(blank[0], 0, 8 * 8 * 4);
        HGrTexture page = GrTextureCreate(blank, GR_FORMAT_A8R8G8B8, {8, 8}, 1,
                                          GR_TEXTURE_ENABLE_MODIFICATION | GR_TEXTURE_NO_MIP_LEVELS);
        ImgMemFree(blank);
        // Opened before its file is in the archive, the source is certainly
        // still loading: a file stored first may be read before the open
        // returns.
        HGrTexture source = GrTextureCreateFromFile(IdPath(fileId).c_str(), GR_TEXTURE_NO_MIP_LEVELS);
        ASSERT_TRUE(source);
        ASSERT_FALSE(GrTextureIsReady(source));
        StoreFile(fileId, ImageFile("tga", {8, 8}));
        GrTextureBltFull(page, {0, 0}, source, 0);
        GrTextureClose(source);
        if (finishPage) {
            Coord2u dims = {};
            uint32_t levels = 0, flags = 0;
            GrTextureGetInfo(page, &dims, &levels, &flags);
            EXPECT_EQ(dims.x, 8u);
        }
        for (int i = 0; i < 100000 && GrTextureModPendingCount(); ++i) {
            GrTextureBeginFrame();
            GrTextureUpdate();
            if (GrTextureModPendingCount())
                std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        EXPECT_EQ(GrTextureModPendingCount(), 0u) << finishPage;
        EXPECT_EQ(reinterpret_cast<const uint32_t*>(DataOf(page)->m_bits[0])[0], 0xFF3366CCu) << finishPage;
        GrTextureClose(page);
    }
}

}  // namespace
