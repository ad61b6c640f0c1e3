// The visibility grid (see MapVis.h).
#include "Engine/Map/MapVis.h"

#include "Engine/Map/Map.h"
#include "Engine/Map/MapVisData.h"
#include "Engine/Map/MapIter/TiledLayer.h"
#include "Engine/Map/Terrain/TrnTerrain.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Works out which blocks of ground, and which water, can be seen from the camera. MapVisUpdate
// keeps a window of chunks around the camera; RebuildGrid fills it with block heights from a chunk
// cache, Sweep casts sight lines to its edge and marks raw bits, and MapVisBuildLevels cuts these
// to the view and halves them into coarser levels. All steps share the one Vis object and depend
// on that order. Heights grow downwards: a smaller z is higher, so min picks the higher of two
// points.
constexpr uint32_t kGridStride = 416;
constexpr uint32_t kCacheSide = 26;
constexpr float kInf = INFINITY;
constexpr float kWall = -FLT_MAX;  // outside the map: a wall as high as can be
constexpr float kRise = 50.0f;     // the camera may rise this much before a new sweep

// The top decides whether a block is seen, the bottom, its lowest ground, whether it hides what
// lies behind. A block with only its peak above the sight line is therefore seen but blocks
// nothing.
struct Block {
    float top, bottom;
};

// The chunk's own coordinates are kept because chunks 26 apart share a slot; a mismatch means the
// slot has to be filled again.
struct CacheEntry {
    Block blocks[BLOCKS_PER_CHUNK_Y][BLOCKS_PER_CHUNK_X];
    float chunkTop;
    bool valid;
    uint32_t cx, cy;
};

struct Vis {
    bool initialised = false;
    MapVisState state = {};
    bool haveOrigin = false;
    float windowLeft = 0, windowTop = 0;
    int32_t leftBlock = 0, rightBlock = 0;
    std::vector<Block> grid;  // MAP_CY rows of kGridStride
    std::vector<CacheEntry> cache;
    // Infinity is as low as a height can be, so it stands for no water.
    float waterLevel = kInf;
    float rayStop = 0;
    float heightOffset = MAP_VIS_HEIGHT_OFFSET;
    bool applyHeights = true;
    bool haveCameraBlock = false;
    uint32_t raw[MAP_VIS_TYPES][MAP_CY][MAP_CX_DWORDS];
    std::vector<uint32_t> levels[MAP_VIS_TYPES][MAP_VIS_LEVELS];
    std::vector<uint16_t> pairs;
};

// The object is never deleted, so it stays usable while other statics are destroyed at exit.
Vis& S() {
    static Vis* const s_vis = new Vis;
    return *s_vis;
}

void TerrainHeights(uint32_t cellX, uint32_t cellY, float out[MAP_VIS_CHUNK_SAMPLES * MAP_VIS_CHUNK_SAMPLES]) {
    const MapData* map = MapGetCurrent();
    const TrnTerrain* terrain = map ? map->terrain : nullptr;
    // Without a terrain, or for a chunk that does not lie wholly inside it, the ground counts as
    // flat at height 0.
    std::fill(out, out + MAP_VIS_CHUNK_SAMPLES * MAP_VIS_CHUNK_SAMPLES, 0.0f);
    if (!terrain)
        return;
    if (cellX + MAP_CHUNK_SIZE > terrain->dims[0] || cellY + MAP_CHUNK_SIZE > terrain->dims[1])
        return;
    TiledIter<float> iter;
    TrnHeightIterBegin(&iter, terrain, cellX, cellY, cellX + MAP_VIS_CHUNK_SAMPLES, cellY + MAP_VIS_CHUNK_SAMPLES);
    for (uint32_t i = 0; i < MAP_VIS_CHUNK_SAMPLES * MAP_VIS_CHUNK_SAMPLES; ++i) {
        out[i] = *iter.cur;
        TiledIterNext(&iter);
    }
}

void FrustumSpans(int32_t firstRow, GrCullRange out[MAP_CY]) {
    GrCullGrid({MAP_VIS_BLOCK_SIZE, MAP_VIS_BLOCK_SIZE}, {firstRow, firstRow + int32_t(MAP_CY)}, out, nullptr);
}

const MapVisSources kDefaultSources = {TerrainHeights, FrustumSpans};
MapVisSources g_sources = kDefaultSources;

Block& GridAt(uint32_t x, uint32_t y) {
    return S().grid[size_t(y) * kGridStride + x];
}

uint32_t LevelRows(uint32_t level) {
    return MAP_CY >> level;
}

// Recomputes a chunk's block ranges from the terrain (and the map's
// visibility heights when they apply).
void FillEntry(CacheEntry* entry, uint32_t cx, uint32_t cy) {
    Vis& s = S();
    entry->valid = true;
    entry->cx = cx;
    entry->cy = cy;
    entry->chunkTop = kInf;
    // The shared buffer means that only one thread may fill entries at a time.
    static float heights[MAP_VIS_CHUNK_SAMPLES * MAP_VIS_CHUNK_SAMPLES];
    g_sources.heights(cx * MAP_CHUNK_SIZE, cy * MAP_CHUNK_SIZE, heights);
    // Ground below height 0 is lifted to 0, and so are values that are not finite, which would
    // otherwise spoil every min and max below.
    for (float& h : heights)
        h = std::isfinite(h) ? std::min(h, 0.0f) : 0.0f;
    for (uint32_t r = 0; r < BLOCKS_PER_CHUNK_Y; ++r)
        for (uint32_t c = 0; c < BLOCKS_PER_CHUNK_X; ++c) {
            float lo = kInf, hi = -kInf;
            for (uint32_t i = 0; i < 3; ++i)
                for (uint32_t j = 0; j < 3; ++j) {
                    // A block spans 2 cells and so 3 samples each way. The outer samples are
                    // shared with its neighbours: block 0 reads 0 to 2 and block 1 reads 2 to 4.
                    const float h = heights[(2 * r + i) * MAP_VIS_CHUNK_SAMPLES + 2 * c + j];
                    lo = std::min(lo, h);
                    hi = std::max(hi, h);
                }
            entry->blocks[r][c] = {lo - s.heightOffset, hi};
            entry->chunkTop = std::min(entry->chunkTop, lo - s.heightOffset);
        }
    const MapData* map = MapGetCurrent();
    if (map && map->visData && s.applyHeights) {
        MapVisBlock blocks[MAP_VIS_BLOCKS];
        for (uint32_t r = 0; r < BLOCKS_PER_CHUNK_Y; ++r)
            for (uint32_t c = 0; c < BLOCKS_PER_CHUNK_X; ++c)
                blocks[r * BLOCKS_PER_CHUNK_X + c] = {entry->blocks[r][c].top, entry->blocks[r][c].bottom};
        MapVisDataGetHeights(map->visData, cx, cy, blocks);
        for (uint32_t r = 0; r < BLOCKS_PER_CHUNK_Y; ++r)
            for (uint32_t c = 0; c < BLOCKS_PER_CHUNK_X; ++c) {
                float& top = entry->blocks[r][c].top;
                // The map's data can only raise a top, and the bottoms stay as the terrain gave
                // them. It can thus make more blocks visible but never hide one.
                top = std::min(top, blocks[r * BLOCKS_PER_CHUNK_X + c].top);
                entry->chunkTop = std::min(entry->chunkTop, top);
            }
    }
}

void RebuildGrid() {
    Vis& s = S();
    const uint32_t* in = s.state.intersection;
    for (uint32_t i = 0; i < 4; ++i)
        ASSERTMSG(!(in[i] % MAP_CHUNK_SIZE), "!(s_intersection.x0 % MAP_CHUNK_SIZE)");
    ASSERTMSG(!((in[2] - in[0]) % MAP_CHUNK_SIZE), "!((s_intersection.x1 - s_intersection.x0) % MAP_CHUNK_SIZE)");
    ASSERTMSG(!((in[3] - in[1]) % MAP_CHUNK_SIZE), "!((s_intersection.y1 - s_intersection.y0) % MAP_CHUNK_SIZE)");
    s.state.windowTop = kInf;
    std::fill(s.grid.begin(), s.grid.end(), Block{kWall, kWall});
    for (uint32_t cy = in[1] / MAP_CHUNK_SIZE; cy < in[3] / MAP_CHUNK_SIZE; ++cy)
        for (uint32_t cx = in[0] / MAP_CHUNK_SIZE; cx < in[2] / MAP_CHUNK_SIZE; ++cx) {
            // The window is 800 cells or 25 chunks wide and the cache 26, so two chunks of one
            // window never fight for a slot. When the window moves, the chunks that stay in it are
            // reused.
            CacheEntry& entry = s.cache[(cy % kCacheSide) * kCacheSide + cx % kCacheSide];
            if (!entry.valid || entry.cx != cx || entry.cy != cy)
                FillEntry(&entry, cx, cy);
            // The origin is negative when the window hangs over the map's edge, hence the signed
            // difference. With originCol at -64, chunk 0 starts at column (0 + 64) / 2 = 32.
            const uint32_t row = uint32_t(int32_t(cy * MAP_CHUNK_SIZE) - s.state.originRow) / 2;
            const uint32_t col = uint32_t(int32_t(cx * MAP_CHUNK_SIZE) - s.state.originCol) / 2;
            for (uint32_t r = 0; r < BLOCKS_PER_CHUNK_Y; ++r)
                for (uint32_t c = 0; c < BLOCKS_PER_CHUNK_X; ++c)
                    if (row + r < MAP_CY && col + c < MAP_CX)
                        GridAt(col + c, row + r) = entry.blocks[r][c];
            s.state.windowTop = std::min(s.state.windowTop, entry.chunkTop);
        }
    // The rim comes last, over the chunk data. At minus infinity it lies above every sight line,
    // so no ray can leave the grid. One loop serves rows and columns, which needs MAP_CX and
    // MAP_CY to be equal.
    for (uint32_t i = 0; i < MAP_CX; ++i) {
        GridAt(i, 0) = GridAt(i, MAP_CY - 1) = {-kInf, -kInf};
        GridAt(0, i) = GridAt(MAP_CX - 1, i) = {-kInf, -kInf};
    }
}

void SetRaw(uint32_t kind, uint32_t x, uint32_t y) {
    S().raw[kind][y][x >> 5] |= 1u << (x & 31);
}

struct Offset {
    int32_t x, y;
};

// One sight line over the block grid from corner (x0, y0) to corner (x1,
// y1); p receives the fewest steps at which a block lay below the line.
void CastRay(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t* p) {
    Vis& s = S();
    const int32_t dx = x1 - x0, dy = y1 - y0;
    const int32_t sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    // The ray runs along block corners, and these offsets turn a corner into the block the line
    // passes. From (5, 5) to (8, 6) the first step reaches corner (6, 5), and {-1, 0} picks block
    // (5, 5).
    Offset off1, off2;
    if (sx > 0 && sy >= 0) {
        off1 = xMajor ? Offset{-1, 0} : Offset{0, -1};
        off2 = {-1, 0};
    } else if (sx <= 0 && sy > 0) {
        off1 = xMajor ? Offset{0, 0} : Offset{-1, -1};
        off2 = {-1, -1};
    } else if (sx < 0 && sy <= 0) {
        off1 = xMajor ? Offset{0, -1} : Offset{-1, 0};
        off2 = {0, -1};
    } else {
        ASSERTMSG(sy < 0, "dirSign.y < 0");
        ASSERTMSG(sx >= 0, "dirSign.x >= 0");
        off1 = xMajor ? Offset{-1, -1} : Offset{0, 0};
        off2 = {0, 0};
    }
    const int32_t major = xMajor ? std::abs(dx) : std::abs(dy);
    const int32_t minor = xMajor ? std::abs(dy) : std::abs(dx);
    const float eye = s.state.eyeHeight;
    const float stop = s.rayStop;
    int32_t a = x0, b = y0, e = 0;
    uint32_t u = 0;
    // The infinite slope puts the line below everything at the first step, so the first block is
    // always seen and sets the real slope.
    float v = eye, slope = kInf;
    bool water = false;
    // Tests one block; false when the ray ends there.
    const auto test = [&](int32_t bx, int32_t by) {
        // A negative coordinate wraps to a huge number and ends on the last row or column as well.
        // That is a rim block, where the ray stops.
        uint32_t x = uint32_t(bx), y = uint32_t(by);
        if (x >= MAP_CX)
            x = MAP_CX - 1;
        if (y >= MAP_CY)
            y = MAP_CY - 1;
        const Block& block = GridAt(x, y);
        // Smaller is higher, so a top that is not less than the line is hidden. The ray goes on,
        // since a higher block may follow.
        if (!(block.top < v)) {
            *p = std::min(*p, u);
            return true;
        }
        if (block.bottom < v) {
            ASSERTMSG(u != 0, "steps");
            v = block.bottom;
            if (v <= stop) {
                // Water beyond the map's edge shows while the line still
                // goes down when it meets the wall.
                if (v == kWall && slope > 0)
                    SetRaw(MAP_VIS_TYPE_WATER, x, y);
                return false;
            }
            // The line now runs from the eye over this block. With the eye at -1000 and a bottom
            // of -500 at step 10 the slope is 50. At step 11 the line is at -450, where a top of
            // -460 is seen and one of -400 is hidden.
            slope = (v - eye) / float(u);
        }
        // Once the water surface reaches the line, the flag holds for the rest of the ray, and
        // each later visible block is marked for water too.
        if (s.waterLevel <= v)
            water = true;
        SetRaw(MAP_VIS_TYPE_TERRAIN, x, y);
        if (water)
            SetRaw(MAP_VIS_TYPE_WATER, x, y);
        return true;
    };
    for (;;) {
        if (xMajor)
            a += sx;
        else
            b += sy;
        ++u;
        v += slope;
        if (v <= stop)
            return;
        if (!test(a + off1.x, b + off1.y))
            return;
        // The minor axis moves when its steps add up to a major one. The block entered sideways is
        // tested as well, so the line does not slip between diagonal neighbours.
        e += minor;
        if (e >= major) {
            e -= major;
            if (xMajor)
                b += sy;
            else
                a += sx;
            if (!test(a + off2.x, b + off2.y))
                return;
        }
    }
}

void Sweep() {
    Vis& s = S();
    ++s.state.sweeps;
    std::memset(s.raw, 0, sizeof s.raw);
    // A line that has risen to this height is above the eye and above every top in the window, so
    // nothing further on can be seen. With the eye at -100 and the highest top at -300 it is -301.
    s.rayStop = std::min(s.state.eyeHeight, s.state.windowTop - 1.0f);
    const int32_t cbx = int32_t(s.state.cameraBlock[0]), cby = int32_t(s.state.cameraBlock[1]);
    constexpr int32_t last = int32_t(MAP_CX) - 1;
    int32_t x = last, y = cby;
    bool previousNear = false;
    // The target walks once round the rim, starting level with the camera, and visits each rim
    // block once.
    for (uint32_t n = 0; n < 4 * (MAP_CX - 1); ++n) {
        const int32_t dx0 = (y < cby || (y == cby && x < cbx)) ? 1 : 0;
        const int32_t dy0 = (x > cbx || (x == cbx && y < cby)) ? 1 : 0;
        uint32_t p = UINT32_MAX;
        CastRay(cbx - dx0 + 1, cby - dy0 + 1, x + dx0, y + dy0, &p);
        // When a block was hidden within the first 9 steps, on this ray or the one before, a
        // second ray joins the opposite corners of the two blocks. Close to the camera the choice
        // of corner matters most. Raw bits are only ever added, so the second ray can only show
        // more.
        const bool near = p < 10;
        if (near || previousNear) {
            uint32_t p2 = UINT32_MAX;
            CastRay(cbx + dx0, cby + dy0, x - dx0 + 1, y - dy0 + 1, &p2);
        }
        previousNear = near;
        if (x == last && y < last)
            ++y;
        else if (y == last && x > 0)
            --x;
        else if (x == 0 && y > 0)
            --y;
        else if (y == 0 && x < last)
            ++x;
        else
            ASSERTMSG(false, "occluder.y == MAP_CY - 1");
    }
}

void BuildLevel0(uint32_t kind, const GrCullRange spans[MAP_CY]) {
    Vis& s = S();
    uint32_t* dest = s.levels[kind][0].data();
    for (uint32_t y = 0; y < MAP_CY; ++y) {
        ASSERTMSG(uint32_t(dest - s.levels[kind][0].data()) == y * MAP_CX_DWORDS,
                  "(unsigned)(dest - s_level[visType][0].Ptr()) == y * MAP_CX_DWORDS");
        // Grid rows count down from the window's top edge, the spans up from its bottom one, so
        // the order is turned round.
        const GrCullRange& span = spans[MAP_CY - 1 - y];
        const int64_t start = span.min < s.leftBlock ? 0 : int64_t(span.min) - s.leftBlock;
        // A span beyond the right edge runs to the full stride, 416 = 13 * 32 bits, so the last
        // word is taken whole.
        const int64_t end = span.max > s.rightBlock ? int64_t(kGridStride) : int64_t(span.max) - s.leftBlock;
        if (start >= end) {
            std::fill(dest, dest + MAP_CX_DWORDS, 0u);
        } else {
            const uint32_t* raw = s.raw[kind][y];
            for (uint32_t w = 0; w < MAP_CX_DWORDS; ++w) {
                const int64_t lo = int64_t(w) * 32, hi = lo + 32;
                uint32_t mask = 0;
                if (start < hi && end > lo) {
                    const int64_t a = std::max(start, lo) - lo, b = std::min(end, hi) - lo;
                    // Shifting a 32-bit value by 32 is undefined, so a full word is a case of its
                    // own. A span from 5 to 40 gives 27 bits from bit 5 in word 0 and the low 8
                    // bits in word 1.
                    mask = b - a >= 32 ? ~0u : ((1u << (b - a)) - 1) << a;
                }
                dest[w] = raw[w] & mask;
            }
        }
        dest += MAP_CX_DWORDS;
    }
    ASSERTMSG(dest == s.levels[kind][0].data() + s.levels[kind][0].size(),
              "dest == s_level[visType][0].Term()");
}

// A coarse bit is set when any of the 2 by 2 bits below it is. Each level reads the one before, so
// they have to be built in rising order.
void BuildLevel(uint32_t kind, uint32_t level) {
    Vis& s = S();
    const uint32_t n = MapVisLevelWordsPerRow(level - 1);
    const uint32_t* in = s.levels[kind][level - 1].data();
    uint32_t* target = s.levels[kind][level].data();
    const uint16_t* t = s.pairs.data();
    for (uint32_t y = 0; y < LevelRows(level); ++y) {
        const uint32_t* a = in + size_t(2 * y) * n;
        const uint32_t* b = a + n;
        for (uint32_t j = 0; j < n; j += 2) {
            const auto unit = [&](uint32_t k) -> uint32_t {
                // Rows can have an odd number of words; the missing partner counts as empty, and
                // every output row still starts on a new word.
                if (k >= n)
                    return 0;
                return uint32_t((t[a[k] >> 16] | t[b[k] >> 16]) << 8 | t[a[k] & 0xFFFF] | t[b[k] & 0xFFFF]);
            };
            *target++ = unit(j) | unit(j + 1) << 16;
        }
    }
    ASSERTMSG(target == s.levels[kind][level].data() + s.levels[kind][level].size(),
              "target == (word *)s_level[visType][level].Term()");
}

}  // namespace

uint32_t MapVisLevelWordsPerRow(uint32_t level) {
    return ((MAP_CX >> level) + 31) >> 5;
}

void MapVisInit() {
    Vis& s = S();
    if (s.initialised)
        return;
    // The flag is set before the work because MapVisReset, called at the end, calls this function
    // again.
    s.initialised = true;
    for (uint32_t kind = 0; kind < MAP_VIS_TYPES; ++kind)
        for (uint32_t level = 0; level < MAP_VIS_LEVELS; ++level) {
            const uint32_t cols = MAP_CX >> level, rows = MAP_CY >> level;
            ASSERTMSG(cols << level == MAP_CX, "cols << level == MAP_CX");
            ASSERTMSG(rows << level == MAP_CY, "rows << level == MAP_CY");
            s.levels[kind][level].assign(size_t(rows) * MapVisLevelWordsPerRow(level), 0);
        }
    s.pairs.resize(65536);
    // Each entry squeezes 16 bits into 8 by joining neighbouring pairs: 0x24 has bits 2 and 5 set,
    // in pairs 1 and 2, and gives 6.
    for (uint32_t j = 0; j < 65536; ++j) {
        uint16_t v = 0;
        for (uint32_t k = 0; k < 8; ++k)
            if ((j >> (2 * k)) & 3)
                v |= uint16_t(1u << k);
        s.pairs[j] = v;
    }
    s.grid.assign(size_t(MAP_CY) * kGridStride, Block{kWall, kWall});
    s.cache.assign(kCacheSide * kCacheSide, CacheEntry{});
    MapVisReset();
}

// The two infinite heights make the next MapVisUpdate rebuild the grid and sweep again. The height
// offset goes back to its default, so a custom one has to be set after the reset.
void MapVisReset() {
    MapVisInit();
    Vis& s = S();
    for (CacheEntry& entry : s.cache)
        entry.valid = false;
    s.state.eyeHeight = kInf;
    s.state.windowTop = kInf;
    s.heightOffset = MAP_VIS_HEIGHT_OFFSET;
}

// Cached chunks keep the tops made with the old offset; only entries filled later use the new one.
void MapVisSetHeightOffset(float offset) {
    S().heightOffset = offset;
}

void MapVisToggleVisData() {
    S().applyHeights = !S().applyHeights;
    // Cached tops already include the old choice, so they have to be thrown away.
    MapVisReset();
}

bool MapVisAppliesVisData() {
    return S().applyHeights;
}

// The struct is copied, and null brings the defaults back. Heights already cached stay until
// MapVisReset, while new spans count from the next update.
void MapVisSetSources(const MapVisSources* sources) {
    g_sources = sources ? *sources : kDefaultSources;
}

const MapVisState& MapVisGetState() {
    return S().state;
}

void MapVisGetBlock(uint32_t x, uint32_t y, float* top, float* bottom) {
    ASSERT(x < MAP_CX && y < MAP_CY);
    const Block& b = GridAt(x, y);
    *top = b.top;
    *bottom = b.bottom;
}

// The raw bits have meaning only after the first sweep, and they ignore the view; the levels hold
// the part inside it.
bool MapVisRawBit(uint32_t kind, uint32_t x, uint32_t y) {
    ASSERT(kind < MAP_VIS_TYPES && x < MAP_CX && y < MAP_CY);
    return (S().raw[kind][y][x >> 5] >> (x & 31)) & 1;
}

void MapVisBuildLevels(const GrCullRange spans[MAP_CY]) {
    for (uint32_t kind = 0; kind < MAP_VIS_TYPES; ++kind) {
        BuildLevel0(kind, spans);
        for (uint32_t level = 1; level < MAP_VIS_LEVELS; ++level)
            BuildLevel(kind, level);
    }
}

void MapVisUpdate(float x, float y, float z, float waterLevel, bool* changed, bool* waterVisible) {
    MapVisInit();
    Vis& s = S();
    *changed = false;
    const MapData* map = MapGetCurrent();
    ASSERT(map);
    const MapParams& rect = map->params;
    // The reference stays good through the update because the levels are sized once, in
    // MapVisInit, and then written in place.
    const std::vector<uint32_t>& top = s.levels[MAP_VIS_TYPE_WATER][MAP_VIS_LEVELS - 1];
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        // A broken camera keeps the last answer.
        *waterVisible = std::any_of(top.begin(), top.end(), [](uint32_t w) { return w != 0; });
        return;
    }
    const float cx = std::clamp(x, rect.x0, rect.x1), cy = std::clamp(y, rect.y0, rect.y1);
    const int32_t col = int32_t(std::floor((cx - rect.x0) / 96.0f));
    const int32_t row = int32_t(std::floor((rect.y1 - cy) / 96.0f));
    // The origin snaps to whole chunks, so the grid stays as it is while the camera moves within
    // one. Column 100 lies in chunk 100 >> 5 = 3.
    const int32_t originCol = ((col >> 5) - int32_t(CAMERA_CHUNK_X)) * int32_t(MAP_CHUNK_SIZE);
    const int32_t originRow = ((row >> 5) - int32_t(CAMERA_CHUNK_Y)) * int32_t(MAP_CHUNK_SIZE);
    const int32_t mapCols = int32_t(std::lround((rect.x1 - rect.x0) / 96.0f));
    const int32_t mapRows = int32_t(std::lround((rect.y1 - rect.y0) / 96.0f));
    uint32_t* in = s.state.intersection;
    in[0] = uint32_t(std::max(originCol, 0));
    in[1] = uint32_t(std::max(originRow, 0));
    in[2] = uint32_t(std::max(0, std::min(mapCols, originCol + 800)));
    in[3] = uint32_t(std::max(0, std::min(mapRows, originRow + 800)));
    s.windowLeft = rect.x0 + float(originCol) * 96.0f;
    s.windowTop = rect.y1 - float(originRow) * 96.0f;
    s.leftBlock = int32_t(std::lround(s.windowLeft / MAP_VIS_BLOCK_SIZE));
    s.rightBlock = s.leftBlock + int32_t(MAP_CX);

    if (!s.haveOrigin || originCol != s.state.originCol || originRow != s.state.originRow ||
        s.state.windowTop == kInf) {
        s.haveOrigin = true;
        s.state.originCol = originCol;
        s.state.originRow = originRow;
        *changed = true;
        RebuildGrid();
        // New ground makes the old sweep useless, and an infinite eye height forces the sweep
        // below.
        s.state.eyeHeight = kInf;
    }

    // The difference cannot be negative, as the origin is at or before the camera's chunk. Halving
    // turns cells into blocks: column 100 is cell 4 of its chunk and so block 2.
    const uint32_t cbx = std::clamp(uint32_t(col - originCol) >> 1, 1u, MAP_CX - 2);
    const uint32_t cby = std::clamp(uint32_t(row - originRow) >> 1, 1u, MAP_CY - 2);
    ASSERTMSG(cbx >= CAMERA_CHUNK_X * BLOCKS_PER_CHUNK_X, "cameraBlock.x >= CAMERA_CHUNK_X * BLOCKS_PER_CHUNK_X");
    ASSERTMSG(cby >= CAMERA_CHUNK_Y * BLOCKS_PER_CHUNK_Y, "cameraBlock.y >= CAMERA_CHUNK_Y * BLOCKS_PER_CHUNK_Y");
    ASSERTMSG(cbx < (CAMERA_CHUNK_X + 1) * BLOCKS_PER_CHUNK_X,
              "cameraBlock.x < (CAMERA_CHUNK_X + 1) * BLOCKS_PER_CHUNK_X");
    ASSERTMSG(cby < (CAMERA_CHUNK_Y + 1) * BLOCKS_PER_CHUNK_Y,
              "cameraBlock.y < (CAMERA_CHUNK_Y + 1) * BLOCKS_PER_CHUNK_Y");
    // NaN is unequal to itself, so a plain comparison would sweep on every frame.
    const bool waterChanged = !(waterLevel == s.waterLevel) && !(std::isnan(waterLevel) && std::isnan(s.waterLevel));
    if (!s.haveCameraBlock || cbx != s.state.cameraBlock[0] || cby != s.state.cameraBlock[1] ||
        s.state.eyeHeight > z || waterChanged) {
        s.haveCameraBlock = true;
        s.state.cameraBlock[0] = cbx;
        s.state.cameraBlock[1] = cby;
        s.waterLevel = waterLevel;
        // The sweep looks from 50 above the camera: at z = -900 the eye is at -950, and only a z
        // below that asks for a new one. Sinking alone does not.
        s.state.eyeHeight = z - kRise;
        *changed = true;
        Sweep();
    }

    static GrCullRange spans[MAP_CY];
    g_sources.spans(int32_t(std::lround(s.windowTop / MAP_VIS_BLOCK_SIZE)) - int32_t(MAP_CY), spans);
    // The levels are built on every update, even without a sweep, because the view may have
    // turned. Such a turn is not reported in changed.
    MapVisBuildLevels(spans);
    *waterVisible = std::any_of(top.begin(), top.end(), [](uint32_t w) { return w != 0; });
}

// Every word is filled, including the bits past the last column, so readers have to bound the
// columns themselves. The next full MapVisUpdate overwrites it.
void MapVisSetAllVisible() {
    MapVisInit();
    for (auto& kind : S().levels)
        for (std::vector<uint32_t>& level : kind)
            std::fill(level.begin(), level.end(), ~0u);
}

// The pointer stays valid, but the words behind it change with the next update.
const uint32_t* MapVisGetLevel(uint32_t kind, uint32_t level, const uint32_t** end) {
    MapVisInit();
    ASSERT(kind < MAP_VIS_TYPES && level < MAP_VIS_LEVELS);
    const std::vector<uint32_t>& words = S().levels[kind][level];
    if (end)
        *end = words.data() + words.size();
    return words.data();
}
