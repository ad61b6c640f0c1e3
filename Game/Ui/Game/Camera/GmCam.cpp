// The game camera: requests and their priority, re-selection of the
// controller, the per-frame update with shake and the fading of the
// player's own model, and the view output.
#include "Game/Ui/Game/Camera/GmCam.h"

#include <memory>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Rand.h"
#include "Base/Rtl/TArray.h"
#include "Game/Ui/Game/Camera/CamController.h"
#include "Game/Ui/Game/Camera/CamWorld.h"

namespace {

// The map on which the special effects choose the pair camera, and their skills.
bool CamIsSpecialEffect(uint32_t skillId) {
    uint32_t map = CamGetWorld()->GetCurrentMap();
    if (map < 686 || map > 688)
        return false;
    // Both ranges include their ends: 2327 and 2408 count, while 2328 and 2409 do not.
    return (skillId >= 2310 && skillId <= 2327) || (skillId >= 2401 && skillId <= 2408) || skillId == 2410;
}

// The state of the one game camera. The controller moves the rig, ViewInternal turns the rig into
// an eye and a look-at point with the shake added, and Fade uses that view. The request flags live
// outside in s_mode, yet Reset clears them too.
struct CCamera {
    uint32_t focusAgent = 0;
    CCamRig rig;
    // Owned here and replaced by each Reselect. It is null after Reset and for the observing kinds
    // without a focus, so callers test it first.
    std::unique_ptr<CCamController> m_controller;
    // A held input rate, with the inversion of y already applied. GmCamUpdate turns it into an
    // input amount each frame.
    MathVec2 lookRate = {0.0f, 0.0f};
    uint32_t fadedAgent = 0;
    uint8_t fadeAlpha = 255;
    uint32_t targetAgent = 0;
    // The last view with a horizontal direction, which ViewInternal falls back on. The two
    // starting points differ, so the fallback has a direction even before the first good view.
    MathVec3 lastEye = {1.0f, 1.0f, 1.0f};
    MathVec3 lastTarget = {0.0f, 0.0f, 0.0f};
    uint32_t focusMarker = 0;
    bool reverse = false;
    float shakeTime = 0.0f;
    float jitterMagnitude = 0.0f;
    // The period of a smooth shake, also used as the switch: 0 makes ViewInternal draw a jitter
    // instead.
    float shakeSmooth = 0.0f;
    uint32_t kind = 0;
    float shakeMagnitude = 0.0f;
    float shakePeriod = 0.0f;
    float shakePhase = 0.0f;
    // Oldest first; the curve runs from the middle point to the last while shakePhase goes from 0
    // to 1.
    MathVec3 shakePoints[3] = {};
    TArray<CamEffectRecord> effects{8};

    CCamera() { Reset(); }
    void Reset();
    void Reselect();
    void DestroyController();
    void ReplayEffects();
    void PushShakePoint();
    void ViewInternal(bool useReverse, MathVec3* eye, MathVec3* lookAt, float* fov);
    void Fade(const MathVec3& eye, const MathVec3& lookAt);
};

// One flag per request, nonzero while requested. Flags stay set while a request of higher priority
// wins.
uint32_t s_mode[CAM_REQUESTS] = {};
CamWorld* s_world = nullptr;
CCamera* s_camera = nullptr;
unsigned s_controllersCreated = 0;

CCamera& Cam() {
    if (!s_camera)
        s_camera = new CCamera();
    return *s_camera;
}

// The order of the tests is the priority. With both the fly and the cinematic request set the
// camera flies, and clearing the fly request brings the cinematic back.
uint32_t ChooseKind() {
    if (s_mode[CAM_REQUEST_FLY])
        return CAM_KIND_FLY;
    if (s_mode[CAM_REQUEST_OBSERVE_AUTO])
        return CAM_KIND_OBSERVE_AUTO;
    if (s_mode[CAM_REQUEST_OBSERVE])
        return CAM_KIND_OBSERVE;
    if (s_mode[CAM_REQUEST_CINEMATIC])
        return CAM_KIND_CINEMATIC;
    if (s_mode[CAM_REQUEST_ORBIT])
        return CAM_KIND_ORBIT;
    if (s_mode[CAM_REQUEST_SPECIAL_EFFECTS])
        return CAM_KIND_PAIR;
    if (s_mode[CAM_REQUEST_WALK_FACE])
        return CAM_KIND_WALK_FACE;
    if (s_mode[CAM_REQUEST_WALK_STEER])
        return CAM_KIND_WALK_STEER;
    if (s_mode[CAM_REQUEST_WALK_ALIGN])
        return CAM_KIND_WALK_ALIGN;
    return CAM_KIND_FOLLOW;
}

// A server value the camera may take: finite and not negative.
bool IsServerValue(float value, const char name[]) {
    if (std::isfinite(value) && value >= 0.0f)
        return true;
    LOG_ONCE(LOG_ERROR, "Camera: ignored a shake with the %s %g", name, double(value));
    return false;
}

// Pointer, stick and wheel amounts: beyond this the input is broken, not fast.
bool IsInputValue(float value) {
    // NaN compares false, so it is refused along with the infinities.
    return std::fabs(value) <= 1e6f;
}

// The longest frame the camera accounts for: a longer pause counts as this.
constexpr float CAM_MAX_FRAME_SECONDS = 60.0f;

// Has no state, so one instance can serve everybody. Its neutral answers keep to the interface:
// directions are unit vectors and lookups report failure.
class CamWorldNull final : public CamWorld {
public:
    // Both ends are added because callers may count on at least two points.
    void QueryTerrainLine(const MathVec2& from, const MathVec2& to, TArray<MathVec3>* points) override {
        points->Add({from.x, from.y, 0.0f});
        points->Add({to.x, to.y, 0.0f});
    }
    bool SightTest(const MathVec3&, const MathVec3&, unsigned, float*) override { return false; }
    bool GetAltitude(float, float, float*) override { return false; }
    MathRect GetMapRect() override { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    bool GetHeightGridInfo(CamHeightGridInfo*) override { return false; }
    void SetTerrainBudget(unsigned) override {}
    uint32_t GetCurrentMap() override { return 0; }
    bool GetMarker(uint32_t, MathVec2*) override { return false; }
    bool AgentIsValid(uint32_t) override { return false; }
    MathVec3 AgentGetPos(uint32_t) override { return {0.0f, 0.0f, 0.0f}; }
    MathVec2 AgentGetFacing(uint32_t) override { return {1.0f, 0.0f}; }
    float AgentGetHeight(uint32_t) override { return 0.0f; }
    uint32_t AgentGetCharFlags(uint32_t) override { return 0; }
    uint32_t AgentGetStatus(uint32_t) override { return 0; }
    uint32_t AgentGetTeamToken(uint32_t) override { return 0; }
    uint32_t AgentGetFocus() override { return 0; }
    void AgentSetFadeAlpha(uint32_t, uint8_t) override {}
    void AgentEnum(uint32_t, TArray<uint32_t>*) override {}
    void AgentEnumInRect(const MathRect&, uint32_t, TArray<uint32_t>*) override {}
    MathVec2 GetCameraDirection() override { return {1.0f, 0.0f}; }
    void SetCameraDirection(const MathVec2&) override {}
    bool MoveOrderIsRecent() override { return false; }
    void SetCameraHidesPlayer(bool) override {}
    bool CameraFollowsPlayer() override { return false; }
    void CinematicUpdate(float, MathVec3*, MathVec3*, float*, uint32_t*) override {}
    void ShowFlyReport(const char[]) override {}
};

// CCamera ----------------------------------------------------------------------

void CCamera::DestroyController() {
    if (m_controller) {
        // Taken out first: OnLeave may not re-enter the camera's controller.
        std::unique_ptr<CCamController> leaving = std::move(m_controller);
        // The rig is still intact here; the controller itself is destroyed when the block ends.
        leaving->OnLeave(&rig);
    }
}

void CCamera::Reset() {
    for (uint32_t& m : s_mode)
        m = 0;
    // The controller leaves before the rig is reset, so changes that OnLeave makes to the rig do
    // not survive. No new controller is made here; that takes a later Reselect.
    DestroyController();
    focusAgent = 0;
    effects.SetCount(0);
    CamRigReset(&rig);
    lookRate = {0.0f, 0.0f};
    fadedAgent = 0;
    fadeAlpha = 255;
    targetAgent = 0;
    lastEye = {1.0f, 1.0f, 1.0f};
    lastTarget = {0.0f, 0.0f, 0.0f};
    focusMarker = 0;
    reverse = false;
    shakeTime = jitterMagnitude = shakeSmooth = 0.0f;
    kind = 0;
}

// A new controller has not seen the effects recorded before it, so they are reported to it again
// in the order they were added. Reselect must have created the controller first.
void CCamera::ReplayEffects() {
    ASSERTMSG(m_controller, "m_controller");
    for (const CamEffectRecord& effect : effects)
        m_controller->OnEffectAdded(effect.skillId);
}

// Rebuilds the controller even when the kind is unchanged, since focus, marker and target are
// passed in at creation. The old one leaves before the new one is built, so the two do not work on
// the rig at the same time.
void CCamera::Reselect() {
    DestroyController();
    ++s_controllersCreated;
    CamWorld* world = CamGetWorld();
    if (kind == CAM_KIND_FLY) {
        m_controller.reset(CamControllerCreate(kind, &rig, focusAgent, focusMarker, targetAgent));
    } else if (kind == CAM_KIND_OBSERVE || kind == CAM_KIND_OBSERVE_AUTO) {
        // Without an agent or a marker to observe there is no controller, and GmCamUpdate then
        // leaves its outputs alone. The count is taken back because nothing was created.
        if (focusAgent || focusMarker)
            m_controller.reset(CamControllerCreate(kind, &rig, focusAgent, focusMarker, targetAgent));
        else
            --s_controllersCreated;
    } else if (focusAgent && world->AgentIsValid(focusAgent)) {
        m_controller.reset(CamControllerCreate(kind, &rig, focusAgent, focusMarker, targetAgent));
        if (kind == CAM_KIND_FOLLOW || kind == CAM_KIND_WALK_STEER || kind == CAM_KIND_WALK_ALIGN ||
            kind == CAM_KIND_WALK_FACE)
            ReplayEffects();
    } else {
        // The fallback when the focus is missing or not valid. kind keeps the requested value, so
        // the next Reselect with a valid focus creates the requested controller.
        m_controller.reset(new CCamFollow(&rig, targetAgent));
    }
}

void CCamera::PushShakePoint() {
    shakePoints[0] = shakePoints[1];
    shakePoints[1] = shakePoints[2];
    shakePoints[2] = {(RandGetFloat() - 0.5f) * shakeMagnitude, (RandGetFloat() - 0.5f) * shakeMagnitude,
                      (RandGetFloat() - 0.5f) * shakeMagnitude};
}

// Reading the view has side effects: it stores the last good view, and during a jitter it draws
// new random numbers, so two calls in one frame can differ. The reverse eye is used only when both
// the caller and the camera's reverse switch ask for it.
void CCamera::ViewInternal(bool useReverse, MathVec3* eye, MathVec3* lookAt, float* fov) {
    *eye = (useReverse && reverse) ? rig.reverseEye.current : rig.eye.current;
    *lookAt = rig.lookAt.current;
    *fov = rig.fov;
    ASSERTMSG(*fov != 0.0f, "*fov != 0.0f");
    if (shakeTime != 0.0f) {
        MathVec3 offset;
        if (shakeSmooth == 0.0f) {
            offset = {(RandGetFloat() - 0.5f) * jitterMagnitude, (RandGetFloat() - 0.5f) * jitterMagnitude,
                      (RandGetFloat() - 0.5f) * jitterMagnitude};
        } else {
            float t = shakePhase;
            // The weights add up to 1 and give exactly point 1 at t = 0 and point 2 at t = 1.
            // PushShakePoint then moves point 2 into the middle, so the offset does not jump
            // between periods. At t = 0.5, a is 0.15625 and the weights are -0.09375, 0.6875 and
            // 0.40625.
            float a = -0.25f * t * t * t + 0.75f * t * t;
            float w0 = a - 0.5f * t, w1 = 1.0f - 2.0f * a, w2 = a + 0.5f * t;
            const MathVec3* p = shakePoints;
            offset = {p[0].x * w0 + p[1].x * w1 + p[2].x * w2, p[0].y * w0 + p[1].y * w1 + p[2].y * w2,
                      p[0].z * w0 + p[1].z * w1 + p[2].z * w2};
        }
        // The same offset goes to both points, so a shake shifts the view without turning it.
        Vec3Add(eye, eye, &offset);
        Vec3Add(lookAt, lookAt, &offset);
    }
    // An eye exactly above or below the look-at point has no horizontal direction, so the last
    // good view is repeated.
    if (lookAt->x == eye->x && lookAt->y == eye->y) {
        *eye = lastEye;
        *lookAt = lastTarget;
    } else {
        lastEye = *eye;
        lastTarget = *lookAt;
    }
}

// Makes the player's model transparent as the eye comes close, working on squared distances:
// opaque from 65 (4225), invisible up to 55 (3025), linear between. At 57 the alpha is 2 / 10 *
// 255 = 51.
void CCamera::Fade(const MathVec3& eye, const MathVec3& lookAt) {
    CamWorld* world = CamGetWorld();
    MathVec3 d;
    Vec3Sub(&d, &eye, &lookAt);
    float d2 = Vec3LengthSq(d);
    // A NaN fails both range tests below and would end up in the linear part.
    if (std::isnan(d2))
        d2 = CAM_UNSET;
    // From 65 outward the agent is 0, which makes the code below restore the one faded before.
    uint32_t agent = d2 < 4225.0f ? world->AgentGetFocus() : 0;
    uint8_t alpha;
    if (d2 >= 4225.0f) {
        alpha = 255;
    } else if (d2 <= 3025.0f) {
        alpha = 0;
    } else {
        float root = d2;
        MathFastSqrt(&root);
        root = 0.5f * (root + d2 / root);  // one Newton step: the alpha within one step
        // The root is approximate, so the value is held to 0 to 255 before it is narrowed to a
        // byte.
        float value = (root - 55.0f) / 10.0f * 255.0f;
        alpha = value >= 255.0f ? 255 : uint8_t(MathRoundToUnsigned(value > 0.0f ? value : 0.0f));
    }
    // The world is told only about changes, not every frame.
    if (agent == fadedAgent && alpha == fadeAlpha)
        return;
    // The former agent is restored before the new one is set. The other way round, this false
    // would overwrite the new agent's hidden state.
    if (fadedAgent && fadedAgent != agent && world->AgentIsValid(fadedAgent)) {
        world->AgentSetFadeAlpha(fadedAgent, 255);
        world->SetCameraHidesPlayer(false);
    }
    if (agent && world->AgentIsValid(agent)) {
        world->AgentSetFadeAlpha(agent, alpha);
        world->SetCameraHidesPlayer(alpha == 0);
    }
    fadedAgent = agent;
    fadeAlpha = alpha;
}

}  // namespace

CamWorld* CamWorldGetNull() {
    static CamWorldNull world;
    return &world;
}

CamWorld* CamGetWorld() {
    return s_world ? s_world : CamWorldGetNull();
}

// Keeps the pointer without taking ownership, so the world must stay alive until another or null
// is set. The current controller is not rebuilt.
void GmCamSetWorld(CamWorld* world) {
    s_world = world;
}

// mode is the index of a request. The controller is rebuilt only when the winning kind changes: an
// orbit request made while flying is just stored.
void GmCamSetMode(uint32_t mode, uint32_t flag) {
    ASSERTMSG(mode < CAM_REQUESTS, "mode < arrsize(s_mode)");
    CCamera& cam = Cam();  // constructed (and reset) before the flag is stored
    s_mode[mode] = flag;
    uint32_t kind = ChooseKind();
    if (kind == cam.kind)
        return;
    cam.kind = kind;
    cam.Reselect();
}

uint32_t GmCamGetMode(uint32_t mode) {
    ASSERTMSG(mode < CAM_REQUESTS, "mode < arrsize(s_mode)");
    return s_mode[mode];
}

// Runs the shake clock, the held look input, the controller, the view and the fade, in that order,
// so the view shows this frame's movement. The outputs stay untouched without a controller or when
// its Update returns false.
void GmCamUpdate(float elapsed, MathVec3* eye, MathVec3* lookAt, float* fov) {
    CCamera& cam = Cam();
    // A broken clock moves nothing, and a long pause moves as far as a minute.
    float dt = std::isfinite(elapsed) && elapsed > 0.0f ? std::fmin(elapsed, CAM_MAX_FRAME_SECONDS) : 0.0f;

    // 1. The shake clock.
    if (cam.shakeTime != 0.0f) {
        // Stops at exactly 0, the value that the tests for a finished shake compare with.
        cam.shakeTime = std::fmax(cam.shakeTime - dt, 0.0f);
        if (cam.shakeSmooth != 0.0f) {
            // The period cannot be 0 here, because GmCamShake stores the same value in
            // shakeSmooth. A frame of 0.05 s with a period of 0.2 adds 0.25.
            cam.shakePhase += dt / cam.shakePeriod;
            // Three new points replace every old one: past that, whole
            // periods need not be counted one by one.
            if (cam.shakePhase >= 3.0f || !std::isfinite(cam.shakePhase)) {
                cam.shakePhase = std::isfinite(cam.shakePhase) ? std::fmod(cam.shakePhase, 1.0f) : 0.0f;
                for (int i = 0; i < 3; ++i)
                    cam.PushShakePoint();
            }
            // At most two passes: a phase of 2.5 pushes two points and leaves 0.5.
            while (cam.shakePhase >= 1.0f) {
                cam.PushShakePoint();
                cam.shakePhase -= 1.0f;
            }
        }
    }
    // Clearing shakeSmooth lets a later GmCamJitter be drawn as a jitter.
    if (cam.shakeTime == 0.0f && cam.shakeSmooth != 0.0f) {
        cam.shakeSmooth = cam.shakePeriod = cam.shakeMagnitude = cam.shakePhase = 0.0f;
        for (MathVec3& p : cam.shakePoints)
            p = {0.0f, 0.0f, 0.0f};
    }

    // 2.-4. The controller.
    if (!cam.m_controller)
        return;
    // Scaling by dt makes the turn independent of the frame rate: a rate of 0.5 over 0.016 s gives
    // 12.8 input units.
    if (cam.lookRate.x != 0.0f || cam.lookRate.y != 0.0f) {
        cam.m_controller->OnInput(&cam.rig, CAM_INPUT_ROTATE,
                                  {cam.lookRate.x * dt * 1600.0f, cam.lookRate.y * dt * 1600.0f});
        cam.rig.lookIdle = 0.0f;
    }
    if (!cam.m_controller->Update(&cam.rig, dt, cam.focusAgent))
        return;

    // 5.-7. The view and the fading of the player's own model.
    cam.ViewInternal(true, eye, lookAt, fov);
    // While this effect is recorded the view is still written, but the model keeps its last alpha.
    for (const CamEffectRecord& effect : cam.effects)
        if (effect.skillId == CAM_SKILL_HIGH_VIEW)
            return;
    cam.Fade(*eye, *lookAt);
}

void GmCamGetView(MathVec3* position, MathVec3* target, float* fov) {
    ASSERTMSG(position, "position");
    ASSERTMSG(target, "target");
    ASSERTMSG(fov, "fov");
    *position = *target = {0.0f, 0.0f, 0.0f};
    *fov = 0.0f;
    Cam().ViewInternal(true, position, target, fov);
}

void GmCamGetViewVector(MathVec3* vector, bool useReverse) {
    MathVec3 eye, target;
    float fov;
    Cam().ViewInternal(useReverse, &eye, &target, &fov);
    Vec3Sub(vector, &target, &eye);
}

void GmCamReset() {
    Cam().Reset();
}

void GmCamSetFocusAgent(uint32_t agentId) {
    CCamera& cam = Cam();
    cam.focusAgent = agentId;
    cam.focusMarker = 0;
    cam.Reselect();
}

void GmCamSetFocusMarker(uint32_t markerId) {
    CCamera& cam = Cam();
    cam.focusAgent = 0;
    cam.focusMarker = markerId;
    cam.Reselect();
}

// An id of 0 means no agent and would match an empty focus, so it is ignored. A cinematic keeps
// its controller when the focus goes; other kinds are selected again without it.
void GmCamOnAgentRemoved(uint32_t agentId) {
    CCamera& cam = Cam();
    if (!agentId || agentId != cam.focusAgent)
        return;
    cam.focusAgent = 0;
    if (cam.kind != CAM_KIND_CINEMATIC)
        cam.Reselect();
}

// Naming the current target again clears it, as do 0 and the focus agent. With target 7 set, a
// second call with 7 leaves none. If there was no target to clear, the controller is not rebuilt.
void GmCamSetTargetAgent(uint32_t agentId) {
    CCamera& cam = Cam();
    if (!agentId || agentId == cam.focusAgent || agentId == cam.targetAgent) {
        if (!cam.targetAgent)
            return;
        cam.targetAgent = 0;
    } else {
        cam.targetAgent = agentId;
    }
    cam.Reselect();
}

// Switching reverse on is refused while flying is requested; switching it off is accepted at any
// time.
void GmCamSetReverse(bool reverse) {
    if (!reverse || !s_mode[CAM_REQUEST_FLY])
        Cam().reverse = reverse;
}

void GmCamAddEffect(const CamEffectRecord& record) {
    // The request comes before the record is stored. A controller built by it would otherwise get
    // this effect from ReplayEffects and again from the call below.
    if (CamIsSpecialEffect(record.skillId))
        GmCamSetMode(CAM_REQUEST_SPECIAL_EFFECTS, 1);
    CCamera& cam = Cam();
    cam.effects.Add(record);
    if (cam.m_controller)
        cam.m_controller->OnEffectAdded(record.skillId);
}

void GmCamRemoveEffect(uint32_t effectId) {
    CCamera& cam = Cam();
    for (unsigned i = 0; i < cam.effects.Count(); ++i) {
        if (cam.effects[i].effectId != effectId)
            continue;
        // Copied out because deleting the entry moves the later ones down. The entry is gone
        // before the request is dropped, so a newly built controller does not get it replayed.
        uint32_t skill = cam.effects[i].skillId;
        if (cam.m_controller)
            cam.m_controller->OnEffectRemoved(skill);
        cam.effects.DeleteOrdered(i);
        if (CamIsSpecialEffect(skill))
            GmCamSetMode(CAM_REQUEST_SPECIAL_EFFECTS, 0);
        return;
    }
}

// Three pushes fill the whole window, so the curve starts with random points at once. A period of
// 0 selects the jitter with magnitude 0, which moves nothing.
void GmCamShake(float magnitude, float period, float duration) {
    if (!IsServerValue(magnitude, "magnitude") || !IsServerValue(period, "period") ||
        !IsServerValue(duration, "duration"))
        return;
    CCamera& cam = Cam();
    cam.shakePhase = 0.0f;
    cam.shakeMagnitude = magnitude;
    cam.shakePeriod = period;
    for (MathVec3& p : cam.shakePoints)
        p = {0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 3; ++i)
        cam.PushShakePoint();
    cam.jitterMagnitude = 0.0f;
    cam.shakeTime = duration;
    cam.shakeSmooth = period;
}

void GmCamJitter(float magnitude, float duration) {
    if (!IsServerValue(magnitude, "magnitude") || !IsServerValue(duration, "duration"))
        return;
    CCamera& cam = Cam();
    cam.jitterMagnitude = magnitude;
    cam.shakeTime = duration;
}

void GmCamSetFov(float degrees) {
    // Written as a negated range so that NaN is refused too.
    if (!(degrees >= 1.0f && degrees <= 179.0f)) {
        LogWrite(LOG_ERROR, "Camera: ignored the field of view %g", double(degrees));
        return;
    }
    CamSetFovSetting(degrees * CAM_PI / 180.0f);
}

void GmCamSetRotateSpeed(float factor) {
    if (!std::isfinite(factor)) {
        LogWrite(LOG_ERROR, "Camera: ignored the rotation speed %g", double(factor));
        return;
    }
    // The floor keeps the factor positive; 0 would stop the rotation and a negative one would turn
    // it round.
    CamSetRotateSpeed(factor > 0.001f ? factor : 0.001f);
}

void GmCamSetLookRate(const MathVec2& rate) {
    if (!IsInputValue(rate.x) || !IsInputValue(rate.y))
        return;
    CCamera& cam = Cam();
    // The inversion is applied when the rate is set, so changing it affects the next rate and not
    // one already held.
    cam.lookRate = {rate.x, (cam.rig.flags & CAM_FLAG_INVERT_Y) ? -rate.y : rate.y};
}

void GmCamInput(uint32_t flags, const MathVec2& delta) {
    if (!IsInputValue(delta.x) || !IsInputValue(delta.y))
        return;
    CCamera& cam = Cam();
    if (cam.m_controller)
        cam.m_controller->OnInput(&cam.rig, flags,
                                  {delta.x, (cam.rig.flags & CAM_FLAG_INVERT_Y) ? -delta.y : delta.y});
    cam.rig.lookIdle = 0.0f;
}

void GmCamWheel(float amount) {
    if (!IsInputValue(amount))
        return;
    CCamera& cam = Cam();
    if (cam.m_controller)
        cam.m_controller->OnWheel(&cam.rig, amount);
    cam.rig.lookIdle = 0.0f;
}

void GmCamSetWalkDirection(const MathVec2& direction) {
    CCamera& cam = Cam();
    if (cam.m_controller)
        cam.m_controller->SetWalkDirection(direction);
}

void GmCamSetFreeLook(bool on) {
    CCamRig& rig = Cam().rig;
    rig.flags = on ? (rig.flags | CAM_FLAG_FREE_LOOK) : (rig.flags & ~CAM_FLAG_FREE_LOOK);
}

bool GmCamIsFreeLook() {
    return Cam().rig.flags & CAM_FLAG_FREE_LOOK;
}

void GmCamSetInvertY(bool on) {
    CCamRig& rig = Cam().rig;
    rig.flags = on ? (rig.flags | CAM_FLAG_INVERT_Y) : (rig.flags & ~CAM_FLAG_INVERT_Y);
}

void GmCamNoteWalkInput() {
    Cam().rig.walkIdle = 0.0f;
}
void GmCamNoteMoveInput() {
    Cam().rig.moveIdle = 0.0f;
}
void GmCamNoteInteraction() {
    Cam().rig.interactIdle = 0.0f;
}

// Computes a view from the map alone, without reading or changing the camera. At yaw 0 the eye
// lies about 390 behind the point in x and about 169 above the ground: 80 for the look-at point
// and 89 from the pitch.
void GmCamComputeDefaultView(const MathVec2& point, float yaw, MathVec3* eye, MathVec3* lookAt) {
    float ground = 0.0f;
    // A point without surface keeps the ground at 0.
    if (!CamGetWorld()->GetAltitude(point.x, point.y, &ground))
        ground = 0.0f;
    *lookAt = {point.x, point.y, ground - 80.0f};
    const float pitch = 0.224f;
    *eye = {lookAt->x - 400.0f * std::cos(pitch) * std::cos(yaw), lookAt->y - 400.0f * std::cos(pitch) * std::sin(yaw),
            lookAt->z - 400.0f * std::sin(pitch)};
}

uint32_t GmCamGetKind() {
    return Cam().kind;
}
CCamRig* GmCamGetRig() {
    return &Cam().rig;
}
// The camera keeps ownership, and the pointer is good only until the next Reselect, Reset or
// restart. It can be null.
CCamController* GmCamGetController() {
    return Cam().m_controller.get();
}
uint32_t GmCamGetFadedAgent() {
    return Cam().fadedAgent;
}
uint8_t GmCamGetFadeAlpha() {
    return Cam().fadeAlpha;
}
// Not set back by GmCamRestart, so compare two readings rather than expect a start from 0.
unsigned GmCamControllersCreated() {
    return s_controllersCreated;
}
unsigned GmCamEffectCount() {
    return Cam().effects.Count();
}

// Reset runs while s_camera still points at the camera, so the controller can leave normally. The
// flags are cleared again below for the case that no camera existed. The world set by
// GmCamSetWorld stays.
void GmCamRestart() {
    if (s_camera) {
        s_camera->Reset();
        delete s_camera;
        s_camera = nullptr;
    }
    for (uint32_t& m : s_mode)
        m = 0;
    CamSetFovSetting(CAM_DEFAULT_FOV);
    CamSetRotateSpeed(1.0f);
    CamFirstPersonRestart();
    CamFlyRestart();
}
