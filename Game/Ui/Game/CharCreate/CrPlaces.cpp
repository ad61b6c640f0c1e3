#include "Game/Ui/Game/CharCreate/CrPlaces.h"

#include <cstdio>

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Game/CharCreate/CrAppearancePanels.h"
#include "Game/Ui/Game/CharCreate/CrContext.h"
#include "Game/Ui/Game/CharCreate/CrName.h"
#include "Game/Ui/Game/CharCreate/CrScreen.h"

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

// The centre of a shown frame in window pixels; false for a frame not shown
// or not placed yet.
bool Centre(FrameId frame, int* x, int* y) {
    if (!frame || !FrameIsShownInTree(frame))
        return false;
    const MathRect r = FrameGetOuterRect(frame);
    const float scale = FrameGetUiScale();
    uint32_t pixels[2];
    FrameGetPixelSize(pixels);
    if (r.x1 <= r.x0 || r.y1 <= r.y0 || scale <= 0 || !pixels[1])
        return false;
    *x = int((r.x0 + r.x1) / 2 / scale);
    *y = int(pixels[1]) - int((r.y0 + r.y1) / 2 / scale);
    return true;
}

void Add(std::vector<std::string>* out, FrameId frame, const char* name) {
    int x, y;
    if (!Centre(frame, &x, &y))
        return;
    char line[96];
    snprintf(line, sizeof(line), "%s %d %d", name, x, y);
    out->push_back(line);
}

}  // namespace

std::vector<std::string> CrPlaces(FrameId screen) {
    std::vector<std::string> out;
    for (const Named& n : kButtons)
        Add(&out, FrameGetChild(screen, n.code), n.name);
    const FrameId bar = FrameGetChild(screen, CR_PANEL_STATE);
    for (uint32_t i = 0; bar && i < CREATE_STATES; ++i) {
        char name[16];
        snprintf(name, sizeof(name), "Step%u", i);
        Add(&out, FrameGetChild(bar, i), name);
    }
    Add(&out, FrameGetChild(FrameGetChild(screen, CR_PANEL_NAME), CR_NAME_CHILD_EDIT), "NameEdit");
    const FrameId group = FrameGetChild(screen, CR_PANEL_APPEARANCE);
    for (uint32_t g = 0; group && g < CR_GRIDS; ++g) {
        const FrameId grid = FrameGetChild(group, g);
        if (!grid || !CrGridIsOpen(grid))
            continue;
        Add(&out, grid, kGrids[g]);
        for (uint32_t i = 0; i < CR_GRID_CELLS; ++i) {
            char name[16];
            snprintf(name, sizeof(name), "Cell%u", i + 1);
            Add(&out, FrameGetChild(grid, CR_GRID_CHILD_FIRST_CELL + i), name);
        }
    }
    return out;
}

void CrLogPlaces(FrameId screen, uint32_t step) {
    LogWrite(LOG_DEBUG, "Character create: step %u", step);
    for (const std::string& line : CrPlaces(screen))
        LogWrite(LOG_DEBUG, "Character create: place %s", line.c_str());
    LogWrite(LOG_DEBUG, "Character create: places logged");
}
