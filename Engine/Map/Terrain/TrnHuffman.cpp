// Canonical Huffman tables: reading and checking them, the two-level
// decoder, and the length-limited code an encoder writes.
#include "Engine/Map/Terrain/TrnHuffman.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>
#include <queue>

// Must run before TrnHuffmanTableRead, which takes symbolCount and maxLength from the table. The
// length limit keeps indices inside counts, whose last slot is 18.
void TrnHuffmanTableInit(TrnHuffmanTable* table, uint32_t symbolCount, uint32_t maxLength) {
    ASSERT(maxLength <= TRN_HUFFMAN_MAX_LENGTH);
    table->symbolCount = symbolCount;
    table->maxLength = maxLength;
    std::fill(std::begin(table->counts), std::end(table->counts), 0u);
    table->symbols.clear();
}

bool TrnHuffmanTableRead(TrnHuffmanTable* table, TrnBitReader* reader, uint32_t countWidthBits) {
    const uint32_t width = TrnBitReaderRead(reader, countWidthBits) + 1;
    if (width >= 32)
        return false;
    // space adds up the code space in units of the longest code: a code of length L takes
    // 2^(maxLength - L). With maxLength 18 a 1-bit code takes 2^17, so two of them fill the space
    // and nothing else fits. Counts can have 31 bits, so the sums need 64.
    uint64_t total = 0, space = 0;
    for (uint32_t length = 1; length <= table->maxLength; ++length) {
        const uint32_t count = TrnBitReaderRead(reader, width);
        table->counts[length] = count;
        total += count;
        space += uint64_t(count) << (table->maxLength - length);
    }
    // More symbols than the alphabet, or codes that do not fit their
    // lengths, would overrun the decoder's tables.
    if (total > table->symbolCount || space > (uint64_t(1) << table->maxLength))
        return false;
    if (!reader->windowBits)
        return false;
    // Bits needed for the largest symbol number: 1024 symbols give 10. symbolCount must be at
    // least 2, since __builtin_clz is undefined for 0.
    const uint32_t symbolBits = 32 - __builtin_clz(table->symbolCount - 1);
    table->symbols.resize(total);
    for (uint64_t i = 0; i < total; ++i)
        table->symbols[i] = uint16_t(TrnBitReaderRead(reader, symbolBits));
    return true;
}

// The decoder keeps a pointer into table.symbols, so the table must outlive it and its symbols
// must not be resized while the decoder is in use.
void TrnHuffmanDecoderBuild(TrnHuffmanDecoder* decoder, const TrnHuffmanTable& table) {
    // A length of 0 sends TrnHuffmanDecode to the long path, so entries from an earlier build must
    // be cleared; fastSymbol is read only where the length is set and can stay.
    std::fill(std::begin(decoder->fastLength), std::end(decoder->fastLength), uint8_t(0));
    decoder->symbols = table.symbols.data();
    uint32_t code = 0, index = 0;
    // Runs to the full 18 even for a table with a smaller maxLength, because TrnHuffmanDecodeLong
    // searches that far and needs -1 in the unused lengths.
    for (uint32_t length = 1; length <= TRN_HUFFMAN_MAX_LENGTH; ++length) {
        const uint32_t count = length <= table.maxLength ? table.counts[length] : 0;
        decoder->firstIndex[length] = index;
        decoder->firstCode[length] = int32_t(code);
        decoder->lastCode[length] = count ? int32_t(code + count - 1) : -1;
        for (uint32_t i = 0; i < count; ++i, ++code, ++index) {
            if (length > 8)
                continue;
            // A short code owns every byte that begins with it. Code 110 of length 3 fills the 32
            // entries from 6 << 5 = 192 to 223.
            const uint32_t first = code << (8 - length), n = 1u << (8 - length);
            for (uint32_t k = 0; k < n; ++k) {
                decoder->fastLength[first + k] = uint8_t(length);
                decoder->fastSymbol[first + k] = table.symbols[index];
            }
        }
        // Codes count upward within a length and gain a zero bit at the next. Counts of 1, 1 and 2
        // for lengths 1 to 3 give 0, 10, 110 and 111.
        code <<= 1;
    }
}

uint32_t TrnHuffmanDecodeLong(const TrnHuffmanDecoder& decoder, TrnBitReader* reader) {
    int32_t v = int32_t(reader->window >> 24);
    TrnBitReaderSkip(reader, 8);
    for (uint32_t length = 9; length <= TRN_HUFFMAN_MAX_LENGTH; ++length) {
        // Codes are sent high bit first, so each new bit extends the prefix at its low end.
        v = v * 2 + int32_t(TrnBitReaderRead(reader, 1));
        if (decoder.lastCode[length] != -1 && v <= decoder.lastCode[length] && v >= decoder.firstCode[length])
            return decoder.symbols[decoder.firstIndex[length] + uint32_t(v - decoder.firstCode[length])];
    }
    // By now 18 bits have been consumed, and the result looks the same as a decoded symbol 0.
    return 0;
}

void TrnHuffmanLengths(const std::vector<uint64_t>& freq, uint32_t maxLength, std::vector<uint8_t>* lengths) {
    const size_t n = freq.size();
    lengths->assign(n, 0);
    std::vector<uint64_t> f = freq;
    for (;;) {
        // Plain Huffman over the used symbols; the frequencies are flattened
        // and the tree rebuilt until its depth fits.
        std::vector<uint32_t> used;
        for (size_t i = 0; i < n; ++i)
            if (f[i])
                used.push_back(uint32_t(i));
        if (used.empty())
            return;
        // A lone symbol would be the root at depth 0, but the stream needs a code of at least one
        // bit.
        if (used.size() == 1) {
            (*lengths)[used[0]] = 1;
            return;
        }
        std::vector<uint64_t> weight;
        std::vector<int32_t> parent;
        using Item = std::pair<uint64_t, uint32_t>;
        // std::greater puts the lightest node on top. Equal weights are ordered by node number, so
        // the same frequencies give the same lengths every time.
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
        for (uint32_t s : used) {
            // Leaves take the first node numbers in the order of used, which lets the depth loop
            // below treat k as both a leaf and an index into used.
            heap.push({f[s], uint32_t(weight.size())});
            weight.push_back(f[s]);
            parent.push_back(-1);
        }
        while (heap.size() > 1) {
            const Item a = heap.top();
            heap.pop();
            const Item b = heap.top();
            heap.pop();
            const uint32_t node = uint32_t(weight.size());
            weight.push_back(a.first + b.first);
            parent.push_back(-1);
            parent[a.second] = int32_t(node);
            parent[b.second] = int32_t(node);
            heap.push({a.first + b.first, node});
        }
        uint32_t deepest = 0;
        for (size_t k = 0; k < used.size(); ++k) {
            uint32_t depth = 0;
            // The code length is the number of steps up to the root, the one node whose parent is
            // still -1. Weights 1, 1, 2 give lengths 2, 2, 1.
            for (int32_t p = parent[k]; p != -1; p = parent[size_t(p)])
                ++depth;
            (*lengths)[used[k]] = uint8_t(std::min<uint32_t>(depth, 255));
            deepest = std::max(deepest, depth);
        }
        if (deepest <= maxLength)
            return;
        // Halving narrows the spread, and the set low bit keeps a used symbol from dropping to 0:
        // 1000 becomes 501, 2 becomes 1. In the end all are 1 and the tree is balanced, so
        // maxLength must be at least the rounded-up log2 of the used symbols or the loop never
        // ends.
        for (uint32_t s : used)
            f[s] = (f[s] >> 1) | 1;
    }
}

void TrnHuffmanTableFromLengths(TrnHuffmanTable* table, const std::vector<uint8_t>& lengths) {
    TrnHuffmanTableInit(table, TRN_HUFFMAN_SYMBOLS, TRN_HUFFMAN_MAX_LENGTH);
    // Going by length first and symbol second gives the canonical order that the decoder assumes.
    // Length 0 means unused and is skipped.
    for (uint32_t length = 1; length <= TRN_HUFFMAN_MAX_LENGTH; ++length)
        for (size_t s = 0; s < lengths.size(); ++s)
            if (lengths[s] == length) {
                ++table->counts[length];
                table->symbols.push_back(uint16_t(s));
            }
}

void TrnHuffmanCodes(const TrnHuffmanTable& table, std::vector<uint32_t>* codes, std::vector<uint8_t>* lengths) {
    codes->assign(table.symbolCount, 0);
    lengths->assign(table.symbolCount, 0);
    // Numbers the codes by the same walk as TrnHuffmanDecoderBuild; the two must change together.
    // A symbol left with length 0 has no code.
    uint32_t code = 0, index = 0;
    for (uint32_t length = 1; length <= table.maxLength; ++length) {
        for (uint32_t i = 0; i < table.counts[length]; ++i, ++code, ++index) {
            (*codes)[table.symbols[index]] = code;
            (*lengths)[table.symbols[index]] = uint8_t(length);
        }
        code <<= 1;
    }
}

void TrnHuffmanTableWrite(const TrnHuffmanTable& table, TrnBitSink* sink) {
    // Starting at 1 keeps __builtin_clz away from 0 when the table is empty.
    uint32_t largest = 1;
    for (uint32_t length = 1; length <= table.maxLength; ++length)
        largest = std::max(largest, table.counts[length]);
    const uint32_t width = 32 - __builtin_clz(largest);  // bits of the largest count
    // The reader adds the 1 back: a largest count of 5 needs 3 bits and is announced as 2. Neither
    // symbolCount nor maxLength is written, so the reader must initialise its table with the same
    // values.
    TrnBitSinkWrite(sink, 8, width - 1);
    for (uint32_t length = 1; length <= table.maxLength; ++length)
        TrnBitSinkWrite(sink, width, table.counts[length]);
    const uint32_t symbolBits = 32 - __builtin_clz(table.symbolCount - 1);
    for (uint16_t s : table.symbols)
        TrnBitSinkWrite(sink, symbolBits, s);
}
