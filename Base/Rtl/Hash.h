// The table-driven byte hash, and the 256-entry mixing table that every
// table-driven hash of the program shares.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t HASH_BYTES_SEED = 0x325D1EAE;

// The running value; a new state starts at the seed, and the state holds the
// result after each call, so data may be hashed in pieces.
struct HashState {
    uint32_t value = HASH_BYTES_SEED;
};
void HashBytes(HashState* hash, const void* bytes, size_t count);
// HashBytes over the key's four bytes, low byte first: the hash of the
// tables keyed by a 32-bit id.
uint32_t HashU32Key(uint32_t key);
// The shared mixing table (256 entries).
const uint32_t* HashGetMixTable();
