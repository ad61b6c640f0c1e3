// Writes the stripped terrain payload from plain layers: the content kit's
// map writer calls it for the Terrain chunk, and the tests, the fuzzer's
// seeds and the benchmarks make their payloads with it.
#pragma once

#include <cstdint>
#include <vector>

struct TrnStripSource {
    uint32_t dims[2] = {32, 32};     // samples, multiples of 32, at most 256 chunks a side
    std::vector<float> heights;      // chunk-major, dims.x * dims.y
    std::vector<uint8_t> tileIds;    // chunk-major, dims.x * dims.y
    std::vector<uint8_t> tileBytes;  // 1..255 values below 128
    std::vector<uint8_t> tileTypes;  // as many values, below 128
    std::vector<uint8_t> blend;      // chunk-major, dims.x * dims.y / 4
    // Per chunk (row-major): its shadow bitmap's run code and 128-byte cell
    // mask. Empty: an unshadowed chunk.
    std::vector<std::vector<uint8_t>> shadowCodes;
    std::vector<uint8_t> cellMasks;
    uint8_t viewChunks = 8;     // view distance in chunks, below 64
    uint8_t elevationByte = 0;  // elevation = byte * 90 / 254 degrees
    uint16_t shadowColor = 0;   // 5-6-5
    uint8_t ambientByte = 0;    // ambient = byte * 2 / 255
    uint8_t diffuseByte = 0;
    bool hasShine = false;
    float shine[4] = {};  // normal scale, shine height, shine scale, shine strength
};

// Appends the stripped payload.
void TrnStripWrite(const TrnStripSource& source, std::vector<uint8_t>* out);
// A bit list: count (8 bits), value width (3 bits), the values, padding.
void TrnBitListWrite(const std::vector<uint8_t>& values, std::vector<uint8_t>* out);
