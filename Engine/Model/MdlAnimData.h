// The animation tracks of a skeleton, decoded once when the skeleton loads:
// bone tracks, texture animations, the five value track sets and the
// visibility tracks, copied out of the file's unaligned bytes into aligned
// arrays, with every track checked the way posing relies on (no track of a
// single key, strictly increasing key times, finite values, pop counts that
// never pass the skeleton's own base). A skeleton that fails a check does not
// load, so its instances get the placeholder instead of evaluating bad keys.
// Posing (MdlAnimPose.cpp) and the render update read it.
#pragma once

#include <cstdint>
#include <vector>

struct ModelSkeleton;

// A key track: count keys, their times at times[timeAt...] and their values
// at values[valueAt...] (or colors[valueAt...] for colour and alpha tracks).
struct MdlTrack {
    uint32_t count = 0;
    uint32_t timeAt = 0;
    uint32_t valueAt = 0;
};

enum : uint32_t {
    MDL_BONE_POP_MASK = 0xff,
    MDL_BONE_LIGHT = 0x4000000,
    MDL_BONE_NO_PART = 0x10000000,
    MDL_BONE_BILLBOARD = 0x40000000,
    MDL_BONE_BILLBOARD_UPRIGHT = 0x80000000,
};
inline uint32_t MdlBoneActionPoints(uint32_t flags) {
    return (flags >> 8) & 0x1f;
}

struct MdlAnimBone {
    float rest[3];
    uint32_t flags;
    MdlTrack pos, rot, scale;  // vec3, quaternion (x, y, z, w), vec3
};

enum : uint32_t {
    MDL_TEXANIM_CLOCK = 0x8000000,        // loops on the model clock
    MDL_TEXANIM_PROJECTION = 0x20000000,  // set when a material projects through it
};

struct MdlAnimTexAnim {
    float base[3];
    uint32_t flags;
    uint32_t id;
    MdlTrack pos, scale;
};

// A value track of one of the sets A (colours), B (scales), C (scalars),
// D (alpha bytes) and E (four-float vectors).
struct MdlAnimValueTrack {
    uint32_t id;
    MdlTrack keys;
};

struct MdlAnimVisTrack {
    uint32_t group;    // bits 0..4 of the track's first word
    uint32_t initial;  // 0 or 1
    MdlTrack keys;     // times only
};

struct MdlAnimData {
    std::vector<int32_t> times;
    std::vector<float> values;
    std::vector<uint32_t> colors;
    std::vector<MdlAnimBone> bones;
    // Entries the bone walk needs on its matrix stack at most, and the
    // entries left at its end.
    uint32_t stackNeed = 0;
    uint32_t actionPointsOnBones = 0;
    // Whether any bone has a position, rotation or scale track, and whether
    // any bone faces the viewer, carries a light or holds action points. A
    // skeleton with neither poses the same for the same placement at every
    // time, which posing uses to keep the last pose. Set by the decoder; a
    // record made otherwise claims both, so nothing is kept for it.
    bool boneTracks = true;
    bool boneEffects = true;
    std::vector<MdlAnimTexAnim> texAnims;
    std::vector<MdlAnimValueTrack> tracks[5];
    std::vector<MdlAnimVisTrack> vis;
    struct Spawn {
        int32_t time;
        uint32_t skip;
        uint32_t file;  // index into the skeleton's spawn files
    };
    std::vector<Spawn> spawns;  // by time
};

// Load error of a skeleton whose tracks break one of the checks above.
constexpr uint32_t MDL_ERR_TRACK_KEYS = 35;

// Decodes the tracks of a parsed skeleton (its key blocks, texture
// animations, track sets and visibility tracks) into skeleton->m_anim: 0, or
// MDL_ERR_TRACK_KEYS with a log line naming what is wrong.
uint32_t MdlAnimDecode(ModelSkeleton* skeleton);

// The value track of a set with an id, or null.
const MdlAnimValueTrack* MdlAnimFindTrack(const MdlAnimData& anim, uint32_t set, uint32_t id);
