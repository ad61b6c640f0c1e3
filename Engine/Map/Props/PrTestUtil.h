// Props payloads for tests: stripped payloads written from a description,
// dependency name lists and a fake model outline source.
#pragma once

#include "Engine/Map/Props/PrCollision.h"
#include "Engine/Map/Props/PrDataStrip.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

using PrTestProp = PrStrippedProp;
using PrTestPayload = PrStrippedPayload;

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
