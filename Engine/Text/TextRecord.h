// String records: the 6-byte header and the payload of one text of a string
// file, stored plain (UTF-16) or as bit-packed codes, optionally enciphered
// under the string's own 64-bit key. The string cache checks and decodes
// them; the content tools write them.
#pragma once

#include "Base/Rtl/TArray.h"

#include <cstddef>
#include <cstdint>

constexpr unsigned TEXT_RECORD_HEADER = 6;  // u16 bytes, u16 base character, u8 width, u8 reserved
constexpr unsigned TEXT_RECORD_MAX_BYTES = 0xFFFF;
constexpr unsigned TEXT_CODE_FIRST_BASE = 32;  // the code that stands for the base character
// The characters of codes 1..31.
extern const char16_t kTextPackedChars[32];
// The unit that stands in for control units 1..9 found in a record's text:
// they would break the coded-string grammar, so they are turned into one
// that the decoder's final check refuses with the rest of the record's text.
constexpr char16_t TEXT_RECORD_BAD_UNIT = 0x1A;

struct TextRecordHeader {
    uint16_t bytes;
    uint16_t base;
    uint8_t width;
};

// The length of the record at data when it is well formed within `avail`
// bytes (at least the header, not running past them, a width of 1..16);
// 0 when it is not.
unsigned TextRecordCheck(const uint8_t* data, size_t avail);
TextRecordHeader TextRecordGetHeader(const uint8_t* record);
// Whether a payload of these properties is stored as UTF-16 text.
inline bool TextRecordIsPlain(uint16_t base, uint8_t width, size_t payloadBytes) {
    return base == 0 && width == 16 && !(payloadBytes & 1);
}

// Runs bytes through the RC4 stream of the string key (key material from
// the key's 8 little-endian bytes); the same call enciphers and deciphers.
void TextRecordCipher(uint64_t key, const uint8_t* in, uint32_t bytes, TArray<uint8_t>* out);

// The record's text, zero-terminated, in *text; `work` holds the deciphered
// payload. The record must have passed TextRecordCheck.
const char16_t* TextRecordDecode(const uint8_t* record, uint64_t key, TArray<uint8_t>* work,
                                 TArray<char16_t>* text);
