// Cutting a local map's picture into DXT1 tiles (see GmMapPicture.h).
#include "Game/Ui/Game/Map/GmMapPicture.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t TILE_BLOCKS = GM_MAP_PICTURE_TILE / 4;
// DXT1 packs each 4 x 4 texel block into 8 bytes.
constexpr uint32_t BLOCK_BYTES = 8;

}  // namespace

Coord2u GmMapPictureGrid(Coord2u dims) {
    return {(dims.x + GM_MAP_PICTURE_TILE - 1) / GM_MAP_PICTURE_TILE,
            (dims.y + GM_MAP_PICTURE_TILE - 1) / GM_MAP_PICTURE_TILE};
}

void GmMapPictureTile(const uint8_t* blocks, Coord2u dims, uint32_t col, uint32_t row, uint8_t* tile) {
    // The sides are widened before 3 is added, so the rounding up cannot wrap.
    const uint64_t blockCols = (uint64_t(dims.x) + 3) / 4, blockRows = (uint64_t(dims.y) + 3) / 4;
    const uint64_t firstCol = uint64_t(col) * TILE_BLOCKS, firstRow = uint64_t(row) * TILE_BLOCKS;
    memset(tile, 0, GM_MAP_PICTURE_TILE_BYTES);
    // Without this exit blockCols - firstCol would wrap below zero; the tile stays all zero
    // instead.
    if (firstCol >= blockCols)
        return;
    // A picture 300 wide has 75 block columns, so tile column 1 starts at 64 and takes 11.
    const uint64_t count = std::min<uint64_t>(TILE_BLOCKS, blockCols - firstCol);
    for (uint32_t r = 0; r < TILE_BLOCKS && firstRow + r < blockRows; ++r)
        memcpy(tile + size_t(r) * TILE_BLOCKS * BLOCK_BYTES,
               blocks + size_t((firstRow + r) * blockCols + firstCol) * BLOCK_BYTES, size_t(count) * BLOCK_BYTES);
}
