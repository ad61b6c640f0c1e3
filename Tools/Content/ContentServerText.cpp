/*
 * Converts a UTF-8 source to UTF-16 bytes in two passes: DecodeUtf8 checks and decodes the whole
 * text, then ContentMakeServerText writes the mark and the units while evening out the line ends.
 * Nothing is written until decoding has succeeded, so a refused source leaves the output empty.
 * The table pairs file ids with the sources to convert.
 */
#include "Tools/Content/ContentServerText.h"

const ContentServerText kContentServerTexts[CONTENT_SERVER_TEXTS] = {
    {381417, "Content/Licence/en.txt"},
    {381418, "Content/Licence/fr.txt"},
    {381419, "Content/Licence/de.txt"},
    {381420, "Content/Licence/es.txt"},
    {CONTENT_SERVER_PROFILE_FILE_ID, CONTENT_SERVER_PROFILE_SOURCE},
};

namespace {

// Decodes well-formed UTF-8 (shortest forms, no surrogates, at most
// U+10FFFF, no NUL) into UTF-16; false at the first fault.
bool DecodeUtf8(const std::string& text, std::u16string* out) {
    // The smallest code each length may hold, indexed by the number of continuation bytes. C0 AF
    // decodes to 0x2F, which is below 0x80 and so refused as overlong.
    static const uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = uint8_t(text[i]);
        unsigned extra;
        uint32_t code;
        if (lead < 0x80) {
            extra = 0;
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra and must exist before the loop reads it: a
        // lone C3 gives 0 + 1 >= 1 and is refused.
        if (i + extra >= text.size() && extra)
            return false;
        for (unsigned k = 1; k <= extra; ++k) {
            const auto next = uint8_t(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
            code = code << 6 | (next & 0x3F);
        }
        // NUL needs its own test, since the least value for a single byte is 0 and would let it
        // through.
        if (!code || code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        // U+1F5E1 less 0x10000 is 0xF5E1; its top ten bits, 0x3D, give D83D and its low ten,
        // 0x1E1, give DDE1.
        if (code >= 0x10000) {
            code -= 0x10000;
            *out += char16_t(0xD800 + (code >> 10));
            *out += char16_t(0xDC00 + (code & 0x3FF));
        } else {
            *out += char16_t(code);
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace

bool ContentMakeServerText(const std::string& source, std::vector<uint8_t>* bytes, std::string* error) {
    bytes->clear();
    std::u16string decoded;
    if (!DecodeUtf8(source, &decoded)) {
        *error = "the text is not UTF-8 or holds a NUL";
        return false;
    }
    if (decoded.empty()) {
        *error = "the text is empty";
        return false;
    }
    // Lines end with CR LF whatever the source's own ends.
    bytes->reserve(2 + 2 * decoded.size() + decoded.size() / 8);
    bytes->push_back(0xFF);
    bytes->push_back(0xFE);
    auto put = [bytes](char16_t unit) {
        bytes->push_back(uint8_t(unit & 0xFF));
        bytes->push_back(uint8_t(unit >> 8));
    };
    for (char16_t unit : decoded) {
        // Every CR is dropped and one is put back before each LF, so both "\n" and "\r\n" come out
        // as a single CR LF. A CR without an LF disappears.
        if (unit == u'\r')
            continue;
        if (unit == u'\n')
            put(u'\r');
        put(unit);
    }
    return true;
}
