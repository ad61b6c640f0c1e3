// The portal's XML reader.
#include "Game/Net/Cli/GcXml.h"

#include <cstring>

#include "Base/Rtl/Str.h"

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Folds only the letters A to Z by hand, so the result does not depend on a locale. XmlReplyValue
// uses it for the name "Reply" alone; the names of children and attributes are compared exactly.
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Reads a tag that starts at text[at] == '<': its name, the rest up to '>'
// and whether it closes itself. end is the position after '>'.
struct Tag {
    // Both views point into the text handed to ReadTag, so nothing is copied.
    std::string_view name;
    std::string_view rest;
    bool closing = false;
    bool selfClosing = false;
    size_t end = 0;
};

// A tag never holds '<' (nor does a name run past XML_MAX_NAME), so reading
// one never looks beyond the next '<': a scan over every '<' of a body stays
// linear in its length.
bool ReadTag(std::string_view text, size_t at, Tag* tag) {
    // The caller must pass the position of a '<', which is not checked again here.
    size_t i = at + 1;
    if (i < text.size() && text[i] == '/') {
        tag->closing = true;
        ++i;
    }
    const size_t nameStart = i;
    // The bound lets a name grow to one character past XML_MAX_NAME before the loop stops, so the
    // check below can tell 65 characters (refused) from exactly 64 (accepted).
    while (i < text.size() && i - nameStart <= XML_MAX_NAME && !IsSpace(text[i]) && text[i] != '>' &&
           text[i] != '/' && text[i] != '<')
        ++i;
    if (i == nameStart || i - nameStart > XML_MAX_NAME)
        return false;
    tag->name = text.substr(nameStart, i - nameStart);
    // Whichever bracket comes first decides: '>' ends the tag, while '<' or the end of the text
    // refuses it.
    const size_t close = text.find_first_of("<>", i);
    if (close == std::string_view::npos || text[close] != '>')
        return false;
    // For "<A/>" the name ends at index 2 and '>' is at 3, so the '/' at 2 marks the tag as
    // self-closing and rest becomes empty. The slash is cut from rest so that it never reaches
    // XmlAttribute as part of a value.
    tag->selfClosing = close > i && text[close - 1] == '/';
    tag->rest = text.substr(i, close - i - (tag->selfClosing ? 1 : 0));
    tag->end = close + 1;
    return true;
}

}  // namespace

// Finds the opening tag, then scans for the closing tag that balances it. The views in out point
// into text, which must outlive them. *pos moves only on success, whereas out may already be
// partly filled when the result is false.
bool XmlNextElement(std::string_view text, size_t* pos, XmlElement* out) {
    if (text.size() > XML_MAX_BYTES)
        return false;
    size_t i = *pos;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    // A declaration or comment before the element is skipped.
    while (i + 1 < text.size() && text[i] == '<' && (text[i + 1] == '?' || text[i + 1] == '!')) {
        const size_t close = text.find('>', i);
        if (close == std::string_view::npos)
            return false;
        i = close + 1;
        while (i < text.size() && IsSpace(text[i]))
            ++i;
    }
    if (i >= text.size() || text[i] != '<')
        return false;
    Tag open;
    if (!ReadTag(text, i, &open) || open.closing)
        return false;
    out->name = open.name;
    out->attributes = open.rest;
    if (open.selfClosing) {
        // Cleared explicitly because a caller may reuse one XmlElement, as XmlReplyValue does, and
        // the content of the element before would otherwise remain.
        out->content = {};
        out->empty = true;
        *pos = open.end;
        return true;
    }
    out->empty = false;
    // Same-named tags in between are counted, so nesting is respected.
    unsigned depth = 1;
    // In "<A><A></A></A>" the scan starts at 3; the inner tag raises depth to 2, the close at 6
    // lowers it to 1 and the close at 10 to 0. The content is then the 7 characters from 3,
    // "<A></A>", and *pos becomes 14.
    size_t scan = open.end;
    for (;;) {
        const size_t lt = text.find('<', scan);
        if (lt == std::string_view::npos)
            return false;
        // Text holds no bare '<': one that begins no tag spoils the element.
        Tag tag;
        // A comment inside the content passes here as a tag named "!--", which matches no element
        // name and is skipped.
        if (!ReadTag(text, lt, &tag))
            return false;
        scan = tag.end;
        // Tags of other names are not balanced against each other here; that shows only when the
        // content itself is read. A self-closing tag of the same name opens nothing, so it leaves
        // depth alone.
        if (tag.name != open.name || tag.selfClosing)
            continue;
        if (tag.closing) {
            if (--depth == 0) {
                out->content = text.substr(open.end, lt - open.end);
                *pos = tag.end;
                return true;
            }
        } else if (++depth > XML_MAX_DEPTH) {
            // The opening tag counts as level 1, so level 32 still passes and level 33 is refused.
            return false;
        }
    }
}

bool XmlFirstElement(std::string_view text, XmlElement* out) {
    size_t pos = 0;
    return XmlNextElement(text, &pos, out);
}

// Walks name=value pairs from the left and returns the first one whose name matches exactly. A
// name not directly followed by '=' ends the search with false. The value is a raw view into
// attributes.
bool XmlAttribute(std::string_view attributes, std::string_view name, std::string_view* value) {
    size_t i = 0;
    while (i < attributes.size()) {
        while (i < attributes.size() && IsSpace(attributes[i]))
            ++i;
        const size_t nameStart = i;
        while (i < attributes.size() && !IsSpace(attributes[i]) && attributes[i] != '=')
            ++i;
        const std::string_view found = attributes.substr(nameStart, i - nameStart);
        // White space after the last pair also ends up here, with an empty name at the end of the
        // text.
        if (i >= attributes.size() || attributes[i] != '=')
            return false;
        ++i;
        std::string_view text;
        // A quoted value may hold white space and '='. Single quotes have no special meaning and
        // stay part of an unquoted value.
        if (i < attributes.size() && attributes[i] == '"') {
            const size_t close = attributes.find('"', i + 1);
            if (close == std::string_view::npos)
                return false;
            text = attributes.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const size_t start = i;
            while (i < attributes.size() && !IsSpace(attributes[i]))
                ++i;
            text = attributes.substr(start, i - start);
        }
        if (found == name) {
            *value = text;
            return true;
        }
    }
    return false;
}

// *value is written only on success.
bool XmlNumber(std::string_view text, int64_t* value) {
    size_t i = 0;
    bool negative = false;
    // The sign comes before the base prefix, so "-0x10" gives -16.
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    unsigned base = 10;
    // Both prefix tests need a character after the '0', so a lone "0" stays decimal and reads as
    // zero. "0x" passes the test but leaves no digits and is refused below.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    } else if (i + 1 < text.size() && text[i] == '0') {
        base = 8;
        ++i;
    }
    if (i >= text.size())
        return false;
    uint64_t result = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = unsigned(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = unsigned(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = unsigned(c - 'A' + 10);
        else
            return false;
        // Letters are decoded up to 15 whatever the base, so this check refuses the 'a' of "1a" in
        // decimal and the 9 of "09" in octal.
        if (digit >= base)
            return false;
        result = result * base + digit;
        // Checking after each digit keeps the value small before the next multiplication by at
        // most 16, so the unsigned arithmetic cannot wrap and the negation below cannot overflow.
        if (result > 0x7FFFFFFFFFFFull)
            return false;
    }
    *value = negative ? -int64_t(result) : int64_t(result);
    return true;
}

// False also means that the reply has no child of this name; *value is then left as it was.
bool XmlReplyValue(std::string_view body, std::string_view name, std::string_view* value) {
    XmlElement reply;
    if (!XmlFirstElement(body, &reply) || !EqualNoCase(reply.name, "Reply"))
        return false;
    bool found = false;
    size_t pos = 0;
    XmlElement child;
    // Each call steps over a whole child, so nested elements are never matched: in
    // "<A><Session>in</Session></A><Session>out</Session>" only "out" is found. A malformed child
    // ends the loop, and a value found before it is kept.
    while (XmlNextElement(reply.content, &pos, &child)) {
        if (child.name == name) {
            *value = child.content;
            found = true;
        }
        // Text between children is skipped up to the next tag.
        const size_t next = reply.content.find('<', pos);
        if (next == std::string_view::npos)
            break;
        // XmlNextElement accepts only white space before a '<', so pos has to stand on the tag
        // itself.
        pos = next;
        if (pos + 1 < reply.content.size() && reply.content[pos + 1] == '/')
            break;
    }
    return found;
}

// Each input character is looked at once, so the '&' of an added entity is not escaped again. The
// reader does not reverse this: XmlReplyValue hands entities back as they stand.
std::string XmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c; break;
        }
    }
    return out;
}

bool XmlParseGuid(std::string_view text, uint8_t out[16]) {
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return false;
    // With the dashes in place, 32 hexadecimal digits fill the rest exactly.
    char terminated[37];
    // A string_view need not end in a zero, but the check of *cursor below relies on one to see
    // that the whole text was used.
    memcpy(terminated, text.data(), 36);
    terminated[36] = 0;
    const char* cursor = terminated;
    uint8_t bytes[16];
    if (!StrParseHex(&cursor, 16, bytes, "-") || *cursor)
        return false;
    // Text order is big-endian; the first three fields are stored little-endian.
    const uint8_t order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    // For "00112233-..." out[0] takes bytes[3], so the first field is stored as 33 22 11 00.
    // Nothing is written to out before the whole text has been accepted.
    for (unsigned i = 0; i < 16; ++i)
        out[i] = bytes[order[i]];
    return true;
}
