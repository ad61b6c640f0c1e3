// Canonical prefix codes of the compressed stream: building a length-limited
// code from symbol frequencies, writing its table as run pairs, and reading a
// table back into a decoding structure with every field checked.
#pragma once

#include <cstdint>

#include "Base/Compress/CmpIo.h"

constexpr uint32_t CMP_MAX_CODE_BITS = 31;  // longest code a table may give
constexpr uint32_t CMP_MAX_SYMBOLS = 314;   // largest alphabet (main table, delta method)
constexpr uint32_t CMP_FAST_BITS = 10;      // codes up to this length decode in one lookup
constexpr uint32_t CMP_PAIR_SYMBOLS = 256;  // run pairs (run 0..7, length 0..31)

// Encoder side: one code per symbol; count is one more than the highest symbol
// with a nonzero frequency.
struct CCmpCode {
    uint32_t count;
    uint8_t length[CMP_MAX_SYMBOLS];
    uint32_t code[CMP_MAX_SYMBOLS];
};

// Builds the code for freq[0 .. symbols - 1] (two-queue Huffman, lengths
// limited to 31 bits). With fewer than two used symbols every length is 0.
void CmpHuffBuild(const uint32_t freq[], uint32_t symbols, CCmpCode* code);

void CmpHuffWriteTable(CCmpBitWriter* writer, const CCmpCode& code);

inline void CmpHuffWriteSymbol(CCmpBitWriter* writer, const CCmpCode& code, uint32_t symbol) {
    CmpWriterWrite(writer, code.length[symbol], code.code[symbol]);
}

struct CCmpDecodeTable;

// The fixed code in which tables send their run pairs (run * 32 + length).
struct CPairCode;
const CPairCode& CmpHuffPairCode();

// Decoder side. Codes are matched against the complement of the next 32
// stream bits, which turns them into ordinary canonical codes whose
// left-aligned values grow with their length.
struct CCmpDecodeTable {
    uint16_t fast[1u << CMP_FAST_BITS];      // symbol << 5 | length, 0: look further
    uint64_t limit[CMP_MAX_CODE_BITS + 1];   // end of the codes of each length, left-aligned
    uint32_t first[CMP_MAX_CODE_BITS + 1];   // first canonical code of each length
    uint16_t offset[CMP_MAX_CODE_BITS + 1];  // index of its first symbol in sorted
    uint16_t sorted[CMP_MAX_SYMBOLS];        // symbols ordered by (length, symbol)
    uint32_t maxLength;
    int32_t zeroBitSymbol;  // the symbol of a table that codes one symbol with no bits, else -1
};

struct CPairCode {
    CCmpCode encode;
    CCmpDecodeTable decode;
};

// Builds a decoding table from code lengths. Fails when the lengths claim more
// codes than fit (an over-subscribed table).
bool CmpHuffBuildDecoder(const uint8_t lengths[], uint32_t symbols, CCmpDecodeTable* table);

// Reads one code table over an alphabet of the given size. Fails on a table
// that names a symbol outside the alphabet, runs below symbol 0 or is
// over-subscribed.
bool CmpHuffReadTable(CCmpBitReader* reader, uint32_t alphabet, CCmpDecodeTable* table);

// Codes longer than the fast table, the zero-bit code, and bit patterns that
// are no code (-1).
inline int32_t CmpHuffDecodeSlow(CCmpBitReader* reader, const CCmpDecodeTable* table, uint32_t bits) {
    if (table->zeroBitSymbol >= 0)
        return table->zeroBitSymbol;
    for (uint32_t len = CMP_FAST_BITS + 1; len <= table->maxLength; ++len) {
        if (bits < table->limit[len]) {
            uint32_t symbol = table->sorted[table->offset[len] + ((bits >> (32 - len)) - table->first[len])];
            CmpReaderSkip(reader, len);
            return (int32_t)symbol;
        }
    }
    return -1;
}

// The next symbol, or -1 when the bits match no code of the table.
inline int32_t CmpHuffDecode(CCmpBitReader* reader, const CCmpDecodeTable* table) {
    uint32_t bits = ~CmpReaderPeek(reader);
    uint32_t entry = table->fast[bits >> (32 - CMP_FAST_BITS)];
    if (entry) {
        CmpReaderSkip(reader, entry & 31);
        return (int32_t)(entry >> 5);
    }
    return CmpHuffDecodeSlow(reader, table, bits);
}
