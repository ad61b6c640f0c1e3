// Interface sounds reach the sound system by name and by file id, on the
// interface category with the important and unique flags; nothing is asked
// of it while sound is off.
#include "Game/Ui/UiSound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Rtl/FileId.h"
#include "Engine/Sound/SndInt.h"

namespace {

struct Played {
    std::u16string name;
    uint32_t flags;
};
std::vector<Played> s_played;

void Capture(const char16_t name[], CSoundHandle*, const SndPlayInfo& info) {
    s_played.push_back({name, info.flags & ~SND_FLAG_NO_HANDLE_INTERNAL});
}

class UiSoundTest : public testing::Test {
protected:
    void SetUp() override {
        s_played.clear();
        SndHooks hooks;
        hooks.load = Capture;
        SndSetHooks(hooks);
        SndSetDeviceKind(SND_DEVICE_MUTE);
    }
    void TearDown() override {
        SndShutdown();
        SndSetHooks(SndHooks{});
        SndSetDeviceKind(SND_DEVICE_DEFAULT);
    }
};

TEST_F(UiSoundTest, PlaysOnTheInterfaceCategory) {
    SndInit(1);
    ASSERT_FALSE(SndIsOff());
    EXPECT_EQ(UiPlaySound(u"Click"), nullptr);
    UiPlaySound(u"Chime", true);
    UiPlaySoundFile(175330);
    UiPlaySoundFile(0);
    UiPlaySound(u"");
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(175330, path);
    ASSERT_EQ(s_played.size(), 3u);
    EXPECT_EQ(s_played[0].name, u"Click");
    EXPECT_EQ(s_played[0].flags, 0x2042u);
    EXPECT_EQ(s_played[1].name, u"Chime");
    EXPECT_EQ(s_played[1].flags, 0x2062u);
    EXPECT_EQ(s_played[2].name, path);
    EXPECT_EQ(s_played[2].flags, 0x2042u);
}

TEST_F(UiSoundTest, SilentWithoutADevice) {
    SndSetDeviceKind(SND_DEVICE_NONE);
    SndInit(0);
    UiPlaySoundFile(175330);
    EXPECT_TRUE(s_played.empty());
}

}  // namespace
