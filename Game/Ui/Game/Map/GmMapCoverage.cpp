// Explored coverage of cells, chunk meshes and satellite alpha blocks.
#include "Game/Ui/Game/Map/GmMapCoverage.h"

#include <cstring>

// Turns the explored bitmap into soft edges through one bounds-checked bit lookup that the rest
// builds on. Nine lookups make a cell's 3 x 3 mask, the mask gives four corner averages, and those
// feed either a chunk's mesh vertices or a DXT3 block's alpha. Rows are padded to whole words: at
// width 40 a row takes 2 words, so cell (33, 1) is bit 1 of word 3. Nothing is kept between calls
// except a table of block alphas.
bool GmMapExploredAt(const GmMapExplored& e, int64_t x, int64_t y) {
    if (!e.words || x < 0 || y < 0 || x >= int64_t(e.width) || y >= int64_t(e.height))
        return false;
    const uint64_t stride = (uint64_t(e.width) + 31) / 32;
    const uint64_t word = uint64_t(y) * stride + uint64_t(x) / 32;
    return word < e.wordCount && (e.words[word] >> (x % 32) & 1) != 0;
}

// Bit 4 is the cell itself. Neighbours beyond the bitmap read as 0, so explored areas also fade
// out at its border.
uint32_t GmMapCoverageMask(const GmMapExplored& e, int64_t x, int64_t y) {
    uint32_t mask = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (GmMapExploredAt(e, x - 1 + c, y - 1 + r))
                mask |= 1u << (3 * r + c);
    return mask;
}

// Cells that meet at a corner average the same four cells there, so adjoining quads agree and no
// seam shows. Mask 0x1B (bits 0, 1, 3 and 4) gives 1, 1/2, 1/2 and 1/4.
void GmMapCoverageCorners(uint32_t m, float corners[4]) {
    auto bit = [m](int k) { return float(m >> k & 1); };
    corners[0] = (bit(0) + bit(1) + bit(3) + bit(4)) / 4;
    corners[1] = (bit(1) + bit(2) + bit(4) + bit(5)) / 4;
    corners[2] = (bit(3) + bit(4) + bit(6) + bit(7)) / 4;
    corners[3] = (bit(4) + bit(5) + bit(7) + bit(8)) / 4;
}

uint64_t GmMapCoverageBlockAlpha(uint32_t mask) {
    if (mask == 0)
        return 0;
    // Only 512 masks exist; their blocks are worked out once.
    static const auto s_table = [] {
        struct Table {
            uint64_t alpha[512] = {};
        } table;
        for (uint32_t m = 1; m < 512; ++m) {
            float c[4];
            GmMapCoverageCorners(m, c);
            uint64_t alpha = 0;
            for (uint32_t r = 0; r < 4; ++r) {
                // Samples stop at 3/4 because the value at 1 is the first texel of the next block,
                // which continues the ramp.
                const float wr = float(r) * 0.25f;
                const float left = c[0] * (1 - wr) + c[2] * wr;
                const float right = c[1] * (1 - wr) + c[3] * wr;
                for (uint32_t k = 0; k < 4; ++k) {
                    const float value = left + (right - left) * (float(k) * 0.25f);
                    // The cast rounds down: a lone explored cell, mask 0x10, has 1/4 at each
                    // corner, 3.75 becomes 3, and all sixteen nibbles are 3. A full mask gives 15
                    // throughout.
                    alpha |= uint64_t(uint32_t(value * 15.0f)) << (4 * (4 * r + k));
                }
            }
            table.alpha[m] = alpha;
        }
        return table;
    }();
    return s_table.alpha[mask & 511];
}

void GmMapCoverageMesh(const GmMapExplored& e, uint32_t chunkX, uint32_t chunkY,
                       GmMapCoverageVertex vertices[GM_MAP_MESH_VERTICES], uint16_t indices[GM_MAP_MESH_INDICES]) {
    const float x0 = float(chunkX * GM_MAP_CHUNK_UNITS), y0 = float(chunkY * GM_MAP_CHUNK_UNITS);
    const int64_t cx = int64_t(chunkX) * GM_MAP_CHUNK_CELLS, cy = int64_t(chunkY) * GM_MAP_CHUNK_CELLS;
    const float unit = float(GM_MAP_CELL_UNITS), step = 1.0f / float(GM_MAP_CHUNK_CELLS);
    for (uint32_t i = 0; i < GM_MAP_CHUNK_CELLS; ++i)
        for (uint32_t j = 0; j < GM_MAP_CHUNK_CELLS; ++j) {
            float c[4];
            GmMapCoverageCorners(GmMapCoverageMask(e, cx + j, cy + i), c);
            // Quads share no vertices. Row 1, column 2 starts at vertex 72 and index 108, and the
            // 1024 vertices of a chunk fit 16-bit indices.
            const uint32_t n = (i * GM_MAP_CHUNK_CELLS + j) * 4;
            const float left = x0 + unit * float(j), top = -(y0 + unit * float(i));
            const float u0 = float(j) * step, v0 = float(i) * step;
            vertices[n + 0] = {left, top, 0, u0, v0, c[0], c[0]};
            vertices[n + 1] = {left + unit, top, 0, u0 + step, v0, c[1], c[1]};
            vertices[n + 2] = {left, top - unit, 0, u0, v0 + step, c[2], c[2]};
            vertices[n + 3] = {left + unit, top - unit, 0, u0 + step, v0 + step, c[3], c[3]};
            uint16_t* ix = indices + (i * GM_MAP_CHUNK_CELLS + j) * 6;
            const uint16_t b = uint16_t(n);
            // Two triangles, 0-3-2 and 0-1-3, meet on the diagonal from top-left to bottom-right
            // and wind the same way.
            const uint16_t cell[6] = {b, uint16_t(b + 3), uint16_t(b + 2), b, uint16_t(b + 1), uint16_t(b + 3)};
            memcpy(ix, cell, sizeof(cell));
        }
}

// The explored bits of column x in rows y - 1, y and y + 1, at bits 0, 3
// and 6: one column of a cell's 3 x 3 mask.
uint32_t ColumnBits(const GmMapExplored& e, int64_t x, int64_t y) {
    return uint32_t(GmMapExploredAt(e, x, y - 1)) | uint32_t(GmMapExploredAt(e, x, y)) << 3 |
           uint32_t(GmMapExploredAt(e, x, y + 1)) << 6;
}

void GmMapCoverageWriteBlocks(const GmMapExplored& e, uint32_t x0, uint32_t y0, uint32_t width, uint32_t height,
                              uint8_t* blocks) {
    const uint32_t cols = width / 4, rows = height / 4;
    // Without a bitmap only the first 8 bytes of each 16-byte block are cleared, which makes it
    // transparent and leaves its colours alone.
    if (!e.words) {
        for (size_t b = 0; b < size_t(cols) * rows; ++b)
            memset(blocks + b * 16, 0, 8);
        return;
    }
    for (uint32_t by = 0; by < rows; ++by) {
        const int64_t y = int64_t(y0 / 4 + by), x = int64_t(x0 / 4);
        // The mask slides along the row: each step drops its left column
        // and reads only the new right one.
        uint32_t mask = ColumnBits(e, x - 1, y) | ColumnBits(e, x, y) << 1;
        for (uint32_t bx = 0; bx < cols; ++bx) {
            mask = mask | ColumnBits(e, x + bx + 1, y) << 2;
            const uint64_t alpha = GmMapCoverageBlockAlpha(mask);
            uint8_t* block = blocks + (size_t(by) * cols + bx) * 16;
            // Written byte by byte from the low end, so the first texel's nibble lands in the
            // first byte whatever the host's byte order.
            for (int i = 0; i < 8; ++i)
                block[i] = uint8_t(alpha >> (8 * i));
            // The shift moves the middle and right columns one place left, and 0xDB clears bits 2
            // and 5, where old left-column bits would otherwise pose as the new right column.
            mask = (mask >> 1) & 0xDB;
        }
    }
}
