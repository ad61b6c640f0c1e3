// Footprints (see AvFootprint.h).
#include "Game/AgentView/AvFootprint.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Rand.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDynaset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTransform.h"
#include "Game/AgentView/AvCamera.h"
#include "Game/AgentView/AvFootprintCut.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <map>
#include <utility>

namespace {

// Lays textured footprint quads on the ground and hands their models to the renderer. A step
// passes through AvFootprintAdd, which refuses bad or crowded steps, builds a quad in the ground's
// frame, cuts it along the terrain lines and stores the pieces in the ring of the square under the
// foot. That square's whole ring is then uploaded again, and AvFootprintCollectDraw later picks
// the squares near the camera. All of this shares s_m, so AvFootprintInit must run before a step
// can leave anything, and AvFootprintShutdown releases it all.
constexpr uint32_t kTextureFlags = 16;
constexpr uint32_t kTexOp = 0xE;
constexpr uint32_t kLayerFlags = 0x180;
// Material flags 0x40 and sort group 4, the group ground decals draw in
// (there are 17 groups: a value of 64 can only be the flags).
constexpr uint32_t kMaterialFlags = 0x40;
constexpr uint32_t kSortOrder = 4;
constexpr uint32_t kLayer = 2;
constexpr float kLift = 1.0f;           // above the ground (the world's up is -z)
constexpr float kBoundsMargin = 7.0f;   // the square's height around its feet
constexpr float kMaxCoordinate = 1e9f;  // a square's cell stays an int32

struct PlainVertex {
    float x, y, z, u, v;
};
struct LitVertex {
    float x, y, z, nx, ny, nz, tx, ty, tz, bx, by, bz, u, v;
};
// Upload writes these structs straight into the locked buffer, so they must stay packed floats in
// the order of the vertex format: 5 x 4 = 20 bytes plain, 14 x 4 = 56 bytes lit.
static_assert(sizeof(PlainVertex) == 20 && sizeof(LitVertex) == 56);

// Owns its two renderer handles and closes the model before the vertex buffer it was made from. It
// is built in place in the list and must not be copied, or both copies would close the same
// handles.
struct Chunk {
    int32_t cellX = 0, cellY = 0;
    AvFootprintRing ring;
    // An empty range, so the first footprint's min and max set both ends.
    float zMin = INFINITY, zMax = -INFINITY;
    HGrDynaset dynaset = nullptr;
    HGrModel grModel = nullptr;
    ~Chunk() {
        if (grModel)
            GrModelClose(grModel);
        if (dynaset)
            GrDynasetClose(dynaset);
    }
};

using Key = std::pair<int32_t, int32_t>;

struct Module {
    bool started = false;
    bool tried = false;  // the material was asked for since the start
    bool lit = false;
    HGrMaterial material = nullptr;
    std::list<Chunk> chunks;  // in creation order
    // Points into chunks. List iterators survive changes to other elements, but an entry must go
    // before its chunk does.
    std::map<Key, std::list<Chunk>::iterator> byCell;
    bool hasLast = false;
    MathVec3 last{};
    // Scratch of one footprint.
    std::vector<AvFootprintPiece> pieces;
    std::vector<AvFootprintVertex> vertices;
    std::vector<uint16_t> indices;
};
Module s_m;

// Floor, not truncation, keeps the squares on both sides of zero apart: x = -1 gives cell -1, x =
// 1 gives cell 0. Callers check the coordinates against kMaxCoordinate first, since converting a
// huge or NaN float to int32 is undefined.
Key CellOf(float x, float y) {
    return {int32_t(std::floor(x / AV_FOOTPRINT_CHUNK_SIZE)),
            int32_t(std::floor(y / AV_FOOTPRINT_CHUNK_SIZE))};
}

MathVec3 Cross(const MathVec3& a, const MathVec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

bool Normalise(MathVec3* v) {
    const float l = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
    // Written as a negated comparison so that a NaN length fails too. On failure the vector is
    // left as it was.
    if (!(l > 1e-6f) || !std::isfinite(l))
        return false;
    *v = {v->x / l, v->y / l, v->z / l};
    return true;
}

// The ground's height and normal at a point of plane 0; false without ground.
bool Ground(float x, float y, float* z, MathVec3* normal) {
    const AvWorld& w = AvGetWorld();
    MathVec3 n{0, 0, -1};
    float altitude = 0;
    // On failure neither output is written, so callers set their fallback height and normal
    // beforehand.
    if (!w.queryAltitude || !w.queryAltitude(AvAgentPoint{x, y, 0, 0}, 0, &altitude, &n) ||
        !std::isfinite(altitude))
        return false;
    *z = altitude;
    if (normal)
        *normal = n;
    return true;
}

// May leave the chunk without a buffer or model. Its ring still gathers footprints then, while
// Upload and AvFootprintCollectDraw pass over what is absent.
void CreateRenderModel(Chunk* c) {
    if (!s_m.material)
        return;
    c->dynaset = GrDynasetCreate(s_m.lit ? AV_FOOTPRINT_FVF_LIT : AV_FOOTPRINT_FVF_PLAIN, 0);
    if (!c->dynaset)
        return;
    const HandleRec* geometry = HandleRecOf(c->dynaset);
    c->grModel = GrModelCreate(1, &geometry, &s_m.material, nullptr, nullptr);
    if (!c->grModel)
        return;
    // The vertices are already in world coordinates, so the model is given an identity transform;
    // the push and pop keep the caller's world transform intact.
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrModelSetTransform(c->grModel, 0);
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
    GrModelSetLayer(c->grModel, kLayer);
}

Chunk* ChunkFor(const Key& key) {
    if (auto it = s_m.byCell.find(key); it != s_m.byCell.end())
        return &*it->second;
    if (s_m.chunks.size() >= AV_FOOTPRINT_MAX_CHUNKS) {
        // Age is the order of creation, not of last use, so a busy square can go as well. The map
        // entry is erased first because its key is read from the chunk that pop_front destroys.
        const Chunk& oldest = s_m.chunks.front();
        s_m.byCell.erase({oldest.cellX, oldest.cellY});
        s_m.chunks.pop_front();
    }
    s_m.chunks.emplace_back();
    Chunk* c = &s_m.chunks.back();
    c->cellX = key.first;
    c->cellY = key.second;
    s_m.byCell[key] = std::prev(s_m.chunks.end());
    CreateRenderModel(c);
    return c;
}

void Upload(Chunk* c) {
    if (!c->dynaset)
        return;
    const std::vector<AvFootprintVertex>& vs = c->ring.Vertices();
    // The bounds cover the square in x and y, so cell (-1, 0) spans x from -3072 to 0, and in z
    // the range gathered by AvFootprintAdd, which must be widened before this call to be finite.
    const MathVec3 lo = {float(c->cellX) * AV_FOOTPRINT_CHUNK_SIZE, float(c->cellY) * AV_FOOTPRINT_CHUNK_SIZE,
                         c->zMin};
    const MathVec3 hi = {lo.x + AV_FOOTPRINT_CHUNK_SIZE, lo.y + AV_FOOTPRINT_CHUNK_SIZE, c->zMax};
    if (void* dst = GrDynasetLockVertices(c->dynaset, uint32_t(vs.size()))) {
        if (s_m.lit) {
            auto* out = static_cast<LitVertex*>(dst);
            for (size_t i = 0; i < vs.size(); ++i) {
                const AvFootprintVertex& v = vs[i];
                out[i] = {v.pos.x,  v.pos.y,  v.pos.z,     v.normal.x,  v.normal.y,  v.normal.z, v.side.x,
                          v.side.y, v.side.z, v.forward.x, v.forward.y, v.forward.z, v.u,        v.v};
            }
        } else {
            auto* out = static_cast<PlainVertex*>(dst);
            for (size_t i = 0; i < vs.size(); ++i)
                out[i] = {vs[i].pos.x, vs[i].pos.y, vs[i].pos.z, vs[i].u, vs[i].v};
        }
        GrDynasetUnlockVertices(c->dynaset, lo, hi);
    }
    GrDynasetSetIndices(c->dynaset, uint32_t(c->ring.Indices().size()), c->ring.Indices().data());
}

// Inside the map's rectangle with the square of half-size 7 x scale.
bool InsideMap(const MathVec3& foot, float scale) {
    const AvWorld& w = AvGetWorld();
    MathRect rect{};
    if (!w.mapRect || !w.mapRect(&rect))
        return false;
    // At scale 1 and a map edge of x0 = -4096, a foot at -4093 reaches -4100 and is refused, while
    // one at -4089 reaches -4096 and passes.
    const float r = AV_FOOTPRINT_MAP_MARGIN * scale;
    return foot.x - r >= rect.x0 && foot.x + r <= rect.x1 && foot.y - r >= rect.y0 && foot.y + r <= rect.y1;
}

// The mode and material, chosen with the first footprint of a start (the
// device may come after the agent views).
bool EnsureMaterial() {
    if (s_m.material || !s_m.started || s_m.tried || !GrDevIsCreated())
        return s_m.material != nullptr;
    // Set only once a device exists, so waiting for the device does not use up the one try. A
    // failed load is not repeated, or logged again, until the next start.
    s_m.tried = true;
    // Lit needs bits 0x2000000 and 0x8000 set and bit 0x200 clear. The choice must hold until
    // shutdown, as every chunk's vertex format follows it.
    s_m.lit = (GrDevGetMetric(nullptr, GR_METRIC_CAPS) & AV_FOOTPRINT_LIT_CAPS_MASK) == AV_FOOTPRINT_LIT_CAPS;
    // Both modes draw through one layer of their atlas; the lit mode's
    // vertices carry the ground's frame for materials that light it.
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(s_m.lit ? AV_FOOTPRINT_TEXTURE_LIT : AV_FOOTPRINT_TEXTURE_PLAIN, path);
    HGrTexture texture = GrTextureCreateFromFile(path, kTextureFlags);
    if (!texture) {
        LogWrite(LOG_ERROR, "AgentView: no footprint texture");
        return false;
    }
    const uint32_t op = kTexOp, layerFlags = kLayerFlags;
    s_m.material =
        GrMaterialCreate(1, &texture, &op, &layerFlags, nullptr, nullptr, kMaterialFlags, kSortOrder);
    GrTextureClose(texture);
    return s_m.material != nullptr;
}

}  // namespace

AvFootprintSurface AvFootprintSurfaceOf(uint32_t surfaceType) {
    // Clearing the low two bits rounds down to a multiple of 4: 9 counts as 8 and leaves none, 27
    // counts as 24.
    switch (surfaceType & ~3u) {
        case 8:
        case 12:
        case 28:
        case 40:
            return {false, 0, 0, 0};
        case 0:
            return {true, 0, 1, 0};
        case 16:
            return {true, 0, 1, 4};
        case 24:
            return {true, 0, 0, 0.1f};
        case 44:
            return {true, 0, 0, 0.15f};
        case 48:
            return {true, 1, 0, 4};
        default:
            return {true, 0, 1, 1};  // 4, 20, 32, 36, 52 and above
    }
}

namespace {
// Kept outside Module so that the reset in AvFootprintShutdown does not touch it.
bool s_stepsEnabled = false;
}  // namespace

void AvFootprintSetStepsEnabled(bool on) {
    s_stepsEnabled = on;
}

bool AvFootprintStepsEnabled() {
    return s_stepsEnabled;
}

void AvFootprintInit() {
    AvFootprintShutdown();
    s_m.started = true;
}

void AvFootprintShutdown() {
    // The map goes first because it holds iterators into the list, and the chunks' models are
    // closed before the material they were made with.
    s_m.byCell.clear();
    s_m.chunks.clear();
    if (s_m.material)
        GrMaterialClose(s_m.material);
    s_m.material = nullptr;
    s_m.hasLast = false;
    s_m.started = false;
    s_m.tried = false;
    s_m.lit = false;
    s_m.pieces.clear();
    s_m.vertices.clear();
    s_m.indices.clear();
}

bool AvFootprintAdd(const AvAgentPoint& ground, const MathVec3& foot, MathVec2 dir, float scale,
                    uint32_t variant) {
    // The negated comparisons also refuse NaN. Nothing is recorded before these checks pass, so a
    // step refused here does not block the next one.
    if (!EnsureMaterial() || !(scale > 0 && scale <= AV_FOOTPRINT_MAX_SCALE) ||
        !(std::fabs(foot.x) < kMaxCoordinate) || !(std::fabs(foot.y) < kMaxCoordinate) ||
        !std::isfinite(foot.z) || !InsideMap(foot, scale))
        return false;
    // One footprint per 3 units, whoever steps.
    if (s_m.hasLast) {
        const float dx = foot.x - s_m.last.x, dy = foot.y - s_m.last.y, dz = foot.z - s_m.last.z;
        // Squared distances: 2.9 units give 8.41 < 9 and are refused, exactly 3 units pass.
        if (dx * dx + dy * dy + dz * dz < AV_FOOTPRINT_SPACING * AV_FOOTPRINT_SPACING)
            return false;
    }
    // Recorded before the plane and surface checks, so a step that leaves no print there still
    // holds off others close to it.
    s_m.hasLast = true;
    s_m.last = foot;
    if (ground.plane != 0)
        return false;
    const AvFootprintSurface surface = AvFootprintSurfaceOf(ground.surface);
    if (!surface.made)
        return false;

    // The ground's frame: forward is the facing laid on the ground, side
    // across it.
    MathVec3 n{0, 0, -1};
    float z = foot.z;
    Ground(foot.x, foot.y, &z, &n);
    if (!Normalise(&n))
        n = {0, 0, -1};
    const MathVec3 facing = {dir.x, dir.y, 0};
    // This double product is the facing less its part along the unit normal. On flat ground with n
    // = (0, 0, -1), facing (1, 0, 0) stays (1, 0, 0) and side becomes (0, 1, 0). A zero facing, or
    // one along the normal, has no direction left and is refused below.
    MathVec3 forward = Cross(n, Cross(facing, n));
    if (!Normalise(&forward))
        return false;
    const MathVec3 side = Cross(forward, n);
    const bool mirrored = (variant & 1) != 0;

    // The atlas cell: one of the group's two columns at random, the row by
    // the surface; the other foot mirrors the texture.
    const uint32_t row = s_m.lit ? surface.litRow : surface.plainRow;
    // Variants 0 and 1 start at u = 0.5 or 0.75, higher ones at 0 or 0.25.
    const float column = float(RandGetU32() & 1) * 0.25f + (variant < 2 ? 0.5f : 0.0f);
    float u0 = column, u1 = column + 0.25f;
    if (mirrored)
        std::swap(u0, u1);
    const float vFront = row ? 0.5f : 0.0f, vBack = vFront + 0.5f;
    const float h = AV_FOOTPRINT_HALF_SIZE * scale;
    auto corner = [&](float s, float f, float u, float v) {
        return AvFootprintCorner{{foot.x + side.x * s + forward.x * f, foot.y + side.y * s + forward.y * f},
                                 {u, v}};
    };
    // Corners in order round the quad, facing up whichever the foot: the
    // mirror is in the texture and in the lit frame's side only.
    const AvFootprintPiece quad = {corner(-h, -h, u0, vBack), corner(h, -h, u1, vBack),
                                   corner(h, h, u1, vFront), corner(-h, h, u0, vFront)};
    // AvFootprintCut appends, so the last step's pieces must be cleared first.
    s_m.pieces.clear();
    if (!AvFootprintCut(quad, &s_m.pieces))
        return false;

    const float litScale = surface.litScale;
    // A mirrored texture runs the other way across the foot, so the side vector turns with it to
    // keep the bumps lit from the right direction.
    const float sideScale = mirrored ? -litScale : litScale;
    const MathVec3 litSide = {side.x * sideScale, side.y * sideScale, side.z * sideScale};
    const MathVec3 litForward = {forward.x * litScale, forward.y * litScale, forward.z * litScale};
    s_m.vertices.clear();
    s_m.indices.clear();
    for (const AvFootprintPiece& piece : s_m.pieces) {
        if (s_m.vertices.size() + piece.size() > AV_FOOTPRINT_CHUNK_VERTICES)
            return false;
        // Runs before the piece's corners are pushed, so the current vertex count is its first
        // index: after a piece of 4, a triangle gets 4, 5, 6.
        AvFootprintFan(uint32_t(piece.size()), uint16_t(s_m.vertices.size()), &s_m.indices);
        for (const AvFootprintCorner& c : piece) {
            float height = foot.z;
            // Each corner takes the ground's height at its own place, or the foot's height where
            // the query fails.
            Ground(c.p.x, c.p.y, &height, nullptr);
            s_m.vertices.push_back({{c.p.x, c.p.y, height - kLift}, n, litSide, litForward, c.uv.x, c.uv.y});
        }
    }
    if (s_m.vertices.empty())
        return false;
    // The foot alone picks the square, even if corners reach into the next one. ChunkFor may drop
    // the oldest square, so it is called only after the checks above.
    const Key key = CellOf(foot.x, foot.y);
    Chunk* chunk = ChunkFor(key);
    if (!chunk->ring.Add(s_m.vertices, s_m.indices))
        return false;
    // The range only widens; overwritten footprints do not shrink it.
    chunk->zMin = std::min(chunk->zMin, foot.z - kBoundsMargin);
    chunk->zMax = std::max(chunk->zMax, foot.z + kBoundsMargin);
    Upload(chunk);
    return true;
}

void AvFootprintCollectDraw(std::vector<HGrModel>* drawList) {
    if (!drawList || s_m.chunks.empty())
        return;
    const MathVec3& eye = AvGetCameraEye();
    if (!(std::fabs(eye.x) < kMaxCoordinate) || !(std::fabs(eye.y) < kMaxCoordinate))
        return;
    const Key centre = CellOf(eye.x, eye.y);
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const auto it = s_m.byCell.find({centre.first + dx, centre.second + dy});
            // Skips squares never stepped in or dropped, and those without a model or triangles.
            if (it == s_m.byCell.end() || !it->second->grModel || it->second->ring.Indices().empty())
                continue;
            drawList->push_back(it->second->grModel);
            GrModelCaptureTransform(it->second->grModel);
        }
}

bool AvFootprintIsLit() {
    return s_m.lit;
}

uint32_t AvFootprintChunkCount() {
    return uint32_t(s_m.chunks.size());
}

const AvFootprintRing* AvFootprintChunkAt(MathVec2 point) {
    if (!(std::fabs(point.x) < kMaxCoordinate) || !(std::fabs(point.y) < kMaxCoordinate))
        return nullptr;
    const auto it = s_m.byCell.find(CellOf(point.x, point.y));
    return it == s_m.byCell.end() ? nullptr : &it->second->ring;
}
