// The string library: one set of text routines for 8-bit text and UTF-16
// (char16_t) text, each under one name chosen by the argument type.
//
// Conventions every caller relies on:
// - Lengths and capacities count characters (bytes or UTF-16 units), never
//   bytes, unless a name says bytes. A buffer capacity includes the
//   terminator; a capacity of 0 means nothing may be written at all.
// - Bounded readers take a character limit; STR_UNLIMITED means no limit.
// - Bounded writers always leave a terminated string when given any room.
// - Case folding is ASCII only (A-Z <-> a-z).
// - 8-bit comparisons treat characters as signed bytes, so bytes of 0x80 and
//   above sort before ASCII; UTF-16 units compare as unsigned values.
// - In a format string of either width, %s takes a string of the format's own
//   width and %S one of the other width (%c and %C likewise); %hs always
//   takes 8-bit text and %ls/%ws UTF-16 text.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

constexpr unsigned STR_UNLIMITED = 0xFFFFFFFFu;

template <class T>
class TArray;

unsigned StrLen(const char str[]);
unsigned StrLen(const char16_t str[]);

// Size in bytes including the terminator.
size_t StrBytes(const char str[]);
size_t StrBytes(const char16_t str[]);

// First position among the first chars characters holding ch; ch = 0 finds
// the terminator. Null when there is none.
char* StrChr(const char str[], char ch, unsigned chars = STR_UNLIMITED);
char16_t* StrChr(const char16_t str[], char16_t ch, unsigned chars = STR_UNLIMITED);

// Last position holding ch; ch = 0 never matches.
char* StrRChr(const char str[], char ch);
char16_t* StrRChr(const char16_t str[], char16_t ch);

// -1, 0 or 1 over at most chars characters.
int StrCmp(const char a[], const char b[], unsigned chars = STR_UNLIMITED);
int StrCmp(const char16_t a[], const char16_t b[], unsigned chars = STR_UNLIMITED);
int StrCmpI(const char a[], const char b[], unsigned chars = STR_UNLIMITED);
int StrCmpI(const char16_t a[], const char16_t b[], unsigned chars = STR_UNLIMITED);

// Copies at most chars - 1 characters and terminates (when chars > 0).
void StrCopy(char dst[], const char src[], unsigned chars);
void StrCopy(char16_t dst[], const char16_t src[], unsigned chars);
// StrCopy that returns the characters stored before the terminator.
unsigned StrCopyLen(char dst[], const char src[], unsigned chars);
unsigned StrCopyLen(char16_t dst[], const char16_t src[], unsigned chars);
// StrCopy folding A-Z to a-z; returns the position of the terminator written
// (dst itself when chars is 0).
char* StrCopyLower(char dst[], const char src[], unsigned chars);
char16_t* StrCopyLower(char16_t dst[], const char16_t src[], unsigned chars);
// Folds A-Z to a-z in place over at most chars - 1 characters.
void StrLower(char str[], unsigned chars);
void StrLower(char16_t str[], unsigned chars);

// Appends src to the text in dst within a buffer of chars characters.
void StrCat(char dst[], const char src[], unsigned chars);
void StrCat(char16_t dst[], const char16_t src[], unsigned chars);

// A heap copy (MemAlloc); the caller frees it with MemFree.
char* StrDup(const char str[]);
char16_t* StrDup(const char16_t str[]);

// First occurrence of sub in str; str when sub is empty; null if none.
char* StrStr(const char str[], const char sub[]);
char16_t* StrStr(const char16_t str[], const char16_t sub[]);
char* StrStrI(const char str[], const char sub[]);
char16_t* StrStrI(const char16_t str[], const char16_t sub[]);

// 32-bit hash for hash tables and keyword tables (never stored). StrHashI
// folds a-z to A-Z first, so keys differing only in ASCII case hash alike.
uint32_t StrHash(const char str[], unsigned chars = STR_UNLIMITED);
uint32_t StrHash(const char16_t str[], unsigned chars = STR_UNLIMITED);
uint32_t StrHashI(const char str[], unsigned chars = STR_UNLIMITED);
uint32_t StrHashI(const char16_t str[], unsigned chars = STR_UNLIMITED);

// Bounded formatting. The result is the number of characters stored before
// the terminator; output that does not fit is cut to chars - 1 characters.
// chars = 0 writes nothing and gives 0.
int StrPrintf(char buffer[], unsigned chars, const char format[], ...);
int StrPrintf(char16_t buffer[], unsigned chars, const char16_t format[], ...);
int StrPrintfV(char buffer[], unsigned chars, const char format[], va_list args);
int StrPrintfV(char16_t buffer[], unsigned chars, const char16_t format[], va_list args);

// Appends formatted text to a growable text array, whose count includes the
// terminator once text is in it. Returns the characters appended.
int StrArrayPrintf(TArray<char>* dest, const char format[], ...);
int StrArrayPrintf(TArray<char16_t>* dest, const char16_t format[], ...);
int StrArrayPrintfV(TArray<char>* dest, const char format[], va_list args);
int StrArrayPrintfV(TArray<char16_t>* dest, const char16_t format[], va_list args);

// The raw bounded formatter with the legacy result: the count stored when it
// fits with its terminator; chars (and no terminator) for an exact fill; -1
// when the output does not fit.
int StrFormatRaw(char buffer[], size_t chars, const char format[], va_list args);
int StrFormatRaw(char16_t buffer[], size_t chars, const char16_t format[], va_list args);

// Reads the next token at the cursor; separators may include the double
// quote, which then groups words into one token. 1 when a token was read.
unsigned StrTokenize(const char** cursor, char out[], unsigned chars, const char separators[]);
unsigned StrTokenize(const char16_t** cursor, char16_t out[], unsigned chars, const char16_t separators[]);

// StrTokenize into an empty array, without a length limit; the array ends
// with the terminator.
unsigned StrTokenizeArray(const char** cursor, TArray<char>* dest, const char separators[]);
unsigned StrTokenizeArray(const char16_t** cursor, TArray<char16_t>* dest, const char16_t separators[]);

// Numbers by the C library's rules (leading blanks, sign, base prefixes,
// saturation on overflow). end, when not null, receives the first character
// not used.
int32_t StrToInt(const char str[], const char** end, int base);
int32_t StrToInt(const char16_t str[], const char16_t** end, int base);
uint32_t StrToUnsigned(const char str[], const char** end, int base);
uint32_t StrToUnsigned(const char16_t str[], const char16_t** end, int base);
int64_t StrToInt64(const char str[], const char** end, int base);
int64_t StrToInt64(const char16_t str[], const char16_t** end, int base);
float StrToFloat(const char str[], const char** end);
float StrToFloat(const char16_t str[], const char16_t** end);

// Decimal digits of value; a value too long keeps its leading digits.
// Returns the digits stored.
unsigned StrFromU64(char buffer[], unsigned chars, uint64_t value);
char StrHexDigit(unsigned value);
// Reads 2n hexadecimal digits (after an optional "0x") into n bytes, skipping
// characters found in separators (null: none). 1 on success with the cursor
// moved past the last digit; 0 with the cursor unchanged otherwise.
unsigned StrParseHex(const char** cursor, unsigned n, uint8_t out[], const char separators[]);

// UTF-8 in the program's own form: every UTF-16 unit, surrogates included, is
// encoded on its own (at most 3 bytes); decoding drops 4-byte sequences.
// StrToUtf8 returns the bytes written before the terminator.
unsigned StrToUtf8(char dst[], const char16_t src[], unsigned dstBytes);
// Bytes the UTF-8 form of at most chars units needs, terminator included.
unsigned StrUtf8Bytes(const char16_t src[], unsigned chars = STR_UNLIMITED);
// Return the units written before the terminator.
unsigned StrFromUtf8(char16_t dst[], const char src[], unsigned chars);
unsigned StrFromUtf8Len(char16_t dst[], const char src[], unsigned chars, unsigned srcBytes);

// Lower case of one unit: ASCII and the Latin-1 capitals.
char16_t CharToLower(char16_t unit);
