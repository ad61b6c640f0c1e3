// Bit writer and reader of the compressed stream: 32-bit little-endian words,
// each filled from bit 31 down to bit 0, values written most significant bit
// first. Both move a whole word at a time.
#pragma once

#include <cstdint>
#include <cstring>

// Writes into a caller's buffer of fixed size. When the buffer is full,
// further words are dropped but still counted, so the caller can see from
// CmpWriterBytes that the stream did not fit.
struct CCmpBitWriter {
    uint8_t* m_data = nullptr;
    uint64_t m_capacity = 0;
    uint64_t m_bytes = 0;      // bytes of whole words written (or dropped)
    uint32_t m_word = 0;       // partial word
    uint32_t m_freeBits = 32;  // free bits left in m_word
};

inline void CmpWriterInit(CCmpBitWriter* w, void* data, uint64_t capacity) {
    *w = CCmpBitWriter{};
    w->m_data = static_cast<uint8_t*>(data);
    w->m_capacity = capacity;
}

inline void CmpWriterStoreWord(CCmpBitWriter* w, uint32_t word) {
    if (w->m_bytes + 4 <= w->m_capacity) {
        uint8_t* p = w->m_data + w->m_bytes;
        p[0] = (uint8_t)word;
        p[1] = (uint8_t)(word >> 8);
        p[2] = (uint8_t)(word >> 16);
        p[3] = (uint8_t)(word >> 24);
    }
    w->m_bytes += 4;
}

// Writes the low bits of value (bits 0 to 32; value must fit in them).
inline void CmpWriterWrite(CCmpBitWriter* w, uint32_t bits, uint32_t value) {
    if (!bits)
        return;
    if (bits < w->m_freeBits) {
        w->m_word |= value << (w->m_freeBits - bits);
        w->m_freeBits -= bits;
        return;
    }
    uint32_t spill = bits - w->m_freeBits;
    w->m_word |= (uint32_t)((uint64_t)value >> spill);
    CmpWriterStoreWord(w, w->m_word);
    w->m_word = spill ? (uint32_t)((uint64_t)value << (32 - spill)) : 0;
    w->m_freeBits = 32 - spill;
}

// Stores the partial word, padded with zero bits.
inline void CmpWriterFlush(CCmpBitWriter* w) {
    if (w->m_freeBits < 32) {
        CmpWriterStoreWord(w, w->m_word);
        w->m_word = 0;
        w->m_freeBits = 32;
    }
}

// Reads whole words only; bytes after the last whole word are ignored and
// reading past the end yields zero bits (the decoder's own checks stop any
// stream that relies on them for long).
struct CCmpBitReader {
    const uint8_t* m_next = nullptr;
    const uint8_t* m_end = nullptr;  // end of the last whole word
    uint64_t m_rack = 0;             // next bits, left-aligned
    uint32_t m_rackBits = 0;         // valid bits in m_rack, 32 to 63 after a refill
};

inline void CmpReaderRefill(CCmpBitReader* r) {
    if (r->m_rackBits >= 32)
        return;
    uint32_t word = 0;
    if (r->m_next < r->m_end) {
        memcpy(&word, r->m_next, 4);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        word = __builtin_bswap32(word);
#endif
        r->m_next += 4;
    }
    r->m_rack |= (uint64_t)word << (32 - r->m_rackBits);
    r->m_rackBits += 32;
}

// Refill for hot loops: needs at least 8 bytes before m_end, and then leaves
// 32 to 63 bits in hand without a branch. It loads the next two words at once
// and ORs them in below the bits in hand; bits beyond m_rackBits are always
// either zero or the stream's own next bits, so ORing them again changes
// nothing.
inline void CmpReaderRefillFast(CCmpBitReader* r) {
    uint64_t pair;
    memcpy(&pair, r->m_next, 8);
    // The first word's bits come first.
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    pair = (uint64_t)__builtin_bswap32((uint32_t)(pair >> 32)) << 32 | __builtin_bswap32((uint32_t)pair);
#else
    pair = pair << 32 | pair >> 32;
#endif
    r->m_rack |= pair >> r->m_rackBits;
    uint32_t words = (63 - r->m_rackBits) >> 5;
    r->m_next += 4 * words;
    r->m_rackBits += 32 * words;
}

inline bool CmpReaderCanRefillFast(const CCmpBitReader* r, uint32_t refills) {
    return (uint64_t)(r->m_end - r->m_next) >= 4 * refills + 4;
}

inline void CmpReaderInit(CCmpBitReader* r, const void* data, uint64_t bytes) {
    *r = CCmpBitReader{};
    r->m_next = static_cast<const uint8_t*>(data);
    r->m_end = r->m_next + (bytes & ~uint64_t(3));
    CmpReaderRefill(r);
    CmpReaderRefill(r);
}

// The next 32 bits without consuming them.
inline uint32_t CmpReaderPeek(const CCmpBitReader* r) {
    return (uint32_t)(r->m_rack >> 32);
}

inline void CmpReaderSkip(CCmpBitReader* r, uint32_t bits) {
    r->m_rack <<= bits;
    r->m_rackBits -= bits;
    CmpReaderRefill(r);
}

// Reads 0 to 32 bits as an unsigned value (no branch on the width: the two
// shifts give 0 for a width of 0).
inline uint32_t CmpReaderRead(CCmpBitReader* r, uint32_t bits) {
    uint32_t value = (uint32_t)((r->m_rack >> (63 - bits)) >> 1);
    CmpReaderSkip(r, bits);
    return value;
}
