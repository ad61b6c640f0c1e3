// The map's fixed point lights ("Light" chunk, kind 15): omni lights of the
// renderer's default light zone for as long as the map exists.
//
// Payload (copied by the bloat): u32 magic 0x4554494C, u8 version 2, u16
// count, then 24-byte records {i32 x, y, z, u32 near, far, 3 colour bytes,
// u8 intensity code}; intensity = code * 0.234375 - 30.
#pragma once

#include "Engine/Gr/GrLight.h"

#include "Base/Rtl/TArray.h"

#include <cstdint>

struct MapLightRecord {
    float x, y, z;
    uint8_t colour[3];
    float intensity;
    float nearRange, farRange;
};

struct MapLights {
    TArray<MapLightRecord> lights{9};
    TArray<HGrLight> handles{64};  // the renderer's light of each record
};

MapLights* MapLightCreate();
// Null when the payload is refused.
MapLights* MapLightLoad(uint32_t bytes, const uint8_t data[]);
void MapLightFree(MapLights* lights);

// The intensity a record's code stands for.
inline float MapLightIntensity(uint8_t code) {
    return float(code) * 0.234375f - 30.0f;
}
