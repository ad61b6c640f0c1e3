// Signature checks for code and data the program receives: Ed25519 (RFC
// 8032) detached signatures over whole files, checked against a publisher
// key. The library loader and the self-update both ask this one check
// before they write anything that will run.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr unsigned CRYPT_ED25519_KEY_BYTES = 32;
constexpr unsigned CRYPT_ED25519_SIGNATURE_BYTES = 64;

// True only when signature is a valid Ed25519 signature of the bytes under
// the public key.
bool CryptVerifySignature(const uint8_t publicKey[CRYPT_ED25519_KEY_BYTES], const void* data, size_t bytes,
                          const uint8_t signature[CRYPT_ED25519_SIGNATURE_BYTES]);

// Signed files carry their signature in a trailer: the file's bytes, then
// the four bytes "OSIG", then the 64-byte signature of the bytes before the
// trailer.
constexpr unsigned CRYPT_SIGNED_TRAILER_BYTES = 4 + CRYPT_ED25519_SIGNATURE_BYTES;
// The length of the signed content when the trailer is there and its
// signature verifies; 0 otherwise (a file that short cannot be signed).
size_t CryptVerifySignedFile(const uint8_t publicKey[CRYPT_ED25519_KEY_BYTES], const void* data,
                             size_t bytes);

// The built-in publisher key, used when no setting names another.
const uint8_t* CryptGetBuiltInPublisherKey();
// Parses a key written as 64 hexadecimal digits; false when the text is
// anything else.
bool CryptParsePublisherKey(const char16_t text[], uint8_t key[CRYPT_ED25519_KEY_BYTES]);
