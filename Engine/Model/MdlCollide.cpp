// Collision queries and collision side data of models (see MdlCollide.h).
//
// The triangles a query collects can hold more corners than a 16-bit index
// reaches (three a triangle, shared corners repeated), so the list is built
// with 32-bit indexes over the welded corners: the same positions are one
// vertex, of which a layer has at most 65536, and the narrowed indexes can
// never wrap.
#include "Engine/Model/MdlCollide.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Services/Riff.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Model/MdlBytes.h"
#include "Engine/Model/MdlExpand.h"
#include "Engine/Model/MdlExpandInt.h"
#include "Engine/Model/MdlFileRead.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlInstInt.h"

#include <cstring>
#include <limits>
#include <unordered_map>

namespace {

// Up is towards smaller z: a query starts at point.z - 12000 and runs along +z. For a point at z =
// 50 it starts at -11950, and a hit at distance 11953 is the height 3. Floats near 12000 are about
// 0.001 apart, so a larger value would make heights coarser.
constexpr float kAbove = 12000;  // vertical queries start this far above the point

// Three entries a triangle; filled in the model's own space, then moved to world space in place.
TArray<MathVec3> s_points;
// One entry for each collected corner, an index into s_welded.
std::vector<uint32_t> s_indices;
std::vector<MathVec3> s_welded;

// Null for layer 0, for a number past the model's count and for a layer without a handle. Layer 1
// is handles[0]; the test for 0 comes first because layer - 1 would wrap.
HGrGeoset LayerGeoset(const ModelInstance* m, uint32_t layer) {
    const ModelGeometry* g = m->m_geom;
    if (!layer || layer > g->m_collisionCount || !g->m_collisionGeosets ||
        layer > g->m_collisionGeosets->handles.size())
        return nullptr;
    return g->m_collisionGeosets->handles[layer - 1];
}

// Runs f with the instance's placement on the world stack.
template <class F>
auto Placed(const ModelInstance* m, F f) {
    GrMatrix placement;
    MdlPlacementBasis(m, &placement);
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrTransformSetMatrix(GR_TRANSFORM_WORLD, placement);
    // The result is held by value so that the push can be undone before returning; f must
    // therefore return something.
    auto result = f(placement);
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
    return result;
}

// Compares floats by their bits, so 0.0 and -0.0 count as different positions. memcpy keeps the
// conversion within the aliasing rules.
uint32_t Bits(float f) {
    uint32_t u;
    memcpy(&u, &f, 4);
    return u;
}

// The standard library has no hash for std::array. The multipliers differ so that swapped
// coordinates land apart; a collision costs only time, as the map still compares the whole key.
struct KeyHash {
    size_t operator()(const std::array<uint32_t, 3>& k) const {
        return (size_t(k[0]) * 0x9E3779B1u) ^ (size_t(k[1]) * 0x85EBCA77u) ^ (size_t(k[2]) * 0xC2B2AE3Du);
    }
};

}  // namespace

// geoset and checksum are read as well as written. The caller starts with null and 0, passes the
// same pair each time and closes the last geoset itself. Triangles are collected and moved to the
// world on every call; welding and creating a geoset happen only when the checksum differs.
void ModelGetCollisionGeoset(HModel model, const MathVec3& point, uint32_t layer, float radius, HGrGeoset* geoset,
                             uint32_t* checksum, uint32_t* changed) {
    const ModelInstance* m = MdlLookup(model);
    ASSERTMSG(layer, "layer");
    ASSERTMSG(geoset, "geoset");
    ASSERTMSG(checksum, "checksum");
    ASSERTMSG(changed, "geosetChanged");
    s_points.Clear();
    HGrGeoset source = LayerGeoset(m, layer);
    // Only a number past the model's count is logged. A layer that exists but has no handle gives
    // no line and ends as a query without triangles.
    if (layer > m->m_geom->m_collisionCount) {
        const std::u16string name = MdlPrintableName(m->m_skel->m_name);
        LOG_ONCE(LOG_ERROR, u"Model %s: no collision layer %u", name.c_str(), layer);
    }
    Placed(m, [&](const GrMatrix& placement) {
        if (source)
            GrGeosetCollectTriangles(source, {point.x, point.y, point.z - kAbove}, {0, 0, 1}, radius, &s_points);
        for (uint32_t i = 0; i < s_points.Count(); ++i) {
            const float p[3] = {s_points[i].x, s_points[i].y, s_points[i].z};
            float w[3];
            GrMatrixTransformPoint(placement, w, p);
            s_points[i] = {w[0], w[1], w[2]};
        }
        // Placed stores what its function returns, so a value is needed although nobody reads it.
        return 0;
    });
    const uint32_t n = s_points.Count();
    // Nothing found counts as a change even when the caller had no geoset before.
    if (!n) {
        *checksum = 0;
        if (*geoset)
            GrGeosetClose(*geoset);
        *geoset = nullptr;
        *changed = 1;
        return;
    }
    uint32_t c = n;
    for (uint32_t i = 0; i < n; ++i)
        c = (c * 16) ^ Bits(s_points[i].x) ^ Bits(s_points[i].y) ^ Bits(s_points[i].z);
    // The handle is tested too: a caller that nulled its geoset but kept the checksum gets a new
    // one.
    if (c == *checksum && *geoset) {
        *changed = 0;
        return;
    }
    std::unordered_map<std::array<uint32_t, 3>, uint32_t, KeyHash> weld;
    s_indices.clear();
    s_welded.clear();
    for (uint32_t i = 0; i < n; ++i) {
        const MathVec3& p = s_points[i];
        // emplace adds the position only if it is new and otherwise finds the earlier entry. The
        // number offered is the size of s_welded before the push, which is where a new position
        // goes. Two triangles sharing an edge give 6 corners, 4 positions and indexes such as 0 1
        // 2 0 2 3.
        const auto it = weld.emplace(std::array<uint32_t, 3>{Bits(p.x), Bits(p.y), Bits(p.z)},
                                     uint32_t(s_welded.size()));
        if (it.second)
            s_welded.push_back(p);
        s_indices.push_back(it.first->second);
    }
    HGrGeoset made = nullptr;
    // 0x10000 vertices have 0xFFFF as their highest index, so the bound itself still fits.
    if (s_welded.size() <= 0x10000) {
        std::vector<uint16_t> narrow(s_indices.begin(), s_indices.end());
        made = GrGeosetCreate(uint32_t(s_welded.size()), GR_VERTEX_POSITION, s_welded.data(), uint32_t(narrow.size()),
                              narrow.data(), 0);
    } else {
        LogWrite(LOG_ERROR, "Model: %u collision corners are more than one geoset holds", unsigned(s_welded.size()));
    }
    // The old geoset goes even when no new one was made. The checksum is then 0 and the handle
    // null, so the next call tries again.
    if (*geoset)
        GrGeosetClose(*geoset);
    *geoset = made;
    *checksum = made ? c : 0;
    *changed = 1;
}

// Layers are tried in rising order and the search stops at the first hit, so a lower number wins
// even if a higher layer is closer.
int ModelIntersectCollision(HModel model, const MathVec3& origin, const MathVec3& direction, float width,
                            float* dist, uint32_t* layer) {
    const ModelInstance* m = MdlLookup(model);
    ASSERTMSG(dist, "dist");
    ASSERTMSG(layer, "layer");
    *layer = 0;
    return Placed(m, [&](const GrMatrix&) {
        for (uint32_t l = 1; l <= m->m_geom->m_collisionCount; ++l) {
            HGrGeoset g = LayerGeoset(m, l);
            if (g && GrGeosetIntersectCone(g, origin, direction, width, dist)) {
                *layer = l;
                return 1;
            }
        }
        return 0;
    });
}

// On a miss *height is left as it was. The distance is measured from the raised start, so the
// height is that start plus the distance.
int ModelGetCollisionHeight(HModel model, const MathVec3& point, uint32_t layer, float radius, float* height) {
    const ModelInstance* m = MdlLookup(model);
    ASSERTMSG(height, "height");
    ASSERTMSG(layer, "layer");
    HGrGeoset g = LayerGeoset(m, layer);
    if (!g)
        return 0;
    return Placed(m, [&](const GrMatrix&) {
        float dist = std::numeric_limits<float>::infinity();
        if (!GrGeosetIntersectCylinder(g, {point.x, point.y, point.z - kAbove}, {0, 0, 1}, radius, &dist))
            return 0;
        *height = point.z - kAbove + dist;
        return 1;
    });
}

// Side data ----------------------------------------------------------------------

HFile ModelOpenCollisionData(const char16_t path[], uint32_t* error) {
    uint32_t code = 0;
    HFile file = nullptr;
    if (const uint32_t fileId = FileIdFromPath(path)) {
        file = FileOpenStream(nullptr, fileId, MODEL_STREAM_SIDE, FILE_OPEN_READ, &code);
        if (!file) {
            // The side stream is written by expansion: expand the file again.
            std::vector<uint8_t> compact;
            if (MdlReadStream(fileId, MODEL_STREAM_COMPACT, &compact) && !compact.empty()) {
                MdlExpandIdGuard guard(fileId);
                ModelFileExpand(fileId, uint32_t(compact.size()), compact.data(), nullptr);
            }
            // This second attempt runs even when there was nothing to expand, and its code is the
            // one reported.
            file = FileOpenStream(nullptr, fileId, MODEL_STREAM_SIDE, FILE_OPEN_READ, &code);
        }
    } else {
        file = FileOpen(path, FILE_OPEN_READ | FILE_OPEN_READONLY, &code);
    }
    if (!file) {
        const std::u16string name = MdlPrintableName(path);
        LogWrite(LOG_ERROR, u"Model: collision data for model file '%s' could not be opened (%u)", name.c_str(), code);
    }
    // A first open that failed may have left its code behind, so success is reported as 0
    // explicitly.
    if (error)
        *error = file ? 0 : code;
    return file;
}

namespace {

// The open side file as a container of type 2, or null.
HRiff OpenSide(HFile file, std::vector<uint8_t>* bytes) {
    // The container is opened over the caller's buffer; both callers keep that buffer until after
    // RiffClose.
    if (!file || !MdlReadFile(file, bytes) || bytes->empty() ||
        RiffGetType(bytes->data(), uint32_t(bytes->size())) != RIFF_TYPE_MODEL)
        return nullptr;
    return RiffOpen(0, uint32_t(bytes->size()), bytes->data());
}

// The chunk is a version, a count and then records of 16 bytes. Another version appends nothing.
void Records(HRiff riff, uint32_t id, uint32_t version, std::vector<std::array<uint8_t, 16>>* out) {
    uint32_t bytes = 0;
    const uint8_t* data = RiffLockChunk(riff, id, &bytes);
    if (!data)
        return;
    if (bytes >= 8 && ByteGetLe32(data) == version) {
        const uint32_t count = ByteGetLe32(data + 4);
        // Dividing the space avoids the overflow that multiplying count could have, and bytes >= 8
        // keeps the subtraction from wrapping. A chunk of 56 bytes has room for 3 records; a count
        // of 4 appends none, not the first 3.
        if (count && count <= (bytes - 8) / 16)
            for (uint32_t i = 0; i < count; ++i) {
                std::array<uint8_t, 16> r;
                memcpy(r.data(), data + 8 + 16 * size_t(i), 16);
                out->push_back(r);
            }
    }
    RiffUnlockChunk(riff, id);
}

}  // namespace

void ModelReadCollisionData(HFile file, uint32_t* skeletonClassFlags, uint32_t* geometryClassFlags,
                            std::vector<std::array<uint8_t, 16>>* pathPoints,
                            std::vector<std::array<uint8_t, 16>>* cylinders) {
    std::vector<uint8_t> bytes;
    HRiff riff = OpenSide(file, &bytes);
    // The flags are zeroed before the first return, so a file that cannot be read gives 0 and no
    // stale values.
    if (skeletonClassFlags)
        *skeletonClassFlags = 0;
    if (geometryClassFlags)
        *geometryClassFlags = 0;
    if (!riff)
        return;
    uint32_t size = 0;
    if (const uint8_t* data = RiffLockChunk(riff, MODEL_CHUNK_CLASS_FLAGS, &size)) {
        // Geometry flags come first in the chunk and skeleton flags second, the reverse of the
        // parameter order.
        if (size >= 12 && ByteGetLe32(data) == 1) {
            if (geometryClassFlags)
                *geometryClassFlags = ByteGetLe32(data + 4);
            if (skeletonClassFlags)
                *skeletonClassFlags = ByteGetLe32(data + 8);
        }
        RiffUnlockChunk(riff, MODEL_CHUNK_CLASS_FLAGS);
    }
    if (pathPoints)
        Records(riff, MODEL_CHUNK_PATH_POINTS, 2, pathPoints);
    if (cylinders)
        Records(riff, MODEL_CHUNK_BOUNDING_CYLINDERS, 1, cylinders);
    RiffClose(riff);
}

void ModelReadCollisionPlanes(HFile file, std::vector<uint32_t>* classes, std::vector<uint32_t>* planeCounts,
                              std::vector<std::array<float, 4>>* planes) {
    ASSERTMSG(classes, "flags");
    ASSERTMSG(planeCounts, "planeCounts");
    ASSERTMSG(planes, "planes");
    // Indexed by the kind stored in the file: kind 0 gives class 12, kind 3 gives class 4.
    static const uint32_t kClass[5] = {12, 13, 14, 4, 8};
    std::vector<uint8_t> bytes;
    HRiff riff = OpenSide(file, &bytes);
    if (!riff)
        return;
    uint32_t size = 0;
    if (const uint8_t* data = RiffLockChunk(riff, MODEL_CHUNK_COLLISION_PLANES, &size)) {
        MdlIn in(data, size);
        uint32_t version, sets;
        if (in.U32(&version) && version == 1 && in.U32(&sets) && sets) {
            for (uint32_t s = 0; s < sets; ++s) {
                uint32_t kind, count;
                const uint8_t* p;
                // A set cut short ends the reading; sets already appended stay.
                if (!in.U32(&kind) || !in.U32(&count) || !in.Take(count, MODEL_PLANE_BYTES, &p))
                    break;
                // Tested after Take, so the planes of a skipped set are consumed and the next read
                // starts at the following set.
                if (kind > 4)
                    continue;  // no collision class for it
                // Class and count are appended together and the planes run on in one flat list.
                // With counts 6 and 4, the second set's planes are entries 6 to 9 of those added.
                classes->push_back(kClass[kind]);
                planeCounts->push_back(count);
                for (uint32_t i = 0; i < count; ++i)
                    planes->push_back({MdlF32(p + 16 * size_t(i)), MdlF32(p + 16 * size_t(i) + 4),
                                       MdlF32(p + 16 * size_t(i) + 8), MdlF32(p + 16 * size_t(i) + 12)});
            }
        }
        RiffUnlockChunk(riff, MODEL_CHUNK_COLLISION_PLANES);
    }
    RiffClose(riff);
}
