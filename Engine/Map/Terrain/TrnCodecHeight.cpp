// The height code: the per-chunk decoder and the content kit's encoder.
#include "Engine/Map/Terrain/TrnCodecHeight.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Engine/Map/Terrain/TrnConst.h"
#include "Engine/Map/Terrain/TrnHuffman.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

constexpr uint32_t kChunkSamples = CHUNK_SIZE * CHUNK_SIZE;
constexpr uint32_t kEscape = 1023;
constexpr uint32_t kSymbolBias = 512;

int32_t SignExtend16(uint32_t v) {
    return int32_t(int16_t(uint16_t(v)));
}

// S(x0, x1, x2, x3) in place over four values a stride apart.
void Sum4(int32_t* v, uint32_t stride) {
    const int32_t x0 = v[0], x1 = v[stride], x2 = v[2 * stride], x3 = v[3 * stride];
    v[0] = x0 - x1 - x2;
    v[stride] = x0 - x1 + x2;
    v[2 * stride] = x0 + x1 - x3;
    v[3 * stride] = x0 + x1 + x3;
}

// The inverse of Sum4 in real numbers, rounded.
void Split4(int32_t* v, uint32_t stride) {
    const double o0 = v[0], o1 = v[stride], o2 = v[2 * stride], o3 = v[3 * stride];
    v[0] = int32_t(std::lround((o0 + o1 + o2 + o3) / 4));
    v[stride] = int32_t(std::lround(((o2 + o3) - (o0 + o1)) / 4));
    v[2 * stride] = int32_t(std::lround((o1 - o0) / 2));
    v[3 * stride] = int32_t(std::lround((o3 - o2) / 2));
}

bool DecodeChunk(TrnBitReader* reader, float* chunk) {
    const int32_t baseA = SignExtend16(TrnBitReaderRead(reader, 16));
    const uint32_t bitsA = TrnBitReaderRead(reader, 4) + 1;
    const int32_t baseB = SignExtend16(TrnBitReaderRead(reader, 16));
    const uint32_t bitsB = TrnBitReaderRead(reader, 4) + 1;
    TrnBitReaderAlign(reader);
    TrnHuffmanTable table;
    TrnHuffmanTableInit(&table, TRN_HUFFMAN_SYMBOLS, TRN_HUFFMAN_MAX_LENGTH);
    if (!TrnHuffmanTableRead(&table, reader, 8))
        return false;
    TrnHuffmanDecoder decoder;
    TrnHuffmanDecoderBuild(&decoder, table);
    for (uint32_t block = 0; block < 64; ++block) {
        int32_t c[16];
        if (!reader->windowBits)
            return false;
        c[0] = int32_t(TrnBitReaderRead(reader, bitsA)) + baseA;
        for (uint32_t i = 1; i < 16; ++i) {
            if (!reader->windowBits)
                return false;
            const uint32_t s = TrnHuffmanDecode(decoder, reader);
            c[i] = s == kEscape ? int32_t(TrnBitReaderRead(reader, bitsB)) + baseB : int32_t(s) - int32_t(kSymbolBias);
        }
        int32_t h[16];
        TrnHeightInverseBlock(c, h);
        const uint32_t r = block / 8, col = block % 8;
        for (uint32_t i = 0; i < 4; ++i)
            for (uint32_t j = 0; j < 4; ++j)
                chunk[(4 * r + i) * CHUNK_SIZE + 4 * col + j] = float(h[4 * i + j]);
    }
    TrnBitReaderAlign(reader);
    return true;
}

uint32_t BitsFor(uint32_t range) {
    return range ? 32 - uint32_t(std::countl_zero(range)) : 1;
}

}  // namespace

void TrnHeightInverseBlock(const int32_t c[16], int32_t out[16]) {
    std::copy(c, c + 16, out);
    for (uint32_t j = 0; j < 4; ++j)
        Sum4(out + j, 4);
    for (uint32_t i = 0; i < 4; ++i)
        Sum4(out + 4 * i, 1);
}

void TrnHeightForwardBlock(const int32_t heights[16], int32_t c[16]) {
    std::copy(heights, heights + 16, c);
    for (uint32_t i = 0; i < 4; ++i)
        Split4(c + 4 * i, 1);
    for (uint32_t j = 0; j < 4; ++j)
        Split4(c + j, 4);
}

bool TrnHeightDecode(uint32_t dimsX, uint32_t dimsY, const uint8_t** cursor, const uint8_t* end,
                     std::vector<uint8_t>* out) {
    ASSERTMSG(dimsX % CHUNK_SIZE == 0, "dims.x % CHUNK_SIZE == 0");
    ASSERTMSG(dimsY % CHUNK_SIZE == 0, "dims.y % CHUNK_SIZE == 0");
    const size_t chunks = size_t(dimsX / CHUNK_SIZE) * (dimsY / CHUNK_SIZE);
    TrnBitReader reader;
    TrnBitReaderInit(&reader, *cursor, size_t(end - *cursor));
    std::vector<float> chunk(kChunkSamples);
    // The output grows chunk by chunk, so that a short code claiming a large
    // terrain costs no more memory than it decodes.
    for (size_t k = 0; k < chunks; ++k) {
        if (!DecodeChunk(&reader, chunk.data()))
            return false;
        if constexpr (std::endian::native == std::endian::little) {
            // The floats' bytes are already in the stored order.
            const auto* bytes = reinterpret_cast<const uint8_t*>(chunk.data());
            out->insert(out->end(), bytes, bytes + kChunkSamples * 4);
        } else {
            const size_t at = out->size();
            out->resize(at + kChunkSamples * 4);
            uint8_t* dst = out->data() + at;
            for (uint32_t i = 0; i < kChunkSamples; ++i, dst += 4)
                BytePutLe32(dst, std::bit_cast<uint32_t>(chunk[i]));
        }
    }
    *cursor += TrnBitReaderBytesUsed(reader);
    return true;
}

void TrnHeightEncode(uint32_t dimsX, uint32_t dimsY, const float* heights, std::vector<uint8_t>* out) {
    ASSERT(dimsX % CHUNK_SIZE == 0 && dimsY % CHUNK_SIZE == 0);
    const size_t chunks = size_t(dimsX / CHUNK_SIZE) * (dimsY / CHUNK_SIZE);
    TrnBitSink sink{out};
    std::vector<int32_t> coeffs(kChunkSamples);
    for (size_t k = 0; k < chunks; ++k) {
        const float* chunk = heights + k * kChunkSamples;
        for (uint32_t block = 0; block < 64; ++block) {
            const uint32_t r = block / 8, col = block % 8;
            int32_t h[16];
            for (uint32_t i = 0; i < 4; ++i)
                for (uint32_t j = 0; j < 4; ++j) {
                    const float v = chunk[(4 * r + i) * CHUNK_SIZE + 4 * col + j];
                    h[4 * i + j] = std::isfinite(v) ? int32_t(std::lround(std::clamp(v, -16384.0f, 16383.0f))) : 0;
                }
            TrnHeightForwardBlock(h, &coeffs[16 * block]);
        }
        // Offsets and widths of the DC values and of the escaped values.
        int32_t minA = INT32_MAX, maxA = INT32_MIN, minB = INT32_MAX, maxB = INT32_MIN;
        std::vector<uint64_t> freq(TRN_HUFFMAN_SYMBOLS, 0);
        for (uint32_t i = 0; i < kChunkSamples; ++i) {
            const int32_t c = coeffs[i];
            if (i % 16 == 0) {
                minA = std::min(minA, c);
                maxA = std::max(maxA, c);
            } else if (c >= -int32_t(kSymbolBias) && c < int32_t(kEscape - kSymbolBias)) {
                ++freq[uint32_t(c + int32_t(kSymbolBias))];
            } else {
                ++freq[kEscape];
                minB = std::min(minB, c);
                maxB = std::max(maxB, c);
            }
        }
        if (minB > maxB)
            minB = maxB = 0;
        const uint32_t bitsA = std::min(BitsFor(uint32_t(maxA - minA)), 16u);
        const uint32_t bitsB = std::min(BitsFor(uint32_t(maxB - minB)), 16u);
        TrnBitSinkWrite(&sink, 16, uint16_t(int16_t(minA)));
        TrnBitSinkWrite(&sink, 4, bitsA - 1);
        TrnBitSinkWrite(&sink, 16, uint16_t(int16_t(minB)));
        TrnBitSinkWrite(&sink, 4, bitsB - 1);
        TrnBitSinkAlign(&sink);
        std::vector<uint8_t> lengths;
        TrnHuffmanLengths(freq, TRN_HUFFMAN_MAX_LENGTH, &lengths);
        TrnHuffmanTable table;
        TrnHuffmanTableFromLengths(&table, lengths);
        TrnHuffmanTableWrite(table, &sink);
        std::vector<uint32_t> codes;
        TrnHuffmanCodes(table, &codes, &lengths);
        for (uint32_t i = 0; i < kChunkSamples; ++i) {
            const int32_t c = coeffs[i];
            if (i % 16 == 0) {
                TrnBitSinkWrite(&sink, bitsA, uint32_t(c - minA));
            } else if (c >= -int32_t(kSymbolBias) && c < int32_t(kEscape - kSymbolBias)) {
                const uint32_t s = uint32_t(c + int32_t(kSymbolBias));
                TrnBitSinkWrite(&sink, lengths[s], codes[s]);
            } else {
                TrnBitSinkWrite(&sink, lengths[kEscape], codes[kEscape]);
                TrnBitSinkWrite(&sink, bitsB, uint32_t(c - minB));
            }
        }
        TrnBitSinkAlign(&sink);
    }
}
