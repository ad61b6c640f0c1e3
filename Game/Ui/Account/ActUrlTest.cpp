// Which server-given link texts open as web pages.
#include "Game/Ui/Account/ActUrl.h"

#include <gtest/gtest.h>

namespace {

// Runs a table of link texts through ActUrlCheck and treats a non-empty result as an address that
// opens.
TEST(ActUrl, OnlyWellFormedHttpAndHttpsAddressesOpen) {
    struct Case {
        std::u16string text;
        bool opens;
    };
    const Case kCases[] = {
        {u"https://hollowmere.example/news", true},
        {u"http://hollowmere.example", true},
        {u"HTTPS://Hollowmere.example:8443/a/b?c=d&e=%20#top", true},
        {u"https://hollowmere.example/", true},
        {u"file:///etc/passwd", false},
        {u"javascript:alert(1)", false},
        {u"mailto:someone@hollowmere.example", false},
        {u"https://", false},
        {u"https://.example", false},
        {u"https://a..b/", false},
        {u"https://host:/x", false},
        {u"https://host:123456/", false},
        {u"https://user@host/", false},
        {u"https://host/a b", false},
        {u"https://host/\"onclick", false},
        {u"https://host/<x>", false},
        {u"https://host/\x00e9", false},
        {u" https://host/", false},
        {u"https://host/" + std::u16string(243, u'a'), true},   // 256 characters
        {u"https://host/" + std::u16string(244, u'a'), false},  // 257
        {u"Visit our site", false},
        {u"", false},
    };
    for (const Case& c : kCases) {
        const std::string out = ActUrlCheck(c.text.c_str());
        // The failure message narrows the text unit by unit, which is enough to tell the rows
        // apart.
        EXPECT_EQ(!out.empty(), c.opens) << std::string(c.text.begin(), c.text.end());
        if (c.opens) {
            // The check copies one byte per character, so equal sizes show that nothing was
            // trimmed or escaped.
            EXPECT_EQ(out.size(), c.text.size());
        }
    }
    EXPECT_TRUE(ActUrlCheck(nullptr).empty());
}

}  // namespace
