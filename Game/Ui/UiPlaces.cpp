#include "Game/Ui/UiPlaces.h"

#include "Engine/Frame/FrameRect.h"

#include <cstdio>

bool UiPlaceCentre(FrameId frame, int* x, int* y) {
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

void UiPlaceAdd(std::vector<std::string>* out, FrameId frame, const char* name) {
    int x, y;
    if (!UiPlaceCentre(frame, &x, &y))
        return;
    char line[96];
    snprintf(line, sizeof(line), "%s %d %d", name, x, y);
    out->push_back(line);
}
