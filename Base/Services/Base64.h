// Base64 text (RFC 4648 alphabet with "=" padding) for the binary elements of
// the web-portal login's requests and replies. Decoding is lenient: "-" reads
// like "/", a short tail is ignored and decoding stops at the first group
// that ends early.
#pragma once

#include <cstdint>

constexpr uint32_t Base64EncodeSize(uint32_t srcBytes) {
    return (uint32_t)((uint64_t)srcBytes * 4 / 3 + 4);
}
constexpr uint32_t Base64DecodeSize(uint32_t srcChars) {
    return (uint32_t)((uint64_t)srcChars * 3 / 4 + 3);
}

// Returns the characters written, the terminating zero included. dstChars
// must be at least Base64EncodeSize(srcBytes).
uint32_t Base64Encode(uint32_t srcBytes, const void* srcData, uint32_t dstChars, char* dstData);

// Returns the bytes written. dstBytes must be at least Base64DecodeSize(srcChars).
uint32_t Base64Decode(uint32_t srcChars, const char* srcData, uint32_t dstBytes, void* dstData);
