// The free-flying camera: keys move a point through the map and the rig
// orbits it with the player's yaw, pitch and distance.
#include "Base/Rtl/Str.h"
#include "Game/Ui/Game/Camera/CamController.h"
#include "Game/Ui/Game/Camera/CamWorld.h"
#include "Game/Ui/Game/Camera/GmCam.h"

namespace {

// Turns key events into a moving point that the rig is then updated around. The key handlers
// change the held-key bits and the speed scale kept here; CCamFly::Update reads them each frame,
// turns the rig, moves m_position along the view, adjusts the speeds and hands the point to
// CamRigUpdate. Both values are shared by the whole process and outlive a CCamFly, so
// CamFlyRestart is what resets them. Mouse and wheel input goes to the rig first, and the
// resulting yaw is then passed to the world as the camera direction.
uint32_t s_flyKeys = 0;
float s_flySpeed = 1.0f;

// A key's held bit and the opposite bit that pressing it clears. Minus and equals carry no bits
// because they change the speed scale instead.
struct FlyKey {
    uint32_t key;
    uint32_t bit;
    uint32_t partner;
};
// In the order they are registered.
constexpr FlyKey kFlyKeys[] = {
    {CAM_FLY_KEY_W, CAM_FLY_FORWARD, CAM_FLY_BACKWARD},
    {CAM_FLY_KEY_A, CAM_FLY_LEFT, CAM_FLY_RIGHT},
    {CAM_FLY_KEY_S, CAM_FLY_BACKWARD, CAM_FLY_FORWARD},
    {CAM_FLY_KEY_D, CAM_FLY_RIGHT, CAM_FLY_LEFT},
    {CAM_FLY_KEY_Q, CAM_FLY_TURN_LEFT, CAM_FLY_TURN_RIGHT},
    {CAM_FLY_KEY_E, CAM_FLY_TURN_RIGHT, CAM_FLY_TURN_LEFT},
    {CAM_FLY_KEY_2, CAM_FLY_PITCH_UP, CAM_FLY_PITCH_DOWN},
    {CAM_FLY_KEY_Z, CAM_FLY_PITCH_DOWN, CAM_FLY_PITCH_UP},
    {CAM_FLY_KEY_PAGE_UP, CAM_FLY_UP, CAM_FLY_DOWN},
    {CAM_FLY_KEY_PAGE_DOWN, CAM_FLY_DOWN, CAM_FLY_UP},
    {CAM_FLY_KEY_ALT, CAM_FLY_REPORT, 0},
    {CAM_FLY_KEY_MINUS, 0, 0},
    {CAM_FLY_KEY_EQUALS, 0, 0},
};

const FlyKey* FindFlyKey(uint32_t key) {
    for (const FlyKey& k : kFlyKeys)
        if (k.key == key)
            return &k;
    return nullptr;
}

constexpr uint32_t CAM_FLY_MOVE_KEYS =
    CAM_FLY_FORWARD | CAM_FLY_BACKWARD | CAM_FLY_LEFT | CAM_FLY_RIGHT | CAM_FLY_UP | CAM_FLY_DOWN;
constexpr uint32_t CAM_FLY_TURN_KEYS = CAM_FLY_TURN_LEFT | CAM_FLY_TURN_RIGHT | CAM_FLY_PITCH_UP | CAM_FLY_PITCH_DOWN;
constexpr float CAM_FLY_TURN_UNIT = 0.0008726647f;  // pi / 3600
constexpr float CAM_RAD_TO_DEG = 57.2957795f;

// Moves a speed toward its ceiling while held and toward its floor otherwise, falling twice as
// fast as it rises. At scale 1 and dt 0.1, a held key takes 50 to 225; on release 225 - 350 is
// below the floor, so it returns to 50. The limits scale too, so a change of s_flySpeed can cut a
// running speed at the next call.
float Accelerate(float speed, bool held, float dt) {
    if (held) {
        float v = speed + 1750.0f * dt * s_flySpeed;
        return v < 5000.0f * s_flySpeed ? v : 5000.0f * s_flySpeed;
    }
    float v = speed - 3500.0f * dt * s_flySpeed;
    return v > 50.0f * s_flySpeed ? v : 50.0f * s_flySpeed;
}

void StoreDirection(const CCamRig* rig) {
    // Before the first update there is no yaw to pass on.
    if (CamIsUnset(rig->targetYaw))
        return;
    CamGetWorld()->SetCameraDirection({std::cos(rig->targetYaw), std::sin(rig->targetYaw)});
}

}  // namespace

uint32_t CamFlyKeys() {
    return s_flyKeys;
}
float CamFlySpeed() {
    return s_flySpeed;
}
void CamFlyRestart() {
    s_flyKeys = 0;
    s_flySpeed = 1.0f;
}

// Fills in table order and stops at capacity; the result is the number written, not the number of
// keys that exist.
unsigned GmCamFlyKeyList(uint32_t keys[], unsigned capacity) {
    unsigned n = 0;
    for (const FlyKey& k : kFlyKeys)
        if (n < capacity)
            keys[n++] = k.key;
    return n;
}

// The newest of two opposite keys wins: W then S leaves backward alone, and releasing S does not
// bring forward back. Alt sets its bit but leaves handled as the caller had it.
void GmCamFlyKeyDown(uint32_t key, uint32_t* handled) {
    const FlyKey* k = FindFlyKey(key);
    if (!k)
        return;
    if (key == CAM_FLY_KEY_MINUS)
        s_flySpeed *= 0.75f;
    else if (key == CAM_FLY_KEY_EQUALS)
        s_flySpeed /= 0.75f;
    else
        s_flyKeys = (s_flyKeys | k->bit) & ~k->partner;
    if (key != CAM_FLY_KEY_ALT)
        *handled = 1;
}

void GmCamFlyKeyUp(uint32_t key, uint32_t* handled) {
    const FlyKey* k = FindFlyKey(key);
    if (!k)
        return;
    s_flyKeys &= ~k->bit;
    if (key != CAM_FLY_KEY_ALT)
        *handled = 1;
}

// Starts from the eye's present place, so entering does not jump. The two flags set last and the
// terrain budget are undone in OnLeave; CAM_FLAG_PERSIST is not.
CCamFly::CCamFly(CCamRig* rig) : m_position(rig->eye.current) {
    rig->flags |= CAM_FLAG_PERSIST;
    rig->targetHeight = 0.0f;
    rig->targetYaw = rig->m_persistentAngle;
    rig->targetDistance = rig->persistentDistance;
    CamRigUnwrapYaw(rig);
    rig->flags |= CAM_FLAG_NO_OBSTRUCTION | CAM_FLAG_FREE_FLIGHT;
    CamGetWorld()->SetTerrainBudget(1);
}

// The agent must be valid for the camera to run, yet its position is used just as a fallback
// start. Returns 0 with nothing changed when there is no such agent.
int CCamFly::Update(CCamRig* rig, float dt, uint32_t agent) {
    CamWorld* world = CamGetWorld();
    if (!agent || !world->AgentIsValid(agent))
        return 0;
    // Entered before the camera ever had a view: start at the agent.
    if (!Vec3IsFinite(m_position))
        m_position = world->AgentGetPos(agent);

    uint32_t keys = s_flyKeys;
    // One unit of turn speed is 0.05 degrees per second, so at scale 1 turning runs from 2.5 up to
    // 250 degrees per second.
    float turn = m_turnSpeed * CAM_FLY_TURN_UNIT * dt;
    if (keys & CAM_FLY_TURN_LEFT)
        CamRigRotateYaw(rig, turn, true);
    if (keys & CAM_FLY_TURN_RIGHT)
        CamRigRotateYaw(rig, -turn, true);
    if (keys & CAM_FLY_PITCH_UP)
        CamRigRotatePitch(rig, turn, true);
    if (keys & CAM_FLY_PITCH_DOWN)
        CamRigRotatePitch(rig, -turn, true);

    MathVec3 g;
    Vec3Sub(&g, &rig->lookAt.current, &rig->eye.current);
    // A view that is not finite yet gives a zero direction here instead of NaN.
    if (!Vec3IsFinite(g))
        g = {0.0f, 0.0f, 0.0f};
    MathNormalize3(&g);
    float step = m_speed * dt;
    if (keys & CAM_FLY_FORWARD)
        m_position = {m_position.x + g.x * step, m_position.y + g.y * step, m_position.z + g.z * step};
    if (keys & CAM_FLY_BACKWARD)
        m_position = {m_position.x - g.x * step, m_position.y - g.y * step, m_position.z - g.z * step};
    // Strafing uses the view's horizontal part turned a quarter, without normalizing it again, so
    // it slows as the view steepens: at 60 degrees of pitch it covers half a step.
    if (keys & CAM_FLY_LEFT)
        m_position = {m_position.x - g.y * step, m_position.y + g.x * step, m_position.z};
    if (keys & CAM_FLY_RIGHT)
        m_position = {m_position.x + g.y * step, m_position.y - g.x * step, m_position.z};
    // Up lowers z and down raises it, at a fifth of the step.
    if (keys & CAM_FLY_UP)
        m_position.z -= 0.2f * step;
    if (keys & CAM_FLY_DOWN)
        m_position.z += 0.2f * step;

    // Runs after the movement, so this frame used the old speeds and a new press begins at the
    // speed left from before.
    m_speed = Accelerate(m_speed, keys & CAM_FLY_MOVE_KEYS, dt);
    m_turnSpeed = Accelerate(m_turnSpeed, keys & CAM_FLY_TURN_KEYS, dt);
    CamRigSetLimits(rig, 25.0f, 900.0f);

    // Reports once per press: m_reported blocks repeats until the key's bit is seen cleared.
    if (!(keys & CAM_FLY_REPORT)) {
        m_reported = false;
    } else if (!m_reported) {
        const MathVec3& l = rig->lookAt.current;
        const MathVec3& e = rig->eye.current;
        MathVec3 d;
        Vec3Sub(&d, &l, &e);
        // Holds the squared length until MathFastSqrt replaces it in place; zero and non-finite
        // values skip the root.
        float length = Vec3LengthSq(d);
        if (length > 0.0f && std::isfinite(length))
            MathFastSqrt(&length);
        // Subtracting pi gives the bearing from the target back to the eye, then wraps it into 0
        // to 360: a view along +y is 90 - 180 = -90, shown as 270.
        float horizontal = std::atan2(d.y, d.x) - CAM_PI;
        horizontal *= CAM_RAD_TO_DEG;
        if (horizontal < 0.0f)
            horizontal += 360.0f;
        float sine = length > 0.0f ? d.z / length : 0.0f;
        // Keeps rounding in the length from pushing the ratio past 1, where asin returns NaN.
        sine = std::fmax(-1.0f, std::fmin(1.0f, sine));
        char text[256];
        StrPrintf(text, 256,
                  "TargetPos: (%.0f, %.0f, %.0f)    CameraPos: (%.0f, %0.f, %0.f)    Angle: (%.0f, %.0f)    "
                  "ViewDistance: (%.0f)    Fov: (%.0f)",
                  double(l.x), double(l.y), double(l.z), double(e.x), double(e.y), double(e.z), double(horizontal),
                  double(std::asin(sine) * CAM_RAD_TO_DEG), double(length), double(rig->fov * CAM_RAD_TO_DEG));
        world->ShowFlyReport(text);
        m_reported = true;
    }
    CamRigUpdate(rig, dt, 6.0f, m_position, {1.0f, 0.0f}, CAM_DEFAULT_FOV);
    return 1;
}

void CCamFly::OnLeave(CCamRig* rig) {
    CamGetWorld()->SetTerrainBudget(0);
    rig->flags &= ~(CAM_FLAG_NO_OBSTRUCTION | CAM_FLAG_FREE_FLIGHT);
}

// The flag is tested after CamRigInput, so a change made by that call counts. During free look the
// world's camera direction stays as it was.
void CCamFly::OnInput(CCamRig* rig, uint32_t flags, const MathVec2& delta) {
    CamRigInput(rig, flags, delta);
    if (!(rig->flags & CAM_FLAG_FREE_LOOK))
        StoreDirection(rig);
}

void CCamFly::OnWheel(CCamRig* rig, float amount) {
    CamRigOnWheel(rig, amount);
    StoreDirection(rig);
}
