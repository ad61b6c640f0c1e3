// A local map's whole-map picture cut into 256 x 256 DXT1 tiles without
// decoding: each tile's blocks are copied row by row from the picture's,
// and the part of a tile past the picture's edge is zero. Kept apart from
// the picture layer so that pictures of any size are tested without frames.
#pragma once

#include "Engine/Gr/Img/ImgTypes.h"

#include <cstdint>

constexpr uint32_t GM_MAP_PICTURE_TILE = 256;
constexpr uint32_t GM_MAP_PICTURE_TILE_BYTES = (GM_MAP_PICTURE_TILE / 4) * (GM_MAP_PICTURE_TILE / 4) * 8;
// Pictures wider or taller than this are refused (a file's dimensions are
// hostile; 64 x 64 tiles is far beyond any map's picture).
constexpr uint32_t GM_MAP_PICTURE_MAX_SIDE = 16384;

// The tile grid of a picture: ceil(w / 256) x ceil(h / 256).
Coord2u GmMapPictureGrid(Coord2u dims);
// Fills tile (col, row) (GM_MAP_PICTURE_TILE_BYTES) from the picture's DXT1
// blocks, ceil(w / 4) a block row.
void GmMapPictureTile(const uint8_t* blocks, Coord2u dims, uint32_t col, uint32_t row, uint8_t* tile);
