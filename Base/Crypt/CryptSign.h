// Signature checks for code and data the program receives: Ed25519 (RFC
// 8032) detached signatures over whole files, checked against a publisher
// key. The library loader and the self-update both ask this one check
// before they write anything that will run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr unsigned CRYPT_ED25519_KEY_BYTES = 32;
constexpr unsigned CRYPT_ED25519_SIGNATURE_BYTES = 64;

// True only when signature is a valid Ed25519 signature of the bytes under
// the public key.
bool CryptVerifySignature(const uint8_t publicKey[CRYPT_ED25519_KEY_BYTES], const void* data, size_t bytes,
                          const uint8_t signature[CRYPT_ED25519_SIGNATURE_BYTES]);

// Signed files say what they are. After the content comes an identity
// record: the version (u32), the content's length (u64), its SHA-256 digest
// (32 bytes), the name's length (u8) and the name (the file's purpose: the
// program's or a library's name); then the record's length (u32), the four
// bytes "OSIG" and the Ed25519 signature of the record. Little-endian. A
// file signed as one thing cannot pass for another, nor for another version.
struct CryptSignedIdentity {
    std::string name;
    uint32_t version = 0;
};
constexpr unsigned CRYPT_SIGNED_TRAILER_BYTES = 4 + 4 + CRYPT_ED25519_SIGNATURE_BYTES;
constexpr size_t CRYPT_SIGNED_NAME_MAX = 255;
// The identity record of the content, as the signer signs it.
std::vector<uint8_t> CryptSignedRecord(const CryptSignedIdentity& identity, const void* content, size_t bytes);
// The length of the signed content when the trailer is there, its signature
// verifies and its record matches the content; identity then gets what the
// file says it is. 0 otherwise.
size_t CryptVerifySignedFile(const uint8_t publicKey[CRYPT_ED25519_KEY_BYTES], const void* data, size_t bytes,
                             CryptSignedIdentity* identity);

// The built-in publisher key, used when no setting names another.
const uint8_t* CryptGetBuiltInPublisherKey();
// Parses a key written as 64 hexadecimal digits; false when the text is
// anything else.
bool CryptParsePublisherKey(const char16_t text[], uint8_t key[CRYPT_ED25519_KEY_BYTES]);
