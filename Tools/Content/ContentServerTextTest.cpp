// The licence texts and the server profile as the client's readers take
// them: UTF-16 little-endian after the byte-order mark, CR LF line ends.
#include "Tools/Content/ContentServerText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Utf16(const std::u16string& text) {
    std::vector<uint8_t> bytes = {0xFF, 0xFE};
    for (char16_t unit : text) {
        bytes.push_back(uint8_t(unit & 0xFF));
        bytes.push_back(uint8_t(unit >> 8));
    }
    return bytes;
}

TEST(ContentServerText, SourcesBecomeUtf16WithCrLfLines) {
    struct Case {
        const char* source;
        std::u16string text;
    };
    const Case kCases[] = {
        {"a\nb\n", u"a\r\nb\r\n"},
        {"a\r\nb", u"a\r\nb"},                            // CR LF kept once
        {"caf\xC3\xA9 \xE2\x82\xAC", u"caf\u00E9 \u20AC"},  // two- and three-byte forms
        {"\xF0\x9F\x97\xA1", u"\xD83D\xDDE1"},                // beyond the first plane: a surrogate pair
    };
    for (const Case& c : kCases) {
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(ContentMakeServerText(c.source, &bytes, &error)) << c.source << ": " << error;
        EXPECT_EQ(bytes, Utf16(c.text)) << c.source;
    }
}

TEST(ContentServerText, BadSourcesAreRefusedWithAReason) {
    const std::string kBad[] = {
        std::string(),                 // nothing to show
        std::string("a\0b", 3),        // a NUL would end the text early
        "\xC3",                        // cut short
        "\xC0\xAF",                    // overlong
        "\xED\xA0\x80",                // a surrogate
        "\xF4\x90\x80\x80",            // beyond U+10FFFF
        "\x80",                        // a lone continuation byte
    };
    for (const std::string& source : kBad) {
        std::vector<uint8_t> bytes = {1};
        std::string error;
        EXPECT_FALSE(ContentMakeServerText(source, &bytes, &error)) << source;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(bytes.empty());
    }
}

}  // namespace
