// The texture manager's tiles: the registry of tile records by name, the
// tile list by tile id (the terrain's texture path list in order), the
// tiles' average colours, the atlas layout they are placed in and the
// atlas image: each tile's 256 x 256 image in its slot, the transparent
// blank tile in slot 0.
#pragma once

#include "Engine/Map/Terrain/TrnTexAtlas.h"
#include "Engine/Map/Terrain/TrnTile.h"

#include <cstdint>

#include <memory>
#include <string>
#include <vector>

constexpr uint32_t TRN_ATLAS_LEVELS = 6;

struct TrnTexTiles {
    std::vector<std::unique_ptr<TrnTexTile>> registry;
    std::vector<TrnTexTile*> list;  // by tile id
    std::vector<uint16_t> colors;   // by tile id
    TrnTexAtlas atlas;
    // DXT3, (256 X) x (256 Y) texels, TRN_ATLAS_LEVELS levels, until the
    // texture takes it.
    ImgLevelTable atlasImage = nullptr;
    std::unique_ptr<TrnTexTile> solid;  // ids the atlas cannot hold, and ids past the list
};

// Builds the tile list from the texture names (no names: one solid white
// tile). fileIdsOnly: the map was loaded by file id, so its tiles must be
// named by file id. Names past the atlas's MAP_TILE_MAX_COUNT draw solid
// white, with one log line.
void TrnTexTilesSet(TrnTexTiles* tiles, const std::vector<std::u16string>& names, bool fileIdsOnly);
void TrnTexTilesFree(TrnTexTiles* tiles);
// The record of a tile id; the solid white tile for an id the list lacks.
const TrnTexTile* TrnTexTilesGet(const TrnTexTiles& tiles, uint32_t tileId);
// The atlas image's size in texels.
Coord2u TrnTexTilesAtlasDims(const TrnTexTiles& tiles);
