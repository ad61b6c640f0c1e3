// Canonical prefix codes of the compressed stream: building a length-limited
// code from symbol frequencies, writing its table as run pairs, and reading a
// table back into a decoding structure with every field checked.
#pragma once

#include <cstdint>

#include "Base/Compress/CmpIo.h"

constexpr uint32_t CMP_MAX_CODE_BITS = 31;  // longest code a table may give
constexpr uint32_t CMP_MAX_SYMBOLS = 314;   // largest alphabet (main table, delta method)
constexpr uint32_t CMP_FAST_BITS = 11;      // codes up to this length decode in one lookup (at most)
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

// The fixed code in which tables send their run pairs (run * 32 + length).
struct CPairCode;
const CPairCode& CmpHuffPairCode();

// Decoder side. A decoding entry holds what a code stands for together with
// the number of bits it takes, its code and the extra bits that follow it,
// so that both are consumed in one step: value << 16 | flags | extra bits
// << 6 | code and extra bits. The value is the symbol unless the table's
// caller chose another (a match length or a distance base, say).
constexpr uint32_t CMP_ENTRY_LONG = 1u << 11;   // fast table only: the code is longer, look further
constexpr uint32_t CMP_ENTRY_MATCH = 1u << 12;  // a length code of the main table
constexpr uint32_t CMP_ENTRY_DELTA = 1u << 13;  // the length code of a delta match
constexpr uint32_t CMP_ENTRY_BAD = 1u << 14;    // no code, or a code that no stream may use

inline uint32_t CmpEntryTotalBits(uint32_t entry) {
    return entry & 63;
}
inline uint32_t CmpEntryExtraBits(uint32_t entry) {
    return (entry >> 6) & 31;
}
inline uint32_t CmpEntryCodeBits(uint32_t entry) {
    return CmpEntryTotalBits(entry) - CmpEntryExtraBits(entry);
}
inline uint32_t CmpEntryValue(uint32_t entry) {
    return entry >> 16;
}

// Codes are matched against the complement of the next stream bits, which
// turns them into ordinary canonical codes whose left-aligned values grow
// with their length; the fast table is indexed by the bits as sent, which
// saves complementing them on every lookup, and is no larger than the
// table's longest code needs, which keeps building it cheap.
struct CCmpDecodeTable {
    uint32_t fast[1u << CMP_FAST_BITS];      // entry by the next fastBits bits as sent
    uint32_t fastBits;                       // the longest code, within 1 to CMP_FAST_BITS
    uint32_t fastShift;                      // 64 - fastBits
    uint64_t limit[CMP_MAX_CODE_BITS + 1];   // end of the codes of each length, left-aligned
    uint32_t first[CMP_MAX_CODE_BITS + 1];   // first canonical code of each length
    uint16_t offset[CMP_MAX_CODE_BITS + 1];  // index of its first symbol in sorted
    uint16_t sorted[CMP_MAX_SYMBOLS];        // symbols ordered by (length, symbol)
    const uint32_t* info;                    // entry of each symbol, without its code length
    uint32_t maxLength;
};

struct CPairCode {
    CCmpCode encode;
    CCmpDecodeTable decode;
};

// Builds a decoding table from code lengths; info gives each symbol's entry
// without its code length (null: the symbol itself as value) and must last
// as long as the table is used. Fails when the
// lengths claim more codes than fit (an over-subscribed table). A table in
// which no symbol has a length codes its last symbol with zero bits.
bool CmpHuffBuildDecoder(const uint8_t lengths[], uint32_t symbols, CCmpDecodeTable* table,
                         const uint32_t info[] = nullptr);

// Reads one code table over an alphabet of the given size. Fails on a table
// that names a symbol outside the alphabet, runs below symbol 0 or is
// over-subscribed.
bool CmpHuffReadTable(CCmpBitReader* reader, uint32_t alphabet, CCmpDecodeTable* table,
                      const uint32_t info[] = nullptr);

// Codes longer than the fast table, and bit patterns that are no code.
uint32_t CmpHuffLookupSlow(const CCmpDecodeTable* table, uint32_t bits);

// The entry of the code at the top of rack (left-aligned stream bits, of
// which at least the longest code's length must be valid). Consumes nothing.
inline uint32_t CmpHuffLookup(const CCmpDecodeTable* table, uint64_t rack) {
    uint32_t entry = table->fast[rack >> table->fastShift];
    if (entry & CMP_ENTRY_LONG)
        entry = CmpHuffLookupSlow(table, ~(uint32_t)(rack >> 32));
    return entry;
}

// The next symbol's value, or -1 when the bits match no code of the table.
inline int32_t CmpHuffDecode(CCmpBitReader* reader, const CCmpDecodeTable* table) {
    uint32_t entry = CmpHuffLookup(table, reader->m_rack);
    if (entry & CMP_ENTRY_BAD)
        return -1;
    CmpReaderSkip(reader, CmpEntryCodeBits(entry));
    return (int32_t)CmpEntryValue(entry);
}
