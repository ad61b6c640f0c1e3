// The web-address check of the login screens' links.
#include "Game/Ui/Account/ActUrl.h"

#include <cstring>

namespace {

constexpr size_t kMaxChars = 256;

bool HostChar(char16_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Characters a path, query or fragment may hold as they are (RFC 3986's
// unreserved, sub-delims, ':', '@', '/', '?', '#' and '%').
bool PathChar(char16_t c) {
    if (HostChar(c) || c == '_' || c == '~')
        return true;
    return c && strchr("!$&'()*+,;=:@/?#%", int(c)) != nullptr && c < 0x80;
}

bool StartsWithNoCase(const char16_t text[], const char prefix[]) {
    for (size_t i = 0; prefix[i]; ++i) {
        char16_t c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char16_t(c - 'A' + 'a');
        if (c != char16_t(prefix[i]))
            return false;
    }
    return true;
}

}  // namespace

std::string ActUrlCheck(const char16_t text[]) {
    if (!text)
        return {};
    size_t length = 0;
    while (text[length] && length <= kMaxChars)
        ++length;
    if (length > kMaxChars)
        return {};
    size_t at;
    if (StartsWithNoCase(text, "https://"))
        at = 8;
    else if (StartsWithNoCase(text, "http://"))
        at = 7;
    else
        return {};
    // The host: labels of letters, digits and hyphens separated by dots.
    const size_t hostStart = at;
    while (at < length && HostChar(text[at]))
        ++at;
    const size_t hostEnd = at;
    if (hostEnd == hostStart || text[hostStart] == '.' || text[hostStart] == '-' || text[hostEnd - 1] == '.' ||
        text[hostEnd - 1] == '-')
        return {};
    for (size_t i = hostStart + 1; i < hostEnd; ++i)
        if (text[i] == '.' && text[i - 1] == '.')
            return {};
    // An optional port of one to five digits.
    if (at < length && text[at] == ':') {
        size_t digits = 0;
        ++at;
        while (at < length && text[at] >= '0' && text[at] <= '9') {
            ++at;
            ++digits;
        }
        if (digits == 0 || digits > 5)
            return {};
    }
    if (at < length && text[at] != '/' && text[at] != '?' && text[at] != '#')
        return {};
    for (; at < length; ++at)
        if (!PathChar(text[at]))
            return {};
    std::string out;
    for (size_t i = 0; i < length; ++i)
        out += char(text[i]);
    return out;
}
