// Art on demand against the test realm's file server on loopback: a texture
// whose file is not in the archive is asked for once and fills in when the
// file arrives; a file the server does not have leaves the placeholder and
// one log line; opening the same art again asks nothing more.
#include "Game/Main/Program/MainArt.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Base/Services/DnsName.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgMem.h"
#include "Game/Download/Download.h"
#include "Net/FileCli/FcApi.h"
#include "Net/FileCli/FcDep.h"
#include "Net/FileCli/FcSrvProfile.h"
#include "Tools/TestRealm/TestFileSrv.h"

namespace {

constexpr uint32_t LOOPBACK = 0x7F000004;  // host order
constexpr uint32_t DEPEND_FILE_ID = 0x2A0001;
constexpr uint32_t PROGRAM_FILE_ID = 386655;
constexpr uint32_t SERVED_FILE_ID = 0x2A0100;
constexpr uint32_t ABSENT_FILE_ID = 0x2A0101;

std::u16string IdPath(uint32_t fileId) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    return path;
}

// A 16 x 16 picture file of one colour.
std::vector<uint8_t> Picture() {
    const Coord2u dims = {16, 16};
    ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_A8R8G8B8, dims, 1, nullptr);
    auto* texels = reinterpret_cast<uint32_t*>(bits[0]);
    for (uint32_t i = 0; i < dims.x * dims.y; ++i)
        texels[i] = 0xFF20A040;
    TArray<uint8_t> out;
    EXPECT_TRUE(GrImageWriteMemory(&out, "tga", bits, nullptr, GR_FORMAT_A8R8G8B8, dims, 1));
    ImgMemFree(bits);
    return std::vector<uint8_t>(out.begin(), out.end());
}

uint32_t Width(HGrTexture texture) {
    Coord2u dims{0, 0};
    uint32_t levels = 0, flags = 0;
    GrTextureGetInfo(texture, &dims, &levels, &flags);
    return dims.x;
}

class MainArtTest : public testing::Test {
protected:
    void SetUp() override {
        m_log = LogQueueCreate(0);
        const std::vector<uint8_t> picture = Picture();
        m_server.AddFile(SERVED_FILE_ID, picture.data(), uint32_t(picture.size()));
        // The absent file is in no table: the server has nothing of it.
        const std::vector<uint8_t> table = FcDepTableWrite({{SERVED_FILE_ID, SERVED_FILE_ID, {}}});
        m_server.AddFile(DEPEND_FILE_ID, table.data(), uint32_t(table.size()));
        m_server.SetHelloIds(DEPEND_FILE_ID, PROGRAM_FILE_ID);
        ASSERT_TRUE(m_server.Start(LOOPBACK, 0));

        // The real transport; the archive textures read is the one the file
        // client fills.
        FcApiSetTransport(nullptr);
        ASSERT_TRUE(m_folder.Made());
        m_archive = FileOpenArchive(TestWide(m_folder.Path("Hm.dat")).c_str(), FILE_OPEN_WRITE, nullptr, nullptr,
                                    nullptr);
        ASSERT_TRUE(m_archive);
        FileSetDefaultArchive(m_archive);
        m_oldBase = DnsGetBaseName(DNS_BASE_MAKER);
        DnsSetBaseName(DNS_BASE_MAKER, "art.test");
        TestFileSrvSetHost("File1.art.test", LOOPBACK);
        ASSERT_TRUE(FcSrvProfileSavePort(FileGetStore(m_archive), uint16_t(m_server.Port())));
        FileCliAttachArchives(FileGetStore(m_archive), nullptr, 0);
        DownloadSetFileClient(nullptr);
        DownloadEnable(true);
        DownloadSetMode(0);
        MainArtInstall();
    }
    void TearDown() override {
        MainArtRemove();
        for (HGrTexture texture : m_textures)
            GrTextureClose(texture);
        DownloadClose();
        DownloadEnable(false);
        FileCliShutdown();
        m_server.Stop();
        TestFileSrvClearHosts();
        DnsSetBaseName(DNS_BASE_MAKER, m_oldBase.c_str());
        FileSetDefaultArchive(nullptr);
        if (m_archive)
            HandleClose(HandleRecOf(m_archive));
        LogQueueDestroy(m_log);
    }

    HGrTexture Open(uint32_t fileId, uint32_t flags = 0) {
        m_textures.push_back(GrTextureCreateFromFile(IdPath(fileId).c_str(), flags));
        return m_textures.back();
    }
    // The game loop's share: the downloads and the texture loader run each
    // frame until done() or 30 seconds have passed.
    template <class Done>
    bool RunFrames(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            DownloadPump();
            GrTextureLoadFiles();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // The texture messages among the log lines written so far.
    std::vector<std::string> TextureLines() {
        std::vector<std::string> lines;
        for (const std::string& line : TestLogTake(m_log))
            if (line.rfind("Texture ", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    TestFileSrv m_server;
    TestTempFolder m_folder{"hm_mainart"};
    HArchive m_archive = nullptr;
    std::string m_oldBase;
    LogQueue* m_log = nullptr;
    std::vector<HGrTexture> m_textures;
};

TEST_F(MainArtTest, MissingArtIsFetchedOnceAndFillsInOrStaysThePlaceholder) {
    HGrTexture served = Open(SERVED_FILE_ID);
    HGrTexture absent = Open(ABSENT_FILE_ID);
    EXPECT_FALSE(GrTextureIsReady(served));
    ASSERT_TRUE(RunFrames([&] { return GrTextureIsReady(served) && GrTextureIsReady(absent); }));
    EXPECT_EQ(Width(served), 16u);
    EXPECT_EQ(Width(absent), 4u);  // the placeholder
    EXPECT_THAT(TextureLines(), testing::ElementsAre("Texture '0x2a0101' is not on the file servers"));
    EXPECT_EQ(DownloadFetchPendingCount(), 0u);
    const TestFileSrvStats before = m_server.Stats();
    EXPECT_EQ(before.filesSent, 2u);  // the table and the picture

    // The same art opened again (another mip key, a record of its own):
    // the picture is read from the archive, the absent file gives up at once,
    // and the file server hears nothing more.
    HGrTexture servedAgain = Open(SERVED_FILE_ID, GR_TEXTURE_NO_MIP_LEVELS);
    HGrTexture absentAgain = Open(ABSENT_FILE_ID, GR_TEXTURE_NO_MIP_LEVELS);
    ASSERT_TRUE(RunFrames([&] { return GrTextureIsReady(servedAgain) && GrTextureIsReady(absentAgain); }));
    EXPECT_EQ(Width(servedAgain), 16u);
    EXPECT_EQ(Width(absentAgain), 4u);
    EXPECT_EQ(TextureLines().size(), 1u);
    EXPECT_EQ(DownloadFetchPendingCount(), 0u);
    const TestFileSrvStats after = m_server.Stats();
    EXPECT_EQ(after.filesSent, before.filesSent);
    EXPECT_EQ(after.requests, before.requests);
}

}  // namespace
