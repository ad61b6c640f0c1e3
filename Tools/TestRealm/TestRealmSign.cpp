// Signing with the test realm's key.
#include "Tools/TestRealm/TestRealmSign.h"

#include <openssl/evp.h>

#include "Base/Crypt/CryptSign.h"

#include <cstdlib>

namespace {

// Ed25519 derives the public half from these 32 bytes, so this seed and TEST_REALM_PUBLISHER_KEY
// have to change together.
const uint8_t kPrivateSeed[32] = {
    0x65, 0x05, 0x94, 0x6d, 0xf7, 0xc0, 0x95, 0x88, 0x0b, 0xb6, 0xbe, 0x22, 0x8e, 0x67, 0x02, 0x7f,
    0x6a, 0x03, 0xbe, 0x9f, 0xf0, 0x88, 0x5a, 0x53, 0xa9, 0xa3, 0xb9, 0xf4, 0xdd, 0x95, 0x23, 0x0d,
};

}  // namespace

const char16_t TEST_REALM_PUBLISHER_KEY[] =
    u"e5234c0dafab515b2974617b80951539383c460355484e326d79001066c36c64";

// The result is the content, the record, its length in 4 bytes, the 4-byte mark and the 64-byte
// signature. The parts after the record have fixed sizes, so they can be found from the end: the
// signature starts 64 bytes before it, the mark 68 and the length 72.
std::vector<uint8_t> TestRealmSignFile(const void* data, size_t bytes, const char name[], uint32_t version) {
    const auto* p = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> file(p, p + bytes);
    CryptSignedIdentity identity;
    identity.name = name;
    identity.version = version;
    const std::vector<uint8_t> record = CryptSignedRecord(identity, data, bytes);
    EVP_PKEY* key =
        EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, kPrivateSeed, sizeof(kPrivateSeed));
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    uint8_t signature[64];
    size_t signatureBytes = sizeof(signature);
    // The message signed is the record, not the whole file. The digest argument stays null because
    // Ed25519 hashes internally and signs in one call.
    if (!key || !context || EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key) != 1 ||
        EVP_DigestSign(context, signature, &signatureBytes, record.data(), record.size()) != 1)
        abort();
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    file.insert(file.end(), record.begin(), record.end());
    const uint32_t recordBytes = uint32_t(record.size());
    // Low byte first: a record of 300 bytes (0x12C) is written as 2C 01 00 00.
    for (unsigned i = 0; i < 4; ++i)
        file.push_back(uint8_t(recordBytes >> (8 * i)));
    file.insert(file.end(), {'O', 'S', 'I', 'G'});
    file.insert(file.end(), signature, signature + sizeof(signature));
    return file;
}
