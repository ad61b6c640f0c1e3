// The terrain's grid constants: samples are 96 world units apart and a chunk
// is 32 x 32 of them. Directions are numbered left, right, up (toward row 0,
// the larger world y) and down.
#pragma once

#include <cstdint>

constexpr float XY_DIST = 96.0f;
constexpr uint32_t CHUNK_SIZE = 32;
constexpr uint32_t CHUNK_SIZE_LOG2 = 5;
constexpr float CHUNK_WORLD_SIZE = 3072.0f;
constexpr uint32_t CHUNK_VERTS = (CHUNK_SIZE + 1) * (CHUNK_SIZE + 1);  // 1089

enum TrnDirection : uint32_t {
    DIR_LEFT = 0,
    DIR_RIGHT = 1,
    DIR_UP = 2,
    DIR_DOWN = 3,
    DIRECTIONS = 4,
};

constexpr uint32_t TRN_TRIANGLES = 4094;   // levels 0 to 10 of the triangle tree
constexpr uint32_t TRN_BOXES = 1365;       // the box quadtree down to single cells
constexpr uint32_t TRN_SPLIT_BOXES = 341;  // boxes 0..340 have children
