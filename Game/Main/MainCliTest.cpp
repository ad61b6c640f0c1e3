#include "Game/Main/MainCli.h"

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
    const Case kCases[] = {
        {"", "stored@example.org", "Stored Name", ""},
        {"-email=given@example.org -character=Given", "given@example.org", "Given", ""},
        {"-email= -character=", "stored@example.org", "Stored Name", ""},
        {"-character=ABCDEFGHIJKLMNOPQRSTUVWXYZ", "stored@example.org", "ABCDEFGHIJKLMNOPQRS", ""},
        {"-password=hunter2", "stored@example.org", "Stored Name", "hunter2"},
    };
    for (const Case& c : kCases) {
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

}  // namespace
