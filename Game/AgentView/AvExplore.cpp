// Exploration marks (see AvExplore.h).
#include "Game/AgentView/AvExplore.h"

#include "Base/Rtl/Log.h"
#include "Game/AgentView/AvWorld.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Records where the player has been as a grid with at most one mark per cell. A cell is 0 until
// marked, then packs the place within it as two six-bit fractions, x in the low bits and y above,
// beside AV_EXPLORE_MARKED. AvMapMarkExplored makes the grid on first use from the world's map
// rectangle, and adds a mark only when no other lies within one cell length.
constexpr uint32_t kSteps = 63;
constexpr float kNearSq = AV_EXPLORE_CELL * AV_EXPLORE_CELL;  // 1327104

struct Grid {
    MathVec2 origin{};
    MathVec2 far{};
    uint32_t columns = 0, rows = 0;
    std::vector<uint16_t> cells;
    bool made = false;  // sized, or refused, since the last shut-down
};
Grid s_grid;

// The place a mark stands for.
MathVec2 MarkPlace(uint16_t mark, uint32_t cx, uint32_t cy) {
    const float fx = float(mark & 0x3f) / float(kSteps), fy = float((mark >> 6) & 0x3f) / float(kSteps);
    return {s_grid.origin.x + (float(cx) + fx) * AV_EXPLORE_CELL,
            s_grid.origin.y + (float(cy) + fy) * AV_EXPLORE_CELL};
}

// The clamp keeps the result within 0 to 63, so x cannot spill into the bits of y. Half a cell
// gives 31.5, stored as 32.
uint16_t Fraction(float offset) {
    const float f = std::clamp(offset / AV_EXPLORE_CELL, 0.0f, 1.0f) * float(kSteps);
    return uint16_t(std::lround(f));
}

}  // namespace

void AvExploreInit(const MathRect& rect) {
    s_grid = Grid{};
    // Set before the checks, so a refused rectangle is logged once and not again at every mark.
    s_grid.made = true;
    const float width = rect.x1 - rect.x0, height = rect.y1 - rect.y0;
    if (!std::isfinite(width) || !std::isfinite(height) || !(width >= 0) || !(height >= 0) ||
        width / AV_EXPLORE_CELL >= float(AV_EXPLORE_MAX_SIDE) ||
        height / AV_EXPLORE_CELL >= float(AV_EXPLORE_MAX_SIDE)) {
        LogWrite(LOG_ERROR, "AgentView: map rectangle %g,%g..%g,%g has no exploration grid", double(rect.x0),
                 double(rect.y0), double(rect.x1), double(rect.y1));
        return;
    }
    s_grid.origin = {rect.x0, rect.y0};
    s_grid.far = {rect.x1, rect.y1};
    // The extra column takes in the far edge: a width of exactly one cell makes two columns, a
    // width of 0 makes one.
    s_grid.columns = uint32_t(std::floor(width / AV_EXPLORE_CELL)) + 1;
    s_grid.rows = uint32_t(std::floor(height / AV_EXPLORE_CELL)) + 1;
    s_grid.cells.assign(size_t(s_grid.columns) * s_grid.rows, 0);
}

void AvExploreShutdown() {
    s_grid = Grid{};
}

void AvMapMarkExplored(MathVec2 pos) {
    if (!s_grid.made) {
        MathRect rect{};
        // Without a rectangle the grid stays unmade, so the next call asks again.
        if (!AvGetWorld().mapRect || !AvGetWorld().mapRect(&rect))
            return;
        AvExploreInit(rect);
    }
    const Grid& g = s_grid;
    // Written as a negated range test so that NaN is refused too; the conversions to unsigned
    // below need offsets that are not negative.
    if (g.cells.empty() ||
        !(pos.x >= g.origin.x && pos.x <= g.far.x && pos.y >= g.origin.y && pos.y <= g.far.y))
        return;
    const uint32_t cx = std::min(uint32_t((pos.x - g.origin.x) / AV_EXPLORE_CELL), g.columns - 1);
    const uint32_t cy = std::min(uint32_t((pos.y - g.origin.y) / AV_EXPLORE_CELL), g.rows - 1);
    uint16_t& cell = s_grid.cells[size_t(cy) * g.columns + cx];
    if (cell)
        return;
    // A mark nearer than one cell length can only lie in this cell or its direct neighbours, so
    // these suffice; the bounds stop at the grid's edges without wrapping below 0.
    for (uint32_t y = cy ? cy - 1 : 0; y <= std::min(cy + 1, g.rows - 1); ++y)
        for (uint32_t x = cx ? cx - 1 : 0; x <= std::min(cx + 1, g.columns - 1); ++x) {
            const uint16_t mark = g.cells[size_t(y) * g.columns + x];
            if (!mark)
                continue;
            const MathVec2 p = MarkPlace(mark, x, y);
            const float dx = p.x - pos.x, dy = p.y - pos.y;
            if (dx * dx + dy * dy < kNearSq)
                return;
        }
    const float cellX = g.origin.x + float(cx) * AV_EXPLORE_CELL,
                cellY = g.origin.y + float(cy) * AV_EXPLORE_CELL;
    // Offsets of half a cell in x and a quarter in y give 32 and 16, packed as 16 << 6 | 32 = 1056
    // beside the marked bit.
    cell = uint16_t(AV_EXPLORE_MARKED | Fraction(pos.y - cellY) << 6 | Fraction(pos.x - cellX));
}

// Cells run row by row. The pointer holds until the grid is next made or shut down; with no grid
// it is null and both sizes are 0.
const uint16_t* AvGetExploreGrid(uint32_t size[2]) {
    size[0] = s_grid.columns;
    size[1] = s_grid.rows;
    return s_grid.cells.empty() ? nullptr : s_grid.cells.data();
}
