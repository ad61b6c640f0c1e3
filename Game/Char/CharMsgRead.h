// Reading the fields of a decoded character message: word i (the id is word
// 0), a float, a terminated string and a counted u32 array, each at its word
// offset in the struct.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

inline uint32_t CharMsgWord(const void* msg, unsigned i) {
    uint32_t word;
    memcpy(&word, static_cast<const uint8_t*>(msg) + 4 * i, 4);
    return word;
}

inline float CharMsgFloat(const void* msg, unsigned i) {
    float value;
    memcpy(&value, static_cast<const uint8_t*>(msg) + 4 * i, 4);
    return value;
}

// Decoded strings are terminated within their field.
inline const char16_t* CharMsgString(const void* msg, unsigned i) {
    return reinterpret_cast<const char16_t*>(static_cast<const uint8_t*>(msg) + 4 * i);
}

// The count at word i, cut to the field's room, and the values after it.
inline uint32_t CharMsgArray(const void* msg, unsigned i, uint32_t room, uint32_t values[]) {
    const uint32_t count = std::min(CharMsgWord(msg, i), room);
    memcpy(values, static_cast<const uint8_t*>(msg) + 4 * (i + 1), 4 * count);
    return count;
}
