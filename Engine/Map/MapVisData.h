// Visibility heights ("VisData" chunk, kind 20): per terrain chunk, heights
// that lower the tops of the visibility grid's 16 x 16 blocks, and the
// visibility offset.
//
// Payload (stage 2, copied by the bloat): u32 magic 0x44534956, u32 version
// 0, f32 visibility offset, u32 blob size, blob. The blob starts with one
// u32 per chunk (x + cx * y) giving the offset of the chunk's record in the
// blob, 0xFFFFFFFF for none; a record is {f32 base, f32 scale, run-length
// codes of 256 blocks}. Every record is checked when the payload loads, so
// decoding a loaded record cannot run off its blob.
#pragma once

#include "Engine/Map/MapParams.h"

#include "Base/Rtl/TArray.h"

#include <cstdint>

constexpr unsigned MAP_VIS_BLOCKS = 256;  // 16 x 16 blocks of a chunk
constexpr float MAP_VIS_DEFAULT_OFFSET = 240.0f;

struct MapVisBlock {
    float top;
    float bottom;
};

struct MapVisData {
    uint32_t cx = 0, cy = 0;  // chunks across and down
    float offset = MAP_VIS_DEFAULT_OFFSET;
    TArray<uint8_t> heights;
};

// Null (without a message) when the payload is refused: another magic or
// version, a blob that does not fit, or any chunk record that does not
// decode to exactly 256 blocks within the blob.
MapVisData* MapVisDataLoad(const MapParams& rect, uint32_t bytes, const uint8_t data[]);
void MapVisDataFree(MapVisData* visData);
// Lowers the tops of a chunk's blocks to its heights; nothing for a chunk
// outside the map or without a record.
void MapVisDataGetHeights(const MapVisData* visData, uint32_t x, uint32_t y, MapVisBlock blocks[MAP_VIS_BLOCKS]);
