// Cloth objects (see GrCloth.h).
#include "Engine/Gr/Cloth/GrCloth.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/Cloth/GrClothOutput.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeometry.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// While this is false, both counts report 0 and GrClothUpdate returns before the step gate, so
// each cloth keeps its simulated points as they were.
bool s_clothOn = true;

// The scratch arrays every cloth's output shares (game thread only).
std::vector<float> s_positions, s_normals;

// One cloth: the simulation together with what drawing needs beside it. GrClothUpdate advances
// m_sim and the normals, and OutputVertices later turns that state into vertices without stepping
// it. The lists kept by level must always match the point count of that level, since the counts
// below are read from them.
class CGrCloth : public IGrGeometry {
public:
    uint32_t GetVertexFvf() const override { return m_fvf; }
    uint32_t GetIndexCount() const override { return s_clothOn ? uint32_t(m_indices[m_sim.level].size()) : 0; }
    // A two-sided cloth reports twice the points of its level, while its index list already
    // contains the back triangles and needs no doubling.
    uint32_t GetVertexCount() const override {
        return s_clothOn ? m_sim.cps[m_sim.level].count * (m_twoSided ? 2 : 1) : 0;
    }

    void OutputVertices(uint32_t vertexCount, void* vertices, uint32_t vertexFvf, uint32_t indexCount,
                        uint16_t* indices, const GrMatrix* transforms, CGrTransSnapshot*, uint32_t* outFlag,
                        uint32_t) override {
        *outFlag = 1;  // positions in output space
        // The caller's buffers were sized from counts read earlier, so a level change in between
        // would make the loops below write a different amount. A skipped draw leaves both buffers
        // unwritten.
        if (vertexFvf != m_fvf || vertexCount != GetVertexCount() || indexCount != GetIndexCount()) {
            LOG_ONCE(LOG_ERROR, "Cloth %u changed between queueing and drawing; its draw is skipped", m_id);
            return;
        }
        const uint32_t verts = m_sim.cps[m_sim.level].count;
        // The shared scratch only grows, so cloths of different sizes can take turns without
        // shrinking it. Just the first verts * 3 floats belong to this cloth.
        s_positions.resize(std::max<size_t>(s_positions.size(), size_t(verts) * 3));
        s_normals.resize(std::max<size_t>(s_normals.size(), size_t(verts) * 3));
        m_normals.resize(size_t(verts) * 3, 0.0f);
        m_normalsPrev.resize(size_t(verts) * 3, 0.0f);
        // Without output transforms (a back-end that places the vertices by
        // the submodel's own transforms) the output stays in model space.
        static std::vector<GrMatrix> s_identities;
        // Vertex groups index this table, so it needs one identity per group. It is static to keep
        // its storage between draws, and is refilled on each use because the group count differs
        // between cloths.
        if (!transforms) {
            GrMatrix identity;
            GrMatrixIdentity(&identity);
            s_identities.assign(m_groupCount, identity);
            transforms = s_identities.data();
        }
        GrClothOutputInput in = {};
        in.transforms = transforms;
        in.transformCount = m_groupCount;
        in.vertGroups = m_vertGroups.data();
        in.vertGroupCount = uint32_t(m_vertGroups.size());
        in.restPositions = m_rest.data();
        in.softLock = (m_flags & GR_CLOTH_SOFT_LOCK) ? m_softLock.data() : nullptr;
        in.normals = m_normals.data();
        in.previousNormals = m_normalsPrev.data();
        in.interpolateNormals = m_sim.level == 0;
        if (!GrClothOutput(m_sim, in, s_positions.data(), s_normals.data()))
            memset(s_positions.data(), 0, size_t(verts) * 12);  // drawn as nothing
        auto* out = static_cast<uint8_t*>(vertices);
        // 12 bytes of position, 12 of normal and 8 per texture set: 32 bytes with one set, 56 with
        // four.
        const size_t stride = 24 + 8 * size_t(m_textureSets);
        // The back side repeats positions and texture coordinates with negated normals. Its
        // vertices start at index verts, the offset GrClothBuildIndices adds: with 4 points, the
        // back of point 2 is vertex 6.
        for (uint32_t side = 0; side < (m_twoSided ? 2u : 1u); ++side) {
            const float sign = side ? -1.0f : 1.0f;
            for (uint32_t j = 0; j < verts; ++j, out += stride) {
                float* v = reinterpret_cast<float*>(out);
                for (int i = 0; i < 3; ++i) {
                    v[i] = s_positions[j * 3 + i];
                    v[3 + i] = sign * s_normals[j * 3 + i];
                }
                // Texture coordinates are stored once, for level 0. Level 1 can read the same
                // array because its points are the first ones of level 0.
                memcpy(v + 6, &m_texCoords[size_t(j) * 2 * m_textureSets], 8 * size_t(m_textureSets));
            }
        }
        memcpy(indices, m_indices[m_sim.level].data(), m_indices[m_sim.level].size() * 2);
    }

    GrClothSim m_sim;
    uint32_t m_flags = 0;
    bool m_twoSided = false;
    uint32_t m_fvf = 0;
    uint32_t m_textureSets = 1;
    uint32_t m_groupCount = 0;
    std::vector<float> m_texCoords;
    // Model-space positions as created. Locked and soft-locked vertices are skinned from these,
    // not from simulated points.
    std::vector<float> m_rest;
    // One transform index per locked vertex, or per vertex of level 0 once soft lock is on.
    std::vector<uint32_t> m_vertGroups;
    // Indexed from the first free vertex: entry 0 belongs to vertex numLocked.
    std::vector<float> m_softLock;
    // The lists as the caller gave them, kept apart because normals are computed from front
    // triangles alone. Triangles dropped from m_indices are still in here, and
    // GrClothComputeNormals skips them itself.
    std::vector<uint16_t> m_frontIndices[2];  // by level
    std::vector<uint16_t> m_indices[2];       // front, then back for two-sided cloth
    // A level-0 point expressed as a weighted sum of three level-1 points.
    struct Transition {
        float weights[3];
        uint16_t indices[3];
    };
    std::vector<Transition> m_transitions;  // one per level-0 point level 1 lacks
    std::vector<float> m_normals, m_normalsPrev;
};

// Asserts on a handle that names no geometry, and callers use the result without testing it. The
// cast relies on GrClothCreate registering a CGrCloth under this same key.
CGrCloth* Lookup(HGrCloth cloth) {
    CGrIdObject* object = GrIdDerefHandle(HandleRecOf(cloth), GR_KEY_GEOMETRY, DDI_ID_DYNASET);
    ASSERTMSG(object, "ptr");
    return static_cast<CGrCloth*>(object);
}

}  // namespace

// Splits the interleaved vertices into rest positions and texture coordinates, starts the
// simulation and fills level 0 only. The checks run before the object is allocated, so a refusal
// has nothing to release.
HGrCloth GrClothCreate(uint32_t textureSets, uint32_t vertexCount, const float* vertices, uint32_t indexCount,
                       const uint16_t* indices, uint32_t lockCount, const uint32_t* vertGroups, uint32_t groupCount,
                       const uint32_t groupTransformCount[], uint32_t transformIndexCount,
                       const uint32_t transformIndices[], uint32_t flags) {
    // At the limit of 32,767 the last back vertex is 2 * 32767 - 1 = 65533, which still fits a
    // 16-bit index.
    if (!vertices || vertexCount == 0 || vertexCount > 32767 || textureSets < 1 || textureSets > 4 ||
        lockCount > vertexCount || (indexCount && !indices)) {
        LogWrite(LOG_ERROR, "Cloth of %u vertices, %u texture sets and %u locked vertices refused", vertexCount,
                 textureSets, lockCount);
        return HGrCloth{};
    }
    auto* c = new CGrCloth;
    IGrGeometryInit(c, groupCount, groupTransformCount, transformIndexCount, transformIndices);
    // At least one group, because free vertices are drawn through transform 0 and GrClothOutput
    // refuses an empty table.
    c->m_groupCount = std::max(groupCount, 1u);
    c->m_flags = flags;
    c->m_twoSided = (flags & GR_CLOTH_TWO_SIDED) != 0;
    c->m_textureSets = textureSets;
    // The texture sets are a run of bits from GR_FVF_TEXCOORD0 up: two sets give (1 << 2) - 1 = 3
    // times that flag, four sets 15 times.
    c->m_fvf = GR_FVF_POSITION | GR_FVF_NORMAL | ((1u << textureSets) - 1) * GR_FVF_TEXCOORD0;
    // Floats per source vertex: 5 with one texture set, 11 with four.
    const size_t floats = 3 + 2 * size_t(textureSets);
    c->m_rest.resize(size_t(vertexCount) * 3);
    c->m_texCoords.resize(size_t(vertexCount) * 2 * textureSets);
    for (uint32_t v = 0; v < vertexCount; ++v) {
        memcpy(&c->m_rest[size_t(v) * 3], vertices + v * floats, 12);
        memcpy(&c->m_texCoords[size_t(v) * 2 * textureSets], vertices + v * floats + 3, 8 * size_t(textureSets));
    }
    // With soft lock every vertex needs a group, so vertGroups must then hold vertexCount entries,
    // not lockCount. Without a list they all use group 0.
    const uint32_t groups = (flags & GR_CLOTH_SOFT_LOCK) ? vertexCount : lockCount;
    c->m_vertGroups.assign(groups, 0);
    if (vertGroups)
        memcpy(c->m_vertGroups.data(), vertGroups, size_t(groups) * 4);
    GrClothSimInit(&c->m_sim, vertexCount, vertices, uint32_t(floats * 4), lockCount);
    c->m_frontIndices[0].assign(indices, indices + indexCount);
    c->m_indices[0] = GrClothBuildIndices(indices, indexCount, vertexCount, c->m_twoSided);
    // Normals stay zero until the first completed step computes them.
    c->m_normals.assign(size_t(vertexCount) * 3, 0.0f);
    c->m_normalsPrev.assign(size_t(vertexCount) * 3, 0.0f);
    return HandleFromRec<HGrCloth>(HandleCreate(c, "HGrCloth", GR_KEY_GEOMETRY));
}

void GrClothClose(HGrCloth cloth) {
    if (cloth)
        HandleClose(HandleRecOf(cloth));
}

IGrGeometry* GrClothLookup(HGrCloth cloth) {
    return Lookup(cloth);
}

// The pointer leads into the cloth itself and is good only while the cloth exists.
const GrClothSim* GrClothGetSim(HGrCloth cloth) {
    return &Lookup(cloth)->m_sim;
}

void GrClothAddEdges(HGrCloth cloth, uint32_t level, uint32_t count, const uint16_t* pairs,
                     const float* restLengths) {
    GrClothSimAddEdges(&Lookup(cloth)->m_sim, level, count, pairs, restLengths);
}

// Every transition is checked in a local list before the cloth is touched, so a refused call
// leaves it with its single level.
void GrClothSetLod1(HGrCloth cloth, uint32_t vertexCount, uint32_t indexCount, const uint16_t* indices,
                    const float* weights, const uint16_t* transitionIndices) {
    CGrCloth* c = Lookup(cloth);
    GrClothSim& sim = c->m_sim;
    const uint32_t full = sim.cps[0].count;
    // Level 1 must keep all locked points, as both levels share numLocked. Weights and transition
    // indices may be null only when the levels have equal counts and nothing needs rebuilding.
    if (vertexCount < sim.numLocked || vertexCount > full || sim.numLevels != 1 || (indexCount && !indices) ||
        (vertexCount < full && (!weights || !transitionIndices))) {
        LOG_ONCE(LOG_ERROR, "Cloth %u: a second level of %u of %u points refused", c->m_id, vertexCount, full);
        return;
    }
    // Entry t rebuilds point vertexCount + t: from 100 points to 60 there are 40 entries, and
    // entry 0 is point 60.
    std::vector<CGrCloth::Transition> transitions(full - vertexCount);
    for (size_t t = 0; t < transitions.size(); ++t) {
        for (int k = 0; k < 3; ++k) {
            transitions[t].weights[k] = weights[t * 3 + k];
            transitions[t].indices[k] = transitionIndices[t * 3 + k];
            if (transitionIndices[t * 3 + k] >= vertexCount) {
                LOG_ONCE(LOG_ERROR, "Cloth %u: a transition names point %u of a level of %u; refused", c->m_id,
                         transitionIndices[t * 3 + k], vertexCount);
                return;
            }
        }
    }
    GrClothPoints& level = sim.cps[1];
    level = GrClothPoints();
    level.count = vertexCount;
    level.cur.assign(sim.cps[0].cur.begin(), sim.cps[0].cur.begin() + size_t(vertexCount) * 3);
    level.prev = level.cur;
    // The locked rest positions are taken from level 0's current points, so this call belongs
    // before the first step, while those still have the created shape.
    level.lockedRest.assign(level.cur.begin(), level.cur.begin() + size_t(sim.numLocked) * 3);
    level.locked.assign(size_t(sim.numLocked) * 3, 0.0f);
    c->m_frontIndices[1].assign(indices, indices + indexCount);
    c->m_indices[1] = GrClothBuildIndices(indices, indexCount, vertexCount, c->m_twoSided);
    c->m_transitions = std::move(transitions);
    // Raised last: GrClothSetLod clamps to this count and so cannot reach level 1 before its
    // arrays are filled.
    sim.numLevels = 2;
}

void GrClothSetLod(HGrCloth cloth, uint32_t level) {
    CGrCloth* c = Lookup(cloth);
    GrClothSim& sim = c->m_sim;
    // Clamped to the last level present: asking for 5 with two levels gives 1. Asking for the
    // current level returns early and leaves the step timer alone.
    const uint32_t next = std::min(level, sim.numLevels - 1);
    if (next == sim.level)
        return;
    sim.stepTimeLeft = 0.0f;
    GrClothPoints& from = sim.cps[sim.level];
    GrClothPoints& to = sim.cps[next];
    // Points common to both levels carry over current and previous positions, so their motion
    // continues across the switch. Between 100 and 60 points that is 180 floats.
    const size_t shared = size_t(std::min(from.count, to.count)) * 3;
    std::copy(from.cur.begin(), from.cur.begin() + shared, to.cur.begin());
    std::copy(from.prev.begin(), from.prev.begin() + shared, to.prev.begin());
    if (next < sim.level) {
        // The points level 1 lacks, rebuilt at rest from their transitions.
        for (uint32_t p = from.count; p < to.count; ++p) {
            const CGrCloth::Transition& t = c->m_transitions[p - from.count];
            for (int i = 0; i < 3; ++i) {
                float v = 0.0f;
                for (int k = 0; k < 3; ++k)
                    v += t.weights[k] * from.cur[size_t(t.indices[k]) * 3 + i];
                // Weights 0.5, 0.5 and 0 over x values 2, 4 and 9 give 3. Setting both positions
                // alike starts the point without motion.
                to.cur[size_t(p) * 3 + i] = to.prev[size_t(p) * 3 + i] = v;
            }
        }
    }
    // The normals are sized by level, so the old ones cannot be kept. They are zero until the next
    // completed step.
    c->m_normals.assign(size_t(to.count) * 3, 0.0f);
    c->m_normalsPrev.assign(size_t(to.count) * 3, 0.0f);
    sim.level = next;
}

// A null centre or axis is stored as zeros. The values are copied, so the caller's arrays may go
// away.
void GrClothAddCollider(HGrCloth cloth, uint32_t type, uint32_t bone, const float centre[3], const float axis[3],
                        float radius) {
    GrClothCollider collider = {type, bone, {}, {}, radius};
    for (int i = 0; i < 3; ++i) {
        collider.centre[i] = centre ? centre[i] : 0.0f;
        collider.axis[i] = axis ? axis[i] : 0.0f;
    }
    Lookup(cloth)->m_sim.colliders.push_back(collider);
}

void GrClothSetSoftLock(HGrCloth cloth, uint32_t count, const float* weights) {
    CGrCloth* c = Lookup(cloth);
    // The smaller of the two counts is subtracted so the unsigned difference cannot wrap. With 10
    // points and 4 locked, 6 weights are expected.
    const uint32_t free = c->m_sim.cps[0].count - std::min(c->m_sim.numLocked, c->m_sim.cps[0].count);
    if (count != free || !weights) {
        LOG_ONCE(LOG_ERROR, "Cloth %u: %u soft-lock weights for %u free vertices refused", c->m_id, count, free);
        return;
    }
    c->m_softLock.assign(weights, weights + count);
    if (!(c->m_flags & GR_CLOTH_SOFT_LOCK)) {
        c->m_flags |= GR_CLOTH_SOFT_LOCK;
        // The groups so far cover locked vertices only. The free ones added here blend towards
        // group 0.
        c->m_vertGroups.resize(c->m_sim.cps[0].count, 0);
    }
}

void GrClothUpdate(HGrCloth cloth, float seconds, uint32_t iterations, HGrModel model, uint32_t submodel,
                   const float acceleration[3], float mass) {
    CGrCloth* c = Lookup(cloth);
    // The switch is tested first, so a disabled cloth does not reach the gate with its time.
    if (!s_clothOn || !GrClothSimGate(&c->m_sim, seconds))
        return;
    // A submodel the model lacks yields no groups, passed on as a null table with count 0.
    uint32_t groupCount = 0;
    const GrMatrix* groups = submodel < GrModelGetSubmodelCount(model)
                                 ? GrModelGetSubmodelTransforms(model, submodel, &groupCount)
                                 : nullptr;
    // The colliders' bones are part transforms of the model.
    static std::vector<GrMatrix> s_parts;
    // Shared by all cloths, so cleared first: a cloth without colliders must not see the parts of
    // the one before.
    s_parts.clear();
    if (!c->m_sim.colliders.empty()) {
        const uint32_t partCount = GrModelGetPartTransformCount(model);
        // Loading a part transform overwrites the world matrix. The push and pop give the caller's
        // matrix back.
        GrTransformPush(GR_TRANSFORM_WORLD);
        for (uint32_t p = 0; p < partCount; ++p) {
            GrModelLoadPartTransform(model, p);
            s_parts.push_back(*GrTransformGetMatrix(GR_TRANSFORM_WORLD));
        }
        GrTransformPop(GR_TRANSFORM_WORLD, 1);
    }
    GrClothStepInput in = {};
    in.groups = groups;
    in.groupCount = groups ? groupCount : 0;
    in.vertGroups = c->m_vertGroups.data();
    in.vertGroupCount = uint32_t(c->m_vertGroups.size());
    in.parts = s_parts.data();
    in.partCount = uint32_t(s_parts.size());
    for (int i = 0; i < 3; ++i)
        in.acceleration[i] = acceleration ? acceleration[i] : 0.0f;
    in.mass = mass;
    in.iterations = iterations;
    if (!GrClothSimStep(&c->m_sim, in))
        return;
    // Normals follow the step because they are computed from its new positions. A failed step has
    // already returned, leaving normals and box as they were.
    const std::vector<uint16_t>& front = c->m_frontIndices[c->m_sim.level];
    GrClothComputeNormals(c->m_sim, front.data(), uint32_t(front.size()),
                          (c->m_flags & GR_CLOTH_NORMALISE) != 0, &c->m_normals, &c->m_normalsPrev);
    if (c->m_sim.boundValid)
        IGrGeometrySetBox(c, {c->m_sim.boundMin[0], c->m_sim.boundMin[1], c->m_sim.boundMin[2]},
                          {c->m_sim.boundMax[0], c->m_sim.boundMax[1], c->m_sim.boundMax[2]});
    else
        IGrGeometrySetBox(c, {-2e6f, -2e6f, -2e6f}, {2e6f, 2e6f, 2e6f});
}

// Applies to cloths that already exist. Switched on again, they go on from the points they held.
void GrClothEnable(bool on) {
    s_clothOn = on;
}
