// The sound cache on the mute device with the decode thread running: files
// shared between sounds and variants, the unique flag, missing files, the
// least-recently-used trim, quiet one-shots that are never decoded, streamed
// sounds, sounds that go before their data comes, and scripts run from the
// cache with their children.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Base/Services/Profile.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Sound/Mp3/Mp3WriterTestUtil.h"
#include "Engine/Sound/MuteDev.h"
#include "Engine/Sound/SndCache.h"
#include "Engine/Sound/SndClock.h"
#include "Engine/Sound/SndDecodeHooks.h"
#include "Engine/Sound/SndEnvironment.h"
#include "Engine/Sound/SndFile.h"
#include "Engine/Sound/SndScript.h"
#include "Engine/Sound/SndScriptAsm.h"
#include "Engine/Sound/SndTestUtil.h"
#include "Engine/Sound/SndThread.h"

namespace {

class SndCacheTest : public testing::Test {
protected:
    TestTempFolder m_temp{"hm-sndcache"};
    LogQueue* m_log = LogQueueCreate(0);
    HArchive m_archive = nullptr;

    void SetUp() override {
        ASSERT_TRUE(m_temp.Made());
        m_archive = FileOpenArchive(TestWide(m_temp.Path("Hm.dat")).c_str(), FILE_OPEN_WRITE, nullptr, nullptr,
                                    nullptr);
        ASSERT_TRUE(m_archive);
        FileSetDefaultArchive(m_archive);
        HandleClose(HandleRecOf(m_archive));  // the registry keeps it open
        SndClockSet(SndTestClock);
        g_sndTestNow = 100000;
        SndSetDeviceKind(SND_DEVICE_MUTE);
        SndInstallDecodeHooks();
        SndInit(1);
        ASSERT_FALSE(SndIsOff());
    }
    void TearDown() override {
        SndShutdown();
        EXPECT_EQ(SndCacheEntryCount(), 0u);
        EXPECT_EQ(SndCacheBytes(), 0u);
        EXPECT_EQ(SndScriptContextCount(), 0u);
        SndSetHooks(SndHooks{});
        SndClockSet(nullptr);
        SndSetDeviceKind(SND_DEVICE_DEFAULT);
        SndCacheSetFetcher(nullptr);
        FileClearArchives();
        LogQueueDestroy(m_log);
    }

    std::u16string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(m_temp.Path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return TestWide(m_temp.Path(name));
    }
    std::u16string WriteMp3(const std::string& name, uint32_t frames, uint32_t seed) {
        return Write(name, Mp3WriteTestStream({.frames = frames, .seed = seed}));
    }
    std::u16string WriteScript(const std::string& name, const std::string& text) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(SndScriptAssemble(text, &bytes, &error)) << error;
        return Write(name, bytes);
    }

    // Frame steps, 20 ms of sound time each, until done() or 20 s of real time.
    bool Pump(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            g_sndTestNow += 20;
            SndUpdate();
            std::this_thread::yield();
        }
        return true;
    }
    static bool HasVoice(HSound sound) {
        const CSoundImp* imp = SndTestSound(sound);
        return imp && imp->m_voice;
    }
};

TEST_F(SndCacheTest, SoundsOfOneFileShareAnEntryAndVariantsDoNot) {
    const std::u16string hit = WriteMp3("hit.mp3", 20, 3);
    HSound first = SndPlay(hit.c_str(), SND_TYPE_EFFECTS);
    HSound second = SndPlay(hit.c_str(), SND_TYPE_EFFECTS);
    EXPECT_EQ(SndCacheEntryCount(), 1u);
    EXPECT_TRUE(SndIsPlaying(first));
    EXPECT_TRUE(SndIsPlaying(second));
    ASSERT_TRUE(Pump([&] { return HasVoice(first) && HasVoice(second); }));
    EXPECT_EQ(SndCachePendingCount(), 0u);
    EXPECT_GT(SndCacheBytes(), 0u);

    // The same name in another case is the same file; as a 3-D sound it is
    // another entry.
    std::u16string upper = hit;
    upper.replace(upper.size() - 7, 7, u"HIT.MP3");
    HSound third = SndPlay(upper.c_str(), SND_TYPE_EFFECTS);
    EXPECT_TRUE(HasVoice(third));  // decoded already: a voice at once
    // (Whether its decode is done before SndPlayAt returns depends on the
    // decode thread's timing, so only the entry is counted.)
    HSound placed = SndPlayAt(hit.c_str(), SND_TYPE_EFFECTS, {0, 0, 0}, 100.0f);
    EXPECT_EQ(SndCacheEntryCount(), 2u);
    ASSERT_TRUE(Pump([&] { return HasVoice(placed); }));

    // Unique: nothing starts while the file has a sound.
    HSound unique = SndPlay(hit.c_str(), SND_TYPE_EFFECTS | SND_FLAG_UNIQUE);
    EXPECT_FALSE(SndIsPlaying(unique));
    for (HSound sound : {first, second, third, placed, unique})
        SndStop(sound, 0);
    EXPECT_EQ(SndCacheLruCount(), 2u);
    HSound again = SndPlay(hit.c_str(), SND_TYPE_EFFECTS | SND_FLAG_UNIQUE);
    EXPECT_TRUE(HasVoice(again));
    EXPECT_EQ(SndCacheLruCount(), 1u);
    SndClose(again);
}

TEST_F(SndCacheTest, MissingAndUndecodableFilesEndTheirSounds) {
    const std::u16string missing = TestWide(m_temp.Path("missing.mp3"));
    const std::u16string junk = Write("junk.mp3", std::vector<uint8_t>(4000, 0x5a));
    HSound lost = SndPlay(missing.c_str(), SND_TYPE_EFFECTS);
    HSound bad = SndPlay(junk.c_str(), SND_TYPE_EFFECTS);
    char16_t idPath[FILE_ID_MAX_PATH];
    FileIdToPath(0x7fff01, idPath);
    HSound byId = SndPlay(idPath, SND_TYPE_EFFECTS);
    ASSERT_TRUE(Pump([&] { return !SndIsPlaying(lost) && !SndIsPlaying(bad) && !SndIsPlaying(byId); }));
    bool named = false, numbered = false;
    for (const std::string& line : TestLogTake(m_log)) {
        named |= line.find("Sound '" + m_temp.Path("missing.mp3") + "' not found") != std::string::npos;
        numbered |= line.find("Sound '0x7fff01' not found") != std::string::npos;
    }
    EXPECT_TRUE(named);
    EXPECT_TRUE(numbered);
    // The given-up entries stay until trimmed; a missing file is looked up
    // again on its next play (and its absence logged once), a file that
    // cannot be decoded is not.
    EXPECT_EQ(SndCacheEntryCount(), 3u);
    EXPECT_EQ(SndCachePendingCount(), 0u);
    HSound retry = SndPlay(missing.c_str(), SND_TYPE_EFFECTS);
    EXPECT_FALSE(SndIsPlaying(retry));
    for (const std::string& line : TestLogTake(m_log))
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;
    WriteMp3("missing.mp3", 20, 4);
    HSound found = SndPlay(missing.c_str(), SND_TYPE_EFFECTS);
    EXPECT_TRUE(SndIsPlaying(found));
    ASSERT_TRUE(Pump([&] { return HasVoice(found); }));
    EXPECT_EQ(SndCacheEntryCount(), 3u);
    for (HSound sound : {lost, bad, byId, retry, found})
        SndClose(sound);
}

// The fetcher stands for the file servers: the first ask stores the file in
// the archive a few frames later.
std::vector<uint8_t> g_fetchBytes;
uint32_t g_fetchAsks = 0;
bool FetchLater(uint32_t fileId, bool first) {
    EXPECT_EQ(first, g_fetchAsks == 0);
    if (++g_fetchAsks == 5) {
        HFile file = FileOpenId(fileId, FILE_OPEN_WRITE, nullptr);
        if (!file)
            return false;
        FileWrite(file, g_fetchBytes.data(), uint32_t(g_fetchBytes.size()));
        HandleClose(HandleRecOf(file));
    }
    return true;
}
bool FetchNever(uint32_t, bool) {
    return true;
}

TEST_F(SndCacheTest, MissingFileIdsWaitForTheirFetch) {
    g_fetchBytes = Mp3WriteTestStream({.frames = 20, .seed = 10});
    g_fetchAsks = 0;
    SndCacheSetFetcher(FetchLater);
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(0x1234, path);
    HSound sound = SndPlay(path, SND_TYPE_EFFECTS);
    ASSERT_TRUE(Pump([&] { return HasVoice(sound); }));
    EXPECT_GE(g_fetchAsks, 5u);
    SndClose(sound);

    // A fetch that never brings the file is given up after its time.
    SndCacheSetFetcher(FetchNever);
    FileIdToPath(0x1235, path);
    HSound never = SndPlay(path, SND_TYPE_EFFECTS);
    const uint32_t start = g_sndTestNow;
    ASSERT_TRUE(Pump([&] { return !SndIsPlaying(never); }));
    EXPECT_GE(g_sndTestNow - start, SND_CACHE_FETCH_MS);
    SndClose(never);
}

// A fetcher that reads the download's state after the cache's open has
// missed the file: on its `landsOnAsk`th ask the download completes (the file
// is stored) and the fetcher answers that nothing is on its way any more.
uint32_t g_landsOnAsk = 0;
bool FetchLandsMidLookup(uint32_t fileId, bool first) {
    EXPECT_EQ(first, g_fetchAsks == 0);
    if (++g_fetchAsks < g_landsOnAsk)
        return true;
    HFile file = FileOpenId(fileId, FILE_OPEN_WRITE, nullptr);
    if (!file)
        return false;
    FileWrite(file, g_fetchBytes.data(), uint32_t(g_fetchBytes.size()));
    HandleClose(HandleRecOf(file));
    return false;
}

TEST_F(SndCacheTest, AFileStoredWhileTheFetcherIsAskedIsOpened) {
    g_fetchBytes = Mp3WriteTestStream({.frames = 20, .seed = 11});
    SndCacheSetFetcher(FetchLandsMidLookup);
    struct Case {
        uint32_t fileId, landsOnAsk;
    };
    // Stored during the first ask (the play itself), or during a later one
    // (a frame step of the waiting entry).
    for (const Case c : {Case{0x1240, 1}, Case{0x1241, 2}, Case{0x1242, 4}}) {
        SCOPED_TRACE(c.landsOnAsk);
        g_fetchAsks = 0;
        g_landsOnAsk = c.landsOnAsk;
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(c.fileId, path);
        HSound sound = SndPlay(path, SND_TYPE_EFFECTS);
        EXPECT_TRUE(SndIsPlaying(sound));
        ASSERT_TRUE(Pump([&] { return HasVoice(sound) || !SndIsPlaying(sound); }));
        EXPECT_TRUE(HasVoice(sound));
        EXPECT_EQ(g_fetchAsks, c.landsOnAsk);
        SndClose(sound);
    }
    for (const std::string& line : TestLogTake(m_log))
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;
}

TEST_F(SndCacheTest, TrimDeletesTheLeastRecentlyUsedEntriesFirst) {
    const std::u16string a = WriteMp3("a.mp3", 20, 1), b = WriteMp3("b.mp3", 20, 2), c = WriteMp3("c.mp3", 20, 3);
    uint32_t each = 0;
    for (const std::u16string& name : {a, b, c}) {
        const uint32_t before = SndCacheBytes();
        HSound sound = SndPlay(name.c_str(), SND_TYPE_EFFECTS);
        ASSERT_TRUE(Pump([&] { return HasVoice(sound); }));
        each = SndCacheBytes() - before;
        SndStop(sound, 0);
    }
    ASSERT_GT(each, 0u);
    EXPECT_EQ(SndCacheLruCount(), 3u);
    // Over the budget by a bit more than one entry: the two oldest go.
    SndCacheSetBudgetBytes(each + each / 2);
    g_sndTestNow += 20;
    SndUpdate();
    EXPECT_EQ(SndCacheEntryCount(), 1u);
    EXPECT_LT(SndCacheBytes(), SndCacheGetBudget());
    HSound kept = SndPlay(c.c_str(), SND_TYPE_EFFECTS);
    EXPECT_TRUE(HasVoice(kept));  // c stayed decoded
    EXPECT_EQ(SndCacheEntryCount(), 1u);
    // a went: a new entry decodes it again. (Counted rather than seen
    // without a voice: a loaded machine may let the decode thread finish
    // before SndPlay returns.)
    HSound gone = SndPlay(a.c_str(), SND_TYPE_EFFECTS);
    EXPECT_EQ(SndCacheEntryCount(), 2u);
    ASSERT_TRUE(Pump([&] { return HasVoice(gone); }));
    // A playing sound's entry is never trimmed.
    SndCacheSetBudgetBytes(1);
    g_sndTestNow += 20;
    SndUpdate();
    EXPECT_TRUE(HasVoice(kept));
    SndClose(kept);
    SndClose(gone);
}

TEST_F(SndCacheTest, QuietOneShotsAreNotDecoded) {
    const std::u16string wind = WriteMp3("wind.mp3", 20, 4);
    SndSetTypeVolume(SND_TYPE_BACKGROUND, 0.0f);
    HSound quiet = SndPlay(wind.c_str(), SND_TYPE_BACKGROUND);
    EXPECT_EQ(SndDecodeTaskCount(), 0u);
    ASSERT_TRUE(Pump([&] { return !SndIsPlaying(quiet); }));
    EXPECT_EQ(SndDecodeTaskCount(), 0u);
    // A looping sound of the same type is kept: it may become audible. The
    // entry given up for the one-shot opens its file again.
    HSound loop = SndPlay(wind.c_str(), SND_TYPE_BACKGROUND | SND_FLAG_LOOPING);
    EXPECT_EQ(SndCacheEntryCount(), 1u);
    ASSERT_TRUE(Pump([&] { return HasVoice(loop); }));
    SndClose(quiet);
    SndClose(loop);
}

TEST_F(SndCacheTest, StreamedSoundsOwnTheirStreamAndGiveItBack) {
    // More than 256 KiB of MPEG data streams.
    const std::vector<uint8_t> bytes = Mp3WriteTestStream({.frames = 300, .seed = 5});
    ASSERT_GT(bytes.size(), SND_STREAM_THRESHOLD);
    const std::u16string theme = Write("theme.mp3", bytes);
    HSound one = SndPlay(theme.c_str(), SND_TYPE_EFFECTS | SND_FLAG_LOOPING);
    HSound two = SndPlay(theme.c_str(), SND_TYPE_EFFECTS | SND_FLAG_LOOPING);
    ASSERT_TRUE(Pump([&] { return HasVoice(one) && HasVoice(two); }));
    EXPECT_EQ(SndStreamCount(), 2u);
    EXPECT_NE(SndTestSound(one)->m_voice, SndTestSound(two)->m_voice);
    const uint32_t both = SndCacheBytes();
    SndStop(one, 0);
    EXPECT_EQ(SndStreamCount(), 1u);
    EXPECT_LT(SndCacheBytes(), both);
    SndClose(two);  // a looping sound ends with its handle
    EXPECT_EQ(SndStreamCount(), 0u);
    EXPECT_EQ(SndCacheBytes(), 0u);  // a streaming entry keeps no decoded bytes
    // The closed streams end on the decode thread and are reaped.
    ASSERT_TRUE(Pump([] { return SndDecodeTaskCount() == 0; }));
}

TEST_F(SndCacheTest, SoundsThatGoBeforeTheirDataLeaveTheEntry) {
    const std::vector<uint8_t> bytes = Mp3WriteTestStream({.frames = 300, .seed = 6});
    const std::u16string theme = Write("theme.mp3", bytes);
    const std::u16string hit = WriteMp3("hit.mp3", 20, 7);
    for (int round = 0; round < 3; ++round) {
        HSound streamed = SndPlay(theme.c_str(), SND_TYPE_EFFECTS | SND_FLAG_LOOPING);
        HSound whole = SndPlay(hit.c_str(), SND_TYPE_EFFECTS | SND_FLAG_LOOPING);
        // Gone at once, or after the stream task started but before its
        // device sound was taken.
        if (round > 0) {
            g_sndTestNow += 20;
            SndUpdate();
        }
        SndStop(streamed, 0);
        SndStop(whole, 0);
        EXPECT_EQ(SndCacheLruCount(), 2u) << round;
    }
    ASSERT_TRUE(Pump([] { return SndCachePendingCount() == 0 && SndDecodeTaskCount() == 0; }));
    EXPECT_EQ(SndStreamCount(), 0u);
}

TEST_F(SndCacheTest, ScriptsRunFromTheCacheAndPlayTheirChildren) {
    WriteMp3("hit.mp3", 20, 8);
    const std::u16string script = WriteScript("hits.scr", R"(
        string "hit.mp3"
        loop:
        push 0
        play
        push 200
        wait
        jmp loop
    )");
    HSound sound = SndPlay(script.c_str(), SND_TYPE_EFFECTS);
    ASSERT_TRUE(Pump([] { return SndScheduledScriptCount() == 1 && SndPlayingCount() >= 1; }));
    CSoundImp* imp = SndTestSound(sound);
    ASSERT_NE(imp, nullptr);
    EXPECT_TRUE(imp->HasScript());
    EXPECT_EQ(imp->m_voice, nullptr);  // the script sound holds no voice itself
    // It keeps playing children every 200 ms.
    ASSERT_TRUE(Pump([] { return SndPlayingCount() >= 3; }));
    // Stopping it stops the script and its children.
    SndStop(sound, 0);
    EXPECT_EQ(SndScheduledScriptCount(), 0u);
    EXPECT_EQ(SndScriptContextCount(), 0u);
    ASSERT_TRUE(Pump([] { return SndPlayingCount() == 0; }));
}

// A value set on a script sound reaches its script, whether the script was
// still loading then or already running, and outlives the handle's detach.
TEST_F(SndCacheTest, ScriptValuesReachTheScriptLoadedOrNot) {
    std::string error;
    ASSERT_TRUE(SndScriptAssemble("loop:\npush 77\ngetlocal\nstorevar 0\npush 50\nwait\njmp loop\n", &g_fetchBytes,
                                  &error))
        << error;
    g_fetchAsks = 0;
    SndCacheSetFetcher(FetchLater);  // the script's file comes a few frames late
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(0x1236, path);
    HSound sound = SndPlay(path, SND_TYPE_EFFECTS);
    SndSetScriptValue(sound, 77, 1);
    SndSetScriptValue(sound, 77, 5);  // the later value wins
    ASSERT_EQ(SndScheduledScriptCount(), 0u);
    ASSERT_TRUE(Pump([] { return SndScheduledScriptCount() == 1; }));
    CSoundImp* imp = SndTestSound(sound);
    ASSERT_NE(imp, nullptr);
    ASSERT_TRUE(imp->HasScript());
    HSndScriptContext context = static_cast<HSndScriptContext>(imp->m_script);
    ASSERT_TRUE(Pump([&] { return SndScriptGetVariable(context, 0) == 5; }));
    SndSetScriptValue(sound, 77, -9);
    SndDetach(sound);
    ASSERT_TRUE(Pump([&] { return SndScriptGetVariable(context, 0) == -9; }));
    SndSetScriptValue(nullptr, 77, 3);  // no handle: nothing
    SndStopAll(0);
}

TEST_F(SndCacheTest, ScriptsThatEndDestroyTheirSoundAndSelfPlayingStaysBounded) {
    WriteMp3("hit.mp3", 20, 9);
    const std::u16string once = WriteScript("once.scr", "string \"hit.mp3\"\npush 0\nplay\n");
    HSound sound = SndPlay(once.c_str(), SND_TYPE_EFFECTS);
    ASSERT_TRUE(Pump([&] { return SndScheduledScriptCount() == 1; }));
    // Once its child has ended the script returns 0 and its sound goes.
    ASSERT_TRUE(Pump([&] {
        SndMuteDeviceAdvance(50);
        return !SndIsPlaying(sound);
    }));
    EXPECT_EQ(SndScheduledScriptCount(), 0u);
    SndClose(sound);

    const std::u16string self = WriteScript("self.scr", "string \"self.scr\"\nloop:\npush 0\nplay\npush 10\nwait\njmp loop\n");
    HSound grow = SndPlay(self.c_str(), SND_TYPE_EFFECTS);
    ASSERT_TRUE(Pump([] { return SndScriptContextCount() >= SND_SCRIPT_MAX_CONTEXTS; }));
    for (int i = 0; i < 50; ++i) {
        g_sndTestNow += 20;
        SndUpdate();
    }
    EXPECT_LE(SndScriptContextCount(), SND_SCRIPT_MAX_CONTEXTS);
    EXPECT_LE(SndScheduledScriptCount(), SND_SCRIPT_MAX_CONTEXTS);
    // Closing the top sound's handle ends the whole tree.
    SndClose(grow);
    EXPECT_EQ(SndScriptContextCount(), 0u);
}

TEST_F(SndCacheTest, SignallingScriptsSetTheListenersEnvironment) {
    HProfile profile = ProfileCreate();
    const std::u16string text = u"\xFEFF[Cave]\nRoomEffect = -1000\nDecayTime = 3.0\n[Hall]\nRoomEffect = -3000\n";
    ProfileAddText(profile, text.c_str(), unsigned(text.size()));
    ASSERT_TRUE(SndLoadEnvironmentsFromProfile(profile));
    ProfileClose(profile);
    const SndEnvironment hall = *SndGetEnvironmentPreset(1);
    const std::u16string zone = WriteScript("zone.scr", "push 1\nsignal\npush 100000\nwait\n");
    HSound sound = SndPlay(zone.c_str(), SND_TYPE_BACKGROUND | SND_FLAG_LOOPING);
    ASSERT_TRUE(Pump([] {
        SndSetListener({0, 0, 0}, {0, 1, 0});
        return SndScheduledScriptCount() == 1;
    }));
    for (int i = 0; i < 10; ++i) {  // a listener refresh or more
        SndSetListener({0, 0, 0}, {0, 1, 0});
        g_sndTestNow += 50;
        SndUpdate();
    }
    EXPECT_EQ(memcmp(&SndCurrentEnvironment(), &hall, sizeof(hall)), 0);
    SndClose(sound);
    SndFreeEnvironments();
}

// Keeps what the last Play was given.
class CPlayRecorder : public CSndRecordDevice {
public:
    CPlayRecorder() : CSndRecordDevice(SndMuteDevice()) {}
    void Play(const SndPlayParams& p, const WAVEFORMATEX& w, SndDevSound* s) override {
        m_last = p;
        CSndRecordDevice::Play(p, w, s);
    }
    SndPlayParams m_last;
};
CPlayRecorder* g_recorder = nullptr;
SndDevice* RecorderFactory(uint32_t) {
    return g_recorder;
}

TEST_F(SndCacheTest, ScriptChildrenTakeTheScriptsPlayDetailsAndMusicWords) {
    CPlayRecorder recorder;
    g_recorder = &recorder;
    SndShutdown();
    SndSetDeviceFactory(RecorderFactory);
    SndInit(1);
    WriteMp3("hit.mp3", 20, 11);
    const std::u16string script = WriteScript("details.scr", R"(
        string "hit.mp3"
        string "theme.mp3"
        push 50
        setpan
        push 150
        setpitch
        push 3000
        setduration
        push 0        ; time
        push -2000    ; level
        volenv
        push 1000
        push -500
        volenv
        push 0
        play
        push 7
        push 6
        push 5
        push 1
        playmusic
        push 100000
        wait
    )");
    HSound sound = SndPlay(script.c_str(), SND_TYPE_EFFECTS);
    ASSERT_TRUE(Pump([&] { return recorder.m_plays > 0; }));
    const SndPlayParams& child = recorder.m_last;
    EXPECT_FLOAT_EQ(child.pan, 0.5f);
    EXPECT_FLOAT_EQ(child.frequency, 1.5f);
    EXPECT_EQ(child.duration, 3000u);
    EXPECT_TRUE(child.flags & SND_FLAG_TIMED);
    EXPECT_TRUE(child.flags & SND_FLAG_PAN);
    EXPECT_TRUE(child.flags & SND_FLAG_VOLUME_ENV);
    EXPECT_EQ(child.volume, -2000);  // the envelope's value at its start
    EXPECT_LE(child.deviceVolume, -2000);
    const int32_t* block = SndGetMusicBlock();
    EXPECT_EQ(block[3], 5);
    EXPECT_EQ(block[4], 6);
    EXPECT_EQ(block[5], 7);
    SndStop(sound, 0);
    SndShutdown();
    SndSetDeviceFactory(nullptr);
    SndInit(1);
}

}  // namespace
