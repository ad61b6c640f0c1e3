// Limits and little-endian field helpers shared by the file client's packet,
// dependency-table and parked-download formats. Every multi-byte field these
// formats carry is little-endian.
#pragma once

#include <cstdint>

// A file header may announce at most this many bytes, compressed or not.
constexpr uint32_t FC_MAX_FILE_BYTES = 0x3F00000;

inline uint32_t FcGetU16(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8);
}
inline uint32_t FcGetU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void FcPutU16(uint8_t* p, uint32_t value) {
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
}
inline void FcPutU32(uint8_t* p, uint32_t value) {
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
    p[2] = uint8_t(value >> 16);
    p[3] = uint8_t(value >> 24);
}
