// A matrix of small bit fields kept as a chain of word columns ("layers"):
// word r of layer k belongs to row r. The array is its own first layer;
// further layers are made on demand and linked behind it. The agents keep a
// relation between agent pairs in one (a row per agent, a word column per
// sixteen other agents, two bits each); the meaning of the bits is the
// caller's.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct BitArray2dLayer {
    std::vector<uint32_t> words;
    std::unique_ptr<BitArray2dLayer> next;
};

struct BitArray2d : BitArray2dLayer {};

// The words of layer k; the layer must exist (BitArray2dEnsureLayers).
uint32_t* BitArray2dGetLayer(BitArray2d* array, uint32_t k);
uint32_t BitArray2dLayerWords(const BitArray2d* array, uint32_t k);
// Makes layers 0..k exist; each new one gets as many zero words as the
// first layer has now.
void BitArray2dEnsureLayers(BitArray2d* array, uint32_t k);
// Grows every layer of at most row words to row + 1 words, the new ones
// zero.
void BitArray2dEnsureRows(BitArray2d* array, uint32_t row);
