// The language table: the list with the system's default first, audio
// language checks and the names' text ids.
#include "Game/Lang/Lang.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(Lang, TheDefaultLanguageComesFirst) {
    uint32_t list[LANG_ENUM_COUNT];
    LangBuildEnum(8, list);
    EXPECT_EQ(list[0], 8u);
    EXPECT_EQ(list[1], 0u);
    std::sort(list, list + LANG_ENUM_COUNT);
    EXPECT_EQ(std::unique(list, list + LANG_ENUM_COUNT), list + LANG_ENUM_COUNT);
    EXPECT_EQ(list[LANG_ENUM_COUNT - 1], 17u);

    // A default outside the twelve keeps the plain order.
    LangBuildEnum(12, list);
    const uint32_t plain[LANG_ENUM_COUNT] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17};
    EXPECT_TRUE(std::equal(list, list + LANG_ENUM_COUNT, plain));
    EXPECT_EQ(LangGetEnumCount(), LANG_ENUM_COUNT);
}

TEST(Lang, AudioLanguages) {
    struct Case {
        uint32_t language, defaultLanguage, valid, made;
    };
    const Case cases[] = {{6, 2, 0, 2}, {6, 8, 0, 0}, {7, 8, 1, 7}, {5, 9, 1, 5}, {17, 3, 0, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(LangIsValid(c.language), c.valid) << c.language;
        EXPECT_EQ(LangMakeValidFor(c.language, c.defaultLanguage), c.made) << c.language;
    }
}

TEST(Lang, NameTextIds) {
    EXPECT_EQ(LangGetTextId(0), 2563u);
    EXPECT_EQ(LangGetTextId(8), 57795u);
    EXPECT_EQ(LangGetAltTextId(10), 58782u);
    EXPECT_EQ(LangGetTextId(17), 2572u);
    EXPECT_EQ(LangGetTextId(11), LANG_TEXT_NONE);
    EXPECT_EQ(LangGetAltTextId(18), LANG_TEXT_NONE);
}

}  // namespace
