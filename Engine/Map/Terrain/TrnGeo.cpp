// Chunk geometry (see TrnGeo.h).
#include "Engine/Map/Terrain/TrnGeo.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Map/Terrain/TrnTerrain.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Derives a chunk's drawable geometry and level-of-detail data from the terrain's height samples,
// and moves finished pieces into the chunk's model. Normals, vertices, box errors and peaks all
// start from TrnSampleHeight. New geosets and materials wait in the chunk's pending slots until
// TrnChunkInstall moves them to the installed slots, closing what they replace. A model is of one
// kind, high-detail or not, and the kind flags decide which pieces may be joined. Smaller z is
// higher ground, and world y falls as the sample row grows.
constexpr uint32_t kSide = CHUNK_SIZE + 1;
constexpr uint32_t kModelLayer = 5;
constexpr uint32_t kBorderSort = GR_SORT_DEFAULT;  // the rules place the translucent fences
constexpr uint32_t kEdgeFenceColor = 0x6000FF00;
constexpr uint32_t kMiddleFenceColor = 0x600F0FFF;

// Maps grid index 0..CHUNK_SIZE onto the inset range, so the outermost vertices sample texel
// centres instead of the texture's border: 0 gives 1/2048, 16 gives 0.5 and 32 gives 2047/2048.
float Uv(uint32_t i) {
    return TRN_UV_FIRST + (float(i) / CHUNK_SIZE) * (TRN_UV_LAST - TRN_UV_FIRST);
}

template <typename H>
H Slot(TrnChunk* chunk, TrnChunkHandle slot) {
    return HandleFromRec<H>(chunk->handles[slot]);
}

// The slot is nulled after the close, so a second call does nothing and the slot can be tested for
// being empty.
void CloseSlot(TrnChunk* chunk, TrnChunkHandle slot) {
    if (chunk->handles[slot]) {
        HandleClose(chunk->handles[slot]);
        chunk->handles[slot] = nullptr;
    }
}

// Plane through three points with a unit normal: n . p + d = 0.
struct Plane {
    float nx, ny, nz, d;
};

// The normal is the cross product of the edges leaving p1, so the order of the points picks the
// side it faces. The points must not lie on one line, or the length is zero.
Plane PlaneThrough(const MathVec3& p0, const MathVec3& p1, const MathVec3& p2) {
    const MathVec3 a = {p0.x - p1.x, p0.y - p1.y, p0.z - p1.z}, b = {p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
    MathVec3 n = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    float len2 = n.x * n.x + n.y * n.y + n.z * n.z;
    // Works in place: afterwards len2 holds the reciprocal of the length, not the squared length.
    MathFastRsqrt(&len2);
    n = {n.x * len2, n.y * len2, n.z * len2};
    return {n.x, n.y, n.z, -(n.x * p0.x + n.y * p0.y + n.z * p0.z)};
}

HGrMaterial SolidMaterial(uint32_t argb, uint32_t flags, uint32_t sort, bool lit) {
    HGrTexture texture = GrBuildSolidColorTexture(&argb);
    const uint32_t op = GR_TEXOP_LOAD;
    const uint32_t layerFlags = lit ? (GR_TEXFLAG_MODULATE_ARG | GR_TEXFLAG_ARG_COLOR_VERTEX) : 0;
    HGrMaterial material = GrMaterialCreate(1, &texture, &op, &layerFlags, nullptr, nullptr, flags, sort);
    // The local texture handle is released here, so the caller is left owning only the material.
    GrTextureClose(texture);
    return material;
}

// A fence along a line of samples: for each segment the ridge on the ground
// and feet 12 units to either side, 50 units up.
void AppendFence(const TrnTerrain* terrain, int32_t sx, int32_t sy, int32_t stepX, int32_t stepY,
                 std::vector<MathVec3>* vertices, std::vector<uint16_t>* indices) {
    // The step is swapped between the axes to get the sideways offset: a line running in x (step
    // 1, 0) has its feet 12 units away in y.
    const float px = float(stepY) * 12.0f, py = float(stepX) * 12.0f;  // across the line in world x, y
    for (uint32_t i = 0; i < CHUNK_SIZE; ++i) {
        const int32_t x0 = sx + stepX * int32_t(i), y0 = sy + stepY * int32_t(i);
        const int32_t x1 = x0 + stepX, y1 = y0 + stepY;
        const float wx0 = terrain->mapRect.x0 + float(x0) * XY_DIST, wy0 = terrain->mapRect.y1 - float(y0) * XY_DIST;
        const float wx1 = terrain->mapRect.x0 + float(x1) * XY_DIST, wy1 = terrain->mapRect.y1 - float(y1) * XY_DIST;
        const float h0 = TrnSampleHeight(terrain, x0, y0), h1 = TrnSampleHeight(terrain, x1, y1);
        // Each segment adds six vertices of its own, so a fence takes 192 and the two edge fences
        // sharing a part take 384, well within 16-bit indices.
        const uint16_t base = uint16_t(vertices->size());
        vertices->push_back({wx0, wy0, h0});
        vertices->push_back({wx1, wy1, h1});
        vertices->push_back({wx0 - px, wy0 - py, h0 - 50});
        vertices->push_back({wx1 - px, wy1 - py, h1 - 50});
        vertices->push_back({wx0 + px, wy0 + py, h0 - 50});
        vertices->push_back({wx1 + px, wy1 + py, h1 - 50});
        // Four triangles make two sloping quads that share the ridge 0-1: one down the minus side
        // to 2 and 3, the other down the plus side to 4 and 5.
        for (uint16_t k : {0, 3, 2, 0, 1, 3, 0, 5, 1, 0, 4, 5})
            indices->push_back(uint16_t(base + k));
    }
}

}  // namespace

float TrnSampleHeight(const TrnTerrain* terrain, int32_t x, int32_t y) {
    // The upper bounds are inclusive because the samples are grid corners: there is one more per
    // axis than dims says, and the last chunk's far edge reads it.
    ASSERT(x >= 0 && y >= 0 && uint32_t(x) <= terrain->dims[0] && uint32_t(y) <= terrain->dims[1]);
    return *terrain->mapMgr.heights.At(uint32_t(x), uint32_t(y));
}

// Central differences span two spacings, so dividing by one spacing gives twice the slope, which
// the z of -2 matches. On the terrain's edge the difference spans a single spacing, so the slope
// counts half there. The y term is up minus down because rows run against world y.
MathVec3 TrnSampleNormal(const TrnTerrain* terrain, int32_t x, int32_t y) {
    const int32_t w = int32_t(terrain->dims[0]), h = int32_t(terrain->dims[1]);
    const float self = TrnSampleHeight(terrain, x, y);
    const float hL = x > 0 ? TrnSampleHeight(terrain, x - 1, y) : self;
    const float hR = x < w ? TrnSampleHeight(terrain, x + 1, y) : self;
    const float hU = y > 0 ? TrnSampleHeight(terrain, x, y - 1) : self;
    const float hD = y < h ? TrnSampleHeight(terrain, x, y + 1) : self;
    return {(hR - hL) / XY_DIST, (hU - hD) / XY_DIST, -2.0f};
}

namespace {

// The chunk's normals from a ring of samples read once: a neighbour beyond
// the terrain's samples is the sample itself, as in TrnSampleNormal.
void ChunkNormals(const TrnTerrain* terrain, TrnCoord chunk, MathVec3 out[CHUNK_VERTS]) {
    // One sample more on every side than the chunk's 33 x 33, since edge vertices need neighbours
    // from the adjoining chunks. Two chunks thus compute equal normals along their shared edge and
    // the lighting shows no seam.
    constexpr uint32_t kRing = CHUNK_SIZE + 3;
    float ring[kRing * kRing];
    const int32_t w = int32_t(terrain->dims[0]), h = int32_t(terrain->dims[1]);
    const int32_t sx = int32_t(chunk.x * CHUNK_SIZE) - 1, sy = int32_t(chunk.y * CHUNK_SIZE) - 1;
    for (uint32_t r = 0; r < kRing; ++r)
        for (uint32_t c = 0; c < kRing; ++c) {
            const int32_t x = sx + int32_t(c), y = sy + int32_t(r);
            // NaN marks a position outside the terrain; the lookup below swaps it for the centre
            // sample.
            ring[r * kRing + c] = x >= 0 && y >= 0 && x <= w && y <= h ? TrnSampleHeight(terrain, x, y) : NAN;
        }
    for (uint32_t row = 0; row <= CHUNK_SIZE; ++row)
        for (uint32_t col = 0; col <= CHUNK_SIZE; ++col) {
            const float* at = ring + (row + 1) * kRing + col + 1;
            const float self = at[0];
            auto or_self = [&](float v) { return std::isnan(v) ? self : v; };
            // kRing is unsigned, so it must be cast before the minus sign; negated as it is, it
            // would wrap to a huge positive index.
            out[row * kSide + col] = {(or_self(at[1]) - or_self(at[-1])) / XY_DIST,
                                      (or_self(at[-int32_t(kRing)]) - or_self(at[kRing])) / XY_DIST, -2.0f};
        }
}

}  // namespace

void TrnBuildVertices(TrnTerrain* terrain, TrnCoord chunk) {
    TrnUpdater& u = terrain->updater;
    // The array is shared by all chunks and keyed by chunk coordinates alone, so a change of
    // heights under the same coordinates does not cause a rebuild here.
    if (u.vertexChunk[0] == int32_t(chunk.x) && u.vertexChunk[1] == int32_t(chunk.y))
        return;
    const TrnTables& t = TrnTab();
    const float x0 = terrain->mapRect.x0 + float(chunk.x) * CHUNK_WORLD_SIZE;
    const float yTop = terrain->mapRect.y1 - float(chunk.y) * CHUNK_WORLD_SIZE;
    MathVec3 normals[CHUNK_VERTS];
    ChunkNormals(terrain, chunk, normals);
    for (uint32_t row = 0; row <= CHUNK_SIZE; ++row)
        for (uint32_t col = 0; col <= CHUNK_SIZE; ++col) {
            const int32_t sx = int32_t(chunk.x * CHUNK_SIZE + col), sy = int32_t(chunk.y * CHUNK_SIZE + row);
            const MathVec3& n = normals[row * kSide + col];
            // Normals are row-major, but the vertex goes to its renumbered place, the one the
            // decimated index lists refer to. Mixing the two orders up would scramble the mesh.
            TrnVertex& v = u.vertices[t.s_vertIndex[row * kSide + col]];
            v = {x0 + XY_DIST * float(col), yTop - XY_DIST * float(row), TrnSampleHeight(terrain, sx, sy),
                 n.x, n.y, n.z, Uv(col), Uv(row)};
        }
    // The key is set once the array is full, and the build counter moves only on a real rebuild.
    u.vertexChunk[0] = int32_t(chunk.x);
    u.vertexChunk[1] = int32_t(chunk.y);
    ++u.vertexBuilds;
}

std::unique_ptr<TrnHighVertex[]> TrnBuildHighDetailVertices(const TrnTerrain* terrain, TrnCoord chunk) {
    // The trailing parentheses zero the array, which is what leaves the tile uvs at 0.
    std::unique_ptr<TrnHighVertex[]> out(new TrnHighVertex[TRN_HIGH_VERTICES]());
    const float x0 = terrain->mapRect.x0 + float(chunk.x) * CHUNK_WORLD_SIZE;
    const float yTop = terrain->mapRect.y1 - float(chunk.y) * CHUNK_WORLD_SIZE;
    // Corner order within a cell: top left, top right, bottom left, bottom right.
    static const uint32_t kCorner[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    std::unique_ptr<MathVec3[]> normals(new MathVec3[CHUNK_VERTS]);
    ChunkNormals(terrain, chunk, normals.get());
    for (uint32_t row = 0; row < CHUNK_SIZE; ++row)
        for (uint32_t col = 0; col < CHUNK_SIZE; ++col)
            for (uint32_t k = 0; k < 4; ++k) {
                const uint32_t c = col + kCorner[k][0], r = row + kCorner[k][1];
                const int32_t sx = int32_t(chunk.x * CHUNK_SIZE + c), sy = int32_t(chunk.y * CHUNK_SIZE + r);
                const MathVec3& n = normals[r * kSide + c];
                // Cells do not share vertices, so that each can carry its own tile uvs. The cell
                // at row 1, column 2 starts at 4 * (32 + 2) = 136.
                TrnHighVertex& v = out[4 * (row * CHUNK_SIZE + col) + k];
                v.x = x0 + XY_DIST * float(c);
                v.y = yTop - XY_DIST * float(r);
                v.z = TrnSampleHeight(terrain, sx, sy);
                v.nx = n.x, v.ny = n.y, v.nz = n.z;
                // Unlike the decimated vertices, these run the full 0..1 without the half-texel
                // inset.
                v.u = float(c) / CHUNK_SIZE;
                v.v = float(r) / CHUNK_SIZE;
            }
    return out;
}

namespace {

// The chunk's 33 x 33 heights, row-major, read once for the per-box work.
void LoadChunkHeights(const TrnTerrain* terrain, TrnCoord chunk, float out[CHUNK_VERTS]) {
    const int32_t sx = int32_t(chunk.x * CHUNK_SIZE), sy = int32_t(chunk.y * CHUNK_SIZE);
    for (uint32_t row = 0; row <= CHUNK_SIZE; ++row)
        for (uint32_t col = 0; col <= CHUNK_SIZE; ++col)
            out[row * kSide + col] = TrnSampleHeight(terrain, sx + int32_t(col), sy + int32_t(row));
}

// Sums the squared distances of the box's samples from the two triangles that would replace it,
// then scales to a byte as 4 * sqrt(sum) / (n + 1)^2. In a flat box of size 2 with its middle
// sample 9 units off, the sum is 81 and the error about 4.
uint8_t BoxErrorOf(const float heights[CHUNK_VERTS], uint32_t box) {
    const TrnTables& t = TrnTab();
    const uint32_t n = t.s_boxSize[box];
    const float w = XY_DIST * float(n);
    const float* origin = heights + t.s_boxOrigin[box].y * kSide + t.s_boxOrigin[box].x;
    auto h = [&](uint32_t col, uint32_t row) { return origin[row * kSide + col]; };
    // Corners are local to the box: x grows with the column and y falls with the row, so the box's
    // place in the world does not matter.
    const MathVec3 tl = {0, 0, h(0, 0)}, tr = {w, 0, h(n, 0)}, bl = {0, -w, h(0, n)}, br = {w, -w, h(n, n)};
    const Plane a = PlaneThrough(tl, tr, bl), b = PlaneThrough(bl, tr, br);
    float sum = 0;
    for (uint32_t row = 0; row <= n; ++row)
        for (uint32_t col = 0; col <= n; ++col) {
            // The split runs from top right to bottom left, and samples on it count to the first
            // triangle: with n = 2, (1, 1) uses a and (2, 1) uses b.
            const Plane& p = col + row > n ? b : a;
            const float d = p.nx * XY_DIST * float(col) - p.ny * XY_DIST * float(row) + p.nz * h(col, row) + p.d;
            sum += d * d;
        }
    // A box that fits exactly returns here, before the fast root; the negated test also catches a
    // NaN sum.
    if (!(sum > 0))
        return 0;
    float root = sum, inv = float((n + 1) * (n + 1));
    MathFastSqrt(&root);
    MathFastRecip(&inv);
    const float e = 4.0f * root * inv;
    // The clamp comes before the conversion, as a larger value would not fit the byte.
    return e >= 255.0f ? 255 : uint8_t(MathRoundToUnsigned(e));
}

}  // namespace

// Loads the whole chunk's heights for a single box; for all boxes TrnChunkComputeErrorField reads
// them once.
uint8_t TrnBoxError(const TrnTerrain* terrain, TrnCoord chunk, uint32_t box) {
    float heights[CHUNK_VERTS];
    LoadChunkHeights(terrain, chunk, heights);
    return BoxErrorOf(heights, box);
}

void TrnChunkComputeErrorField(TrnTerrain* terrain, TrnChunk* chunk) {
    float heights[CHUNK_VERTS];
    LoadChunkHeights(terrain, chunk->coord, heights);
    for (uint32_t b = 0; b < TRN_SPLIT_BOXES; ++b)
        chunk->m_errorField[b] = BoxErrorOf(heights, b);
}

// Works from the leaves up: the smallest boxes scan their 3 x 3 samples, then each parent takes
// the best of its four children. Every entry is a renumbered vertex index, not a height.
void TrnChunkComputePeakField(TrnTerrain* terrain, TrnChunk* chunk) {
    const TrnTables& t = TrnTab();
    uint16_t* peaks = chunk->m_peakField.get();
    const int32_t cx = int32_t(chunk->coord.x * CHUNK_SIZE), cy = int32_t(chunk->coord.y * CHUNK_SIZE);
    float lo = INFINITY, hi = -INFINITY;
    float peakHeight[TRN_SPLIT_BOXES];
    // Boxes 0..84 are the parents (1 + 4 + 16 + 64), and the leaves start at 85. The leaves cover
    // the chunk, so the height range can be gathered in this same pass.
    for (uint32_t b = 85; b < TRN_SPLIT_BOXES; ++b) {
        const TrnCoord o = t.s_boxOrigin[b];
        float best = INFINITY;
        uint32_t bestVert = 0;
        for (uint32_t r = 0; r <= 2; ++r)
            for (uint32_t c = 0; c <= 2; ++c) {
                const float z = TrnSampleHeight(terrain, cx + int32_t(o.x + c), cy + int32_t(o.y + r));
                lo = std::min(lo, z);
                hi = std::max(hi, z);
                // The strict comparison keeps the first sample found on a tie, so flat ground
                // gives the leaf's top left vertex.
                if (z < best) {
                    best = z;
                    bestVert = t.s_vertIndex[(o.y + r) * kSide + o.x + c];
                }
            }
        peaks[b] = uint16_t(bestVert);
        peakHeight[b] = best;
    }
    // Counts down so that children are final before their parent reads them: box b has children 4b
    // + 1 to 4b + 4, so box 84 reads 337..340.
    for (uint32_t b = 85; b-- > 0;) {
        uint32_t best = 4 * b + 1;
        for (uint32_t k = 2; k <= 4; ++k)
            if (peakHeight[4 * b + k] < peakHeight[best])
                best = 4 * b + k;
        peaks[b] = peaks[best];
        peakHeight[b] = peakHeight[best];
    }
    chunk->sampleMin = lo;
    chunk->sampleMax = hi;
}

// Pieces of the model's own kind are swapped in place. Without a model, or when the kind changes,
// they stay pending until a geoset and a material of one kind are both there, and the old model
// stays in use meanwhile. The index list comes last, as its target depends on which geoset ended
// up installed.
void TrnChunkInstall(TrnChunk* chunk, TrnTerrain*) {
    const bool modelHigh = chunk->FlagTest(CHUNK_FLAG_MODEL_HIGH_DETAIL);
    HGrModel model = Slot<HGrModel>(chunk, CHUNK_MODEL);
    bool needModel = false;
    if (chunk->handles[CHUNK_GEOSET_PENDING]) {
        // The fences follow the ground, so new geometry drops them and the next
        // TrnChunkBorderModel call builds them again.
        CloseSlot(chunk, CHUNK_BORDER_MODEL);
        if (model && chunk->FlagTest(CHUNK_FLAG_GEOSET_HIGH_DETAIL) == modelHigh) {
            GrModelSetGeometry(model, 0, chunk->handles[CHUNK_GEOSET_PENDING]);
            CloseSlot(chunk, CHUNK_GEOSET_INSTALLED);
            // Ownership moves from slot to slot: the pending slot is nulled without a close, or
            // the handle would be released while installed.
            chunk->handles[CHUNK_GEOSET_INSTALLED] = chunk->handles[CHUNK_GEOSET_PENDING];
            chunk->handles[CHUNK_GEOSET_PENDING] = nullptr;
        } else {
            needModel = true;
        }
    }
    if (chunk->handles[CHUNK_MATERIAL_PENDING]) {
        if (model && chunk->FlagTest(CHUNK_FLAG_MATERIAL_HIGH_DETAIL) == modelHigh) {
            GrModelSetMaterial(model, 0, Slot<HGrMaterial>(chunk, CHUNK_MATERIAL_PENDING));
            CloseSlot(chunk, CHUNK_MATERIAL_INSTALLED);
            chunk->handles[CHUNK_MATERIAL_INSTALLED] = chunk->handles[CHUNK_MATERIAL_PENDING];
            chunk->handles[CHUNK_MATERIAL_PENDING] = nullptr;
        } else {
            needModel = true;
        }
    }
    // A flag mismatch means that one piece belongs to an earlier choice of detail; both then keep
    // waiting.
    if (needModel && chunk->handles[CHUNK_GEOSET_PENDING] && chunk->handles[CHUNK_MATERIAL_PENDING] &&
        chunk->FlagTest(CHUNK_FLAG_GEOSET_HIGH_DETAIL) == chunk->FlagTest(CHUNK_FLAG_MATERIAL_HIGH_DETAIL)) {
        CloseSlot(chunk, CHUNK_MODEL);
        CloseSlot(chunk, CHUNK_GEOSET_INSTALLED);
        CloseSlot(chunk, CHUNK_MATERIAL_INSTALLED);
        chunk->handles[CHUNK_GEOSET_INSTALLED] = chunk->handles[CHUNK_GEOSET_PENDING];
        chunk->handles[CHUNK_MATERIAL_INSTALLED] = chunk->handles[CHUNK_MATERIAL_PENDING];
        chunk->handles[CHUNK_GEOSET_PENDING] = chunk->handles[CHUNK_MATERIAL_PENDING] = nullptr;
        const HandleRec* geometry[1] = {chunk->handles[CHUNK_GEOSET_INSTALLED]};
        HGrMaterial material = Slot<HGrMaterial>(chunk, CHUNK_MATERIAL_INSTALLED);
        model = GrModelCreate(1, geometry, &material, nullptr, nullptr);
        if (model) {
            // The vertices are already in world coordinates, so the model gets an identity
            // transform; push and pop leave the caller's world transform as it was.
            GrTransformPush(GR_TRANSFORM_WORLD);
            GrTransformIdentity(GR_TRANSFORM_WORLD);
            GrModelSetTransform(model, 0);
            GrTransformPop(GR_TRANSFORM_WORLD, 1);
            GrModelSetLayer(model, kModelLayer);
        }
        chunk->handles[CHUNK_MODEL] = HandleRecOf(model);
        if (chunk->FlagTest(CHUNK_FLAG_GEOSET_HIGH_DETAIL))
            chunk->flags |= CHUNK_FLAG_MODEL_HIGH_DETAIL;
        else
            chunk->flags &= ~CHUNK_FLAG_MODEL_HIGH_DETAIL;
    }
    if (chunk->m_indexBuffer.indices) {
        // The list belongs to the geoset in use; before the first model it
        // goes to the geoset waiting for its material, so that nothing built
        // is lost.
        HandleRec* target = chunk->handles[CHUNK_GEOSET_INSTALLED] ? chunk->handles[CHUNK_GEOSET_INSTALLED]
                                                                   : chunk->handles[CHUNK_GEOSET_PENDING];
        // High-detail geometry takes no decimated list, so the list is dropped if the chunk wants
        // high detail or the target geoset already has it.
        const bool high = chunk->FlagTest(CHUNK_FLAG_HIGH_DETAIL) ||
                          (chunk->handles[CHUNK_GEOSET_INSTALLED] ? chunk->FlagTest(CHUNK_FLAG_MODEL_HIGH_DETAIL)
                                                                  : chunk->FlagTest(CHUNK_FLAG_GEOSET_HIGH_DETAIL));
        if (target && !high) {
            const auto& ib = chunk->m_indexBuffer;
            // The triangle count changes only if the geoset accepts the list; the list itself is
            // released either way.
            if (GrGeosetSetIndices(HandleFromRec<HGrGeoset>(target), ib.indexCount, ib.indices.get(), ib.vertexCount,
                                   0))
                chunk->triangleCount = ib.indexCount / 3;
            chunk->m_indexBuffer.indices.reset();
        } else if (high || target) {
            chunk->m_indexBuffer.indices.reset();
        }
    }
    chunk->flags &= ~(CHUNK_FLAG_AWAITING_INSTALL | CHUNK_FLAG_HIGH_DETAIL_PENDING);
}

// The model is cached in the chunk's slot, which owns it; the caller gets a borrowed handle and
// must not close it.
HGrModel TrnChunkBorderModel(TrnChunk* chunk, TrnTerrain* terrain) {
    if (!terrain->updater.bordersShown) {
        CloseSlot(chunk, CHUNK_BORDER_MODEL);
        return nullptr;
    }
    if (chunk->handles[CHUNK_BORDER_MODEL])
        return Slot<HGrModel>(chunk, CHUNK_BORDER_MODEL);
    const int32_t sx = int32_t(chunk->coord.x * CHUNK_SIZE), sy = int32_t(chunk->coord.y * CHUNK_SIZE);
    const uint32_t gx = uint32_t(terrain->gridDims[0]), gy = uint32_t(terrain->gridDims[1]);
    struct Part {
        std::vector<MathVec3> vertices;
        std::vector<uint16_t> indices;
        uint32_t color;
    };
    std::vector<Part> parts(1);
    parts[0].color = kEdgeFenceColor;
    // Only the top and left edges are drawn, since the right and bottom ones are the next chunks'
    // left and top edges.
    AppendFence(terrain, sx, sy, 1, 0, &parts[0].vertices, &parts[0].indices);  // top edge
    AppendFence(terrain, sx, sy, 0, 1, &parts[0].vertices, &parts[0].indices);  // left edge
    const uint32_t x = chunk->coord.x, y = chunk->coord.y;
    // The second and second-last rows get a fence through the middle of the chunk, except in the
    // outermost columns. In an 8 x 8 grid chunk (3, 1) gets this one only, while (1, 1) also gets
    // the upright one below.
    if ((y == 1 || y + 2 == gy) && x != 0 && x + 1 != gx) {
        parts.push_back({{}, {}, kMiddleFenceColor});
        AppendFence(terrain, sx, sy + 16, 1, 0, &parts.back().vertices, &parts.back().indices);
    }
    if ((x == 1 || x + 2 == gx) && y != 0 && y + 1 != gy) {
        parts.push_back({{}, {}, kMiddleFenceColor});
        AppendFence(terrain, sx + 16, sy, 0, 1, &parts.back().vertices, &parts.back().indices);
    }
    std::vector<HGrGeoset> geosets;
    std::vector<HGrMaterial> materials;
    for (const Part& p : parts) {
        geosets.push_back(GrGeosetCreate(uint32_t(p.vertices.size()), GR_FVF_POSITION, p.vertices.data(),
                                         uint32_t(p.indices.size()), p.indices.data(), 0));
        materials.push_back(SolidMaterial(p.color, 0, kBorderSort, false));
    }
    HGrModel model = GrBuildWorldModel(uint32_t(parts.size()), geosets.data(), materials.data());
    chunk->handles[CHUNK_BORDER_MODEL] = HandleRecOf(model);
    return model;
}

void TrnToggleChunkBorders(TrnTerrain* terrain) {
    // Only the flag flips; each chunk builds or releases its fences when TrnChunkBorderModel is
    // next called for it.
    terrain->updater.bordersShown = !terrain->updater.bordersShown;
}

void TrnChunkGiveStandInMaterial(TrnChunk* chunk) {
    // A material still waiting is released first, or its handle would be lost when the slot is
    // overwritten.
    CloseSlot(chunk, CHUNK_MATERIAL_PENDING);
    HGrMaterial material = SolidMaterial(0xFFFFFFFF, 0, 0, true);
    chunk->handles[CHUNK_MATERIAL_PENDING] = HandleRecOf(material);
    // The kind must be recorded with the material, because TrnChunkInstall compares this flag with
    // the geoset's and the model's before joining them.
    if (chunk->FlagTest(CHUNK_FLAG_HIGH_DETAIL))
        chunk->flags |= CHUNK_FLAG_MATERIAL_HIGH_DETAIL;
    else
        chunk->flags &= ~CHUNK_FLAG_MATERIAL_HIGH_DETAIL;
}
