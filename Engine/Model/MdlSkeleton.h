// The sections of an expanded skeleton chunk, found and bounds-checked in
// file order. Used by the loader and by expansion when it merges animation
// files into a model.
#pragma once

#include <cstdint>
#include <vector>

struct MdlSkelSections {
    const uint8_t* header = nullptr;  // 88 bytes
    uint32_t cylinderCount = 0;
    const uint8_t* cylinders = nullptr;
    uint32_t actionPointCount = 0;
    const uint8_t* actionPoints = nullptr;
    uint32_t transformCount = 0;
    const uint8_t* transformIndex = nullptr;  // 16 bytes each
    std::vector<const uint8_t*> keyBlocks;    // one per transform
    std::vector<const uint8_t*> visTracks;
    uint32_t markCount = 0;
    const uint8_t* markTimes = nullptr;
    const uint8_t* markValues = nullptr;
    uint32_t sequenceCount = 0;
    const uint8_t* sequences = nullptr;  // 23 bytes each
    std::vector<const uint8_t*> transformSets;
    uint32_t soundCount = 0, soundExtraCount = 0;
    const uint8_t* soundIndices = nullptr;
    const uint8_t* soundRecords = nullptr;
    const uint8_t* soundExtra = nullptr;
    uint32_t texAnimCount = 0;
    const uint8_t* texAnimIndex = nullptr;  // 20 bytes each
    std::vector<const uint8_t*> texAnimBlocks;
    std::vector<const uint8_t*> tracks[5];  // sets A, B, C, D, E
    uint32_t spawnCount = 0;
    const uint8_t* spawnTimes = nullptr;
    const uint8_t* spawnRecords = nullptr;
};

// Track sets in file order, and the bytes of one key of each.
enum { MDL_TRACKS_A, MDL_TRACKS_B, MDL_TRACKS_C, MDL_TRACKS_D, MDL_TRACKS_E };
extern const uint32_t kMdlTrackKeyBytes[5];

// 0 when the chunk's sections fit, else the load error code of the first
// section that does not. throughSequences: stop after the sequences.
uint32_t MdlSkeletonWalk(const uint8_t* data, uint32_t bytes, bool throughSequences, MdlSkelSections* out);

// Load error codes of skeleton and geometry chunks.
enum : uint32_t {
    MDL_ERR_ANIM_FILE_INVALID = 2,
    MDL_ERR_HEADER = 3,
    MDL_ERR_ANIM_FILE = 4,
    MDL_ERR_FORMAT = 6,
    MDL_ERR_SEQUENCES = 8,
    MDL_ERR_ACTION_POINTS = 9,
    MDL_ERR_LAYERED = 11,
    MDL_ERR_TRANSFORMS = 12,
    MDL_ERR_TEXANIMS = 13,
    MDL_ERR_GEOSETS = 14,
    MDL_ERR_CLOUDS = 15,
    MDL_ERR_TRACKS_B = 15,
    MDL_ERR_CLOTH = 16,
    MDL_ERR_VIS_TRACKS = 17,
    MDL_ERR_TRACKS_A = 18,
    MDL_ERR_CYLINDERS = 19,
    MDL_ERR_LIGHTS = 20,
    MDL_ERR_MARKS = 23,
    MDL_ERR_SOUNDS = 25,
    MDL_ERR_LIGHTNING = 27,
    MDL_ERR_VIS_GROUPS = 28,
    MDL_ERR_STREAKS = 29,
    MDL_ERR_TRACKS_C = 30,
    MDL_ERR_TRACKS_D = 31,
    MDL_ERR_TRACKS_E = 32,
    MDL_ERR_TRANSFORM_SETS = 33,
    MDL_ERR_SPAWNS = 34,
};
