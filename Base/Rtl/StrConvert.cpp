// Standard UTF-8 <-> UTF-16 conversion, one character at a time.
#include "Base/Rtl/StrConvert.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Writes no terminator; the result tells how many bytes of out are set. The value must not exceed
// 0x10FFFF. U+20AC takes the three-byte branch and gives E2 82 AC.
size_t StrEncodeUtf8(char32_t cp, char out[4]) {
    if (cp < 0x80) {
        out[0] = char(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = char(0xC0 | (cp >> 6));
        out[1] = char(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = char(0xE0 | (cp >> 12));
        out[1] = char(0x80 | ((cp >> 6) & 0x3F));
        out[2] = char(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (cp >> 18));
    out[1] = char(0x80 | ((cp >> 12) & 0x3F));
    out[2] = char(0x80 | ((cp >> 6) & 0x3F));
    out[3] = char(0x80 | (cp & 0x3F));
    return 4;
}

// Decodes one UTF-8 character; an ill-formed sequence yields U+FFFD and
// consumes only its lead byte (or the valid prefix of it), never the terminator.
char32_t StrDecodeUtf8(const unsigned char*& p) {
    unsigned lead = *p++;
    if (lead < 0x80)
        return lead;
    unsigned follow;
    char32_t cp;
    char32_t min;
    // C0 and C1 are left out because they could only start overlong forms of values below 0x80.
    if (lead >= 0xC2 && lead <= 0xDF) {
        follow = 1;
        cp = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        follow = 2;
        cp = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        follow = 3;
        cp = lead & 0x07;
        min = 0x10000;
    } else {
        return kReplacement;
    }
    for (unsigned i = 0; i < follow; ++i) {
        // A terminator fails this test too and is not consumed, so p cannot run past the end. Any
        // other byte that fails is left to start the next character.
        if ((*p & 0xC0) != 0x80)
            return kReplacement;
        cp = (cp << 6) | (*p++ & 0x3F);
    }
    // min catches overlong forms: E0 80 80 decodes to 0, below the 0x800 that three bytes require.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    return cp;
}

}  // namespace

size_t StrConvertNext(const char16_t*& p, char out[4]) {
    char32_t unit = *p;
    if (!unit)
        return 0;
    ++p;
    // Reading p[0] stays in bounds: the unit before it was not the terminator, so p is at worst on
    // the terminator now.
    if (unit >= 0xD800 && unit <= 0xDBFF && p[0] >= 0xDC00 && p[0] <= 0xDFFF) {
        // For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        char32_t cp = 0x10000 + ((unit - 0xD800) << 10) + (char32_t(p[0]) - 0xDC00);
        ++p;
        return StrEncodeUtf8(cp, out);
    }
    if (unit >= 0xD800 && unit <= 0xDFFF)
        unit = kReplacement;
    return StrEncodeUtf8(unit, out);
}

size_t StrConvertNext(const char*& p, char16_t out[2]) {
    auto* in = reinterpret_cast<const unsigned char*>(p);
    if (!*in)
        return 0;
    char32_t cp = StrDecodeUtf8(in);
    p = reinterpret_cast<const char*>(in);
    if (cp < 0x10000) {
        out[0] = char16_t(cp);
        return 1;
    }
    // Splits the 20 bits left after the offset: 0x1F600 becomes 0xF600, giving D83D from the upper
    // ten bits and DE00 from the lower ten.
    cp -= 0x10000;
    out[0] = char16_t(0xD800 + (cp >> 10));
    out[1] = char16_t(0xDC00 + (cp & 0x3FF));
    return 2;
}
