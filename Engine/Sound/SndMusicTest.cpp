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
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Sound/SndCache.h"
#include "Engine/Sound/SndClock.h"
#include "Base/Services/Riff.h"
#include "Engine/Sound/SndMusic.h"
#include "Engine/Sound/SndScript.h"
#include "Engine/Sound/SndScriptAsm.h"
#include "Engine/Sound/SndThread.h"

namespace {

// The decode thread reads the clock too.
std::atomic<uint32_t> g_clock{10000};
// Fake time in milliseconds: it starts at 10000 and moves only when Frame adds 20, so fades and
// fetch times depend on the frames run and not on the speed of the machine.
uint32_t Clock() {
    return g_clock;
}

// Fixture that runs the music code with the real decode thread on the mute device. Tests start
// tracks through Play and then step frames by hand until the state they want is reached.
class SndMusicTest : public testing::Test {
protected:
    // The clock and the device kind are set before SndInit so that it starts with both, and the
    // decode thread comes last because it is given the device that SndInit made.
    void SetUp() override {
        ASSERT_TRUE(m_temp.Made());
        SndClockSet(Clock);
        SndSetDeviceKind(SND_DEVICE_MUTE);
        SndInit(1);
        ASSERT_FALSE(SndIsOff());
        ASSERT_TRUE(SndDecodeThreadStart(SndGetState().device, 8));
        // The three files hold the same stream, so tests tell the tracks apart by path and never
        // by content.
        const std::vector<uint8_t> mp3 = Mp3WriteTestStream({.frames = 60, .seed = 21});
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) {
            std::ofstream out(m_temp.Path(name), std::ios::binary);
            out.write(reinterpret_cast<const char*>(mp3.data()), std::streamsize(mp3.size()));
        }
    }
    // Closes every handle a test opened before the music itself is freed. The clock and the device
    // kind are process-wide, so they are put back for the tests that run next.
    void TearDown() override {
        for (HMusic music : m_handles)
            SndMusicClose(music);
        SndFreeMusic();
        SndDecodeThreadStop();
        SndShutdown();
        SndClockSet(nullptr);
        SndSetDeviceKind(SND_DEVICE_DEFAULT);
    }
    // SND_FLAG_NO_PLUGIN makes the track play its file even where a music plug-in is present. The
    // handle is also kept in m_handles, so a test may ignore the result and TearDown still closes
    // it.
    HMusic Play(const char* name, uint32_t flags = 0) {
        SndPlayInfo info;
        info.flags = flags | SND_FLAG_NO_PLUGIN;
        HMusic music = SndPlayMusic(TestWide(m_temp.Path(name)).c_str(), info);
        m_handles.push_back(music);
        return music;
    }
    // One game frame of 20 ms; a fade of SND_MUSIC_FADE_MS (1000) thus spans 50 of them. The reap
    // at the end takes care of decode tasks that the updates let go of.
    void Frame() {
        g_clock += 20;
        SndUpdate();
        SndMusicUpdate();
        SndDecodeReap();
    }
    // Runs frames until the condition holds (within a deadline in seconds).
    template <class F>
    bool RunUntil(F done) {
        // The deadline is in real time because the fake clock runs only as fast as frames do. The
        // sleep below gives the decode thread real time to open and decode files between frames.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // An empty string stands for no current track, so a comparison with a path simply fails then
    // instead of reading a null name.
    std::u16string Current() {
        const char16_t* name = SndMusicCurrentName();
        return name ? name : u"";
    }

    TestTempFolder m_temp{"hm-music"};
    std::vector<HMusic> m_handles;
};

// Covers the whole handover: a plays, b and c queue behind it, a fades, then c starts and b is
// deleted without having played.
TEST_F(SndMusicTest, LatestWaitingTrackStartsAfterTheFade) {
    HMusic a = Play("a.mp3");
    ASSERT_TRUE(RunUntil([] { return SndMusicCurrentState() == SND_MUSIC_PLAYING; }));
    HMusic b = Play("b.mp3");
    HMusic c = Play("c.mp3");
    // No frame has run since b and c were requested, so this shows that the request itself moves
    // the playing track to stopping, not a later update.
    EXPECT_EQ(SndMusicCurrentState(), SND_MUSIC_STOPPING);  // a fades out, b and c wait
    EXPECT_EQ(SndMusicTrackCount(), 3u);
    ASSERT_TRUE(RunUntil([&] { return Current() == TestWide(m_temp.Path("c.mp3")); }));
    EXPECT_FALSE(SndMusicIsPlaying(a));
    EXPECT_FALSE(SndMusicIsPlaying(b));  // dropped
    EXPECT_TRUE(SndMusicIsPlaying(c));
    EXPECT_EQ(SndMusicTrackCount(), 1u);
    // Being current is not yet playing: c still has to open and load its file, which takes further
    // frames.
    ASSERT_TRUE(RunUntil([] { return SndMusicCurrentState() == SND_MUSIC_PLAYING; }));
}

// Here a is asked to make way before any frame has run, so it has had no update of its own yet.
// The last request must still win.
TEST_F(SndMusicTest, ThreeRequestsInOneFrame) {
    Play("a.mp3");
    HMusic b = Play("b.mp3");
    Play("c.mp3");
    ASSERT_TRUE(RunUntil([] { return SndMusicCurrentState() == SND_MUSIC_PLAYING; }));
    EXPECT_EQ(Current(), TestWide(m_temp.Path("c.mp3")));
    EXPECT_FALSE(SndMusicIsPlaying(b));
}

// SND_FLAG_MUSIC_KEEP on the current track suppresses the fade. Ten frames are 200 ms, and the
// state must still be playing and not stopping, with b counted as waiting.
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

// A track whose file cannot be opened has to end by itself, or b would wait behind it forever.
TEST_F(SndMusicTest, MissingFileEndsItsTrackAndFadeStopsThePlayingOne) {
    Play("missing.mp3");
    HMusic b = Play("b.mp3");
    ASSERT_TRUE(RunUntil([] { return SndMusicCurrentState() == SND_MUSIC_PLAYING; }));
    EXPECT_TRUE(SndMusicIsPlaying(b));
    // 5000 lies above the 3500 ms limit for a fade. The test checks that the track stops and goes
    // away, not how long the fade took.
    SndFadeMusic(5000);
    EXPECT_EQ(SndMusicCurrentState(), SND_MUSIC_STOPPING);
    ASSERT_TRUE(RunUntil([] { return SndMusicTrackCount() == 0; }));
    EXPECT_FALSE(SndMusicIsPlaying(b));
    SndStopMusic();  // nothing plays: nothing happens
    EXPECT_EQ(SndMusicTrackCount(), 0u);
}

// The last value pushed is popped first, so the fourth 0 is the index of the string and the other
// three are the further arguments of playmusic.
TEST_F(SndMusicTest, ScriptStartsMusicAndItsEndStopsIt) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SndScriptAssemble("string \"b.mp3\"\npush 0\npush 0\npush 0\npush 0\nplaymusic\n", &bytes, &error));
    HRiff riff = RiffOpen(0, uint32_t(bytes.size()), bytes.data());
    HSndScriptCode code = SndCompileScript(TestWide(m_temp.Path("music.scr")).c_str(), riff);
    // The container can be closed at once, since compiling copies the strings and the code out of
    // it.
    RiffClose(riff);
    HSndScriptContext ctx = SndCreateScriptContext(code, {}, 0, 0);
    // 100 is the delay a script returns when its code has ended while a sound or its music is
    // still held; 0 would mean that nothing is left.
    EXPECT_EQ(SndRunScript(ctx), 100u);  // the music remains
    ASSERT_TRUE(RunUntil([] { return SndMusicCurrentState() == SND_MUSIC_PLAYING; }));
    EXPECT_EQ(Current(), TestWide(m_temp.Path("b.mp3")));
    SndCloseScriptContext(ctx);  // closing the script closes its music, which fades out
    ASSERT_TRUE(RunUntil([] { return SndMusicTrackCount() == 0; }));
    SndCloseScript(code);
}

// A track named by a file id the archive does not hold yet waits while the
// fetcher says the file is on its way, and plays once it lands; a fetch that
// brings nothing ends the track after the fetch's time.
std::vector<uint8_t> g_musicBytes;
// Counts the calls of FetchMusicLater; each test that uses the fetcher sets it back to 0 first.
uint32_t g_musicAsks = 0;
// Answers true for "on its way" three times and writes the file into the default archive on the
// fourth call. The first argument check ties the flag to the very first ask for the id.
bool FetchMusicLater(uint32_t fileId, bool first) {
    EXPECT_EQ(first, g_musicAsks == 0);
    if (++g_musicAsks == 4) {
        HFile file = FileOpenId(fileId, FILE_OPEN_WRITE, nullptr);
        if (!file)
            return false;
        FileWrite(file, g_musicBytes.data(), uint32_t(g_musicBytes.size()));
        HandleClose(HandleRecOf(file));
    }
    return true;
}
// Keeps promising a file that never comes, so only the time limit can end the track.
bool FetchMusicNever(uint32_t, bool) {
    return true;
}

// Two runs through the fetcher: a file that lands on the fourth ask, then one that never lands.
// The archive must be the default one, because the fetcher opens the id for writing without naming
// an archive.
TEST_F(SndMusicTest, AFileIdOnItsWayIsFetchedBeforeTheTrackPlays) {
    HArchive archive =
        FileOpenArchive(TestWide(m_temp.Path("Hm.dat")).c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(archive);
    FileSetDefaultArchive(archive);
    HandleClose(HandleRecOf(archive));  // the registry keeps it open
    g_musicBytes = Mp3WriteTestStream({.frames = 60, .seed = 23});
    g_musicAsks = 0;
    SndCacheSetFetcher(FetchMusicLater);
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(0x4321, path);
    SndPlayInfo info;
    info.flags = SND_FLAG_NO_PLUGIN;
    HMusic music = SndPlayMusic(path, info);
    m_handles.push_back(music);
    ASSERT_TRUE(RunUntil([] { return SndMusicCurrentState() == SND_MUSIC_PLAYING; }));
    // Exactly four: once the file has landed, the fetcher is not asked again.
    EXPECT_EQ(g_musicAsks, 4u);
    EXPECT_TRUE(SndMusicIsPlaying(music));

    SndStopMusic();
    ASSERT_TRUE(RunUntil([] { return SndMusicTrackCount() == 0; }));
    SndCacheSetFetcher(FetchMusicNever);
    FileIdToPath(0x4322, path);
    HMusic never = SndPlayMusic(path, info);
    m_handles.push_back(never);
    // Measured on the fake clock, so the wait must last at least SND_CACHE_FETCH_MS of game time,
    // in steps of 20 ms.
    const uint32_t start = g_clock;
    ASSERT_TRUE(RunUntil([] { return SndMusicTrackCount() == 0; }));
    EXPECT_GE(g_clock - start, SND_CACHE_FETCH_MS);
    EXPECT_FALSE(SndMusicIsPlaying(never));
    // The fetcher and the archive registry outlive the test, so both are cleared here.
    SndCacheSetFetcher(nullptr);
    FileClearArchives();
}

}  // namespace
