// Overlay models of instances (see MdlOverlay.h).
#include "Engine/Model/MdlOverlay.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Model/MdlBytes.h"
#include "Engine/Model/MdlCollide.h"
#include "Engine/Model/MdlGeosetBuild.h"
#include "Engine/Model/MdlInstInt.h"
#include "Engine/Model/MdlTexture.h"

#include <cmath>

namespace {

// Builds the extra model that draws diagnostic shapes for a model instance: collision hulls and
// walls, path outlines, normals, bone counts, bounds, lights and sounds. MdlApplyOverlayKind
// closes the previous overlay, remembers the kind and calls Build, which gathers geosets with
// their materials in a Parts and turns them into one renderer model. Shape builders return null
// when there is nothing to draw and Parts skips nulls, so a kind without content yields no
// overlay. The finished model stays in the instance's m_grEffectModel, and the remembered kind
// lets MdlRebuildOverlay make it anew.
struct Parts {
    std::vector<HGrGeoset> geosets;  // owned until the model is made
    std::vector<HandleRec*> geometry;  // what the submodels draw (geosets or clouds)
    // The same index in geometry, materials and colors describes one submodel, so all three must
    // grow together. Materials are borrowed: whoever created one closes it after Make.
    std::vector<HGrMaterial> materials;
    std::vector<uint32_t> colors;

    // Takes ownership of the geoset, so callers pass a fresh or duplicated handle, not one that
    // belongs to the geometry.
    void Add(HGrGeoset geoset, HGrMaterial material, uint32_t color = 0xffffffff) {
        if (!geoset || !material)
            return;
        geosets.push_back(geoset);
        geometry.push_back(HandleRecOf(geoset));
        materials.push_back(material);
        colors.push_back(color);
    }
    // For a handle that stays with its owner: it is left out of geosets, so Make doesn't close it.
    void AddShared(HandleRec* handle, HGrMaterial material) {
        if (!handle || !material)
            return;
        geometry.push_back(handle);
        materials.push_back(material);
        colors.push_back(0xffffffff);
    }
    // Call once, after the last Add: the geosets are closed whether or not a model was made, and
    // the lists aren't cleared. With nothing added the result is null.
    HGrModel Make() {
        HGrModel model = geometry.empty() ? nullptr
                                          : GrModelCreate(uint32_t(geometry.size()), geometry.data(), materials.data(),
                                                          nullptr, colors.data());
        for (HGrGeoset g : geosets)
            GrGeosetClose(g);
        return model;
    }
};

std::vector<MdlPathPoint> PathPoints(const ModelInstance* m) {
    std::vector<MdlPathPoint> points;
    // Collision data is read just for a model whose name is a file-id path; others have no points.
    if (!FileIdFromPath(m->m_geom->m_name.c_str()))
        return points;
    HFile file = ModelOpenCollisionData(m->m_geom->m_name.c_str(), nullptr);
    if (!file)
        return points;
    std::vector<std::array<uint8_t, 16>> records;
    ModelReadCollisionData(file, nullptr, nullptr, &records, nullptr);
    HandleClose(HandleRecOf(file));
    for (const auto& r : records)
        points.push_back({r[1], r[2], {MdlF32(&r[4]), MdlF32(&r[8]), MdlF32(&r[12])}});
    return points;
}

// Hull colour of a collision class.
uint32_t HullColor(uint32_t cls) {
    // Class 0 is opaque black, 0xff000000; other classes have alpha 0x60. The first match wins:
    // class 5 is green, 0x6000ff00, though it has bit 0x4 too. Class 12 is tested before its bits
    // 0x4 and 0x8, which would otherwise claim it.
    uint32_t alpha = cls ? 96u : 255u, rgb = 0;
    if (cls & 0x1)
        rgb = 0x00ff00;
    else if (cls & 0x2)
        rgb = 0x0000ff;
    else if (cls == 12)
        rgb = 0xcf6060;
    else if (cls & 0x4)
        rgb = 0xffff00;
    else if (cls & 0x8)
        rgb = 0x00ffff;
    return alpha << 24 | rgb;
}

void AddHulls(const ModelInstance* m, Parts* parts, bool ownColors) {
    if (!FileIdFromPath(m->m_geom->m_name.c_str()))
        return;
    HFile file = ModelOpenCollisionData(m->m_geom->m_name.c_str(), nullptr);
    if (!file)
        return;
    std::vector<uint32_t> classes, counts;
    std::vector<std::array<float, 4>> planes;
    ModelReadCollisionPlanes(file, &classes, &counts, &planes);
    HandleClose(HandleRecOf(file));
    // The planes of all hulls lie one after another: with counts {6, 5} the second hull starts at
    // plane 6. The position advances even when a hull yields no geoset.
    size_t at = 0;
    for (size_t s = 0; s < classes.size(); ++s) {
        parts->Add(ModelBuildHullGeoset(counts[s], &planes[at]), ModelMtlGetBuiltin(MODEL_MTL_FLAT),
                   ownColors ? HullColor(classes[s]) : HullColor(classes[s]));
        at += counts[s];
    }
}

void AddCollision(const ModelInstance* m, Parts* parts) {
    const ModelGeometry* g = m->m_geom;
    if (g->m_collisionGeosets)
        for (HGrGeoset c : g->m_collisionGeosets->handles)
            if (c)
                parts->Add(GrGeosetDuplicate(c), ModelMtlGetBuiltin(MODEL_MTL_TRANSLUCENT_BLUE));
    HGrGeoset walls[2] = {};
    ModelBuildPathWalls(PathPoints(m), walls);
    parts->Add(walls[0], ModelMtlGetBuiltin(MODEL_MTL_TRANSLUCENT_RED));
    parts->Add(walls[1], ModelMtlGetBuiltin(MODEL_MTL_TRANSLUCENT_GREEN));
}

// Two copies of every vertex, the second moved along a vector of it.
HGrGeoset NormalLines(const ModelGeoset& geo) {
    if (!(geo.vertexFormat & GR_FVF_POSITION))
        return nullptr;
    const uint32_t normalAt = GrFvfOffset(geo.vertexFormat, GR_FVF_NORMAL);
    std::vector<uint32_t> offsets;
    // The first entry stands for the normal even when the format has none; UINT32_MAX then selects
    // the direction (0, 0, -1).
    offsets.push_back((geo.vertexFormat & GR_FVF_NORMAL) ? normalAt : UINT32_MAX);
    if (geo.vertexFormat & GR_FVF_TANGENT)
        offsets.push_back(GrFvfOffset(geo.vertexFormat, GR_FVF_TANGENT));
    if (geo.vertexFormat & GR_FVF_BITANGENT)
        offsets.push_back(GrFvfOffset(geo.vertexFormat, GR_FVF_BITANGENT));
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    // Two vertices a line must fit 16-bit indices: with three vectors, 10922 vertices give 65532
    // and pass, 10923 give 65538 and don't. The caller then uses the plain geoset instead.
    const size_t lines = offsets.size() * geo.vertexCount;
    if (lines * 2 > 0x10000)
        return nullptr;
    for (uint32_t offset : offsets)
        for (uint32_t v = 0; v < geo.vertexCount; ++v) {
            const uint8_t* src = geo.vertices + size_t(v) * geo.stride;
            const uint16_t first = uint16_t(vertices.size() / geo.stride);
            vertices.insert(vertices.end(), src, src + geo.stride);
            vertices.insert(vertices.end(), src, src + geo.stride);
            float dir[3] = {0, 0, -1};
            if (offset != UINT32_MAX)
                for (int k = 0; k < 3; ++k)
                    dir[k] = MdlF32(src + offset + 4 * k);
            uint8_t* moved = &vertices[vertices.size() - geo.stride];
            for (int k = 0; k < 3; ++k) {
                const float p = MdlF32(moved + 4 * k) + 4.0f * dir[k];
                memcpy(moved + 4 * k, &p, 4);
            }
            // A triangle with its last corner repeated has no area; the caller pairs it with the
            // MODEL_MTL_WHITE_LINES material, which is meant for lines.
            for (uint16_t i : {first, uint16_t(first + 1), uint16_t(first + 1)})
                indices.push_back(i);
        }
    std::vector<uint32_t> counts(geo.groupCount), transforms(geo.transformIndexCount);
    for (uint32_t k = 0; k < geo.groupCount; ++k)
        counts[k] = ByteGetLe32(geo.groupTransforms + 4 * k);
    for (uint32_t k = 0; k < geo.transformIndexCount; ++k) {
        const uint32_t t = ByteGetLe32(geo.transformIndices + 4 * k);
        transforms[k] = t == 0xffffffffu ? 0 : t;
    }
    return GrGeosetCreateEx(uint32_t(vertices.size() / geo.stride), geo.vertexFormat, vertices.data(),
                            uint32_t(indices.size()), indices.data(), geo.groupCount,
                            counts.empty() ? nullptr : counts.data(), uint32_t(transforms.size()),
                            transforms.empty() ? nullptr : transforms.data(), 0);
}

// One vertex per geoset vertex coloured by the number of bones moving it.
HGrGeoset BoneColors(const ModelGeoset& geo) {
    if (!(geo.vertexFormat & GR_FVF_POSITION))
        return nullptr;
    const bool grouped = geo.vertexFormat & GR_FVF_GROUP;
    struct Vertex {
        float p[3];
        uint32_t group;
        uint32_t color;
    };
    std::vector<Vertex> vertices(geo.vertexCount);
    for (uint32_t v = 0; v < geo.vertexCount; ++v) {
        const uint8_t* src = geo.vertices + size_t(v) * geo.stride;
        Vertex& out = vertices[v];
        for (int k = 0; k < 3; ++k)
            out.p[k] = MdlF32(src + 4 * k);
        out.group = grouped ? ByteGetLe32(src + 12) : 0;
        const uint32_t n = out.group < geo.groupCount ? ByteGetLe32(geo.groupTransforms + 4 * out.group) : 1;
        // The shifted 0xff byte picks the colour: 2 bones give 0xffff0000, 3 give 0xff00ff00, 4
        // give 0xff0000ff. One bone shifts by 0 and leaves just the alpha byte, which becomes
        // white; so do 5, as the remainder keeps the shift below the 32 bits of the value.
        const uint32_t shift = (8 * n - 8) % 32;
        const uint32_t color = 0xff000000u | (0xff000000u >> shift);
        out.color = color == 0xff000000u ? 0xffffffffu : color;
    }
    std::vector<uint16_t> indices(geo.indexCount);
    for (uint32_t k = 0; k < geo.indexCount; ++k)
        indices[k] = ByteGetLe16(reinterpret_cast<const uint8_t*>(geo.indices[0]) + 2 * k);
    std::vector<uint32_t> counts(geo.groupCount), transforms(geo.transformIndexCount);
    for (uint32_t k = 0; k < geo.groupCount; ++k)
        counts[k] = ByteGetLe32(geo.groupTransforms + 4 * k);
    for (uint32_t k = 0; k < geo.transformIndexCount; ++k) {
        const uint32_t t = ByteGetLe32(geo.transformIndices + 4 * k);
        transforms[k] = t == 0xffffffffu ? 0 : t;
    }
    return GrGeosetCreateEx(geo.vertexCount, GR_FVF_POSITION | GR_FVF_GROUP | GR_FVF_DIFFUSE, vertices.data(),
                            uint32_t(indices.size()), indices.data(), geo.groupCount,
                            counts.empty() ? nullptr : counts.data(), uint32_t(transforms.size()),
                            transforms.empty() ? nullptr : transforms.data(), 0);
}

void AddPerGeoset(ModelInstance* m, Parts* parts, bool normals) {
    const ModelGeometry* g = m->m_geom;
    for (uint32_t i = 0; i < g->m_geoCount; ++i) {
        // A built geoset is owned by Parts. If none could be built, the geometry's own geoset is
        // drawn with the instance's opaque material instead.
        HGrGeoset built = normals ? NormalLines(g->m_geoHdrs[i]) : BoneColors(g->m_geoHdrs[i]);
        if (built) {
            parts->Add(built, ModelMtlGetBuiltin(normals ? MODEL_MTL_WHITE_LINES : MODEL_MTL_FALLBACK));
        } else if (HGrGeoset full = ModelGeometryGetGeoset(g, i, 0)) {
            parts->AddShared(HandleRecOf(full), MdlSetMaterial(m->m_iOpaqueMtls, MdlSubmodelMaterial(m, i)));
        }
    }
    // Clouds are numbered after the geosets: with 3 geosets, cloud 1 is submodel 4.
    for (uint32_t c = 0; c < m->clouds.size(); ++c)
        parts->AddShared(HandleRecOf(m->clouds[c].cloud),
                         MdlSetMaterial(m->m_iOpaqueMtls, MdlSubmodelMaterial(m, g->m_geoCount + c)));
}

HGrModel Cylinder(const float cylinder[3], uint32_t rings, uint32_t argb, uint32_t materialFlags) {
    const float r = cylinder[0], t = cylinder[1], b = cylinder[2];
    // The second and third values are negated into z: {50, 80, 20} spans -80 to -20. The third
    // counts just when positive, so {100, 5000, -5000} spans -5000 to 0. A negative second value
    // such as -30 gives 0 to 30.
    MathVec2 z = t < 0 ? MathVec2{0, -t} : b > 0 ? MathVec2{-t, -b} : MathVec2{-t, 0};
    HGrGeoset geoset = GrBuildCylinderGeoset({0, 0}, r, z, rings);
    HGrMaterial material = GrBuildSolidColorMaterial(&argb, materialFlags, 0);
    Parts parts;
    parts.Add(geoset, material);
    HGrModel model = parts.Make();
    // Parts holds the material without owning it, so it is closed here, and not before Make has
    // used it.
    GrMaterialClose(material);
    return model;
}

HGrModel Build(ModelInstance* m, uint32_t kind) {
    Parts parts;
    switch (kind) {
        case MODEL_OVERLAY_HULLS:
            AddHulls(m, &parts, true);
            return parts.Make();
        case MODEL_OVERLAY_COLLISION:
            AddCollision(m, &parts);
            return parts.Make();
        case MODEL_OVERLAY_COLLISION_AND_HULLS:
            AddCollision(m, &parts);
            AddHulls(m, &parts, true);
            ASSERTMSG(parts.geometry.size() == parts.materials.size(), "geosets.Count()==materials.Count()");
            ASSERTMSG(parts.geometry.size() == parts.colors.size(), "geosets.Count()==colors.Count()");
            return parts.Make();
        case MODEL_OVERLAY_PATH_OUTLINES: {
            HGrGeoset outlines[3] = {};
            ModelBuildPathOutlines(PathPoints(m), outlines);
            parts.Add(outlines[0], ModelMtlGetBuiltin(MODEL_MTL_RED));
            parts.Add(outlines[1], ModelMtlGetBuiltin(MODEL_MTL_GREEN));
            parts.Add(outlines[2], ModelMtlGetBuiltin(MODEL_MTL_WHITE));
            return parts.Make();
        }
        case MODEL_OVERLAY_NORMALS:
        case MODEL_OVERLAY_BONE_COUNTS: {
            // Until the instance is ready Parts stays empty and no model is made.
            if (m->flags & MODEL_FLAG_READY)
                AddPerGeoset(m, &parts, kind == MODEL_OVERLAY_NORMALS);
            HGrModel model = parts.Make();
            if (model)
                m->flags |= MODEL_FLAG_OVERLAY_BONES;
            return model;
        }
        case MODEL_OVERLAY_BOUNDS_0:
        case MODEL_OVERLAY_BOUNDS_1:
            // Relies on the two bounds kinds being consecutive: the difference, 0 or 1, picks the
            // cylinder.
            return Cylinder(m->m_skel->m_cylinders[kind - MODEL_OVERLAY_BOUNDS_0], 30, 0x80808080, 0);
        case MODEL_OVERLAY_LIGHTS: {
            if (!m->m_geom->m_lightCount)
                return nullptr;
            const float marker[3] = {100, 5000, -5000};
            return Cylinder(marker, 30, 0xa8ffff00, 256);
        }
        case MODEL_OVERLAY_SOUNDS: {
            const uint32_t boxColor = 0xa80000ff, ringColor = 0x7f00ff00;
            // Shared by the shapes of every event, so both are closed once, after Make.
            HGrMaterial box = GrBuildSolidColorMaterial(&boxColor, 0x180, 0);
            HGrMaterial ring = GrBuildSolidColorMaterial(&ringColor, 0x140, 0);
            for (const ModelSoundEvent& e : m->m_skel->m_soundEvents) {
                const float x = e.pos[0], y = e.pos[1], z = e.pos[2];
                // The event's f32 after its path index is the emitter's radius.
                const float radius = e.volume != 0 ? e.volume : 1080.0f;
                // A box 10 units wide marks the event; the cylinder around it reaches out to the
                // radius, 1080 where the event has none, and 50 units towards negative z.
                parts.Add(GrBuildBoxGeoset({x - 5, y - 5, z - 5}, {x + 5, y + 5, z + 5}), box);
                parts.Add(GrBuildCylinderGeoset({x, y}, radius, {z, z - 50}, 30), ring);
            }
            HGrModel model = parts.Make();
            GrMaterialClose(box);
            GrMaterialClose(ring);
            return model;
        }
        default:
            return nullptr;
    }
}

}  // namespace

// Cuts a convex polygon down to the side where the plane's value is zero or more, with values
// within 1e-8 of zero taken as on the plane. Corner order is kept, which the triangle fan in
// ModelBuildHullGeoset needs.
void ModelClipPolygon(std::vector<MathVec3>* polygon, const float plane[4]) {
    const size_t n = polygon->size();
    std::vector<float> dist(n);
    bool behind = false, front = false;
    for (size_t i = 0; i < n; ++i) {
        const MathVec3& p = (*polygon)[i];
        dist[i] = plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3];
        behind |= dist[i] < -1e-8f;
        front |= dist[i] > 1e-8f;
    }
    // An empty polygon leaves here too, before the remainder by n below.
    if (!behind)
        return;
    // At most some corners lie on the plane: what is left would have no area.
    if (!front) {
        polygon->clear();
        return;
    }
    auto side = [&](size_t i) { return dist[i] > 1e-8f ? 1 : dist[i] < -1e-8f ? -1 : 0; };
    std::vector<MathVec3> out;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        if (side(i) >= 0)
            out.push_back((*polygon)[i]);
        // A crossing point is added just between a corner strictly in front and one strictly
        // behind; a corner on the plane is kept by the test above and would appear twice. With
        // distances 3 and -1, t is 3/4 of the way to the next corner.
        if (side(i) != 0 && side(j) != 0 && side(i) != side(j)) {
            const float t = dist[i] / (dist[i] - dist[j]);
            const MathVec3 &p = (*polygon)[i], &q = (*polygon)[j];
            out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)});
        }
    }
    *polygon = std::move(out);
}

// Each plane gives one face: a huge square on it is clipped by all the others, and what is left
// becomes a triangle fan. The inside is where every plane's value is zero or less, so normals
// point outwards. A box of six planes gives 24 vertices and 36 indices, as faces share no vertices
// and each keeps its own normal. The caller owns the result, which is null when no face is left.
HGrGeoset ModelBuildHullGeoset(uint32_t count, const std::array<float, 4> planes[]) {
    struct Vertex {
        float p[3], n[3], uv[2];
    };
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    for (uint32_t j = 0; j < count; ++j) {
        const float n[3] = {planes[j][0], planes[j][1], planes[j][2]}, d = planes[j][3];
        // A helper direction that isn't parallel to the normal, or the cross product would vanish:
        // the x axis for a normal close to the z axis, else negative z.
        const float h[3] = {std::fabs(n[2]) > 0.95f ? 1.0f : 0.0f, 0, std::fabs(n[2]) > 0.95f ? 0.0f : -1.0f};
        auto cross = [](const float a[3], const float b[3], float out[3]) {
            out[0] = a[1] * b[2] - a[2] * b[1];
            out[1] = a[2] * b[0] - a[0] * b[2];
            out[2] = a[0] * b[1] - a[1] * b[0];
            const float l = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
            for (int k = 0; k < 3 && l > 0; ++k)
                out[k] /= l;
        };
        float c[3], e[3];
        cross(h, n, c);
        cross(n, c, e);
        const MathVec3 p0{-d * n[0], -d * n[1], -d * n[2]};
        // The value tested is d times (1 - squared length of the normal): for normal (2, 0, 0) and
        // d 10 it is -30. The negated comparison also skips planes with NaN.
        if (!(std::fabs(n[0] * p0.x + n[1] * p0.y + n[2] * p0.z + d) < 1e-2f))
            continue;  // not a unit normal: the plane is skipped
        const float big = 100000;
        // Corners in order around the square, 100000 units from p0 along c and e; a hull left open
        // by its planes reaches that far.
        std::vector<MathVec3> polygon = {
            {p0.x + big * (c[0] - e[0]), p0.y + big * (c[1] - e[1]), p0.z + big * (c[2] - e[2])},
            {p0.x + big * (c[0] + e[0]), p0.y + big * (c[1] + e[1]), p0.z + big * (c[2] + e[2])},
            {p0.x + big * (e[0] - c[0]), p0.y + big * (e[1] - c[1]), p0.z + big * (e[2] - c[2])},
            {p0.x - big * (c[0] + e[0]), p0.y - big * (c[1] + e[1]), p0.z - big * (c[2] + e[2])}};
        for (uint32_t k = 0; k < count && !polygon.empty(); ++k)
            if (k != j) {
                // ModelClipPolygon keeps the front; negating the plane keeps what lies behind it,
                // inside the hull.
                const float negated[4] = {-planes[k][0], -planes[k][1], -planes[k][2], -planes[k][3]};
                ModelClipPolygon(&polygon, negated);
            }
        // The vertex limit keeps indices within 16 bits; a face that doesn't fit is dropped, while
        // later, smaller ones may still go in.
        if (polygon.size() < 3 || vertices.size() + polygon.size() > 0x10000)
            continue;
        const uint16_t first = uint16_t(vertices.size());
        for (const MathVec3& p : polygon)
            vertices.push_back({{p.x, p.y, p.z}, {n[0], n[1], n[2]}, {0, 0}});
        for (size_t i = 2; i < polygon.size(); ++i)
            for (uint16_t v : {first, uint16_t(first + i - 1), uint16_t(first + i)})
                indices.push_back(v);
    }
    if (indices.empty())
        return nullptr;
    return GrGeosetCreate(uint32_t(vertices.size()), GR_FVF_POSITION | GR_FVF_NORMAL | GR_FVF_TEXCOORD0,
                          vertices.data(), uint32_t(indices.size()), indices.data(), 0);
}

namespace {

// The segments p -> q of the path polygons: every point that is neither a
// single point nor the end of its polygon, with the point after it.
template <class F>
void Segments(const std::vector<MdlPathPoint>& points, F f) {
    // Written as i + 1 because size() - 1 would wrap around for an empty list. The last point
    // starts no segment, whatever its flags.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const MdlPathPoint& p = points[i];
        if (p.flags & (MODEL_FLAG_SINGLE_POINT | MODEL_FLAG_COLLISION_END))
            continue;
        f(p, points[i + 1]);
    }
}

HGrGeoset Positions(const std::vector<MathVec3>& v, const std::vector<uint16_t>& i) {
    // Callers let their 16-bit indices wrap past 0x10000 vertices; refusing the list here keeps
    // such indices from the renderer. 16384 quads still fit.
    if (i.empty() || v.size() > 0x10000)
        return nullptr;
    return GrGeosetCreate(uint32_t(v.size()), GR_FVF_POSITION, v.data(), uint32_t(i.size()), i.data(), 0);
}

}  // namespace

// Each segment becomes an upright quad in the list chosen by its first point's kind. Both outputs
// are written, null for an empty list, and the caller owns them.
void ModelBuildPathWalls(const std::vector<MdlPathPoint>& points, HGrGeoset walls[2]) {
    std::vector<MathVec3> v[2];
    std::vector<uint16_t> idx[2];
    Segments(points, [&](const MdlPathPoint& p, const MdlPathPoint& q) {
        const int w = p.kind ? 1 : 0;
        const float l = w ? 25.0f : 100.0f, h = w ? 0.0f : 100.0f;
        const uint16_t base = uint16_t(v[w].size());
        v[w].push_back({p.position.x, p.position.y, p.position.z - l});
        v[w].push_back({p.position.x, p.position.y, p.position.z + h});
        v[w].push_back({q.position.x, q.position.y, q.position.z + h});
        v[w].push_back({q.position.x, q.position.y, q.position.z - l});
        for (uint16_t i : {0, 1, 2, 0, 2, 3})
            idx[w].push_back(uint16_t(base + i));
    });
    for (int w = 0; w < 2; ++w)
        walls[w] = Positions(v[w], idx[w]);
}

// Outputs 0 and 1 are flat strips along the segments of kind 0 and of other kinds; output 2 holds
// a 40 by 40 square per single point. These need their own loop, as Segments leaves them out.
void ModelBuildPathOutlines(const std::vector<MdlPathPoint>& points, HGrGeoset outlines[3]) {
    std::vector<MathVec3> v[3];
    std::vector<uint16_t> idx[3];
    for (const MdlPathPoint& p : points)
        if (p.flags & MODEL_FLAG_SINGLE_POINT) {
            const uint16_t base = uint16_t(v[2].size());
            const MathVec3& c = p.position;
            v[2].insert(v[2].end(), {{c.x - 20, c.y - 20, c.z}, {c.x + 20, c.y - 20, c.z},
                                     {c.x + 20, c.y + 20, c.z}, {c.x - 20, c.y + 20, c.z}});
            for (uint16_t i : {0, 1, 2, 0, 2, 3})
                idx[2].push_back(uint16_t(base + i));
        }
    Segments(points, [&](const MdlPathPoint& p, const MdlPathPoint& q) {
        const int o = p.kind ? 1 : 0;
        // The direction turned by 90 degrees in the xy plane, then scaled to the half width. From
        // (0, 0) to (30, 40) it is (-40, 30) with length 50; for kind 0 the scale is 0.2, which
        // gives (-8, 6).
        float wx = -(q.position.y - p.position.y), wy = q.position.x - p.position.x;
        const float l = std::sqrt(wx * wx + wy * wy);
        // Points at the same x and y would divide by zero; with 1 the strip just has no width.
        const float scale = (o ? 5.0f : 10.0f) / (l > 0 ? l : 1);
        wx *= scale;
        wy *= scale;
        const uint16_t base = uint16_t(v[o].size());
        const MathVec3 &a = p.position, &b = q.position;
        v[o].insert(v[o].end(), {{a.x - wx, a.y - wy, a.z}, {a.x + wx, a.y + wy, a.z}, {b.x - wx, b.y - wy, b.z},
                                 {b.x + wx, b.y + wy, b.z}});
        for (uint16_t i : {0, 1, 2, 1, 2, 3})
            idx[o].push_back(uint16_t(base + i));
    });
    for (int o = 0; o < 3; ++o)
        outlines[o] = Positions(v[o], idx[o]);
}

void MdlApplyOverlayKind(ModelInstance* m, uint32_t kind) {
    if (m->m_grEffectModel) {
        GrModelClose(m->m_grEffectModel);
        m->m_grEffectModel = nullptr;
    }
    // Must come before Build, which sets the flag again for normals and bone counts when it makes
    // a model.
    m->flags &= ~MODEL_FLAG_OVERLAY_BONES;
    // Stored even if Build returns null, so a later MdlRebuildOverlay can try again, for example
    // once the instance is ready.
    m->overlayKind = kind;
    if (!kind)
        return;
    m->m_grEffectModel = Build(m, kind);
    if (m->m_grEffectModel) {
        m->flags |= MODEL_FLAG_DIRTY;
        GrModelSetDebugId(m->m_grEffectModel, FileIdFromPath(m->m_geom->m_name.c_str()) | 0xd0000000u);
    }
}

// Builds the remembered kind again from the instance's present state; does nothing for kind 0.
void MdlRebuildOverlay(ModelInstance* m) {
    if (m->overlayKind)
        MdlApplyOverlayKind(m, m->overlayKind);
}

void ModelSetOverlayKind(HModel model, uint32_t kind) {
    MdlApplyOverlayKind(MdlLookup(model), kind);
}

// The instance keeps ownership: the next change of kind or rebuild closes this handle. Null if
// there is no overlay.
HGrModel ModelGetOverlayModel(HModel model) {
    return MdlLookup(model)->m_grEffectModel;
}
