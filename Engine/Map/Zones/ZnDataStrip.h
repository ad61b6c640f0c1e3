// The stripped Zones payload as the file servers deliver it, written from a
// plain description: the content kit writes its maps' zones with it.
#pragma once

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"

#include <cstdint>
#include <string>
#include <vector>

struct ZnStripVariant {
    std::u16string model;  // the model file, 0x... a file id
    float threshold = 1;   // cumulative: the variant is picked up to this draw
    uint32_t flags = 0;    // VARIANT_FLAG_*
};

struct ZnStripEntry {
    uint32_t fadeClass = 0;
    float size = 0;  // the radius, which gives the entry's level
    float exclusionRadius = 0;
    float density = 1;
    float scaleVariation = 0;
    uint8_t pattern = 0;
    std::vector<ZnStripVariant> variants;
};

struct ZnStripDef {
    uint32_t id = 0;
    std::u16string name;
    std::vector<ZnStripEntry> entries;
};

// A ground-cover piece's atlas cell: its model, which a level-0 variant
// names, and its size code.
struct ZnStripTexture {
    std::u16string model;
    uint8_t sizeCode = 0;
};

struct ZnStripZone {
    uint32_t defId = 0;
    uint8_t seed = 0;
    uint16_t heightCode = 32768;  // height = code x 0.762939453125 - 25000
    std::vector<MathVec2> vertices;
};

struct ZnStripPayload {
    std::vector<ZnStripDef> defs;
    std::vector<ZnStripTexture> textures;
    std::vector<ZnStripZone> zones;
};

// The stripped payload and its dependency list (every variant's model, the
// definitions' in order, double-zero terminated). False with a reason when a
// texture names a model no variant uses or a texture list passes 255.
bool ZnDataWriteStripped(const ZnStripPayload& payload, TArray<uint8_t>* out, std::u16string* names,
                         std::string* error);
