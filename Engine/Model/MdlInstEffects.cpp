// An instance's cloths, lightning systems and streaks: checked against the
// skeleton and the materials before anything is built, built into renderer
// handles (submodels after the geosets and clouds, in that order), fed every
// frame with the model's wind, action points and colour tracks, and closed
// with the instance's parts.
//
// Records come from model files: what a well-formed file guarantees (action
// points and bones that exist, counts the renderer can draw, finite values)
// is checked here once, so that a broken file gets the placeholder instead
// of effects reading outside their records.
#include "Engine/Model/MdlInstInt.h"

#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Model/MdlAnimData.h"
#include "Engine/Model/MdlAnimKeys.h"
#include "Engine/Model/MdlBytes.h"
#include "Engine/Model/MdlCloth.h"
#include "Engine/Model/MdlEffectRecords.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlSkeleton.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Cloth normals are normalised by the renderer unless the device does it.
constexpr uint32_t kCapsNormalizesNormals = 0x100;
// The header stores the vertex count in 16 bits, so it could reach 65535; MdlCheckEffects accepts
// no more than this.
constexpr uint32_t kMaxClothVertices = 32767;
// Bound on the absolute value of cloth vertex coordinates, the same as for geosets. The test is
// written so that NaN fails it.
constexpr float kMaxCoordinate = 1.0e7f;
// A cloth's weight divides the wind: a weightless one would be blown away.
constexpr float kMinClothMass = 1.0e-3f;
// Added along positive z in MdlUpdateCloths, after multiplication by the cloth's mass.
constexpr float kGravity = 980.0f;

// The sections of an expanded cloth record (checked by the loader).
struct ClothView {
    // Apart from material and rigidness these are counts that size the sections: sets is the
    // number of 8-byte pairs that follow the position in each vertex.
    uint32_t groups, transforms, material, rigidness, sets;
    uint8_t flags;
    // MdlUpdateCloths uses this header value as the cloth's mass.
    float gravity;
    uint32_t vertices, indexCount, locks, colliders, softLocks, edges0, edges1, vertices1, indexCount1, transitions;
    // These point into the geometry's own record and own nothing, so a view must not outlive the
    // geometry. The data need not be aligned, hence the copies made by Words, Halves and Floats.
    const uint8_t *groupCounts, *transformIndexes, *vertGroups, *verts, *indexes, *colliderRecords, *softWeights;
    const uint8_t *edgePairs0, *edgeLengths0, *edgePairs1, *edgeLengths1, *indexes1, *transitionWeights,
        *transitionVerts;
};

// The sections follow the header without padding, and each length depends on counts and flags read
// first. The order of the take calls is therefore the file layout: moving one shifts every section
// after it. No length is compared with the record's end here.
ClothView ReadCloth(const uint8_t* h) {
    ClothView c{};
    c.groups = ByteGetLe32(h + MDL_CLOTH_GROUPS);
    c.transforms = ByteGetLe32(h + MDL_CLOTH_TRANSFORMS);
    c.material = ByteGetLe32(h + MDL_CLOTH_MATERIAL);
    c.flags = h[MDL_CLOTH_FLAGS];
    c.gravity = MdlF32(h + MDL_CLOTH_GRAVITY);
    c.rigidness = h[MDL_CLOTH_RIGIDNESS];
    c.sets = h[MDL_CLOTH_SETS];
    c.vertices = ByteGetLe16(h + MDL_CLOTH_VERTICES);
    c.indexCount = ByteGetLe32(h + MDL_CLOTH_INDEXES);
    c.locks = ByteGetLe32(h + MDL_CLOTH_LOCKS);
    c.colliders = ByteGetLe32(h + MDL_CLOTH_COLLIDERS);
    c.softLocks = ByteGetLe16(h + MDL_CLOTH_SOFT_LOCKS);
    c.edges0 = ByteGetLe16(h + MDL_CLOTH_EDGES0);
    c.edges1 = ByteGetLe16(h + MDL_CLOTH_EDGES1);
    c.vertices1 = ByteGetLe16(h + MDL_CLOTH_VERTICES1);
    c.indexCount1 = ByteGetLe32(h + MDL_CLOTH_INDEXES1);
    // One transition for each vertex that the reduced level leaves out: 100 vertices with 60 in
    // level 1 give 40. A cloth with one level has none. The loader has to ensure that vertices1 is
    // not above vertices.
    c.transitions = (c.flags & MODEL_CLOTH_ONE_LEVEL) ? 0 : c.vertices - c.vertices1;
    const uint8_t* p = h + MODEL_CLOTH_HEADER_BYTES;
    auto take = [&p](size_t bytes) {
        const uint8_t* at = p;
        p += bytes;
        return at;
    };
    c.groupCounts = take(size_t(c.groups) * 4);
    c.transformIndexes = take(size_t(c.transforms) * 4);
    // A soft-lock cloth stores a group for every vertex, other cloths just for the locked ones.
    // BuildCloth must choose the same count when it reads this section.
    c.vertGroups = take(size_t((c.flags & MODEL_CLOTH_SOFT_LOCK) ? c.vertices : c.locks) * 4);
    // A vertex is 12 bytes of position and 8 bytes per set, so 28 bytes with 2 sets.
    c.verts = take(size_t(c.vertices) * (12 + 8 * size_t(c.sets)));
    c.indexes = take(size_t(c.indexCount) * 2);
    c.colliderRecords = take(size_t(c.colliders) * MODEL_CLOTH_COLLIDER_BYTES);
    c.softWeights = take(size_t(c.softLocks) * 4);
    c.edgePairs0 = take(size_t(c.edges0) * 4);
    c.edgeLengths0 = take(size_t(c.edges0) * 4);
    c.edgePairs1 = take(size_t(c.edges1) * 4);
    c.edgeLengths1 = take(size_t(c.edges1) * 4);
    c.indexes1 = take(size_t(c.indexCount1) * 2);
    // Each transition has three float weights and three 16-bit vertex numbers, kept in two
    // separate sections of 12 and 6 bytes per entry.
    c.transitionWeights = take(size_t(c.transitions) * 12);
    c.transitionVerts = take(size_t(c.transitions) * 6);
    return c;
}

// Record bytes copied into aligned arrays for the renderer.
std::vector<uint32_t> Words(const uint8_t* p, size_t n) {
    // The count is in elements, not bytes. A count of zero gives an empty vector, whose data() may
    // be null.
    std::vector<uint32_t> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = ByteGetLe32(p + 4 * i);
    return out;
}
std::vector<uint16_t> Halves(const uint8_t* p, size_t n) {
    std::vector<uint16_t> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = ByteGetLe16(p + 2 * i);
    return out;
}
std::vector<float> Floats(const uint8_t* p, size_t n) {
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = MdlF32(p + 4 * i);
    return out;
}

const uint8_t* LightningSystem(const ModelGeometry* g, uint32_t i) {
    return g->m_lightningSystems + size_t(i) * MODEL_LIGHTNING_BYTES;
}
const uint8_t* StreakSystem(const ModelGeometry* g, uint32_t i) {
    return g->m_streakSystems + size_t(i) * MODEL_STREAK_SYSTEM_BYTES;
}
const uint8_t* StreakRecord(const ModelGeometry* g, uint32_t i) {
    return g->m_streaks + size_t(i) * MODEL_STREAK_BYTES;
}

// Takes the number of consecutive floats to test, starting at p; infinities and NaN both fail.
bool Finite(const uint8_t* p, uint32_t floats) {
    for (uint32_t k = 0; k < floats; ++k)
        if (!std::isfinite(MdlF32(p + 4 * k)))
            return false;
    return true;
}

// Returns a null handle if the renderer refuses the cloth, and MdlBuildEffects then gives up. The
// steps after creation are not checked for failure.
HGrCloth BuildCloth(const ClothView& c, uint32_t caps) {
    const uint32_t flags = ((c.flags & MODEL_CLOTH_TWO_SIDED) ? GR_CLOTH_TWO_SIDED : 0u) |
                           ((caps & kCapsNormalizesNormals) ? 0u : GR_CLOTH_NORMALISE) |
                           ((c.flags & MODEL_CLOTH_SOFT_LOCK) ? GR_CLOTH_SOFT_LOCK : 0u);
    // The same vertex size as in ReadCloth, counted in floats: 3 for the position and 2 per set,
    // so 5 with one set.
    const std::vector<float> vertices = Floats(c.verts, size_t(c.vertices) * (3 + 2 * size_t(c.sets)));
    const std::vector<uint16_t> indexes = Halves(c.indexes, c.indexCount);
    const std::vector<uint32_t> groups =
        Words(c.vertGroups, (c.flags & MODEL_CLOTH_SOFT_LOCK) ? c.vertices : c.locks);
    const std::vector<uint32_t> groupCounts = Words(c.groupCounts, c.groups);
    const std::vector<uint32_t> transforms = Words(c.transformIndexes, c.transforms);
    HGrCloth cloth = GrClothCreate(c.sets, c.vertices, vertices.data(), c.indexCount, indexes.data(), c.locks,
                                   groups.data(), c.groups, groupCounts.data(), c.transforms, transforms.data(),
                                   flags);
    if (!cloth)
        return cloth;
    // The converted arrays are temporaries that end with the call, so the renderer cannot be left
    // holding pointers to them.
    GrClothAddEdges(cloth, 0, c.edges0, Halves(c.edgePairs0, size_t(c.edges0) * 2).data(),
                    Floats(c.edgeLengths0, c.edges0).data());
    // The level 1 sections are empty or without meaning for a one-level cloth, so neither the
    // second level nor its edges are set.
    if (!(c.flags & MODEL_CLOTH_ONE_LEVEL)) {
        GrClothSetLod1(cloth, c.vertices1, c.indexCount1, Halves(c.indexes1, c.indexCount1).data(),
                       Floats(c.transitionWeights, size_t(c.transitions) * 3).data(),
                       Halves(c.transitionVerts, size_t(c.transitions) * 3).data());
        GrClothAddEdges(cloth, 1, c.edges1, Halves(c.edgePairs1, size_t(c.edges1) * 2).data(),
                        Floats(c.edgeLengths1, c.edges1).data());
    }
    for (uint32_t k = 0; k < c.colliders; ++k) {
        const uint8_t* r = c.colliderRecords + size_t(k) * MODEL_CLOTH_COLLIDER_BYTES;
        const float centre[3] = {MdlF32(r + 8), MdlF32(r + 12), MdlF32(r + 16)};
        const float axis[3] = {MdlF32(r + 20), MdlF32(r + 24), MdlF32(r + 28)};
        // The record holds the part transform in its first word and the call takes it second.
        // MdlCheckEffects tests that first word against the number of parts.
        GrClothAddCollider(cloth, ByteGetLe32(r + 4), ByteGetLe32(r), centre, axis, MdlF32(r + 32));
    }
    // Weights are passed when the record both has some and is flagged for soft locking; the count
    // alone is not enough.
    if (c.softLocks && (c.flags & MODEL_CLOTH_SOFT_LOCK))
        GrClothSetSoftLock(cloth, c.softLocks, Floats(c.softWeights, c.softLocks).data());
    return cloth;
}

// Lightning is always attached to the root transform, which is why MdlUpdateLightning converts its
// points to that space. Just one flag is meant for the renderer; others are read by
// MdlUpdateLightning itself.
HGrLightning BuildLightning(const uint8_t* r) {
    const GrRange life{MdlF32(r + MDL_LIGHTNING_LIFE), MdlF32(r + MDL_LIGHTNING_LIFE + 4)};
    return GrLightningCreate(MDL_ROOT_TRANSFORM, &life, MdlF32(r + MDL_LIGHTNING_REGENERATION),
                             ByteGetLe32(r + MDL_LIGHTNING_SEGMENTS), MdlF32(r + MDL_LIGHTNING_SCROLL),
                             MdlF32(r + MDL_LIGHTNING_TEXTURE_LENGTH), MdlF32(r + MDL_LIGHTNING_HALF_WIDTH),
                             MdlF32(r + MDL_LIGHTNING_JITTER),
                             ByteGetLe32(r + MDL_LIGHTNING_FLAGS) & MDL_LIGHTNING_RENDERER_FLAG);
}

// The colour track of a material, from the instance's own skeleton: the
// layered material's value without a pixel shader, the binary material's.
const MdlAnimValueTrack* MaterialColorTrack(const ModelInstance* m, uint32_t material) {
    const ModelGeometry* g = m->m_geom;
    const MdlAnimData* anim = m->m_skel->m_anim.get();
    uint32_t trackId = 0;
    if (material < g->m_layeredMtls.size()) {
        if (!g->m_layeredMtls[material].pixelShaderId)
            trackId = g->m_layeredMtls[material].value;
    } else if (material - g->m_layeredMtls.size() < g->m_binaryMtls.size()) {
        // Binary materials are numbered after the layered ones: with 3 layered materials, material
        // 4 is binary material 1.
        trackId = g->m_binaryMtls[material - g->m_layeredMtls.size()].value;
    }
    // The result points into the skeleton's animation data and is valid for as long as that data
    // is. Null covers three cases alike: no track named, no animation data, and a track that is
    // not found.
    return trackId && anim ? MdlAnimFindTrack(*anim, MDL_TRACKS_A, trackId) : nullptr;
}

void SetLightningColorRamp(const ModelInstance* m, HGrLightning lightning, uint32_t material) {
    const MdlAnimValueTrack* track = MaterialColorTrack(m, material);
    if (!track || !track->keys.count)
        return;
    const MdlAnimData& a = *m->m_skel->m_anim;
    std::vector<float> times(track->keys.count);
    std::vector<uint32_t> colors(track->keys.count);
    for (uint32_t k = 0; k < track->keys.count; ++k) {
        times[k] = float(a.times[track->keys.timeAt + k]) * 0.00001f;
        // Each key is sampled at its own time with full alpha, so the ramp carries the track's
        // colours without the instance's current alpha.
        colors[k] = MdlTrackColor(a, track->keys, a.times[track->keys.timeAt + k], 1.0f);
    }
    GrLightningSetColorRamp(lightning, track->keys.count, times.data(), colors.data());
}

// A point in the space of a part transform of the graphics model: the
// world stack's top brought back through it.
void ToPartSpace(const ModelInstance* m, uint32_t part, uint32_t count, MathVec3 points[], MathVec3 vectors[]) {
    // For a part the model does not have, points and vectors are left as they came in.
    if (part >= m->partCount)
        return;
    // The part transform is loaded on a pushed copy of the world stack, and the true argument asks
    // for the inverse direction. Either array may be null. The pop restores the stack for the
    // caller.
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrModelLoadPartTransform(m->m_grModel, part);
    if (points)
        GrTransformPoints(GR_TRANSFORM_WORLD, true, count, points);
    if (vectors)
        GrTransformVectors(GR_TRANSFORM_WORLD, true, count, vectors);
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
}

// A number past the action points reads as the origin here and as switched off in ActionPointOn,
// so an update never indexes outside the list.
MathVec3 ActionPointPosition(const ModelInstance* m, uint32_t point) {
    return point < m->m_actionPoints.size() ? m->m_actionPoints[point].position : MathVec3{0, 0, 0};
}
bool ActionPointOn(const ModelInstance* m, uint32_t point) {
    return point < m->m_actionPoints.size() && m->m_actionPoints[point].enabled;
}

// A colour parameter (a world point) in the instance's own space.
MathVec3 ParamPoint(const ModelInstance* m, uint32_t param) {
    GrMatrix placement;
    MdlPlacementBasis(m, &placement);
    float out[3];
    GrMatrixInverseTransformPoint(placement, out, m->colorParams[param][0], m->colorParams[param][1],
                                  m->colorParams[param][2]);
    return {out[0], out[1], out[2]};
}

}  // namespace

// Returns the first problem found, or null. It runs before anything is built, so a refusal leaves
// nothing to undo. The builders below use material, part and system numbers without testing them
// again, so a new index field in a record needs its check here.
const char* MdlCheckEffects(const ModelGeometry* g, const ModelSkeleton* s, uint32_t parts) {
    const uint32_t mtls = uint32_t(g->m_layeredMtls.size() + g->m_binaryMtls.size());
    const uint32_t points = s->m_actionPointCount;
    for (const uint8_t* h : g->m_clothHdrs) {
        const ClothView c = ReadCloth(h);
        if (c.material >= mtls)
            return "a cloth material out of range";
        if (c.vertices == 0 || c.vertices > kMaxClothVertices)
            return "a cloth of no or too many vertices";
        // The value goes unchanged to GrClothUpdate on each update.
        if (c.rigidness < 1 || c.rigidness > 31)
            return "a cloth rigidness outside 1 to 31";
        if (!std::isfinite(c.gravity))
            return "a cloth of unusable gravity";
        for (uint32_t k = 0; k < c.transforms; ++k)
            if (ByteGetLe32(c.transformIndexes + 4 * k) >= parts)
                return "a cloth names a part transform its skeleton does not pose";
        for (uint32_t k = 0; k < c.colliders; ++k)
            if (ByteGetLe32(c.colliderRecords + size_t(k) * MODEL_CLOTH_COLLIDER_BYTES) >= parts)
                return "a cloth collider names a part transform its skeleton does not pose";
        const size_t stride = 12 + 8 * size_t(c.sets);
        for (uint32_t v = 0; v < c.vertices; ++v)
            for (int k = 0; k < 3; ++k)
                if (!(std::fabs(MdlF32(c.verts + v * stride + 4 * k)) <= kMaxCoordinate))
                    return "a cloth vertex position out of range";
    }
    // Sources and targets of all systems lie in two shared tables without a system number, so
    // these cursors run on from system to system. With 2 and 3 sources, the second system starts
    // at record 2. MdlBuildEffects and MdlUpdateLightning walk the tables in the same way.
    const uint8_t* source = g->m_lightningSources;
    const uint8_t* target = g->m_lightningTargets;
    for (uint32_t i = 0; i < g->m_lightningSystemCount; ++i) {
        const uint8_t* r = LightningSystem(g, i);
        if (ByteGetLe32(r + MDL_LIGHTNING_MATERIAL) >= mtls)
            return "a lightning material out of range";
        if (!Finite(r + MDL_LIGHTNING_LIFE, 3) || !Finite(r + MDL_LIGHTNING_SCROLL, 4))
            return "a lightning value out of range";
        for (uint32_t k = 0; k < ByteGetLe32(r + MDL_LIGHTNING_SOURCES); ++k, source += MODEL_LIGHTNING_SOURCE_BYTES)
            if (ByteGetLe32(source + MDL_LIGHTNING_POINT) >= points)
                return "a lightning source on an action point the skeleton lacks";
        for (uint32_t k = 0; k < ByteGetLe32(r + MDL_LIGHTNING_TARGETS); ++k, target += MODEL_LIGHTNING_TARGET_BYTES)
            if (ByteGetLe32(target + MDL_LIGHTNING_POINT) >= points)
                return "a lightning target on an action point the skeleton lacks";
    }
    for (uint32_t i = 0; i < g->m_streakSystemCount; ++i)
        if (ByteGetLe32(StreakSystem(g, i) + MDL_STREAK_SYSTEM_MATERIAL) >= mtls)
            return "a streak material out of range";
    for (uint32_t i = 0; i < g->m_streakCount; ++i) {
        const uint8_t* r = StreakRecord(g, i);
        // MdlBuildEffects and MdlUpdateStreaks index m->streaks with this number directly.
        if (ByteGetLe32(r + MDL_STREAK_SYSTEM) >= g->m_streakSystemCount)
            return "a streak emitter of a streak system the model lacks";
        if (ByteGetLe32(r + MDL_STREAK_POINT_A) >= points || ByteGetLe32(r + MDL_STREAK_POINT_B) >= points)
            return "a streak emitter on an action point the skeleton lacks";
        if (!Finite(r + MDL_STREAK_LIFE, 3) || !Finite(r + MDL_STREAK_VELOCITY_A, 6))
            return "a streak value out of range";
    }
    return nullptr;
}

// The index counts from the first effect, through cloths, then lightning systems, then streak
// systems. Each subtraction restarts it at zero for the next kind: with 2 cloths and 1 lightning
// system, index 3 is streak system 0. An index past the end gives material 0.
uint32_t MdlEffectMaterial(const ModelGeometry* g, uint32_t index) {
    if (index < g->m_clothCount)
        return ByteGetLe32(g->m_clothHdrs[index] + MDL_CLOTH_MATERIAL);
    index -= g->m_clothCount;
    if (index < g->m_lightningSystemCount)
        return ByteGetLe32(LightningSystem(g, index) + MDL_LIGHTNING_MATERIAL);
    index -= g->m_lightningSystemCount;
    if (index < g->m_streakSystemCount)
        return ByteGetLe32(StreakSystem(g, index) + MDL_STREAK_SYSTEM_MATERIAL);
    return 0;
}

// Builds in the order of the submodel numbers. On false, the handles made so far are in the
// instance's lists and the caller must release them, as MdlBuildParts does.
bool MdlBuildEffects(ModelInstance* m) {
    const ModelGeometry* g = m->m_geom;
    // Without a device the capabilities read as 0, which makes BuildCloth ask for normalising by
    // the renderer.
    const uint32_t caps = GrDevIsCreated() ? GrDevGetMetric(nullptr, GR_METRIC_CAPS) : 0;
    for (const uint8_t* h : g->m_clothHdrs) {
        HGrCloth cloth = BuildCloth(ReadCloth(h), caps);
        if (!cloth)
            return false;
        m->cloths.push_back(cloth);
    }
    const uint8_t* source = g->m_lightningSources;
    const uint8_t* target = g->m_lightningTargets;
    // Starting positions that stand until MdlUpdateLightning first sets the real ones from the
    // action points or colour parameters.
    static const float kSourceAt[3] = {-100, 0, 0}, kTargetAt[3] = {100, 0, 0};
    for (uint32_t i = 0; i < g->m_lightningSystemCount; ++i) {
        const uint8_t* r = LightningSystem(g, i);
        HGrLightning lightning = BuildLightning(r);
        if (!lightning)
            return false;
        // Stored before its sources and targets are added, so that a later failure in this
        // function still finds the handle in the list to close.
        m->lightnings.push_back(lightning);
        for (uint32_t k = 0; k < ByteGetLe32(r + MDL_LIGHTNING_SOURCES); ++k, source += MODEL_LIGHTNING_SOURCE_BYTES) {
            const GrRange size{MdlF32(source + MDL_LIGHTNING_SOURCE_SIZE), MdlF32(source + MDL_LIGHTNING_SOURCE_SIZE + 4)};
            GrLightningAddSource(lightning, MdlEmitterShape(ByteGetLe32(source + MDL_LIGHTNING_SHAPE)),
                                 MdlF32(source + MDL_LIGHTNING_SOURCE_PERIOD), &size, kSourceAt,
                                 ByteGetLe32(source + MDL_LIGHTNING_SOURCE_MASK));
        }
        for (uint32_t k = 0; k < ByteGetLe32(r + MDL_LIGHTNING_TARGETS); ++k, target += MODEL_LIGHTNING_TARGET_BYTES) {
            const GrRange size{MdlF32(target + MDL_LIGHTNING_TARGET_SIZE), MdlF32(target + MDL_LIGHTNING_TARGET_SIZE + 4)};
            GrLightningAddTarget(lightning, MdlEmitterShape(ByteGetLe32(target + MDL_LIGHTNING_SHAPE)), &size,
                                 kTargetAt);
        }
        SetLightningColorRamp(m, lightning, ByteGetLe32(r + MDL_LIGHTNING_MATERIAL));
    }
    for (uint32_t i = 0; i < g->m_streakSystemCount; ++i) {
        // A negative transform means the root, as for clouds. MdlUpdateStreaks applies the same
        // rule when it converts points, and the two must stay alike or streaks would be fed points
        // of another space.
        const int32_t transform = int32_t(ByteGetLe32(StreakSystem(g, i) + MDL_STREAK_SYSTEM_TRANSFORM));
        HGrStreak streak = GrStreakCreate(transform < 0 ? MDL_ROOT_TRANSFORM : uint32_t(transform));
        if (!streak)
            return false;
        m->streaks.push_back(streak);
    }
    const MdlAnimData* anim = m->m_skel->m_anim.get();
    for (uint32_t i = 0; i < g->m_streakCount; ++i) {
        const uint8_t* r = StreakRecord(g, i);
        ModelInstance::StreakBinding binding{};
        // Several emitters may share one streak system, so the returned number is kept with the
        // binding and used together with the system's handle.
        binding.emitter = GrStreakAddEmitter(m->streaks[ByteGetLe32(r + MDL_STREAK_SYSTEM)], MdlF32(r + MDL_STREAK_LIFE),
                                             MdlF32(r + MDL_STREAK_DROP_PERIOD), MdlF32(r + MDL_STREAK_TEXTURE_REPEATS),
                                             ByteGetLe32(r + MDL_STREAK_FLAGS) & MDL_STREAK_RENDERER_FLAGS);
        // If no track is named or found, color stays null and MdlUpdateStreaks sets no colour for
        // this emitter.
        if (const uint32_t id = ByteGetLe32(r + MDL_STREAK_COLOR_TRACK); id && anim)
            binding.color = MdlAnimFindTrack(*anim, MDL_TRACKS_A, id);
        // One binding is added per record, whatever its system, so binding i always belongs to
        // streak record i.
        m->streakBindings.push_back(binding);
    }
    return true;
}

// Must append in the order MdlEffectMaterial counts in, or effects would be drawn with each
// other's materials.
void MdlAppendEffectComponents(const ModelInstance* m, std::vector<const HandleRec*>* components) {
    for (HGrCloth c : m->cloths)
        components->push_back(HandleRecOf(c));
    for (HGrLightning l : m->lightnings)
        components->push_back(HandleRecOf(l));
    for (HGrStreak s : m->streaks)
        components->push_back(HandleRecOf(s));
}

// Correct once the geoset count and the clouds are set. With 4 geosets and 2 clouds, cloth 1 is
// submodel 7.
uint32_t MdlClothSubmodel(const ModelInstance* m, uint32_t cloth) {
    return m->geosetCount + uint32_t(m->clouds.size()) + cloth;
}

uint32_t MdlSubmodelCount(const ModelInstance* m) {
    return m->geosetCount + uint32_t(m->clouds.size() + m->cloths.size() + m->lightnings.size() + m->streaks.size());
}

// Turns the velocities of both streak ends by the matrix of the action point that holds end A;
// records whose end A is on another point are passed over. The result is stored in the binding
// until MdlUpdateStreaks reads it.
void MdlBindStreakVelocities(ModelInstance* m, uint32_t point, const GrMatrix& top) {
    const ModelGeometry* g = m->m_geom;
    // The second bound matters for the placeholder, which has no bindings even when its geometry
    // has streak records.
    for (uint32_t i = 0; i < g->m_streakCount && i < m->streakBindings.size(); ++i) {
        const uint8_t* r = StreakRecord(g, i);
        if (ByteGetLe32(r + MDL_STREAK_POINT_A) != point)
            continue;
        ModelInstance::StreakBinding& b = m->streakBindings[i];
        for (int e = 0; e < 2; ++e) {
            const uint8_t* v = r + (e ? MDL_STREAK_VELOCITY_B : MDL_STREAK_VELOCITY_A);
            const float local[3] = {MdlF32(v), MdlF32(v + 4), MdlF32(v + 8)};
            GrMatrixTransformVector(top, b.velocity[e], local);
        }
    }
}

void MdlUpdateCloths(ModelInstance* m, int32_t dt, bool simulate, const MathVec3& wind) {
    if (m->cloths.empty())
        return;
    // The level of detail changes just on simulated updates; otherwise the cloths keep the level
    // they have.
    if (simulate) {
        const uint32_t lod = MdlLodLevel(m);
        const bool reduced = lod == 2 || lod == 4;
        // The render state remembers the level the cloths were last given, so the renderer is
        // called only on a change. The toggle below is right because the two values are known to
        // differ here.
        if (reduced != ((m->renderState & MODEL_RENDER_CLOTH_REDUCED) != 0)) {
            for (HGrCloth cloth : m->cloths)
                GrClothSetLod(cloth, reduced ? 1 : 0);
            m->renderState ^= MODEL_RENDER_CLOTH_REDUCED;
        }
    }
    // Time steps come in units of 0.00001 seconds, so 1600 is 0.016 seconds.
    const float seconds = float(dt) * 0.00001f;
    for (uint32_t i = 0; i < m->cloths.size(); ++i) {
        // Cloth i was built from header i, and MdlBuildEffects gives up at the first refused
        // cloth, so the two lists stay in step.
        const uint8_t* h = m->m_geom->m_clothHdrs[i];
        const float mass = std::max(MdlF32(h + MDL_CLOTH_GRAVITY), kMinClothMass);
        // Wind is divided by the mass while gravity is multiplied by it. At mass 2, a wind of 10
        // along x gives 5, and z gains 980 * 2 = 1960.
        const float acceleration[3] = {wind.x / mass, wind.y / mass, wind.z / mass + kGravity * mass};
        GrClothUpdate(m->cloths[i], seconds, h[MDL_CLOTH_RIGIDNESS], m->m_grModel, MdlClothSubmodel(m, i),
                      acceleration, mass);
    }
}

// Moves the ends of every bolt to where their action points are now, then advances the bolts.
// Positions of a whole system are collected before the shared cursors move, so that one conversion
// to part space covers them all.
void MdlUpdateLightning(ModelInstance* m, int32_t dt) {
    const ModelGeometry* g = m->m_geom;
    const uint8_t* source = g->m_lightningSources;
    const uint8_t* target = g->m_lightningTargets;
    const float seconds = float(dt) * 0.00001f;
    for (uint32_t i = 0; i < m->lightnings.size(); ++i) {
        const uint8_t* r = LightningSystem(g, i);
        const uint32_t flags = ByteGetLe32(r + MDL_LIGHTNING_FLAGS);
        const uint32_t sources = ByteGetLe32(r + MDL_LIGHTNING_SOURCES);
        const uint32_t targets = ByteGetLe32(r + MDL_LIGHTNING_TARGETS);
        // Action points are world points; the bolts live in the space of
        // the model root's part transform.
        std::vector<MathVec3> at(sources + targets);
        for (uint32_t k = 0; k < sources; ++k)
            at[k] = ActionPointPosition(m, ByteGetLe32(source + k * MODEL_LIGHTNING_SOURCE_BYTES));
        for (uint32_t k = 0; k < targets; ++k)
            at[sources + k] = ActionPointPosition(m, ByteGetLe32(target + k * MODEL_LIGHTNING_TARGET_BYTES));
        // The array holds the sources first and the targets after them, so target k is at[sources
        // + k] below.
        ToPartSpace(m, MDL_ROOT_TRANSFORM, uint32_t(at.size()), at.data(), nullptr);
        // The ribbons face the models' viewer, in the bolts' space too.
        MathVec3 eye = MdlCurrentView().position;
        // The eye is converted by the same part transform as the ends.
        ToPartSpace(m, MDL_ROOT_TRANSFORM, 1, &eye, nullptr);
        const float eyeAt[3] = {eye.x, eye.y, eye.z};
        GrLightningSetEye(m->lightnings[i], eyeAt);
        // Bit k tells the renderer that source or target k is on. A switched-off action point
        // still gets its position, but no bit. Just the first 31 entries can have one, which also
        // keeps the shift inside the mask.
        uint32_t sourceMask = 0, targetMask = 0;
        // This loop moves the source cursor on to the next system's records, so it has to run over
        // all sources, including those without a mask bit.
        for (uint32_t k = 0; k < sources; ++k, source += MODEL_LIGHTNING_SOURCE_BYTES) {
            const uint32_t point = ByteGetLe32(source + MDL_LIGHTNING_POINT);
            // With this flag all sources start at colour parameter 1 and the action points decide
            // just whether they are on. The parameter point is used as ParamPoint returns it,
            // without passing through ToPartSpace.
            const MathVec3 p = (flags & MDL_LIGHTNING_PARAM_POINTS) ? ParamPoint(m, 1) : at[k];
            if (ActionPointOn(m, point) && k < 31)
                sourceMask |= 1u << k;
            const GrRange size{MdlF32(source + MDL_LIGHTNING_SOURCE_SIZE), MdlF32(source + MDL_LIGHTNING_SOURCE_SIZE + 4)};
            const float position[3] = {p.x, p.y, p.z};
            GrLightningSetSource(m->lightnings[i], k, MdlEmitterShape(ByteGetLe32(source + MDL_LIGHTNING_SHAPE)),
                                 MdlF32(source + MDL_LIGHTNING_SOURCE_PERIOD), &size, position,
                                 ByteGetLe32(source + MDL_LIGHTNING_SOURCE_MASK));
        }
        for (uint32_t k = 0; k < targets; ++k, target += MODEL_LIGHTNING_TARGET_BYTES) {
            const uint32_t point = ByteGetLe32(target + MDL_LIGHTNING_POINT);
            MathVec3 p = at[sources + k];
            // The parameter flag wins over the height flag. With the height flag alone, the target
            // keeps its x and y from the action point and takes z from parameter 2.
            if (flags & MDL_LIGHTNING_PARAM_POINTS)
                p = ParamPoint(m, 2);
            else if (flags & MDL_LIGHTNING_TARGET_HEIGHT)
                p.z = ParamPoint(m, 2).z;
            if (ActionPointOn(m, point) && k < 31)
                targetMask |= 1u << k;
            const GrRange size{MdlF32(target + MDL_LIGHTNING_TARGET_SIZE), MdlF32(target + MDL_LIGHTNING_TARGET_SIZE + 4)};
            const float position[3] = {p.x, p.y, p.z};
            GrLightningSetTarget(m->lightnings[i], k, MdlEmitterShape(ByteGetLe32(target + MDL_LIGHTNING_SHAPE)), &size,
                                 position);
        }
        // Comes after all ends are set, so this step already uses their new positions.
        GrLightningUpdate(m->lightnings[i], seconds, sourceMask, targetMask);
    }
}

// Feeds each emitter its two moving ends, then its colour. The velocities come from the last
// MdlBindStreakVelocities for the point of end A.
void MdlUpdateStreaks(ModelInstance* m, int32_t dt) {
    const ModelGeometry* g = m->m_geom;
    const MdlAnimData* anim = m->m_skel->m_anim.get();
    const float seconds = float(dt) * 0.00001f;
    for (uint32_t i = 0; i < m->streakBindings.size(); ++i) {
        const uint8_t* r = StreakRecord(g, i);
        const ModelInstance::StreakBinding& b = m->streakBindings[i];
        const uint32_t system = ByteGetLe32(r + MDL_STREAK_SYSTEM);
        const int32_t transform = int32_t(ByteGetLe32(StreakSystem(g, system) + MDL_STREAK_SYSTEM_TRANSFORM));
        MathVec3 points[2] = {ActionPointPosition(m, ByteGetLe32(r + MDL_STREAK_POINT_A)),
                              ActionPointPosition(m, ByteGetLe32(r + MDL_STREAK_POINT_B))};
        MathVec3 velocities[2] = {{b.velocity[0][0], b.velocity[0][1], b.velocity[0][2]},
                                  {b.velocity[1][0], b.velocity[1][1], b.velocity[1][2]}};
        // Points and velocities are brought into the space of the transform the streak system was
        // created with.
        ToPartSpace(m, transform < 0 ? MDL_ROOT_TRANSFORM : uint32_t(transform), 2, points, velocities);
        const float a[3] = {points[0].x, points[0].y, points[0].z}, bp[3] = {points[1].x, points[1].y, points[1].z};
        const float va[3] = {velocities[0].x, velocities[0].y, velocities[0].z};
        const float vb[3] = {velocities[1].x, velocities[1].y, velocities[1].z};
        HGrStreak streak = m->streaks[system];
        GrStreakUpdateEmitter(streak, b.emitter, seconds, a, va, bp, vb);
        if (b.color && anim) {
            // The colour follows either the primary animation's time or the running clock, the
            // latter wrapped to the length of the track.
            const int32_t t = (ByteGetLe32(r + MDL_STREAK_FLAGS) & MDL_STREAK_COLOR_ON_PRIMARY)
                                  ? m->primary.time
                                  : MdlTimeMod(MdlClock(), MdlTrackLength(*anim, b.color->keys));
            // The instance's alpha is passed as a fraction, so 51 becomes 0.2, and a streak fades
            // with its model.
            const uint32_t color = MdlTrackColor(*anim, b.color->keys, t, float(m->currentAlpha) / 255.0f);
            GrStreakSetEmitterColor(streak, b.emitter, &color);
        }
    }
    // Bounds are updated once per system after all emitters have moved, since a system may have
    // several.
    for (HGrStreak streak : m->streaks)
        GrStreakUpdateBound(streak);
}

// The bindings are dropped along with the handles: they hold emitter numbers of the closed streaks
// and pointers to tracks in the skeleton's animation data, which ModelCombineFiles replaces after
// releasing the parts. With the lists emptied, a second call does nothing.
void MdlReleaseEffects(ModelInstance* m) {
    for (HGrCloth c : m->cloths)
        GrClothClose(c);
    for (HGrLightning l : m->lightnings)
        GrLightningClose(l);
    for (HGrStreak s : m->streaks)
        GrStreakClose(s);
    m->cloths.clear();
    m->lightnings.clear();
    m->streaks.clear();
    m->streakBindings.clear();
}
