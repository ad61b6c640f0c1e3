// The close-up's area on the creation screen (see CrFigureArea.h).
#include "Game/Ui/Game/CharCreate/CrFigureArea.h"

#include <algorithm>

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Game/CharCreate/CrScreen.h"

namespace {

FrameId ShownChild(FrameId parent, uint32_t code) {
    const FrameId child = parent ? FrameGetChild(parent, code) : 0;
    return child && FrameIsShown(child) ? child : 0;
}

}  // namespace

MathRect CrFigureArea(FrameId screen) {
    const FrameId pickers = ShownChild(screen, CR_PANEL_APPEARANCE);
    if (!pickers)
        return {};
    const MathVec2 size = FrameGetScreenSize();
    MathRect area = {0.0f, 0.0f, size.x, size.y};
    // Below the step bar and the title (y grows upwards).
    for (uint32_t code : {CR_PANEL_STATE, CR_PANEL_STATE_TITLE}) {
        if (const FrameId panel = ShownChild(screen, code))
            area.y1 = std::min(area.y1, FrameGetOuterRect(panel).y0 - CR_FIGURE_AREA_MARGIN);
    }
    // Between the pickers: those left of the middle bound it on the left,
    // the others on the right.
    const float middle = size.x / 2.0f;
    for (FrameId grid = FrameGetRelative(pickers, FRAME_REL_FIRST_CHILD, 0); grid;
         grid = FrameGetRelative(pickers, FRAME_REL_NEXT_CHILD, grid)) {
        if (!FrameIsShown(grid))
            continue;
        const MathRect r = FrameGetOuterRect(grid);
        if (!(r.x1 > r.x0 && r.y1 > r.y0))
            continue;
        if ((r.x0 + r.x1) / 2.0f < middle)
            area.x0 = std::max(area.x0, r.x1 + CR_FIGURE_AREA_MARGIN);
        else
            area.x1 = std::min(area.x1, r.x0 - CR_FIGURE_AREA_MARGIN);
    }
    if (!(area.x1 > area.x0 && area.y1 > area.y0))
        return {};
    return area;
}
