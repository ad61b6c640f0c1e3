// The map window's camera arithmetic.
#include "Game/Ui/Game/Map/GmMapCamera.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps half an extent between the point and either bound: point 0, extent 400 and bounds 286 to
// 1536 give 486. An extent equal to the span already takes the middle.
float ClampAxis(float point, float extent, float b0, float b1) {
    if (extent < b1 - b0)
        return std::min(std::max(point, b0 + extent / 2), b1 - extent / 2);
    return (b0 + b1) / 2;
}

}  // namespace

float GmMapClampZoom(float zoom) {
    // Negated so that NaN enters this branch; std::min below would hand it back unchanged.
    if (!(zoom >= GM_MAP_ZOOM_MIN))
        return GM_MAP_ZOOM_MIN;
    return std::min(zoom, GM_MAP_ZOOM_MAX);
}

MathVec2 GmMapClampCenter(MathVec2 point, MathVec2 frameSize, float zoom, const uint32_t bounds[4]) {
    // The clamped zoom is at least 1, so the divisions below cannot meet zero.
    const float z = GmMapClampZoom(zoom);
    return {ClampAxis(point.x, frameSize.x / z, float(bounds[0]), float(bounds[2])),
            ClampAxis(point.y, frameSize.y / z, float(bounds[1]), float(bounds[3]))};
}

MathVec2 GmMapScreenToMap(MathVec2 normalised, MathVec2 frameSize, float zoom, MathVec2 centre) {
    const float z = GmMapClampZoom(zoom);
    // Pointer y grows upward and map y downward, hence the minus: y 1 in a frame 300 high at zoom
    // 2 round 400 gives 400 - 75 = 325.
    return {normalised.x * (frameSize.x / z) / 2 + centre.x, -normalised.y * (frameSize.y / z) / 2 + centre.y};
}

MathVec2 GmMapToWorld(const uint32_t mission[4], const MathRect& mapRect, MathVec2 point) {
    // With x0 400 and a left edge of -6144, point 464 gives 64 * 96 - 6144 = 0. World y grows
    // upward, so it is counted down from y1.
    return {(point.x - float(mission[0])) * 96 + mapRect.x0, mapRect.y1 - (point.y - float(mission[1])) * 96};
}

MathRect GmMapVisibleRect(MathVec2 centre, MathVec2 frameSize, float zoom) {
    const float z = GmMapClampZoom(zoom);
    const float w = frameSize.x / z, h = frameSize.y / z;
    return {centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2};
}

void GmMapAdjustForFrame(const MathRect& visible, MathVec2* extent, MathVec2* centre) {
    const MathVec2 requested = *centre, e = *extent;
    const MathVec2 shown = {visible.x1 - visible.x0, visible.y1 - visible.y0};
    MathVec2 c = requested;
    // A start below 1 counts as the frame's own edge, so the clipped part lies on the far side.
    // For 400 cut to 300 there, x gains 100 here and loses 50 below: 500 becomes 550.
    if (visible.x0 < 1)
        c.x += e.x - shown.x;
    if (visible.y0 < 1)
        c.y -= e.y - shown.y;
    const float d = shown.x - e.x;
    if (d < 0)
        c.x += c.x < requested.x ? -1.5f * d : 0.5f * d;
    if (shown.y < e.y)
        c.y += 0.5f * (e.y - shown.y);
    *extent = shown;
    *centre = c;
}

GmMapCallout GmMapCalloutBuild(MathVec2 anchor, const MathRect& paint) {
    GmMapCallout out{};
    const float xa = paint.x0 + 5, xb = paint.x1 - 4, ya = paint.y0 + 4, yb = paint.y1 + 3;
    const bool outsideY = anchor.y > yb || anchor.y < ya;
    const bool outsideX = anchor.x > xb || anchor.x < xa;
    // Picks the paint corner nearest the anchor by halves; an anchor exactly on the middle takes
    // the right or the larger y.
    const bool left = anchor.x < (paint.x0 + paint.x1) / 2, low = anchor.y < (paint.y0 + paint.y1) / 2;
    const float nearX = left ? xa : xb, farX = left ? xb : xa;
    const float nearY = low ? ya : yb, farY = low ? yb : ya;
    out.vertices[0] = anchor;
    out.vertices[1] = {nearX, nearY};
    out.vertices[2] = {farX, nearY};
    out.vertices[3] = {nearX, farY};
    const auto add = [&](uint16_t a, uint16_t b, uint16_t c) {
        out.indices[out.indexCount++] = a;
        out.indices[out.indexCount++] = b;
        out.indices[out.indexCount++] = c;
    };
    // Both tests hold for an anchor past a corner, giving six indices, which just fill the array.
    // A NaN anchor fails every comparison and adds none.
    if (outsideY)
        add(0, 2, 1);
    if (outsideX)
        add(0, 1, 3);
    return out;
}
