// The key that downloaded code must be signed with: the registry value
// "PublisherKey" (64 hexadecimal digits) under the program's key, else the
// built-in publisher key. Read on every call, so a test realm can name its
// own key.
#pragma once

#include "Base/Crypt/CryptSign.h"

void DnGetPublisherKey(uint8_t key[CRYPT_ED25519_KEY_BYTES]);
// Checks a signed file against that key and that it is what the caller
// expects: signed as name, at a version of at least minVersion. The
// content's length, or 0 with a log line naming the file.
size_t DnVerifySignedFile(const char name[], const void* data, size_t bytes, uint32_t minVersion = 0);
