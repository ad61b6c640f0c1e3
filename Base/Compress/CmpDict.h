// Match finding, token collection and block writing of the compressor, and
// block decoding of the expander. Window matches copy from the output written
// so far; delta matches copy from an older version of the same data.
#pragma once

#include <cstdint>

#include "Base/Compress/CmpIo.h"

enum : uint32_t {
    CMP_METHOD_WINDOW = 0,
    CMP_METHOD_DELTA = 1,
};

constexpr uint32_t CMP_WINDOW_SIZE = 32768;
constexpr uint32_t MIN_LENGTH = 3;        // shortest window match
constexpr uint32_t MIN_DELTA_LENGTH = 6;  // shortest delta match
constexpr uint32_t CMP_MAX_LENGTH_ABOVE_MIN = 255;
constexpr uint32_t CMP_LENGTH_CODES = 29;
constexpr uint32_t CMP_WINDOW_DIST_CODES = 32;  // 30 and 31 are never used
constexpr uint32_t CMP_DELTA_DIST_CODES = 124;
constexpr uint32_t CMP_MAIN_SYMBOLS_WINDOW = 256 + CMP_LENGTH_CODES;
constexpr uint32_t CMP_MAIN_SYMBOLS_DELTA = 256 + 2 * CMP_LENGTH_CODES;
constexpr uint32_t CMP_BLOCK_STEP = 4096;     // blocks hold a multiple of this many tokens
constexpr uint32_t CMP_BLOCK_TOKENS = 65536;  // at most

// Writes the whole stream (header and blocks, not the final partial word).
void CmpDictCompress(CCmpBitWriter* writer, uint32_t method, const uint8_t source[], uint32_t sourceBytes,
                     const uint8_t oldSource[], uint32_t oldSourceBytes);

// Expands a stream into exactly outputBytes bytes. Returns false on corrupt
// data; every code, length, distance and delta source is checked.
bool CmpDictDecompress(uint8_t output[], uint32_t outputBytes, CCmpBitReader* reader,
                       const uint8_t oldSource[], uint32_t oldSourceBytes);
