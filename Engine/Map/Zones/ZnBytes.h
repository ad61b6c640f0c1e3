// The bounded cursor the Zones payload readers share: every read checks the
// end first, and counts are checked against the remaining bytes by division
// so no product can wrap.
#pragma once

#include "Engine/Map/Props/PrBytes.h"

#include <cstddef>
#include <cstdint>

struct ZnReader {
    const uint8_t* cursor;
    const uint8_t* end;

    size_t Left() const { return size_t(end - cursor); }
    bool Fits(size_t n) const { return Left() >= n; }
    // True when count items of itemBytes each fit.
    bool FitsItems(uint64_t count, size_t itemBytes) const { return count <= Left() / itemBytes; }
    bool U8(uint8_t* v) {
        if (!Fits(1))
            return false;
        *v = *cursor++;
        return true;
    }
    bool U16(uint16_t* v) {
        if (!Fits(2))
            return false;
        *v = ByteGetLe16(cursor);
        cursor += 2;
        return true;
    }
    bool U32(uint32_t* v) {
        if (!Fits(4))
            return false;
        *v = ByteGetLe32(cursor);
        cursor += 4;
        return true;
    }
    bool F32(float* v) {
        if (!Fits(4))
            return false;
        *v = PrGetF32(cursor);
        cursor += 4;
        return true;
    }
};

// Bytes of a definition record's fields after its variant count m.
inline uint64_t ZnDefFieldBytes(uint32_t n, uint32_t m) {
    return 25 * uint64_t(n) + 8 * uint64_t(m);
}
