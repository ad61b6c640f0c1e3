// The cinematic camera: the running cinematic's path places the eyes.
#include "Base/Rtl/Log.h"
#include "Game/Ui/Game/Camera/CamController.h"
#include "Game/Ui/Game/Camera/CamWorld.h"
#include "Game/Ui/Game/Camera/GmCam.h"

namespace {

// No map reaches this far; a script point beyond it is broken, and its
// differences would overflow the smoothing.
constexpr float CAM_MAX_COORD = 1e7f;

bool IsWorldPoint(const MathVec3& p) {
    return std::fabs(p.x) <= CAM_MAX_COORD && std::fabs(p.y) <= CAM_MAX_COORD && std::fabs(p.z) <= CAM_MAX_COORD;
}

// Flags of the cinematic's camera.
constexpr uint32_t CAM_CINE_ENDED = 0x1;
constexpr uint32_t CAM_CINE_SMOOTH = 0x2;

}  // namespace

int CCamCinematic::Update(CCamRig* rig, float dt, uint32_t) {
    MathVec3 position = rig->eye.current;
    MathVec3 target = rig->lookAt.current;
    float fov = rig->fov;
    uint32_t flags = 0;
    CamGetWorld()->CinematicUpdate(dt, &position, &target, &fov, &flags);
    // The path comes from the server's script: a broken one leaves the view
    // where it was instead of turning it into NaN.
    if (!IsWorldPoint(position) || !IsWorldPoint(target)) {
        LOG_ONCE(LOG_ERROR, "Camera: the cinematic gave a point outside every map; the view stays");
    } else {
        // A field of view outside 1 to 179 degrees is broken (a tiny one
        // would even smooth to exactly 0).
        if (!(fov >= CAM_MIN_FOV && fov <= CAM_MAX_FOV)) {
            LOG_ONCE(LOG_ERROR, "Camera: the cinematic gave the field of view %g; the last one stays", double(fov));
            fov = rig->fov;
        }
        MathVec3 mirror = {2.0f * target.x - position.x, 2.0f * target.y - position.y, position.z};
        if (flags & CAM_CINE_SMOOTH) {
            CamSmootherOrbit(&rig->eye, dt, position, target);
            CamSmootherOrbit(&rig->reverseEye, dt, mirror, target);
            CamSmootherUpdate(&rig->lookAt, dt, CAM_UNSET, 10.0f, target, true);
            CamFovSmoother(rig, dt, fov);
        } else {
            rig->eye.current = rig->eye.target = position;
            rig->reverseEye.current = rig->reverseEye.target = mirror;
            rig->lookAt.current = rig->lookAt.target = target;
            rig->fov = rig->fovTarget = fov;
        }
    }
    if (flags & CAM_CINE_ENDED) {
        // Replaces this controller at once: nothing of it may be used after.
        GmCamSetMode(CAM_REQUEST_CINEMATIC, 0);
    }
    return 1;
}
