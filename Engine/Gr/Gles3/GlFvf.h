// Vertex formats on the OpenGL ES device: the byte layout of a GR_FVF_*
// vertex, its stride, and the attribute arrays that feed a vertex buffer to
// the shaders. Attribute numbers follow the format's bit order (the number
// of present bits below a bit, the tangent frame taking three), which is
// what the shader translator declares; byte offsets follow the layout.
#pragma once

#include "Engine/Gr/GrFvf.h"

#include <cstddef>
#include <cstdint>

namespace IGles3 {

// Bytes of one vertex.
uint32_t FvfStride(uint32_t fvf);
// Byte offset of an element (one format bit) within the vertex.
uint32_t FvfOffset(uint32_t fvf, uint32_t bit);
// The attribute number of one format bit.
uint32_t FvfGetAttribute(uint32_t fvf, uint32_t bit);
// Points the attribute arrays at the bound GL_ARRAY_BUFFER from `offset`,
// enabling those of the format and disabling the rest of the first 16.
void FvfBindGl(uint32_t fvf, size_t offset);

}  // namespace IGles3
