// Our ground mesh format for chunk 22, and its reader: every count, index
// and coordinate is checked, since the chunk comes from the file servers.
//   u32 magic "HMNM", u32 version 1, u32 vertex count (at most 65,536),
//   u32 triangle count, then vertex count x {i32 x, i32 y, i32 z} (x and y
//   inside the map rectangle, z the mesh's height: altitude = -z), then
//   triangle count x {u16 a, u16 b, u16 c}; nothing after.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t PE_MESH_MAGIC = 0x4D4E4D48;  // "HMNM"
constexpr uint32_t PE_MESH_VERSION = 1;
constexpr uint32_t PE_MESH_MAX_VERTICES = 65536;
constexpr int32_t PE_MESH_MAX_HEIGHT = 1000000;

struct PeMeshVertex {
    int32_t x, y, z;
};

struct PeMeshData {
    std::vector<PeMeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle (16 bits in the chunk)
};

// True when the data starts with our magic (whatever follows).
bool PeMeshIsOurs(const uint8_t data[], size_t size);
// Reads the mesh; false with the reason in `error`.
bool PeMeshRead(const uint8_t data[], size_t size, const MathRect& mapRect, PeMeshData* out, std::string* error);
std::vector<uint8_t> PeMeshWrite(const PeMeshData& mesh);
