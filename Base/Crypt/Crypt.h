// Digests and the general-purpose stream cipher, selected by an algorithm
// number: SHA-1, SHA-256, and RC4 key objects reached through typed handles.
// The password digest and the entropy pool use SHA-1; the text system
// deciphers keyed text with an RC4 key folded from the string's key.
#pragma once

#include <cstdint>

#include "Base/Rtl/Handle.h"
#include "Base/Rtl/TArray.h"

enum : unsigned {
    CRYPT_ALG_SHA1 = 0,
    CRYPT_ALG_SHA256 = 1,
    CRYPT_ALG_RC4 = 2,
};

constexpr unsigned CRYPT_SHA1_BYTES = 20;    // five 32-bit words h0..h4, in machine byte order
constexpr unsigned CRYPT_SHA256_BYTES = 32;  // the standard big-endian byte string
constexpr unsigned CRYPT_FOLD_BYTES = 20;

// A SHA-1 digest is kept as the five words of the standard, not as its
// big-endian byte string: every user treats it as words.
struct CryptSha1Digest {
    uint32_t h[5];
};
static_assert(sizeof(CryptSha1Digest) == CRYPT_SHA1_BYTES);

// Digests the concatenation of `count` buffers (algorithm 0 or 1). digest
// receives CRYPT_SHA1_BYTES or CRYPT_SHA256_BYTES bytes.
void CryptHash(unsigned algorithm, void* digest, unsigned count, const uint32_t bytes[],
               const void* const data[]);
void CryptHashBytes(unsigned algorithm, void* digest, uint32_t bytes, const void* data);

HANDLE_DECLARE(HCryptKey);
constexpr uint32_t CRYPT_KEY_ACCESS = HandleKey("cryp");

// A new key object for algorithm 2 (RC4) from a key of at least one byte.
HCryptKey CryptKeyCreate(unsigned algorithm, uint32_t bytes, const void* data);
void CryptKeyClose(HCryptKey key);
HCryptKey CryptKeyDuplicate(HCryptKey key);

// XORs `bytes` input bytes with the key's next keystream bytes into output,
// which is resized to `bytes`. The stream continues from call to call.
void CryptKeyProcess(HCryptKey key, TArray<uint8_t>* output, uint32_t bytes, const void* input);

// Reduces any number of key bytes to a 20-byte key; output grows to at least
// 20 bytes and its first 20 bytes receive the result.
void CryptKeyFold(unsigned algorithm, uint32_t bytes, const void* data, TArray<uint8_t>* output);
