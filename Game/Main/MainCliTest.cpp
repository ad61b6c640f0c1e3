/*
 * Checks which values end up in the start block, how activation and focus move the active state,
 * and how the installer gets its texts. The code under test keeps its state in globals, so the
 * start block tests clear preferences and parameters around each run, while the other two tests
 * set up their own hooks or text source first. Events are handed straight to the handlers, without
 * a running event loop.
 */
#include "Game/Main/MainCli.h"

#include "Base/Os/Posix/Desktop/InInstallTexts.h"
#include "Engine/Event/Event.h"
#include "Game/Main/MainGame.h"

#include "Base/Rtl/StrTestUtil.h"
#include "Game/Param/Param.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MainStartBlockTest : public testing::Test {
protected:
    void SetUp() override {
        PrefResetForTest();
        ParamResetForTest();
    }
    void TearDown() override {
        PrefResetForTest();
        ParamResetForTest();
    }
    // Both strings are stored after PrefLoad, so the block is filled from these known values
    // whatever the load brought.
    MainStartBlock Fill(const std::string& commandLine) {
        ParamParseText(TestWide(commandLine).c_str());
        PrefLoad();
        PrefSetString(PREF_STRING_EMAIL, u"stored@example.org");
        PrefSetString(PREF_STRING_SECURITY_CHARACTER_NAME, u"Stored Name");
        MainStartBlock block;
        MainFillStartBlock(&block);
        return block;
    }
};

TEST_F(MainStartBlockTest, CommandLineWinsOverStoredPreferences) {
    struct Case {
        const char* commandLine;
        const char* email;
        const char* character;
        const char* password;
    };
    // An empty value such as "-email=" counts as not given, so the stored one stays. The 26
    // letters are cut to 19, ending at S. A password comes from the command line alone and is
    // otherwise empty.
    const Case kCases[] = {
        {"", "stored@example.org", "Stored Name", ""},
        {"-email=given@example.org -character=Given", "given@example.org", "Given", ""},
        {"-email= -character=", "stored@example.org", "Stored Name", ""},
        {"-character=ABCDEFGHIJKLMNOPQRSTUVWXYZ", "stored@example.org", "ABCDEFGHIJKLMNOPQRS", ""},
        {"-password=hunter2", "stored@example.org", "Stored Name", "hunter2"},
    };
    for (const Case& c : kCases) {
        // The fixture runs SetUp once per test, not per row; without this call the options of one
        // row could still be set for the next.
        SetUp();
        MainStartBlock block = Fill(c.commandLine);
        EXPECT_EQ(TestNarrow(block.email), c.email) << c.commandLine;
        EXPECT_EQ(TestNarrow(block.characterName), c.character) << c.commandLine;
        EXPECT_EQ(TestNarrow(block.password), c.password) << c.commandLine;
    }
}

TEST_F(MainStartBlockTest, SoundAndGraphicsPreferences) {
    MainStartBlock block = Fill("");
    EXPECT_EQ(block.startFlags, 0u);
    EXPECT_EQ(block.soundSoftware3d, 1u);
    EXPECT_EQ(block.volMusic, 75u);
    EXPECT_EQ(block.volMaster, 100u);
    EXPECT_EQ(block.soundQuality, 2u);
    EXPECT_EQ(block.shadowQuality, PrefGetEnum(PREF_ENUM_SHADOW_QUALITY));
    SetUp();
    block = Fill("-fmod");
    EXPECT_EQ(block.soundSoftware3d, 0u);
}

// Activation moves the active state only in full screen; focus always does.
bool s_fullScreen;
bool IsFullScreen() {
    return s_fullScreen;
}

void Activate(uint32_t flag) {
    uint32_t handled = 0;
    // The size matters: MainOnActivateApp reads the flag only when the event carries at least four
    // bytes, and takes it as 0 otherwise.
    const EventInfo info{0, EVENT_ACTIVATE, sizeof(flag), &handled, nullptr};
    MainOnActivateApp(info, &flag);
}

TEST(MainActive, ActivationCountsOnlyInFullScreen) {
    MainGameHooks hooks{};
    hooks.isFullScreen = IsFullScreen;
    MainSetGameHooks(hooks);
    const EventInfo focus{0, 0, 0, nullptr, nullptr};

    // The active state outlives a single test, so it is put to 0 before the first check.
    MainSetActive(0);
    s_fullScreen = false;
    Activate(1);
    EXPECT_EQ(MainIsActive(), 0u);
    MainOnFocusGained(focus, nullptr);
    EXPECT_EQ(MainIsActive(), 1u);
    Activate(0);
    EXPECT_EQ(MainIsActive(), 1u);
    MainOnFocusLost(focus, nullptr);
    EXPECT_EQ(MainIsActive(), 0u);

    s_fullScreen = true;
    // The number itself is kept, not just its truth value, so 7 reads back as 7.
    Activate(7);
    EXPECT_EQ(MainIsActive(), 7u);
    // The same truth value again changes nothing, whatever the number.
    Activate(1);
    EXPECT_EQ(MainIsActive(), 7u);
    Activate(0);
    EXPECT_EQ(MainIsActive(), 0u);

    // A program without the graphics hook treats activation as windowed.
    MainSetGameHooks(MainGameHooks{});
    Activate(1);
    EXPECT_EQ(MainIsActive(), 0u);
}

const char* TestEmbeddedText(unsigned textEmb) {
    // Static storage keeps the returned pointers valid after the call. The index must stay below
    // 100.
    static std::string texts[100];
    if (textEmb == 33)
        return nullptr;  // keeps the English "OK"
    texts[textEmb] = "text " + std::to_string(textEmb) + " \xE9";
    return texts[textEmb].c_str();
}

// The installer's fifteen texts are the embedded texts 27 to 41, handed
// over with the product's identifier; a second hand-over is a programming
// error.
TEST(MainInstallTexts, AreEmbeddedTexts27To41) {
    InInstallResetTextsForTest();
    EXPECT_STREQ(InStrGet(IN_STR_UNINSTALLED), "Uninstall Successful");
    MainSetTextSource(TestEmbeddedText);
    MainSetInstallTexts();
    EXPECT_STREQ(InStrGet(IN_STR_GAME_NAME), "text 27 \xE9");
    EXPECT_STREQ(InStrGet(IN_STR_UNINSTALLED), "text 41 \xE9");
    EXPECT_STREQ(InStrGet(IN_STR_OK), "OK");
    // The single byte E9 must arrive as the one UTF-16 unit 00E9, which shows that the text is
    // converted.
    EXPECT_EQ(std::u16string(IInStrGetLocalizedGameName()), u"text 27 \u00e9");
    EXPECT_STREQ(InInstallGetGameGuid(), MAIN_GAME_GUID);
    EXPECT_EQ(std::u16string(InInstallGetRegistryFolder()), u"Software\\Ostravel\\Hollowmere");
    // The death test runs the second hand-over in a child process, so this process lives on to
    // clean up.
    EXPECT_DEATH(MainSetInstallTexts(), "!s_registryFolder\\[0\\]");
    MainSetTextSource(nullptr);
    InInstallResetTextsForTest();
}

}  // namespace
