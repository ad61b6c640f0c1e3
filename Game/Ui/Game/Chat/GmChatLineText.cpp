// The chat log's processing of a decoded line (see GmChatLineText.h).
#include "Game/Ui/Game/Chat/GmChatLineText.h"

namespace {

const std::u16string kQuote = u"<quote>";
const std::u16string kParagraph = u"<p>";

// The loop body runs before the test, so 0 gives one digit; empty runs need it for their
// "<quote=0>".
std::u16string Number(uint32_t value) {
    std::u16string digits;
    do {
        digits.insert(digits.begin(), char16_t(u'0' + value % 10));
        value /= 10;
    } while (value);
    return digits;
}

// "<quote=N>" and the N units.
void AppendQuoted(std::u16string* out, const std::u16string& text) {
    *out += u"<quote=" + Number(uint32_t(text.size())) + u">" + text;
}

// On these two channels the quoted text still becomes a counted run, only in one piece.
bool MakesLinks(uint32_t channel) {
    return channel != 3 && channel != 12;
}

}  // namespace

// "pre<quote>a<p>b" becomes "pre<quote=1>a<quote>b". The last segment keeps the uncounted tag on
// purpose: GmChatLineLinkTemplates looks for it and turns it into a counted run.
std::u16string GmChatLineQuoteParagraphs(const std::u16string& decoded) {
    const size_t quote = decoded.find(kQuote);
    if (quote == std::u16string::npos)
        return decoded;
    std::u16string out = decoded.substr(0, quote);
    size_t at = quote + kQuote.size();
    for (size_t tag; (tag = decoded.find(kParagraph, at)) != std::u16string::npos; at = tag + kParagraph.size())
        AppendQuoted(&out, decoded.substr(at, tag - at));
    if (at < decoded.size())
        out += kQuote + decoded.substr(at);
    return out;
}

std::u16string GmChatLineLinkTemplates(uint32_t channel, const std::u16string& text,
                                       const GmChatLineServices& services, std::vector<GmChatTemplateLink>* links) {
    // Cleared before the early return, so a text without a quote also leaves an empty list.
    links->clear();
    const size_t quote = text.find(kQuote);
    if (quote == std::u16string::npos)
        return text;
    std::u16string out = text.substr(0, quote);
    size_t at = quote + kQuote.size();
    uint32_t id = CHAT_LINE_FIRST_LINK;
    // Each pass handles one group and moves at past its bracket. The first group that fails a test
    // ends the scan for good, and everything from at on, later groups included, goes out as one
    // plain run.
    while (MakesLinks(channel)) {
        const size_t open = text.find(u'[', at);
        if (open == std::u16string::npos)
            break;
        const size_t semicolon = text.find(u';', open + 1);
        if (semicolon == std::u16string::npos)
            break;
        const size_t close = text.find(u']', semicolon + 1);
        if (close == std::u16string::npos)
            break;
        std::u16string name = text.substr(open + 1, semicolon - open - 1);
        const std::u16string code = text.substr(semicolon + 1, close - semicolon - 1);
        if (name.empty() || code.empty())
            break;
        const uint32_t type = services.templateType(code);
        if (type >= 2)
            break;
        // The name is filtered before AppendQuoted counts it, so N fits the text that is shown.
        services.filter(&name);
        // The text between the last group and this one; side by side groups give an empty run.
        AppendQuoted(&out, text.substr(at, open - at));
        const std::u16string linkId = Number(id);
        out += u"<a=" + linkId + u" color=@Quest>[" + services.disclaimer(type) + u"</a>";
        out += u"<a=" + linkId + u" color=" + Number(services.textColor(channel)) + u">";
        AppendQuoted(&out, name);
        out += u"</a>";
        out += u"<a=" + linkId + u" color=@Quest>]</a>";
        links->push_back({id, code, name, type});
        ++id;
        at = close + 1;
    }
    if (at < text.size())
        AppendQuoted(&out, text.substr(at));
    return out;
}

GmChatLineResult GmChatLineProcess(uint32_t channel, const std::u16string& decoded,
                                   const GmChatLineServices& services) {
    GmChatLineResult result;
    result.text = channel == CHAT_CHANNEL_HEROES ? GmChatLineQuoteParagraphs(decoded) : decoded;
    // Has to be read before the link step, which replaces the "<quote>" tag with counted runs.
    const bool quoted = result.text.find(kQuote) != std::u16string::npos;
    result.text = GmChatLineLinkTemplates(channel, result.text, services, &result.links);
    // A system text is the client's own: neither changed nor filtered.
    if (quoted)
        services.filter(&result.text);
    return result;
}
