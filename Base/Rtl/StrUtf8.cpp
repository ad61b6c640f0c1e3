// UTF-8 conversion in the program's own form. Each UTF-16 unit is encoded on
// its own, so a surrogate pair becomes two 3-byte sequences and decodes back
// to the same pair; 4-byte sequences, which no encoder of ours writes, are
// skipped when decoding. Text in this form round-trips every UTF-16 string.
#include "Base/Rtl/Str.h"

namespace {

inline unsigned StrUtf8SeqBytes(char16_t unit) {
    return unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
}

}  // namespace

unsigned StrToUtf8(char dst[], const char16_t src[], unsigned dstBytes) {
    if (!dstBytes)
        return 0;
    unsigned pos = 0;
    for (; *src; ++src) {
        char16_t unit = *src;
        unsigned need = StrUtf8SeqBytes(unit);
        if (need > dstBytes - 1 - pos)
            break;
        auto* out = reinterpret_cast<unsigned char*>(dst + pos);
        if (need == 1) {
            out[0] = static_cast<unsigned char>(unit);
        } else if (need == 2) {
            out[0] = static_cast<unsigned char>(0xC0 | (unit >> 6));
            out[1] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
        } else {
            out[0] = static_cast<unsigned char>(0xE0 | (unit >> 12));
            out[1] = static_cast<unsigned char>(0x80 | ((unit >> 6) & 0x3F));
            out[2] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
        }
        pos += need;
    }
    dst[pos] = 0;
    return pos;
}

unsigned StrUtf8Bytes(const char16_t src[], unsigned chars) {
    unsigned bytes = 1;
    for (; chars && *src; --chars, ++src)
        bytes += StrUtf8SeqBytes(*src);
    return bytes;
}

unsigned StrFromUtf8Len(char16_t dst[], const char src[], unsigned chars, unsigned srcBytes) {
    if (!chars)
        return 0;
    auto* in = reinterpret_cast<const unsigned char*>(src);
    unsigned pos = 0;
    unsigned used = 0;
    while (pos + 1 < chars && used < srcBytes && in[used]) {
        unsigned lead = in[used++];
        if (lead < 0x80) {
            dst[pos++] = char16_t(lead);
            continue;
        }
        unsigned follow;
        unsigned unit;
        if ((lead & 0xF0) == 0xE0) {
            follow = 2;
            unit = lead & 0x0F;
        } else if ((lead & 0xE0) == 0xC0) {
            follow = 1;
            unit = lead & 0x1F;
        } else {
            continue;  // stray continuation byte or the lead of a 4-byte sequence
        }
        bool cut = false;
        for (unsigned i = 0; i < follow; ++i) {
            if (used >= srcBytes || !in[used]) {
                cut = true;
                break;
            }
            unsigned byte = in[used++];
            // A following byte of the wrong form is consumed and adds zero bits.
            unit = (unit << 6) | (((byte & 0xC0) == 0x80) ? (byte & 0x3F) : 0);
        }
        if (cut)
            break;
        dst[pos++] = char16_t(unit);
    }
    dst[pos] = 0;
    return pos;
}

unsigned StrFromUtf8(char16_t dst[], const char src[], unsigned chars) {
    return StrFromUtf8Len(dst, src, chars, STR_UNLIMITED);
}
