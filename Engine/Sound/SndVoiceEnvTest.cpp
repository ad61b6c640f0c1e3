// Each voice's environment on the mute device: the category's room levels,
// occlusion from line-of-sight tests (first value at once, then smoothed),
// the global occlusion level as its bound, and no tests with EAX off.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "Engine/Sound/MuteDev.h"
#include "Engine/Sound/SndCategory.h"
#include "Engine/Sound/SndClock.h"
#include "Engine/Sound/SndPcm.h"
#include "Engine/Sound/SndTestUtil.h"

namespace {

class CEnvRecorder : public CSndRecordDevice {
public:
    CEnvRecorder() : CSndRecordDevice(SndMuteDevice()) {}
    void SetSoundEnvironment(SndDevSound* s, const SndSoundEnvironment& e) override {
        m_envs[s] = e;
        CSndRecordDevice::SetSoundEnvironment(s, e);
    }
    std::map<SndDevSound*, SndSoundEnvironment> m_envs;
};
CEnvRecorder* g_device = nullptr;
SndDevice* Factory(uint32_t) {
    return g_device;
}

bool g_blocked = true;
unsigned g_tests = 0;
bool MapLoaded() {
    return true;
}
bool TestSight(const MathVec3&, const MathVec3&, float* fraction) {
    ++g_tests;
    *fraction = g_blocked ? 0.5f : 1.0f;
    return g_blocked;
}

class SndVoiceEnvTest : public testing::Test {
protected:
    CEnvRecorder m_device;

    void SetUp() override {
        g_device = &m_device;
        g_blocked = true;
        g_tests = 0;
        SndClockSet(SndTestClock);
        g_sndTestNow = 5000;
        SndSetDeviceFactory(Factory);
        SndSetDeviceKind(SND_DEVICE_MUTE);
        SndSetQuality(3);
        const auto pcm = SndTestPcm(60000);
        SndPcmRegister(u"hum", SndMakePcmFormat(1, 44100, 16), pcm.data(), uint32_t(pcm.size()));
        SndMapHooks map;
        map.isLoaded = MapLoaded;
        map.testSight = TestSight;
        SndSetMapHooks(map);
        SndInit(1);
        ASSERT_FALSE(SndIsOff());
        SndGetOrCreateCategory(SND_CATEGORY_DEFAULT_KEY)->m_effects = -300;
    }
    void TearDown() override {
        SndShutdown();
        SndSetMapHooks(SndMapHooks{});
        SndPcmClear();
        SndSetDeviceFactory(nullptr);
        SndClockSet(nullptr);
        SndSetDeviceKind(SND_DEVICE_DEFAULT);
        SndSetQuality(2);
    }
    void Frame(uint32_t ms) {
        g_sndTestNow += ms;
        SndSetListener({0, 0, 120}, {0, 1, 0});
        SndUpdate();
    }
    // A looping 3-D sound 1000 units from the listening point, with its voice.
    HSound Start() {
        HSound sound = SndPlayAt(u"hum", SND_TYPE_EFFECTS | SND_FLAG_LOOPING, {1000, 0, 0}, 1000.0f);
        Frame(200);
        EXPECT_NE(SndTestSound(sound)->m_voice, nullptr);
        return sound;
    }
    SndSoundEnvironment Env(HSound sound) { return m_device.m_envs[SndTestSound(sound)->m_voice]; }
};

TEST_F(SndVoiceEnvTest, OcclusionJumpsToItsFirstTargetThenMovesSlowly) {
    SndSetEax(true);
    HSound sound = Start();
    const float blocked = 0.4f - 0.2f * (1000.0f * 1000.0f / 35942400.0f);
    // (Each frame turns the value into millibels and back: a unit of rounding.)
    EXPECT_NEAR(Env(sound).occlusion, SndVolumeToMb(blocked), 2);
    EXPECT_EQ(Env(sound).room, -300);
    EXPECT_EQ(Env(sound).roomHF, -300);
    const unsigned tests = g_tests;

    // Tested again only after 1.5 to 2 s; then it moves toward open by at
    // most 0.5 a second.
    g_blocked = false;
    Frame(100);
    EXPECT_EQ(g_tests, tests);
    for (int i = 0; i < 20; ++i)
        Frame(100);
    EXPECT_GT(g_tests, tests);
    const float now = SndMbToVolume(Env(sound).occlusion);
    EXPECT_GT(now, blocked);
    EXPECT_LT(now, blocked + 0.5f * 2.1f + 0.01f);
    for (int i = 0; i < 30; ++i)
        Frame(100);
    EXPECT_EQ(Env(sound).occlusion, 0);

    // The global level bounds every voice.
    SndFadeOcclusion(0.25f, 0);
    Frame(100);
    EXPECT_EQ(Env(sound).occlusion, SndVolumeToMb(0.25f));
    SndClose(sound);
}

TEST_F(SndVoiceEnvTest, WithoutEaxRoomsAreSilentAndNothingIsTested) {
    SndSetEax(false);
    ASSERT_FALSE(SndGetEax());
    HSound sound = Start();
    for (int i = 0; i < 30; ++i)
        Frame(100);
    EXPECT_EQ(g_tests, 0u);
    EXPECT_EQ(Env(sound).room, SND_MB_SILENT);
    EXPECT_EQ(Env(sound).roomHF, SND_MB_SILENT);
    EXPECT_EQ(Env(sound).occlusion, 0);
    SndClose(sound);
}

}  // namespace
