// The props bloat's collision build: each prop's 2-D collision outline (from
// its model file, or from the prop record itself) becomes world-space
// collision points with global group and portal ids, a table from groups to
// props and the portal points, which the path bloat builds its data from.
#pragma once

#include "Engine/Map/Props/PrApi.h"

#include <cstdint>

// A model outline point, model space (16 bytes in the model file).
struct PrOutlinePoint {
    uint8_t group;       // 1-based collision group of the model, 0 none
    uint8_t flags;       // 1: never merged away; 2: ends an outline
    uint8_t portal;      // 1-based portal number, 0 none
    uint8_t otherGroup;  // group beyond the portal, 0 none
    float x, y, z;
};

// Reads a model file's outline points and radius factor. False (logged)
// when the model file is missing; a model without collision data gives no
// points and factor 0.
using PrOutlineReader = bool (*)(const char16_t modelName[], TArray<PrOutlinePoint>* points, float* factor);
// The reader of the model files; tests and fuzz targets put in their own
// (null restores the model files' reader).
void PrSetOutlineReader(PrOutlineReader reader);
bool PrReadModelOutline(const char16_t modelName[], TArray<PrOutlinePoint>* points, float* factor);

struct PrCollisionOutput {
    TArray<PrCollisionPoint> points{10};
    TArray<uint16_t> groups{128};
    TArray<MathVec2> portals{32};
};

// Runs over the count 48-byte records (each followed by its own outline
// points) in records[0, bytes), storing every record's radius field.
// False when a record does not fit, names a model outside the names or its
// model file is missing.
bool PrCollisionBuild(uint32_t count, uint32_t bytes, uint8_t records[], const TArray<const char16_t*>& names,
                      MsProgress* progress, PrCollisionOutput* out);

// Adds one model outline placed by the prop (exposed for tests): position
// p, forward (fx, fy), scale s; the group and portal bases advance.
struct PrOutlineBuilder {
    uint32_t groupBase = 0;
    uint32_t portalBase = 0;
    TArray<PrCollisionPoint> ungrouped{10};  // array A
    TArray<PrCollisionPoint> grouped{10};    // array B
    TArray<uint16_t> groups{128};
    TArray<PrOutlinePoint> scratch{32};
};
void PrOutlineSimplify(const PrOutlinePoint points[], uint32_t count, TArray<PrOutlinePoint>* out);
void PrOutlineAdd(PrOutlineBuilder* builder, uint32_t propIndex, const MathVec3& position, float fx, float fy,
                  float scale, const PrOutlinePoint points[], uint32_t count);
