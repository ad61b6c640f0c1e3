// The kit's chime script played by file id from an archive that holds the
// kit's sound files, through the sound cache, the decode thread and
// OpenAL-soft's loopback device: the script plays its three children and
// ends, and what the device mixes is not silent.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "Base/Os/Posix/ProgramTestUtil.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Sound/OpenAL/OpenALDev.h"
#include "Engine/Sound/Snd.h"
#include "Engine/Sound/SndCache.h"
#include "Engine/Sound/SndClock.h"
#include "Engine/Sound/SndDecodeHooks.h"
#include "Engine/Sound/SndScript.h"
#include "Tools/Content/ContentSoundFiles.h"

namespace {

uint32_t g_now = 1000;
uint32_t Clock() {
    return g_now;
}

std::string SourceRoot() {
    const char* root = getenv("HM_TEST_DATA");
    return root ? root : ".";
}

TEST(ContentSoundPlay, TheChimeScriptPlaysByFileIdThroughTheLoopbackDevice) {
    TEST_NEED(ContentSoundToolsAvailable(), "sox or lame");
    std::map<uint32_t, std::vector<uint8_t>> files;
    std::string error;
    ASSERT_TRUE(ContentMakeSounds(SourceRoot(), &files, &error)) << error;

    TestTempFolder temp("hm-kitplay");
    ASSERT_TRUE(temp.Made());
    HArchive archive = FileOpenArchive(TestWide(temp.Path("Hm.dat")).c_str(), FILE_OPEN_WRITE, nullptr, nullptr,
                                       nullptr);
    ASSERT_TRUE(archive);
    FileSetDefaultArchive(archive);
    HandleClose(HandleRecOf(archive));
    for (const auto& [fileId, bytes] : files) {
        HFile file = FileOpenId(fileId, FILE_OPEN_WRITE, nullptr);
        ASSERT_TRUE(file);
        ASSERT_TRUE(FileWrite(file, bytes.data(), uint32_t(bytes.size())));
        HandleClose(HandleRecOf(file));
    }

    SndClockSet(Clock);
    SndOpenALUseLoopback(44100);
    SndSetDeviceKind(SND_DEVICE_OPENAL);
    SndInstallDecodeHooks();
    SndInit(1);
    ASSERT_FALSE(SndIsOff()) << "OpenAL-soft's loopback device did not open";

    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(450020, path);
    HSound script = SndPlay(path, SND_TYPE_INTERFACE);
    ASSERT_TRUE(SndIsPlaying(script));
    // 20 ms frames: the frame step, then the device mixes 20 ms.
    constexpr unsigned kFrames = 882;
    std::vector<float> out(2 * kFrames);
    float peak = 0.0f;
    double energy = 0.0;
    unsigned children = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (SndIsPlaying(script) && std::chrono::steady_clock::now() < deadline) {
        g_now += 20;
        SndUpdate();
        children = std::max(children, SndPlayingCount());
        ASSERT_TRUE(SndOpenALRender(out.data(), kFrames));
        for (float v : out) {
            peak = std::max(peak, std::fabs(v));
            energy += double(v) * v;
        }
    }
    EXPECT_FALSE(SndIsPlaying(script)) << "the script did not end";
    EXPECT_GT(peak, 0.05f);
    EXPECT_GT(energy, 1.0);
    EXPECT_GE(children, 1u);
    EXPECT_EQ(SndCacheEntryCount(), 4u);  // the script and its three sounds
    SndClose(script);
    SndShutdown();
    SndSetHooks(SndHooks{});
    SndClockSet(nullptr);
    SndSetDeviceKind(SND_DEVICE_DEFAULT);
    FileClearArchives();
}

}  // namespace
