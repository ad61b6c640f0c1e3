// Bit streams, most significant bit first: the first bit of a stream is bit
// 7 of its first byte. The reader keeps a 64-bit look-ahead (a window whose
// next bit is bit 31, and a reserve behind it) refilled four bytes at a
// time; bits past the end read as 0 and the window's count of valid bits
// falls to 0 once every real bit is used. The terrain's height code, bit
// lists and shadow runs are read and written with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TrnBitReader {
    const uint8_t* cursor = nullptr;
    const uint8_t* begin = nullptr;
    const uint8_t* end = nullptr;
    uint32_t windowBits = 0;
    uint32_t reserveBits = 0;
    uint32_t window = 0;
    uint32_t reserve = 0;
};

void TrnBitReaderInit(TrnBitReader* reader, const uint8_t* data, size_t length);
// Consumes n bits, n < 32, refilling from the next bytes when the reserve
// runs short.
void TrnBitReaderSkipRefill(TrnBitReader* reader, uint32_t n);
// Consumes n bits, n < 32. Inline, since the decoders consume a few bits
// per symbol and most of the time the reserve holds them.
inline void TrnBitReaderSkip(TrnBitReader* reader, uint32_t n) {
    if (n != 0 && n < 32 && reader->reserveBits >= n) {
        reader->window = (reader->window << n) | (reader->reserve >> (32 - n));
        reader->windowBits = reader->windowBits - (n < reader->windowBits ? n : reader->windowBits) + n;
        reader->reserve <<= n;
        reader->reserveBits -= n;
        return;
    }
    TrnBitReaderSkipRefill(reader, n);
}
// The next n bits (1 <= n < 32) as an unsigned value, consumed.
uint32_t TrnBitReaderRead(TrnBitReader* reader, uint32_t n);
// Skips to the next byte boundary.
void TrnBitReaderAlign(TrnBitReader* reader);
// Bytes used since the beginning, a partly used byte counted whole.
size_t TrnBitReaderBytesUsed(const TrnBitReader& reader);

struct TrnBitWriter {
    uint8_t* cursor = nullptr;
    uint8_t* end = nullptr;
    uint32_t freeBits = 32;
    uint32_t accumulator = 0;
};

void TrnBitWriterInit(TrnBitWriter* writer, uint8_t* out, size_t capacity);
// Appends the n low bits of value (n < 32, value fits); bytes beyond the
// end of the output are dropped.
void TrnBitWriterWrite(TrnBitWriter* writer, uint32_t n, uint32_t value);
// Writes the bits held back, the last byte padded with zeros.
void TrnBitWriterFlush(TrnBitWriter* writer);

// A growing bit stream for encoders: appends to a byte vector.
struct TrnBitSink {
    std::vector<uint8_t>* out = nullptr;
    uint64_t accumulator = 0;
    uint32_t bits = 0;  // bits held in the accumulator's low end
};
// Appends the n low bits of value (n <= 32).
void TrnBitSinkWrite(TrnBitSink* sink, uint32_t n, uint32_t value);
// Pads the last byte with zeros.
void TrnBitSinkAlign(TrnBitSink* sink);
