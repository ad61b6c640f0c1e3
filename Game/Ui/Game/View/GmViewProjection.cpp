// The game view's projection (see GmViewProjection.h).
#include "Game/Ui/Game/View/GmViewProjection.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Gr/GrTransform.h"

// Sets the view transform and the perspective first, since the unprojected corners depend on both,
// and then tests those corners against the limit. The caller's corners are filled in before the
// test, so they hold values for a rejected frustum too. A rejection resets only the view
// transform; the projection set on the frame stays.
bool GmViewFrustumIsValid(const MathVec3 corners[8]) {
    // The range test is negated as a whole because a NaN fails both comparisons and so counts as
    // outside.
    for (unsigned i = 0; i < 8; ++i)
        for (float v : {corners[i].x, corners[i].y, corners[i].z})
            if (!(v >= -GM_VIEW_FRUSTUM_LIMIT && v <= GM_VIEW_FRUSTUM_LIMIT))
                return false;
    return true;
}

bool GmViewUpdateProjection(FrameId view, const MathVec3& eye, const MathVec3& target, float fov,
                            uint32_t projectionFlags, MathVec3 corners[8]) {
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformLookAt(GR_TRANSFORM_VIEW, eye, target, {0, 0, -1});
    ASSERTMSG(fov != 0.0f, "fov != 0.0f");
    FrameSetProjection(view, fov, GM_VIEW_FAR, projectionFlags);
    MathVec3 points[8];
    // Bit 0 of i picks x, bit 1 picks y, and 4 and up are far: i = 5 is (1, -1) on the far plane.
    for (unsigned i = 0; i < 8; ++i) {
        const float x = (i & 1) ? 1.0f : -1.0f, y = (i & 2) ? 1.0f : -1.0f;
        points[i] = GrTransformUnproject(x, y, i >= 4);
    }
    if (corners)
        for (unsigned i = 0; i < 8; ++i)
            corners[i] = points[i];
    if (GmViewFrustumIsValid(points))
        return true;
    LogWrite(LOG_ERROR, "Invalid frustum:");
    LogWrite(LOG_ERROR, "Fov = %f", double(fov));
    LogWrite(LOG_ERROR, "Position = %f, %f, %f", double(eye.x), double(eye.y), double(eye.z));
    LogWrite(LOG_ERROR, "Target = %f, %f, %f", double(target.x), double(target.y), double(target.z));
    LogWrite(LOG_ERROR, "Fov = %f", double(fov));
    for (unsigned i = 0; i < 8; ++i)
        LogWrite(LOG_ERROR, "Point %u: %f, %f, %f", i, double(points[i].x), double(points[i].y), double(points[i].z));
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    return false;
}
