// The high-detail tile atlas layout and cell texture coordinates.
#include "Engine/Map/Terrain/TrnTexAtlas.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Map/Terrain/TrnTile.h"

#include <bit>

void TrnTexAtlasInit(TrnTexAtlas* atlas, uint32_t count) {
    ASSERTMSG(count <= MAP_TILE_MAX_COUNT, "count <= MAP_TILE_MAX_COUNT");
    const uint32_t g = std::bit_ceil(count + 1);
    const uint32_t h = uint32_t(std::countr_zero(g));
    const uint32_t dims[2] = {1u << (h - h / 2), 1u << (h / 2)};
    *atlas = TrnTexAtlas{};
    for (uint32_t i = 0; i < 2; ++i) {
        const float n = float(dims[i]);
        atlas->m_tileDims[i] = dims[i];
        atlas->slotSize[i] = 1.0f / n;
        atlas->texelSize[i] = 1.0f / (float(TRN_ATLAS_SLOT_TEXELS) * n);
        atlas->cellSpan[i] = 0.5f / n - 17.0f / (float(TRN_ATLAS_SLOT_TEXELS) * n);
        atlas->blankCentre[i] = 0.5f / n;
    }
    for (uint32_t q = 0; q < 4; ++q) {
        atlas->quadrantOffset[q][0] = 8.5f * atlas->texelSize[0] + float(q & 1) * 0.5f * atlas->slotSize[0];
        atlas->quadrantOffset[q][1] = 8.5f * atlas->texelSize[1] + float(q >> 1) * 0.5f * atlas->slotSize[1];
    }
    float origin[2];
    uint32_t texel[2];
    TrnTexAtlasAdd(atlas, origin, texel);  // the blank tile
}

void TrnTexAtlasAdd(TrnTexAtlas* atlas, float origin[2], uint32_t texel[2]) {
    ASSERTMSG(atlas->m_advTilePos[0] < atlas->m_tileDims[0], "m_advTilePos.x < m_tileDims.x");
    ASSERTMSG(atlas->m_advTilePos[1] < atlas->m_tileDims[1], "m_advTilePos.y < m_tileDims.y");
    origin[0] = atlas->cursor[0];
    origin[1] = atlas->cursor[1];
    texel[0] = atlas->m_advTilePos[0] * TRN_ATLAS_SLOT_TEXELS;
    texel[1] = atlas->m_advTilePos[1] * TRN_ATLAS_SLOT_TEXELS;
    atlas->cursor[0] += atlas->slotSize[0];
    if (++atlas->m_advTilePos[0] == atlas->m_tileDims[0]) {
        atlas->m_advTilePos[0] = 0;
        atlas->cursor[0] = 0;
        ++atlas->m_advTilePos[1];
        atlas->cursor[1] += atlas->slotSize[1];
    }
}

void TrnTexAtlasLayerUv(const TrnTexAtlas& atlas, uint32_t entry, const float origin[2], float uv[4][2]) {
    if (entry >> 16 == 0xFFFF) {
        // The transparent blank tile.
        const float cu = atlas.blankCentre[0], cv = atlas.blankCentre[1];
        const float du = atlas.texelSize[0], dv = atlas.texelSize[1];
        const float blank[4][2] = {{cu, cv}, {cu + du, cv}, {cu, cv + dv}, {cu + du, cv + dv}};
        for (uint32_t i = 0; i < 4; ++i)
            uv[i][0] = blank[i][0], uv[i][1] = blank[i][1];
        return;
    }
    const uint32_t code = entry >> 16;
    const float* q = atlas.quadrantOffset[code & 3];
    const float bu = origin[0] + q[0], bv = origin[1] + q[1];
    const float su = atlas.cellSpan[0], sv = atlas.cellSpan[1];
    const float plain[4][2] = {{bu, bv}, {bu + su, bv}, {bu, bv + sv}, {bu + su, bv + sv}};
    const bool turned = code & TRN_TILE_TURNED;
    for (uint32_t i = 0; i < 4; ++i) {
        const float* p = plain[turned ? 3 - i : i];
        uv[i][0] = p[0];
        uv[i][1] = p[1];
    }
}
