// Ed25519 signature checks through OpenSSL.
#include "Base/Crypt/CryptSign.h"

#include "Base/Crypt/CryptSha.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Str.h"

#include <openssl/evp.h>

#include <cstring>

namespace {

// The publisher's public key. Its private half is kept by the publisher
// alone; test realms sign with a key of their own that their settings name.
const uint8_t kPublisherKey[CRYPT_ED25519_KEY_BYTES] = {
    0x83, 0xbd, 0xa8, 0xee, 0x8c, 0xd0, 0xa3, 0xb9, 0x7f, 0xd2, 0x7b, 0x92, 0x18, 0xe6, 0x43, 0x67,
    0x58, 0x65, 0x43, 0xd3, 0xc1, 0x82, 0x1a, 0x9f, 0x71, 0xb4, 0xcb, 0xb9, 0xd3, 0xd9, 0x4d, 0xa6,
};

constexpr char kTrailerMagic[4] = {'O', 'S', 'I', 'G'};

// SHA-256 over any length, fed in pieces the digest's counter takes.
void CryptSignDigest(const void* data, size_t bytes, uint8_t digest[CRYPT_SHA256_BYTES]) {
    CryptSha256Info info;
    CryptSha256Init(&info);
    const auto* p = static_cast<const uint8_t*>(data);
    while (bytes) {
        const uint32_t piece = bytes > 0x40000000 ? 0x40000000u : uint32_t(bytes);
        CryptSha256Update(&info, p, piece);
        p += piece;
        bytes -= piece;
    }
    CryptSha256Final(&info, digest);
}

}  // namespace

bool CryptVerifySignature(const uint8_t publicKey[CRYPT_ED25519_KEY_BYTES], const void* data, size_t bytes,
                          const uint8_t signature[CRYPT_ED25519_SIGNATURE_BYTES]) {
    EVP_PKEY* key =
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey, CRYPT_ED25519_KEY_BYTES);
    if (!key)
        return false;
    bool valid = false;
    if (EVP_MD_CTX* context = EVP_MD_CTX_new()) {
        static const uint8_t kEmpty = 0;
        valid = EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, key) == 1 &&
                EVP_DigestVerify(context, signature, CRYPT_ED25519_SIGNATURE_BYTES,
                                 bytes ? static_cast<const uint8_t*>(data) : &kEmpty, bytes) == 1;
        EVP_MD_CTX_free(context);
    }
    EVP_PKEY_free(key);
    return valid;
}

std::vector<uint8_t> CryptSignedRecord(const CryptSignedIdentity& identity, const void* content, size_t bytes) {
    std::vector<uint8_t> record(4 + 8 + CRYPT_SHA256_BYTES + 1);
    BytePutLe32(record.data(), identity.version);
    BytePutLe64(record.data() + 4, uint64_t(bytes));
    CryptSignDigest(content, bytes, record.data() + 12);
    const size_t nameBytes = identity.name.size() < CRYPT_SIGNED_NAME_MAX ? identity.name.size() : CRYPT_SIGNED_NAME_MAX;
    record[12 + CRYPT_SHA256_BYTES] = uint8_t(nameBytes);
    record.insert(record.end(), identity.name.begin(), identity.name.begin() + ptrdiff_t(nameBytes));
    return record;
}

size_t CryptVerifySignedFile(const uint8_t publicKey[CRYPT_ED25519_KEY_BYTES], const void* data, size_t bytes,
                             CryptSignedIdentity* identity) {
    constexpr size_t kFixedRecord = 4 + 8 + CRYPT_SHA256_BYTES + 1;
    if (bytes < CRYPT_SIGNED_TRAILER_BYTES + kFixedRecord)
        return 0;
    const auto* p = static_cast<const uint8_t*>(data);
    const size_t magicAt = bytes - CRYPT_ED25519_SIGNATURE_BYTES - sizeof(kTrailerMagic);
    if (memcmp(p + magicAt, kTrailerMagic, sizeof(kTrailerMagic)))
        return 0;
    const size_t recordBytes = ByteGetLe32(p + magicAt - 4);
    if (recordBytes < kFixedRecord || recordBytes > kFixedRecord + CRYPT_SIGNED_NAME_MAX ||
        recordBytes > magicAt - 4)
        return 0;
    const uint8_t* record = p + magicAt - 4 - recordBytes;
    if (!CryptVerifySignature(publicKey, record, recordBytes, p + magicAt + sizeof(kTrailerMagic)))
        return 0;
    // Signed, so the record is the publisher's: it must describe this content.
    const size_t content = size_t(record - p);
    const uint64_t statedBytes = ByteGetLe64(record + 4);
    const size_t nameBytes = record[12 + CRYPT_SHA256_BYTES];
    if (statedBytes != content || kFixedRecord + nameBytes != recordBytes)
        return 0;
    uint8_t digest[CRYPT_SHA256_BYTES];
    CryptSignDigest(p, content, digest);
    if (memcmp(digest, record + 12, sizeof(digest)))
        return 0;
    if (identity) {
        identity->version = ByteGetLe32(record);
        identity->name.assign(reinterpret_cast<const char*>(record + kFixedRecord), nameBytes);
    }
    return content;
}

const uint8_t* CryptGetBuiltInPublisherKey() {
    return kPublisherKey;
}

bool CryptParsePublisherKey(const char16_t text[], uint8_t key[CRYPT_ED25519_KEY_BYTES]) {
    // The digits and the unit after them, narrowed and terminated: a unit
    // outside ASCII is refused first, so that none can narrow into a digit.
    char digits[2 * CRYPT_ED25519_KEY_BYTES + 2] = {};
    for (unsigned i = 0; i + 1 < sizeof(digits) && text[i]; ++i) {
        if (text[i] > 0x7F)
            return false;
        digits[i] = char(text[i]);
    }
    // Exactly the digits: a "0x" before them leaves too few, and anything
    // after them is not the end of the text.
    const char* cursor = digits;
    return StrParseHex(&cursor, CRYPT_ED25519_KEY_BYTES, key, nullptr) && !*cursor;
}
