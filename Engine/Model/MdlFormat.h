// Model files: the streams of a model's file id, the chunk ids of the compact
// and the expanded containers and the fixed sizes of their records. Shared by
// the expansion, the loader and the content kit's model writer.
#pragma once

#include <cstdint>

// Streams of a model's file id.
enum : uint8_t {
    MODEL_STREAM_COMPACT = 0,
    MODEL_STREAM_UI_IMPOSTOR = 1,
    MODEL_STREAM_EXPANDED = 2,
    MODEL_STREAM_SIDE = 11,
    MODEL_STREAM_UI_IMPOSTOR_EXTRA = 12,
};

// Compact chunk ids (stream 0).
enum : uint32_t {
    MODEL_CHUNK_COMPACT_GEOMETRY = 3000,
    MODEL_CHUNK_COMPACT_SKELETON = 3001,
    MODEL_CHUNK_COMPACT_PATH_POINTS = 3002,
    MODEL_CHUNK_COMPACT_TEXTURE_NAMES = 3003,
    MODEL_CHUNK_COMPACT_SOUND_PATHS = 3004,
    MODEL_CHUNK_ANIM_FILES = 3005,
    MODEL_CHUNK_COMPACT_EXTRA = 3006,
    MODEL_CHUNK_COMPACT_COLLISION_PLANES = 3007,
    MODEL_CHUNK_COMPACT_MATERIAL_FILES = 3008,
    MODEL_CHUNK_COMPACT_SPAWN_FILES = 3009,
};

// Expanded chunk ids (streams 2 and 11), and the two picture chunks of type 5.
enum : uint32_t {
    MODEL_CHUNK_GEOMETRY = 4000,
    MODEL_CHUNK_SKELETON = 4001,
    MODEL_CHUNK_UI_IMPOSTOR = 4003,
    MODEL_CHUNK_PATH_POINTS = 4004,
    MODEL_CHUNK_TEXTURE_NAMES = 4005,
    MODEL_CHUNK_SOUND_PATHS = 4006,
    MODEL_CHUNK_BOUNDING_CYLINDERS = 4007,
    MODEL_CHUNK_ANIM_FILE_NAMES = 4008,
    MODEL_CHUNK_EXTRA = 4009,
    MODEL_CHUNK_UI_IMPOSTOR_EXTRA = 4010,
    MODEL_CHUNK_COLLISION_PLANES = 4011,
    MODEL_CHUNK_CLASS_FLAGS = 4012,
    MODEL_CHUNK_MATERIAL_FILES = 4013,
    MODEL_CHUNK_SPAWN_FILES = 4014,
};

constexpr uint32_t MODEL_FORMAT = 38;  // first word of geometry and skeleton chunks

// Geometry chunk.
constexpr uint32_t MODEL_GEOMETRY_COMPACT_HEADER_BYTES = 48;
constexpr uint32_t MODEL_GEOMETRY_HEADER_BYTES = 84;
enum : uint32_t {
    MODEL_SECTION_GROUP = 0x1,
    MODEL_SECTION_LIGHTS = 0x2,
    MODEL_SECTION_CLOUDS = 0x4,
    MODEL_SECTION_GEOSETS = 0x8,
    MODEL_SECTION_COLLISION = 0x10,
    MODEL_SECTION_CLOTH = 0x20,
    MODEL_SECTION_LIGHT_ANIMS = 0x40,
    MODEL_SECTION_LIGHTNING = 0x80,
    MODEL_SECTION_VIS_GROUPS = 0x100,
    MODEL_SECTION_STREAKS = 0x200,
    MODEL_SECTION_COLLISION2 = 0x400,
};
constexpr uint32_t MODEL_MAX_LIGHTS = 4;
constexpr uint32_t MODEL_MAX_GEOSETS = 254;
constexpr uint32_t MODEL_LIGHT_BYTES = 28;
constexpr uint32_t MODEL_LIGHT_ANIM_HEADER_BYTES = 24;
constexpr uint32_t MODEL_LAYERED_MTL_BYTES = 8;
constexpr uint32_t MODEL_BINARY_MTL_BYTES = 9;
constexpr uint32_t MODEL_LIGHTNING_BYTES = 48;
constexpr uint32_t MODEL_LIGHTNING_SOURCE_BYTES = 24;
constexpr uint32_t MODEL_LIGHTNING_TARGET_BYTES = 16;
constexpr uint32_t MODEL_STREAK_SYSTEM_BYTES = 16;
constexpr uint32_t MODEL_STREAK_BYTES = 84;
constexpr uint32_t MODEL_CLOUD_BYTES = 88;
constexpr uint32_t MODEL_EMITTER_BYTES = 80;
constexpr uint32_t MODEL_OBSTACLE_BYTES = 24;  // plane, damping and type of one obstacle
constexpr uint32_t MODEL_VIS_OBJECT_BYTES = 8;
constexpr uint32_t MODEL_SEAM_BYTES = 12;

// Geosets.
constexpr uint32_t MODEL_GEOSET_COMPACT_HEADER_BYTES = 32;
constexpr uint32_t MODEL_GEOSET_HEADER_BYTES = 36;
enum : uint32_t {
    MODEL_GEOSET_NO_LOD1 = 0x2,
    MODEL_GEOSET_NO_LOD2 = 0x4,
    MODEL_GEOSET_TANGENTS = 0x8,
    MODEL_GEOSET_BITANGENTS = 0x10,
    MODEL_GEOSET_FLAG_WORD = 0x20,
};
// A reduced index list must stay below this many indices.
constexpr uint32_t MDLEXP_GEOSET_MAX_TRIS = 0xFFFF;

// Skeleton chunk.
constexpr uint32_t MODEL_SKELETON_COMPACT_HEADER_BYTES = 44;
constexpr uint32_t MODEL_SKELETON_HEADER_BYTES = 88;
enum : uint32_t {
    MODEL_SKEL_COMPOSITED = 0x1,
    MODEL_SKEL_IMPOSTOR_A = 0x2,
    MODEL_SKEL_IMPOSTOR_B = 0x4,
    MODEL_SKEL_ACTION_POINTS = 0x8,
    MODEL_SKEL_TRANSFORM_ANIMS = 0x10,
    MODEL_SKEL_TEXTURE_ANIMS = 0x20,
    MODEL_SKEL_TRACKS_A = 0x40,
    MODEL_SKEL_VIS_TRACKS = 0x80,
    MODEL_SKEL_MARKS = 0x100,
    MODEL_SKEL_SOUND_EVENTS = 0x200,
    MODEL_SKEL_TRACKS_B = 0x400,
    MODEL_SKEL_TRACKS_C = 0x800,
    MODEL_SKEL_TRACKS_E = 0x1000,
    MODEL_SKEL_TRACKS_D = 0x2000,
    MODEL_SKEL_TRANSFORM_SETS = 0x4000,
    MODEL_SKEL_SPAWN_EVENTS = 0x8000,
};
constexpr uint32_t MODEL_CYLINDER_BYTES = 16;
constexpr uint32_t MODEL_ACTION_POINT_BYTES = 24;
constexpr uint32_t MODEL_TRANSFORM_INDEX_BYTES = 16;
constexpr uint32_t MODEL_TRANSFORM_COMPACT_HEADER_BYTES = 22;
constexpr uint32_t MODEL_SEQUENCE_COMPACT_BYTES = 22;
constexpr uint32_t MODEL_SEQUENCE_BYTES = 23;
constexpr uint32_t MODEL_SOUND_EVENT_COMPACT_BYTES = 20;
constexpr uint32_t MODEL_SOUND_EVENT_BYTES = 18;
constexpr uint32_t MODEL_SOUND_EXTRA_BYTES = 12;
constexpr uint32_t MODEL_TEXANIM_INDEX_BYTES = 20;
constexpr uint32_t MODEL_TEXANIM_COMPACT_HEADER_BYTES = 24;
constexpr uint32_t MODEL_VIS_TRACK_HEADER_BYTES = 12;
constexpr uint32_t MODEL_TRANSFORM_SET_HEADER_BYTES = 16;
constexpr uint32_t MODEL_SEQUENCE_NO_SEQUENCE = 0x10000;  // a sound event attached to no sequence
constexpr uint32_t MODEL_SOUND_ANY_SEQUENCE_ID = 0xD3BDF2C9;
constexpr uint32_t MODEL_MAX_SKELETONS = 256;  // skeleton index is a byte
constexpr uint32_t MODEL_MAX_MARKS = 255;      // first and end marks are bytes

// Path points, collision planes, pictures.
constexpr uint32_t MODEL_PATH_POINT_BYTES = 16;
constexpr uint32_t MODEL_PLANE_BYTES = 16;
constexpr uint32_t MODEL_PICTURE_HEADER_BYTES = 16;

// The model effects file, which the client loads by this id at start-up.
constexpr uint32_t MODEL_EFFECTS_FILE_ID = 206255;

// The printable form of a model's file id, and the cap on stored names.
constexpr unsigned MODEL_NAME_CHARS = 260;
