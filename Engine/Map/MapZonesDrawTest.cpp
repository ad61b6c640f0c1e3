// Ground-cover clusters made on the OpenGL ES device off screen: a piece
// whose model cannot be loaded gets the built-in quad and a white cell of
// its own in the atlas, every 4 x 4 block of level-0 chunks holding pieces
// becomes one merged model, and the clusters fade out at the end of the
// level-0 reach.
#include "Engine/Map/Zones/ZnApi.h"
#include "Engine/Map/Zones/ZnCluster.h"
#include "Engine/Map/Zones/ZnDraw.h"
#include "Engine/Map/Zones/ZnTestUtil.h"

#include "Engine/Gr/Gles3/GlPictureTestUtil.h"
#include "Engine/Gr/GrGeoset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

constexpr uint32_t kSize = 64;

class MapZonesDrawTest : public GlPictureTest {
protected:
    MapZonesDrawTest() : GlPictureTest(kSize, kSize, "HM_MAP_ZONES_DRAW_DUMP") {}
};

TEST_F(MapZonesDrawTest, AnUnloadablePieceIsTheQuadInAWhiteCellOfItsOwn) {
    ZnTestPayload p;
    p.defs[0].entries[0].size = 4;  // ground cover
    p.defs[0].entries[0].variants = {u"missing-tuft.mdl"};
    p.textureNames = {0};
    p.textureCodes = {2};  // 16 x 16
    ZnTestZone z;
    z.vertices = ZnTestRect(-1000, -1000, 1000, 1000);
    p.zones.push_back(z);
    const MathRect rect = {-6144, -6144, 6144, 6144};
    const std::vector<uint8_t> stripped = ZnTestWriteStripped(p);
    TArray<uint8_t> bloated;
    ASSERT_TRUE(ZnBloat(rect, 0, uint32_t(stripped.size()), stripped.data(), &bloated));
    const std::u16string names = ZnTestNames(p);
    IZones* zones = ZnImport(rect, 0, bloated.Count(), bloated.Ptr(), names.c_str());
    ASSERT_TRUE(zones);
    ZnUpdateView(zones, {0, 0, -100}, {100, 0, 0});

    const ZnGroundCover& g = zones->map.groundCover;
    ASSERT_TRUE(g.atlas);
    ASSERT_TRUE(g.material);
    ASSERT_EQ(g.pieces.size(), 2u);
    ASSERT_TRUE(g.pieces[1].geoset);
    EXPECT_EQ(GrGeosetLookup(g.pieces[1].geoset)->m_data->vertexCount, 4u);
    // One 16 x 16 cell fills a 16 x 16 atlas.
    EXPECT_EQ(g.pieces[1].u[0], 1.0f);
    EXPECT_EQ(g.pieces[1].u[2], 0.0f);
    EXPECT_EQ(g.pieces[1].v[1], 1.0f);
    EXPECT_EQ(g.pieces[1].v[2], 0.0f);

    // The zone's 2000 x 2000 units hold whole blocks of 384 units around the
    // eye, each one model.
    ASSERT_FALSE(g.visible[0].empty());
    std::set<HGrModel> models;
    for (const ZnCluster* c : g.visible[0])
        models.insert(c->model);
    EXPECT_EQ(models.size(), g.visible[0].size());
    std::vector<HGrModel> list;
    ZnGatherModels(zones, 0, 0.1f, 0, 1, &list);
    EXPECT_EQ(list.size(), g.visible[0].size());

    // From far away every cluster of the grid has faded out, and off the
    // map the grid and its clusters are gone.
    const float reach = float(zones->map.levels[0].K - 1) * 96.0f;
    ZnUpdateView(zones, {reach + 1200, 0, -100}, {reach + 1300, 0, 0});
    list.clear();
    ZnGatherModels(zones, 0, 0.1f, 0, 2, &list);
    for (const ZnCluster* c : g.visible[0]) {
        const float d = std::hypot(c->cx - (reach + 1200), c->cy);
        EXPECT_EQ(c->alpha == 0, d >= reach) << d;
    }
    ZnUpdateView(zones, {1e6f, 1e6f, 0}, {1e6f + 1, 1e6f, 0});
    EXPECT_TRUE(g.clusters.empty());
    ZnDestroy(zones);
}

// The visibility bit of one 384-unit block (level 1 of the pyramid, rows
// counting down from the window's top) shows that block's cluster and no
// other: the block of chunks 0 .. 3 in x and y, world [0, 384) on both axes.
TEST_F(MapZonesDrawTest, AClusterTakesTheBitOfItsOwnBlock) {
    ZnTestPayload p;
    p.defs[0].entries[0].size = 4;
    p.defs[0].entries[0].variants = {u"missing-tuft.mdl"};
    p.textureNames = {0};
    p.textureCodes = {2};
    ZnTestZone z;
    z.vertices = ZnTestRect(-1000, -1000, 1000, 1000);
    p.zones.push_back(z);
    const MathRect rect = {-6144, -6144, 6144, 6144};
    const std::vector<uint8_t> stripped = ZnTestWriteStripped(p);
    TArray<uint8_t> bloated;
    ASSERT_TRUE(ZnBloat(rect, 0, uint32_t(stripped.size()), stripped.data(), &bloated));
    const std::u16string names = ZnTestNames(p);
    IZones* zones = ZnImport(rect, 0, bloated.Count(), bloated.Ptr(), names.c_str());
    ASSERT_TRUE(zones);
    // The point (192, 192) lies in 96-unit cell column (192 + 6144) / 96 = 66
    // and row (6144 - 192) / 96 = 62 (rounded down); the window starts 12 map
    // chunks (384 cells) west and north of the eye's map chunk 2, at cell -320;
    // a level-1 bit covers 4 x 4 cells: column (66 + 320) / 4 = 96, row
    // (62 + 320) / 4 = 95.
    std::vector<uint32_t> bits(200 * 7, 0);
    bits[95 * 7 + 96 / 32] |= 1u << (96 % 32);
    ZnVisLevels vis;
    for (uint32_t level = 0; level < ZN_VIS_LEVELS; ++level) {
        vis.wordsPerRow[level] = ((400u >> level) + 31) >> 5;
        vis.side[level] = 400u >> level;
    }
    vis.bits[0][1] = bits.data();
    ZnUpdateView(zones, {1, -1, -100}, {100, 0, 0}, &vis);
    const ZnGroundCover& g = zones->map.groundCover;
    ASSERT_EQ(g.visible[0].size(), 1u);
    EXPECT_EQ(g.visible[0][0]->cx, 192.0f);
    EXPECT_EQ(g.visible[0][0]->cy, 192.0f);
    ZnDestroy(zones);
}

// A cell size outside what the atlas takes (code 15, 2048 x 1024) counts as
// 8 x 8: the piece's atlas rows span that 8 x 8 cell of the 16 x 8 atlas.
TEST_F(MapZonesDrawTest, APieceOfAnInvalidSizeSamplesItsEightByEightCell) {
    ZnTestPayload p;
    p.defs[0].entries[0].size = 4;
    p.defs[0].entries[0].variants = {u"missing-tuft.mdl"};
    p.textureNames = {0};
    p.textureCodes = {15};
    ZnTestZone z;
    z.vertices = ZnTestRect(-1000, -1000, 1000, 1000);
    p.zones.push_back(z);
    const MathRect rect = {-6144, -6144, 6144, 6144};
    const std::vector<uint8_t> stripped = ZnTestWriteStripped(p);
    TArray<uint8_t> bloated;
    ASSERT_TRUE(ZnBloat(rect, 0, uint32_t(stripped.size()), stripped.data(), &bloated));
    const std::u16string names = ZnTestNames(p);
    IZones* zones = ZnImport(rect, 0, bloated.Count(), bloated.Ptr(), names.c_str());
    ASSERT_TRUE(zones);
    ZnUpdateView(zones, {1, -1, -100}, {100, 0, 0});
    const ZnGroundCover& g = zones->map.groundCover;
    ASSERT_EQ(g.pieces.size(), 2u);
    EXPECT_EQ(g.pieces[1].u[0], 0.5f);  // 8 of 16
    EXPECT_EQ(g.pieces[1].v[1], 1.0f);  // 8 of 8
    ZnDestroy(zones);
}

}  // namespace
