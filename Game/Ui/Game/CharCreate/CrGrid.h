// The headless side of the appearance grids and the height slider: the
// arrow-key moves through a grid of up to 16 choices in rows of four, the
// grid's measure and cell places, the preview word of a cell, the staggered
// refresh that rebuilds one cell preview per tick, and the height value of
// the slider. The grid frames call these.
#pragma once

#include <cstdint>

#include "Game/Ui/Game/CharCreate/CrAppearance.h"

// Key codes of the program's own numbering that move through a grid.
constexpr uint32_t CR_KEY_DOWN = 28;
constexpr uint32_t CR_KEY_LEFT = 29;
constexpr uint32_t CR_KEY_RIGHT = 30;
constexpr uint32_t CR_KEY_UP = 31;

constexpr unsigned CR_GRID_COLUMNS = 4;
constexpr float CR_GRID_PITCH = 73.0f;
constexpr float CR_GRID_WIDTH = 308.0f;
constexpr uint32_t CR_GRID_REFRESH_DIVISOR = 32;  // one cell per 1/32 s
constexpr int32_t CR_HEIGHT_MIN = -8;
constexpr int32_t CR_HEIGHT_MAX = 7;

// The choice a key moves to from `current` in a grid of `count` choices;
// -1 when the key is not a grid key or the grid is empty. A current index
// outside the grid (a stored value the grid does not offer) moves as if from
// choice 0.
int32_t CrGridNavigate(uint32_t key, int32_t current, unsigned count);

struct CrGridPoint {
    float x;
    float y;
};
// The grid's size for `count` choices and the lower-left corner of cell i in
// a grid of height `height` (coordinates grow upward).
CrGridPoint CrGridMeasure(unsigned count);
CrGridPoint CrGridCellPosition(unsigned index, float height);

// The word a cell previews: the current word with the grid's property set to
// the cell's value and every bit of the height field set.
uint32_t CrGridPreviewWord(uint32_t word, unsigned property, uint32_t value);

// One cell refreshed per timer tick until every choice has its preview.
struct CrGridRefresh {
    unsigned counter = 0;
};
void CrGridRefreshRestart(CrGridRefresh* refresh);
// The cell to refresh now, or -1 when all `count` are done.
int32_t CrGridRefreshNext(CrGridRefresh* refresh, unsigned count);

// What a change announced by the context asks of a grid showing `property`.
enum class CrGridUpdate { None, Selection, Staggered, Full };
CrGridUpdate CrGridUpdateFor(uint32_t msg, uint32_t param, unsigned property);

// The height slider: the word's height field sign-extended to -8..7, and the
// field value a slider position stores.
int32_t CrHeightFromWord(uint32_t word);
uint32_t CrHeightToField(int32_t height);
