// Chunk-size adaptation of a file-server connection. Each new exchange the
// server answers gives a sample of the reply time; four fast replies in a
// row double the chunk size the client announces, four slow ones halve it.
#pragma once

#include <cstdint>

struct FcSpeed {
    unsigned fastCount = 0;
    unsigned slowCount = 0;
};

// The reply time a network mode aims at: 10000 ms in mode 0, 500 ms in 1.
uint32_t FcModeTargetMs(unsigned networkMode);

// Takes a sample of elapsedMs since the exchange began and updates the
// counts and *chunkBytes (kept in 512..32768). Returns whether the chunk
// size changed.
bool FcSpeedSample(FcSpeed* speed, uint32_t* chunkBytes, uint32_t elapsedMs, unsigned networkMode);
