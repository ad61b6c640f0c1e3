/*
 * Plain arithmetic for the appearance grids and the height slider, with no state beyond the
 * CrGridRefresh the caller owns. A context message goes through CrGridUpdateFor, which tells how
 * much to redo; for a staggered update the counter is restarted and then drawn from once per tick
 * until it yields -1.
 */
#include "Game/Ui/Game/CharCreate/CrGrid.h"

#include "Game/Ui/Game/CharCreate/CrContext.h"

int32_t CrGridNavigate(uint32_t key, int32_t current, unsigned count) {
    if (count == 0 || count > CR_GRID_CELLS)
        return -1;
    const int32_t n = static_cast<int32_t>(count);
    const int32_t l = current >= 0 && current < n ? current : 0;
    int32_t next;
    switch (key) {
    case CR_KEY_DOWN:
        next = l + 4;
        // Past the end, the move wraps to the top of the same column.
        if (next >= n)
            next = l % 4;
        break;
    case CR_KEY_LEFT:
        next = l - 1;
        if (next < 0)
            next = n - 1;
        break;
    case CR_KEY_RIGHT:
        next = l + 1;
        if (next >= n)
            next = 0;
        break;
    case CR_KEY_UP:
        next = l - 4;
        if (next < 0) {
            // Adds the cell count rounded up to whole rows. Only the last row can be short, so one
            // step back up is enough: from 1 of 5, -3 + 8 = 5 is outside and becomes 1.
            next += (n + 3) / 4 * 4;
            if (next >= n)
                next -= 4;
        }
        break;
    default:
        return -1;
    }
    return next;
}

CrGridPoint CrGridMeasure(unsigned count) {
    const unsigned rows = (count + CR_GRID_COLUMNS - 1) / CR_GRID_COLUMNS;
    return {CR_GRID_WIDTH, static_cast<float>(rows) * CR_GRID_PITCH + 27.0f};
}

CrGridPoint CrGridCellPosition(unsigned index, float height) {
    // Row 0 is the highest. With five choices the height is 173, so cell 0 sits at y 77 and cell 4
    // at y 4.
    return {static_cast<float>(index % CR_GRID_COLUMNS) * CR_GRID_PITCH + 8.0f,
            height - static_cast<float>(index / CR_GRID_COLUMNS + 1) * CR_GRID_PITCH - 23.0f};
}

uint32_t CrGridPreviewWord(uint32_t word, unsigned property, uint32_t value) {
    // Height is set last, so it wins even when the property is the height itself.
    return CrAppearanceWith(CrAppearanceWith(word, property, value), CHAR_APPEARANCE_HEIGHT, 0xffffffffu);
}

void CrGridRefreshRestart(CrGridRefresh* refresh) {
    refresh->counter = 0;
}

int32_t CrGridRefreshNext(CrGridRefresh* refresh, unsigned count) {
    // Tested before the increment, so a finished counter stays put and keeps giving -1 until
    // restarted.
    if (refresh->counter >= count || refresh->counter >= CR_GRID_CELLS)
        return -1;
    return static_cast<int32_t>(refresh->counter++);
}

CrGridUpdate CrGridUpdateFor(uint32_t msg, uint32_t param, unsigned property) {
    switch (msg) {
    case CR_MSG_APPEARANCE:
        // Each cell puts its own value in this property, so the previews still hold and only the
        // marked cell moves.
        if (param == property)
            return CrGridUpdate::Selection;
        // The height and the profession field do not change a cell's look
        // (a profession change comes with its own message).
        if (param == CHAR_APPEARANCE_HEIGHT || param == CHAR_APPEARANCE_PROFESSION)
            return CrGridUpdate::None;
        return CrGridUpdate::Staggered;
    case CR_MSG_SEX:
    case CR_MSG_PROFESSION:
    case 0x20000007:
        return CrGridUpdate::Full;
    default:
        return CrGridUpdate::None;
    }
}

int32_t CrHeightFromWord(uint32_t word) {
    const uint32_t field = CrAppearanceGet(word, CHAR_APPEARANCE_HEIGHT) & 0xf;
    // Four-bit two's complement: 7 stays 7, 8 becomes -8 and 15 becomes -1.
    return field >= 8 ? static_cast<int32_t>(field) - 16 : static_cast<int32_t>(field);
}

uint32_t CrHeightToField(int32_t height) {
    if (height < CR_HEIGHT_MIN)
        height = CR_HEIGHT_MIN;
    if (height > CR_HEIGHT_MAX)
        height = CR_HEIGHT_MAX;
    return static_cast<uint32_t>(height) & 0xf;
}
