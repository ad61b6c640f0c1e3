// The password digest that the client sends in place of the password, and
// the proof that digests it with two 32-bit values. Neither is ever logged.
#pragma once

#include <cstdint>

#include "Base/Crypt/Crypt.h"

constexpr unsigned PASSWORD_MAX_CHARS = 100;
constexpr unsigned PASSWORD_ACCOUNT_MAX_CHARS = 63;

// SHA-1 over the password's UTF-16 units (at most 100) followed by the
// account name (at most 63) folded to lower case (ASCII letters only).
void PasswordDigest(const char16_t accountName[], const char16_t password[], CryptSha1Digest* digest);
// SHA-1 over u32 a, u32 b and the 20 digest bytes.
void PasswordProof(uint32_t a, uint32_t b, const CryptSha1Digest& digest, CryptSha1Digest* proof);
