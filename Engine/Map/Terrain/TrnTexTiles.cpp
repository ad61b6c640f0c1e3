// The texture manager's tile registry and tile list.
#include "Engine/Map/Terrain/TrnTexTiles.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

#include <algorithm>

namespace {

TrnTexTile* Register(TrnTexTiles* tiles, std::unique_ptr<TrnTexTile> tile) {
    tiles->registry.push_back(std::move(tile));
    return tiles->registry.back().get();
}

TrnTexTile* Find(const TrnTexTiles& tiles, const std::u16string& name) {
    for (const auto& tile : tiles.registry)
        if (!StrCmpI(tile->name.c_str(), name.c_str()))
            return tile.get();
    return nullptr;
}

}  // namespace

void TrnTexTilesSet(TrnTexTiles* tiles, const std::vector<std::u16string>& names, bool fileIdsOnly) {
    if (!tiles->solid) {
        tiles->solid = std::make_unique<TrnTexTile>();
        TrnTileInitSolid(tiles->solid.get());
    }
    const uint32_t count = uint32_t(names.size());
    // Past the atlas's size its last slot holds the solid tile, which every
    // id from there on draws.
    const bool over = count > MAP_TILE_MAX_COUNT;
    const uint32_t placed = over ? MAP_TILE_MAX_COUNT - 1 : count;
    if (over)
        LOG_ONCE(LOG_ERROR, "Terrain: %u textures, but the atlas holds %u; the rest draw solid white", count,
                 MAP_TILE_MAX_COUNT);
    TrnTexAtlasInit(&tiles->atlas, placed ? placed + (over ? 1 : 0) : 1);
    tiles->list.assign(count ? count : 1, tiles->solid.get());
    tiles->colors.assign(count ? count : 1, 0xFFFF);
    auto place = [tiles](TrnTexTile* tile) {
        uint32_t texel[2];
        float origin[2];
        TrnTexAtlasAdd(&tiles->atlas, origin, texel);
        tile->atlasU = origin[0];
        tile->atlasV = origin[1];
    };
    std::vector<TrnTexTile*> placedNow;
    for (uint32_t id = 0; id < placed; ++id) {
        // A name used again (in any case) shares its record.
        TrnTexTile* tile = Find(*tiles, names[id]);
        if (!tile) {
            auto made = std::make_unique<TrnTexTile>();
            TrnTileInit(made.get(), names[id].c_str(), fileIdsOnly);
            tile = Register(tiles, std::move(made));
        }
        if (std::find(placedNow.begin(), placedNow.end(), tile) == placedNow.end()) {
            place(tile);
            placedNow.push_back(tile);
        }
        tiles->list[id] = tile;
        tiles->colors[id] = tile->color;
    }
    if (!count || over)
        place(tiles->solid.get());
}

void TrnTexTilesFree(TrnTexTiles* tiles) {
    for (auto& tile : tiles->registry)
        TrnTileFree(tile.get());
    tiles->registry.clear();
    tiles->list.clear();
    tiles->colors.clear();
    if (tiles->solid)
        TrnTileFree(tiles->solid.get());
    tiles->solid.reset();
}

const TrnTexTile* TrnTexTilesGet(const TrnTexTiles& tiles, uint32_t tileId) {
    return tileId < tiles.list.size() ? tiles.list[tileId] : tiles.solid.get();
}
