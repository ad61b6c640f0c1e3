// Zones payloads written by the tests: definitions, textures and zones in
// the stripped or the bloated form, and the dependency list of their names.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>
#include <string>
#include <vector>

struct ZnTestEntry {
    uint32_t fadeClass = 0;
    float size = 5;
    float exclusionRadius = 0;
    float density = 1;
    float scaleVariation = 0;
    uint8_t pattern = 4;
    std::vector<std::u16string> variants = {u"fern.mdl"};
    std::vector<float> thresholds;  // default: evenly cumulative
    std::vector<uint32_t> flags;    // default: 0
    int32_t variantCountOverride = -1;
};

struct ZnTestDef {
    uint32_t id = 1;
    std::vector<ZnTestEntry> entries = {ZnTestEntry{}};
    int32_t variantTotalOverride = -1;  // m as written
};

struct ZnTestZone {
    uint32_t defId = 1;
    uint8_t seed = 7;
    uint16_t heightCode = 32768;  // stripped form
    float height = 0;             // bloated form
    std::vector<MathVec2> vertices;
    uint32_t maskOffset = 0;  // bloated form
    MathRectI cells = {};
};

struct ZnTestPayload {
    std::vector<ZnTestDef> defs = {ZnTestDef{}};
    std::vector<uint32_t> textureNames;  // indices into the running name list
    std::vector<uint8_t> textureCodes;   // one per texture
    std::vector<ZnTestZone> zones;
    std::vector<uint8_t> masks;  // bloated form
    uint32_t namesDropped = 0;   // names left off the end of the list
};

std::vector<uint8_t> ZnTestWriteStripped(const ZnTestPayload& payload);
std::vector<uint8_t> ZnTestWriteBloated(const ZnTestPayload& payload);
// The variant names of all definitions, double-zero terminated.
std::u16string ZnTestNames(const ZnTestPayload& payload);
// A clockwise rectangle.
std::vector<MathVec2> ZnTestRect(float x0, float y0, float x1, float y1);
