// What every image file reader and writer of the library shares: the three
// entry shapes the renderer's probe chain and writer table call, and the
// checks of sizes read from a file.
//
// Image files are outside data. A probe answers 0 (quietly: the chain then
// asks the next probe) for anything it does not accept, and accepts only
// files whose every header field, table and size lies inside the data; a
// reader given a probed file never reads outside the data nor writes outside
// the level buffers of the image memory layout.
#pragma once

#include "Base/Rtl/TArray.h"
#include "Engine/Gr/Img/ImgMem.h"
#include "Engine/Gr/Img/ImgTypes.h"

#include <cstddef>
#include <cstdint>

using ImgFileProbe = uint32_t (*)(const void* data, size_t bytes, uint32_t* format, Coord2u* dims,
                                  uint32_t* levels);
// Fills levels 0 to levels - 1 of bits, allocated for format and dims (and
// the palette's 256 entries when palette is not null). 0 when the data does
// not hold the image.
using ImgFileReader = uint32_t (*)(const void* data, size_t bytes, uint32_t format, Coord2u dims,
                                   uint32_t levels, ImgLevelTable bits, uint32_t* palette);
// Writes a whole file into out and returns 1, or returns 0 when it refuses
// the image.
using ImgFileWriter = uint32_t (*)(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims,
                                   uint32_t levels, TArray<uint8_t>* out);

// Sides read from a file: neither 0 nor above IMG_MAX_FILE_DIM.
inline bool ImgFileDimsValid(uint64_t width, uint64_t height) {
    return width && height && width <= IMG_MAX_FILE_DIM && height <= IMG_MAX_FILE_DIM;
}

// The largest file a writer builds: the byte array counts in 32 bits.
constexpr uint64_t IMG_FILE_MAX_WRITE_BYTES = 0x7FFFFFFF;

// Sets out to bytes zero bytes; false (out untouched) above the writers' limit.
bool ImgFileResize(TArray<uint8_t>* out, uint64_t bytes);
