#include "Game/Ui/Dialog/DlgOptionsPlaces.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Dialog/DlgOptGr.h"
#include "Game/Ui/Dialog/DlgOptions.h"
#include "Game/Ui/UiPlaces.h"

#include <cstdio>

namespace {

constexpr const char* kTabNames[DLG_OPTIONS_PAGES] = {"OptionsGeneral",   "OptionsGraphics", "OptionsSound",
                                                      "OptionsKeys",      "OptionsCustomize", "OptionsGamepad"};

// The close button of a titled game dialog: 16 units square, 8 in from the
// right edge and 2 down from the top.
constexpr float kCloseFromRight = 16, kCloseFromTop = 10;

std::vector<std::string> s_logged;

}  // namespace

std::vector<std::string> DlgOptionsPlaces(FrameId window) {
    std::vector<std::string> places;
    if (!window || !FrameIsShownInTree(window))
        return places;
    if (const FrameId pages = FrameGetChild(window, DLG_OPTIONS_CODE_PAGES)) {
        for (uint32_t page = 0; page < DLG_OPTIONS_PAGES; ++page)
            UiPlaceAdd(&places, FrameGetChild(pages, uint32_t(~int32_t(page))), kTabNames[page]);
    }
    // The graphics page's reflections list and, while it is open, its rows.
    // (A null parent would mean the top frame, so each step is checked.)
    const FrameId graphics = DlgOptionsGetPage(window, DLG_OPTIONS_PAGE_GRAPHICS);
    const FrameId advanced = graphics ? FrameGetChild(graphics, DLG_OPT_GR_ADVANCED) : 0;
    if (const FrameId reflections = advanced ? FrameGetChild(advanced, DLG_OPT_GR_ADV_REFLECTIONS) : 0) {
        UiPlaceAdd(&places, reflections, "CboReflectQlty");
        UiPlaceAddListRows(&places, FrameGetChild(reflections, CTL_LIST), "ReflectRow");
    }
    const MathRect r = FrameGetOuterRect(window);
    const float scale = FrameGetUiScale();
    uint32_t pixels[2];
    FrameGetPixelSize(pixels);
    if (r.x1 > r.x0 && scale > 0 && pixels[1]) {
        char line[64];
        snprintf(line, sizeof(line), "OptionsClose %d %d", int((r.x1 - kCloseFromRight) / scale),
                 int(pixels[1]) - int((r.y1 - kCloseFromTop) / scale));
        places.push_back(line);
    }
    return places;
}

void DlgOptionsLogPlaces(FrameId window) {
    std::vector<std::string> places = DlgOptionsPlaces(window);
    if (places.empty() || places == s_logged)
        return;
    s_logged = std::move(places);
    for (const std::string& line : s_logged)
        LogWrite(LOG_DEBUG, "Options: place %s", line.c_str());
    LogWrite(LOG_DEBUG, "Options: places logged");
}

void DlgOptionsForgetPlaces() {
    s_logged.clear();
}
