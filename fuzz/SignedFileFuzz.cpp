// libFuzzer target for the signed-file trailer that the self-update and the
// library loader check. The input is checked as a downloaded file under the
// built-in key; then it is signed under a key of the target's own as a file
// named by its first bytes, and that file must verify with the same content
// and name, and must fail once any one byte of it is changed.
#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Base/Crypt/CryptSign.h"

namespace {

const uint8_t kSeed[32] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                           17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

std::vector<uint8_t> Sign(const std::vector<uint8_t>& content, const CryptSignedIdentity& identity,
                          uint8_t publicKey[CRYPT_ED25519_KEY_BYTES]) {
    const std::vector<uint8_t> record = CryptSignedRecord(identity, content.data(), content.size());
    EVP_PKEY* key = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, kSeed, sizeof(kSeed));
    size_t keyBytes = CRYPT_ED25519_KEY_BYTES;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    uint8_t signature[CRYPT_ED25519_SIGNATURE_BYTES];
    size_t signatureBytes = sizeof(signature);
    if (!key || !context || EVP_PKEY_get_raw_public_key(key, publicKey, &keyBytes) != 1 ||
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key) != 1 ||
        EVP_DigestSign(context, signature, &signatureBytes, record.data(), record.size()) != 1)
        abort();
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    std::vector<uint8_t> file = content;
    file.insert(file.end(), record.begin(), record.end());
    for (unsigned i = 0; i < 4; ++i)
        file.push_back(uint8_t(record.size() >> (8 * i)));
    file.insert(file.end(), {'O', 'S', 'I', 'G'});
    file.insert(file.end(), signature, signature + sizeof(signature));
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CryptSignedIdentity identity;
    CryptVerifySignedFile(CryptGetBuiltInPublisherKey(), data, size, &identity);

    if (size < 5)
        return 0;
    CryptSignedIdentity signedAs;
    const size_t nameBytes = data[0] % 17;
    signedAs.version = uint32_t(data[1]) | uint32_t(data[2]) << 8;
    const uint8_t* rest = data + 3;
    size_t restBytes = size - 3;
    const size_t taken = nameBytes < restBytes ? nameBytes : restBytes;
    signedAs.name.assign(reinterpret_cast<const char*>(rest), taken);
    const std::vector<uint8_t> content(rest + taken, rest + restBytes);
    if (content.empty())
        return 0;  // nothing to sign: the check answers 0 for it either way
    uint8_t publicKey[CRYPT_ED25519_KEY_BYTES];
    std::vector<uint8_t> file = Sign(content, signedAs, publicKey);
    CryptSignedIdentity got;
    if (CryptVerifySignedFile(publicKey, file.data(), file.size(), &got) != content.size() ||
        got.name != signedAs.name || got.version != signedAs.version)
        abort();
    // One changed byte, anywhere, spoils the file.
    const size_t at = (size_t(data[3]) << 8 | data[4]) % file.size();
    file[at] ^= uint8_t(1 + data[size - 1] % 255);
    if (CryptVerifySignedFile(publicKey, file.data(), file.size(), nullptr))
        abort();
    return 0;
}
