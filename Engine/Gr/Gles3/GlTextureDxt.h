// Block-compressed levels decoded to RGBA8 the way an OpenGL ES driver with
// the S3TC extension samples them, for devices that keep such textures
// decoded (a software rasteriser would otherwise decode a block at every
// texel fetch). The rules are the driver's, not the image library's: a
// three-colour DXT1 block's fourth colour is transparent black, and the
// colour half of DXT3 and DXT5 blocks always has four colours. So a texture
// looks the same whether the device keeps its blocks or their decoding.
#pragma once

#include <cstdint>

namespace IGles3 {

// True for the formats decoded here (DXT1 to DXT5).
bool GlDxtDecodable(uint32_t grFormat);

// Decodes a level of width x height texels stored as 4x4 blocks (rows of
// blocks blockPitch bytes apart) into RGBA8 rows rgbaPitch bytes apart.
void GlDxtDecodeLevel(uint32_t grFormat, const uint8_t* blocks, uint32_t blockPitch, uint32_t width,
                      uint32_t height, uint8_t* rgba, uint32_t rgbaPitch);

}  // namespace IGles3
