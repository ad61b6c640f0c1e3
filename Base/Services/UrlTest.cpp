/*
 * Checks the addresses built from the URL table, the percent-encoding and the search address made
 * from both. Expected addresses are written out in full, so a shifted table entry or a changed
 * format shows up as a plain difference. The language is global state that outlives a test, so
 * each test that builds an address sets it first.
 */
#include "Base/Services/Url.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Returning the local buffer as a string copies it up to its terminator.
std::u16string Get(unsigned id, const char16_t* page = u"") {
    char16_t buffer[256];
    UrlGetPage(id, page, 256, buffer);
    return buffer;
}

}  // namespace

TEST(Url, BuildsAddressesByIdAndLanguage) {
    struct Case {
        int language;
        unsigned id;
        const char16_t* page;
        const char16_t* expected;
    };
    // The rows cover each kind of entry. Id 51 accepts and ignores a page name, id 5 lets one
    // replace its own text, and id 18 is tried with a language that has its own address and one
    // that has not.
    const Case kCases[] = {
        {3, 4, u"", u"https://www.hollowmere.net/de"},
        {1, 4, u"", u"https://www.hollowmere.net/en"},
        {0, 39, u"", u"https://help.hollowmere.net/hc/en-us/articles/error-code-45"},
        {2, 39, u"", u"https://help.hollowmere.net/hc/fr/articles/error-code-45"},
        {5, 1, u"", u"https://help.hollowmere.net/hc/es/"},
        {0, 20, u"", u"https://wiki.hollowmere.net/wiki/Main_Page"},
        {0, 20, u"Ranger", u"https://wiki.hollowmere.net/wiki/Ranger"},
        {0, 3, u"", u"https://wiki.hollowmere.net/wiki/Fansites"},
        {0, 5, u"Elsewhere", u"https://wiki.hollowmere.net/wiki/Elsewhere"},
        {2, 21, u"", u"https://www.hollowmere.net/news/item?id=2&lang=fr"},
        {3, 51, u"ignored", u"https://www.hollowmere.net/news/item?id=23&lang=de"},
        {7, 11, u"", u"https://account.hollowmere.net/password-reset"},
        {0, 48, u"", u"https://store.hollowmere.net/"},
        {3, 18, u"", u"https://account.hollowmere.net/password-reset?language=3"},
        {6, 18, u"", u"https://account.hollowmere.net/password-reset"},
    };
    for (const Case& c : kCases) {
        UrlSetLanguage(c.language);
        EXPECT_EQ(Get(c.id, c.page), c.expected) << "id " << c.id << " language " << c.language;
    }
}

TEST(Url, LanguageOutOfRangeSelectsTheFirst) {
    // 11 is the first value past the range.
    UrlSetLanguage(11);
    EXPECT_EQ(Get(4), u"https://www.hollowmere.net/en");
    UrlSetLanguage(-5);
    // "en-us" is produced for language 0 alone, so this tells it apart from the other languages
    // abbreviated "en".
    EXPECT_EQ(Get(39), u"https://help.hollowmere.net/hc/en-us/articles/error-code-45");
}

TEST(Url, EncodesQueryText) {
    struct Case {
        const char* text;
        unsigned chars;
        const char* expected;
    };
    // The accented letter is two bytes in UTF-8 and becomes two groups. "&" in 3 characters yields
    // nothing, as its group and the terminator need 4.
    const Case kCases[] = {
        {"two words", 64, "two+words"},
        {"caf\xC3\xA9", 64, "caf%C3%A9"},
        {"a_b-c/d", 64, "a_b%2Dc%2Fd"},
        // A group that does not fit is left out whole; later plain bytes that
        // still fit are kept.
        {"ab&c", 5, "abc"},
        {"&", 3, ""},
        {"", 1, ""},
    };
    for (const Case& c : kCases) {
        char out[64];
        UrlEncode(out, c.text, c.chars);
        EXPECT_STREQ(out, c.expected) << c.text;
    }
    EXPECT_EQ(UrlEncodeSize("abc"), 10u);
}

TEST(Url, SearchEncodesUtf8OfTheText) {
    UrlSetLanguage(0);
    char16_t buffer[256];
    UrlGetSearch(u"ice caf\u00E9", 256, buffer);
    EXPECT_EQ(std::u16string(buffer), u"https://wiki.hollowmere.net/wiki/?search=ice+caf%C3%A9");
}

TEST(Url, SearchOfALongTextStaysWithinThePage) {
    UrlSetLanguage(0);
    std::u16string text(400, u'\u00E9');
    // Large enough that the page's own limit does the cutting, not this buffer.
    char16_t buffer[512];
    UrlGetSearch(text.c_str(), 512, buffer);
    const std::u16string address(buffer);
    EXPECT_EQ(address.rfind(u"https://wiki.hollowmere.net/wiki/?search=%C3%A9", 0), 0u);
    // Whole groups only: the page never ends inside a "%XX" group.
    EXPECT_EQ(address.size() % 3, std::u16string(u"https://wiki.hollowmere.net/wiki/?search=").size() % 3);
}

TEST(UrlDeathTest, IdsOutsideTheTableAreProgrammingErrors) {
    UrlSetLanguage(0);
    // 0 and 52 are the nearest values outside the usable ids 1 to 51.
    EXPECT_DEATH(Get(0), "urlId != URL_ID_NONE");
    EXPECT_DEATH(Get(52), "urlId < arrsize");
    // The pattern stops before "[0]", which a regular expression would read as a character set.
    EXPECT_DEATH(Get(21, u"page"), "!pageName");
}
