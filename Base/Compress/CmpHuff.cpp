// Code construction and code tables of the compressed stream.
#include "Base/Compress/CmpHuff.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "Base/Rtl/Assert.h"

namespace {

constexpr uint32_t MAX_POSSIBLE_BITS = 48;

// Code lengths of the fixed code for run pairs; pair p = run * 32 + length.
// They fill the code space exactly.
constexpr uint8_t s_pairLengths[CMP_PAIR_SYMBOLS] = {
    4,  10, 10, 7,  6,  6,  5,  4,  3,  3,  3,  4,  4,  7,  11, 15, 15, 15, 16, 16, 16, 16, 16, 16, 16, 16,
    16, 16, 16, 16, 16, 16, 6,  16, 13, 9,  8,  7,  7,  7,  6,  5,  5,  6,  6,  10, 13, 16, 16, 16, 16, 16,
    16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 6,  16, 16, 10, 10, 10, 9,  8,  7,  7,  6,  8,  8,  11,
    14, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 9,  16, 16, 9,  11, 10, 10, 9,
    9,  8,  8,  11, 11, 14, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 10, 16,
    16, 12, 11, 11, 12, 10, 9,  9,  10, 11, 13, 15, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16,
    16, 16, 16, 16, 9,  16, 16, 16, 11, 11, 12, 12, 10, 10, 11, 15, 15, 16, 16, 16, 16, 16, 16, 16, 16, 16,
    16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 10, 16, 16, 16, 13, 16, 14, 12, 11, 10, 12, 16, 15, 16, 16, 16,
    16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 5,  16, 16, 16, 13, 11, 13, 12, 9,  10,
    15, 16, 14, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16,
};

// Canonical codes for the given lengths, stored complemented as the stream
// sends them.
void CmpHuffAssignCodes(const uint8_t lengths[], uint32_t symbols, uint32_t codes[]) {
    uint32_t count[CMP_MAX_CODE_BITS + 1] = {};
    for (uint32_t s = 0; s < symbols; ++s)
        ++count[lengths[s]];
    uint64_t next[CMP_MAX_CODE_BITS + 1] = {};
    uint64_t c = 0;
    for (uint32_t len = 1; len <= CMP_MAX_CODE_BITS; ++len) {
        next[len] = c;
        c = (c + count[len]) << 1;
    }
    for (uint32_t s = 0; s < symbols; ++s) {
        uint32_t len = lengths[s];
        uint64_t canonical = next[len]++;
        codes[s] = len ? (uint32_t)(~canonical & ((1ull << len) - 1)) : 0;
    }
}

// A symbol's entry with the length of its code added to the bits it takes.
constexpr std::array<uint32_t, CMP_MAX_SYMBOLS> CmpMakeSymbolInfo() {
    std::array<uint32_t, CMP_MAX_SYMBOLS> t{};
    for (uint32_t s = 0; s < CMP_MAX_SYMBOLS; ++s)
        t[s] = s << 16;
    return t;
}
// Entries whose value is the symbol itself.
constexpr auto s_symbolInfo = CmpMakeSymbolInfo();

// Fills n entries (a power of 2) of a run that starts at a multiple of n,
// two at a time where it can.
inline void CmpFillEntries(uint32_t* run, uint32_t n, uint32_t entry) {
    if (n == 1) {
        run[0] = entry;
        return;
    }
    uint64_t pair = (uint64_t)entry << 32 | entry;
    for (uint32_t i = 0; i < n; i += 2)
        memcpy(run + i, &pair, 8);
}

uint32_t CmpEntryWithCode(uint32_t info, uint32_t codeBits) {
    return info + CmpEntryExtraBits(info) + codeBits;
}

}  // namespace

const CPairCode& CmpHuffPairCode() {
    static const CPairCode s_pair = [] {
        CPairCode pair;
        pair.encode.count = CMP_PAIR_SYMBOLS;
        memcpy(pair.encode.length, s_pairLengths, sizeof(s_pairLengths));
        CmpHuffAssignCodes(pair.encode.length, CMP_PAIR_SYMBOLS, pair.encode.code);
        bool valid = CmpHuffBuildDecoder(s_pairLengths, CMP_PAIR_SYMBOLS, &pair.decode);
        ASSERT(valid);
        return pair;
    }();
    return s_pair;
}

void CmpHuffBuild(const uint32_t freq[], uint32_t symbols, CCmpCode* code) {
    ASSERT(symbols <= CMP_MAX_SYMBOLS);
    uint32_t n = 0;
    for (uint32_t s = 0; s < symbols; ++s)
        if (freq[s])
            n = s + 1;
    code->count = n;
    memset(code->length, 0, sizeof(code->length));
    memset(code->code, 0, sizeof(code->code));

    // Symbols by frequency, highest first, ties by the smaller symbol.
    uint16_t order[CMP_MAX_SYMBOLS];
    uint32_t m = 0;
    for (uint32_t s = 0; s < n; ++s)
        if (freq[s])
            order[m++] = (uint16_t)s;
    std::sort(order, order + m,
              [&](uint16_t a, uint16_t b) { return freq[a] != freq[b] ? freq[a] > freq[b] : a < b; });
    if (m < 2)
        return;

    // Two-queue Huffman: nodes are created in order, each either the next leaf
    // (lowest frequency first) or the sum of the two oldest unmerged nodes.
    uint64_t weight[2 * CMP_MAX_SYMBOLS];
    uint32_t parent[2 * CMP_MAX_SYMBOLS];
    uint32_t leafNode[CMP_MAX_SYMBOLS];
    uint32_t created = 0, oldest = 0, leaf = 0;
    for (;;) {
        uint32_t unmerged = created - oldest;
        if (leaf == m && unmerged == 1)
            break;
        bool merge =
            unmerged >= 2 && (leaf == m || weight[oldest] + weight[oldest + 1] < freq[order[m - 1 - leaf]]);
        if (merge) {
            weight[created] = weight[oldest] + weight[oldest + 1];
            parent[oldest] = parent[oldest + 1] = created;
            oldest += 2;
        } else {
            weight[created] = freq[order[m - 1 - leaf]];
            leafNode[leaf++] = created;
        }
        ++created;
    }
    uint32_t depth[2 * CMP_MAX_SYMBOLS];
    depth[created - 1] = 0;
    for (uint32_t i = created - 1; i-- > 0;)
        depth[i] = depth[parent[i]] + 1;

    uint32_t count[MAX_POSSIBLE_BITS + 1] = {};
    for (uint32_t i = 0; i < m; ++i) {
        ASSERT(depth[leafNode[i]] < MAX_POSSIBLE_BITS);
        ++count[depth[leafNode[i]]];
    }
    // Limit the lengths to 31 bits, keeping the code complete: move pairs of
    // too-deep leaves up next to a shallower leaf that is pushed one deeper.
    for (uint32_t i = MAX_POSSIBLE_BITS; i > CMP_MAX_CODE_BITS; --i) {
        while (count[i] > 0) {
            uint32_t j = i - 2;
            while (j > 0 && count[j] == 0)
                --j;
            ASSERT(count[j] > 0);
            count[i] -= 2;
            count[i - 1] += 1;
            count[j + 1] += 2;
            count[j] -= 1;
        }
    }
    uint32_t next = 0;
    for (uint32_t len = 1; len <= CMP_MAX_CODE_BITS; ++len)
        for (uint32_t k = 0; k < count[len]; ++k)
            code->length[order[next++]] = (uint8_t)len;
    CmpHuffAssignCodes(code->length, n, code->code);
}

void CmpHuffWriteTable(CCmpBitWriter* writer, const CCmpCode& code) {
    const CCmpCode& pair = CmpHuffPairCode().encode;
    uint32_t n = code.count;
    CmpWriterWrite(writer, 16, n);
    if (!n)
        return;
    uint32_t run = 0;
    for (uint32_t s = n - 1; s >= 1; --s) {
        if (code.length[s - 1] == code.length[s] && run < 7) {
            ++run;
        } else {
            CmpHuffWriteSymbol(writer, pair, run * 32 + code.length[s]);
            run = 0;
        }
    }
    CmpHuffWriteSymbol(writer, pair, run * 32 + code.length[0]);
}

bool CmpHuffBuildDecoder(const uint8_t lengths[], uint32_t symbols, CCmpDecodeTable* table,
                         const uint32_t info[]) {
    ASSERT(symbols <= CMP_MAX_SYMBOLS);
    uint32_t count[CMP_MAX_CODE_BITS + 1] = {};
    for (uint32_t s = 0; s < symbols; ++s) {
        ASSERT(lengths[s] <= CMP_MAX_CODE_BITS);
        ++count[lengths[s]];
    }
    table->info = info ? info : s_symbolInfo.data();
    table->maxLength = 0;
    if (count[0] == symbols) {
        // No symbol has a code: the last symbol is coded with zero bits, and
        // an empty table matches nothing.
        uint32_t entry = symbols ? CmpEntryWithCode(table->info[symbols - 1], 0) : CMP_ENTRY_BAD;
        table->fastBits = 1;
        table->fastShift = 63;
        table->fast[0] = table->fast[1] = entry;
        return true;
    }

    uint64_t code = 0;
    uint32_t index = 0;
    for (uint32_t len = 1; len <= CMP_MAX_CODE_BITS; ++len) {
        table->first[len] = (uint32_t)code;
        table->offset[len] = (uint16_t)index;
        code += count[len];
        if (code > (1ull << len))
            return false;
        table->limit[len] = code << (32 - len);
        index += count[len];
        if (count[len])
            table->maxLength = len;
        code <<= 1;
    }

    const uint32_t fastBits = table->maxLength < CMP_FAST_BITS ? table->maxLength : CMP_FAST_BITS;
    const uint32_t fastMask = (1u << fastBits) - 1;
    table->fastBits = fastBits;
    table->fastShift = 64 - fastBits;
    uint32_t fill[CMP_MAX_CODE_BITS + 1];
    for (uint32_t len = 1; len <= CMP_MAX_CODE_BITS; ++len)
        fill[len] = table->offset[len];
    for (uint32_t s = 0; s < symbols; ++s) {
        uint32_t len = lengths[s];
        if (!len)
            continue;
        uint32_t slot = fill[len]++;
        table->sorted[slot] = (uint16_t)s;
        if (len <= fastBits) {
            uint32_t canon = table->first[len] + (slot - table->offset[len]);
            uint32_t begin = canon << (fastBits - len);
            uint32_t end = (canon + 1) << (fastBits - len);
            CmpFillEntries(table->fast + (fastMask + 1 - end), end - begin,
                           CmpEntryWithCode(table->info[s], len));
        }
    }
    // Complemented, codes of up to fastBits bits fill the table from its
    // start; the rest begins longer codes or is no code at all.
    uint64_t shortEnd = table->limit[fastBits] >> (32 - fastBits);
    for (uint64_t e = shortEnd; e <= fastMask; ++e)
        table->fast[fastMask - e] = CMP_ENTRY_LONG;
    return true;
}

uint32_t CmpHuffLookupSlow(const CCmpDecodeTable* table, uint32_t bits) {
    for (uint32_t len = table->fastBits + 1; len <= table->maxLength; ++len) {
        if (bits < table->limit[len])
            return CmpEntryWithCode(
                table->info[table->sorted[table->offset[len] + ((bits >> (32 - len)) - table->first[len])]],
                len);
    }
    return CMP_ENTRY_BAD;
}

bool CmpHuffReadTable(CCmpBitReader* reader, uint32_t alphabet, CCmpDecodeTable* table,
                      const uint32_t info[]) {
    const CCmpDecodeTable& pair = CmpHuffPairCode().decode;
    uint32_t n = CmpReaderRead(reader, 16);
    if (n > alphabet)
        return false;
    uint8_t lengths[CMP_MAX_SYMBOLS];
    uint32_t left = n;  // symbols below left have no length yet
    while (left) {
        int32_t p = CmpHuffDecode(reader, &pair);
        if (p < 0)
            return false;
        uint32_t run = (uint32_t)p >> 5, len = (uint32_t)p & 31;
        if (run + 1 > left)
            return false;
        for (uint32_t k = 0; k <= run; ++k)
            lengths[--left] = (uint8_t)len;
    }
    return CmpHuffBuildDecoder(lengths, n, table, info);
}
