// The map window's camera arithmetic.
#include "Game/Ui/Game/Map/GmMapCamera.h"

#include <algorithm>
#include <cmath>

namespace {

float ClampAxis(float point, float extent, float b0, float b1) {
    if (extent < b1 - b0)
        return std::min(std::max(point, b0 + extent / 2), b1 - extent / 2);
    return (b0 + b1) / 2;
}

}  // namespace

float GmMapClampZoom(float zoom) {
    if (!(zoom >= GM_MAP_ZOOM_MIN))
        return GM_MAP_ZOOM_MIN;
    return std::min(zoom, GM_MAP_ZOOM_MAX);
}

MathVec2 GmMapClampCenter(MathVec2 point, MathVec2 frameSize, float zoom, const uint32_t bounds[4]) {
    const float z = GmMapClampZoom(zoom);
    return {ClampAxis(point.x, frameSize.x / z, float(bounds[0]), float(bounds[2])),
            ClampAxis(point.y, frameSize.y / z, float(bounds[1]), float(bounds[3]))};
}

MathVec2 GmMapScreenToMap(MathVec2 normalised, MathVec2 frameSize, float zoom, MathVec2 centre) {
    const float z = GmMapClampZoom(zoom);
    return {normalised.x * (frameSize.x / z) / 2 + centre.x, -normalised.y * (frameSize.y / z) / 2 + centre.y};
}

MathVec2 GmMapToWorld(const uint32_t mission[4], const MathRect& mapRect, MathVec2 point) {
    return {(point.x - float(mission[0])) * 96 + mapRect.x0, mapRect.y1 - (point.y - float(mission[1])) * 96};
}

MathRect GmMapVisibleRect(MathVec2 centre, MathVec2 frameSize, float zoom) {
    const float z = GmMapClampZoom(zoom);
    const float w = frameSize.x / z, h = frameSize.y / z;
    return {centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2};
}
