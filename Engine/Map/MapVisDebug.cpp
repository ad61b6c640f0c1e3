// The visibility grid's debug view (see MapVisDebug.h).
#include "Engine/Map/MapVisDebug.h"

#include "Engine/Map/Map.h"
#include "Engine/Map/MapVis.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Terrain/TrnTexTask.h"

#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMem.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Turns the visibility grid's last update into two debug models: a screen picture of the window
// with hidden blocks greyed, and wire boxes round the blocks near the camera. Drawing rebuilds
// both from the grid's state, so it belongs after that frame's update. Gathering only appends the
// models that exist, and this code stays the one that closes them, at the next draw or on release.
constexpr uint16_t kUnknown = 0x5555;  // no terrain sample here
constexpr uint16_t kWater = 0x3391;
constexpr uint16_t kNoTileColor = 0x7BEF;
// Bounded by the 16-bit indices: 33 x 33 blocks of 48 vertices make 52272 if all fall into one
// colour. A reach of 18 would need 65712 and wrap.
constexpr int32_t kBoxReach = 16;      // blocks each side of the camera's
constexpr float kEdgeWidth = 6.0f;     // the wire boxes' edges are ribbons this wide
// Where the picture lies in clip space: the frame's top-left corner.
constexpr MathRect kImageRect = {-1.0f, 0.2f, -0.4f, 1.0f};

enum : uint32_t { BOX_SEEN, BOX_HIDDEN, BOX_CAMERA, BOX_COLORS };
// Indexed by the BOX_ values, so the order must match theirs.
constexpr uint32_t kBoxColors[BOX_COLORS] = {0xFF00FF00, 0xFFFF0000, 0xFF0000FF};

// Handles kept from one draw to the next; null means there is nothing to show.
struct Debug {
    HGrModel image = nullptr;
    HGrModel lines = nullptr;
};

Debug& D() {
    static Debug s_debug;
    return s_debug;
}

void Close(HGrModel* model) {
    if (*model)
        GrModelClose(*model);
    *model = nullptr;
}

// Takes level 0 block coordinates for every level and does no range check, so x and y must lie
// inside the window. Block (70, 5) is word 2, bit 6 of row 5 at level 0, and word 0, bit 4 of row
// 0 at level 4.
bool Visible(uint32_t level, uint32_t x, uint32_t y) {
    const uint32_t* words = MapVisGetLevel(MAP_VIS_TYPE_TERRAIN, level, nullptr);
    const uint32_t row = y >> level, col = x >> level;
    return (words[size_t(row) * MapVisLevelWordsPerRow(level) + (col >> 5)] >> (col & 31)) & 1;
}

// The world square of a window block: x0, y0 its west and south edges.
void BlockSquare(uint32_t x, uint32_t y, float* x0, float* y0) {
    const MapData* map = MapGetCurrent();
    const MapVisState& state = MapVisGetState();
    // The origin counts cells of 96 units, half a block, and may be negative: -4 puts the window's
    // left edge 384 units west of the map's.
    const float left = map->params.x0 + float(state.originCol) * 96.0f;
    // Rows count down from the map's top edge while world y grows upwards, so row 0 spans top -
    // 192 to top.
    const float top = map->params.y1 - float(state.originRow) * 96.0f;
    *x0 = left + float(x) * MAP_VIS_BLOCK_SIZE;
    *y0 = top - float(y + 1) * MAP_VIS_BLOCK_SIZE;
}

// Twelve edges of a box, each a ribbon that can be seen from above and
// from the side.
void AppendBox(const MathVec3& lo, const MathVec3& hi, std::vector<MathVec3>* vertices,
               std::vector<uint16_t>* indices) {
    const auto edge = [&](MathVec3 a, MathVec3 b, MathVec3 across) {
        const uint16_t first = uint16_t(vertices->size());
        vertices->push_back(a);
        vertices->push_back(b);
        vertices->push_back({a.x + across.x, a.y + across.y, a.z + across.z});
        vertices->push_back({b.x + across.x, b.y + across.y, b.z + across.z});
        // Both faces, so that an edge shows from either side.
        for (uint16_t i : {0, 1, 2, 2, 1, 3, 0, 2, 1, 2, 3, 1})
            indices->push_back(uint16_t(first + i));
    };
    // The diagonal share of the width: 4.24 along both x and y makes a ribbon 6 wide.
    const float w = kEdgeWidth, d = kEdgeWidth * 0.7071f;
    for (float z : {lo.z, hi.z}) {
        for (float y : {lo.y, hi.y})
            edge({lo.x, y, z}, {hi.x, y, z}, {0, w, 0});
        for (float x : {lo.x, hi.x})
            edge({x, lo.y, z}, {x, hi.y, z}, {w, 0, 0});
    }
    // Upright edges widen diagonally, so they show some width when seen along either the x or the
    // y axis.
    for (float x : {lo.x, hi.x})
        for (float y : {lo.y, hi.y})
            edge({x, y, lo.z}, {x, y, hi.z}, {d, d, 0});
}

HGrModel BuildLines() {
    const MapVisState& state = MapVisGetState();
    std::vector<MathVec3> vertices[BOX_COLORS];
    std::vector<uint16_t> indices[BOX_COLORS];
    // Signed, so that a camera block of 5 gives a lower bound of -11, clamped to 0, instead of
    // wrapping.
    const int32_t cx = int32_t(state.cameraBlock[0]), cy = int32_t(state.cameraBlock[1]);
    for (int32_t y = std::max(cy - kBoxReach, 0); y <= std::min(cy + kBoxReach, int32_t(MAP_CY) - 1); ++y)
        for (int32_t x = std::max(cx - kBoxReach, 0); x <= std::min(cx + kBoxReach, int32_t(MAP_CX) - 1); ++x) {
            float top, bottom, x0, y0;
            MapVisGetBlock(uint32_t(x), uint32_t(y), &top, &bottom);
            // -FLT_MAX is a finite value, so it needs its own test beside isfinite.
            if (!std::isfinite(top) || !std::isfinite(bottom) || top == -FLT_MAX)
                continue;  // the window's rim and what lies past the map
            BlockSquare(uint32_t(x), uint32_t(y), &x0, &y0);
            // The camera's block is tested first and keeps its colour whether it is seen or
            // hidden.
            const uint32_t kind = x == cx && y == cy ? BOX_CAMERA
                                  : Visible(0, uint32_t(x), uint32_t(y)) ? BOX_SEEN
                                                                         : BOX_HIDDEN;
            AppendBox({x0, y0, top}, {x0 + MAP_VIS_BLOCK_SIZE, y0 + MAP_VIS_BLOCK_SIZE, bottom}, &vertices[kind],
                      &indices[kind]);
        }
    std::vector<HGrGeoset> geosets;
    std::vector<HGrMaterial> materials;
    for (uint32_t kind = 0; kind < BOX_COLORS; ++kind) {
        // A colour without boxes is left out of both lists, which keeps geosets and materials
        // paired by position.
        if (vertices[kind].empty())
            continue;
        geosets.push_back(GrGeosetCreate(uint32_t(vertices[kind].size()), GR_FVF_POSITION, vertices[kind].data(),
                                         uint32_t(indices[kind].size()), indices[kind].data(), 0));
        materials.push_back(GrBuildSolidColorMaterial(&kBoxColors[kind], 0, 0));
    }
    return GrBuildWorldModel(uint32_t(geosets.size()), geosets.data(), materials.data());
}

}  // namespace

uint16_t MapVisDebugGrey(uint16_t color) {
    const uint32_t r = color >> 11, g = (color >> 5) & 0x3F, b = color & 0x1F;
    // Each channel mixes all three but leans towards its own, at half brightness. White 0xFFFF
    // gives red 249 >> 4 = 15, green 125 >> 2 = 31 and blue 15, so 0x7BEF; no result can spill out
    // of its field.
    const uint32_t blue = (g + 2 * r + 4 * b) >> 4, green = (g + r + b) >> 2, red = (g + 4 * r + 2 * b) >> 4;
    return uint16_t(red << 11 | green << 5 | blue);
}

void MapVisDebugImage(TrnTerrain* terrain, float waterLevel, uint16_t out[MAP_VIS_DEBUG_CX * MAP_VIS_DEBUG_CY]) {
    // Pixels that no map cell reaches keep this colour until the greying below.
    std::fill(out, out + MAP_VIS_DEBUG_CX * MAP_VIS_DEBUG_CY, kUnknown);
    const MapVisState& state = MapVisGetState();
    const uint32_t* in = state.intersection;
    const int32_t span = int32_t(2 * MAP_VIS_DEBUG_CX);
    const uint32_t x0 = in[0], y0 = in[1];
    // Cut to what the picture covers at two cells a pixel. The sum is made in 64 bits because the
    // origin is signed and the intersection is not.
    const uint32_t x1 = uint32_t(std::min<int64_t>(in[2], int64_t(state.originCol) + span));
    const uint32_t y1 = uint32_t(std::min<int64_t>(in[3], int64_t(state.originRow) + span));
    if (x0 < x1 && y0 < y1) {
        uint32_t colorCount = 0;
        const uint16_t* colors = terrain ? TrnTexGetTileColors(terrain, &colorCount) : nullptr;
        // The iterators start only if the whole rectangle fits the terrain's samples, one more
        // than its dims each way; otherwise every cell counts as height 0 and tile 0.
        const bool samples = terrain && x1 <= terrain->dims[0] + 1 && y1 <= terrain->dims[1] + 1;
        TiledIter<float> heights;
        TiledIter<uint8_t> tiles;
        if (samples) {
            TrnHeightIterBegin(&heights, terrain, x0, y0, x1, y1);
            TrnByteIterBegin(&tiles, terrain, x0, y0, x1, y1);
        }
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0; x < x1; ++x) {
                const float height = samples ? *heights.cur : 0.0f;
                const uint8_t tile = samples ? *tiles.cur : 0;
                // Both iterators advance once a cell, before the skip below, or they would fall
                // out of step with x and y.
                if (samples) {
                    TiledIterNext(&heights);
                    TiledIterNext(&tiles);
                }
                // With an origin of -4, cell 0 lands on pixel 2. Up to four cells share a pixel
                // and the last one visited, the lower right, decides its colour.
                const uint32_t px = uint32_t(int64_t(x) - state.originCol) / 2;
                const uint32_t py = uint32_t(int64_t(y) - state.originRow) / 2;
                if (px >= MAP_VIS_DEBUG_CX || py >= MAP_VIS_DEBUG_CY)
                    continue;
                uint16_t color = kWater;
                // Smaller z is higher, so land shows where the water level is the larger value.
                // Without water the level is +inf and every finite height is land; equal heights
                // count as water.
                if (waterLevel > height)
                    color = tile < colorCount ? colors[tile] : kNoTileColor;
                out[size_t(py) * MAP_VIS_DEBUG_CX + px] = color;
            }
    }
    // Hidden blocks are greyed, first block by block, then where a whole
    // 16-block square is hidden.
    for (uint32_t level : {0u, MAP_VIS_LEVELS - 1})
        for (uint32_t y = 0; y < MAP_VIS_DEBUG_CY; ++y)
            for (uint32_t x = 0; x < MAP_VIS_DEBUG_CX; ++x)
                if (!Visible(level, x, y)) {
                    // A pixel hidden at both levels is greyed twice and ends darker: white goes to
                    // 0x7BEF, then to red 7, green 15, blue 7.
                    uint16_t& pixel = out[size_t(y) * MAP_VIS_DEBUG_CX + x];
                    pixel = MapVisDebugGrey(pixel);
                }
}

void MapVisDebugDraw(TrnTerrain* terrain, float waterLevel) {
    Debug& d = D();
    ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_R5G6B5, {MAP_VIS_DEBUG_CX, MAP_VIS_DEBUG_CY}, 1, nullptr);
    // Static keeps the buffer off the stack, and so calls must not overlap.
    static uint16_t pixels[MAP_VIS_DEBUG_CX * MAP_VIS_DEBUG_CY];
    MapVisDebugImage(terrain, waterLevel, pixels);
    std::memcpy(bits[0], pixels, sizeof pixels);
    // The flag hands bits to the texture, so they are not freed here.
    HGrTexture texture = GrTextureCreate(bits, GR_FORMAT_R5G6B5, {MAP_VIS_DEBUG_CX, MAP_VIS_DEBUG_CY}, 1,
                                         GR_TEXTURE_NO_MIP_LEVELS | GR_TEXTURE_TRANSFER_OWNERSHIP);
    // The old model goes first; if the texture could not be made, the handle stays null and
    // gathering skips the picture.
    Close(&d.image);
    if (texture) {
        d.image = GrBuildScreenQuadModel(texture, kImageRect);
        GrTextureClose(texture);
    }
    Close(&d.lines);
    d.lines = BuildLines();
}

void MapVisDebugGatherLines(TArray<HGrModel>* models) {
    if (D().lines)
        models->Add(D().lines);
}

void MapVisDebugGatherImage(TArray<HGrModel>* models) {
    if (D().image)
        models->Add(D().image);
}

// Leaves both handles null, so a second release does nothing and a later draw can build them
// again.
void MapVisDebugRelease() {
    Close(&D().image);
    Close(&D().lines);
}
