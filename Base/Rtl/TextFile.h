// Text files on disk (profiles, response files): reading a file as UTF-16
// text whatever its encoding, and replacing a file's content without ever
// leaving half of it.
#pragma once

#include "Base/Rtl/TArray.h"

#include <cstddef>
#include <cstdint>

constexpr char16_t UNICODE_BOM = 0xFEFF;

constexpr unsigned TEXT_FILE_PATH_CHARS = 4096;
// Larger files are refused: no text file of ours comes near it, and a stray multi-
// gigabyte file must not be read into memory.
constexpr size_t TEXT_FILE_MAX_BYTES = 64u << 20;

// A NUL in a text file (a stray byte, or damage) is read as this unit, so
// that the text after it is kept and a file saved again loses nothing else.
constexpr char16_t TEXT_FILE_NUL_STANDIN = 0xFFFD;

// The file's text as UTF-16 units beginning with the byte-order mark:
// UTF-16 with a mark in either byte order is taken as it is (a big-endian one
// swapped), anything else is read as 8-bit text (UTF-8, its own mark
// EF BB BF dropped if present) and given a mark.
// False, with a log line, when the file cannot be read: it is missing, too
// large, or not a regular file (a FIFO or a device is refused at once).
bool TextFileRead(const char16_t path[], TArray<char16_t>* text);
// Converts file bytes the same way; exposed for tests and fuzzing.
void TextFileDecode(const uint8_t bytes[], size_t count, TArray<char16_t>* text);

// Writes the units little-endian to a temporary file beside path, flushes it
// and renames it over path. False, with a log line, on any failure.
bool TextFileWrite(const char16_t path[], const char16_t text[], unsigned chars);
