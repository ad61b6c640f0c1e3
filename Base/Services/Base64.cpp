// Base64 encoding and the lenient decoder.
#include "Base/Services/Base64.h"

#include <array>

#include "Base/Rtl/Assert.h"

namespace {

// The index of a character is the 6-bit value it stands for. The decode table is derived from this
// string, so encoder and decoder cannot disagree.
constexpr char s_alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t BASE64_PAD = 127;  // any byte outside the alphabet

// Every entry starts as 127 and only "-" and the 64 alphabet characters are overwritten. "=" keeps
// 127, so the decoder treats padding like any other foreign byte.
constexpr std::array<uint8_t, 256> Base64MakeDecodeTable() {
    std::array<uint8_t, 256> t{};
    for (auto& v : t)
        v = BASE64_PAD;
    for (uint8_t i = 0; i < 64; ++i)
        t[(uint8_t)s_alphabet[i]] = i;
    t['-'] = 63;
    return t;
}
constexpr auto s_decode = Base64MakeDecodeTable();

}  // namespace

uint32_t Base64Encode(uint32_t srcBytes, const void* srcData, uint32_t dstChars, char* dstData) {
    ASSERTMSG(srcData || !srcBytes, "srcData");
    ASSERTMSG(dstData, "dstData");
    // The bound is exact for one byte: 1 * 4 / 3 + 4 = 5, which is four characters and the
    // terminating zero.
    ASSERTMSG(dstChars >= Base64EncodeSize(srcBytes), "dstChars >= Base64EncodeSize(srcChars)");
    const uint8_t* src = static_cast<const uint8_t*>(srcData);
    char* dst = dstData;
    uint32_t i = 0;
    for (; i + 3 <= srcBytes; i += 3) {
        // "foo" packs to 0x666F6F, which splits into 25, 38, 61 and 47: "Zm9v".
        uint32_t v = (uint32_t)src[i] << 16 | (uint32_t)src[i + 1] << 8 | src[i + 2];
        *dst++ = s_alphabet[v >> 18];
        *dst++ = s_alphabet[(v >> 12) & 63];
        *dst++ = s_alphabet[(v >> 6) & 63];
        *dst++ = s_alphabet[v & 63];
    }
    // One or two bytes remain. src[i + 1] is read only when it exists; a lone "f" packs to
    // 0x660000 and gives 25, 32 and two pads: "Zg==".
    if (uint32_t left = srcBytes - i) {
        uint32_t v = (uint32_t)src[i] << 16 | (left == 2 ? (uint32_t)src[i + 1] << 8 : 0);
        *dst++ = s_alphabet[v >> 18];
        *dst++ = s_alphabet[(v >> 12) & 63];
        *dst++ = left == 2 ? s_alphabet[(v >> 6) & 63] : '=';
        *dst++ = '=';
    }
    *dst++ = 0;
    return (uint32_t)(dst - dstData);
}

uint32_t Base64Decode(uint32_t srcChars, const char* srcData, uint32_t dstBytes, void* dstData) {
    ASSERTMSG(srcData || !srcChars, "srcData");
    ASSERTMSG(dstData, "dstData");
    ASSERTMSG(dstBytes >= Base64DecodeSize(srcChars), "dstChars >= Base64DecodeSize(srcChars)");
    const uint8_t* src = reinterpret_cast<const uint8_t*>(srcData);
    uint8_t* dst = static_cast<uint8_t*>(dstData);
    uint32_t written = 0;
    for (uint32_t i = 0; i + 4 <= srcChars; i += 4) {
        // Outside the alphabet, the first two places decode with the value
        // 127; the last two end the group.
        uint32_t a = s_decode[src[i]], b = s_decode[src[i + 1]];
        uint32_t c = s_decode[src[i + 2]], d = s_decode[src[i + 3]];
        // The cast drops bit 6 of a stray 127 in first place, but in second place that bit spills
        // into this byte: "A" then 0xFF gives 0 | 127 >> 4 = 7.
        dst[written++] = (uint8_t)(a << 2 | b >> 4);
        // Tested after the first byte is stored, so a full group yields at least one byte: even
        // "====" gives 0xFF.
        if (c == BASE64_PAD)
            break;
        dst[written++] = (uint8_t)(b << 4 | c >> 2);
        if (d == BASE64_PAD)
            break;
        dst[written++] = (uint8_t)(c << 6 | d);
    }
    return written;
}
