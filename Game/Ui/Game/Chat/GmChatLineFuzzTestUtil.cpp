// The chat line fuzz target's steps (see GmChatLineFuzzTestUtil.h).
#include "Game/Ui/Game/Chat/GmChatLineFuzzTestUtil.h"

#include <string>

#include "Game/Ui/Game/Chat/GmChatLineText.h"

namespace {

// Bytes map to the units that matter to the processing, and some others.
const char16_t kUnits[] = u"<>[];pquote=a/0123456789 Sx\x00e9\x4e2d";

// The link scan rejects an empty code before it asks for a type, so code[0] is a typed unit. A
// code starting with S is type 0, one with x type 1, and the rest get 2, which ends the scan. The
// filter changes nothing, so the run lengths in the output stay exact.
const GmChatLineServices kServices = {
    [](const std::u16string& code) -> uint32_t { return code[0] == u'S' ? 0u : code[0] == u'x' ? 1u : 2u; },
    [](std::u16string*) {},
    [](uint32_t type) -> std::u16string { return type ? u"E" : u"K"; },
    [](uint32_t) -> uint32_t { return 7u; },
};

// Moves at past the token only on a match, so after a failed try the next alternative starts from
// the same place, as K and E do in TakeLink.
bool Take(const std::u16string& s, size_t* at, const std::u16string& token) {
    if (s.compare(*at, token.size(), token) != 0)
        return false;
    *at += token.size();
    return true;
}
// "<quote=N>" and N units.
bool TakeQuoted(const std::u16string& s, size_t* at) {
    if (!Take(s, at, u"<quote="))
        return false;
    size_t n = 0, digits = 0;
    // Nine digits at most keep n below 1000000000, so it cannot overflow.
    while (*at < s.size() && s[*at] >= u'0' && s[*at] <= u'9' && digits < 9) {
        n = n * 10 + size_t(s[*at] - u'0');
        ++*at;
        ++digits;
    }
    // at never passes the end of s, so the subtraction cannot wrap; a count larger than what is
    // left fails.
    if (!digits || !Take(s, at, u">") || s.size() - *at < n)
        return false;
    *at += n;
    return true;
}
bool TakeLink(const std::u16string& s, size_t* at, uint32_t id) {
    const std::string digits = std::to_string(id);
    const std::u16string a = u"<a=" + std::u16string(digits.begin(), digits.end());
    return Take(s, at, a + u" color=@Quest>[") && (Take(s, at, u"K") || Take(s, at, u"E")) &&
           Take(s, at, u"</a>") && Take(s, at, a + u" color=7>") && TakeQuoted(s, at) && Take(s, at, u"</a>") &&
           Take(s, at, a + u" color=@Quest>]</a>");
}

}  // namespace

bool ChatLineFuzzOneInput(const uint8_t* data, size_t size) {
    if (!size)
        return true;
    // Channels 0 to 23 take in 3, 11 and 12, which the processing treats differently.
    const uint32_t channel = data[0] % 24;
    std::u16string decoded;
    for (size_t i = 1; i < size && i < 200; ++i)
        decoded += kUnits[data[i] % (sizeof(kUnits) / sizeof(kUnits[0]) - 1)];
    // Now and then a "<quote>" of the sender's line.
    if (size > 2 && data[1] & 1)
        decoded.insert(size_t(data[2]) % (decoded.size() + 1), u"<quote>");
    const GmChatLineResult r = GmChatLineProcess(channel, decoded, kServices);
    for (size_t i = 0; i < r.links.size(); ++i)
        if (r.links[i].id != CHAT_LINE_FIRST_LINK + i || r.links[i].type >= 2)
            return false;
    // The expected text goes through the same paragraph step as the processing, so the checks
    // below judge the link step.
    const std::u16string source = channel == CHAT_CHANNEL_HEROES ? GmChatLineQuoteParagraphs(decoded) : decoded;
    const size_t quote = source.find(u"<quote>");
    if (quote == std::u16string::npos)
        return r.text == source && r.links.empty();
    // The prefix is the client's own; after it only quoted runs and links.
    size_t at = quote;
    if (r.text.compare(0, quote, source, 0, quote) != 0)
        return false;
    uint32_t next = CHAT_LINE_FIRST_LINK;
    while (at < r.text.size()) {
        if (TakeQuoted(r.text, &at))
            continue;
        if (!TakeLink(r.text, &at, next++))
            return false;
    }
    // Two links read leave next at 4, so 2 is compared with the links reported.
    return next - CHAT_LINE_FIRST_LINK <= r.links.size();
}
