// Props payloads for tests: stripped payloads written from a description,
// dependency name lists and a fake model outline source.
#pragma once

#include "Engine/Map/Props/PrCollision.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct PrTestProp {
    uint16_t nameIndex = 0;
    MathVec3 position = {0, 0, 0};
    uint8_t angles[3] = {0, 0, 0};
    uint8_t scaleCode = 127;
    uint8_t flags = 0;
    std::vector<std::pair<int16_t, int16_t>> outline;
};

struct PrTestPayload {
    uint8_t version = 17;
    std::vector<PrTestProp> props;
    std::vector<std::pair<uint16_t, uint16_t>> keys;      // {key, prop index}
    std::vector<std::pair<uint16_t, uint16_t>> textures;  // {prop index, name index}
    bool withTextures = false;
};

std::vector<uint8_t> PrTestStripped(const PrTestPayload& payload);
// A double-zero-terminated list.
std::u16string PrTestNames(const std::vector<std::u16string>& names);

// The fake outline source: model names (compared exactly, lower case) to
// their outline and factor; names listed as missing fail.
struct PrTestModel {
    std::vector<PrOutlinePoint> outline;
    float factor = 0;
};
extern std::map<std::u16string, PrTestModel> g_prTestModels;
bool PrTestOutlineReader(const char16_t modelName[], TArray<PrOutlinePoint>* points, float* factor);
