// Little-endian float fields of the props payloads.
#pragma once

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/TArray.h"

#include <cstdint>
#include <cstring>

// Moves floats and integers between values and little-endian bytes, with each float going through
// a uint32_t by memcpy so that its bits are copied rather than converted.
inline float PrGetF32(const uint8_t* p) {
    const uint32_t u = ByteGetLe32(p);
    float f;
    memcpy(&f, &u, 4);
    return f;
}
inline void PrPutF32(uint8_t* p, float f) {
    uint32_t u;
    memcpy(&u, &f, 4);
    BytePutLe32(p, u);
}
inline void PrAppendU16(TArray<uint8_t>* out, uint16_t v) {
    // Low byte first: 0x1234 is appended as 34 12.
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    out->Add(b, 2);
}
inline void PrAppendU32(TArray<uint8_t>* out, uint32_t v) {
    uint8_t b[4];
    BytePutLe32(b, v);
    out->Add(b, 4);
}
inline void PrAppendF32(TArray<uint8_t>* out, float f) {
    uint32_t u;
    memcpy(&u, &f, 4);
    PrAppendU32(out, u);
}
