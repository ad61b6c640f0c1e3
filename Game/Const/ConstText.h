// The text and font tables the text system and the UI start need before
// anything else: the string-file ids per language, the set of enciphered
// strings, the embedded texts shown before the data archive is open, the
// fonts with their character ranges and the text styles.
//
// Like every constant table of the game, each is reached through an accessor
// that checks its index against the table's bound: an index at or beyond it
// is refused (a null pointer or a "none" value and a log line), never read.
#pragma once

#include <cstdint>

constexpr unsigned CONST_TEXT_LANGUAGES = 18;
constexpr unsigned CONST_TEXT_FILES = 99;             // string files per language
constexpr unsigned CONST_TEXT_STRINGS_PER_FILE = 1024;
constexpr uint32_t CONST_TEXT_STRINGS = 100298;       // also the "no text" id
constexpr uint32_t TEXT_ID_NONE = CONST_TEXT_STRINGS;
constexpr unsigned TEXTEMBS = 72;
constexpr unsigned CONST_TXT_EMB_VARIANTS = 11;
constexpr unsigned CONST_FONTS = 200;
constexpr unsigned CONST_FONT_FILES = 13;
constexpr unsigned CONST_FONT_CHAR_RANGES = 13;
constexpr unsigned CONST_TEXT_STYLES = 15;

struct ConstTextFileRow {
    const char16_t* fileId[CONST_TEXT_FILES];  // file-id paths; null for a language without files
};

struct ConstTxtEmb {
    uint32_t id;
    const char* text[CONST_TXT_EMB_VARIANTS];  // 0 English, 1..10 the text languages, each in its code page
};

struct ConstFontData {
    uint32_t fontSet;  // 0, 1, 6, 7 or 8
    uint32_t level;    // 0..4
    uint32_t slot;     // 0..7
    uint32_t flag;
    uint32_t size;
    uint32_t size2;
    int32_t extra;
    const char16_t* fileId[CONST_FONT_FILES];  // one per font variant, null where there is none
};

struct ConstFontCharRange {
    uint32_t first;
    uint32_t last;
};

struct ConstTextStyle {
    uint32_t styleId;
    uint32_t fontSlot;
    uint32_t flags;
    uint32_t red, green, blue;
    const char16_t* name;
};

// The 99 file-id paths of a language (null entries for languages 11..16), or
// null for a language at or beyond 18.
const char16_t* const* ConstTextGetFileIds(unsigned language);
// CONST_TEXT_STRINGS bits: bit n of word n / 32 set for an enciphered string.
const uint32_t* ConstTextGetEncryptedSet();
unsigned ConstTextGetEncryptedSetWords();

// The embedded text in the variant this machine can show (see
// ConstTxtEmbChooseVariant); null for an id at or beyond TEXTEMBS.
const char* ConstTxtEmbGetText(unsigned textEmb);
const char* ConstTxtEmbGetVariant(unsigned textEmb, unsigned variant);
// The variant for a locale language (0..10) and ANSI code-page class (0..7):
// the language's own only when the code page is the one it is written in.
unsigned ConstTxtEmbChooseVariant(unsigned language, unsigned codePageClass);

const ConstFontData* ConstFontGetData(unsigned index);
const ConstFontCharRange* ConstFontGetCharRanges();
const ConstTextStyle* ConstTxtStyleGetData(unsigned index);
