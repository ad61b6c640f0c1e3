// The layouts of a model geometry's effect records as the instance reads
// them: expanded cloth records (their sections follow the 46-byte header),
// lightning systems with their sources and targets, and streak systems with
// their emitters. Shared by the instance build and update and by tests that
// write such records.
#pragma once

#include <cstdint>

// Expanded cloth record header.
enum : uint32_t {
    MDL_CLOTH_GROUPS = 0,
    MDL_CLOTH_TRANSFORMS = 4,
    MDL_CLOTH_MATERIAL = 8,
    MDL_CLOTH_FLAGS = 12,  // byte
    MDL_CLOTH_GRAVITY = 13,
    MDL_CLOTH_RIGIDNESS = 17,  // byte: constraint iterations per step, 1..31
    MDL_CLOTH_SETS = 19,       // byte
    MDL_CLOTH_VERTICES = 20,   // u16
    MDL_CLOTH_INDEXES = 22,
    MDL_CLOTH_LOCKS = 26,
    MDL_CLOTH_COLLIDERS = 30,
    MDL_CLOTH_SOFT_LOCKS = 34,  // u16
    MDL_CLOTH_EDGES0 = 36,      // u16
    MDL_CLOTH_EDGES1 = 38,      // u16
    MDL_CLOTH_VERTICES1 = 40,   // u16
    MDL_CLOTH_INDEXES1 = 42,
};

// A 48-byte lightning system: twelve words.
enum : uint32_t {
    MDL_LIGHTNING_FLAGS = 0,
    MDL_LIGHTNING_MATERIAL = 4,
    MDL_LIGHTNING_LIFE = 8,  // range: two floats
    MDL_LIGHTNING_REGENERATION = 16,
    MDL_LIGHTNING_SEGMENTS = 20,
    MDL_LIGHTNING_SCROLL = 24,
    MDL_LIGHTNING_TEXTURE_LENGTH = 28,
    MDL_LIGHTNING_HALF_WIDTH = 32,
    MDL_LIGHTNING_JITTER = 36,
    MDL_LIGHTNING_SOURCES = 40,
    MDL_LIGHTNING_TARGETS = 44,
};
// Lightning system flags.
enum : uint32_t {
    MDL_LIGHTNING_TARGET_HEIGHT = 0x1,   // targets take their height from colour parameter 2
    MDL_LIGHTNING_PARAM_POINTS = 0x2,    // sources at colour parameter 1, targets at 2
    MDL_LIGHTNING_RENDERER_FLAG = 0x4,   // handed to the renderer
};
// A 24-byte source {action point, shape, period, size range, target mask}
// and a 16-byte target {action point, shape, size range}.
enum : uint32_t {
    MDL_LIGHTNING_POINT = 0,
    MDL_LIGHTNING_SHAPE = 4,
    MDL_LIGHTNING_SOURCE_PERIOD = 8,
    MDL_LIGHTNING_SOURCE_SIZE = 12,
    MDL_LIGHTNING_SOURCE_MASK = 20,
    MDL_LIGHTNING_TARGET_SIZE = 8,
};

// A 16-byte streak system {flags, material, transform index (-1 the model
// root), unused}.
enum : uint32_t {
    MDL_STREAK_SYSTEM_MATERIAL = 4,
    MDL_STREAK_SYSTEM_TRANSFORM = 8,
};
// An 84-byte streak emitter: its system, the action points of its two
// edges (A carries it), lifetime, drop period, texture repeats, flags (bits
// 0..2 the renderer's, 0x8 colour on the primary time), the colour track id
// (set A, 0 none) and the velocities of A and B in the bone's space; the
// last 28 bytes are unused.
enum : uint32_t {
    MDL_STREAK_SYSTEM = 0,
    MDL_STREAK_POINT_A = 4,
    MDL_STREAK_POINT_B = 8,
    MDL_STREAK_LIFE = 12,
    MDL_STREAK_DROP_PERIOD = 16,
    MDL_STREAK_TEXTURE_REPEATS = 20,
    MDL_STREAK_FLAGS = 24,
    MDL_STREAK_COLOR_TRACK = 28,
    MDL_STREAK_VELOCITY_A = 32,
    MDL_STREAK_VELOCITY_B = 44,
};
constexpr uint32_t MDL_STREAK_RENDERER_FLAGS = 0x7;
constexpr uint32_t MDL_STREAK_COLOR_ON_PRIMARY = 0x8;
