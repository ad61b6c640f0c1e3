// The coded-string grammar shared by validation, encoding, the decoder's
// rewrites and the parameter replacement: reading values and walking a
// sequence of pieces, literal segments and parameters.
#pragma once

#include "Engine/Text/Text.h"

#include <cstdint>

// Deepest nesting of coded-text parameters accepted; deeper strings are
// refused so that the walkers' recursion stays small.
constexpr unsigned TEXT_MAX_NESTING = 32;

// Reads one value at *data (words with WORD_BIT_MORE, then one without),
// advancing *data past it. False when a word is not a value word, the array
// ends inside the value (term) or the value exceeds maxValue.
bool TextReadValue(const TextWord** data, const TextWord* term, uint64_t maxValue, uint64_t* value);

// Validates the sequence starting at data and returns the position after the
// word that ended it (term for TERM_FINAL as the last word). Not strict:
// null when malformed. Strict: a malformed sequence writes the parser's
// debug dump and fails as a programming error.
const TextWord* TextParserValidate(const TextWord* data, const TextWord* term, bool strict);

// Strict validation of a whole coded string of `words` words, terminator
// included.
void TextParserCheck(const TextWord* data, unsigned words);

// Writes v in base 0x7F00, most significant digit first.
void TextWriteValue(TArray<TextWord>* out, uint64_t value);

// Skips the value at data (already validated).
inline const TextWord* TextSkipValue(const TextWord* data) {
    while (*data & WORD_BIT_MORE)
        ++data;
    return data + 1;
}
// Reads the value at data (already validated) and returns the position after it.
inline const TextWord* TextGetValue(const TextWord* data, uint64_t* value) {
    uint64_t v = 0;
    for (;;) {
        const TextWord w = *data++;
        v = v * WORD_VALUE_RADIX + ((w & ~WORD_BIT_MORE) - WORD_VALUE_BASE);
        if (!(w & WORD_BIT_MORE))
            break;
    }
    *value = v;
    return data;
}
// Skips a literal run up to and including its TERM_INTERMEDIATE.
inline const TextWord* TextSkipLiteral(const TextWord* data) {
    while (*data != TERM_INTERMEDIATE)
        ++data;
    return data + 1;
}

// The parser's debug dump of the string being parsed (and of the string text
// being substituted, while there is one), at severity Error.
void TextParserDump();
void TextDumpWords(const char16_t* words, unsigned count);
