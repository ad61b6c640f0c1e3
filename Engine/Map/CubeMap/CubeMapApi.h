// Environment cube maps sampled at points of the map ("CubeMap" chunk, kind
// 19). Reflective objects take the cube texture of the sample nearest them;
// the character renderer takes the first sample's.
//
// Payload (copied by the bloat; one-byte sub-chunk headers): u32 "CUBE", u32
// version 2, tag 0, u16 count, records {u32 image bytes, f32 x, y, z, u32
// flags, DDS cube image}, tag 255.
#pragma once

#include "Engine/Gr/GrTexture.h"

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"

#include <cstdint>

constexpr uint32_t CUBE_MAGIC = 0x45425543;
constexpr uint32_t CUBE_FLAG_FIRST = 1;  // the sample may be handed out by CubeMapGetFirst

struct CubeMapSample {
    MathVec3 position;
    HGrTexture texture;
    uint32_t flags;
};

struct MapCubeMaps {
    TArray<CubeMapSample> samples{12};
    HGrTexture defaultTexture = nullptr;  // mid-grey, made on first need
};

MapCubeMaps* CubeMapCreate();
// Null when the payload is malformed; a sample image that cannot be decoded
// is logged and gets a white cube.
MapCubeMaps* CubeMapLoad(uint32_t bytes, const uint8_t data[], const char16_t deps[]);
void CubeMapDestroy(MapCubeMaps* set);
// The texture of the sample nearest the point (the earlier of equally near
// ones), or the grey default without samples. Owned by the set.
HGrTexture CubeMapFind(MapCubeMaps* set, MathVec3 point);
// A new handle to the first sample's texture when which is 1 and that sample
// has CUBE_FLAG_FIRST; null otherwise. The caller closes it.
HGrTexture CubeMapGetFirst(const MapCubeMaps* set, uint32_t which);
