// The height code: the per-chunk decoder and the content kit's encoder.
#include "Engine/Map/Terrain/TrnCodecHeight.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Engine/Map/Terrain/TrnConst.h"
#include "Engine/Map/Terrain/TrnHuffman.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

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

// A block's sixteen integers, transformed back, into its 4 x 4 place of
// the chunk.
void StoreBlock(const int32_t c[16], uint32_t block, float* chunk) {
    int32_t h[16];
    TrnHeightInverseBlock(c, h);
    const uint32_t r = block / 8, col = block % 8;
    for (uint32_t i = 0; i < 4; ++i)
        for (uint32_t j = 0; j < 4; ++j)
            chunk[(4 * r + i) * CHUNK_SIZE + 4 * col + j] = float(h[4 * i + j]);
}

bool ReadChunkTable(TrnBitReader* reader, TrnHuffmanTable* table, TrnHuffmanDecoder* decoder) {
    TrnHuffmanTableInit(table, TRN_HUFFMAN_SYMBOLS, TRN_HUFFMAN_MAX_LENGTH);
    if (!TrnHuffmanTableRead(table, reader, 8))
        return false;
    TrnHuffmanDecoderBuild(decoder, *table);
    return true;
}

// A chunk read through the bit reader, which knows where the data ends:
// the chunks near the end of the stream.
bool DecodeChunk(TrnBitReader* reader, float* chunk) {
    const int32_t baseA = SignExtend16(TrnBitReaderRead(reader, 16));
    const uint32_t bitsA = TrnBitReaderRead(reader, 4) + 1;
    const int32_t baseB = SignExtend16(TrnBitReaderRead(reader, 16));
    const uint32_t bitsB = TrnBitReaderRead(reader, 4) + 1;
    TrnBitReaderAlign(reader);
    TrnHuffmanTable table;
    TrnHuffmanDecoder decoder;
    if (!ReadChunkTable(reader, &table, &decoder))
        return false;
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
        StoreBlock(c, block, chunk);
    }
    TrnBitReaderAlign(reader);
    return true;
}

// The most bytes one chunk can take: its head (40 bits), the table (the
// count width, 18 counts of at most 31 bits, 1024 symbols of 10 bits), 64
// blocks of a DC value of at most 16 bits and 15 codes of at most 18 bits,
// each perhaps with a 16-bit escaped value, and the padding after the head
// and at the end.
constexpr size_t kMaxChunkBits = 40 + 8 + 18 * 31 + 1024 * 10 + 64 * (16 + 15 * (TRN_HUFFMAN_MAX_LENGTH + 16)) + 2 * 7;
constexpr size_t kMaxChunkBytes = (kMaxChunkBits + 7) / 8;
// A refill before the chunk's last value may load up to 13 bytes past its
// last bit.
constexpr size_t kSlackBytes = 16;

// Bits from bytes that all lie before the end, most significant first, in
// a 64-bit buffer whose first bit is bit 63: a refill loads the eight bytes
// at the cursor, so the caller keeps slack past anything it reads.
struct BitBuffer {
    const uint8_t* start;
    const uint8_t* next;    // the first byte not yet in the buffer
    uint64_t bits = 0;
    uint32_t count = 0;     // valid bits in the buffer

    BitBuffer(const uint8_t* at, size_t skipBits) : start(at), next(at + skipBits / 8) {
        Refill();
        Consume(uint32_t(skipBits % 8));
    }
    // 56 valid bits or more.
    void Refill() {
        uint64_t v;
        std::memcpy(&v, next, 8);
        if constexpr (std::endian::native == std::endian::little)
            v = __builtin_bswap64(v);
        bits |= v >> count;
        next += (63 - count) >> 3;
        count |= 56;
    }
    void Consume(uint32_t n) {
        bits <<= n;
        count -= n;
    }
    // The next n bits (1 <= n <= 32, n <= count), consumed.
    uint32_t Read(uint32_t n) {
        const uint32_t v = uint32_t(bits >> (64 - n));
        Consume(n);
        return v;
    }
    size_t BitsUsed() const { return size_t(next - start) * 8 - count; }
};

// The next symbol of bits (at least 34 valid bits at the top) and its code
// length: the fast table for codes of up to 8 bits, then each longer length
// in turn, as TrnHuffmanDecode reads them; no match gives symbol 0 after 18
// bits.
inline uint32_t DecodeSymbol(const TrnHuffmanDecoder& d, uint64_t bits, uint32_t* length) {
    const uint32_t top = uint32_t(bits >> 56);
    if (d.fastLength[top]) {
        *length = d.fastLength[top];
        return d.fastSymbol[top];
    }
    for (uint32_t n = 9; n <= TRN_HUFFMAN_MAX_LENGTH; ++n) {
        const int32_t v = int32_t(bits >> (64 - n));
        if (d.lastCode[n] != -1 && v <= d.lastCode[n] && v >= d.firstCode[n]) {
            *length = n;
            return d.symbols[d.firstIndex[n] + uint32_t(v - d.firstCode[n])];
        }
    }
    *length = TRN_HUFFMAN_MAX_LENGTH;
    return 0;
}

// A chunk that starts at byte `at` with more than kMaxChunkBytes +
// kSlackBytes bytes to the end, so that every bit it can read is real and
// every refill stays inside: the same values as DecodeChunk, read through a
// bit buffer without the reader's end checks. *used: the bytes it took.
bool DecodeChunkInside(const uint8_t* at, const uint8_t* end, float* chunk, size_t* used) {
    uint32_t head[4];
    {
        BitBuffer b(at, 0);
        head[0] = b.Read(16), head[1] = b.Read(4), head[2] = b.Read(16), head[3] = b.Read(4);
    }
    const int32_t baseA = SignExtend16(head[0]), baseB = SignExtend16(head[2]);
    const uint32_t bitsA = head[1] + 1, bitsB = head[3] + 1;
    // The head is five whole bytes; the table is read by the reader.
    TrnBitReader reader;
    TrnBitReaderInit(&reader, at + 5, size_t(end - at - 5));
    TrnHuffmanTable table;
    TrnHuffmanDecoder decoder;
    if (!ReadChunkTable(&reader, &table, &decoder))
        return false;
    BitBuffer b(at, 40 + (size_t(reader.cursor - reader.begin) * 8 - reader.windowBits - reader.reserveBits));
    for (uint32_t block = 0; block < 64; ++block) {
        int32_t c[16];
        // A value takes at most 34 bits (an 18-bit code and a 16-bit
        // escaped value): the buffer is refilled when it holds fewer.
        if (b.count < 34)
            b.Refill();
        c[0] = int32_t(b.Read(bitsA)) + baseA;
        for (uint32_t i = 1; i < 16; ++i) {
            if (b.count < 34)
                b.Refill();
            uint32_t length = 0;
            const uint32_t s = DecodeSymbol(decoder, b.bits, &length);
            b.Consume(length);
            c[i] = s == kEscape ? int32_t(b.Read(bitsB)) + baseB : int32_t(s) - int32_t(kSymbolBias);
        }
        StoreBlock(c, block, chunk);
    }
    *used = (b.BitsUsed() + 7) / 8;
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
    const uint8_t* at = *cursor;
    float chunk[kChunkSamples];
    // The chunks far from the end are read by position; from the first
    // chunk near it on, the reader reads the rest, bits past the end as 0.
    TrnBitReader reader;
    bool nearEnd = false;
    // The output grows chunk by chunk, so that a short code claiming a large
    // terrain costs no more memory than it decodes.
    for (size_t k = 0; k < chunks; ++k) {
        if (!nearEnd && size_t(end - at) <= kMaxChunkBytes + kSlackBytes) {
            nearEnd = true;
            TrnBitReaderInit(&reader, at, size_t(end - at));
        }
        if (nearEnd) {
            if (!DecodeChunk(&reader, chunk))
                return false;
        } else {
            size_t used = 0;
            if (!DecodeChunkInside(at, end, chunk, &used))
                return false;
            at += used;
        }
        const size_t offset = out->size();
        out->resize(offset + kChunkSamples * 4);
        uint8_t* dst = out->data() + offset;
        if constexpr (std::endian::native == std::endian::little) {
            // The floats' bytes are already in the stored order.
            std::memcpy(dst, chunk, kChunkSamples * 4);
        } else {
            for (uint32_t i = 0; i < kChunkSamples; ++i, dst += 4)
                BytePutLe32(dst, std::bit_cast<uint32_t>(chunk[i]));
        }
    }
    *cursor = nearEnd ? at + TrnBitReaderBytesUsed(reader) : at;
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
