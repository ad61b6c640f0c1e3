// The game camera: one process-wide camera that decides each frame where the
// eye is, where it looks and how wide it sees. Parts of the game ask for
// camera behaviour by raising or lowering one of eleven requests; a fixed
// priority turns the raised requests into the one controller that runs. The
// game view calls GmCamUpdate on every render pass and forwards its input and
// broadcasts; other windows read the view. Game thread only.
#pragma once

#include <cstdint>

#include "Base/Rtl/Math.h"

class CamWorld;
struct CCamRig;
class CCamController;

// The requests (GmCamSetMode).
enum : uint32_t {
    CAM_REQUEST_CINEMATIC = 0,
    CAM_REQUEST_ORBIT = 1,
    CAM_REQUEST_FLY = 2,
    CAM_REQUEST_WALK_STEER = 3,
    CAM_REQUEST_WALK_ALIGN = 4,
    CAM_REQUEST_5 = 5,  // kept and reported only
    CAM_REQUEST_WALK_FACE = 6,
    CAM_REQUEST_OBSERVE = 7,
    CAM_REQUEST_OBSERVE_AUTO = 8,
    CAM_REQUEST_9 = 9,  // kept and reported only
    CAM_REQUEST_SPECIAL_EFFECTS = 10,
    CAM_REQUESTS = 11,
};

// An effect on an agent as the game view reports it.
struct CamEffectRecord {
    uint32_t skillId;
    uint32_t word;
    uint32_t effectId;
};

// The free-flying camera's keys (frame key codes) and the bits they hold.
enum : uint32_t {
    CAM_FLY_KEY_ALT = 0,
    CAM_FLY_KEY_MINUS = 7,
    CAM_FLY_KEY_EQUALS = 8,
    CAM_FLY_KEY_PAGE_DOWN = 26,
    CAM_FLY_KEY_PAGE_UP = 27,
    CAM_FLY_KEY_2 = 0x32,
    CAM_FLY_KEY_A = 0x41,
    CAM_FLY_KEY_D = 0x44,
    CAM_FLY_KEY_E = 0x45,
    CAM_FLY_KEY_Q = 0x51,
    CAM_FLY_KEY_S = 0x53,
    CAM_FLY_KEY_W = 0x57,
    CAM_FLY_KEY_Z = 0x5A,
};
enum : uint32_t {
    CAM_FLY_FORWARD = 0x1,
    CAM_FLY_BACKWARD = 0x2,
    CAM_FLY_LEFT = 0x4,
    CAM_FLY_RIGHT = 0x8,
    CAM_FLY_UP = 0x10,
    CAM_FLY_DOWN = 0x20,
    CAM_FLY_REPORT = 0x40,
    CAM_FLY_TURN_LEFT = 0x80,
    CAM_FLY_TURN_RIGHT = 0x100,
    CAM_FLY_PITCH_UP = 0x200,
    CAM_FLY_PITCH_DOWN = 0x400,
};
constexpr unsigned CAM_FLY_KEY_COUNT = 13;
// The modifier flags the fly keys are registered with.
constexpr uint32_t CAM_FLY_HOTKEY_FLAGS = 4;

// The world the camera reads (null: none). The camera does not own it.
void GmCamSetWorld(CamWorld* world);

void GmCamSetMode(uint32_t mode, uint32_t flag);
uint32_t GmCamGetMode(uint32_t mode);
// Writes the three outputs only when a view was produced.
void GmCamUpdate(float elapsed, MathVec3* eye, MathVec3* lookAt, float* fov);
void GmCamGetView(MathVec3* position, MathVec3* target, float* fov);
void GmCamGetViewVector(MathVec3* vector, bool useReverse);
void GmCamReset();
void GmCamSetFocusAgent(uint32_t agentId);
void GmCamSetFocusMarker(uint32_t markerId);
void GmCamOnAgentRemoved(uint32_t agentId);
void GmCamSetTargetAgent(uint32_t agentId);
void GmCamSetReverse(bool reverse);
void GmCamAddEffect(const CamEffectRecord& record);
void GmCamRemoveEffect(uint32_t effectId);
// Server values: a magnitude, period or duration that is negative or not
// finite is refused with a log line.
void GmCamShake(float magnitude, float period, float duration);
void GmCamJitter(float magnitude, float duration);
void GmCamSetFov(float degrees);
void GmCamSetRotateSpeed(float factor);
void GmCamSetLookRate(const MathVec2& rate);
void GmCamInput(uint32_t flags, const MathVec2& delta);
void GmCamWheel(float amount);
void GmCamSetWalkDirection(const MathVec2& direction);
void GmCamSetFreeLook(bool on);
bool GmCamIsFreeLook();
void GmCamSetInvertY(bool on);
void GmCamNoteWalkInput();
void GmCamNoteMoveInput();
void GmCamNoteInteraction();
void GmCamComputeDefaultView(const MathVec2& point, float yaw, MathVec3* eye, MathVec3* lookAt);

// The free-flying camera's keys: registered as hotkeys of the frame in the
// order W, A, S, D, Q, E, 2, Z, Page Up, Page Down, Alt, minus, equals.
void GmCamRegisterFlyKeys(uint32_t frameId);
void GmCamFlyKeyDown(uint32_t key, uint32_t* handled);
void GmCamFlyKeyUp(uint32_t key, uint32_t* handled);
// The fly keys in registration order; returns how many were written.
unsigned GmCamFlyKeyList(uint32_t keys[], unsigned capacity);

// For the tests and the camera's own controllers: the kind chosen last, the
// rig, the active controller, the agent faded last and its alpha.
uint32_t GmCamGetKind();
CCamRig* GmCamGetRig();
CCamController* GmCamGetController();
uint32_t GmCamGetFadedAgent();
uint8_t GmCamGetFadeAlpha();
unsigned GmCamEffectCount();
// How many controllers the camera has created since program start.
unsigned GmCamControllersCreated();
// Everything back to program start (tests): the camera, its settings, first
// person and the fly keys.
void GmCamRestart();
