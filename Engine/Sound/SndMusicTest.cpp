// Music on the mute device with a fake clock: the latest waiting track takes
// over once the playing one has faded out, kept tracks play on, missing files
// end their track, and stopping with nothing playing does nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Sound/Mp3/Mp3WriterTestUtil.h"
#include "Engine/Sound/SndClock.h"
#include "Base/Services/Riff.h"
#include "Engine/Sound/SndMusic.h"
#include "Engine/Sound/SndScript.h"
#include "Engine/Sound/SndScriptAsm.h"
#include "Engine/Sound/SndThread.h"

namespace {

// The decode thread reads the clock too.
std::atomic<uint32_t> g_clock{10000};
uint32_t Clock() {
    return g_clock;
}

class SndMusicTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.Made());
        SndClockSet(Clock);
        SndSetDeviceKind(SND_DEVICE_MUTE);
        SndInit(1);
        ASSERT_FALSE(SndIsOff());
        ASSERT_TRUE(SndDecodeThreadStart(SndGetState().device, 8));
        const std::vector<uint8_t> mp3 = Mp3WriteTestStream({.frames = 60, .seed = 21});
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) {
            std::ofstream out(m_temp.Path(name), std::ios::binary);
            out.write(reinterpret_cast<const char*>(mp3.data()), std::streamsize(mp3.size()));
        }
    }
    void TearDown() override {
        for (HMusic music : m_handles)
            SndMusicClose(music);
        SndFreeMusic();
        SndDecodeThreadStop();
        SndShutdown();
        SndClockSet(nullptr);
        SndSetDeviceKind(SND_DEVICE_DEFAULT);
    }
    HMusic Play(const char* name, uint32_t flags = 0) {
        SndPlayInfo info;
        info.flags = flags | SND_FLAG_NO_PLUGIN;
        HMusic music = SndPlayMusic(TestWide(m_temp.Path(name)).c_str(), info);
        m_handles.push_back(music);
        return music;
    }
    void Frame() {
        g_clock += 20;
        SndUpdate();
        SndMusicUpdate();
        SndDecodeReap();
    }
    // Runs frames until the condition holds (within a deadline in seconds).
    template <class F>
    bool RunUntil(F done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    std::u16string Current() {
        const char16_t* name = SndMusicCurrentName();
        return name ? name : u"";
    }

    TestTempFolder m_temp{"hm-music"};
    std::vector<HMusic> m_handles;
};

TEST_F(SndMusicTest, LatestWaitingTrackStartsAfterTheFade) {
    HMusic a = Play("a.mp3");
    ASSERT_TRUE(RunUntil([] { return SndMusicCurrentState() == SND_MUSIC_PLAYING; }));
    HMusic b = Play("b.mp3");
    HMusic c = Play("c.mp3");
    EXPECT_EQ(SndMusicCurrentState(), SND_MUSIC_STOPPING);  // a fades out, b and c wait
    EXPECT_EQ(SndMusicTrackCount(), 3u);
    ASSERT_TRUE(RunUntil([&] { return Current() == TestWide(m_temp.Path("c.mp3")); }));
    EXPECT_FALSE(SndMusicIsPlaying(a));
    EXPECT_FALSE(SndMusicIsPlaying(b));  // dropped
    EXPECT_TRUE(SndMusicIsPlaying(c));
    EXPECT_EQ(SndMusicTrackCount(), 1u);
    ASSERT_TRUE(RunUntil([] { return SndMusicCurrentState() == SND_MUSIC_PLAYING; }));
}

TEST_F(SndMusicTest, ThreeRequestsInOneFrame) {
    Play("a.mp3");
    HMusic b = Play("b.mp3");
    Play("c.mp3");
    ASSERT_TRUE(RunUntil([] { return SndMusicCurrentState() == SND_MUSIC_PLAYING; }));
    EXPECT_EQ(Current(), TestWide(m_temp.Path("c.mp3")));
    EXPECT_FALSE(SndMusicIsPlaying(b));
}

TEST_F(SndMusicTest, KeptTrackPlaysOnWhileAnotherWaits) {
    Play("a.mp3", SND_FLAG_MUSIC_KEEP);
    ASSERT_TRUE(RunUntil([] { return SndMusicCurrentState() == SND_MUSIC_PLAYING; }));
    Play("b.mp3");
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(SndMusicCurrentState(), SND_MUSIC_PLAYING);
    EXPECT_EQ(Current(), TestWide(m_temp.Path("a.mp3")));
    EXPECT_EQ(SndMusicTrackCount(), 2u);
}

TEST_F(SndMusicTest, MissingFileEndsItsTrackAndFadeStopsThePlayingOne) {
    Play("missing.mp3");
    HMusic b = Play("b.mp3");
    ASSERT_TRUE(RunUntil([] { return SndMusicCurrentState() == SND_MUSIC_PLAYING; }));
    EXPECT_TRUE(SndMusicIsPlaying(b));
    SndFadeMusic(5000);
    EXPECT_EQ(SndMusicCurrentState(), SND_MUSIC_STOPPING);
    ASSERT_TRUE(RunUntil([] { return SndMusicTrackCount() == 0; }));
    EXPECT_FALSE(SndMusicIsPlaying(b));
    SndStopMusic();  // nothing plays: nothing happens
    EXPECT_EQ(SndMusicTrackCount(), 0u);
}

TEST_F(SndMusicTest, ScriptStartsMusicAndItsEndStopsIt) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SndScriptAssemble("string \"b.mp3\"\npush 0\npush 0\npush 0\npush 0\nplaymusic\n", &bytes, &error));
    HRiff riff = RiffOpen(0, uint32_t(bytes.size()), bytes.data());
    HSndScriptCode code = SndCompileScript(TestWide(m_temp.Path("music.scr")).c_str(), riff);
    RiffClose(riff);
    HSndScriptContext ctx = SndCreateScriptContext(code, {}, 0, 0);
    EXPECT_EQ(SndRunScript(ctx), 100u);  // the music remains
    ASSERT_TRUE(RunUntil([] { return SndMusicCurrentState() == SND_MUSIC_PLAYING; }));
    EXPECT_EQ(Current(), TestWide(m_temp.Path("b.mp3")));
    SndCloseScriptContext(ctx);  // closing the script closes its music, which fades out
    ASSERT_TRUE(RunUntil([] { return SndMusicTrackCount() == 0; }));
    SndCloseScript(code);
}

}  // namespace
