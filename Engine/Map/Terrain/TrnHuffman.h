// Canonical Huffman codes of up to 18 bits over 1024 symbols, as the
// terrain's height code carries them: a table of code-length counts and the
// symbols in code order, read from the stream; the decoder resolves codes of
// up to 8 bits with one look-up and longer ones bit by bit.
#pragma once

#include "Engine/Map/Terrain/TrnBitStore.h"

#include <cstdint>
#include <vector>

constexpr uint32_t TRN_HUFFMAN_MAX_LENGTH = 18;
constexpr uint32_t TRN_HUFFMAN_SYMBOLS = 1024;

struct TrnHuffmanTable {
    uint32_t symbolCount = 0;
    uint32_t maxLength = 0;
    uint32_t counts[TRN_HUFFMAN_MAX_LENGTH + 1] = {};  // by code length
    std::vector<uint16_t> symbols;                     // shortest codes first
};

struct TrnHuffmanDecoder {
    uint8_t fastLength[256] = {};
    uint16_t fastSymbol[256] = {};
    uint32_t firstIndex[TRN_HUFFMAN_MAX_LENGTH + 1] = {};
    int32_t firstCode[TRN_HUFFMAN_MAX_LENGTH + 1] = {};
    int32_t lastCode[TRN_HUFFMAN_MAX_LENGTH + 1] = {};  // -1: no code of that length
    const uint16_t* symbols = nullptr;
};

void TrnHuffmanTableInit(TrnHuffmanTable* table, uint32_t symbolCount, uint32_t maxLength);
// Reads the count width (countWidthBits bits, the counts then taking one bit
// more each), the counts and the symbols. False on a count width of 32 bits
// or more, more symbols than the alphabet, counts that over-fill the code
// space, or a stream that ends after the counts.
bool TrnHuffmanTableRead(TrnHuffmanTable* table, TrnBitReader* reader, uint32_t countWidthBits);
void TrnHuffmanDecoderBuild(TrnHuffmanDecoder* decoder, const TrnHuffmanTable& table);
// The next symbol of a code longer than 8 bits (the fast table has no entry
// for the window's first byte); a code that matches no length gives 0.
uint32_t TrnHuffmanDecodeLong(const TrnHuffmanDecoder& decoder, TrnBitReader* reader);
// The next symbol; a code that matches no length gives 0.
inline uint32_t TrnHuffmanDecode(const TrnHuffmanDecoder& decoder, TrnBitReader* reader) {
    const uint32_t v = reader->window >> 24;
    if (decoder.fastLength[v]) {
        const uint32_t symbol = decoder.fastSymbol[v];
        TrnBitReaderSkip(reader, decoder.fastLength[v]);
        return symbol;
    }
    return TrnHuffmanDecodeLong(decoder, reader);
}

// The encoder's side: code lengths limited to maxLength for the symbol
// frequencies (0 for unused symbols), the table in stream form, and the
// codes by symbol.
void TrnHuffmanLengths(const std::vector<uint64_t>& freq, uint32_t maxLength, std::vector<uint8_t>* lengths);
void TrnHuffmanTableFromLengths(TrnHuffmanTable* table, const std::vector<uint8_t>& lengths);
void TrnHuffmanCodes(const TrnHuffmanTable& table, std::vector<uint32_t>* codes, std::vector<uint8_t>* lengths);
// Writes the table as TrnHuffmanTableRead reads it (count width in 8 bits).
void TrnHuffmanTableWrite(const TrnHuffmanTable& table, TrnBitSink* sink);
