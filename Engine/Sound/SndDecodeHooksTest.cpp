// The decode hooks in the sound system on the mute device: the thread runs
// with the device, music advances with the frame step, a stopped sound fades
// on the decode thread, and shut-down ends the thread and the music.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Sound/Mp3/Mp3WriterTestUtil.h"
#include "Engine/Sound/SndClock.h"
#include "Engine/Sound/SndDecodeHooks.h"
#include "Engine/Sound/SndMusic.h"
#include "Engine/Sound/SndPcm.h"
#include "Engine/Sound/SndTestUtil.h"
#include "Engine/Sound/SndThread.h"

namespace {

std::atomic<uint32_t> g_ms{50000};
uint32_t Clock() {
    return g_ms;
}

TEST(SndDecodeHooksTest, ThreadMusicAndFadesFollowTheSoundSystem) {
    TestTempFolder temp("hm-hooks");
    ASSERT_TRUE(temp.Made());
    const std::vector<uint8_t> mp3 = Mp3WriteTestStream({.frames = 30, .seed = 31});
    {
        std::ofstream out(temp.Path("theme.mp3"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(mp3.data()), std::streamsize(mp3.size()));
    }
    const std::vector<uint8_t> pcm = SndTestPcm(2000);
    SndPcmRegister(u"hit", SndMakePcmFormat(1, 44100, 16), pcm.data(), uint32_t(pcm.size()));
    SndClockSet(Clock);
    SndSetDeviceKind(SND_DEVICE_MUTE);
    SndInstallDecodeHooks();
    SndInit(1);
    ASSERT_FALSE(SndIsOff());
    EXPECT_TRUE(SndDecodeThreadRunning());

    SndPlayInfo info;
    info.flags = SND_FLAG_NO_PLUGIN;
    HMusic music = SndPlayMusic(TestWide(temp.Path("theme.mp3")).c_str(), info);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (SndMusicCurrentState() != SND_MUSIC_PLAYING && std::chrono::steady_clock::now() < deadline) {
        g_ms += 20;
        SndUpdate();  // the music steps inside the frame step
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(SndMusicCurrentState(), SND_MUSIC_PLAYING);

    HSound hit = SndPlay(u"hit", SND_TYPE_EFFECTS);
    ASSERT_TRUE(SndIsPlaying(hit));
    const unsigned before = SndDecodeTaskCount() + SndDecodeDoneCount();
    SndStop(hit, 300);
    EXPECT_GT(SndDecodeTaskCount() + SndDecodeDoneCount(), before);  // a fade task took the voice

    SndShutdown();
    EXPECT_FALSE(SndDecodeThreadRunning());
    EXPECT_EQ(SndMusicTrackCount(), 0u);
    EXPECT_FALSE(SndMusicIsPlaying(music));
    SndMusicClose(music);
    SndSetHooks(SndHooks{});
    SndPcmClear();
    SndClockSet(nullptr);
    SndSetDeviceKind(SND_DEVICE_DEFAULT);
}

}  // namespace
