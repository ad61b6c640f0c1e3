// The program-wide entropy pool (20 bytes) for nonces and key-agreement
// seeds, stirred with the caller's bytes, clocks, I/O counters and the
// operating system's random generator, and whitened through SHA-1.
#pragma once

#include <cstdint>

// Stirs the buffer's bytes into the pool, then XORs the buffer with the
// whitened pool, so it holds random bytes whatever it held before.
void EntropyFill(unsigned bytes, void* buffer);
// The same for exactly four bytes, with 20 rounds of stirring and output.
void EntropyFill32(void* buffer);
// The operating system's random bytes; false when it cannot give them.
bool EntropyOsRandom(void* buffer, unsigned bytes);
