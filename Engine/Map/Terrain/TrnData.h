// The terrain payload of a map file's Terrain chunk, in its two forms: the
// stripped form the file servers deliver (heights entropy-coded, lists as
// bit lists, no light) and the bloated form the client stores once and loads
// from then on (plain chunk-major arrays and baked light). The expansion
// turns one into the other; the import builds a terrain from the bloated
// form. Both read outside data: every field is checked, and bad data fails
// the step with a log line.
//
// Both start with the signature 0x87821134 and version 17, then sections
// each led by a tag byte (the bloated form adds a 32-bit byte count).
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Map/Terrain/TrnTerrain.h"

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint32_t TRN_DATA_SIGNATURE = 0x87821134;
constexpr uint32_t TRN_DATA_VERSION = 17;
constexpr uint32_t TRN_BLOAT_HEADER_BYTES = 26;
constexpr uint32_t TRN_STRIP_HEADER_BYTES = 9;
constexpr uint32_t TRN_SHINE_BYTES = 17;
constexpr float TRN_MAX_ELEVATION = 1.5707964f;
constexpr uint64_t TRN_MAX_SAMPLES = 16777216;  // 4096 x 4096

enum TrnDataTag : uint8_t {
    TRN_TAG_HEADER = 0,
    TRN_TAG_HEIGHTS = 1,
    TRN_TAG_TILE_IDS = 2,
    TRN_TAG_BLEND = 3,  // also the shine record, told apart by its place
    TRN_TAG_TILE_BYTES = 4,
    TRN_TAG_TILE_TYPES = 5,
    TRN_TAG_SHADOWS = 7,
    TRN_TAG_INTENSITY = 9,
    TRN_TAG_END = 255,
};

// Expands a stripped payload over the map rectangle (whose size must be the
// payload's samples times 96) and appends the bloated payload to out. False,
// with a log line, when any step fails.
bool TrnDataBloat(const MathRect& mapRect, size_t stripLength, const uint8_t* strip, TrnProgress* progress,
                  std::vector<uint8_t>* out);
// Builds a terrain over the map rectangle from a bloated payload; paths is
// the dependency path list (UTF-16 names each ended by a zero, then an empty
// name). Null, with a log line, when any step fails.
TrnTerrain* TrnDataImport(const MathRect& mapRect, uint32_t flags, size_t length, const uint8_t* data,
                          const char16_t* paths, TrnProgress* progress);

// A float layer of dims samples between chunk-major and row-major order.
void TrnChunkOrderToRows(const uint32_t dims[2], const float* chunkMajor, float* rows);
void TrnRowsToChunkOrder(const uint32_t dims[2], const float* rows, float* chunkMajor);
