// Map-level entry points: cube maps without a map, the path checks and the
// pathing map's resampling and size limits.
#include "Engine/Map/MapOps.h"

#include "Engine/Map/Map.h"
#include "Engine/Map/Terrain/TrnPrefs.h"

#include "Base/Rtl/LogTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

TEST(MapOps, CubeMapGetFirstWithoutAMapIsNull) {
    ASSERT_FALSE(MapIsCreated());
    EXPECT_EQ(MapCubeMapGetFirst(1), nullptr);
}

TEST(MapOps, PathCheckAsksThePathDataWhenItHasOne) {
    ASSERT_TRUE(MapCreate(MAP_NULL_NAME, nullptr, 0));
    EXPECT_TRUE(MapPathCheck());
    MapData* map = MapGetCurrent();
    static int busy;
    const MapPathHooks hooks = {nullptr, [](const MapPathData*) { return busy == 0; }, nullptr};
    MapSetPathHooks(&hooks);
    MapPathData* const own = map->path;
    map->path = reinterpret_cast<MapPathData*>(map);  // any non-null path data
    busy = 1;
    EXPECT_FALSE(MapPathCheck());
    busy = 0;
    EXPECT_TRUE(MapPathCheck());
    map->path = own;
    MapSetPathHooks(nullptr);
    MapDestroy();
}

TEST(MapOps, OccluderDebugSaysItIsNotAvailable) {
    LogQueue* log = LogQueueCreate(0);
    MapOccluderDebug();
    const std::vector<std::string> lines = TestLogTake(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Occlusion plane rendering is only enabled for Dev. build versions."), std::string::npos);
    LogQueueDestroy(log);
}

TEST(MapOps, PathingToggleWithoutPathDataStaysHidden) {
    ASSERT_TRUE(MapCreate(MAP_NULL_NAME, nullptr, 0));
    MapTogglePathingTexture();
    EXPECT_EQ(MapGetCurrent()->pathingShown, 0u);
    EXPECT_FALSE(TrnPathingShown());
    EXPECT_EQ(TrnGetPathingTexture(), nullptr);
    MapDestroy();
}

TEST(MapPathTexture, EqualDimsMarkBlockedTilesFully) {
    const uint8_t tiles[4 * 2] = {0, 1, 0, 0, 9, 0, 0, 255};
    uint16_t out[8];
    MapPathTextureResample(4, 2, tiles, 4, 2, out);
    const uint16_t expect[8] = {0, 0x7800, 0, 0, 0x7800, 0, 0, 0x7800};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out[i], expect[i]) << i;
}

// The share of destination texel (x, y) covered by blocked tiles, as exact
// areas in double precision.
double CoveredShare(uint32_t w, uint32_t h, const uint8_t* tiles, uint32_t W, uint32_t H, uint32_t x, uint32_t y) {
    const double x0 = double(x) * w / W, x1 = double(x + 1) * w / W;
    const double y0 = double(y) * h / H, y1 = double(y + 1) * h / H;
    double covered = 0;
    for (uint32_t ty = 0; ty < h; ++ty)
        for (uint32_t tx = 0; tx < w; ++tx) {
            const double ox = std::max(0.0, std::min(x1, tx + 1.0) - std::max(x0, double(tx)));
            const double oy = std::max(0.0, std::min(y1, ty + 1.0) - std::max(y0, double(ty)));
            if (tiles[ty * w + tx])
                covered += ox * oy;
        }
    return covered / ((x1 - x0) * (y1 - y0));
}

TEST(MapPathTexture, ThreeByFiveIntoFourByEightByHand) {
    // Blocked: the middle column and the top-left tile.
    const uint8_t tiles[5][3] = {{1, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    uint16_t out[8][4];
    MapPathTextureResample(3, 5, &tiles[0][0], 4, 8, &out[0][0]);
    // Texel (0, 0) lies inside the blocked top-left tile; texel (3, 7) in
    // the open right column.
    EXPECT_EQ(out[0][0], 0x7800);
    EXPECT_EQ(out[7][3], 0);
    // Texel (1, 2) spans x 0.75..1.5 (a third of tile 0, two thirds of tile
    // 1) and y 1.25..1.875 (row 1 only): two thirds blocked, 10 of 15.
    EXPECT_EQ(out[2][1], 10 << 11);
    // Texel (2, 5) spans x 1.5..2.25: two thirds in the blocked column.
    EXPECT_EQ(out[5][2], 10 << 11);
    // Texel (0, 1) spans x 0..0.75 in tile 0 and y 0.625..1.25: 0.6 of it in
    // the blocked row 0, 0.4 in the open row 1: 9 of 15.
    EXPECT_EQ(out[1][0], 9 << 11);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 4; ++x) {
            const double share = CoveredShare(3, 5, &tiles[0][0], 4, 8, x, y);
            EXPECT_NEAR(out[y][x] >> 11, share * 15, 0.8) << x << "," << y;
            EXPECT_EQ(out[y][x] & ~0x7800, 0) << x << "," << y;
        }
}

TEST(MapPathTexture, RandomMapsAgreeWithExactAreas) {
    std::mt19937 rng(78);
    for (int round = 0; round < 40; ++round) {
        const uint32_t w = 1 + rng() % 20, h = 1 + rng() % 20;
        uint32_t W = 0, H = 0;
        ASSERT_TRUE(MapPathTextureDims(w, h, 4096, 4096, &W, &H));
        std::vector<uint8_t> tiles(w * h);
        for (uint8_t& t : tiles)
            t = rng() % 3 == 0;
        std::vector<uint16_t> out(W * H);
        MapPathTextureResample(w, h, tiles.data(), W, H, out.data());
        for (uint32_t y = 0; y < H; ++y)
            for (uint32_t x = 0; x < W; ++x)
                ASSERT_NEAR(out[y * W + x] >> 11, CoveredShare(w, h, tiles.data(), W, H, x, y) * 15, 0.8)
                    << w << "x" << h << " at " << x << "," << y;
    }
}

TEST(MapPathTexture, DimsRoundUpAndRespectTheDevice) {
    struct Case {
        uint32_t w, h, maxW, maxH;
        bool ok;
        uint32_t W, H;
    };
    const Case kCases[] = {
        {3, 5, 4096, 4096, true, 8, 8},    {5, 3, 4096, 4096, true, 8, 4},  {64, 64, 4096, 4096, true, 64, 64},
        {100, 20, 128, 128, true, 128, 32}, {129, 1, 128, 128, false, 0, 0}, {1, 129, 256, 128, false, 0, 0},
        {0, 4, 4096, 4096, false, 0, 0},
    };
    LogQueue* log = LogQueueCreate(0);
    for (const Case& c : kCases) {
        uint32_t W = 0, H = 0;
        EXPECT_EQ(MapPathTextureDims(c.w, c.h, c.maxW, c.maxH, &W, &H), c.ok) << c.w << "x" << c.h;
        if (c.ok) {
            EXPECT_EQ(W, c.W);
            EXPECT_EQ(H, c.H);
        }
    }
    EXPECT_EQ(TestLogTake(log).size(), 3u);
    LogQueueDestroy(log);
}

}  // namespace
