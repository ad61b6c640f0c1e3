// Small value types shared by the image library and the renderer: image and
// level dimensions, and the largest image side accepted from a file.
#pragma once

#include <cstdint>

struct Coord2u {
    uint32_t x;
    uint32_t y;
};

// Image files are outside data: every reader refuses a side longer than this,
// so that width x height x bytes per pixel x levels of anything read from a
// file stays far inside the heap's largest block.
constexpr uint32_t IMG_MAX_FILE_DIM = 8192;
