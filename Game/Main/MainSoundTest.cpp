// The program's sound: the device the command line picks, as the client
// logs it, and the sound preferences reaching the sound system at once.
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Sound/Snd.h"
#include "Engine/Sound/SndCategory.h"
#include "Engine/Sound/SndInt.h"
#include "Engine/Sound/SndUtility.h"
#include "Game/Main/MainCli.h"
#include "Game/Main/MainTestUtil.h"
#include "Game/Main/Program/MainPref.h"
#include "Game/Main/Program/MainSound.h"
#include "Game/Param/Param.h"
#include "Game/Pref/PrefTestUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// The tests look at sound from two sides. Those on MainSoundRun start the client as a separate
// process and judge it by counting phrases in its log; those on MainSoundPrefs install the sound
// hooks in the test process, drive them by hand and ask the sound system for its state. The last
// test checks just the choice of a device kind from the option flags. These flags outlive a test,
// so the code that sets one also clears it.
const char kAuthServer[] = "-authsrv=127.0.0.1:9";

// The search resumes one character after each hit, so overlapping hits count too: "aaa" holds "aa"
// twice.
size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

class MainSoundRun : public testing::Test {
protected:
    // Each test gets a new folder, but several runs within one test share it.
    TestTempFolder m_home{"hm-sound"};
    // The client is stopped before its log is copied out, so the text covers shut-down as well as
    // start-up. EXPECT is used because ASSERT cannot return from a function with a result; after a
    // failure the caller still gets the log.
    std::string Run(const std::vector<std::string>& args) {
        std::vector<std::string> all = {kAuthServer};
        all.insert(all.end(), args.begin(), args.end());
        ClientProcess client(HM_CLIENT_PROGRAM, m_home.Path(), all);
        EXPECT_TRUE(client.WaitFor("Shell: game started")) << client.Log();
        EXPECT_EQ(client.Stop(), 0) << client.Log();
        return client.Log();
    }
};

TEST_F(MainSoundRun, DefaultRunOpensOpenAL) {
    const std::string log = Run({});
    EXPECT_EQ(Count(log, "Sound: device \""), 1u) << log;
    EXPECT_EQ(Count(log, "OpenAL is used"), 0u) << log;
    EXPECT_EQ(Count(log, "Sound failed to init"), 0u) << log;
    EXPECT_NE(log.find("Shell: sound stopped"), std::string::npos) << log;
}

TEST_F(MainSoundRun, NoSoundKeepsTheNullDevice) {
    const std::string log = Run({"-nosound"});
    EXPECT_EQ(Count(log, "Sound: no sound device (nosound)"), 1u) << log;
    EXPECT_EQ(Count(log, "Sound: device \""), 0u) << log;
}

TEST_F(MainSoundRun, WindowsOutputsSayOnceThatOpenALIsUsed) {
    // Each option has its own process and log, so "once" means once per run.
    for (const char* option : {"-dsound", "-sndasio"}) {
        const std::string log = Run({option});
        EXPECT_EQ(Count(log, "OpenAL is used"), 1u) << option << "\n" << log;
        EXPECT_EQ(Count(log, "Sound: device \""), 1u) << option << "\n" << log;
    }
}

// A machine without a sound device (ALSA's default device names a card that
// does not exist): no report of ALSA's or OpenAL's own on standard error,
// and one line of the program's, which is not an error. Where a sound server
// answers ALSA's default device all the same, the device runs instead.
TEST_F(MainSoundRun, AMissingSoundDeviceIsOneLine) {
    // Started directly because Run passes no environment. ALSOFT_DRIVERS keeps OpenAL Soft to its
    // ALSA back-end.
    ClientProcess client(HM_CLIENT_PROGRAM, m_home.Path(), {kAuthServer},
                         {"ALSOFT_DRIVERS=alsa", "ALSA_CARD=HmNoSuchCard"});
    EXPECT_TRUE(client.WaitFor("Shell: game started")) << client.Log();
    EXPECT_EQ(client.Stop(), 0) << client.Log();
    const std::string& log = client.Log();
    EXPECT_EQ(Count(log, "ALSA lib"), 0u) << log;
    EXPECT_EQ(Count(log, "AL lib"), 0u) << log;
    if (Count(log, "Sound: device \"") == 0) {
        EXPECT_EQ(Count(log, "Debug: Sound failed to init: no sound device could be opened; running without sound\n"),
                  1u)
            << log;
        // The line matched above holds "sound device" once itself, so a count of 1 means that no
        // other line mentions one.
        EXPECT_EQ(Count(log, "sound device"), 1u) << log;
    }
}

class MainSoundPrefs : public PrefFixture {
protected:
    // The mute flag is set before a test can call soundStart, so the device started is the mute
    // one.
    void SetUp() override {
        PrefFixture::SetUp();
        OpenArchive();
        Load();
        MainPrefInstallHooks();
        ParamSetFlag(PARAM_FLAG_MUTE, 1);
        MainSoundInstall(&m_hooks);
    }
    // Runs after a failed ASSERT too, so soundShutdown may come without a soundStart. Sound stops
    // while the archive is still open.
    void TearDown() override {
        m_hooks.soundShutdown();
        ParamSetFlag(PARAM_FLAG_MUTE, 0);
        CloseArchive();
        PrefFixture::TearDown();
    }
    MainGameHooks m_hooks{};
};

TEST_F(MainSoundPrefs, OptionsApplyAtOnce) {
    m_hooks.soundStart();
    ASSERT_FALSE(SndIsOff());
    EXPECT_EQ(SndGetDeviceKind(), uint32_t(SND_DEVICE_MUTE));
    PrefSetValue(PREF_VALUE_VOL_MUSIC, 50);
    EXPECT_NEAR(SndGetTypeVolume(SND_TYPE_MUSIC), 0.5f, 0.001f);
    PrefSetValue(PREF_VALUE_VOL_UI, 0);
    // -10000 mB is -100 dB, a factor of 0.00001, so the check is for a tiny value and not for
    // zero.
    EXPECT_LT(SndGetTypeVolume(SND_TYPE_INTERFACE), 0.0001f);  // silence, -10000 mB
    PrefSetValue(PREF_VALUE_SOUND_QUALITY, 4);
    EXPECT_EQ(SndGetQuality(), 4);
    PrefSetFlag(PREF_FLAG_SOUND_GLOBAL_FOCUS, 1);
    EXPECT_TRUE(SndGetPlayWhileInactive());
    // The run's "mute" stays whatever the 3-D setting does.
    PrefSetFlag(PREF_FLAG_SOUND_SOFTWARE_3D, 1);
    EXPECT_EQ(SndGetDeviceKind(), uint32_t(SND_DEVICE_MUTE));
    EXPECT_EQ(PrefGetValue(PREF_VALUE_VOL_MUSIC), 50u);
    // The window's focus reaches the sound system.
    m_hooks.soundSetActive(false);
    EXPECT_FALSE(SndGetState().active);
    m_hooks.soundSetActive(true);
    EXPECT_TRUE(SndGetState().active);
}

// The category file comes from the archive; the sound system reads it once
// the archive's background read has it.
TEST_F(MainSoundPrefs, CategoryFileComesFromTheArchive) {
    const std::u16string text = u"\uFEFF[ui]\r\nVolume=-250\r\nMaxSounds=3\r\n";
    HFile file = FileOpenId(MAIN_SOUND_CATEGORY_FILE_ID, FILE_OPEN_WRITE, nullptr);
    ASSERT_TRUE(file);
    // The length is in bytes: 33 UTF-16 units with the byte order mark make 66, without the
    // terminating null.
    ASSERT_TRUE(FileWrite(file, text.data(), uint32_t(text.size() * sizeof(char16_t))));
    HandleClose(HandleRecOf(file));
    // The queue exists before sound starts, so the line that reports the loading cannot be missed.
    LogQueue* log = LogQueueCreate(0);
    m_hooks.soundStart();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool loaded = false;
    while (!loaded && std::chrono::steady_clock::now() < deadline) {
        m_hooks.soundTick();
        // The |= keeps a hit when other lines follow it in the same batch.
        for (const std::string& line : TestLogTake(log))
            loaded |= line == "Sound: category file 175192 loaded";
        if (!loaded)
            std::this_thread::yield();
    }
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(SndCategoryDefaults());
    EXPECT_EQ(SndGetCategory(SndPackName("ui"))->GetVolume(), -250);
    LogQueueDestroy(log);
}

TEST(MainSoundOptions, CommandLinePicksTheKind) {
    struct Case {
        uint32_t flag;
        uint32_t kind;
    };
    const Case kCases[] = {{PARAM_FLAG_NOSOUND, SND_DEVICE_NONE}, {PARAM_FLAG_MUTE, SND_DEVICE_MUTE},
                           {PARAM_FLAG_DSOUND, SND_DEVICE_DSOUND}, {PARAM_FLAG_FMOD, SND_DEVICE_FMOD},
                           {PARAM_FLAG_SNDWINMM, SND_DEVICE_FMOD}};
    // With none of the flags set, the kind passed in comes back unchanged.
    EXPECT_EQ(MainSoundDeviceKind(SND_DEVICE_OPENAL), uint32_t(SND_DEVICE_OPENAL));
    for (const Case& c : kCases) {
        ParamSetFlag(c.flag, 1);
        // EXPECT lets the loop go on to clear the flag after a mismatch, so one case cannot
        // disturb the next.
        EXPECT_EQ(MainSoundDeviceKind(SND_DEVICE_OPENAL), c.kind) << c.flag;
        ParamSetFlag(c.flag, 0);
    }
}

}  // namespace
