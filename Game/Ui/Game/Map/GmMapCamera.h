// The map window's camera arithmetic: the zoom's range and steps, where the
// centre may lie for a frame of a given size over the bounds, pointer
// positions to map units, and map units back to world units. The map
// window (GmMapWindow.h) holds the state; these are its rules, kept apart
// so they are tested without frames.
//
// Map units: 96 world units each, y growing downward; R is the mission
// rectangle {x0, y0, x1, y1} placed on the continent map, M the current map's
// rectangle in world units.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>

constexpr float GM_MAP_ZOOM_MIN = 1.0f;
constexpr float GM_MAP_ZOOM_MAX = 3.5f;
constexpr float GM_MAP_ZOOM_KEY_STEP = 0.5f;   // keys 313 (in) and 314 (out)
constexpr float GM_MAP_ZOOM_WHEEL_UNIT = 240;  // a wheel delta of 120 (one notch) adds 0.5
constexpr float GM_MAP_ZOOM_DRAG = 0.25f;      // per normalised unit of a second-button drag

// The zoom clamped to its range; a value that is not a number gives the
// smallest zoom.
float GmMapClampZoom(float zoom);

// Per axis, with the extent e = frame size / zoom: the point kept so that the
// view never shows beyond the bounds, or the middle of the bounds when the
// extent covers them.
MathVec2 GmMapClampCenter(MathVec2 point, MathVec2 frameSize, float zoom, const uint32_t bounds[4]);

// A pointer position normalised to -1 .. 1 (y upward) to map units.
MathVec2 GmMapScreenToMap(MathVec2 normalised, MathVec2 frameSize, float zoom, MathVec2 centre);

// Map units to world units of the current map.
MathVec2 GmMapToWorld(const uint32_t mission[4], const MathRect& mapRect, MathVec2 point);

// The rectangle of map units a frame of that size shows round the centre.
MathRect GmMapVisibleRect(MathVec2 centre, MathVec2 frameSize, float zoom);

// The inset's correction for the clipped part of its frame: V is the frame's
// visible rectangle in its own client coordinates, extent and centre the
// requested view (map units, zoom 1). The extent becomes V's size; the
// centre moves by the clipped amount on the sides V starts at (x0 or y0
// below 1) and by half the shortfall otherwise.
void GmMapAdjustForFrame(const MathRect& visible, MathVec2* extent, MathVec2* centre);

// The inset's callout toward an anchor (in the frame's client coordinates)
// from the paint rectangle's inner edges: up to two triangles, one when the
// anchor lies beyond the top or bottom edge, one when beyond the left or
// right edge; none for an anchor inside.
struct GmMapCallout {
    MathVec2 vertices[4];  // the anchor, (near x, near y), (far x, near y), (near x, far y)
    uint16_t indices[6];
    uint32_t indexCount;   // 0, 3 or 6
};
GmMapCallout GmMapCalloutBuild(MathVec2 anchor, const MathRect& paint);
