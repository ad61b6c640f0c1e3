// The texture manager's tile registry and tile list.
#include "Engine/Map/Terrain/TrnTexTiles.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <algorithm>
#include <cstring>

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

constexpr uint32_t BLOCK_BYTES = 16;
// Fully transparent, colour 0x8410: what a cell's empty layers sample.
constexpr uint8_t kBlankBlock[BLOCK_BYTES] = {0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x84, 0x10, 0x84, 0, 0, 0, 0};

// Copies a slot's worth of each level (a 256 x 256 DXT3 image, or the blank
// block everywhere when image is null) to the slot at texel.
void BlitSlot(ImgLevelTable atlas, Coord2u atlasDims, const uint32_t texel[2], ImgLevelTable image) {
    for (uint32_t level = 0; level < TRN_ATLAS_LEVELS; ++level) {
        const uint32_t slotBlocks = (TRN_ATLAS_SLOT_TEXELS >> level) / 4;
        const uint32_t atlasPitch = ((atlasDims.x >> level) / 4) * BLOCK_BYTES;
        const uint32_t x0 = (texel[0] >> level) / 4, y0 = (texel[1] >> level) / 4;
        for (uint32_t row = 0; row < slotBlocks; ++row) {
            uint8_t* dst = atlas[level] + size_t(y0 + row) * atlasPitch + size_t(x0) * BLOCK_BYTES;
            if (image) {
                memcpy(dst, image[level] + size_t(row) * slotBlocks * BLOCK_BYTES, slotBlocks * BLOCK_BYTES);
            } else {
                for (uint32_t col = 0; col < slotBlocks; ++col)
                    memcpy(dst + col * BLOCK_BYTES, kBlankBlock, BLOCK_BYTES);
            }
        }
    }
}

}  // namespace

Coord2u TrnTexTilesAtlasDims(const TrnTexTiles& tiles) {
    return {tiles.atlas.m_tileDims[0] * TRN_ATLAS_SLOT_TEXELS, tiles.atlas.m_tileDims[1] * TRN_ATLAS_SLOT_TEXELS};
}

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
    GrImageFree(tiles->atlasImage);
    const Coord2u atlasDims = TrnTexTilesAtlasDims(*tiles);
    tiles->atlasImage = GrImageAlloc(GR_FORMAT_DXT3, atlasDims, TRN_ATLAS_LEVELS, nullptr);
    const uint32_t blankSlot[2] = {0, 0};
    BlitSlot(tiles->atlasImage, atlasDims, blankSlot, nullptr);
    tiles->list.assign(count ? count : 1, tiles->solid.get());
    tiles->colors.assign(count ? count : 1, 0xFFFF);
    auto place = [tiles, atlasDims](TrnTexTile* tile) {
        uint32_t texel[2];
        float origin[2];
        TrnTexAtlasAdd(&tiles->atlas, origin, texel);
        tile->atlasU = origin[0];
        tile->atlasV = origin[1];
        BlitSlot(tiles->atlasImage, atlasDims, texel, tile->highDetail);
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
    // The slots no tile took hold the blank tile too: the texture's smaller
    // levels are made from the larger ones, so whatever lies in a spare slot
    // would bleed into its neighbours' far levels.
    const TrnTexAtlas& a = tiles->atlas;
    for (uint32_t y = a.m_advTilePos[1]; y < a.m_tileDims[1]; ++y)
        for (uint32_t x = y == a.m_advTilePos[1] ? a.m_advTilePos[0] : 0; x < a.m_tileDims[0]; ++x) {
            const uint32_t texel[2] = {x * TRN_ATLAS_SLOT_TEXELS, y * TRN_ATLAS_SLOT_TEXELS};
            BlitSlot(tiles->atlasImage, atlasDims, texel, nullptr);
        }
}

void TrnTexTilesFree(TrnTexTiles* tiles) {
    for (auto& tile : tiles->registry)
        TrnTileFree(tile.get());
    tiles->registry.clear();
    tiles->list.clear();
    tiles->colors.clear();
    GrImageFree(tiles->atlasImage);
    tiles->atlasImage = nullptr;
    if (tiles->solid)
        TrnTileFree(tiles->solid.get());
    tiles->solid.reset();
}

const TrnTexTile* TrnTexTilesGet(const TrnTexTiles& tiles, uint32_t tileId) {
    return tileId < tiles.list.size() ? tiles.list[tileId] : tiles.solid.get();
}
