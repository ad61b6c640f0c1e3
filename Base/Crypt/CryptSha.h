// SHA-1 and SHA-256 cores (FIPS 180): incremental state records used by
// CryptHash.
#pragma once

#include <cstdint>

#include "Base/Crypt/Crypt.h"

// SHA-1 working record: the five words, the message length in bits and the
// partial 64-byte block.
struct CryptShsInfo {
    uint32_t h[5];
    uint32_t lengthLow;
    uint32_t lengthHigh;
    uint8_t block[64];
};

void CryptSha1Init(CryptShsInfo* shsInfo);
void CryptSha1Update(CryptShsInfo* shsInfo, const void* data, uint32_t bytes);
void CryptSha1Final(CryptShsInfo* shsInfo, CryptSha1Digest* digest);

// Turns the processor's SHA instructions off or on (when it has them) and
// returns the previous setting; tests use it to check the portable code.
bool CryptShaSetExtensions(bool use);

struct CryptSha256Info {
    uint32_t h[8];
    uint64_t bytes;
    uint8_t block[64];
};

void CryptSha256Init(CryptSha256Info* info);
void CryptSha256Update(CryptSha256Info* info, const void* data, uint32_t bytes);
void CryptSha256Final(CryptSha256Info* info, uint8_t digest[CRYPT_SHA256_BYTES]);
