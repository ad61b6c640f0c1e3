// The URL table and the address builders.
#include "Base/Services/Url.h"

#include "Base/Os/Shell.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/StrConvert.h"

namespace {

// The deployment's hosts. Every page is served over https.
constexpr char16_t URL_PRODUCT_HOST[] = u"www.hollowmere.net";
constexpr char16_t URL_ACCOUNT_HOST[] = u"account.hollowmere.net";
constexpr char16_t URL_HELP_HOST[] = u"help.hollowmere.net";
constexpr char16_t URL_WIKI_HOST[] = u"wiki.hollowmere.net";

// Whole addresses: UrlGetPage copies them unchanged, with no language or page name added.
constexpr char16_t URL_ACCOUNT_START[] = u"https://account.hollowmere.net/";
constexpr char16_t URL_HELP_ARTICLE[] = u"https://help.hollowmere.net/hc/en-us/articles/200000001";
constexpr char16_t URL_HELP_CENTRE[] = u"https://help.hollowmere.net/hc";
constexpr char16_t URL_OTHER_PRODUCT[] = u"https://www.ostravel.net/";
constexpr char16_t URL_STORE[] = u"https://store.hollowmere.net/";

// The kind selects the branch in UrlGetPage and with it the meaning of the entry's text: a path, a
// news item's id, a wiki page or a complete address.
enum UrlKind : unsigned {
    URL_KIND_PRODUCT = 0,
    URL_KIND_ACCOUNT = 1,
    URL_KIND_NEWS = 2,
    URL_KIND_ADDRESS = 3,
    URL_KIND_HELP = 4,
    URL_KIND_WIKI = 5,
    URL_KIND_PASSWORD = 6,
    // Builds the same address as URL_KIND_NEWS but ignores a page name instead of asserting that
    // it is empty.
    URL_KIND_NEWS_ANY = 7,
};

struct UrlData {
    UrlKind type;
    const char16_t* text;
};

// The URL id is the index, so the order of entries is the numbering, and an entry put in the
// middle shifts every later id. The array size is fixed: a missing entry at the end would be
// zero-filled, which means the product kind with a null text.
const UrlData s_urls[URL_ID_COUNT] = {
    {URL_KIND_ADDRESS, u""},  // URL_ID_NONE, never built
    {URL_KIND_HELP, u""},
    {URL_KIND_HELP, u""},
    {URL_KIND_WIKI, u"Fansites"},
    {URL_KIND_PRODUCT, u""},
    {URL_KIND_WIKI, u"Guides"},
    {URL_KIND_HELP, u""},
    {URL_KIND_HELP, u""},
    {URL_KIND_HELP, u""},
    {URL_KIND_HELP, u""},
    {URL_KIND_ADDRESS, URL_ACCOUNT_START},  // 10
    {URL_KIND_ACCOUNT, u"password-reset"},
    {URL_KIND_ADDRESS, URL_ACCOUNT_START},
    {URL_KIND_HELP, u""},
    {URL_KIND_HELP, u""},
    {URL_KIND_ADDRESS, URL_HELP_ARTICLE},
    {URL_KIND_HELP, u""},
    {URL_KIND_ADDRESS, URL_HELP_CENTRE},
    {URL_KIND_PASSWORD, u""},
    {URL_KIND_WIKI, u"Updates"},
    {URL_KIND_WIKI, u""},  // 20
    {URL_KIND_NEWS, u"2"},
    {URL_KIND_NEWS, u"4"},
    {URL_KIND_NEWS, u"5"},
    {URL_KIND_NEWS, u"1"},
    {URL_KIND_NEWS, u"3"},
    {URL_KIND_ADDRESS, URL_ACCOUNT_START},
    {URL_KIND_ADDRESS, URL_ACCOUNT_START},
    {URL_KIND_ADDRESS, URL_ACCOUNT_START},
    {URL_KIND_ADDRESS, URL_ACCOUNT_START},
    {URL_KIND_ADDRESS, URL_ACCOUNT_START},  // 30
    {URL_KIND_ADDRESS, URL_ACCOUNT_START},
    {URL_KIND_ADDRESS, URL_ACCOUNT_START},
    {URL_KIND_ADDRESS, URL_ACCOUNT_START},
    {URL_KIND_ADDRESS, URL_ACCOUNT_START},
    {URL_KIND_ADDRESS, URL_ACCOUNT_START},
    {URL_KIND_ADDRESS, URL_ACCOUNT_START},
    {URL_KIND_ADDRESS, URL_ACCOUNT_START},
    {URL_KIND_ADDRESS, URL_OTHER_PRODUCT},
    {URL_KIND_HELP, u"articles/error-code-45"},
    {URL_KIND_NEWS_ANY, u"11"},  // 40
    {URL_KIND_NEWS_ANY, u"12"},
    {URL_KIND_NEWS_ANY, u"13"},
    {URL_KIND_NEWS_ANY, u"14"},
    {URL_KIND_NEWS_ANY, u"15"},
    {URL_KIND_NEWS_ANY, u"16"},
    {URL_KIND_NEWS_ANY, u"17"},
    {URL_KIND_NEWS_ANY, u"18"},
    {URL_KIND_ADDRESS, URL_STORE},
    {URL_KIND_NEWS_ANY, u"20"},
    {URL_KIND_NEWS_ANY, u"21"},  // 50
    {URL_KIND_NEWS_ANY, u"23"},
};

// Indexed by language. Languages 2, 3 and 5 have their own abbreviation; the others share "en".
const char16_t* const s_languageAbbrev[URL_LANGUAGES] = {
    u"en", u"en", u"fr", u"de", u"en", u"es", u"en", u"en", u"en", u"en", u"en",
};

// The forgotten-password page has its own address for languages 2, 3, 4, 5
// and 8 and one for every other language.
const char16_t* UrlPasswordAddress(int language) {
    // These cases do not follow the abbreviation table: languages 4 and 8 are "en" there but have
    // their own address here. LANGUAGE_INVALID falls to the default, so this address needs no
    // language set beforehand.
    switch (language) {
        case 2:
            return u"https://account.hollowmere.net/password-reset?language=2";
        case 3:
            return u"https://account.hollowmere.net/password-reset?language=3";
        case 4:
            return u"https://account.hollowmere.net/password-reset?language=4";
        case 5:
            return u"https://account.hollowmere.net/password-reset?language=5";
        case 8:
            return u"https://account.hollowmere.net/password-reset?language=8";
        default:
            return u"https://account.hollowmere.net/password-reset";
    }
}

// Shared by all address builders. It starts invalid so that an address containing a language trips
// the assertion below until UrlSetLanguage has been called.
int s_language = LANGUAGE_INVALID;

const char16_t* UrlLanguageAbbrev() {
    ASSERTMSG(LANGUAGE_INVALID != s_language, "LANGUAGE_INVALID != language");
    return s_languageAbbrev[s_language];
}

}  // namespace

void UrlSetLanguage(int language) {
    // This clamp is what keeps later indexing of s_languageAbbrev within its 11 entries.
    s_language = (language >= 0 && language < URL_LANGUAGES) ? language : 0;
}

// Looks up the entry and formats it by kind. Only the wiki kind uses pageName; the news, address
// and help kinds assert that it is empty, and the rest ignore it.
void UrlGetPage(unsigned urlId, const char16_t pageName[], unsigned chars, char16_t buffer[]) {
    ASSERTMSG(urlId != URL_ID_NONE, "urlId != URL_ID_NONE");
    ASSERTMSG(urlId < URL_ID_COUNT, "urlId < arrsize(s_urls)");
    ASSERT(pageName);
    ASSERTMSG(chars > 0, "chars > 0");
    ASSERT(buffer);
    const UrlData& url = s_urls[urlId];
    switch (url.type) {
        case URL_KIND_PRODUCT:
            // An empty text drops its path segment, which would otherwise leave two slashes in a
            // row.
            if (url.text[0])
                StrPrintf(buffer, chars, u"https://%s/%s/%s", URL_PRODUCT_HOST, url.text,
                          UrlLanguageAbbrev());
            else
                StrPrintf(buffer, chars, u"https://%s/%s", URL_PRODUCT_HOST, UrlLanguageAbbrev());
            break;
        case URL_KIND_ACCOUNT:
            // Account pages carry no language.
            StrPrintf(buffer, chars, u"https://%s/%s", URL_ACCOUNT_HOST, url.text);
            break;
        case URL_KIND_NEWS:
            ASSERTMSG(!pageName[0], "!pageName[0]");
            [[fallthrough]];
        case URL_KIND_NEWS_ANY:
            StrPrintf(buffer, chars, u"https://%s/news/item?id=%s&lang=%s", URL_PRODUCT_HOST, url.text,
                      UrlLanguageAbbrev());
            break;
        case URL_KIND_ADDRESS:
            ASSERTMSG(!pageName[0], "!pageName[0]");
            StrCopy(buffer, url.text, chars);
            break;
        case URL_KIND_HELP:
            ASSERTMSG(!pageName[0], "!pageName[0]");
            // Language 0 is spelled "en-us" here, while other languages sharing "en" keep the
            // short form. An entry without text ends in a slash, as in "/hc/es/" for language 5.
            StrPrintf(buffer, chars, u"https://%s/hc/%s/%s", URL_HELP_HOST,
                      s_language == 0 ? u"en-us" : UrlLanguageAbbrev(), url.text);
            break;
        case URL_KIND_WIKI: {
            // The caller's page wins over the entry's text, and "Main_Page" stands in when both
            // are empty. Id 5 gives "Guides" alone, but "Elsewhere" when that is passed.
            const char16_t* page = pageName[0] ? pageName : url.text[0] ? url.text : u"Main_Page";
            StrPrintf(buffer, chars, u"https://%s/wiki/%s", URL_WIKI_HOST, page);
            break;
        }
        case URL_KIND_PASSWORD:
            StrCopy(buffer, UrlPasswordAddress(s_language), chars);
            break;
    }
}

void UrlGet(unsigned urlId, unsigned chars, char16_t buffer[]) {
    UrlGetPage(urlId, u"", chars, buffer);
}

unsigned UrlEncodeSize(const char text[]) {
    ASSERT(text);
    // The worst case is three characters for each byte plus the terminator: "abc" gives 3 * 3 + 1
    // = 10.
    return 3 * StrLen(text) + 1;
}

void UrlEncode(char buffer[], const char text[], unsigned chars) {
    ASSERT(buffer);
    ASSERT(text);
    ASSERT(chars > 0);
    unsigned used = 0;
    for (const char* p = text; *p; ++p) {
        // Unsigned, so that bytes from 0x80 up shift to a digit in 0..15: 0xC3 gives "C" and "3".
        // A negative char would not.
        const unsigned char ch = static_cast<unsigned char>(*p);
        const bool plain =
            (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
        const unsigned need = (plain || ch == ' ') ? 1 : 3;
        // Using >= reserves the last place for the terminator. With chars at 5 and "ab&c", "&"
        // would need 2 + 3 = 5 and is skipped, while "c" needs 2 + 1 = 3 and is kept, giving
        // "abc".
        if (used + need >= chars)
            continue;
        if (plain) {
            buffer[used++] = char(ch);
        } else if (ch == ' ') {
            buffer[used++] = '+';
        } else {
            buffer[used++] = '%';
            buffer[used++] = StrHexDigit(ch >> 4);
            buffer[used++] = StrHexDigit(ch & 0xF);
        }
    }
    buffer[used] = 0;
}

// Converts the text to UTF-8, percent-encodes it, puts the search prefix in front and passes the
// result as the page name of the general wiki entry.
void UrlGetSearch(const char16_t searchText[], unsigned chars, char16_t buffer[]) {
    ASSERT(searchText);
    ASSERTMSG(searchText[0], "searchText[0]");
    constexpr unsigned PAGE_CHARS = 256;
    // Enough for the longest search whose encoding can still fit the page.
    char utf8[PAGE_CHARS];
    size_t bytes = 0;
    // The limit is one below the array size, leaving a place for the terminator.
    StrConvertEach<char>(searchText, PAGE_CHARS - 1, [&](const char* units, size_t count) {
        for (size_t i = 0; i < count; ++i)
            utf8[bytes++] = units[i];
    });
    utf8[bytes] = 0;
    // The encoding is sized so that "?search=" and it fit the page whole:
    // a cut never splits a "%XX" group.
    constexpr char16_t SEARCH_PREFIX[] = u"?search=";
    // The prefix has 8 characters once its terminator is taken off, so this array has 248: 247
    // encoded characters, the prefix and one terminator fill the page's 256 exactly.
    char encoded[PAGE_CHARS - (sizeof(SEARCH_PREFIX) / sizeof(char16_t) - 1)];
    UrlEncode(encoded, utf8, sizeof(encoded));
    char16_t page[PAGE_CHARS];
    // The encoded text is plain ASCII, so widening it changes no character.
    StrPrintf(page, PAGE_CHARS, u"%s%S", SEARCH_PREFIX, encoded);
    UrlGetPage(URL_ID_WIKI_PAGE, page, chars, buffer);
}

unsigned UrlOpenAddress(const char url[]) {
    ASSERT(url);
    ASSERTMSG(url[0], "url[0]");
    return OsShellOpenUrl(url) ? 1 : 0;
}

// Converts the address to UTF-8 on the stack and hands it to UrlOpenAddress.
unsigned UrlOpenAddressW(const char16_t url[]) {
    ASSERT(url);
    ASSERTMSG(url[0], "url[0]");
    constexpr unsigned ADDRESS_BYTES = 2048;
    char address[ADDRESS_BYTES];
    size_t bytes = 0;
    // The length is measured first so that an address too long is refused, not opened in a
    // shortened form that leads elsewhere. At most 2047 bytes pass, which leaves room for the
    // terminator.
    const size_t needed = StrConvertMeasure<char>(url, STR_UNLIMITED);
    if (needed >= ADDRESS_BYTES) {
        LogWrite(LOG_ERROR, "Url: address too long to open (%zu bytes)", needed);
        return 0;
    }
    StrConvertEach<char>(url, ADDRESS_BYTES - 1, [&](const char* units, size_t count) {
        for (size_t i = 0; i < count; ++i)
            address[bytes++] = units[i];
    });
    address[bytes] = 0;
    return UrlOpenAddress(address);
}

// Opens an entry without a page name, so wiki entries lead to their own text or the main page. The
// result is 0 when the address could not be opened.
unsigned UrlOpen(unsigned urlId) {
    char16_t address[256];
    UrlGet(urlId, 256, address);
    return UrlOpenAddressW(address);
}
