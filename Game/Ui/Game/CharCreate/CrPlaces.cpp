/*
 * Looks up the screen's controls by child code and gathers their lines through UiPlaceAdd, for
 * CrLogPlaces to write to the debug log. Nothing is kept between calls: the frames are looked up
 * afresh, so the result follows the panels that exist at that moment. The grid and colour picker
 * name tables are indexed by the same numbers as the child codes, so table order and child order
 * must agree.
 */
#include "Game/Ui/Game/CharCreate/CrPlaces.h"

#include <cstdio>

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Game/CharCreate/CrAppearancePanels.h"
#include "Game/Ui/Game/CharCreate/CrContext.h"
#include "Game/Ui/Game/CharCreate/CrItemColor.h"
#include "Game/Ui/Game/CharCreate/CrName.h"
#include "Game/Ui/Game/CharCreate/CrScreen.h"
#include "Game/Ui/UiPlaces.h"

namespace {

struct Named {
    uint32_t code;
    const char* name;
};
const Named kButtons[] = {{CR_PANEL_STATE_CANCEL, "StateCancel"},
                          {CR_PANEL_STATE_CREATE, "StateCreate"},
                          {CR_PANEL_STATE_NEXT, "StateNext"},
                          {CR_PANEL_STATE_PREV, "StatePrev"}};
const char* const kGrids[CR_GRIDS] = {"HairStyle", "HairColor", "FaceType", "SkinColor"};
// The body step's colour pickers, one a piece.
const char* const kColorPickers[CR_COLOR_SLOTS] = {"HeadColors", "TorsoColors", "LegsColors", "HandsColors",
                                                   "FeetColors"};


}  // namespace

std::vector<std::string> CrPlaces(FrameId screen) {
    std::vector<std::string> out;
    for (const Named& n : kButtons)
        UiPlaceAdd(&out, FrameGetChild(screen, n.code), n.name);
    // Without the bar the loop is skipped and no step markers are listed; the colour and
    // appearance panels below are guarded the same way.
    const FrameId bar = FrameGetChild(screen, CR_PANEL_STATE);
    for (uint32_t i = 0; bar && i < CREATE_STATES; ++i) {
        char name[16];
        snprintf(name, sizeof(name), "Step%u", i);
        UiPlaceAdd(&out, FrameGetChild(bar, i), name);
    }
    UiPlaceAdd(&out, FrameGetChild(FrameGetChild(screen, CR_PANEL_NAME), CR_NAME_CHILD_EDIT), "NameEdit");
    const FrameId colors = FrameGetChild(screen, CR_PANEL_ITEM_COLOR);
    for (uint32_t k = 0; colors && k < CR_COLOR_SLOTS; ++k)
        UiPlaceAdd(&out, FrameGetChild(FrameGetChild(colors, k), CR_COLOR_SLOT_COLORS), kColorPickers[k]);
    const FrameId group = FrameGetChild(screen, CR_PANEL_APPEARANCE);
    for (uint32_t g = 0; group && g < CR_GRIDS; ++g) {
        const FrameId grid = FrameGetChild(group, g);
        if (!grid || !CrGridIsOpen(grid))
            continue;
        // Cell names do not say which grid they belong to, so the grid's own line has to come
        // before them.
        UiPlaceAdd(&out, grid, kGrids[g]);
        for (uint32_t i = 0; i < CR_GRID_CELLS; ++i) {
            char name[16];
            // Names count from 1 while the child offset counts from 0, so the child at
            // CR_GRID_CHILD_FIRST_CELL is "Cell1".
            snprintf(name, sizeof(name), "Cell%u", i + 1);
            UiPlaceAdd(&out, FrameGetChild(grid, CR_GRID_CHILD_FIRST_CELL + i), name);
        }
    }
    return out;
}

// The closing line tells a log reader that the list is complete; step is only printed and does not
// select what is listed.
void CrLogPlaces(FrameId screen, uint32_t step) {
    LogWrite(LOG_DEBUG, "Character create: step %u", step);
    for (const std::string& line : CrPlaces(screen))
        LogWrite(LOG_DEBUG, "Character create: place %s", line.c_str());
    LogWrite(LOG_DEBUG, "Character create: places logged");
}
