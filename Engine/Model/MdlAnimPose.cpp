// Posing an instance: every bone's tracks at its playback times (the primary
// alone, blended with the secondary, or under an overlay), composed down the
// bone hierarchy from the placement, written as the graphics model's part
// transforms; the lights, action points, linked children and particle
// emitters that hang on bones follow. Then the texture animations, the
// submodel colours and the visibility tracks.
//
// The bone walk keeps its own matrix stack, sized from the skeleton when it
// loaded (MdlAnimData::stackNeed), rather than the renderer's world stack,
// whose 30 push levels a deep bone chain would overrun.
#include "Engine/Model/MdlInstInt.h"

#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Model/MdlAnimData.h"
#include "Engine/Model/MdlAnimKeys.h"
#include "Engine/Model/MdlBytes.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlSkeleton.h"
#include "Engine/Model/MdlImpostor.h"

#include <array>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr float kMaxPartScale = 1.0e4f;

// Four floats worked on at once.
using Vec4 = float __attribute__((vector_size(16)));

inline Vec4 LoadVec4(const float* p) {
    Vec4 v;
    memcpy(&v, p, sizeof v);
    return v;
}

// dest = a x [l | t] (a acts last), a row of dest at a time: each element is
// a0 l0c + a1 l1c + a2 l2c summed in that order, then a's translation added
// in the last column. The other columns add -0, which leaves every value
// (+0 included) as it is, so the result is the element-wise sum's to the bit.
// dest may be a.
inline void Mul(GrMatrix* dest, const GrMatrix& a, const float l[3][4]) {
    const Vec4 l0 = LoadVec4(l[0]), l1 = LoadVec4(l[1]), l2 = LoadVec4(l[2]);
    for (int r = 0; r < 3; ++r) {
        const Vec4 t = {-0.0f, -0.0f, -0.0f, a.m[r][3]};
        const Vec4 row = l0 * a.m[r][0] + l1 * a.m[r][1] + l2 * a.m[r][2] + t;
        memcpy(dest->m[r], &row, sizeof row);
    }
}

// m = m x translate(-rest); answers whether every element of its 3 x 3 part
// is within kMaxPartScale. The three rows are worked on as columns at once:
// each row's translation loses r0 rest0 + r1 rest1 + r2 rest2, summed in
// that order, so the result is the row-by-row sum's to the bit. Each row is
// written back whole, so that the part's copy and the children's products
// read it at once rather than waiting on a one-element store.
inline bool MoveByRest(GrMatrix* m, const float rest[3]) {
#if defined(__SSE2__)
    __m128 c0 = _mm_loadu_ps(m->m[0]), c1 = _mm_loadu_ps(m->m[1]), c2 = _mm_loadu_ps(m->m[2]);
    __m128 c3 = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
    const __m128 moved = _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, _mm_set1_ps(rest[0])), _mm_mul_ps(c1, _mm_set1_ps(rest[1]))),
                                    _mm_mul_ps(c2, _mm_set1_ps(rest[2])));
    c3 = _mm_sub_ps(c3, moved);
    // A NaN compares false, as in the scalar test, and is not bounded.
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 limit = _mm_set1_ps(kMaxPartScale);
    const __m128 within = _mm_and_ps(_mm_and_ps(_mm_cmple_ps(_mm_and_ps(c0, magnitude), limit),
                                                _mm_cmple_ps(_mm_and_ps(c1, magnitude), limit)),
                                     _mm_cmple_ps(_mm_and_ps(c2, magnitude), limit));
    _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
    _mm_storeu_ps(m->m[0], c0);
    _mm_storeu_ps(m->m[1], c1);
    _mm_storeu_ps(m->m[2], c2);
    return (_mm_movemask_ps(within) & 0x7) == 0x7;
#else
    bool bounded = true;
    for (int r = 0; r < 3; ++r) {
        GrMatrixRow row;
        memcpy(row, m->m[r], sizeof row);
        row[3] -= row[0] * rest[0] + row[1] * rest[1] + row[2] * rest[2];
        bounded &= (std::fabs(row[0]) <= kMaxPartScale) & (std::fabs(row[1]) <= kMaxPartScale) &
                   (std::fabs(row[2]) <= kMaxPartScale);
        memcpy(m->m[r], row, sizeof row);
    }
    return bounded;
#endif
}

inline MathVec3 Point(const GrMatrix& m, const float p[3]) {
    return {m.m[0][0] * p[0] + m.m[0][1] * p[1] + m.m[0][2] * p[2] + m.m[0][3],
            m.m[1][0] * p[0] + m.m[1][1] * p[1] + m.m[1][2] * p[2] + m.m[1][3],
            m.m[2][0] * p[0] + m.m[2][1] * p[1] + m.m[2][2] * p[2] + m.m[2][3]};
}
inline MathVec3 Vector(const GrMatrix& m, const float v[3]) {
    return {m.m[0][0] * v[0] + m.m[0][1] * v[1] + m.m[0][2] * v[2],
            m.m[1][0] * v[0] + m.m[1][1] * v[1] + m.m[1][2] * v[2],
            m.m[2][0] * v[0] + m.m[2][1] * v[1] + m.m[2][2] * v[2]};
}

// The tracks of one bone in one skeleton at one time.
struct Source {
    const MdlAnimData* anim;
    const MdlAnimBone* bone;  // null: the skeleton has no such bone
    int32_t time;
};

Source SourceOf(const ModelSkeleton* skel, uint32_t b, int32_t time) {
    const MdlAnimData* a = skel ? skel->m_anim.get() : nullptr;
    return {a, a && b < a->bones.size() ? &a->bones[b] : nullptr, time};
}

bool HasPos(const Source& s) {
    return s.bone && s.bone->pos.count;
}
bool HasRot(const Source& s) {
    return s.bone && s.bone->rot.count;
}
bool HasScale(const Source& s) {
    return s.bone && s.bone->scale.count;
}

struct Pose {
    float t[3];
    float q[4];
    float s[3];
    bool rotated, scaled;
};

// The pose of a bone from one source: the walk's common case, kept inline.
[[gnu::always_inline]] inline void BonePoseOne(const float rest[3], const Source& a, Pose* p) {
    p->t[0] = rest[0];
    p->t[1] = rest[1];
    p->t[2] = rest[2];
    if (HasPos(a)) {
        float v[3];
        MdlTrackVec(*a.anim, a.bone->pos, 3, a.time, v);
        for (int k = 0; k < 3; ++k)
            p->t[k] += v[k];
    }
    p->rotated = HasRot(a);
    if (p->rotated)
        MdlTrackQuat(*a.anim, a.bone->rot, a.time, p->q);
    p->scaled = HasScale(a);
    if (p->scaled)
        MdlTrackVec(*a.anim, a.bone->scale, 3, a.time, p->s);
}

// The pose of a bone from one source, or two blended with weight w.
void BonePose(const float rest[3], const Source& a, const Source* b, float w, Pose* p) {
    if (!b || w == 0) {
        BonePoseOne(rest, a, p);
        return;
    }
    p->t[0] = rest[0];
    p->t[1] = rest[1];
    p->t[2] = rest[2];
    float v[3];
    if (HasPos(a)) {
        MdlTrackVec(*a.anim, a.bone->pos, 3, a.time, v);
        for (int k = 0; k < 3; ++k)
            p->t[k] += (1 - w) * v[k];
    }
    if (HasPos(*b)) {
        MdlTrackVec(*b->anim, b->bone->pos, 3, b->time, v);
        for (int k = 0; k < 3; ++k)
            p->t[k] += w * v[k];
    }
    p->rotated = HasRot(a) || HasRot(*b);
    if (p->rotated) {
        float qa[4] = {0, 0, 0, 1}, qb[4] = {0, 0, 0, 1};
        if (HasRot(a))
            MdlTrackQuat(*a.anim, a.bone->rot, a.time, qa);
        if (HasRot(*b))
            MdlTrackQuat(*b->anim, b->bone->rot, b->time, qb);
        MdlNlerp(p->q, qa, qb, w);
    }
    p->scaled = HasScale(a) || HasScale(*b);
    if (p->scaled) {
        float sa[3] = {1, 1, 1}, sb[3] = {1, 1, 1};
        if (HasScale(a))
            MdlTrackVec(*a.anim, a.bone->scale, 3, a.time, sa);
        if (HasScale(*b))
            MdlTrackVec(*b->anim, b->bone->scale, 3, b->time, sb);
        for (int k = 0; k < 3; ++k)
            p->s[k] = (1 - w) * sa[k] + w * sb[k];
    }
}

// Runs f with the world stack's top set to the matrix.
template <class F>
void WithWorld(const GrMatrix& m, F f) {
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrTransformSetMatrix(GR_TRANSFORM_WORLD, m);
    f();
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
}

// Whether a playback's skeleton moves any bone with its tracks.
bool FromTracks(const ModelSkeleton* skel) {
    return skel->m_anim && skel->m_anim->boneTracks;
}

struct Walk {
    ModelInstance* m;
    uint32_t light = 0, point = 0, emitter = 0, part = 0, flushed = 0;

    // Part transforms computed so far go to the graphics model (emitters
    // read part transform 0 back).
    void Flush() {
        const uint32_t n = std::min(part, m->partCount);
        if (n > flushed) {
            GrModelSetPartTransforms(m->m_grModel, flushed, n - flushed, &m->parts[flushed]);
            // The normals and bone-count overlays are skinned like the model.
            if ((m->flags & MODEL_FLAG_OVERLAY_BONES) && m->m_grEffectModel) {
                const uint32_t own = std::min(n, GrModelGetPartTransformCount(m->m_grEffectModel));
                if (own > flushed)
                    GrModelSetPartTransforms(m->m_grEffectModel, flushed, own - flushed, &m->parts[flushed]);
            }
        }
        flushed = std::max(flushed, n);
    }

    void Emitters(uint32_t pointIndex, const float apPos[3], const GrMatrix& top) {
        const ModelGeometry* g = m->m_geom;
        while (emitter < g->m_emitterCount) {
            const uint8_t* r = g->m_emitters + size_t(g->m_sortedEmitters[emitter]) * MODEL_EMITTER_BYTES;
            const uint32_t on = r[MDL_EMITTER_ACTION_POINT];
            if (on < pointIndex) {
                ++emitter;  // hangs on an action point no bone carries
                continue;
            }
            if (on != pointIndex)
                break;
            Flush();
            const uint32_t cloud = g->m_emitterCloud[emitter], rank = g->m_emitterRank[emitter];
            WithWorld(top, [&] {
                GrTransformTranslate(GR_TRANSFORM_WORLD, {apPos[0], apPos[1], apPos[2]});
                GrTransformPush(GR_TRANSFORM_WORLD);
                GrModelLoadPartTransform(m->m_grModel, MDL_ROOT_TRANSFORM);
                GrTransformPopInverse(GR_TRANSFORM_WORLD);
                GrCloudSetEmitterTransform(m->clouds[cloud].cloud, rank);
            });
            ++emitter;
        }
    }

    void ActionPoints(uint32_t count, const GrMatrix& top) {
        const ModelSkeleton* s = m->m_skel;
        for (uint32_t c = 0; c < count && point < m->m_actionPoints.size(); ++c, ++point) {
            const uint8_t* r = s->m_actionPoints + size_t(point) * MODEL_ACTION_POINT_BYTES;
            const float p[3] = {MdlF32(r + 4), MdlF32(r + 8), MdlF32(r + 12)};
            static const float kForward[3] = {0, 1, 0}, kUp[3] = {0, 0, -1};
            MdlActionPoint& ap = m->m_actionPoints[point];
            ap.position = Point(top, p);
            ap.direction = Vector(top, kForward);
            ap.key = ByteGetLe32(r);
            for (HModel h : ap.children) {
                ModelInstance* child = MdlLookup(h);
                if (child->flags & MODEL_FLAG_PLACE_ONLY) {
                    child->position = ap.position;
                    child->forward = Vector(top, kForward);
                    child->up = Vector(top, kUp);
                    child->flags |= MODEL_FLAG_DIRTY | MODEL_FLAG_ORIENTED;
                    ImpostorMove(child->impostor, child->position, child->forward, child->up);
                } else {
                    GrMatrix world = top;
                    world.m[0][3] = ap.position.x;
                    world.m[1][3] = ap.position.y;
                    world.m[2][3] = ap.position.z;
                    if (child->m_grModel && child->partCount)
                        GrModelSetPartTransforms(child->m_grModel, 0, 1, &world);
                    child->position = {p[0], p[1], p[2]};
                }
            }
            Emitters(point, p, top);
            MdlBindStreakVelocities(m, point, top);
        }
    }

    void Light(const GrMatrix& top) {
        const ModelGeometry* g = m->m_geom;
        if (light >= m->lights.size())
            return;
        const uint8_t* r = g->m_lights + size_t(light) * MODEL_LIGHT_BYTES;
        const MathVec3 v{MdlF32(r + 16), MdlF32(r + 20), MdlF32(r + 24)};
        HGrLight handle = m->lights[light++];
        // The light was made directional for type code 1 only (MdlInstBuild).
        WithWorld(top, [&] {
            if (r[0] == 1)
                GrLightSetDirection(handle, v, true);
            else
                GrLightSetPosition(handle, v, true);
        });
    }
};

}  // namespace

void MdlPoseSkeleton(ModelInstance* m, float x) {
    const MdlAnimData* own = m->m_skel->m_anim.get();
    const ModelSkeleton* skel1 = MdlPlaybackSkeleton(m, m->primary);
    const ModelSkeleton* skel2 = x != 0 ? MdlPlaybackSkeleton(m, m->secondary) : nullptr;
    if (!own || !skel1 || (x != 0 && !skel2))
        return;
    const GrMatrix& world = *GrTransformGetMatrix(GR_TRANSFORM_WORLD);
    Walk walk{m};
    // Bones without tracks or effects give the same parts for the same
    // placement whatever the times and blends: the last walk's stand.
    const bool fixed = !own->boneEffects && !FromTracks(skel1) && (x == 0 || !FromTracks(skel2)) &&
                       m->overlays.empty();
    if (fixed && m->posedAnim.get() == own && memcmp(&m->posedWorld, &world, sizeof world) == 0) {
        walk.part = m->posedParts;
        walk.Flush();
        MdlAnimateTextures(m, x);
        return;
    }
    const uint32_t boneCount = uint32_t(own->bones.size());
    m->boneStack.resize(size_t(own->stackNeed) + 1);
    m->parts.resize(boneCount);
    GrMatrix* stack = m->boneStack.data();  // grows only for a composited skeleton
    stack[0] = world;
    uint32_t depth = 0;
    size_t overlay = 0;
    const MdlView& view = MdlCurrentView();
    for (uint32_t b = 0; b < boneCount; ++b) {
        const MdlAnimBone& bone = own->bones[b];
        // Checked at load; a composited skeleton's parent numbers are held
        // to the walk.
        depth = depth - std::min(bone.flags & MDL_BONE_POP_MASK, depth) + 1;
        if (depth >= m->boneStack.size()) {
            m->boneStack.resize(size_t(depth) + 1);
            stack = m->boneStack.data();
        }
        const GrMatrix& parent = stack[depth - 1];
        GrMatrix& top = stack[depth];
        const Source primary = SourceOf(skel1, b, m->primary.time);
        Pose pose;
        while (overlay < m->overlays.size() && m->overlays[overlay].bone < b)
            ++overlay;
        if (overlay < m->overlays.size() && m->overlays[overlay].bone == b) {
            const MdlOverlay& o = m->overlays[overlay];
            const Source over = SourceOf(MdlPlaybackSkeleton(m, o.play), b, o.play.time);
            BonePose(bone.rest, primary, &over, o.weight, &pose);
            // Several overlays on one bone: the first one counts.
            while (overlay < m->overlays.size() && m->overlays[overlay].bone == b)
                ++overlay;
        } else if (x != 0) {
            const Source secondary = SourceOf(skel2, b, m->secondary.time);
            BonePose(bone.rest, primary, &secondary, x, &pose);
        } else {
            BonePoseOne(bone.rest, primary, &pose);
        }
        float local[3][4];
        uint32_t flags = parent.flags;
        if (pose.rotated) {
            MdlQuaternionRows(local, pose.q, pose.t);
            flags |= GR_MATRIX_ROTATION;
        } else {
            const float l[3][4] = {{1, 0, 0, pose.t[0]}, {0, 1, 0, pose.t[1]}, {0, 0, 1, pose.t[2]}};
            memcpy(local, l, sizeof l);
        }
        if (bone.flags & (MDL_BONE_BILLBOARD | MDL_BONE_BILLBOARD_UPRIGHT)) {
            Mul(&top, parent, local);
            top.flags = flags;
            GrMatrixStrip(&top, GR_MATRIX_STRIP_ROTATION);
            const GrMatrix stripped = top;
            Mul(&top, stripped, (bone.flags & MDL_BONE_BILLBOARD_UPRIGHT) ? view.upright : view.full);
            flags = top.flags | GR_MATRIX_ROTATION;
            if (pose.scaled) {
                const GrMatrix t = top;
                const float sc[3][4] = {{pose.s[0], 0, 0, 0}, {0, pose.s[1], 0, 0}, {0, 0, pose.s[2], 0}};
                Mul(&top, t, sc);
                flags |= GR_MATRIX_SCALE | GR_MATRIX_NON_UNIFORM_SCALE;
            }
        } else {
            if (pose.scaled) {
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 3; ++c)
                        local[r][c] *= pose.s[c];
                flags |= GR_MATRIX_SCALE | GR_MATRIX_NON_UNIFORM_SCALE;
            }
            Mul(&top, parent, local);
        }
        top.flags = flags;
        if (bone.flags & MDL_BONE_LIGHT)
            walk.Light(top);
        if (const uint32_t points = MdlBoneActionPoints(bone.flags))
            walk.ActionPoints(points, top);
        // Scales compounded down a long chain can grow past anything the
        // renderer's bounds survive: such a part stays at the placement.
        const bool bounded = MoveByRest(&top, bone.rest);
        if (!(bone.flags & MDL_BONE_NO_PART))
            m->parts[walk.part++] = bounded ? top : stack[0];
    }
    walk.Flush();
    if (fixed) {
        if (m->posedAnim.get() != own)
            m->posedAnim = m->m_skel->m_anim;
        m->posedWorld = stack[0];
        m->posedParts = walk.part;
    } else if (m->posedAnim) {
        m->posedAnim.reset();
    }
    MdlAnimateTextures(m, x);
}

void MdlAnimateTextures(ModelInstance* m, float x) {
    const MdlAnimData* own = m->m_skel->m_anim.get();
    if (!own || own->texAnims.empty())
        return;
    GrTransformPush(GR_TRANSFORM_TEXTURE);
    for (uint32_t k = 0; k < own->texAnims.size(); ++k) {
        const MdlAnimTexAnim& tex = own->texAnims[k];
        GrTransformIdentity(GR_TRANSFORM_TEXTURE);
        const bool onClock = tex.flags & MDL_TEXANIM_CLOCK;
        int32_t time = m->primary.time;
        if (onClock) {
            int32_t length = 0;
            if (tex.pos.count)
                length = own->times[tex.pos.timeAt + tex.pos.count - 1];
            if (tex.scale.count)
                length = std::max(length, own->times[tex.scale.timeAt + tex.scale.count - 1]);
            time = MdlTimeMod(MdlClock(), length);
        }
        auto evaluate = [&](int32_t t, float translation[3], float scale[3]) {
            for (int c = 0; c < 3; ++c)
                translation[c] = tex.base[c];
            if (tex.pos.count) {
                float v[3];
                MdlTrackVec(*own, tex.pos, 3, t, v);
                for (int c = 0; c < 3; ++c)
                    translation[c] += v[c];
            }
            if (tex.scale.count)
                MdlTrackVec(*own, tex.scale, 3, t, scale);
        };
        float translation[3], scale[3] = {1, 1, 1};
        evaluate(time, translation, scale);
        if (x != 0 && !onClock) {
            float t2[3], s2[3] = {1, 1, 1};
            evaluate(m->secondary.time, t2, s2);
            for (int c = 0; c < 3; ++c) {
                translation[c] += x * (t2[c] - translation[c]);
                scale[c] += x * (s2[c] - scale[c]);
            }
        }
        GrTransformTranslate(GR_TRANSFORM_TEXTURE, {translation[0], translation[1], translation[2]});
        if (tex.scale.count)
            GrTransformScale(GR_TRANSFORM_TEXTURE, {scale[0], scale[1], scale[2]});
        GrTransformTranslate(GR_TRANSFORM_TEXTURE, {-0.5f, -0.5f, 0});
        if (tex.flags & MDL_TEXANIM_PROJECTION) {
            GrTransformTranslate(GR_TRANSFORM_TEXTURE, {0.5f, 0.5f, 0});
            GrTransformScale(GR_TRANSFORM_TEXTURE, {0.5f, -0.5f, 1});
        }
        GrModelStoreMatrix(m->m_grModel, k);
    }
    GrTransformPop(GR_TRANSFORM_TEXTURE, 1);
}

void MdlAnimateColors(ModelInstance* m) {
    if (!(m->flags & (MODEL_FLAG_COLORS_DIRTY | MODEL_FLAG_COLOR_ANIMS)))
        return;
    const float a = float(m->currentAlpha) / 255.0f;
    const uint32_t defaultColor = MdlDefaultColor(m);
    const bool dirty = m->flags & MODEL_FLAG_COLORS_DIRTY;
    m->flags &= ~MODEL_FLAG_COLORS_DIRTY;
    if (m->flags & MODEL_FLAG_OPAQUE_ONLY)
        return;
    const ModelSkeleton* skel = MdlPlaybackSkeleton(m, m->primary);
    const MdlAnimData* anim = skel ? skel->m_anim.get() : nullptr;
    const ModelGeometry* g = m->m_geom;
    // Streaks colour their samples themselves.
    const uint32_t submodels = MdlSubmodelCount(m) - uint32_t(m->streaks.size());
    for (uint32_t i = 0; i < submodels; ++i) {
        const uint32_t index = MdlSubmodelMaterial(m, i);
        uint32_t trackId = 0, layerFlags = 0;
        if (index < g->m_layeredMtls.size()) {
            const ModelLayeredMtl& mtl = g->m_layeredMtls[index];
            layerFlags = mtl.layerFlags;
            if (!mtl.pixelShaderId)
                trackId = mtl.value;
        } else if (index - g->m_layeredMtls.size() < g->m_binaryMtls.size()) {
            const ModelBinaryMtl& mtl = g->m_binaryMtls[index - g->m_layeredMtls.size()];
            layerFlags = mtl.layerFlags;
            trackId = mtl.value;
        }
        if (i >= g->m_geoCount && i < g->m_geoCount + m->clouds.size() && (layerFlags & 0x1))
            continue;  // a cloud colours its particles itself
        const MdlAnimValueTrack* track = trackId && anim ? MdlAnimFindTrack(*anim, 0, trackId) : nullptr;
        if (trackId && (track || !anim || anim->tracks[0].empty())) {
            uint32_t color = (uint32_t(std::trunc(255 * a)) << 24) | 0xffffff;
            if (track) {
                const int32_t t = (layerFlags & 0x4) ? m->primary.time
                                                     : MdlTimeMod(MdlClock(), MdlTrackLength(*anim, track->keys));
                color = MdlTrackColor(*anim, track->keys, t, a);
            }
            GrModelSetSubmodelColor(m->m_grModel, i, color);
        } else if (dirty) {
            GrModelSetSubmodelColor(m->m_grModel, i, defaultColor);
        }
    }
}

void MdlAnimateConstants(ModelInstance* m) {
    const ModelGeometry* g = m->m_geom;
    const MdlAnimData* anim = m->m_skel->m_anim.get();
    if (!(m->flags & MODEL_FLAG_CONSTANT_ANIMS) || g->m_consts.empty() || !anim)
        return;
    // Each constant of the binary materials: its track (by id in the set
    // its flags name) at the primary time (flag 0x1) or on the model clock.
    std::vector<std::array<float, 4>> values(g->m_consts.size(), std::array<float, 4>{0, 0, 0, 0});
    for (size_t k = 0; k < g->m_consts.size(); ++k) {
        const ModelConst& c = g->m_consts[k];
        const uint32_t trackId = c.value1, flags = c.value2;
        const uint32_t set = (flags & 0x6) == 0x6 ? MDL_TRACKS_D
                             : (flags & 0x2)      ? MDL_TRACKS_C
                             : (flags & 0x4)      ? MDL_TRACKS_A
                                                  : MDL_TRACKS_E;
        const MdlAnimValueTrack* track = trackId ? MdlAnimFindTrack(*anim, set, trackId) : nullptr;
        if (!track)
            continue;
        const int32_t t = (flags & 0x1) ? m->primary.time : MdlTimeMod(MdlClock(), MdlTrackLength(*anim, track->keys));
        std::array<float, 4>& v = values[k];
        if (set == MDL_TRACKS_D) {
            v.fill(float(MdlTrackByte(*anim, track->keys, t)) / 255.0f);
        } else if (set == MDL_TRACKS_C) {
            float s;
            MdlTrackVec(*anim, track->keys, 1, t, &s);
            v.fill(s);
        } else if (set == MDL_TRACKS_A) {
            const uint32_t argb = MdlTrackColor(*anim, track->keys, t, 1.0f);
            v = {float(argb >> 16 & 0xff) / 255.0f, float(argb >> 8 & 0xff) / 255.0f, float(argb & 0xff) / 255.0f,
                 float(argb >> 24) / 255.0f};
        } else {
            MdlTrackVec(*anim, track->keys, 4, t, v.data());
        }
    }
    const ModelMtls* set = (!(m->flags & MODEL_FLAG_OPAQUE_ONLY) && m->currentAlpha < 255) ? m->translucentMtls
                                                                                            : m->m_iOpaqueMtls;
    if (!set)
        return;
    const uint32_t submodels = MdlSubmodelCount(m);
    for (uint32_t i = 0; i < submodels; ++i) {
        const uint32_t mtl = MdlSubmodelMaterial(m, i);
        if (mtl >= set->animFirst.size() || mtl >= set->animEnd.size())
            continue;
        for (uint32_t j = set->animFirst[mtl]; j < set->animEnd[mtl] && j < set->animIndices.size(); ++j) {
            const uint32_t k = set->animIndices[j];
            if (k < values.size())
                GrModelSetSubmodelConstant(m->m_grModel, i, g->m_consts[k].id, values[k].data());
        }
    }
}

void MdlAnimateVisibility(ModelInstance* m) {
    const ModelSkeleton* skel = MdlPlaybackSkeleton(m, m->primary);
    const MdlAnimData* anim = skel ? skel->m_anim.get() : nullptr;
    if (!anim)
        return;
    const ModelGeometry* g = m->m_geom;
    for (uint32_t i = 0; i < anim->vis.size() && i < 32; ++i) {
        const MdlAnimVisTrack& track = anim->vis[i];
        const bool on = (m->visMask >> track.group & 1) && track.keys.count &&
                        (MdlKeyIndex(&anim->times[track.keys.timeAt], track.keys.count, m->primary.time) & 1) !=
                            track.initial;
        const bool was = m->visOn >> i & 1;
        if (on == was)
            continue;
        m->visOn = on ? m->visOn | (1u << i) : m->visOn & ~(1u << i);
        if (i >= g->m_visGroups.size())
            continue;
        for (const auto& target : g->m_visGroups[i]) {
            const uint32_t index = target.second;
            switch (target.first) {
                case 0:
                case 5:
                    if (index < g->m_geoCount)
                        GrModelSetSubmodelFlagsAt(m->m_grModel, index, on);
                    break;
                case 1:
                    if (index < m->lights.size())
                        on ? GrLightEnable(m->lights[index]) : GrLightDisable(m->lights[index]);
                    break;
                case 2:
                    if (index < m->clouds.size())
                        m->clouds[index].enabled = on;
                    break;
                case 3:
                    if (index < m->m_actionPoints.size())
                        m->m_actionPoints[index].enabled = on;
                    break;
                case 4:
                    if (index < m->cloths.size())
                        GrModelSetSubmodelFlagsAt(m->m_grModel, MdlClothSubmodel(m, index), on);
                    break;
                default:
                    break;
            }
        }
    }
}
