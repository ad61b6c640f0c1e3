// Texture files "OTEX" and "OTTX": the program's own container of one
// block-compressed image with its mip levels. Before a level's blocks are
// stored, up to four passes replace blocks that carry no information of their
// own (transparent blocks, blocks of one alpha, blocks of one colour) by a few
// bits of run-length code. "OTTX" is the same file for 256 x 256 terrain
// tiles, whose DXT2/DXT3 level 0 omits the outer two blocks of each quarter
// and rebuilds them by mirroring their neighbours.
//
// Files come from the file servers: the probe accepts only headers and level
// chains that lie inside the data, and the reader never reads outside it.
#pragma once

#include "Base/Rtl/TArray.h"
#include "Engine/Gr/Img/ImgMem.h"
#include "Engine/Gr/Img/ImgTypes.h"

#include <cstddef>
#include <cstdint>

enum : uint32_t {
    OTEX_FLAG_TRANSPARENT = 0x1,
    OTEX_FLAG_UNIFORM_ALPHA4 = 0x2,
    OTEX_FLAG_UNIFORM_ALPHA8 = 0x4,
    OTEX_FLAG_SOLID_COLOR = 0x8,
    OTEX_FLAG_TERRAIN_BORDERS = 0x10,
};

constexpr uint32_t OTEX_HEADER_BYTES = 12;
constexpr uint32_t OTEX_LEVEL_HEADER_BYTES = 8;
// Signatures as little-endian words.
constexpr uint32_t OTEX_SIGNATURE = 'O' | 'T' << 8 | 'E' << 16 | 'X' << 24;
constexpr uint32_t OTTX_SIGNATURE = 'O' | 'T' << 8 | 'T' << 16 | 'X' << 24;

// 1 when data is an OTEX or OTTX file of a readable size, with its format,
// dimensions and the number of levels present.
uint32_t ImgOtexProbe(const void* data, size_t bytes, uint32_t* format, Coord2u* dims, uint32_t* levels);

// Fills levels 0 to levels - 1 of bits (allocated for format and dims) from a
// probed file. Returns 0 for a file that does not hold the levels asked for.
uint32_t ImgOtexRead(const void* data, size_t bytes, uint32_t format, Coord2u dims, uint32_t levels,
                     ImgLevelTable bits, uint32_t* palette);

// Writes a whole file into out (emptied first). 0 and nothing written for a
// format that is not block-compressed, a side above 65535 or no levels.
uint32_t ImgOtexWrite(ImgLevelTable bits, uint32_t format, Coord2u dims, uint32_t levels, uint32_t signature,
                      TArray<uint8_t>* out);

// The writer chain's entries for the extensions "otex" and "ottx".
uint32_t ImgOtexWriteOtex(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims,
                          uint32_t levels, TArray<uint8_t>* out);
uint32_t ImgOtexWriteOttx(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims,
                          uint32_t levels, TArray<uint8_t>* out);

// Turns a downloaded OTEX file into one with the full mip chain. With a job
// pointer it does one step per call and returns 1 while steps remain; the
// last call returns the result and clears the pointer. With a null job pointer
// it runs every step at once. Returns 0 when the data cannot be decoded.
struct OtexExpandRec;
uint32_t ImgOtexExpand(const void* data, size_t bytes, TArray<uint8_t>* out, OtexExpandRec** job);
