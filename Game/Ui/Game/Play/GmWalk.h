// Walking by hand: the movement key actions (forward, backward, strafes,
// turns, autorun, about-face), walking toward a held mouse button, click to
// move and the gamepad stick become movement requests of the controlled
// character. One module-wide state without a window; the game view drives
// it (its tick, its key actions and its world input) and the core actions
// walk to points through GmWalkMoveTo. What it reads of the world (the
// clock, the agent, the map under a screen point, the camera) and the
// requests it sends go through GmWalkWorld, so tests script them.
// Game thread only.
#pragma once

#include <cstdint>

#include "Base/Rtl/Math.h"
#include "Game/Char/CharReq.h"

// Movement key actions.
enum : uint32_t {
    GM_WALK_ACTION_STRAFE_LEFT = 145,
    GM_WALK_ACTION_STRAFE_RIGHT = 146,
    GM_WALK_ACTION_TURN_LEFT = 162,
    GM_WALK_ACTION_TURN_RIGHT = 163,
    GM_WALK_ACTION_BACKWARD = 172,
    GM_WALK_ACTION_FORWARD = 173,
    GM_WALK_ACTION_ABOUT_FACE = 177,
    GM_WALK_ACTION_AUTORUN = 183,
};
// Held mouse buttons.
enum : uint32_t {
    GM_WALK_BUTTON_LEFT = 0x1,
    GM_WALK_BUTTON_MIDDLE = 0x2,
    GM_WALK_BUTTON_RIGHT = 0x4,
};
// Camera modes walking switches: stick walking, the walking camera and
// walking toward the held mouse point.
enum : uint32_t {
    GM_WALK_CAMERA_STICK = 3,
    GM_WALK_CAMERA_WALKING = 4,
    GM_WALK_CAMERA_HOLD = 6,
};
// A direction move leads this far ahead; a walk toward a destination nearer
// than GM_WALK_RESEND_DISTANCE is sent again every update.
constexpr float GM_WALK_LEAD = 768.0f;
constexpr float GM_WALK_RESEND_DISTANCE = 256.0f;
constexpr float GM_WALK_ABOUT_FACE_STEP = 2.0f;
constexpr uint32_t GM_WALK_DOUBLE_TAP_MS = 200;
constexpr uint32_t GM_WALK_HOLD_START_MS = 750, GM_WALK_HOLD_REAIM_MS = 100;
constexpr uint32_t GM_WALK_ABOUT_FACE_CAMERA_MS = 500;
// The plane of lastSent after a direction move.
constexpr uint32_t GM_WALK_PLANE_DIRECTION = 0xFFFFFFFF;

struct GmWalkWorld {
    uint32_t (*nowMs)() = nullptr;
    // The player's agent (0: none) and whether an agent is still there.
    uint32_t (*playerAgent)(uint32_t player) = nullptr;
    bool (*agentValid)(uint32_t agent) = nullptr;
    // The agent's point; false without one.
    bool (*agentPoint)(uint32_t agent, CharPoint* point) = nullptr;
    // The agent's move vector is zero (it is not being carried along).
    bool (*agentStill)(uint32_t agent) = nullptr;
    // A screen point cast into the map: its hit point and plane; false on a
    // miss.
    bool (*castScreenPoint)(MathVec2 point, CharPoint* hit) = nullptr;
    // A location point of the current map (kind 1) by index.
    bool (*mapLocationPoint)(uint32_t index, MathVec2* point) = nullptr;
    // The controlled character: its facing, its busy flag and the requests.
    MathVec2 (*facing)() = nullptr;
    bool (*isMoving)() = nullptr;
    void (*setFacing)(MathVec2 direction) = nullptr;
    void (*moveDirection)(MathVec2 unit, float distance, float forward, float strafe, bool send) = nullptr;
    void (*moveToPoint)(const CharPoint& point) = nullptr;
    void (*setTurnRate)(float rate) = nullptr;
    void (*moveStop)() = nullptr;
    void (*goToPoint)(const CharPoint& point) = nullptr;
    // The camera.
    void (*cameraMode)(uint32_t mode, bool on) = nullptr;
    MathVec3 (*cameraViewVector)() = nullptr;
    bool (*cameraKeyFlag)() = nullptr;
    void (*cameraResetTurnFollow)() = nullptr;
    void (*cameraStick)(MathVec2 stick) = nullptr;
    // The selection: the target cursor at a clicked point, the stick's
    // direction in the world (zero: none).
    void (*showTargetCursor)(const CharPoint& point) = nullptr;
    void (*selectionStick)(MathVec2 direction) = nullptr;
    // Whether a key bound to the action is still down.
    bool (*actionKeyHeld)(uint32_t action) = nullptr;
    // The gamepad's stick value backward beyond which autorun ends.
    float autorunCancel = 0.5f;
};
void GmWalkSetWorld(const GmWalkWorld& world);

void GmWalkUpdate(float elapsed);
void GmWalkOnActionDown(uint32_t action, bool* handled);
void GmWalkOnActionUp(uint32_t action, bool* handled);
void GmWalkSetDoubleTap(bool on);
void GmWalkSetStick(MathVec2 stick);
// The left button alone went down at a screen point.
void GmWalkOnMouseDown(MathVec2 point);
// The left button went down while others are held.
void GmWalkOnMouseDownOther();
void GmWalkOnMouseMove(MathVec2 point);
void GmWalkOnMouseUp();
void GmWalkSetMouseButtons(uint32_t buttons, bool force);
void GmWalkRegisterHotkeys(uint32_t frame);
// Another movement takes over the character (following, an interaction).
void GmWalkSuspend();
void GmWalkMoveTo(const CharPoint& destination);
void GmWalkGoToScreenPoint(MathVec2 point);
void GmWalkGoToMapPoint(uint32_t locationIndex);
void GmWalkStopAutorun();
void GmWalkSetPlayer(uint32_t player);
void GmWalkShutdown();
void GmWalkReset();

// What tests read of the state.
struct GmWalkView {
    bool autorun, forward, backward;
    bool walkCamera, holdWalk, stickMode, suspended;
    float turnTime;
    CharPoint lastSent;
    uint32_t player;
};
GmWalkView GmWalkGetView();
