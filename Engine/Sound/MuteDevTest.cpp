/*
 * Checks the mute device's timeline, reference counts and buffer lock, and that the null device
 * refuses what it is asked. The fixture puts in a test clock, so time moves only when a test
 * changes g_sndTestNow or calls SndMuteDeviceAdvance. The mute device is one shared instance, so
 * each test releases the sounds it creates and the fixture runs Init and Shutdown around it.
 */
#include "Engine/Sound/MuteDev.h"

#include "Engine/Sound/SndClock.h"
#include "Engine/Sound/SndTestUtil.h"

#include <gtest/gtest.h>

namespace {

const WAVEFORMATEX kMono = SndMakePcmFormat(1, 44100, 16);  // 88200 bytes per second

struct MuteDevTest : testing::Test {
    SndDevice* device = SndMuteDevice();
    void SetUp() override {
        // The clock must be replaced before Init, which reads it as the start of the timeline.
        SndClockSet(SndTestClock);
        g_sndTestNow = 1000;
        ASSERT_TRUE(device->Init());
    }
    void TearDown() override {
        device->Shutdown();
        SndClockSet(nullptr);
    }
    uint32_t Position(SndDevSound* sound) {
        // Starts at a value no sound here can reach, so a position that was never written would
        // show.
        uint32_t position = 0xFFFFFFFF;
        EXPECT_TRUE(device->GetPosition(sound, &position));
        return position;
    }
};

TEST_F(MuteDevTest, OneSecondSoundEndsOnItsLastByte) {
    SndDevSound* sound = device->CreateSound(0, kMono, 88200, nullptr);
    EXPECT_FALSE(device->IsPlaying(sound));
    device->Play(SndPlayParams{}, kMono, sound);
    EXPECT_TRUE(device->IsPlaying(sound));
    // Refreshes through the listener advance by the time since the last one.
    for (uint32_t step : {250u, 250u, 300u}) {
        g_sndTestNow += step;
        device->UpdateListener({}, {0, 1, 0});
    }
    // 250 + 250 + 300 = 800 ms, which is byte 70560.
    EXPECT_EQ(Position(sound), 88200u * 800 / 1000);
    EXPECT_TRUE(device->IsPlaying(sound));
    // Brings the total to 88200 bytes, exactly the size, which already counts as the end.
    g_sndTestNow += 200;
    device->UpdateListener({}, {0, 1, 0});
    EXPECT_FALSE(device->IsPlaying(sound));
    EXPECT_EQ(Position(sound), 88199u);
    device->ReleaseSound(sound);
}

TEST_F(MuteDevTest, LoopingSoundWraps) {
    for (uint32_t flags : {SND_DEV_FLAG_LOOPING, SND_DEV_FLAG_TIMED, SND_DEV_FLAG_STREAMING}) {
        SndDevSound* sound = device->CreateSound(flags, kMono, 88200, nullptr);
        device->Play(SndPlayParams{}, kMono, sound);
        // The first step lands exactly on the size and wraps to 0, the second reaches 44100.
        SndMuteDeviceAdvance(1000);
        SndMuteDeviceAdvance(500);
        EXPECT_TRUE(device->IsPlaying(sound)) << flags;
        EXPECT_EQ(Position(sound), 44100u) << flags;
        // Once the stream's data has ended it plays out and stops.
        device->EndLoop(sound);
        // 44100 + 52920 = 97020 is past the end, and the sound no longer wraps.
        SndMuteDeviceAdvance(600);
        EXPECT_FALSE(device->IsPlaying(sound));
        device->ReleaseSound(sound);
    }
}

TEST_F(MuteDevTest, DuplicatesShareOneSoundUntilTheLastRelease) {
    SndDevSound* sound = device->CreateSound(0, kMono, 88200, nullptr);
    SndDevSound* copy = device->DuplicateSound(sound);
    EXPECT_EQ(copy, sound);
    EXPECT_EQ(device->AddRefSound(sound), 3u);
    device->Play(SndPlayParams{}, kMono, copy);
    // Two of the three references go here, so the sound must live on through `copy`.
    device->ReleaseSound(sound);
    device->ReleaseSound(sound);
    EXPECT_TRUE(device->IsPlaying(copy));
    device->ReleaseSound(copy);
}

TEST_F(MuteDevTest, LockHandsOutOnePartLargeEnough) {
    SndDevSound* sound = device->CreateSound(SND_DEV_FLAG_STREAMING, kMono, 1 << 20, nullptr);
    // The second part starts with values other than null and 0 to prove that Lock overwrites them.
    void *part1 = nullptr, *part2 = this;
    uint32_t length1 = 0, length2 = 99;
    // Asks for more than the initial scratch size, so the buffer has to grow.
    ASSERT_TRUE(device->Lock(sound, 1000, 5000000, &part1, &length1, &part2, &length2));
    EXPECT_NE(part1, nullptr);
    EXPECT_EQ(length1, 5000000u);
    EXPECT_EQ(part2, nullptr);
    EXPECT_EQ(length2, 0u);
    static_cast<uint8_t*>(part1)[4999999] = 1;  // the whole length is writable
    device->Unlock(sound, part1, length1, part2, length2, length1);
    device->ReleaseSound(sound);
}

TEST_F(MuteDevTest, TwoLocksWithoutUnlockAreAProgrammingError) {
    void* p1;
    void* p2;
    uint32_t l1;
    uint32_t l2;
    // A null sound will do, because the mute device's Lock does not look at it.
    ASSERT_TRUE(device->Lock(nullptr, 0, 10, &p1, &l1, &p2, &l2));
    // The death test runs the second Lock in a child process, so here the first lock is still open
    // and one Unlock closes it.
    EXPECT_DEATH(device->Lock(nullptr, 0, 10, &p1, &l1, &p2, &l2), "!s_bufferLocked");
    device->Unlock(nullptr, p1, l1, p2, l2, 0);
}

// Needs no fixture, as the null device uses neither the clock nor any state.
TEST(NullDevTest, RefusesEverything) {
    SndDevice* device = SndNullDevice();
    const WAVEFORMATEX format = SndMakePcmFormat(2, 44100, 16);
    const uint8_t data[16] = {};
    EXPECT_FALSE(device->Init());
    EXPECT_EQ(device->CreateSound(0, format, sizeof data, data), nullptr);
    EXPECT_EQ(device->DuplicateSound(nullptr), nullptr);
    void *p1, *p2;
    uint32_t l1, l2, position;
    EXPECT_FALSE(device->Lock(nullptr, 0, 4, &p1, &l1, &p2, &l2));
    EXPECT_FALSE(device->GetPosition(nullptr, &position));
    EXPECT_FALSE(device->IsPlaying(nullptr));
    EXPECT_STREQ(device->GetDeviceName(), "Unknown Device");
    EXPECT_STREQ(device->GetVendorName(), "Unknown Vendor");
    EXPECT_EQ(device->Get3dVoices(), 0u);
}

}  // namespace
