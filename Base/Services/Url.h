// The URL table: every web page the client can open (account management,
// support articles, news, the wiki, the store) has a URL id; the table turns
// the id and the player's language into an address, percent-encodes search
// text and opens addresses in the user's browser.
#pragma once

#include <cstdint>

enum : unsigned {
    URL_ID_NONE = 0,
    URL_ID_WIKI_PAGE = 20,  // a wiki page named by the caller; also the search target
    URL_ID_COUNT = 52,      // ids run from 1 to 51
};

constexpr int LANGUAGE_INVALID = -1;
constexpr int URL_LANGUAGES = 11;

// Any value outside 0..10 selects language 0.
void UrlSetLanguage(int language);

// Builds the address of urlId into buffer (chars characters, cut and
// terminated). pageName is used by the wiki entries and must be empty for the
// entries that take none.
void UrlGetPage(unsigned urlId, const char16_t pageName[], unsigned chars, char16_t buffer[]);
void UrlGet(unsigned urlId, unsigned chars, char16_t buffer[]);
// The wiki search address for a non-empty search text.
void UrlGetSearch(const char16_t searchText[], unsigned chars, char16_t buffer[]);

// Percent-encoding for query strings: letters, digits and "_" stay, a blank
// becomes "+", every other byte "%XX". A byte whose encoding does not fit is
// left out whole; the output is always terminated.
void UrlEncode(char buffer[], const char text[], unsigned chars);
unsigned UrlEncodeSize(const char text[]);

// Open an address in the user's browser. Only http and https addresses are
// opened; anything else is refused with a log line. 1 when the opener started.
unsigned UrlOpen(unsigned urlId);
unsigned UrlOpenAddress(const char url[]);
unsigned UrlOpenAddressW(const char16_t url[]);
