// Password digest and proof; every buffer that held the password is wiped.
#include "Net/Msg/Password.h"

#include <cstring>

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"

void PasswordDigest(const char16_t accountName[], const char16_t password[], CryptSha1Digest* digest) {
    ASSERT(accountName && password && digest);
    // Room for both limits together, 100 + 63 = 163 units, so the two capped loops cannot overrun
    // it. No terminator is stored; chars carries the length.
    char16_t buffer[PASSWORD_MAX_CHARS + PASSWORD_ACCOUNT_MAX_CHARS];
    unsigned chars = 0;
    for (unsigned i = 0; i < PASSWORD_MAX_CHARS && password[i]; ++i)
        buffer[chars++] = password[i];
    for (unsigned i = 0; i < PASSWORD_ACCOUNT_MAX_CHARS && accountName[i]; ++i) {
        char16_t c = accountName[i];
        buffer[chars++] = (c >= u'A' && c <= u'Z') ? (char16_t)(c + 32) : c;
    }
    uint8_t bytes[sizeof(buffer)];
    for (unsigned i = 0; i < chars; ++i) {
        // Low byte first on every host: 0x00E4 is hashed as E4 00.
        bytes[2 * i] = (uint8_t)buffer[i];
        bytes[2 * i + 1] = (uint8_t)(buffer[i] >> 8);
    }
    CryptHashBytes(CRYPT_ALG_SHA1, digest, 2 * chars, bytes);
    OsWipeMemory(buffer, sizeof(buffer));
    OsWipeMemory(bytes, sizeof(bytes));
}

void PasswordProof(uint32_t a, uint32_t b, const CryptSha1Digest& digest, CryptSha1Digest* proof) {
    ASSERT(proof);
    // 4 + 4 + 20 bytes, filled without gaps.
    uint8_t bytes[28];
    for (unsigned k = 0; k < 4; ++k) {
        // Least significant byte first, so 0x11223344 goes in as 44 33 22 11 whatever the host's
        // byte order.
        bytes[k] = (uint8_t)(a >> (8 * k));
        bytes[4 + k] = (uint8_t)(b >> (8 * k));
    }
    // The digest is copied as its words lie in memory, with no reordering.
    memcpy(bytes + 8, &digest, sizeof(digest));
    CryptHashBytes(CRYPT_ALG_SHA1, proof, sizeof(bytes), bytes);
    OsWipeMemory(bytes, sizeof(bytes));
}
