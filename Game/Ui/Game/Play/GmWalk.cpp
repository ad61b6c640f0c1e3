// Walking by hand (see GmWalk.h).
#include "Game/Ui/Game/Play/GmWalk.h"

#include <cmath>
#include <limits>

#include "Engine/Frame/FrameInput.h"

namespace {

// Turns held keys, mouse buttons and the gamepad stick into movement requests sent through the
// callbacks of s_world. The input handlers mostly change the state s, and GmWalkUpdate reads it on
// a tick and picks one source in order: a held left button, a pending about-face, the stick, then
// the keys. Directions, points and turn rates are compared with the last ones sent, and repeats
// are dropped. Another movement can suspend walking: updates then still follow the keys but send
// nothing for them until new input clears the flag. Nothing is sent before both GmWalkSetWorld and
// GmWalkSetPlayer have been called.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kTurnRadiansPerSecond = 2.0943952f;  // 120 degrees
constexpr float kHalfPi = 1.57079633f;
// Squared drifts of the walking direction from the one last sent that send
// it again: a large one soon after a send, a small one later.
constexpr float kDriftSoon = 0.268f, kDriftLate = 0.0003f;
// The last two are compared with "greater than", so steering waits at least 50 ms and the stick
// 100 ms.
constexpr uint32_t kDriftSoonMs = 250, kDriftLateMs = 500, kSteerMs = 49, kStickMs = 99;

// Double-tap windows: the time a first press opened them (0: closed).
enum : unsigned { kSlotForward = 1, kSlotBackward = 2, kKeyStates = 7 };

enum : uint32_t { kFlagDoubleTap = 0x1, kFlagSuspended = 0x2 };

// The times in here use 0 for "not running", and the last* fields hold what the previous update
// saw or sent, so that changes can be told from held input.
struct WalkState {
    MathVec2 stick = {0, 0};
    CharPoint lastSent = {0, 0, 0, 0};
    MathVec2 mouse = {0, 0};
    uint32_t flags = 0;
    bool aboutFacePending = false;
    uint32_t aboutFaceTime = 0;
    bool autorun = false, forward = false, backward = false;
    bool strafeLeft = false, strafeRight = false, turnLeft = false, turnRight = false;
    uint32_t keyStates[kKeyStates] = {};
    float turnTime = 0;
    bool walkCamera = false, stickMode = false, holdWalk = false;
    uint32_t stickSent = 0;
    float lastTurn = 0;
    uint32_t lastMoveSent = 0;
    uint32_t mouseButtons = 0;
    uint32_t mouseDownTime = 0;
    uint32_t player = 0;
    float lastForward = 0, lastStrafe = 0, lastTurnRate = 0;
};
WalkState s;
GmWalkWorld s_world;

uint32_t Now() {
    return s_world.nowMs ? s_world.nowMs() : 0;
}
// A start time of 0 would read as "not running", so a clock that stands at 0 is stored as 1.
uint32_t NowNonZero() {
    const uint32_t now = Now();
    return now ? now : 1;
}
bool Suspended() {
    return s.flags & kFlagSuspended;
}
void Unsuspend() {
    s.flags &= ~kFlagSuspended;
}

// Returns 0 unless the agent is confirmed by agentValid; a missing callback counts as no agent.
uint32_t PlayerAgent() {
    if (!s.player || !s_world.playerAgent)
        return 0;
    const uint32_t agent = s_world.playerAgent(s.player);
    return agent && s_world.agentValid && s_world.agentValid(agent) ? agent : 0;
}
bool Position(CharPoint* point) {
    const uint32_t agent = PlayerAgent();
    return agent && s_world.agentPoint && s_world.agentPoint(agent, point);
}

// Returns a zero vector for input too short to have a direction or not finite; callers test for
// zero as "no direction". The negated comparison also catches NaN.
MathVec2 Normalized(MathVec2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (!(length > 1e-6f) || !std::isfinite(length))
        return {0, 0};
    return {v.x / length, v.y / length};
}
float LengthSquared(MathVec2 v) {
    return v.x * v.x + v.y * v.y;
}

// The camera's view flattened to the ground. It is +y without a callback and zero when the camera
// looks straight down.
MathVec2 ViewDirection() {
    const MathVec3 v = s_world.cameraViewVector ? s_world.cameraViewVector() : MathVec3{0, 1, 0};
    return Normalized({v.x, v.y});
}
bool CameraKeyFlag() {
    return s_world.cameraKeyFlag && s_world.cameraKeyFlag();
}
void CameraMode(uint32_t mode, bool on) {
    if (s_world.cameraMode)
        s_world.cameraMode(mode, on);
}
void SetFacing(MathVec2 direction) {
    if (s_world.setFacing)
        s_world.setFacing(direction);
}
bool Cast(MathVec2 point, CharPoint* hit) {
    return s_world.castScreenPoint && s_world.castScreenPoint(point, hit);
}

// Sending. A direction move stores its destination with the direction
// plane, so the same destination is not sent twice.
bool SendDirection(MathVec2 direction, float distance, float forward, float strafe, bool force) {
    CharPoint position;
    if (!Position(&position))
        return false;
    const MathVec2 unit = Normalized(direction);
    if (unit.x == 0 && unit.y == 0)
        return false;
    const float x = position.x + unit.x * distance, y = position.y + unit.y * distance;
    if (x == s.lastSent.x && y == s.lastSent.y && s.lastSent.plane == GM_WALK_PLANE_DIRECTION)
        return false;
    // Only a forced move is remembered. An unforced one leaves lastSent alone, so Drift keeps
    // measuring against the last destination that was really sent.
    if (force)
        s.lastSent = {x, y, GM_WALK_PLANE_DIRECTION, 0};
    if (s_world.moveDirection)
        s_world.moveDirection(unit, distance, forward, strafe, force);
    return true;
}

void SendPoint(const CharPoint& destination) {
    if (destination.x == s.lastSent.x && destination.y == s.lastSent.y && destination.plane == s.lastSent.plane)
        return;
    s.lastSent = destination;
    if (s_world.moveToPoint)
        s_world.moveToPoint(destination);
}

bool SendTurn(float value) {
    if (value == s.lastTurn)
        return false;
    s.lastTurn = value;
    if (s_world.setTurnRate)
        s_world.setTurnRate(value);
    return true;
}

// The infinite destination equals no real one, so the next move goes out even if it repeats the
// one before the stop. Drift then normalizes an infinite vector to zero and gives 1 for any unit
// direction.
void SendStop() {
    s.lastSent = {kInf, kInf, 0, 0};
    if (s_world.moveStop)
        s_world.moveStop();
}

// Does nothing unless a hold walk is on, so callers may call it on any release or button change
// without sending a stray stop.
void EndHoldWalk() {
    if (!s.holdWalk)
        return;
    SetFacing(ViewDirection());
    CameraMode(GM_WALK_CAMERA_HOLD, false);
    s.holdWalk = false;
    SendStop();
}

// Double-tap windows close by themselves after GM_WALK_DOUBLE_TAP_MS.
bool WindowOpen(unsigned slot) {
    const uint32_t opened = s.keyStates[slot];
    // The unsigned difference stays right when the clock wraps: opened at 0xFFFFFFF0 and read at
    // 0x10 gives 32 ms. At exactly 200 ms the window is closed.
    return opened && Now() - opened < GM_WALK_DOUBLE_TAP_MS;
}

// Only marks the turn; the next GmWalkUpdate carries it out. It is ignored while a mouse button is
// held. The stored time keeps the walking camera on for a while after the turn.
void AboutFace() {
    s.keyStates[kSlotBackward] = 0;
    if (s.mouseButtons)
        return;
    s.aboutFacePending = true;
    s.aboutFaceTime = NowNonZero();
}

// The second press of a double tap closes the window, so a third quick press counts as a first one
// and goes back from autorun to plain walking.
void OnForward() {
    if (s.flags & kFlagDoubleTap) {
        if (WindowOpen(kSlotForward)) {
            s.keyStates[kSlotForward] = 0;
            s.autorun = true;
            s.forward = false;
        } else {
            s.keyStates[kSlotForward] = NowNonZero();
            s.forward = true;
            s.autorun = false;
        }
    } else {
        s.forward = true;
        s.autorun = false;
    }
    s.backward = false;
}

// The second press of a double tap returns before the backward flag is set, so the character turns
// around and does not walk backward.
void OnBackward() {
    if (s.flags & kFlagDoubleTap) {
        if (WindowOpen(kSlotBackward)) {
            AboutFace();
            return;
        }
        s.keyStates[kSlotBackward] = NowNonZero();
    }
    s.backward = true;
    s.autorun = false;
    s.forward = false;
}

// The drift of a walking direction from the way to the last destination.
float Drift(MathVec2 direction, const CharPoint& position) {
    const MathVec2 toLast = Normalized({s.lastSent.x - position.x, s.lastSent.y - position.y});
    const MathVec2 unit = Normalized(direction);
    // For unit vectors this is 2 - 2cos(angle): kDriftSoon is about 30 degrees and kDriftLate
    // about 1 degree.
    return LengthSquared({unit.x - toLast.x, unit.y - toLast.y});
}

// The keys' part of an update; returns whether the character moves.
bool UpdateKeys(float elapsed, uint32_t agent, CharPoint position, MathVec2 facing) {
    const bool suspended = Suspended();
    const uint32_t now = Now();
    // Autorun, the forward key and both buttons together count once, so forward is 1, 0 or -1;
    // backward held against any of them gives 0.
    float forward = float(s.autorun || s.forward ||
                          (s.mouseButtons & (GM_WALK_BUTTON_LEFT | GM_WALK_BUTTON_RIGHT)) ==
                              (GM_WALK_BUTTON_LEFT | GM_WALK_BUTTON_RIGHT)) -
                    float(s.backward);
    float strafe = float(s.strafeRight) - float(s.strafeLeft);
    float turn = 0;
    // Input in the previous update keeps this one going after the last key is released, so that
    // the stop gets sent.
    const bool hadInput = s.lastForward != 0 || s.lastStrafe != 0 || s.lastTurnRate != 0;
    const bool mouseLook = (s.mouseButtons & GM_WALK_BUTTON_RIGHT) && !CameraKeyFlag();
    if (mouseLook) {
        // The right button turns the camera; the turn keys strafe.
        strafe += float(s.turnRight) - float(s.turnLeft);
        // Strafe right and turn right held together add up to 2 and are cut to 1.
        strafe = std::fmax(-1.0f, std::fmin(1.0f, strafe));
    } else {
        // Turn keys count while walking or while standing. A character moved by something else,
        // with no walking key down, is not turned.
        const bool standing = (!s_world.agentStill || s_world.agentStill(agent)) &&
                              !(s_world.isMoving && s_world.isMoving());
        if (forward != 0 || strafe != 0 || standing)
            turn = float(s.turnLeft) - float(s.turnRight);
        else if (!hadInput)
            return false;
    }
    // Without input now or before, nothing is sent, so an idle keyboard does not stop a movement
    // started elsewhere.
    if (forward == 0 && strafe == 0 && turn == 0 && !hadInput)
        return false;
    if (turn != 0 && s.lastTurnRate == 0 && s_world.cameraResetTurnFollow)
        s_world.cameraResetTurnFollow();
    const bool moving = forward != 0 || strafe != 0 || turn != 0;
    // The character snaps to the view only when it starts to move: UpdateWalkingCamera sets
    // walkCamera after this, and later updates keep the facing the turn keys build up. As an
    // about-face also holds walkCamera, a walk begun within its 500 ms keeps the turned facing.
    if (!suspended && (forward != 0 || strafe != 0) && !s.walkCamera && !CameraKeyFlag()) {
        const MathVec2 view = ViewDirection();
        if (view.x != 0 || view.y != 0) {
            SetFacing(view);
            facing = view;
        }
    }
    if (turn == 0) {
        s.turnTime = 0;
    } else if (forward == 0 && strafe == 0) {
        // Infinity skips the slow start below, and adding elapsed leaves it infinite, so a turn
        // begun in place stays at full speed when walking starts during it.
        s.turnTime = kInf;
    } else {
        // A turn while walking starts slow and gathers speed.
        if (s.turnTime < 0.5f)
            turn *= 0.425f;
        else if (s.turnTime < 0.75f)
            turn *= 0.565f;
        else if (s.turnTime < 1.0f)
            turn *= 0.752f;
        // Added after the rate is chosen, so an update turns at the rate for the time before it.
        s.turnTime += elapsed;
    }
    if (!suspended && turn != 0) {
        // A left turn is positive and raises the angle. At full rate 0.1 s turns 12 degrees, at
        // the first slowed rate 5.1.
        const float angle = std::atan2(facing.y, facing.x) + turn * elapsed * kTurnRadiansPerSecond;
        facing = {std::cos(angle), std::sin(angle)};
        SetFacing(facing);
    }
    const MathVec2 fwd = {facing.x * forward, facing.y * forward};
    // The facing rotated a quarter turn clockwise: facing (0, 1) with strafe 1 gives (1, 0).
    const MathVec2 side = {facing.y * strafe, -facing.x * strafe};
    // Forward with a strafe weighs forward double: facing (0, 1) and strafing right gives (1, 2)
    // normalized, about 27 degrees off the facing. Backward with a strafe goes at 45 degrees.
    MathVec2 direction;
    if (strafe == 0)
        direction = fwd;
    else if (forward == 0)
        direction = side;
    else if (forward > 0)
        direction = Normalized({2 * fwd.x + side.x, 2 * fwd.y + side.y});
    else
        direction = Normalized({fwd.x + side.x, fwd.y + side.y});

    if (!suspended) {
        const bool turnChanged = turn != s.lastTurn;
        const bool walks = forward != 0 || strafe != 0;
        const uint32_t sinceSent = now - s.lastMoveSent;
        bool sent = false;
        // Holds while the input is the same, or only a turn began or changed its rate. The end of
        // a turn goes to the other branch, which sends a stop if the character is not walking.
        if (forward == s.lastForward && strafe == s.lastStrafe && (s.lastTurnRate == 0 || turn != 0)) {
            if (!walks) {
                sent = SendTurn(turn);
            } else if (turnChanged) {
                SendTurn(turn);
                // The facing changes with the turn, so a new rate goes out together with the new
                // direction.
                SendDirection(direction, GM_WALK_LEAD, forward, strafe, true);
                sent = true;
            } else {
                const float dx = s.lastSent.x - position.x, dy = s.lastSent.y - position.y;
                const float drift = Drift(direction, position);
                // A sent destination lies 768 units ahead, so on a straight walk it is renewed
                // after a little more than 512 units, before the character can reach it.
                const bool near = dx * dx + dy * dy < GM_WALK_RESEND_DISTANCE * GM_WALK_RESEND_DISTANCE;
                const bool drifted = (sinceSent >= kDriftSoonMs && sinceSent < kDriftLateMs && drift >= kDriftSoon) ||
                                     (sinceSent >= kDriftLateMs && drift >= kDriftLate);
                if (near || drifted)
                    sent = SendDirection(direction, GM_WALK_LEAD, forward, strafe, true);
            }
        } else {
            SendTurn(turn);
            if (!walks)
                SendStop();
            else
                SendDirection(direction, GM_WALK_LEAD, forward, strafe, true);
            sent = true;
        }
        if (!sent && walks && sinceSent > kSteerMs && Drift(direction, position) >= kDriftLate) {
            // Only the local prediction is steered.
            sent = SendDirection(direction, GM_WALK_LEAD, forward, strafe, false);
        }
        if (sent)
            s.lastMoveSent = now;
    }
    // Kept even while suspended, so a key released during another movement is not taken for a
    // change later and sends no stop. GmWalkSuspend and GmWalkOnMouseDown rely on this.
    s.lastForward = forward;
    s.lastStrafe = strafe;
    s.lastTurnRate = turn;
    return moving;
}

// The stick's part of an update.
void UpdateStick() {
    const bool zero = s.stick.x == 0 && s.stick.y == 0;
    const uint32_t now = Now();
    // The first push is sent at once because stickSent is 0; later ones wait for the interval.
    if (!Suspended() && !zero && (s.stickSent == 0 || now - s.stickSent > kStickMs)) {
        const MathVec2 view = ViewDirection();
        // Stick up is 90 degrees, so taking off a quarter turn makes up mean "along the view".
        // With the view at +y, stick right gives -90 + 90 = 0 degrees, which is +x.
        const float angle = std::atan2(s.stick.y, s.stick.x) - kHalfPi + std::atan2(view.y, view.x);
        if (SendDirection({std::cos(angle), std::sin(angle)}, GM_WALK_LEAD, 1, 0, true))
            s.lastMoveSent = now;
        s.stickSent = NowNonZero();
    }
    if (!s.stickMode) {
        CameraMode(GM_WALK_CAMERA_STICK, true);
        s.stickMode = true;
    } else if (zero) {
        // A zero stick gets here only in stick mode, so this is the release: face the view, give
        // the camera back and stop. Clearing stickSent lets the next push go out without waiting.
        SetFacing(ViewDirection());
        CameraMode(GM_WALK_CAMERA_STICK, false);
        SendStop();
        s.stickMode = false;
        s.stickSent = 0;
    }
}

// The camera is told only of changes. An about-face counts as walking for 500 ms, though its step
// needs no key held.
void UpdateWalkingCamera(bool moving) {
    bool walking = moving;
    if (s.aboutFaceTime) {
        if (Now() - s.aboutFaceTime < GM_WALK_ABOUT_FACE_CAMERA_MS)
            walking = true;
        else
            s.aboutFaceTime = 0;
    }
    if (walking != s.walkCamera) {
        CameraMode(GM_WALK_CAMERA_WALKING, walking);
        s.walkCamera = walking;
    }
}

// Actions with an opposite: releasing one gives the other back when a key
// of the other is still down.
bool* KeyFlag(uint32_t action, uint32_t* opposite) {
    // Returns the flag a held key drives and names its opposite. Every opposite is itself a case
    // here, which lets GmWalkOnActionUp use the second lookup without a null check.
    switch (action) {
    case GM_WALK_ACTION_STRAFE_LEFT:
        *opposite = GM_WALK_ACTION_STRAFE_RIGHT;
        return &s.strafeLeft;
    case GM_WALK_ACTION_STRAFE_RIGHT:
        *opposite = GM_WALK_ACTION_STRAFE_LEFT;
        return &s.strafeRight;
    case GM_WALK_ACTION_TURN_LEFT:
        *opposite = GM_WALK_ACTION_TURN_RIGHT;
        return &s.turnLeft;
    case GM_WALK_ACTION_TURN_RIGHT:
        *opposite = GM_WALK_ACTION_TURN_LEFT;
        return &s.turnRight;
    case GM_WALK_ACTION_BACKWARD:
        *opposite = GM_WALK_ACTION_FORWARD;
        return &s.backward;
    case GM_WALK_ACTION_FORWARD:
        *opposite = GM_WALK_ACTION_BACKWARD;
        return &s.forward;
    // Autorun and about-face act on the press alone and have no flag, so their release is reported
    // as not handled.
    default:
        return nullptr;
    }
}

}  // namespace

void GmWalkSetWorld(const GmWalkWorld& world) {
    s_world = world;
}

void GmWalkUpdate(float elapsed) {
    // A bad time step would spoil the facing angle and turnTime, so it counts as no time passed.
    if (!std::isfinite(elapsed) || elapsed < 0)
        elapsed = 0;
    const uint32_t agent = PlayerAgent();
    CharPoint position;
    if (!agent || !Position(&position))
        return;
    MathVec2 facing = s_world.facing ? s_world.facing() : MathVec2{0, 0};
    const uint32_t now = Now();
    bool moving = false;
    // The left button must be held alone; a second button turns this off. A zero mouseDownTime
    // also keeps it from starting.
    if (s.mouseButtons == GM_WALK_BUTTON_LEFT && s.mouseDownTime) {
        const uint32_t held = now - s.mouseDownTime;
        // The first aim comes 750 ms after the press. From then on mouseDownTime is restarted at
        // each aim, so the next follows 100 ms later.
        if (held >= GM_WALK_HOLD_START_MS || (held >= GM_WALK_HOLD_REAIM_MS && s.holdWalk)) {
            CharPoint hit;
            // On a miss the hold walk still goes on, and the next aim tries again.
            if (!Suspended() && Cast(s.mouse, &hit) &&
                SendDirection({hit.x - position.x, hit.y - position.y}, GM_WALK_LEAD, 1, 0, true))
                s.lastMoveSent = now;
            if (!s.holdWalk)
                CameraMode(GM_WALK_CAMERA_HOLD, true);
            s.holdWalk = true;
            s.mouseDownTime = NowNonZero();
            UpdateWalkingCamera(false);
            return;
        }
    }
    if (s.aboutFacePending) {
        s.aboutFacePending = false;
        const MathVec2 view = ViewDirection();
        const MathVec2 back = {-view.x, -view.y};
        // The turn is ended first, so that the character does not keep turning after the short
        // step that faces it away from the camera.
        SendTurn(0);
        SendDirection(back, GM_WALK_ABOUT_FACE_STEP, 1, 0, true);
        SetFacing(back);
        s.lastMoveSent = now;
    } else if (s.stickMode || s.stick.x != 0 || s.stick.y != 0) {
        UpdateStick();
    } else {
        moving = UpdateKeys(elapsed, agent, position, facing);
    }
    UpdateWalkingCamera(moving);
}

void GmWalkOnActionDown(uint32_t action, bool* handled) {
    bool mine = true;
    switch (action) {
    case GM_WALK_ACTION_STRAFE_LEFT:
        // The later press of a pair wins; the earlier key's flag comes back in GmWalkOnActionUp if
        // that key is still down.
        s.strafeLeft = true, s.strafeRight = false;
        break;
    case GM_WALK_ACTION_STRAFE_RIGHT:
        s.strafeRight = true, s.strafeLeft = false;
        break;
    case GM_WALK_ACTION_TURN_LEFT:
        s.turnLeft = true, s.turnRight = false;
        break;
    case GM_WALK_ACTION_TURN_RIGHT:
        s.turnRight = true, s.turnLeft = false;
        break;
    case GM_WALK_ACTION_FORWARD:
        OnForward();
        break;
    case GM_WALK_ACTION_BACKWARD:
        OnBackward();
        break;
    case GM_WALK_ACTION_ABOUT_FACE:
        AboutFace();
        break;
    case GM_WALK_ACTION_AUTORUN:
        s.backward = s.forward = false;
        s.autorun = !s.autorun;
        break;
    default:
        mine = false;
        break;
    }
    // Any movement key takes the character back from another movement; a key that is not ours
    // leaves the suspension alone.
    if (mine)
        Unsuspend();
    if (handled)
        *handled = mine;
}

// A release clears its own flag and sets the opposite one from the real state of its keys, so
// holding right, tapping left and letting go turns right again. It does not end a suspension.
void GmWalkOnActionUp(uint32_t action, bool* handled) {
    uint32_t opposite = 0;
    bool* flag = KeyFlag(action, &opposite);
    if (handled)
        *handled = flag != nullptr;
    if (!flag)
        return;
    *flag = false;
    uint32_t other = 0;
    bool* otherFlag = KeyFlag(opposite, &other);
    *otherFlag = s_world.actionKeyHeld && s_world.actionKeyHeld(opposite);
}

void GmWalkSetDoubleTap(bool on) {
    if (on) {
        s.flags |= kFlagDoubleTap;
    } else {
        s.flags &= ~kFlagDoubleTap;
        // Open windows are closed too, so a press from before cannot pair with one made after
        // double tap is turned on again.
        for (uint32_t& slot : s.keyStates)
            slot = 0;
    }
}

// Stores the stick for the next update, but tells the selection at once. Values that are not
// finite count as a released stick.
void GmWalkSetStick(MathVec2 stick) {
    if (!std::isfinite(stick.x) || !std::isfinite(stick.y))
        stick = {0, 0};
    Unsuspend();
    s.stick = stick;
    // With the default limit of 0.5, a stick pulled back to -0.6 ends autorun and one at -0.4 does
    // not.
    if (stick.y < -s_world.autorunCancel)
        s.autorun = false;
    if (s.stickMode && s_world.cameraStick)
        s_world.cameraStick(stick);
    if (s_world.selectionStick) {
        MathVec2 direction = {0, 0};
        if (stick.x != 0 || stick.y != 0) {
            const MathVec2 view = ViewDirection();
            const float angle = std::atan2(stick.y, stick.x) - kHalfPi + std::atan2(view.y, view.x);
            direction = {std::cos(angle), std::sin(angle)};
        }
        s_world.selectionStick(direction);
    }
}

void GmWalkOnMouseDown(MathVec2 point) {
    if (!s.player)
        return;
    // The suspended update takes in the end of autorun without sending it. Otherwise the next
    // update would see forward drop from 1 to 0 and send a stop, cancelling the walk to the
    // clicked point.
    s.flags |= kFlagSuspended;
    s.autorun = false;
    GmWalkUpdate(0);
    Unsuspend();
    s.mouseButtons |= GM_WALK_BUTTON_LEFT;
    s.mouse = point;
    s.mouseDownTime = NowNonZero();
    s.aboutFacePending = false;
    s.aboutFaceTime = 0;
    CharPoint hit;
    // The button is already recorded as held, so a click that misses the map can still become a
    // hold walk.
    if (!Cast(point, &hit))
        return;
    if (s_world.showTargetCursor)
        s_world.showTargetCursor(hit);
    SendPoint(hit);
}

void GmWalkOnMouseDownOther() {
    if (!s.player)
        return;
    Unsuspend();
    s.mouseButtons |= GM_WALK_BUTTON_LEFT;
    s.mouse = {0, 0};
    // With no start time the press cannot become a hold walk until the mouse moves, when
    // GmWalkOnMouseMove starts the clock.
    s.mouseDownTime = 0;
    s.aboutFacePending = false;
    s.aboutFaceTime = 0;
    s.autorun = false;
}

void GmWalkOnMouseMove(MathVec2 point) {
    // Tiny movements are ignored, so a still mouse neither ends autorun nor lifts a suspension.
    if (LengthSquared({point.x - s.mouse.x, point.y - s.mouse.y}) < 0.001f)
        return;
    s.mouse = point;
    if (!(s.mouseButtons & GM_WALK_BUTTON_LEFT))
        return;
    if (!s.mouseDownTime)
        s.mouseDownTime = NowNonZero();
    Unsuspend();
    s.autorun = false;
}

void GmWalkOnMouseUp() {
    s.mouseButtons &= ~GM_WALK_BUTTON_LEFT;
    s.mouse = {0, 0};
    s.mouseDownTime = 0;
    // EndHoldWalk sends a stop, which would cut short the movement that suspended walking.
    if (!Suspended())
        EndHoldWalk();
}

void GmWalkSetMouseButtons(uint32_t buttons, bool force) {
    // The left bit comes only from the mouse down and up handlers; the one in buttons is ignored.
    s.mouseButtons = (s.mouseButtons & GM_WALK_BUTTON_LEFT) | (buttons & (GM_WALK_BUTTON_MIDDLE | GM_WALK_BUTTON_RIGHT));
    if (force)
        Unsuspend();
    else if (Suspended())
        return;
    if (s.mouseButtons & (GM_WALK_BUTTON_MIDDLE | GM_WALK_BUTTON_RIGHT))
        EndHoldWalk();
}

void GmWalkRegisterHotkeys(uint32_t frame) {
    static const uint32_t kActions[] = {
        GM_WALK_ACTION_STRAFE_LEFT, GM_WALK_ACTION_STRAFE_RIGHT, GM_WALK_ACTION_TURN_LEFT,
        GM_WALK_ACTION_TURN_RIGHT,  GM_WALK_ACTION_BACKWARD,     GM_WALK_ACTION_ABOUT_FACE,
        GM_WALK_ACTION_FORWARD,     GM_WALK_ACTION_AUTORUN,
    };
    // These are the actions GmWalkOnActionDown handles; a new one needs an entry in both places.
    for (const uint32_t action : kActions)
        FrameRegisterHotkey(frame, action, 4);
}

void GmWalkSuspend() {
    s.flags |= kFlagSuspended;
    s.autorun = false;
    // Takes in the end of autorun while the flag is set, so no stop follows the other movement's
    // own request.
    GmWalkUpdate(0);
}

void GmWalkMoveTo(const CharPoint& destination) {
    if (!s.player)
        return;
    // Suspending comes first, so the keys' last state is settled before the destination goes out.
    // Walking stays suspended until new input.
    GmWalkSuspend();
    SendPoint(destination);
}

void GmWalkGoToScreenPoint(MathVec2 point) {
    if (!s.player)
        return;
    CharPoint hit;
    // This request goes past lastSent, so asking for the same point twice sends it twice.
    if (Cast(point, &hit) && s_world.goToPoint)
        s_world.goToPoint(CharPoint{hit.x, hit.y, hit.plane, 0});
}

void GmWalkGoToMapPoint(uint32_t locationIndex) {
    if (!s.player)
        return;
    MathVec2 point;
    // A map location has no plane of its own, so plane 0 is passed.
    if (s_world.mapLocationPoint && s_world.mapLocationPoint(locationIndex, &point) && s_world.goToPoint)
        s_world.goToPoint(CharPoint{point.x, point.y, 0, 0});
}

void GmWalkStopAutorun() {
    s.autorun = false;
}

// Held input of the former player is dropped, while the flags, and with them the double-tap
// setting, stay.
void GmWalkSetPlayer(uint32_t player) {
    GmWalkReset();
    s.player = player;
}

// Unlike GmWalkReset it also clears the flags, so double tap has to be turned on again afterwards.
void GmWalkShutdown() {
    GmWalkReset();
    s.flags = 0;
    s.player = 0;
}

// Drops held input and leaves the camera modes that are on, but sends no stop. The last sent
// destination and last seen input stay.
void GmWalkReset() {
    s.autorun = s.forward = s.backward = false;
    s.strafeLeft = s.strafeRight = s.turnLeft = s.turnRight = false;
    for (uint32_t& slot : s.keyStates)
        slot = 0;
    s.aboutFacePending = false;
    s.aboutFaceTime = 0;
    s.mouse = {0, 0};
    s.mouseButtons = 0;
    s.mouseDownTime = 0;
    s.stick = {0, 0};
    s.stickSent = 0;
    if (s.walkCamera)
        CameraMode(GM_WALK_CAMERA_WALKING, false);
    if (s.holdWalk)
        CameraMode(GM_WALK_CAMERA_HOLD, false);
    if (s.stickMode)
        CameraMode(GM_WALK_CAMERA_STICK, false);
    s.walkCamera = s.holdWalk = s.stickMode = false;
}

GmWalkView GmWalkGetView() {
    return {s.autorun, s.forward, s.backward, s.walkCamera, s.holdWalk, s.stickMode, Suspended(),
            s.turnTime, s.lastSent, s.player};
}
