// Fixed byte orders of files and wire records: reading and writing 16-, 32-
// and 64-bit fields at any (unaligned) address, whatever the host's order.
#pragma once

#include <cstdint>

inline uint16_t ByteGetLe16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
inline uint32_t ByteGetLe32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint64_t ByteGetLe64(const uint8_t* p) {
    return ByteGetLe32(p) | (uint64_t(ByteGetLe32(p + 4)) << 32);
}
inline uint16_t ByteGetBe16(const uint8_t* p) {
    return uint16_t((p[0] << 8) | p[1]);
}
inline uint32_t ByteGetBe32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

inline void BytePutLe16(uint8_t* p, uint16_t value) {
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
}
inline void BytePutLe32(uint8_t* p, uint32_t value) {
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
    p[2] = uint8_t(value >> 16);
    p[3] = uint8_t(value >> 24);
}
inline void BytePutLe64(uint8_t* p, uint64_t value) {
    BytePutLe32(p, uint32_t(value));
    BytePutLe32(p + 4, uint32_t(value >> 32));
}
inline void BytePutBe32(uint8_t* p, uint32_t value) {
    p[0] = uint8_t(value >> 24);
    p[1] = uint8_t(value >> 16);
    p[2] = uint8_t(value >> 8);
    p[3] = uint8_t(value);
}
