// The game view's projection: the view transform from the camera's eye to
// its target (up is -z in the world) and the perspective of the view frame,
// checked by unprojecting the eight corners of the clip volume: a frustum
// whose corners leave +-1,000,000 units (an eye that is not a number, a
// degenerate look) is logged with its values and the view transform reset,
// so that nothing is drawn with it. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr float GM_VIEW_FAR = 48000.0f;
constexpr float GM_VIEW_FRUSTUM_LIMIT = 1000000.0f;

// Sets transform 1 and the view's projection; writes the corners (x and y
// of -1 and +1 on the near plane, then the same on the far plane) when
// corners is not null. False for an invalid frustum.
bool GmViewUpdateProjection(FrameId view, const MathVec3& eye, const MathVec3& target, float fov,
                            uint32_t projectionFlags, MathVec3 corners[8]);
// Whether every coordinate of the corners lies within the limit (false for
// one that is not a number).
bool GmViewFrustumIsValid(const MathVec3 corners[8]);
