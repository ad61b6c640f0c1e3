// String hashes for hash tables and keyword tables. The values are only ever
// compared within one run, but the mixing is fixed so that the tables built
// from it behave the same from run to run.
#include "Base/Rtl/Str.h"

namespace {

const uint32_t kStrHashTable[16] = {
    0x92B9A528, 0x25D4FC88, 0xEDCBEFB8, 0x51063A80, 0x91341C61, 0x0261229D, 0x726F48ED, 0xCE1C088C,
    0x76253EB5, 0x31E3A0DE, 0xA2AAD215, 0xCA7D6D27, 0xA5F98970, 0x0541C365, 0x3C14FF04, 0x5056AF4F,
};

// 8-bit characters are sign-extended, UTF-16 units zero-extended.
inline uint32_t StrHashValue(char ch) {
    return uint32_t(int32_t(static_cast<signed char>(ch)));
}
inline uint32_t StrHashValue(char16_t ch) {
    return ch;
}

template <bool kFold, class C>
uint32_t StrHashT(const C* str, unsigned chars) {
    uint32_t h = 0xE2C15C9D;
    uint32_t s = 0x2170A28A;
    uint32_t r = 0x325D1EAE;
    for (; chars && *str; --chars, ++str) {
        C ch = *str;
        if (kFold && ch >= C('a') && ch <= C('z'))
            ch = C(ch - 32);
        h = StrHashValue(ch) ^ (h << 3);
        s += kStrHashTable[h & 15];
        r ^= s + h;
    }
    return r;
}

}  // namespace

uint32_t StrHash(const char str[], unsigned chars) {
    return StrHashT<false>(str, chars);
}
uint32_t StrHash(const char16_t str[], unsigned chars) {
    return StrHashT<false>(str, chars);
}
uint32_t StrHashI(const char str[], unsigned chars) {
    return StrHashT<true>(str, chars);
}
uint32_t StrHashI(const char16_t str[], unsigned chars) {
    return StrHashT<true>(str, chars);
}
