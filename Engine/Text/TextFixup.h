// The language fix-ups: the last step of decoding. The substituted text is
// cut into spans (tags in square brackets, rich-text markup, words, other
// units); every tag is resolved against its fix-up row and the words and
// markers around it in the request's language, escapes are removed, and the
// display text is written.
#pragma once

#include "Base/Rtl/TArray.h"
#include "Engine/Text/Text.h"

#include <cstdint>

enum : uint32_t {
    SPAN_TYPE_FIXUP = 0,
    SPAN_TYPE_MARKUP = 1,
    SPAN_TYPE_WORD = 2,
    SPAN_TYPE_OTHER = 3,
};

enum : uint32_t {
    FIXUP_TYPE_BOUNDARY = 0,
    FIXUP_TYPE_ESCAPE = 1,
    FIXUP_TYPE_GENDER = 2,
    FIXUP_TYPE_PLURAL = 3,
    FIXUP_TYPE_MARKER = 4,
    FIXUP_TYPE_ARTICLE = 5,
    FIXUP_TYPE_PARTICLE = 6,
};

enum : uint32_t {
    FIXUP_POS_AFTER_WORD = 0,
    FIXUP_POS_STANDALONE = 1,
    FIXUP_POS_EITHER = 2,
};

constexpr uint32_t FIXUP_LANG_ANY = LANGUAGES;

// The tags known only by their name hash.
constexpr uint32_t FIXUP_HASH_BASE_FORM = 0x0477E01A;
constexpr uint32_t FIXUP_HASH_ALT_FORM = 0x7E23DCAA;
constexpr uint32_t FIXUP_HASH_GENDER_FORM = 0x81FF8DB2;  // two-unit name, then quoted text
constexpr uint32_t FIXUP_HASH_PLURAL_FORM = 0xF327AD12;  // three-unit name, then quoted text

// Names that give those hashes, for texts to use: the gender form and the
// plural form are followed by a quote, the text and a quote
// ("[F:\"actress\"]").
constexpr char16_t FIXUP_NAME_BASE_FORM[] = u"\u7FC0\u5858\u675A\u6923";
constexpr char16_t FIXUP_NAME_ALT_FORM[] = u"\u78C8\u5735\u55F9\uF99F";
constexpr char16_t FIXUP_NAME_GENDER_FORM[] = u"F:";
constexpr char16_t FIXUP_NAME_PLURAL_FORM[] = u"\u9BCB\u8086\u8554\u6E01";

struct TextFixupRow {
    uint32_t language;
    uint32_t type;
    uint32_t nameHash;
    uint32_t position;
    uint32_t fixup;        // what the tag does: a code of TextFixupInt.h
    const char16_t* name;  // the tag's name; null for tags known by hash only
};

struct TextSpan {
    uint32_t first;  // first and last unit, inclusive
    uint32_t last;
    uint32_t spanType;
    const TextFixupRow* fixupData;
};

// The first row, in table order, of this name hash whose language is the
// given one or any, and whose position is the given one or either.
const TextFixupRow* TextFixupFind(uint32_t nameHash, uint32_t language, uint32_t position);

// Runs the fix-ups over a coded string of literal segments (ended by
// TERM_FINAL) and appends the zero-terminated display text to out.
void TextFixupRun(const TextWord* input, uint32_t language, uint32_t playerSex, TArray<TextWord>* out);
