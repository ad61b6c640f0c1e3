/*
 * Turns the frames of a shown screen into text lines with pixel positions and logs them.
 * UiPlaceCentre works out one frame's centre, UiPlaceAdd formats it under a name, and
 * UiPlaceAddListRows does the same arithmetic for list rows it finds by hit-testing. The lines
 * collect in a vector that UiPlacesLogChanges compares with the previous set, so an unchanged
 * screen logs nothing.
 */
#include "Game/Ui/UiPlaces.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlList.h"
#include "Engine/Frame/FrameRect.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

bool UiPlaceCentre(FrameId frame, int* x, int* y) {
    if (!frame || !FrameIsShownInTree(frame))
        return false;
    const MathRect r = FrameGetOuterRect(frame);
    const float scale = FrameGetUiScale();
    uint32_t pixels[2];
    FrameGetPixelSize(pixels);
    // Guards the divisions by scale and the flip of y below. With scale 2 and a height of 600
    // pixels, a frame from y 100 to 140 gives 600 - 60 = 540.
    if (r.x1 <= r.x0 || r.y1 <= r.y0 || scale <= 0 || !pixels[1])
        return false;
    *x = int((r.x0 + r.x1) / 2 / scale);
    *y = int(pixels[1]) - int((r.y0 + r.y1) / 2 / scale);
    return true;
}

void UiPlaceAdd(std::vector<std::string>* out, FrameId frame, const char* name) {
    int x, y;
    if (!UiPlaceCentre(frame, &x, &y))
        return;
    char line[96];
    snprintf(line, sizeof(line), "%s %d %d", name, x, y);
    out->push_back(line);
}

void UiPlaceAddListRows(std::vector<std::string>* out, FrameId list, const char* prefix) {
    if (!list || !FrameIsShownInTree(list))
        return;
    const MathRect r = FrameGetClientRect(list);
    const float scale = FrameGetUiScale();
    uint32_t pixels[2];
    FrameGetPixelSize(pixels);
    if (r.x1 <= r.x0 || r.y1 <= r.y0 || scale <= 0 || !pixels[1])
        return;
    // The list keeps its row heights to itself: each pixel line down its
    // middle is hit-tested, and a row's centre is the middle of its lines.
    const float x = (r.x0 + r.x1) / 2;
    std::map<uint32_t, std::pair<float, float>> rows;
    // One step is one pixel in frame units; starting half a pixel in samples the middle of each
    // line.
    for (float y = r.y0 + scale / 2; y < r.y1; y += scale) {
        const CtlListHitTest hit = CtlListHitTestPoint(list, FrameMapPoint(0, {x, y}, list));
        if (hit.row == CTL_LIST_INDEX_NULL)
            continue;
        auto [at, added] = rows.try_emplace(hit.row, y, y);
        if (!added)
            at->second = {std::min(at->second.first, y), std::max(at->second.second, y)};
    }
    // The map yields rows in ascending order, so equal screens give equal vectors.
    for (const auto& [row, span] : rows) {
        char line[96];
        snprintf(line, sizeof(line), "%s%u %d %d", prefix, row, int(x / scale),
                 int(pixels[1]) - int((span.first + span.second) / 2 / scale));
        out->push_back(line);
    }
}

void UiPlacesLogChanges(const char* screen, std::vector<std::string> places, std::vector<std::string>* last) {
    if (places == *last)
        return;
    *last = std::move(places);
    for (const std::string& line : *last)
        LogWrite(LOG_DEBUG, "%s: place %s", screen, line.c_str());
    LogWrite(LOG_DEBUG, "%s: places logged", screen);
}
