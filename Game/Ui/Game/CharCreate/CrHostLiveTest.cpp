// The live host's random start: fixed by HM_UI_CREATE_SEED for pictures
// taken by tests, the thread's generator otherwise. Its profession music
// reaches the sound system's music state.
#include "Game/Ui/Game/CharCreate/CrHostLive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Base/Rtl/Rand.h"
#include "Engine/Sound/Snd.h"

namespace {

std::vector<uint32_t> Draws(CrHostLive& host) {
    std::vector<uint32_t> out;
    for (int i = 0; i < 4; ++i)
        out.push_back(host.Random());
    return out;
}

TEST(CrHostLive, TheSeedSettingFixesTheStart) {
    setenv("HM_UI_CREATE_SEED", "1234", 1);
    CrHostLive first, second;
    const std::vector<uint32_t> draws = Draws(first);
    EXPECT_EQ(Draws(second), draws);
    EXPECT_NE(draws[0], draws[1]);
    EXPECT_NE(draws[0] >> 16, 0u) << "the draws fill 32 bits";

    struct Case {
        const char* value;
    };
    // Not a number: the thread's generator, as without the setting.
    for (const Case& c : {Case{"12a"}, Case{"-1"}, Case{""}, Case{"12345678901"}}) {
        setenv("HM_UI_CREATE_SEED", c.value, 1);
        RandSeed(7, 9);
        CrHostLive host;
        const std::vector<uint32_t> fromHost = Draws(host);
        RandSeed(7, 9);
        std::vector<uint32_t> thread;
        for (int i = 0; i < 4; ++i)
            thread.push_back(RandGetU32());
        EXPECT_EQ(fromHost, thread) << c.value;
    }
    unsetenv("HM_UI_CREATE_SEED");
}

// The profession's key goes to the music scripts as the flags of music
// state 4, the creation theme.
TEST(CrHostLive, TheProfessionMusicSetsTheCreationMusicState) {
    SndSetDeviceKind(SND_DEVICE_MUTE);
    SndInit(1);
    CrHostLive host;
    host.SetMusicKey(CrProfessionMusicKey(3));
    EXPECT_EQ(SndGetMusicState(), 4);
    EXPECT_EQ(uint32_t(SndGetValue(SND_KEY_MUSIC_FLAGS)), 0x84342cb6u);
    SndShutdown();
    SndSetDeviceKind(SND_DEVICE_DEFAULT);
}

}  // namespace
