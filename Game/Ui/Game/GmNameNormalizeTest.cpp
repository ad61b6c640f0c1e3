/*
 * Runs typed names through GmNameNormalize and compares the results, covering blanks, capitals,
 * empty input and text longer than a name.
 */
#include "Game/Ui/Game/GmNameNormalize.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GmNameNormalizeTest, Cases) {
    struct Case {
        std::u16string typed;
        std::u16string normalised;
    };
    const Case kCases[] = {
        {u"  wren   ashdown ", u"Wren Ashdown"},
        {u"TAMSIN vale", u"Tamsin Vale"},
        {u"    ", u""},
        {u"", u""},
        {u"x", u"X"},
        // Only the first twenty characters are kept.
        {u"abcdefghijklmnopqrstuvwxyz", u"Abcdefghijklmnopqrst"},
    };
    for (const Case& c : kCases) {
        // Has room for all 26 letters of the longest case, so the cut to twenty is made by
        // GmNameNormalize and not by the copy.
        char16_t buffer[GM_NAME_CHARS + 8] = {};
        c.typed.copy(buffer, GM_NAME_CHARS + 7);
        GmNameNormalize(buffer);
        EXPECT_EQ(std::u16string(buffer), c.normalised) << std::string(c.typed.begin(), c.typed.end());
    }
}

}  // namespace
