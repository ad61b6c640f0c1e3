// Character classes of UTF-16 units: which count as letters, which Unicode
// block a unit lies in, and the language classes of CJK ideographs. The name
// and chat rules shared with the servers and the text controls build on them.
#pragma once

#include <cstdint>

struct CharBlock {
    char16_t first;
    char16_t last;
};

constexpr unsigned CHAR_BLOCK_COUNT = 17;
extern const CharBlock CHAR_BLOCKS[CHAR_BLOCK_COUNT];

constexpr char16_t CHAR_IDEOGRAPH_FIRST = 0x4E00;
constexpr char16_t CHAR_IDEOGRAPH_LAST = 0x9FA5;
constexpr unsigned CHAR_IDEOGRAPH_COUNT = CHAR_IDEOGRAPH_LAST - CHAR_IDEOGRAPH_FIRST + 1;

// Class bits of an ideograph, tested against a language mask.
enum : uint8_t {
    CHAR_CLASS_KOREAN = 0x01,
    CHAR_CLASS_JAPANESE = 0x04,
    CHAR_CLASS_TRADITIONAL_CHINESE = 0x10,
    CHAR_CLASS_SIMPLIFIED_CHINESE = 0x40,
    CHAR_CLASS_UNCOMMON = 0x80,
};
extern const uint8_t CHAR_IDEOGRAPH_CLASS[CHAR_IDEOGRAPH_COUNT];

// Latin letters (ASCII and U+00C0-017F), Greek and Cyrillic, kana, bopomofo,
// hangul, CJK ideographs and the full-width Latin letters; digits are not.
bool CharIsLetter(char16_t ch);
// The index in CHAR_BLOCKS of the range holding ch, or -1.
int CharBlockIndex(char16_t ch);
// The class byte of an ideograph U+4E00-U+9FA5, else 0.
uint8_t CharIdeographClass(char16_t ch);

inline char16_t CharToLowerAscii(char16_t ch) {
    return ch >= u'A' && ch <= u'Z' ? char16_t(ch + 0x20) : ch;
}
inline char16_t CharToUpperAscii(char16_t ch) {
    return ch >= u'a' && ch <= u'z' ? char16_t(ch - 0x20) : ch;
}
