/*
 * Checks the sound arithmetic against worked values: the layout of the format record, the millibel
 * conversions and their asserts, the name keys and the volume fades. The fade tests drive a single
 * record by hand, first arming it and then stepping it with times passed as arguments, so no clock
 * or sound device is involved. Several expected levels come from SndVolumeToMb itself, which the
 * table of fixed cases pins down.
 */
#include "Engine/Sound/SndUtility.h"

#include "Engine/Sound/SndFormat.h"

#include <gtest/gtest.h>

#include <cstddef>

TEST(SndFormat, IsThePackedEighteenByteRecord) {
    EXPECT_EQ(offsetof(WAVEFORMATEX, nSamplesPerSec), 4u);
    EXPECT_EQ(offsetof(WAVEFORMATEX, nAvgBytesPerSec), 8u);
    EXPECT_EQ(offsetof(WAVEFORMATEX, cbSize), 16u);
    const WAVEFORMATEX format = SndMakePcmFormat(2, 22050, 16);
    // 2 channels x 2 bytes = 4 bytes per block, and 22050 x 4 = 88200 bytes per second.
    EXPECT_EQ(format.nBlockAlign, 4);
    EXPECT_EQ(format.nAvgBytesPerSec, 88200u);
}

TEST(SndVolume, ToMillibels) {
    struct Case {
        float volume;
        int32_t mb;
    };
    const Case kCases[] = {{0.0f, -10000}, {0.005f, -10000}, {0.0099f, -10000}, {0.01f, -4000},
                           {0.5f, -602},   {0.8f, -193},     {1.0f, 0}};
    for (const Case& c : kCases)
        EXPECT_EQ(SndVolumeToMb(c.volume), c.mb) << c.volume;
}

TEST(SndVolume, RoundTripsWithinOneMillibel) {
    for (int mb = -4000; mb <= 0; mb += 7) {
        const float volume = SndMbToVolume(mb);
        // The conversion to millibels truncates, so a tiny float error can cost one whole unit.
        EXPECT_NEAR(SndVolumeToMb(volume), mb, 1) << mb;
    }
    EXPECT_NEAR(SndMbToVolume(SndVolumeToMb(0.5f)), 0.5f, 0.001f);
    EXPECT_FLOAT_EQ(SndMbToVolume(0), 1.0f);
    // Silence maps to 10^-5 rather than to zero.
    EXPECT_NEAR(SndMbToVolume(-10000), 1e-5f, 1e-9f);
}

TEST(SndVolumeDeathTest, OutsideUnitRangeIsAProgrammingError) {
    EXPECT_DEATH(SndVolumeToMb(1.5f), "volume <= 1.0f");
    EXPECT_DEATH(SndVolumeToMb(-0.1f), "volume >= 0.0f");
}

TEST(SndPackName, FoldsLettersIntoBase23Digits) {
    EXPECT_EQ(SndPackName("a"), 0x30000000u);
    EXPECT_EQ(SndPackName("A"), 0x30000000u);
    EXPECT_EQ(SndPackName(""), 0x30000000u);
    EXPECT_EQ(SndPackName("b"), 0x30000001u);
    EXPECT_EQ(SndPackName("ab"), 0x30000000u + 23u);
    const char* kAlike[][2] = {{"j", "k"}, {"q", "v"}, {"x", "z"}, {"jaz", "kax"}};
    for (auto& pair : kAlike)
        EXPECT_EQ(SndPackName(pair[0]), SndPackName(pair[1])) << pair[0];
    EXPECT_NE(SndPackName("j"), SndPackName("l"));
    // Upper case and digits are digits 0 of base 1: they shift nothing.
    EXPECT_EQ(SndPackName("Ab"), SndPackName("b"));
    EXPECT_EQ(SndPackName("1b"), 0x30000001u);
    // Only the first seven bytes count.
    EXPECT_EQ(SndPackName("abcdefgh"), SndPackName("abcdefg"));
    // 'y' is the largest digit: 22 x (1 + 23 + ... + 23^6) wraps in 32 bits.
    uint64_t expect = 0;
    for (int i = 6; i >= 0; --i)
        expect = 22 + 23 * expect;
    EXPECT_EQ(SndPackName("yyyyyyy"), uint32_t(0x30000000u + expect));
}

TEST(SndFade, RampsLinearlyAndReachesTarget) {
    SndTypeFade fade;
    // A fresh record has its end time at 0, so this step takes the settled branch: 1.0 x 1.0 is 0
    // millibels.
    SndFadeStep(&fade, 100);
    EXPECT_EQ(fade.millibels, 0);
    EXPECT_EQ(fade.fading, 0u);

    SndFadeStart(&fade, 0.5f, 1000, 1000);
    // Halfway: 1.0 + 0.5 x (0.5 - 1.0) = 0.75.
    SndFadeStep(&fade, 1500);
    EXPECT_EQ(fade.millibels, SndVolumeToMb(0.75f));
    EXPECT_EQ(fade.fading, 1u);
    // One past the end at 2000, because a step at exactly 2000 would leave fading set.
    SndFadeStep(&fade, 2001);
    EXPECT_EQ(fade.millibels, -602);
    EXPECT_EQ(fade.fading, 0u);

    SndFadeSetScale(&fade, 0.5f);
    EXPECT_EQ(fade.fading, 1u);
    SndFadeStep(&fade, 2100);
    EXPECT_EQ(fade.millibels, SndVolumeToMb(0.25f));
}

TEST(SndFade, ZeroTimeReachesTargetAtNextStep) {
    SndTypeFade fade;
    SndFadeStart(&fade, 0.0f, 0, 5000);
    SndFadeStep(&fade, 5000);
    EXPECT_EQ(fade.millibels, -10000);
    EXPECT_EQ(fade.fading, 0u);
}

TEST(SndFade, TimesAcrossTheTickWrap) {
    SndTypeFade fade;
    // The end time wraps to 488 while the step below still lies before the wrap. A plain unsigned
    // comparison would take the fade as over.
    SndFadeStart(&fade, 0.0f, 1000, 0xFFFFFE00u);
    SndFadeStep(&fade, 0xFFFFFE00u + 500);  // wraps past 2^32 at 512
    EXPECT_EQ(fade.millibels, SndVolumeToMb(0.5f));
}
