// The visibility grid: level sizes, the window over the map, when the
// horizon is swept again, the pyramid, the frustum clip, and the sweep
// against a brute-force march over random height fields.
#include "Engine/Map/MapVis.h"

#include "Engine/Map/Map.h"

#include <embree3/rtcore.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

// The test's height field: a function of the cell (column from the map's
// left edge, row down from its top edge).
std::function<float(uint32_t, uint32_t)> g_height;

void Heights(uint32_t cellX, uint32_t cellY, float out[MAP_VIS_CHUNK_SAMPLES * MAP_VIS_CHUNK_SAMPLES]) {
    for (uint32_t r = 0; r < MAP_VIS_CHUNK_SAMPLES; ++r)
        for (uint32_t c = 0; c < MAP_VIS_CHUNK_SAMPLES; ++c)
            out[r * MAP_VIS_CHUNK_SAMPLES + c] = g_height ? g_height(cellX + c, cellY + r) : 0.0f;
}

void FullSpans(int32_t, GrCullRange out[MAP_CY]) {
    for (uint32_t i = 0; i < MAP_CY; ++i)
        out[i] = {INT32_MIN / 2, INT32_MAX / 2};
}

bool LevelBit(uint32_t kind, uint32_t level, uint32_t x, uint32_t y) {
    const uint32_t* words = MapVisGetLevel(kind, level, nullptr);
    return (words[y * MapVisLevelWordsPerRow(level) + (x >> 5)] >> (x & 31)) & 1;
}

class MapVisTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_height = nullptr;
        const MapVisSources sources = {Heights, FullSpans};
        MapVisSetSources(&sources);
        ASSERT_TRUE(MapCreate(MAP_NULL_NAME, nullptr, 0));
    }
    void TearDown() override {
        MapDestroy();
        MapVisSetSources(nullptr);
        g_height = nullptr;
    }
    // Makes the current map chunksX x chunksY chunks from (0, 0).
    void SetMapChunks(uint32_t chunksX, uint32_t chunksY) {
        MapData* map = MapGetCurrent();
        map->params.x0 = 0;
        map->params.y0 = 0;
        map->params.x1 = 3072.0f * float(chunksX);
        map->params.y1 = 3072.0f * float(chunksY);
        MapVisReset();
    }
    // World position of a cell's centre.
    MathVec2 CellCentre(uint32_t col, uint32_t row) const {
        const MapParams& p = MapGetCurrent()->params;
        return {p.x0 + (float(col) + 0.5f) * 96.0f, p.y1 - (float(row) + 0.5f) * 96.0f};
    }
    void Update(float x, float y, float z, float water = INFINITY, bool* changed = nullptr, bool* waterVisible = nullptr) {
        bool c, w;
        MapVisUpdate(x, y, z, water, changed ? changed : &c, waterVisible ? waterVisible : &w);
    }
    // Rolling hills of random wave lengths and height over the whole map,
    // and the grid updated from a camera above cell (400, 400) somewhat
    // higher than the tallest hill.
    void RandomHillsUnderTheCamera(std::mt19937* rng) {
        const float fx = 0.02f + 0.08f * float((*rng)() % 100) / 100.0f;
        const float fy = 0.02f + 0.08f * float((*rng)() % 100) / 100.0f;
        const float amp = 200.0f + float((*rng)() % 800);
        g_height = [=](uint32_t x, uint32_t y) {
            return -amp * (1.0f + std::sin(float(x) * fx) * std::cos(float(y) * fy)) -
                   0.3f * amp * std::sin(float(x + 2 * y) * fx * 2.7f);
        };
        MapVisReset();
        const MathVec2 p = CellCentre(400, 400);
        const float z = -2.0f * amp - float((*rng)() % 400);
        Update(p.x, p.y, z);
    }
};

TEST_F(MapVisTest, LevelsHaveTheirExactSizes) {
    const uint32_t kWords[MAP_VIS_LEVELS] = {5200, 1400, 400, 100, 25};
    for (uint32_t kind = 0; kind < MAP_VIS_TYPES; ++kind)
        for (uint32_t level = 0; level < MAP_VIS_LEVELS; ++level) {
            const uint32_t* end = nullptr;
            const uint32_t* first = MapVisGetLevel(kind, level, &end);
            EXPECT_EQ(uint32_t(end - first), kWords[level]) << kind << " " << level;
        }
}

TEST_F(MapVisTest, AWindowNearTheMapsCornerIsWalledOffOutsideTheMap) {
    SetMapChunks(4, 3);
    const MathVec2 p = CellCentre(40, 20);  // chunk (1, 0)
    Update(p.x, p.y, -300);
    const MapVisState& s = MapVisGetState();
    EXPECT_EQ(s.originCol, (1 - 12) * 32);
    EXPECT_EQ(s.originRow, (0 - 12) * 32);
    EXPECT_EQ(s.intersection[0], 0u);
    EXPECT_EQ(s.intersection[1], 0u);
    EXPECT_EQ(s.intersection[2], 128u);
    EXPECT_EQ(s.intersection[3], 96u);
    EXPECT_EQ(s.cameraBlock[0], uint32_t(40 - s.originCol) / 2);
    float top, bottom;
    // The map's first block, a block off the map, and the border ring.
    const uint32_t bx = uint32_t(-s.originCol) / 2, by = uint32_t(-s.originRow) / 2;
    MapVisGetBlock(bx, by, &top, &bottom);
    EXPECT_EQ(top, -240.0f);
    EXPECT_EQ(bottom, 0.0f);
    MapVisGetBlock(bx - 1, by, &top, &bottom);
    EXPECT_EQ(top, -FLT_MAX);
    MapVisGetBlock(bx + 64, by, &top, &bottom);  // past the map's right edge
    EXPECT_EQ(bottom, -FLT_MAX);
    MapVisGetBlock(0, 200, &top, &bottom);
    EXPECT_EQ(top, -INFINITY);
    EXPECT_EQ(s.windowTop, -240.0f);
}

TEST_F(MapVisTest, ACameraOffTheMapIsClampedOntoIt) {
    SetMapChunks(2, 2);
    Update(-50000, 90000, -300);
    const MapVisState& s = MapVisGetState();
    // Clamped to the top-left corner: cell (0, 0).
    EXPECT_EQ(s.originCol, -12 * 32);
    EXPECT_EQ(s.originRow, -12 * 32);
    EXPECT_EQ(s.cameraBlock[0], 192u);
    EXPECT_EQ(s.cameraBlock[1], 192u);
}

TEST_F(MapVisTest, TheHorizonIsSweptAgainOnlyWhenTheCameraMovesABlockRisesOrTheWaterChanges) {
    SetMapChunks(2, 2);
    const MathVec2 p = CellCentre(20, 20);
    bool changed = false;
    Update(p.x, p.y, -300, INFINITY, &changed);
    EXPECT_TRUE(changed);
    const uint32_t sweeps = MapVisGetState().sweeps;
    struct Step {
        float dx, z, water;
        bool sweep;
    };
    const Step kSteps[] = {
        {0, -300, INFINITY, false},  // nothing moved
        {10, -300, INFINITY, false},  // within the block
        {10, -200, INFINITY, false},  // sinking keeps the sweep
        {10, -340, INFINITY, false},  // up to 50 above the last sweep's camera
        {10, -360, INFINITY, true},   // more than 50 above it
        {10 + 192, -360, INFINITY, true},  // the next block
        {10 + 192, -360, 100, true},       // the water level changed
        {10 + 192, -360, 100, false},
    };
    uint32_t expect = sweeps;
    for (const Step& step : kSteps) {
        Update(p.x + step.dx, p.y, step.z, step.water, &changed);
        expect += step.sweep;
        EXPECT_EQ(MapVisGetState().sweeps, expect) << step.dx << " " << step.z;
        EXPECT_EQ(changed, step.sweep);
    }
}

TEST_F(MapVisTest, ALineStillGoingDownAtTheMapsEdgeSeesWaterBeyondIt) {
    SetMapChunks(2, 2);  // flat ground, smaller than the window
    const MathVec2 p = CellCentre(32, 32);
    bool changed, water;
    Update(p.x, p.y, -2000, INFINITY, &changed, &water);
    EXPECT_TRUE(water);  // no block lies below the water level, yet water shows
    const MapVisState& s = MapVisGetState();
    const uint32_t wallX = uint32_t(64 - s.originCol) / 2;  // first block past the right edge
    EXPECT_TRUE(MapVisRawBit(MAP_VIS_TYPE_WATER, wallX, s.cameraBlock[1]));
    EXPECT_FALSE(MapVisRawBit(MAP_VIS_TYPE_TERRAIN, wallX, s.cameraBlock[1]));
    EXPECT_FALSE(MapVisRawBit(MAP_VIS_TYPE_WATER, wallX - 1, s.cameraBlock[1]));
    EXPECT_TRUE(MapVisRawBit(MAP_VIS_TYPE_TERRAIN, wallX - 1, s.cameraBlock[1]));
}

TEST_F(MapVisTest, WaterBitsFollowTheSightLineBelowTheWaterLevel) {
    SetMapChunks(4, 4);
    // A basin: ground sinks to 400 below zero ... clamped to 0 by the grid,
    // so the water level decides. With E = -100 (water 100 above zero),
    // every block's line that reaches below -100 sees water.
    const MathVec2 p = CellCentre(64, 64);
    bool changed, water;
    Update(p.x, p.y, -600, -100, &changed, &water);
    EXPECT_TRUE(water);
    const MapVisState& s = MapVisGetState();
    EXPECT_TRUE(MapVisRawBit(MAP_VIS_TYPE_WATER, s.cameraBlock[0] + 3, s.cameraBlock[1]));
    // Water far above the ground (E = 500 below zero): the lines stop at
    // the ground first.
    Update(p.x, p.y, -600, 500, &changed, &water);
    EXPECT_FALSE(MapVisRawBit(MAP_VIS_TYPE_WATER, s.cameraBlock[0] + 3, s.cameraBlock[1]));
}

TEST_F(MapVisTest, FrustumSpansClipLevelZero) {
    SetMapChunks(2, 2);
    const MathVec2 p = CellCentre(32, 32);
    Update(p.x, p.y, -2000);
    MapVisSetAllVisible();
    // Rebuild with crafted spans over the same raw bits.
    const MapVisState& s = MapVisGetState();
    const int32_t left = int32_t(std::lround((0 + float(s.originCol) * 96.0f) / 192.0f));
    static GrCullRange spans[MAP_CY];
    for (uint32_t i = 0; i < MAP_CY; ++i)
        spans[i] = {left + 100, left + 120};
    spans[MAP_CY - 1 - 190] = {left - 50, left - 10};    // entirely left of the window
    spans[MAP_CY - 1 - 191] = {left + 195, left + 5000};  // past the right edge
    MapVisBuildLevels(spans);
    const uint32_t y = s.cameraBlock[1];
    for (uint32_t x = 0; x < MAP_CX; ++x) {
        EXPECT_EQ(LevelBit(0, 0, x, y), MapVisRawBit(0, x, y) && x >= 100 && x < 120) << x;
        EXPECT_FALSE(LevelBit(0, 0, x, 190));
        EXPECT_EQ(LevelBit(0, 0, x, 191), MapVisRawBit(0, x, 191) && x >= 195) << x;
    }
}

TEST_F(MapVisTest, EachLevelIsTheOrOfTheFourBitsBelow) {
    SetMapChunks(16, 16);
    std::mt19937 rng(110);
    g_height = [](uint32_t x, uint32_t y) {
        return -300.0f * std::sin(float(x) * 0.05f) * std::cos(float(y) * 0.07f) - 200.0f;
    };
    for (int round = 0; round < 4; ++round) {
        const MathVec2 p = CellCentre(64 + rng() % 384, 64 + rng() % 384);
        Update(p.x, p.y, -400.0f - float(rng() % 400), float(rng() % 300) - 400.0f);
        for (uint32_t kind = 0; kind < MAP_VIS_TYPES; ++kind)
            for (uint32_t level = 1; level < MAP_VIS_LEVELS; ++level) {
                const uint32_t side = MAP_CX >> level;
                for (uint32_t y = 0; y < side; ++y)
                    for (uint32_t x = 0; x < side; ++x) {
                        const bool below = LevelBit(kind, level - 1, 2 * x, 2 * y) ||
                                           LevelBit(kind, level - 1, 2 * x + 1, 2 * y) ||
                                           LevelBit(kind, level - 1, 2 * x, 2 * y + 1) ||
                                           LevelBit(kind, level - 1, 2 * x + 1, 2 * y + 1);
                        ASSERT_EQ(LevelBit(kind, level, x, y), below) << kind << " " << level << " " << x << "," << y;
                    }
                // Bits past the row's last block stay clear.
                const uint32_t words = MapVisLevelWordsPerRow(level);
                for (uint32_t y = 0; y < side; ++y)
                    for (uint32_t x = side; x < words * 32; ++x)
                        ASSERT_FALSE(LevelBit(kind, level, x, y));
            }
    }
}

// Whether the block's top can be seen from the eye by marching the sight
// line in small steps and asking every block it passes over whether it
// rises above the line.
bool MarchSees(float ex, float ey, float eyeZ, uint32_t bx, uint32_t by) {
    float top, bottom;
    MapVisGetBlock(bx, by, &top, &bottom);
    const float tx = float(bx) + 0.5f, ty = float(by) + 0.5f;
    const float dx = tx - ex, dy = ty - ey;
    const float len = std::sqrt(dx * dx + dy * dy);
    const int steps = int(len * 8) + 1;
    for (int i = 1; i < steps; ++i) {
        const float f = float(i) / float(steps);
        const uint32_t cx = uint32_t(ex + dx * f), cy = uint32_t(ey + dy * f);
        if (cx == bx && cy == by)
            break;
        float t, b;
        MapVisGetBlock(cx, cy, &t, &b);
        const float z = eyeZ + (top - eyeZ) * f;
        if (t < z)
            return false;
    }
    return true;
}

TEST_F(MapVisTest, TheSweepMarksEveryBlockABruteForceMarchSees) {
    SetMapChunks(25, 25);
    std::mt19937 rng(1447);
    int checked = 0;
    for (int round = 0; round < 6; ++round) {
        RandomHillsUnderTheCamera(&rng);
        const MapVisState& s = MapVisGetState();
        const float ex = float(s.cameraBlock[0]) + 0.5f, ey = float(s.cameraBlock[1]) + 0.5f;
        // Brute force over the blocks within 60 of the camera.
        std::vector<std::vector<char>> sees(121, std::vector<char>(121));
        for (int j = -60; j <= 60; ++j)
            for (int i = -60; i <= 60; ++i)
                sees[j + 60][i + 60] =
                    MarchSees(ex, ey, s.eyeHeight, s.cameraBlock[0] + i, s.cameraBlock[1] + j);
        for (int j = -59; j <= 59; ++j)
            for (int i = -59; i <= 59; ++i) {
                if (!sees[j + 60][i + 60])
                    continue;
                // Within one block of a silhouette edge the paired rays'
                // band decides.
                bool edge = false;
                for (int b = -1; b <= 1; ++b)
                    for (int a = -1; a <= 1; ++a)
                        edge |= !sees[j + 60 + b][i + 60 + a];
                if (edge)
                    continue;
                ++checked;
                const bool marked = MapVisRawBit(MAP_VIS_TYPE_TERRAIN, s.cameraBlock[0] + i, s.cameraBlock[1] + j);
                ASSERT_TRUE(marked) << "round " << round << " block " << i << "," << j;
            }
    }
    EXPECT_GT(checked, 1000);
}

// Embree's occlusion rays over the height field triangulated at its samples
// (a cell a unit, heights as they are): a block whose top an unblocked ray
// reaches from the eye is marked by the sweep, except within one block of a
// silhouette edge. The grid knows a block only by its top, so a far sight
// line that passes over the low side of a block whose highest sample rises
// above it is hidden from the grid though the ground lets it through: such
// a block must be one the march over the block tops does not see either,
// and they are rare.
TEST_F(MapVisTest, TheSweepMarksEveryBlockEmbreeSeesOverTheTriangulatedHeights) {
    SetMapChunks(25, 25);
    std::mt19937 rng(1110);
    RTCDevice device = rtcNewDevice(nullptr);
    ASSERT_TRUE(device);
    int checked = 0, hiddenByTops = 0;
    for (int round = 0; round < 8; ++round) {
        RandomHillsUnderTheCamera(&rng);
        const MapVisState& s = MapVisGetState();
        // The samples within 64 blocks of the camera, in cell units from
        // the window's origin (a block is two cells).
        constexpr int kReach = 64;
        const int c0 = 2 * (int(s.cameraBlock[0]) - kReach), r0 = 2 * (int(s.cameraBlock[1]) - kReach);
        constexpr int kSide = 4 * kReach + 1;
        RTCScene scene = rtcNewScene(device);
        RTCGeometry g = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        auto* vb = static_cast<float*>(
            rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12, size_t(kSide) * kSide));
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c, vb += 3) {
                vb[0] = float(c0 + c);
                vb[1] = float(r0 + r);
                vb[2] = g_height(uint32_t(s.originCol + c0 + c), uint32_t(s.originRow + r0 + r));
            }
        auto* ib = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 12,
                                                                  size_t(kSide - 1) * (kSide - 1) * 2));
        for (int r = 0; r + 1 < kSide; ++r)
            for (int c = 0; c + 1 < kSide; ++c) {
                const uint32_t a = uint32_t(r * kSide + c), b = a + 1, d = a + kSide, e = d + 1;
                for (uint32_t v : {a, b, e, a, e, d})
                    *ib++ = v;
            }
        rtcCommitGeometry(g);
        rtcAttachGeometry(scene, g);
        rtcReleaseGeometry(g);
        rtcCommitScene(scene);
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        const float ex = 2.0f * (float(s.cameraBlock[0]) + 0.5f), ey = 2.0f * (float(s.cameraBlock[1]) + 0.5f);
        // A ray ends where it enters the block, as the march stops there.
        // drop lowers its end (heights grow downwards).
        auto seen = [&](int i, int j, float drop) {
            float top, bottom;
            MapVisGetBlock(s.cameraBlock[0] + i, s.cameraBlock[1] + j, &top, &bottom);
            RTCRay ray = {};
            ray.org_x = ex;
            ray.org_y = ey;
            ray.org_z = s.eyeHeight;
            ray.dir_x = float(2 * i);
            ray.dir_y = float(2 * j);
            ray.dir_z = top + drop - s.eyeHeight;
            const float blocks = std::sqrt(float(i * i + j * j));
            ray.tnear = 0;
            ray.tfar = blocks > 0 ? 1 - 0.75f / blocks : 0;
            ray.mask = ~0u;
            rtcOccluded1(scene, &context, &ray);
            return ray.tfar >= 0;
        };
        constexpr int kCheck = kReach - 4;
        std::vector<std::vector<char>> sees(2 * kCheck + 1, std::vector<char>(2 * kCheck + 1));
        for (int j = -kCheck; j <= kCheck; ++j)
            for (int i = -kCheck; i <= kCheck; ++i)
                sees[j + kCheck][i + kCheck] = seen(i, j, 0.0f);
        for (int j = -kCheck + 1; j < kCheck; ++j)
            for (int i = -kCheck + 1; i < kCheck; ++i) {
                bool edge = false;
                for (int b = -1; b <= 1; ++b)
                    for (int a = -1; a <= 1; ++a)
                        edge |= !sees[j + kCheck + b][i + kCheck + a];
                // A sight line that only grazes the ground (lowered 8 units
                // it is blocked) may go either way in single precision.
                if (edge || !seen(i, j, 8.0f))
                    continue;
                ++checked;
                if (MapVisRawBit(MAP_VIS_TYPE_TERRAIN, s.cameraBlock[0] + i, s.cameraBlock[1] + j))
                    continue;
                ++hiddenByTops;
                EXPECT_FALSE(MarchSees(float(s.cameraBlock[0]) + 0.5f, float(s.cameraBlock[1]) + 0.5f, s.eyeHeight,
                                       s.cameraBlock[0] + i, s.cameraBlock[1] + j))
                    << "round " << round << " block " << i << "," << j;
            }
        rtcReleaseScene(scene);
    }
    rtcReleaseDevice(device);
    EXPECT_GT(checked, 10000);
    EXPECT_LE(hiddenByTops * 20000, checked);
}

TEST_F(MapVisTest, VisibilityHeightsToggleResetsTheCache) {
    EXPECT_TRUE(MapVisAppliesVisData());
    MapVisToggleVisData();
    EXPECT_FALSE(MapVisAppliesVisData());
    EXPECT_EQ(MapVisGetState().eyeHeight, INFINITY);
    EXPECT_EQ(MapVisGetState().windowTop, INFINITY);
    MapVisToggleVisData();
    EXPECT_TRUE(MapVisAppliesVisData());
}

}  // namespace
