// Terrain tile files: a tile image as the terrain draws it, converted once
// from the delivered DXT3 image and stored in its place. The file holds the
// 256 x 256 high-detail image with its mip chain (OTTX), then a container of
// type 7 with the 128 x 128 low-detail image of sixteen pre-blended corner
// variants (chunk 1, DDS) and the tile's average colour (chunk 2), then a
// 12-byte trailer {u32 OTTX length, u32 0, "XTTO"}. The map's download layer
// converts downloaded tiles with TrnTileConvert; the texture manager loads
// tile records with TrnTileInit.
#pragma once

#include "Base/Rtl/TArray.h"
#include "Engine/Gr/Img/ImgMem.h"

#include <cstdint>
#include <string>

constexpr uint32_t LTILE_TEXEL_CX = 128;
constexpr uint32_t LTILE_TEXEL_CY = 128;
constexpr uint32_t LTILE_LEVELS = 4;
constexpr uint32_t LTILE_SUBTILES = 16;
constexpr uint32_t HTILE_TEXEL_CX = 256;
constexpr uint32_t HTILE_TEXEL_CY = 256;
constexpr uint32_t HTILE_LEVELS = 9;
constexpr uint32_t TRN_TILE_TRAILER_BYTES = 12;
constexpr uint32_t TRN_TILE_SIGNATURE = 0x4F545458;  // "XTTO"
constexpr uint16_t TRN_TILE_TURNED = 0x8000;         // a corner code's half-turn bit

struct TrnTexTile {
    std::u16string name;
    // 128 x 128 DXT3, 4 levels; each level holds sub-tile 0's blocks, then
    // sub-tile 1's and so on, each sub-tile's blocks row-major.
    ImgLevelTable lowDetail = nullptr;
    // 256 x 256 DXT3, 9 levels, until the atlas takes it.
    ImgLevelTable highDetail = nullptr;
    float atlasU = 0;
    float atlasV = 0;
    uint16_t color = 0;  // RGB 5:6:5
};

// The quadrant codes of a corner mask (bit 0 top-left, 1 top-right, 2
// bottom-left, 3 bottom-right): quadrant 0..3 of the tile, plus
// TRN_TILE_TURNED when it is taken turned by 180 degrees. second is -1 when
// the mask needs one code only.
struct TrnTileMaskCodes {
    int32_t first;
    int32_t second;
};
TrnTileMaskCodes TrnTileGetMaskCodes(uint32_t mask);

// Converts a delivered tile image (DXT3, 256 x 256, in any format the image
// reader takes) into a tile file. False, with out empty, for anything else.
bool TrnTileConvert(uint32_t bytes, const uint8_t data[], TArray<uint8_t>* out);

// Whether bytes end in a converted tile file's trailer (anything else is a
// raw tile image).
bool TrnTileIsConverted(uint32_t bytes, const uint8_t data[]);
// Loads a tile file's bytes into the record; a raw tile is converted first
// and its converted bytes left in *converted (emptied otherwise). False,
// with the record the solid white tile, for bytes that make no tile.
bool TrnTileLoadMemory(TrnTexTile* tile, uint32_t bytes, const uint8_t data[], TArray<uint8_t>* converted);
// Loads the tile file at path (a file-id path or a disk path) into the
// record, converting a raw tile first and writing the converted bytes back
// over it. False, with the record the solid white tile, when the file is
// missing or malformed.
bool TrnTileLoad(TrnTexTile* tile, const char16_t path[]);

// Constructs a tile record named name. With fileIdsOnly (the tiles of a map
// loaded by file id) a name that is not a file-id path is refused. A tile
// that does not load becomes the solid white tile with a log line.
void TrnTileInit(TrnTexTile* tile, const char16_t name[], bool fileIdsOnly);
// The record named "SolidWhite": every texel white, average colour 0xFFFF.
void TrnTileInitSolid(TrnTexTile* tile);
void TrnTileFree(TrnTexTile* tile);
