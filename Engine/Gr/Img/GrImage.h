// The renderer's image entry points: reading an image file held in memory or
// on disk by recognising its content, writing one by the file name's
// extension, allocating, converting and scaling images. They are thin
// wrappers over the image library, used by the renderer core, texture
// loading, screenshots and the texture-file expansion.
#pragma once

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/TArray.h"
#include "Engine/Gr/Img/ImgMem.h"
#include "Engine/Gr/Img/ImgTypes.h"

#include <cstddef>
#include <cstdint>

// Decodes an image file, probing its content as OTEX, DDS, BMP, DCX, PCX,
// PSD and TGA in this order. Every output may be null (a palette output
// needs a bits output). On success bits holds a new image (free it with
// GrImageFree). A paletted image whose palette is not asked for is
// converted to A8R8G8B8 when any palette entry is translucent, else to
// R8G8B8, and that format is reported; asking only for the format of a
// non-paletted image decodes nothing. On failure bits and palette are null,
// format GR_FORMATS, dims 0 x 0, levels 0 and the result 0.
uint32_t GrImageReadMemory(size_t bytes, const void* data, ImgLevelTable* bits, uint32_t** palette,
                           uint32_t* format, Coord2u* dims, uint32_t* levels);
// The same for a disk file or a file-id path; 0 when it cannot be opened.
// It waits until the file's content has been read.
uint32_t GrImageReadFile(const char16_t path[], ImgLevelTable* bits, uint32_t** palette, uint32_t* format,
                         Coord2u* dims, uint32_t* levels);
// The form that never waits, for loaders on the game thread: open the file
// for reading (FileOpen or FileOpenId with FILE_OPEN_READ; a stored file's
// content then loads in the background) and call this at each step. While
// the content has not arrived it answers GR_IMAGE_READ_PENDING (outputs
// reset); then it decodes as GrImageReadFile and gives its result. wait
// makes it wait for the content instead. The caller closes the file.
constexpr uint32_t GR_IMAGE_READ_PENDING = 2;
uint32_t GrImageReadOpenFile(HFile file, bool wait, ImgLevelTable* bits, uint32_t** palette, uint32_t* format,
                             Coord2u* dims, uint32_t* levels);
// A DDS cube map: faces (may be null) gets cube memory with the full chain,
// filled with the file's levels. 0 for anything else.
uint32_t GrImageReadCubeMemory(size_t bytes, const void* data, ImgCubeTable* faces, uint32_t* format,
                               Coord2u* dims, uint32_t* levels);

// Writes an image into fileData with the writer named by the name's
// extension (or by the whole name when it has none), compared without regard
// to case: otex, ottx, bmp, dcx, dds, jpg, pcx, psd, raw, rle, tga. Levels 0
// mean the full chain. 0 when no writer takes the extension or the writer
// refuses the image.
uint32_t GrImageWriteMemory(TArray<uint8_t>* fileData, const char* name, ImgLevelTable bits,
                            const uint32_t* palette, uint32_t format, Coord2u dims, uint32_t levels);
// The same into a disk file; 1 only when the writer succeeded and the file
// was written.
uint32_t GrImageWriteFile(const char16_t path[], ImgLevelTable bits, const uint32_t* palette, uint32_t format,
                          Coord2u dims, uint32_t levels);

// Level count 0 means the full chain.
ImgLevelTable GrImageAlloc(uint32_t format, Coord2u dims, uint32_t levels, uint32_t** palette);
void GrImageFree(ImgLevelTable bits);
uint32_t GrImageCalcLevels(Coord2u dims);

// Converts levels 0 to levels - 1 from one format to another through the
// blitter. Returns 0 (and logs) when the blitter refuses the arguments.
uint32_t GrImageBlt(ImgLevelTable destBits, uint32_t* destPalette, uint32_t destFormat, ImgLevelTable sourceBits,
                    const uint32_t* sourcePalette, uint32_t sourceFormat, Coord2u dims, uint32_t levels,
                    uint32_t flags);

// Blits a rectangle of the source's levels to destPos of the destination
// (positions, sizes and rectangle on the destination format's blocks, sides
// powers of two); levels 0: the smaller of the two full chains. 0 (and a
// log line) when the blitter refuses.
uint32_t GrImageBltRect(ImgLevelTable destBits, uint32_t* destPalette, uint32_t destFormat, Coord2u destPos,
                        Coord2u destDims, ImgLevelTable sourceBits, const uint32_t* sourcePalette,
                        uint32_t sourceFormat, const uint32_t sourceRect[4], Coord2u sourceDims, uint32_t levels,
                        uint32_t flags);
// Mirrors levels 0 to levels - 1 (0: all) in place: bit 0 of flipFlags
// left-right, bit 1 top-bottom.
void GrImageFlip(ImgLevelTable bits, uint32_t format, Coord2u dims, uint32_t levels, uint32_t flipFlags);
// Generates levels levelsProvided to levelsRequested - 1 (0: the full
// chain) from the level above, through A8R8G8B8 for other formats; bits
// must hold the requested levels.
void GrImageBuildMips(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims,
                      uint32_t levelsProvided, uint32_t levelsRequested, float sharpness);
// The full-chain expansion of content that begins with "OTEX"; 0 for any
// other content.
uint32_t GrImageExpandOtex(size_t bytes, const void* data, TArray<uint8_t>* out);

// Resamples one level into another through A8R8G8B8.
uint32_t GrImageScale(uint8_t* destBits, uint32_t* destPalette, uint32_t destFormat, Coord2u destDims,
                      const uint8_t* sourceBits, const uint32_t* sourcePalette, uint32_t sourceFormat,
                      Coord2u sourceDims, float sharpness);
