/*
 * Runs the sound system against a recording device laid over the mute device, on a clock that
 * moves only when a test moves it. The fixture puts the global settings into a known state and
 * registers two PCM sounds. Tests change what must be in place before initialisation, call Start,
 * then play sounds and step time with Frame. Results are read from the public getters, from the
 * internal sound behind a handle, and from the volumes the device recorded. One table test steps a
 * volume envelope directly, without the fixture.
 */
#include "Engine/Sound/Snd.h"

#include "Base/Rtl/LogTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Sound/MuteDev.h"
#include "Engine/Sound/SndClock.h"
#include "Engine/Sound/SndPcm.h"
#include "Engine/Sound/SndTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The device factory is a plain function without a context argument, so it reaches the fixture's
// device through this pointer. SetUp points it at the current fixture, and it is valid only while
// that fixture lives.
CSndRecordDevice* s_record = nullptr;

// Every kind except SND_DEVICE_NONE gives the recording device, so the kind SetUp selects ends up
// there too.
SndDevice* RecordFactory(uint32_t kind) {
    return kind == SND_DEVICE_NONE ? SndNullDevice() : s_record;
}

const WAVEFORMATEX kMono = SndMakePcmFormat(1, 44100, 16);

struct SndSystemTest : testing::Test {
    CSndRecordDevice device{SndMuteDevice()};
    LogQueue* log = LogQueueCreate(0);

    void SetUp() override {
        s_record = &device;
        SndClockSet(SndTestClock);
        SndSetDeviceFactory(RecordFactory);
        // The start lies 4096 ms below 0x80000000, so a test whose frames add up to that much
        // crosses the sign bit, as the one with a 5000 ms frame does.
        g_sndTestNow = 0x7FFFF000;  // the tick wraps its sign during the tests
        // These settings are global and outlive a test, so all of them are set again here. A test
        // that changes one need not put it back.
        SndSetDeviceKind(SND_DEVICE_MUTE);
        SndSetQuality(2);
        SndSetActive(true);
        SndSetPlayWhileInactive(false);
        SndSetMasterVolume(1.0f);
        for (unsigned type = 0; type < SND_NUM_TYPES; ++type)
            SndSetTypeVolume(type, 0.8f);
        const auto second = SndTestPcm(1000);
        SndPcmRegister(u"second", kMono, second.data(), uint32_t(second.size()));
        const auto stereo = SndTestPcm(100, 2);
        SndPcmRegister(u"stereo", SndMakePcmFormat(2, 44100, 16), stereo.data(), uint32_t(stereo.size()));
    }
    // The system shuts down first, while its device, clock and PCM data are still in place; only
    // then are the hooks taken out. The device is a fixture member, so it is destroyed after
    // TearDown has returned.
    void TearDown() override {
        SndShutdown();
        SndPcmClear();
        SndSetDeviceFactory(nullptr);
        SndClockSet(nullptr);
        SndSetDeviceKind(SND_DEVICE_DEFAULT);
        LogQueueDestroy(log);
    }
    // Kept out of SetUp so that a test can first change what initialisation reads, such as the
    // voice counts of the device.
    void Start() {
        SndInit(1);
        ASSERT_FALSE(SndIsOff());
    }
    // A default category with a fixed band, so that the free-voice
    // fraction does not move its limit.
    void FixDefaultBand(int32_t voices) {
        SndCategory* category = SndGetOrCreateCategory(SND_CATEGORY_DEFAULT_KEY);
        category->m_minSounds = category->m_maxSounds = category->m_limit = voices;
    }
    // The clock moves before the update, so SndUpdate sees these milliseconds as already elapsed.
    // No real time passes.
    void Frame(uint32_t ms) {
        g_sndTestNow += ms;
        SndUpdate();
    }
};

TEST_F(SndSystemTest, NoSoundKeepsTheNullDevice) {
    // Must come before SndInit, which picks the device. The play count of zero below then shows
    // that the recording device was never reached, although SndPlay still returned a handle that
    // has to be closed.
    SndSetDeviceKind(SND_DEVICE_NONE);
    SndInit(0);
    EXPECT_TRUE(SndIsOff());
    HSound sound = SndPlay(u"second", 0);
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(SndIsPlaying(sound));
    SndUpdate();
    EXPECT_EQ(device.m_plays, 0u);
    SndClose(sound);
}

// A machine without a sound device: one line, and not an error.
TEST_F(SndSystemTest, FailedDeviceLeavesTheNullDeviceWithOneLine) {
    device.m_initResult = false;
    // Empties the queue of lines from SetUp, so that the loop below collects only what SndInit
    // logs.
    TestLogTake(log);
    SndInit(0);
    EXPECT_TRUE(SndIsOff());
    std::vector<std::string> lines;
    unsigned severity = 0;
    while (const char16_t* text = LogQueueGet(log, &severity)) {
        lines.push_back(TestNarrow(text));
        EXPECT_NE(severity, unsigned(LOG_ERROR)) << lines.back();
    }
    // Comparing the whole vector also fails on a second line, not just on a wrong text.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Sound failed to init: no sound device could be opened; running without sound"}));
    HSound sound = SndPlay(u"second", 0);
    EXPECT_FALSE(SndIsPlaying(sound));
    SndClose(sound);
}

TEST_F(SndSystemTest, OneShotPlaysOutItsTimelineOnTheMuteDevice) {
    Start();
    HSound sound = SndPlay(u"second", SND_TYPE_EFFECTS);
    EXPECT_TRUE(SndIsPlaying(sound));
    EXPECT_EQ(SndGetStat(0), 1u);
    // Nine frames of 100 ms make 900 ms, just short of the sound's 1000 ms, so it must still be
    // playing afterwards.
    for (int i = 0; i < 9; ++i) {
        SndSetListener({}, {0, 1, 0});
        Frame(100);
    }
    EXPECT_TRUE(SndIsPlaying(sound));
    SndSetListener({}, {0, 1, 0});
    Frame(100);  // the device finds the end at this refresh
    Frame(16);   // and the check the next frame
    EXPECT_FALSE(SndIsPlaying(sound));
    EXPECT_EQ(SndGetStat(0), 0u);
    SndClose(sound);
}

TEST_F(SndSystemTest, NoHandleFlagReturnsNullAndRefusesLooping) {
    Start();
    EXPECT_EQ(SndPlay(u"second", SND_FLAG_NO_HANDLE), nullptr);
    // With no handle to ask, the count of playing sounds is the only sign here that the sound did
    // start.
    EXPECT_EQ(SndGetStat(0), 1u);
    // EXPECT_DEATH runs its statement in a child process, so the sound started above and the rest
    // of the state here are untouched. The second argument is a pattern looked for in the child's
    // error output.
    EXPECT_DEATH(SndPlay(u"second", SND_FLAG_NO_HANDLE | SND_FLAG_LOOPING), "SND_FLAG_LOOPING");
    EXPECT_DEATH(SndPlay(u"second", SND_FLAG_PAN), "NOT_ALLOWED");
    EXPECT_DEATH(SndPlayAt(u"second", SND_FLAG_FREQUENCY, {}, 0), "NOT_ALLOWED");
}

TEST_F(SndSystemTest, HeapOf255GivesUpTheLeastImportant) {
    Start();
    // A band of 1000 is far above the 255 places of the heap, so it is the full heap and not the
    // category that refuses a sound below.
    FixDefaultBand(1000);
    std::vector<HSound> sounds;
    for (int i = 0; i < 255; ++i)
        sounds.push_back(SndPlay(u"second", SND_TYPE_BACKGROUND));
    EXPECT_EQ(SndHeapCount(), 255u);
    // Another one-shot of the same type is no more important than those already in the full heap,
    // so it is the one refused.
    HSound extra = SndPlay(u"second", SND_TYPE_BACKGROUND);
    EXPECT_FALSE(SndIsPlaying(extra));
    EXPECT_EQ(SndHeapCount(), 255u);
    // The looping sound does get in, and the count stays at 255 because one of the one-shots gives
    // up its place. The loop below checks that exactly one ended, without asking which.
    HSound loop = SndPlay(u"second", SND_TYPE_BACKGROUND | SND_FLAG_LOOPING);
    EXPECT_TRUE(SndIsPlaying(loop));
    EXPECT_EQ(SndHeapCount(), 255u);
    unsigned ended = 0;
    for (HSound sound : sounds)
        ended += !SndIsPlaying(sound);
    EXPECT_EQ(ended, 1u);
    for (HSound sound : sounds)
        SndClose(sound);
    SndClose(extra);
    SndStop(loop, 0);
}

TEST_F(SndSystemTest, CategoryLimitRefusesFurtherOneShots) {
    Start();
    FixDefaultBand(2);
    HSound a = SndPlay(u"second", 0), b = SndPlay(u"second", 0), c = SndPlay(u"second", 0);
    EXPECT_TRUE(SndIsPlaying(a));
    EXPECT_TRUE(SndIsPlaying(b));
    EXPECT_FALSE(SndIsPlaying(c));
    // Stopping with time 0 frees the place at once: d is accepted with no Frame in between. The
    // handle a is missing from the closing loop because these tests never close a handle they have
    // stopped.
    SndStop(a, 0);
    HSound d = SndPlay(u"second", 0);
    EXPECT_TRUE(SndIsPlaying(d));
    for (HSound s : {b, c, d})
        SndClose(s);
}

TEST_F(SndSystemTest, TimedSoundEndsAtItsDuration) {
    Start();
    SndPlayInfo info;
    info.flags = SND_FLAG_TIMED;
    info.duration = 3000;
    // The handle is built by hand because the duration travels in SndPlayInfo, which SndPcmLoad
    // takes and the SndPlay calls here have no argument for.
    auto* handle = new CSoundHandle;
    HSound sound = HandleFromRec<HSound>(HandleCreate(handle, "HSound", HandleKey("asnd")));
    SndPcmLoad(u"second", handle, info);
    ASSERT_TRUE(SndIsPlaying(sound));
    // 29 frames make 2900 ms, one frame short of the duration of 3000; the next frame reaches it
    // exactly.
    for (int i = 0; i < 29; ++i)
        Frame(100);
    EXPECT_TRUE(SndIsPlaying(sound));  // looping on the device past its 1 s of data
    Frame(100);
    EXPECT_FALSE(SndIsPlaying(sound));
    SndClose(sound);
}

TEST_F(SndSystemTest, LoopingThreeDSoundTakesAVoiceOnlyWithinRange) {
    Start();
    FixDefaultBand(8);
    // Range 0 stands for the default of 480, and a sound is audible up to 40 times its range, here
    // 19200. At 30000 it starts out virtual: it counts as playing but holds no voice.
    HSound loop = SndPlayAt(u"second", SND_FLAG_LOOPING, {30000, 0, 0}, 0);
    CSoundImp* imp = SndTestSound(loop);
    ASSERT_NE(imp, nullptr);
    EXPECT_TRUE(imp->m_virtual);
    EXPECT_EQ(imp->m_voice, nullptr);
    SndSetListener({20000, 0, 0}, {0, 1, 0});  // 10000 away: within 40 x 480
    Frame(100);
    EXPECT_FALSE(imp->m_virtual);
    EXPECT_NE(imp->m_voice, nullptr);
    // Now 50000 away, so the voice is given back while the loop itself goes on, ready to take one
    // again.
    SndSetListener({-20000, 0, 0}, {0, 1, 0});
    Frame(100);
    EXPECT_TRUE(imp->m_virtual);
    EXPECT_EQ(imp->m_voice, nullptr);
    EXPECT_TRUE(SndIsPlaying(loop));
    SndClose(loop);  // a looping sound ends with its handle
    EXPECT_EQ(SndLoopingCount(), 0u);
}

TEST_F(SndSystemTest, VoicesGoToTheNearestOfEachCategory) {
    Start();
    FixDefaultBand(2);
    HSound far = SndPlayAt(u"second", SND_FLAG_LOOPING, {300, 0, 0}, 0);
    HSound nearest = SndPlayAt(u"second", SND_FLAG_LOOPING, {100, 0, 0}, 0);
    HSound middle = SndPlayAt(u"second", SND_FLAG_LOOPING, {0, 200, 0}, 0);
    // From here the distances are 299 for far, 99 for nearest and about 200 for middle, so the two
    // voices of the band go to the last two.
    SndSetListener({1, 0, 0}, {0, 1, 0});
    Frame(100);
    EXPECT_NE(SndTestSound(nearest)->m_voice, nullptr);
    EXPECT_NE(SndTestSound(middle)->m_voice, nullptr);
    EXPECT_EQ(SndTestSound(far)->m_voice, nullptr);
    // The listener moves next to the far one: it takes the middle one's voice.
    SndSetListener({290, 0, 0}, {0, 1, 0});
    // The distances are now 10 for far, 190 for nearest and about 352 for middle. Voices are dealt
    // out anew in the update, so the check needs this frame.
    Frame(100);
    EXPECT_NE(SndTestSound(far)->m_voice, nullptr);
    EXPECT_NE(SndTestSound(nearest)->m_voice, nullptr);
    EXPECT_EQ(SndTestSound(middle)->m_voice, nullptr);
    for (HSound s : {far, nearest, middle})
        SndClose(s);
}

TEST_F(SndSystemTest, RangeScalesAudibility) {
    Start();
    FixDefaultBand(8);
    // Range 100 reaches 40 x 100 = 4000, and the two sounds lie one unit to either side of that
    // limit. A one-shot out of range is refused when played, unlike a loop, which would wait as
    // virtual.
    HSound inside = SndPlayAt(u"second", 0, {3999, 0, 0}, 100);
    HSound outside = SndPlayAt(u"second", 0, {4001, 0, 0}, 100);
    HSound defaulted = SndPlayAt(u"second", 0, {19000, 0, 0}, 0);  // range 0: 480
    EXPECT_TRUE(SndIsPlaying(inside));
    EXPECT_FALSE(SndIsPlaying(outside));
    EXPECT_TRUE(SndIsPlaying(defaulted));
    // A stereo file cannot be placed: it plays as 2-D wherever it is.
    HSound stereo = SndPlayAt(u"stereo", 0, {90000, 0, 0}, 0);
    EXPECT_TRUE(SndIsPlaying(stereo));
    EXPECT_EQ(SndTestSound(stereo)->m_info.flags & SND_FLAG_3D, 0u);
    for (HSound s : {inside, outside, defaulted, stereo})
        SndClose(s);
}

TEST_F(SndSystemTest, VolumesApplyAtOnceAndFocusSilences) {
    Start();
    HSound sound = SndPlay(u"second", SND_TYPE_EFFECTS | SND_FLAG_LOOPING);
    SndDevSound* voice = SndTestSound(sound)->m_voice;
    // The category adds its own volume in millibels. Reading it here keeps the expected sums right
    // whatever that volume is.
    const int32_t fullCategory = SndGetCategory(SND_CATEGORY_DEFAULT_KEY)->GetVolume();
    // A linear volume v becomes 2000 x log10(v) millibels without its fraction: 0.8 gives -193 and
    // 0.5 gives -602. Factors multiply, so their millibels add, and two halves make -1204.
    EXPECT_EQ(device.m_volumes[voice], -193 + fullCategory);
    SndSetTypeVolume(SND_TYPE_EFFECTS, 0.5f);
    EXPECT_EQ(device.m_volumes[voice], -602 + fullCategory);
    EXPECT_NEAR(SndGetTypeVolume(SND_TYPE_EFFECTS), 0.5f, 0.001f);
    SndSetVolume(sound, 0.5f);
    EXPECT_EQ(device.m_volumes[voice], -1204 + fullCategory);
    SndSetActive(false);
    EXPECT_EQ(device.m_volumes[voice], -10000);
    SndSetPlayWhileInactive(true);
    // The volume is checked only after this second call, made with the new play-while-inactive
    // setting in force.
    SndSetActive(false);
    EXPECT_EQ(device.m_volumes[voice], -1204 + fullCategory);
    SndSetActive(true);
    // A master volume applies at the next type step.
    SndSetMasterVolume(0.5f);
    Frame(40);
    EXPECT_EQ(device.m_volumes[voice], -1204 - 602 + fullCategory);
    SndStop(sound, 0);
}

TEST_F(SndSystemTest, TypeFadeRampsOverItsTime) {
    Start();
    HSound sound = SndPlay(u"second", SND_TYPE_MUSIC | SND_FLAG_LOOPING);
    SndDevSound* voice = SndTestSound(sound)->m_voice;
    const int32_t base = device.m_volumes[voice];
    SndFadeType(SND_TYPE_MUSIC, 0.0f, 1000);
    Frame(500);
    // The fade is linear in volume, not in millibels: halfway from 0.8 to 0 is 0.4, half the
    // start, which is 602 millibels below base. The next frame passes the end at 1000 ms and lands
    // on the floor of -10000.
    EXPECT_EQ(device.m_volumes[voice], base + SndVolumeToMb(0.5f));
    Frame(600);
    EXPECT_EQ(device.m_volumes[voice], -10000);
    SndStop(sound, 0);
}

TEST_F(SndSystemTest, VolumeEnvelopeSteps) {
    Start();
    SndPlayInfo info;
    info.flags = SND_FLAG_LOOPING | SND_FLAG_VOLUME_ENV;
    // Each key is a value in millibels and then its time in ms: down to -1000 over the first
    // second, then level until 2000.
    info.volumeEnv.keys = {{0, 0}, {-1000, 1000}, {-1000, 2000}};
    auto* handle = new CSoundHandle;
    HSound sound = HandleFromRec<HSound>(HandleCreate(handle, "HSound", HandleKey("asnd")));
    SndPcmLoad(u"second", handle, info);
    CSoundImp* imp = SndTestSound(sound);
    ASSERT_NE(imp, nullptr);
    Frame(20);  // below the volume step: nothing
    EXPECT_EQ(imp->m_info.volume, 0);
    // The 20 ms skipped above are not lost: 20 + 480 = 500 ms gives -500. The frame is longer than
    // the 200 ms cap on frameElapsed, yet the envelope moves by the full time.
    Frame(480);
    EXPECT_EQ(imp->m_info.volume, -500);
    EXPECT_EQ(device.m_volumes[imp->m_voice], SndComputeVolume(imp));
    Frame(2000);
    EXPECT_EQ(imp->m_info.volume, -1000);
    // Past its last key the envelope leaves the list of those being stepped, while the sound loops
    // on at -1000.
    EXPECT_FALSE(imp->m_envLink.IsLinked());
    SndStop(sound, 0);
}

// Keys a script gives in any order, or starting late, give values between
// the keys' own.
TEST(SndEnvelope, KeysOutOfOrderStayWithinTheirValues) {
    struct Case {
        std::vector<SndEnvelope<int32_t>::Key> keys;
        uint32_t step;
        int32_t value;
    };
    // In the fourth case, time 1000 lies between the keys at 500 and 3000: (1000 - 500) / 2500 =
    // 0.2, and -500 + 0.2 x 400 = -420. In the last, both keys share time 0, so there is no span
    // to divide by and the later key's value holds.
    const Case kCases[] = {
        {{{0, 500}, {-1000, 1500}}, 100, 0},            // before the first key: its value
        {{{0, 500}, {-1000, 1500}}, 1000, -500},
        {{{-2000, 1000}, {-500, 500}}, 10, -2000},      // a key earlier than the one before
        {{{-2000, 1000}, {-500, 500}, {-100, 3000}}, 1000, -420},
        {{{-10000, 0}, {0, 0}}, 0, 0},
    };
    for (const Case& c : kCases) {
        SndEnvelope<int32_t> env;
        env.keys = c.keys;
        env.active = true;
        EXPECT_EQ(SndEnvelopeStep(&env, c.step), c.value) << c.step;
    }
}

TEST_F(SndSystemTest, QualityLevelsClampAndSetTheBudget) {
    Start();
    struct Case {
        int32_t asked, level;
        uint32_t budget;
    };
    // Levels run from 0 to 4, so 7 becomes 4 and -1 becomes 0. The budget is looked up after
    // clamping and changes at once, without a new SndInit.
    const Case kCases[] = {{7, 4, 92}, {-1, 0, 28}, {3, 3, 60}, {2, 2, 44}};
    for (const Case& c : kCases) {
        SndSetQuality(c.asked);
        EXPECT_EQ(SndGetQuality(), c.level);
        EXPECT_EQ(SndGetVoiceBudget(), c.budget);
    }
}

TEST_F(SndSystemTest, HardwareThreeDWithFewVoicesIsModeOne) {
    // Set before Start so that initialisation finds few 2-D and many 3-D voices. The budget is
    // then 28 instead of the 44 that quality level 2 gives otherwise.
    device.m_voices2d = 20;
    device.m_voices3d = 64;
    SndSetHardware3d(true);
    Start();
    EXPECT_EQ(SndGet3dMode(), 1);
    EXPECT_EQ(SndGetVoiceBudget(), 28u);
    SndSetHardware3d(false);  // re-initialises on the change
    EXPECT_EQ(SndGet3dMode(), 2);
    EXPECT_EQ(SndGetVoiceBudget(), 44u);
    EXPECT_FALSE(SndIsOff());
}

TEST_F(SndSystemTest, LongFramesCountAs200Ms) {
    Start();
    Frame(10);
    Frame(5000);
    EXPECT_EQ(SndGetState().frameElapsed, 200u);
}

TEST_F(SndSystemTest, ValuesAndMusicBlock) {
    Start();
    EXPECT_EQ(SndGetValue(0x1234), 0);
    // Taken after reading an unset key, which gives 0. Comparing with this count and not with a
    // fixed one allows for values the system holds itself; the second set overwrites, so only one
    // is added.
    const unsigned before = SndValueCount();
    SndSetValue(0x1234, 5);
    SndSetValue(0x1234, 6);
    EXPECT_EQ(SndValueCount(), before + 1);
    EXPECT_EQ(SndGetValue(0x1234), 6);
    SndSetMusicState(3, 7);
    SndSetMusicContext(42);
    EXPECT_EQ(SndGetMusicState(), 3);
    EXPECT_EQ(SndGetValue(SND_KEY_MUSIC_FLAGS), 7);
    EXPECT_EQ(SndGetMusicBlock()[1], 3);
    EXPECT_EQ(SndGetMusicBlock()[2], 42);
}

TEST_F(SndSystemTest, ListenerKeepsSmallMoves) {
    Start();
    SndSetListener({100, 0, 0}, {0, 1, 0});
    SndSetListener({105, 0, 0}, {0, 1, 0});  // 25 < 576 at level 2
    EXPECT_EQ(SndGetState().listenerPos.x, 100.0f);
    // Moves are measured from the position kept, not from the last one asked for: 125 - 100 = 25,
    // and 625 passes 576. From 105 it would be 400 and be dropped.
    SndSetListener({125, 0, 0}, {0, 1, 0});
    EXPECT_EQ(SndGetState().listenerPos.x, 125.0f);
    SndSetListener({125, 0, 0}, {0.5f, 0.866f, 0});  // a 30 degree turn
    EXPECT_EQ(SndGetState().listenerFacing.x, 0.5f);
}

TEST_F(SndSystemTest, CallbacksByKey) {
    Start();
    static uintptr_t s_called = 0;
    // The lambda captures nothing, so it can serve as a plain function pointer, and that is why
    // s_called is static. 77 is the key, and 9 the value handed back to the callback.
    SndRegisterCallback([](uintptr_t user) { s_called = user; }, 77, 9);
    SndInvokeCallback(78);
    EXPECT_EQ(s_called, 0u);
    SndInvokeCallback(77);
    EXPECT_EQ(s_called, 9u);
    SndUnregisterCallback(77);
    // Cleared so that the 9 from the earlier call cannot pass for a new one.
    s_called = 0;
    SndInvokeCallback(77);
    EXPECT_EQ(s_called, 0u);
}

TEST_F(SndSystemTest, DetachLetsALoopPlayOn) {
    Start();
    HSound loop = SndPlay(u"second", SND_FLAG_LOOPING);
    // Fetched before SndDetach, which cuts the tie between handle and sound. Closing the handle
    // would have ended the loop instead.
    CSoundImp* imp = SndTestSound(loop);
    SndDetach(loop);
    EXPECT_EQ(imp->m_handle, nullptr);
    EXPECT_EQ(SndGetStat(0), 1u);
    SndStopAll(500);
    EXPECT_EQ(SndGetStat(0), 0u);
}

}  // namespace
