// Whole levels of block-compressed images to and from A8R8G8B8 pixels: the
// block loops that the texture upload, the texture-file expansion and the
// blitter's DXT kernels run for every block of an image.
#pragma once

#include "Engine/Gr/Img/ImgTypes.h"

#include <cstddef>
#include <cstdint>

// The block codec arguments of a block-compressed format (DXT1 to DXTN).
void ImgDxtGetCodecParams(uint32_t format, uint32_t* alphaEnc, uint32_t* colorMode);

// Decodes the blocks of a dims-sized level into A8R8G8B8 pixels, rows of
// blocks srcPitch bytes apart and pixel rows destPitch bytes apart. Only the
// pixels inside dims are written. DXT2 and DXT4 colours are un-premultiplied,
// DXTA decodes white, DXTL applies its brightness and DXTN gives red from the
// alpha half, all opaque except DXTA and the alpha formats.
void ImgDxtDecodeLevel(uint32_t* dest, size_t destPitch, const void* blocks, size_t srcPitch, uint32_t format,
                       Coord2u dims);

// Encodes a dims-sized level of A8R8G8B8 pixels into blocks. Pixels beyond the
// level's edge repeat the last pixel gathered before them in the block; DXTN
// stores red in the alpha half.
void ImgDxtEncodeLevel(void* blocks, size_t destPitch, const uint32_t* src, size_t srcPitch, uint32_t format,
                       Coord2u dims);
