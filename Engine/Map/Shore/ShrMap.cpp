// The shore's grid of strip cells (see ShrMap.h).
#include "Engine/Map/Shore/ShrMap.h"

#include "Engine/Map/Shore/ShrBuild.h"

#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTransform.h"

#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"

#include <algorithm>
#include <cmath>

namespace {

// The window reaches from this many chunks before the camera's chunk up to, but not including,
// this many after it. SHR_GRID_SIDE must be at least twice this value, or the cell offsets in
// ShrMapFollow run into the next row.
constexpr int32_t kHalfWindow = 5;
// The strips blend over what lies beneath, their texture modulated by the
// vertex and submodel colour, moved by the texture matrix of their
// submodel; drawn without depth writes after the opaque scene.
constexpr uint32_t kStripTexFlags = 0x2962;
// Passed with the sort group to each strip material that StripMaterial creates.
constexpr uint32_t kStripMaterialFlags = 64;
constexpr uint32_t kStripSortGroup = 6;

// Rounds towards minus infinity, so an offset of -1 is chunk -1 and not chunk 0. The limits keep
// the conversion to int32_t defined for huge values; they do not catch NaN, which ShrMapFollow
// turns away in the camera beforehand.
int32_t ChunkOf(float offset) {
    const float c = std::floor(offset / SHR_CHUNK_UNITS);
    // A camera far off the map (the initial one) still names a chunk.
    return c < -1e9f ? -1000000000 : c > 1e9f ? 1000000000 : int32_t(c);
}

// Chunk rectangles are half-open {x0, y0, x1, y1}, so equal bounds on either axis mean no chunks.
bool Empty(const int32_t r[4]) {
    return r[0] >= r[2] || r[1] >= r[3];
}

bool Contains(const int32_t r[4], int32_t x, int32_t y) {
    return x >= r[0] && x < r[2] && y >= r[1] && y < r[3];
}

// Closes both instances and resets the cell, frequencies included. The handles become null, so
// releasing a cell twice closes nothing twice.
void ReleaseCell(ShrCell* cell) {
    if (cell->a)
        GrModelClose(cell->a);
    if (cell->b)
        GrModelClose(cell->b);
    *cell = {};
}

// The submodel's index doubles as the number of its texture matrix. AnimateModel stores the matrix
// for submodel j under j, so the two numberings must stay the same.
HGrMaterial StripMaterial(const ShrChain& chain, uint32_t submodel) {
    HGrTexture texture = GrTextureCreateFromFile(chain.texture.c_str(), 0);
    const uint32_t op = GR_TEXOP_BLEND, flags = kStripTexFlags;
    const int32_t array = 0, transform = int32_t(submodel);
    HGrMaterial material =
        GrMaterialCreate(1, &texture, &op, &flags, &array, &transform, kStripMaterialFlags, kStripSortGroup);
    // This function's own texture handle is closed whether or not the material could be made.
    if (texture)
        GrTextureClose(texture);
    return material;
}

// The strips of the chains overlapping the chunk's rectangle.
void BuildCell(MapShore* shore, int32_t x, int32_t y, ShrCell* cell) {
    ReleaseCell(cell);
    // The far edge is computed with the same expression as the next chunk's near edge, so
    // neighbours agree on it to the last bit and no chain point falls between two chunks.
    const float rect[4] = {shore->rect.x0 + SHR_CHUNK_UNITS * float(x), shore->rect.y0 + SHR_CHUNK_UNITS * float(y),
                           shore->rect.x0 + SHR_CHUNK_UNITS * float(x + 1),
                           shore->rect.y0 + SHR_CHUNK_UNITS * float(y + 1)};
    std::vector<HGrGeoset> geosets;
    std::vector<HGrMaterial> materials;
    for (ShrChain& chain : shore->chains) {
        // Bounds that touch the rectangle count: a chain along an axis has
        // bounds of no width, which a strict test would never take.
        const float* b = chain.bounds;
        // A chain running along x = 3072 from a map origin of 0 passes this test for chunks 0 and
        // 1 alike. ShrBuildStrip then returns null for chunk 0, whose rectangle excludes its upper
        // bound, and chunk 1 alone gets the strip.
        if (!(std::max(b[0], rect[0]) <= std::min(b[2], rect[2]) &&
              std::max(b[1], rect[1]) <= std::min(b[3], rect[3])))
            continue;
        uint32_t size[2];
        ShrChainTextureSize(&chain, size);
        HGrGeoset geoset = ShrBuildStrip(rect, chain.points.data(), uint32_t(chain.points.size()), chain.zOffset,
                                         chain.loop != 0, size, chain.alpha);
        if (!geoset)
            continue;
        // The number of geosets so far is the index the next submodel will have. Skipped chains
        // add to none of the three lists, so geoset, material and frequency keep matching
        // positions.
        HGrMaterial material = StripMaterial(chain, uint32_t(geosets.size()));
        if (!material) {
            GrGeosetClose(geoset);
            continue;
        }
        geosets.push_back(geoset);
        materials.push_back(material);
        cell->frequency.push_back(chain.waveFrequency);
    }
    if (!geosets.empty()) {
        std::vector<const HandleRec*> geometry;
        for (HGrGeoset g : geosets)
            geometry.push_back(HandleRecOf(g));
        cell->a = GrModelCreate(uint32_t(geosets.size()), geometry.data(), materials.data(), nullptr, nullptr);
        // The second instance shows the same strips at the other wave phase. If the clone fails,
        // the cell goes on with the first alone, which is why users test a and b separately.
        if (cell->a)
            cell->b = GrModelClone(cell->a);
    }
    // The local geoset and material handles are closed on success and failure alike; after this
    // the cell holds just its models.
    for (HGrGeoset g : geosets)
        GrGeosetClose(g);
    for (HGrMaterial m : materials)
        GrMaterialClose(m);
    // Without a model no submodel is left for the frequencies to belong to.
    if (!cell->a)
        cell->frequency.clear();
}

// Sets one instance's height, then a texture shift and colour for each submodel. Both matrix
// stacks are pushed and popped within the call, so the caller's transforms come back unchanged.
// The model takes its placement while the world matrix is still on the stack.
void AnimateModel(HGrModel model, const ShrCell& cell, uint32_t instance, double clock, uint32_t rgb, float z) {
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {0, 0, z});
    GrModelSetTransform(model, 0);
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
    GrTransformPush(GR_TRANSFORM_TEXTURE);
    for (uint32_t j = 0; j < cell.frequency.size(); ++j) {
        float phases[2];
        // Both phases are worked out from the clock, and the instance picks its own: 0 for cell.a,
        // 1 for cell.b. The second also has its texture shifted along u by SHR_SECOND_U.
        ShrWavePhases(clock, cell.frequency[j], phases);
        const ShrWave wave = ShrWaveAt(phases[instance]);
        GrTransformIdentity(GR_TRANSFORM_TEXTURE);
        GrTransformTranslate(GR_TRANSFORM_TEXTURE, {instance ? SHR_SECOND_U : 0.0f, wave.v, 0});
        GrModelStoreMatrix(model, j);
        // The wave's alpha fills the top byte, which rgb must leave at zero.
        GrModelSetSubmodelColor(model, j, uint32_t(wave.alpha) << 24 | rgb);
    }
    GrTransformPop(GR_TRANSFORM_TEXTURE, 1);
}

}  // namespace

void ShrMapInit(MapShore* shore) {
    const MathRect& r = shore->rect;
    // One map width before x0 and one map height beyond y1: for a map from 0 to 30720 that is
    // (-30720, 61440), chunk (-10, 20). ShrMapFollow clamps its camera to the map, so its first
    // call sees a new chunk and builds the window.
    shore->camera = {2 * r.x0 - r.x1, 2 * r.y1 - r.y0, 0};
    std::fill(shore->active, shore->active + 4, 0);
    shore->chunks[0] = shore->chunks[1] = 0;
    // Rounded to whole chunks and used as an exclusive upper bound: 30720 units give 10, so the
    // last column is 9.
    shore->chunks[2] = int32_t(std::lround(std::max(0.0f, (r.x1 - r.x0) / SHR_CHUNK_UNITS)));
    shore->chunks[3] = int32_t(std::lround(std::max(0.0f, (r.y1 - r.y0) / SHR_CHUNK_UNITS)));
    shore->origin[0] = shore->origin[1] = 0;
    shore->cells.assign(size_t(SHR_GRID_SIDE * SHR_GRID_SIDE), ShrCell{});
}

// The models are closed but the cells remain in the vector, now empty.
void ShrMapFree(MapShore* shore) {
    for (ShrCell& cell : shore->cells)
        ReleaseCell(&cell);
}

// The pointer leads into the cell vector and does not outlive a window move, since ShrMapFollow
// replaces that vector. A cell in the window may still hold null models when no chain starts a
// segment in its chunk.
ShrCell* ShrMapCell(MapShore* shore, int32_t x, int32_t y) {
    if (!Contains(shore->active, x, y))
        return nullptr;
    const int32_t dx = x - shore->origin[0], dy = y - shore->origin[1];
    if (dx < 0 || dy < 0 || dx >= SHR_GRID_SIDE || dy >= SHR_GRID_SIDE)
        return nullptr;
    return &shore->cells[size_t(dx + SHR_GRID_SIDE * dy)];
}

void ShrMapFollow(MapShore* shore, const MathVec3& camera) {
    const MathRect& r = shore->rect;
    if (!std::isfinite(camera.x) || !std::isfinite(camera.y))
        return;
    const float x = std::clamp(camera.x, r.x0, r.x1), y = std::clamp(camera.y, r.y0, r.y1);
    if (x == shore->camera.x && y == shore->camera.y)
        return;
    // The old chunk has to be taken before the camera is overwritten on the next line, or no move
    // would ever be noticed.
    const int32_t oldX = ChunkOf(shore->camera.x - r.x0), oldY = ChunkOf(shore->camera.y - r.y0);
    shore->camera = {x, y, camera.z};
    const int32_t cx = ChunkOf(x - r.x0), cy = ChunkOf(y - r.y0);
    if (cx == oldX && cy == oldY)
        return;
    // A camera clamped to x1 of a map 10 chunks wide lies in chunk 10, just past the last; the
    // window 5 to 15 is then cut to 5 to 10.
    int32_t next[4] = {std::max(cx - kHalfWindow, shore->chunks[0]), std::max(cy - kHalfWindow, shore->chunks[1]),
                       std::min(cx + kHalfWindow, shore->chunks[2]), std::min(cy + kHalfWindow, shore->chunks[3])};
    if (Empty(next))
        std::fill(next, next + 4, 0);
    // A new chunk need not mean a new window: on a map 3 chunks wide, the cut window is 0 to 3 for
    // any camera position.
    if (std::equal(next, next + 4, shore->active))
        return;
    // The cells of chunks in both windows move to their new places; the
    // rest are released, and the chunks new to the window built.
    std::vector<ShrCell> cells(shore->cells.size());
    // Marks moved cells explicitly, because a kept chunk without strips has null models and would
    // otherwise look unbuilt and be built again.
    std::vector<bool> kept(cells.size(), false);
    for (int32_t j = shore->active[1]; j < shore->active[3]; ++j)
        for (int32_t i = shore->active[0]; i < shore->active[2]; ++i) {
            // Looks the cell up by the old window and origin, so both may change only after this
            // loop.
            ShrCell* cell = ShrMapCell(shore, i, j);
            if (!cell)
                continue;
            if (Contains(next, i, j)) {
                const size_t to = size_t((i - next[0]) + SHR_GRID_SIDE * (j - next[1]));
                // The handles pass to the new place and the old cell is cleared, leaving one
                // owner. When the window's first column goes from 0 to 1 on a grid 10 wide, chunk
                // (4, 4) moves from slot 44 to slot 43.
                cells[to] = *cell;
                kept[to] = true;
                *cell = {};
            } else {
                ReleaseCell(cell);
            }
        }
    shore->cells.swap(cells);
    std::copy(next, next + 4, shore->active);
    shore->origin[0] = next[0];
    shore->origin[1] = next[1];
    for (int32_t j = next[1]; j < next[3]; ++j)
        for (int32_t i = next[0]; i < next[2]; ++i) {
            const size_t at = size_t((i - next[0]) + SHR_GRID_SIDE * (j - next[1]));
            if (!kept[at])
                BuildCell(shore, i, j, &shore->cells[at]);
        }
}

void ShrMapAnimate(MapShore* shore) {
    // color[2] goes to bits 16 to 23, color[1] to bits 8 to 15 and color[0] to the lowest byte;
    // the alpha byte stays zero for AnimateModel.
    const uint32_t rgb = uint32_t(shore->color[2]) << 16 | uint32_t(shore->color[1]) << 8 | shore->color[0];
    // Runs over the whole grid without looking at the window, as cells outside it have null
    // models.
    for (const ShrCell& cell : shore->cells) {
        if (cell.a)
            AnimateModel(cell.a, cell, 0, shore->clock, rgb, shore->z);
        if (cell.b)
            AnimateModel(cell.b, cell, 1, shore->clock, rgb, shore->z);
    }
}

void ShrGather(MapShore* shore, const uint32_t* words, TArray<HGrModel>* list) {
    if (!words || Empty(shore->active))
        return;
    const MathRect& r = shore->rect;
    // The visibility window's 96-unit cells, 32 to a chunk; its rows count
    // down from the map's top edge.
    const int32_t camCol = int32_t(std::floor((shore->camera.x - r.x0) / 96.0f)) >> 5;
    // Counted from the top, unlike chunk rows. On a map 30720 high, a camera at y = 15370 is 15350
    // below the top: cell 159, row 4. Its chunk row 5 then gives (10 - 1 - 5) - 4 + 12 = 12, the
    // centre.
    const int32_t camRow = int32_t(std::floor((r.y1 - shore->camera.y) / 96.0f)) >> 5;
    const int32_t rows = shore->chunks[3];
    constexpr int32_t kWindow = 25, kCentre = 12;
    for (int32_t y = shore->active[3] - 1; y >= shore->active[1]; --y) {
        const int32_t row = (rows - 1 - y) - camRow + kCentre;
        if (row < 0 || row >= kWindow)
            continue;
        for (int32_t x = shore->active[0]; x < shore->active[2]; ++x) {
            // The bounds test must come before the shift, since a bit number below 0 or above 31
            // would be undefined; words must hold 25 rows.
            const int32_t col = x - camCol + kCentre;
            if (col < 0 || col >= kWindow || !((words[row] >> col) & 1))
                continue;
            const ShrCell* cell = ShrMapCell(shore, x, y);
            if (cell && cell->a)
                list->Add(cell->a);
            if (cell && cell->b)
                list->Add(cell->b);
        }
    }
}
