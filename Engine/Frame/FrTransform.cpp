// Drawing transforms and the projection of 3-D frames (see FrameDraw.h).
#include "Engine/Frame/FrameDraw.h"

#include "Engine/Frame/FrameObj.h"
#include "Engine/Frame/FrameRect.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/GrTransform.h"

namespace {

constexpr float kReferenceAspect = 1.3333334f;

bool IsEmpty(const MathRect& rect) {
    return !(rect.x0 < rect.x1 && rect.y0 < rect.y1);
}

// Resets stacks 0 and 1, maps the rect onto clip space and puts the view at
// origin (z = 1).
void MapRect(const MathRect& rect, MathVec2 origin) {
    if (IsEmpty(rect))
        return;
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    // The screen origin unprojected through identity stacks: the same depth
    // every time, worked out once (the render step maps a rect per viewport).
    static const float depth = GrTransformUnproject(0, 0, false).z;
    const float sx = 2 / (rect.x1 - rect.x0) * depth;
    const float sy = 2 / (rect.y1 - rect.y0) * depth;
    const float cx = (rect.x0 + rect.x1) / 2, cy = (rect.y0 + rect.y1) / 2;
    GrTransformScaleTranslate(GR_TRANSFORM_PROJECTION, {sx, sy, depth}, {-cx * sx, -cy * sy, 0});
    GrTransformTranslate(GR_TRANSFORM_VIEW, {origin.x, origin.y, 1});
}

}  // namespace

void FrameUseClientTransform(FrameId frameId) {
    const MathRect visible = FrameSnapRectOutwards(FrameGetVisibleRect(frameId));
    const MathRect client = FrameGetClientRect(frameId);
    MapRect(visible, FrameRoundToPixels({client.x0, client.y0}));
}

void FrameUseFrameTransform(FrameId frameId) {
    const MathRect outer = FrameGetOuterRect(frameId);
    MapRect(FrameGetParentClipRect(frameId), FrameRoundToPixels({outer.x0, outer.y0}));
}

void FrameUseScreenTransform(const MathRect& rect) {
    MapRect(rect, {0, 0});
}

void FrameSetProjection(FrameId frameId, float fov, float farDistance, uint32_t flags) {
    ASSERTMSG(fov > 0.0f, "fov > 0.0f");
    ASSERTMSG(farDistance > 0.0f, "zFar > 0.0f");
    const MathRect visible = FrameSnapRectOutwards(FrameGetVisibleRect(frameId));
    if (IsEmpty(visible))
        return;
    const float aspect = (visible.x1 - visible.x0) / (visible.y1 - visible.y0);
    if (flags)
        fov = GrPerspectiveConvertFov(fov, kReferenceAspect, GR_PERSPECTIVE_DIAGONAL, flags);
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, fov, farDistance, aspect, flags);
}
