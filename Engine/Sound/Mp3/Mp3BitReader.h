// A big-endian bit reader over a byte buffer that is followed by at least 8
// zero bytes. Reads at or past the limit give zero bits, so a granule whose
// declared length runs past the data held never reads outside the buffer.
#pragma once

#include <cstdint>
#include <cstring>

struct Mp3BitReader {
    const uint8_t* buf;
    int32_t pos;  // in bits
    int32_t limit;  // in bits; buf holds limit / 8 bytes plus the zero padding

    // The next 32 bits, zeros past the limit. The 8 bytes read from the
    // byte holding pos lie within the buffer's data and its padding.
    uint32_t Peek32() const {
        if (pos < 0 || pos >= limit)
            return 0;
        uint64_t word;
        memcpy(&word, buf + (pos >> 3), sizeof(word));
        word = __builtin_bswap64(word);
        uint32_t bits = uint32_t((word << (pos & 7)) >> 32);
        // Bits at or past the limit read as zero even where the buffer holds more.
        const int32_t valid = limit - pos;
        if (valid < 32)
            bits &= ~(0xFFFFFFFFu >> valid);
        return bits;
    }

    uint32_t Read(uint32_t count) {
        if (!count)
            return 0;
        const uint32_t value = Peek32() >> (32 - count);
        pos += int32_t(count);
        return value;
    }

    void Skip(uint32_t count) { pos += int32_t(count); }
};
