// The most-significant-bit-first bit reader and writer.
#include "Engine/Map/Terrain/TrnBitStore.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>

namespace {

// Up to four bytes, the first in bits 31-24.
uint32_t TakeBytes(const uint8_t* p, size_t count) {
    // Goes round four times whatever count is, so missing bytes become low zeros: AB CD gives
    // 0xABCD0000.
    uint32_t r = 0;
    for (size_t i = 0; i < 4; ++i)
        r = (r << 8) | (i < count ? p[i] : 0);
    return r;
}

}  // namespace

void TrnBitReaderInit(TrnBitReader* reader, const uint8_t* data, size_t length) {
    reader->begin = data;
    reader->end = data + length;
    const size_t first = std::min<size_t>(length, 4);
    reader->window = first ? TakeBytes(data, first) : 0;
    reader->windowBits = uint32_t(8 * first);
    reader->cursor = data + first;
    // The reserve starts empty, so the first skip of a nonzero n takes the refill path.
    reader->reserve = 0;
    reader->reserveBits = 0;
}

void TrnBitReaderSkipRefill(TrnBitReader* reader, uint32_t n) {
    ASSERTMSG(n < 32, "bitCount < 8 * sizeof(dword)");
    // Leaves before the shift by 32 - n, which is undefined for n = 0.
    if (n == 0)
        return;
    reader->window = (reader->window << n) | (reader->reserve >> (32 - n));
    reader->windowBits -= std::min(n, reader->windowBits);
    if (reader->reserveBits >= n) {
        reader->reserve <<= n;
        reader->reserveBits -= n;
        reader->windowBits += n;
        return;
    }
    const size_t left = size_t(reader->end - reader->cursor);
    // No bytes are left: the few reserve bits have already moved into the window, so only the
    // counts change.
    if (left == 0) {
        reader->windowBits += reader->reserveBits;
        reader->reserveBits = 0;
        reader->reserve = 0;
        return;
    }
    // The window's low (n - reserve bits) bits come from the next bytes.
    const size_t count = std::min<size_t>(left, 4);
    const uint32_t r = TakeBytes(reader->cursor, count);
    // Between 1 and 31 here, which keeps both shifts defined. With n = 10, 4 reserve bits and four
    // bytes left, need is 6: six bits complete the window and 26 stay in reserve.
    const uint32_t need = n - reader->reserveBits;
    reader->window |= r >> (32 - need);
    reader->reserve = r << need;
    // Near the end fewer real bits may arrive than were asked for.
    const uint32_t real = reader->reserveBits + uint32_t(8 * count);
    reader->windowBits += std::min(n, real);
    reader->reserveBits = real > n ? real - n : 0;
    if (!reader->reserveBits)
        reader->reserve = 0;
    reader->cursor += count;
}

uint32_t TrnBitReaderRead(TrnBitReader* reader, uint32_t n) {
    ASSERTMSG(n, "bitCount");
    // Read before the skip shifts the window; n = 0 would shift by 32.
    const uint32_t value = reader->window >> (32 - n);
    TrnBitReaderSkip(reader, n);
    return value;
}

void TrnBitReaderAlign(TrnBitReader* reader) {
    // Bytes are loaded whole, so the unread bits modulo 8 are the distance to the boundary: after
    // 3 of 32 bits, 29 % 8 = 5.
    if (reader->windowBits)
        TrnBitReaderSkip(reader, (reader->windowBits + reader->reserveBits) % 8);
}

size_t TrnBitReaderBytesUsed(const TrnBitReader& reader) {
    // Loaded bits minus unread ones: 32 - 29 = 3 bits used, which rounds up to 1 byte.
    const size_t bits = size_t(reader.cursor - reader.begin) * 8 - reader.windowBits - reader.reserveBits;
    return (bits + 7) / 8;
}

void TrnBitWriterInit(TrnBitWriter* writer, uint8_t* out, size_t capacity) {
    writer->cursor = out;
    writer->end = out + capacity;
    writer->freeBits = 32;
    writer->accumulator = 0;
}

void TrnBitWriterWrite(TrnBitWriter* writer, uint32_t n, uint32_t value) {
    ASSERTMSG(n < 32, "bitCount < 8 * sizeof(dword)");
    // Higher bits in value would be merged into bits already stored.
    ASSERTMSG(!(value & ~((1u << n) - 1)), "!(value & ~((1 << bitCount) - 1))");
    if (n == 0)
        return;
    if (writer->freeBits >= n) {
        writer->accumulator |= value << (writer->freeBits - n);
        writer->freeBits -= n;
        if (writer->freeBits)
            return;
        // The accumulator is exactly full; with n and freeBits both 0, spill below becomes 0.
        value = 0;
        n = 0;
    } else {
        // Stores the high part only. With 3 free bits, value 10110 (n = 5) puts 101 here, and the
        // spilled 10 starts the next word at bit 31.
        writer->accumulator |= value >> (n - writer->freeBits);
    }
    for (uint32_t i = 0; i < 4; ++i)
        if (writer->cursor < writer->end)
            *writer->cursor++ = uint8_t(writer->accumulator >> (24 - 8 * i));
    const uint32_t spill = n - writer->freeBits;  // bits of value not yet stored
    writer->accumulator = spill ? value << (32 - spill) : 0;
    writer->freeBits = 32 - spill;
}

void TrnBitWriterFlush(TrnBitWriter* writer) {
    while (writer->freeBits < 32 && writer->cursor < writer->end) {
        *writer->cursor++ = uint8_t(writer->accumulator >> 24);
        writer->accumulator <<= 8;
        writer->freeBits += 8;
    }
    // The loop can overshoot: 11 held bits take freeBits from 21 to 29 to 37.
    writer->freeBits = 32;
    writer->accumulator = 0;
}

void TrnBitSinkWrite(TrnBitSink* sink, uint32_t n, uint32_t value) {
    ASSERT(n <= 32);
    ASSERT(n == 32 || !(value >> n));
    // At most 7 bits are left from earlier calls, so 7 + 32 fit easily in 64.
    sink->accumulator = (sink->accumulator << n) | value;
    sink->bits += n;
    while (sink->bits >= 8) {
        sink->bits -= 8;
        sink->out->push_back(uint8_t(sink->accumulator >> sink->bits));
    }
    sink->accumulator &= (uint64_t(1) << sink->bits) - 1;
}

void TrnBitSinkAlign(TrnBitSink* sink) {
    if (sink->bits)
        TrnBitSinkWrite(sink, 8 - sink->bits, 0);
}
