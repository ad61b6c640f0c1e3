/*
 * Checks the installer texts before and after they are handed over, and that misuse stops the
 * program. The texts are process-wide and can be set only once, so both tests begin with a reset.
 */
#include "Base/Os/Posix/Desktop/InInstallTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(InInstallTexts, EnglishUntilHandedOverThenTheGivenOnes) {
    InInstallResetTextsForTest();
    EXPECT_FALSE(InInstallIsInitialized());
    EXPECT_STREQ(InStrGet(IN_STR_SELECT_FOLDER), "Select installation folder");
    EXPECT_EQ(std::u16string(IInStrGetLocalizedGameName()), u"Hollowmere");
    // The entries left null keep their English texts, as the game name shows below.
    const char* texts[IN_INSTALL_STRINGS] = {};
    texts[IN_STR_CANCEL] = "Abbr\xE9";
    InInstallInit(texts, "{guid}");
    EXPECT_TRUE(InInstallIsInitialized());
    // Room for three letters and the terminator, so "Abbr\xE9" is cut to "Abb".
    char16_t wide[4];
    InStrGetWide(IN_STR_CANCEL, wide, 4);
    EXPECT_EQ(std::u16string(wide), u"Abb");
    char16_t whole[16];
    InStrGetWide(IN_STR_CANCEL, whole, 16);
    EXPECT_EQ(std::u16string(whole), u"Abbr\u00e9");
    EXPECT_STREQ(InStrGet(IN_STR_GAME_NAME), "Hollowmere");
    EXPECT_STREQ(InInstallGetGameGuid(), "{guid}");
    InInstallResetTextsForTest();
}

TEST(InInstallTexts, MisuseIsAProgrammingError) {
    InInstallResetTextsForTest();
    // The failing call runs in a child process, so this test lives on to make the next check.
    EXPECT_DEATH(InStrGet(IN_INSTALL_STRINGS), "index < arrsize");
    EXPECT_DEATH(InInstallGetRegistryFolder(), "s_registryFolder\\[0\\]");
}

}  // namespace
