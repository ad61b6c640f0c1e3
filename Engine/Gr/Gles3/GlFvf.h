// Vertex formats on the OpenGL ES device: the byte layout of a GR_FVF_*
// vertex, its stride, and the attribute arrays that feed a vertex buffer to
// the shaders. Attribute numbers follow the format's bit order (the number
// of present bits below a bit, the tangent frame taking three), which is
// what the shader translator declares; byte offsets follow the layout.
#pragma once

#include <cstddef>
#include <cstdint>

namespace IGles3 {

enum : uint32_t {
    GR_FVF_POSITION = 0x1,
    GR_FVF_GROUP = 0x2,
    GR_FVF_DIFFUSE = 0x8,
    GR_FVF_TANGENT = 0x10,
    GR_FVF_BITANGENT = 0x20,
    GR_FVF_TANGENT_FRAME = 0x40,
    GR_FVF_TEXCOORD0 = 0x100,  // set i is bit 8 + i
    GR_FVF_TEXCOORDS = 0xFF00,
};
// GR_FVF_NORMAL (0x4) is the renderer's own constant.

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
