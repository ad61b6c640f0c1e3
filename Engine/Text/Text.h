// Localised text: coded strings, the per-language string files behind their
// text ids, and the decoder that turns a coded string into display text in
// the player's language. Every text the client shows travels as a coded
// string; client code builds them with the encoding operations below, servers
// send them ready-made (checked with TextValidateCoded before use).
//
// Everything here works on the calling thread's text context (property slot
// 6) and is meant for the game thread.
#pragma once

#include "Base/Rtl/TArray.h"

#include <cstdint>
#include <initializer_list>

// Words of a coded string ------------------------------------------------------

// A coded string: 16-bit words ended by TERM_FINAL.
using TextWord = char16_t;
using TextCodedString = const TextWord*;

enum : TextWord {
    TERM_FINAL = 0,
    TERM_INTERMEDIATE = 1,
    CONCAT_CODED = 2,
    CONCAT_LITERAL = 3,
};
constexpr TextWord WORD_VALUE_BASE = 0x100;
constexpr TextWord WORD_BIT_MORE = 0x8000;
constexpr uint32_t WORD_VALUE_RADIX = 0x7F00;  // digits of a value: 0..0x7EFF
constexpr TextWord STRING_CHAR_FIRST = 10;     // lowest literal character (line feed)

// Parameter kinds; a parameter's marker word is WORD_VALUE_BASE + kind.
enum : unsigned {
    TEXT_PARAM_NUM1 = 1,      // 1..6: numbers for "%num1%".."%num6%"
    TEXT_PARAM_LITERAL1 = 7,  // 7..9: literal text for "%str1%".."%str3%"
    TEXT_PARAM_CODED1 = 10,   // 10..12: nested coded strings for "%str1%".."%str3%"
    TEXT_PARAM_PLAYER1 = 13,  // 13..15: player ids, see TextReplaceParams
    TEXT_PARAM_KINDS = 15,
};

inline bool TextIsParam(TextWord word) {
    return word > WORD_VALUE_BASE && word <= WORD_VALUE_BASE + TEXT_PARAM_KINDS;
}
inline bool TextIsParamSegment(TextWord word) {
    return word >= WORD_VALUE_BASE + TEXT_PARAM_CODED1 && word < WORD_VALUE_BASE + TEXT_PARAM_PLAYER1;
}
inline bool TextIsParamLiteral(TextWord word) {
    return word >= WORD_VALUE_BASE + TEXT_PARAM_LITERAL1 && word < WORD_VALUE_BASE + TEXT_PARAM_CODED1;
}
inline bool TextIsParamNumeric(TextWord word) {
    return TextIsParam(word) && !TextIsParamSegment(word) && !TextIsParamLiteral(word);
}
inline bool TextIsValueWord(TextWord word) {
    return (word & ~WORD_BIT_MORE) >= WORD_VALUE_BASE;
}

// One encoding parameter: a number (kinds 1..6, 13..15), literal UTF-16 text
// (kinds 7..9) or a nested coded string (kinds 10..12). An empty nested coded
// string (a name a server sent empty) is logged and encoded as the empty
// literal of the same slot.
struct TextParam {
    unsigned kind;
    uint32_t number;
    const char16_t* text;

    static TextParam Num(unsigned kind, uint32_t value) { return {kind, value, nullptr}; }
    static TextParam Str(unsigned kind, const char16_t* literal) { return {kind, 0, literal}; }
    static TextParam Coded(unsigned kind, TextCodedString coded) { return {kind, 0, coded}; }
};
using TextParams = std::initializer_list<TextParam>;

// A growable coded string owned by its caller; the count includes the
// terminating word once a string is in it.
struct TextBuffer {
    TArray<TextWord> words{128};
};

// Encoding ---------------------------------------------------------------------
// Results named "pooled" live in a buffer of the calling thread's pool until
// its next TextRecycleBuffers; a holder that keeps one copies it.

TextCodedString TextEncodeId(uint32_t textId);
TextCodedString TextEncode(uint32_t textId, TextParams params);
// Makes outside text (a name or line a server sent) fit for a literal
// parameter: units below STRING_CHAR_FIRST, which would end the literal,
// become U+FFFD.
void TextCleanLiteral(char16_t text[]);
TextCodedString TextEncodeIdTo(TextBuffer* buffer, uint32_t textId);
TextCodedString TextEncodeTo(TextBuffer* buffer, uint32_t textId, TextParams params);
TextCodedString TextAppendIdTo(TextBuffer* buffer, uint32_t textId);
TextCodedString TextAppendTo(TextBuffer* buffer, uint32_t textId, TextParams params);
TextCodedString TextAppendCodedTo(TextBuffer* buffer, TextCodedString coded);
TextCodedString TextConcatCoded(TextCodedString existing, TextCodedString coded);
TextCodedString TextConcatId(TextCodedString existing, uint32_t textId);
TextCodedString TextConcat(TextCodedString existing, uint32_t textId, TextParams params);
// The coded string's first text id and string key with new parameters; its
// own parameters and joined pieces are dropped.
TextCodedString TextEncodeFromCoded(TextCodedString coded, TextParams params);

// Returns a coded string for a value, or null.
using TextNameFunc = TextCodedString (*)(uint32_t value);
// A copy in which numeric parameters of kinds lowest..highest become the
// names the function gives for their values (coded-text parameters), or
// empty literal parameters when it gives none. An invalid result becomes the
// coded string of text id 0.
TextCodedString TextReplaceParams(TextCodedString coded, unsigned lowest, unsigned highest, TextNameFunc nameFunc);

// True when the string begins with a value word and is valid as a whole,
// with every text id and number within 32 bits and every string key within
// 64 bits. Never fails hard: this is the check for strings from outside.
bool TextValidateCoded(TextCodedString coded);
// The number of words before the terminator.
unsigned TextCodedLength(TextCodedString coded);

// Returns every buffer handed out on this thread since the last call to the
// free list, keeping at most TEXT_FREE_BUFFERS of them.
constexpr unsigned TEXT_FREE_BUFFERS = 16;
void TextRecycleBuffers();

// Registers the secured-string set once: bit i of words[i / 32] marks text id
// i as keyed. Encoding such an id logs and encodes text id 0 instead.
void TextSetStringCount(uint32_t count, const uint32_t* securedBits);

// Languages and string files -----------------------------------------------------

constexpr unsigned LANGUAGES = 18;
enum : unsigned {
    TEXT_LANG_ENGLISH = 0,
    TEXT_LANG_KOREAN = 1,
    TEXT_LANG_FRENCH = 2,
    TEXT_LANG_GERMAN = 3,
    TEXT_LANG_ITALIAN = 4,
    TEXT_LANG_SPANISH = 5,
};
constexpr unsigned TEXT_STRINGS_PER_FILE = 1024;

// Asks the download layer for a file id.
using TextDownloadFunc = void (*)(uint32_t fileId);
void TextSetDownloadFunc(TextDownloadFunc downloadFunc, unsigned stringsPerFile);
// The download function of a client attached to the file servers.
void TextDownloadThroughFileCli(uint32_t fileId);
// paths: file-id paths (or disk paths, read as they are) of the language's
// string files in order; the array must outlive the text context.
void TextSetLanguageFiles(unsigned language, unsigned fileCount, const char16_t* const* paths);
void TextSetLanguage(unsigned language);
unsigned TextGetLanguage();
void TextSetPlayerSex(uint32_t flag);

// Advances the text cache by the elapsed time: evicts old strings, loads
// string files and delivers finished decodes. Once per frame.
void TextPump(uint32_t elapsedMs);
// Whether string files are still being read (or awaited from the file
// servers) or read strings wait for the next pump to reach their decodes.
bool TextIsLoading();
// The same, leaving out the string files that givenUp says will not come
// (their download ended without them); a file without a file id (a path on
// disk) is always waited for.
bool TextIsLoadingExcept(bool (*givenUp)(uint32_t fileId));

// Decoding ---------------------------------------------------------------------

// Called once per finished decode with the display text, valid only during
// the call.
using TextResultFunc = void (*)(void* param, const char16_t* text);
struct TextDecodeRequest;
// Starts decoding a valid coded string in the current language. The result
// function may run before this returns (all strings cached) or in a later
// TextPump. An empty coded string is logged and decodes to the empty text
// before this returns, with no request (null).
TextDecodeRequest* TextDecode(TextCodedString coded, TextResultFunc resultFunc, void* param);
// No request started with this pair calls back any more.
void TextDecodeCancel(TextResultFunc resultFunc, void* param);
