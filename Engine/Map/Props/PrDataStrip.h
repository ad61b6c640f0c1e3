// The stripped Props payload as the file servers ship it: written by the
// content kit's map writer and by the props' tests, read by PrDataBloat.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>
#include <utility>
#include <vector>

struct PrStrippedProp {
    uint16_t nameIndex = 0;  // the model's file name in the chunk's dependency list
    MathVec3 position = {0, 0, 0};
    uint8_t angles[3] = {0, 0, 0};  // units of 2 pi / 256
    uint8_t scaleCode = 127;        // scale = code x 255 / 32768 + 1 / 128
    uint8_t flags = 0;
    std::vector<std::pair<int16_t, int16_t>> outline;  // offsets from the position
};

struct PrStrippedPayload {
    uint8_t version = 17;
    std::vector<PrStrippedProp> props;
    std::vector<std::pair<uint16_t, uint16_t>> keys;      // {key, prop index}
    std::vector<std::pair<uint16_t, uint16_t>> textures;  // {prop index, name index}
    bool withTextures = false;  // writes tag 6, even an empty one
};

// Header, tag 0 with the records, tag 4 with the keys, tag 6 when asked,
// and the end tag.
std::vector<uint8_t> PrDataWriteStripped(const PrStrippedPayload& payload);
