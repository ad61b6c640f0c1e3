// Vertex formats on the renderer's side: the byte layout of a vertex of a
// format word (position, bone group, normal, tangent, bitangent, diffuse
// colour, packed tangent frame, then the texture-coordinate pairs in set
// order) and the conversion the back-ends ask for when a geometry set goes
// into a device buffer of another format.
#pragma once

#include "Engine/Gr/GrMatrix.h"

#include <cstdint>

enum : uint32_t {
    GR_VERTEX_POSITION = 0x1,
    GR_VERTEX_GROUP = 0x2,
    GR_VERTEX_NORMAL = 0x4,
    GR_VERTEX_DIFFUSE = 0x8,
    GR_VERTEX_TANGENT = 0x10,
    GR_VERTEX_BITANGENT = 0x20,
    GR_VERTEX_TANGENT_FRAME = 0x40,
    GR_VERTEX_TEXCOORD0 = 0x100,  // set i is bit 8 + i
};

uint32_t GrFvfStride(uint32_t format);
// Converts count vertices: elements both formats have are copied, elements
// only the destination has are zero. Skinned conversion is not done here:
// the transforms are ignored.
void GrFvfConvert(void* dest, uint32_t destFormat, const void* source, uint32_t sourceFormat, uint32_t count,
                  const GrMatrix* transforms);
