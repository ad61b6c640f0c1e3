// The atlas layout, the tile list's slots and the cells' texture coordinates.
#include "Engine/Map/Terrain/TrnTexAtlas.h"

#include "Engine/Map/Terrain/TrnTexTiles.h"
#include "Engine/Map/Terrain/TrnTile.h"

#include <gtest/gtest.h>

namespace {

TEST(TrnTexAtlas, SlotsForTileCounts) {
    struct Case {
        uint32_t count, x, y;
    };
    const Case kCases[] = {{1, 2, 1}, {3, 2, 2}, {4, 4, 2}, {5, 4, 2}, {7, 4, 2}, {8, 4, 4}, {63, 8, 8}};
    for (const Case& c : kCases) {
        TrnTexAtlas atlas;
        TrnTexAtlasInit(&atlas, c.count);
        EXPECT_EQ(atlas.m_tileDims[0], c.x) << c.count;
        EXPECT_EQ(atlas.m_tileDims[1], c.y) << c.count;
        // The blank tile took slot 0.
        EXPECT_EQ(atlas.m_advTilePos[0], 1u);
        EXPECT_FLOAT_EQ(atlas.blankCentre[0], 0.5f / float(c.x));
    }
}

TEST(TrnTexAtlas, OriginsOfThreeTiles) {
    TrnTexAtlas atlas;
    TrnTexAtlasInit(&atlas, 3);
    const float kOrigins[3][2] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 0.5f}};
    const uint32_t kTexels[3][2] = {{256, 0}, {0, 256}, {256, 256}};
    for (int i = 0; i < 3; ++i) {
        float origin[2];
        uint32_t texel[2];
        TrnTexAtlasAdd(&atlas, origin, texel);
        EXPECT_FLOAT_EQ(origin[0], kOrigins[i][0]) << i;
        EXPECT_FLOAT_EQ(origin[1], kOrigins[i][1]) << i;
        EXPECT_EQ(texel[0], kTexels[i][0]);
        EXPECT_EQ(texel[1], kTexels[i][1]);
    }
}

TEST(TrnTexAtlas, SixtyThreeTilesFillEightByEight) {
    TrnTexAtlas atlas;
    TrnTexAtlasInit(&atlas, 63);
    float origin[2];
    uint32_t texel[2];
    for (int i = 0; i < 63; ++i)
        TrnTexAtlasAdd(&atlas, origin, texel);
    EXPECT_FLOAT_EQ(origin[0], 7.0f / 8);
    EXPECT_FLOAT_EQ(origin[1], 7.0f / 8);
    EXPECT_EQ(texel[0], 7u * 256);
    EXPECT_EQ(atlas.m_advTilePos[1], 8u) << "every slot taken";
}

TEST(TrnTexAtlas, LayerCoordinates) {
    TrnTexAtlas atlas;
    TrnTexAtlasInit(&atlas, 3);  // 2 x 2 slots of 256: a texel is 1/512
    const float origin[2] = {0.5f, 0};
    const float t = 1.0f / 512, span = 0.25f - 17 * t;
    float uv[4][2];
    // Quadrant 3 unturned: its window starts 8.5 texels into the quadrant.
    TrnTexAtlasLayerUv(atlas, 5 | 3 << 16, origin, uv);
    EXPECT_FLOAT_EQ(uv[0][0], 0.5f + 8.5f * t + 0.25f);
    EXPECT_FLOAT_EQ(uv[0][1], 8.5f * t + 0.25f);
    EXPECT_FLOAT_EQ(uv[3][0], uv[0][0] + span);
    EXPECT_FLOAT_EQ(uv[3][1], uv[0][1] + span);
    EXPECT_FLOAT_EQ(uv[1][1], uv[0][1]);
    // Turned, the corners swap diagonally.
    float turned[4][2];
    TrnTexAtlasLayerUv(atlas, 5 | (0x8000 | 3) << 16, origin, turned);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(turned[i][0], uv[3 - i][0]);
        EXPECT_FLOAT_EQ(turned[i][1], uv[3 - i][1]);
    }
    // No layer: the blank tile's centre and one texel on.
    TrnTexAtlasLayerUv(atlas, TRN_LAYER_NONE, origin, uv);
    EXPECT_FLOAT_EQ(uv[0][0], 0.25f);
    EXPECT_FLOAT_EQ(uv[3][0], 0.25f + t);
    EXPECT_FLOAT_EQ(uv[3][1], 0.25f + t);
}

TEST(TrnTexTiles, NoNamesGiveTheSolidTile) {
    TrnTexTiles tiles;
    TrnTexTilesSet(&tiles, {}, true);
    ASSERT_EQ(tiles.list.size(), 1u);
    EXPECT_EQ(tiles.list[0]->name, u"SolidWhite");
    EXPECT_EQ(tiles.colors[0], 0xFFFF);
    EXPECT_FLOAT_EQ(tiles.list[0]->atlasU, 0.5f);
    EXPECT_EQ(TrnTexTilesGet(tiles, 9), tiles.solid.get());
    TrnTexTilesFree(&tiles);
}

TEST(TrnTexTiles, TilesPastTheAtlasDrawSolidWhite) {
    std::vector<std::u16string> names;
    for (uint32_t i = 0; i < 64; ++i)
        names.push_back(u"missing-" + std::u16string(1, char16_t(u'0' + i / 10)) + char16_t(u'0' + i % 10));
    TrnTexTiles tiles;
    TrnTexTilesSet(&tiles, names, false);
    ASSERT_EQ(tiles.list.size(), 64u);
    EXPECT_NE(tiles.list[0], tiles.solid.get());
    EXPECT_EQ(tiles.list[63], tiles.solid.get());
    // The solid tile takes the last slot.
    EXPECT_FLOAT_EQ(tiles.solid->atlasU, 7.0f / 8);
    EXPECT_FLOAT_EQ(tiles.solid->atlasV, 7.0f / 8);
    EXPECT_FLOAT_EQ(tiles.list[0]->atlasU, 1.0f / 8);
    TrnTexTilesFree(&tiles);
}

TEST(TrnTexTiles, ARepeatedNameSharesItsRecord) {
    TrnTexTiles tiles;
    TrnTexTilesSet(&tiles, {u"one", u"two", u"ONE"}, false);
    EXPECT_EQ(tiles.list[0], tiles.list[2]);
    EXPECT_NE(tiles.list[0], tiles.list[1]);
    EXPECT_EQ(tiles.registry.size(), 2u);
    TrnTexTilesFree(&tiles);
}

}  // namespace
