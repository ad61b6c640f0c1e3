// Decoding and checking a skeleton's tracks (see MdlAnimData.h).
#include "Engine/Model/MdlAnimData.h"

#include "Base/Rtl/Log.h"
#include "Engine/Model/MdlBytes.h"
#include "Engine/Model/MdlData.h"
#include "Engine/Model/MdlExpandInt.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlSkeleton.h"

#include <cmath>
#include <memory>

namespace {

// Bone and texture placements (positions, scales) stay within this; the
// renderer refuses part transforms reaching 1e6 anyway. Quaternions are unit.
constexpr float kPlaceLimit = 1.0e6f;

struct Decoder {
    MdlAnimData* a;
    const char* problem = nullptr;

    bool Fail(const char* what) {
        if (!problem)
            problem = what;
        return false;
    }

    // count times at p (u32 each), strictly increasing; a single key is
    // refused because a key interval needs two.
    bool Times(const uint8_t* p, uint32_t count, MdlTrack* track) {
        track->count = count;
        track->timeAt = uint32_t(a->times.size());
        if (count == 1)
            return Fail("a track of one key");
        for (uint32_t k = 0; k < count; ++k) {
            const int32_t t = int32_t(ByteGetLe32(p + 4 * k));
            if (k && t <= a->times.back())
                return Fail("key times that do not increase");
            a->times.push_back(t);
        }
        return true;
    }
    // limit: the largest magnitude a value may have (placements past it
    // would overflow the bounds and products computed from them).
    bool Floats(const uint8_t* p, uint32_t count, MdlTrack* track, float limit = 3.0e38f) {
        track->valueAt = uint32_t(a->values.size());
        for (uint32_t k = 0; k < count; ++k) {
            const float f = MdlF32(p + 4 * k);
            if (!std::isfinite(f))
                return Fail("a key value that is not finite");
            if (std::fabs(f) > limit)
                return Fail("a key value out of range");
            a->values.push_back(f);
        }
        return true;
    }
    // A block part {count times, count values of width floats}; returns the
    // end of its values.
    const uint8_t* Keys(const uint8_t* p, uint32_t count, uint32_t width, MdlTrack* track, float limit) {
        if (!Times(p, count, track) || !Floats(p + 4 * count, count * width, track, limit))
            return nullptr;
        return p + 4 * count + 4 * width * count;
    }
};

}  // namespace

uint32_t MdlAnimDecode(ModelSkeleton* s) {
    auto anim = std::make_shared<MdlAnimData>();
    Decoder d{anim.get()};
    // The sections as the record holds them (part combining may have
    // rewritten some); the walk only for the spawn events.
    MdlSkelSections w;
    bool ok = MdlSkeletonWalk(s->m_data.data(), uint32_t(s->m_data.size()), false, &w) == 0;
    uint32_t depth = 0;
    for (uint32_t b = 0; ok && b < s->m_geoAnimCount && b < s->m_keyBlocks.size(); ++b) {
        const uint8_t* r = s->m_transformIndex + MODEL_TRANSFORM_INDEX_BYTES * b;
        MdlAnimBone bone{};
        for (int k = 0; k < 3; ++k)
            bone.rest[k] = MdlF32(r + 4 * k);
        bone.flags = ByteGetLe32(r + 12);
        if (!(std::fabs(bone.rest[0]) <= kPlaceLimit) || !(std::fabs(bone.rest[1]) <= kPlaceLimit) ||
            !(std::fabs(bone.rest[2]) <= kPlaceLimit)) {
            ok = d.Fail("a bone position out of range");
            break;
        }
        // The walk keeps one matrix per open bone: a bone goes back its pop
        // count of them to its parent, and may not go past the first.
        // A composited skeleton names parents instead until combining
        // encodes its pop counts; it poses only after that.
        const bool composited = s->m_skeletonFlags & MODEL_SKELETON_FLAG_COMPOSITED;
        const uint32_t pops = composited ? std::min(bone.flags & MDL_BONE_POP_MASK, depth)
                                         : bone.flags & MDL_BONE_POP_MASK;
        if (pops > depth) {
            ok = d.Fail("a bone whose parent lies outside the skeleton");
            break;
        }
        depth = depth - pops + 1;
        anim->stackNeed = std::max(anim->stackNeed, depth);
        anim->actionPointsOnBones += MdlBoneActionPoints(bone.flags);
        const uint8_t* p = s->m_keyBlocks[b];
        const uint16_t tc = ByteGetLe16(p), rc = ByteGetLe16(p + 2), sc = ByteGetLe16(p + 4);
        p += 6;
        ok = (p = d.Keys(p, tc, 3, &bone.pos, kPlaceLimit)) && (p = d.Keys(p, rc, 4, &bone.rot, 2.0f)) &&
             (p = d.Keys(p, sc, 3, &bone.scale, kPlaceLimit));
        anim->bones.push_back(bone);
    }
    anim->boneTracks = false;
    anim->boneEffects = false;
    for (const MdlAnimBone& bone : anim->bones) {
        anim->boneTracks |= bone.pos.count || bone.rot.count || bone.scale.count;
        anim->boneEffects |= (bone.flags & (MDL_BONE_BILLBOARD | MDL_BONE_BILLBOARD_UPRIGHT | MDL_BONE_LIGHT)) ||
                             MdlBoneActionPoints(bone.flags);
    }
    if (ok && anim->actionPointsOnBones > s->m_actionPointCount)
        ok = d.Fail("more action points on bones than the skeleton has");
    for (uint32_t t = 0; ok && t < s->m_texAnimCount && t < s->m_texAnimBlocks.size(); ++t) {
        const uint8_t* r = s->m_texAnimIndex + MODEL_TEXANIM_INDEX_BYTES * t;
        MdlAnimTexAnim tex{};
        for (int k = 0; k < 3; ++k)
            tex.base[k] = MdlF32(r + 4 * k);
        tex.flags = ByteGetLe32(r + 12);
        tex.id = ByteGetLe32(r + 16);
        const uint8_t* p = s->m_texAnimBlocks[t];
        const uint16_t pc = ByteGetLe16(p), sc = ByteGetLe16(p + 2);
        p += 4;
        ok = (p = d.Keys(p, pc, 3, &tex.pos, kPlaceLimit)) && (p = d.Keys(p, sc, 3, &tex.scale, kPlaceLimit));
        anim->texAnims.push_back(tex);
    }
    for (int set = 0; ok && set < 5; ++set)
        for (const uint8_t* track : s->m_tracks[set]) {
            MdlAnimValueTrack v{ByteGetLe32(track), {}};
            const uint32_t n = ByteGetLe32(track + 4);
            const uint8_t* values = track + 8 + 4 * size_t(n);
            if (!(ok = d.Times(track + 8, n, &v.keys)))
                break;
            if (set == MDL_TRACKS_A || set == MDL_TRACKS_D) {
                v.keys.valueAt = uint32_t(anim->colors.size());
                for (uint32_t k = 0; k < n; ++k)
                    anim->colors.push_back(set == MDL_TRACKS_A ? ByteGetLe32(values + 4 * k) : values[k]);
            } else if (!(ok = d.Floats(values, n * (set == MDL_TRACKS_E ? 4 : 1), &v.keys))) {
                break;
            }
            anim->tracks[set].push_back(v);
        }
    for (size_t v = 0; ok && v < s->m_visTracks.size(); ++v) {
        const uint8_t* r = s->m_visTracks[v];
        MdlAnimVisTrack vis{ByteGetLe32(r) & 0x1f, ByteGetLe32(r + 8), {}};
        if (vis.initial > 1) {
            ok = d.Fail("a visibility track whose initial state is not 0 or 1");
            break;
        }
        ok = d.Times(r + 12, ByteGetLe32(r + 4), &vis.keys);
        anim->vis.push_back(vis);
    }
    for (uint32_t e = 0; ok && e < w.spawnCount; ++e) {
        const MdlAnimData::Spawn spawn{int32_t(ByteGetLe32(w.spawnTimes + 4 * e)), ByteGetLe32(w.spawnRecords + 8 * e),
                                       ByteGetLe32(w.spawnRecords + 8 * e + 4)};
        if (e && spawn.time < anim->spawns.back().time)
            ok = d.Fail("spawn events out of time order");
        anim->spawns.push_back(spawn);
    }
    if (!ok) {
        const std::u16string printable = MdlPrintableName(s->m_name);
        LogWrite(LOG_ERROR, u"Model: '%s' has %S", printable.c_str(), d.problem ? d.problem : "bad sections");
        return MDL_ERR_TRACK_KEYS;
    }
    s->m_anim = std::move(anim);
    return 0;
}

const MdlAnimValueTrack* MdlAnimFindTrack(const MdlAnimData& anim, uint32_t set, uint32_t id) {
    for (const MdlAnimValueTrack& t : anim.tracks[set])
        if (t.id == id)
            return &t;
    return nullptr;
}
