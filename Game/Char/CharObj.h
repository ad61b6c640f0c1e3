// The character object module: for every character agent, its visible
// equipment, class override and event values, and for the character the
// player controls the client side of walking: the facing the player wants,
// a short path of knots handed to the agent system one at a time, turning,
// and the two timers that keep the server informed of the facing (message
// 0x40). The agent system, the map's path planner and the agent view are
// reached through CharAgentApi, so the module runs (and is tested) without
// them. Game thread only.
#pragma once

#include <cstdint>

#include "Game/Char/CharObject.h"
#include "Game/Char/CharReq.h"

enum : uint32_t {
    CHAR_OBJ_FLAG_LOCKED = 0x1,       // movement lock (character event 8)
    CHAR_OBJ_FLAG_CONTROLLED = 0x2,   // FLAG_CONTROLLED
    CHAR_OBJ_FLAG_TURNING = 0x4,      // turning allowed
    CHAR_OBJ_FLAG_RECORD_A = 0x8,     // from the non-player record
    CHAR_OBJ_FLAG_RECORD_B = 0x10,    // from the non-player record
    CHAR_OBJ_FLAG_NEVER_TURNS = 0x20,
    CHAR_OBJ_FLAG_PARTY = 0x40,       // a party's character on a game map
};

enum : uint32_t {
    CHAR_OBJ_TIMER_TURN = 0x1,
    CHAR_OBJ_TIMER_FACING = 0x2,
};

constexpr uint32_t CHAR_CLASS_MONSTER_BASE = 0x20000000;
constexpr uint32_t CHAR_CLASS_PLAYER_BASE = 0x30000000;
constexpr uint32_t CHAR_STATUS_HELD = 0x100;
constexpr float CHAR_TURN_RATE = 2.0943952f;  // radians per second (2π/3)
constexpr uint32_t CHAR_TURN_REFRESH_MS = 250;
constexpr uint32_t CHAR_FACING_SYNC_MS = 100;
constexpr uint32_t CHAR_FACING_SYNC_WINDOW_MS = 2000;
constexpr unsigned CHAR_PLAN_KNOTS = 9;

enum : uint32_t {
    CHAR_MSG_CONTROL_CHANGED = 0x10000013,  // no data
    CHAR_MSG_CONTROLLED_PLAYER = 0x10000021,  // data word: the own player number
    CHAR_MSG_BUNDLE_TAKEN = 0x10000031,   // CharMsgAgentItem
    CHAR_MSG_BUNDLE_DROPPED = 0x10000032,  // {agent}
    CHAR_MSG_CONTROLLED_STOPPED = 0x1000004f,  // no data
};

struct CharMsgAgentItem {
    uint32_t agent;
    uint32_t item;
};

// What the module needs of the agent system, the map and the agent view;
// any hook may be null, and then its answer is "none" (no agent, no path).
struct CharAgentApi {
    uint32_t (*syncTime)() = nullptr;  // the agent system's sync milliseconds
    bool (*isValid)(uint32_t agent) = nullptr;
    bool (*getPos)(uint32_t agent, CharPoint* point) = nullptr;
    float (*getAngle)(uint32_t agent) = nullptr;
    bool (*getDirection)(uint32_t agent, float dir[2]) = nullptr;
    bool (*getVelocity)(uint32_t agent, float velocity[2]) = nullptr;
    uint32_t (*teamToken)(uint32_t agent) = nullptr;
    void (*halt)(uint32_t agent) = nullptr;
    void (*stopMove)(uint32_t agent) = nullptr;
    void (*turnTo)(uint32_t agent, float angle, float rate) = nullptr;
    void (*stopTurn)(uint32_t agent) = nullptr;
    void (*moveTo)(uint32_t agent, const CharPoint& knot, float speed, uint32_t serial, uint32_t mode) = nullptr;
    void (*setMoveTarget)(uint32_t agent, float x, float y, uint32_t type) = nullptr;
    void (*wakeAt)(uint32_t agent, uint32_t time) = nullptr;
    void (*timerRemove)(uint32_t agent) = nullptr;
    // At most CHAR_PLAN_KNOTS knots from the point toward (x, y) / to the target.
    unsigned (*planPath)(const CharPoint& from, float x, float y, CharPoint knots[]) = nullptr;
    unsigned (*planPathTo)(const CharPoint& from, const CharPoint& to, CharPoint knots[]) = nullptr;
    float (*pathDistance)(const CharPoint& from, const CharPoint& to, float max) = nullptr;
    // The item client: an item's kind byte.
    uint32_t (*itemKind)(uint32_t item) = nullptr;
    // The agent view.
    void (*viewCreate)(uint32_t agent, uint32_t classId, uint32_t player) = nullptr;
    void (*viewDestroy)(uint32_t agent) = nullptr;
    void (*viewFollow)(uint32_t agent) = nullptr;
    void (*viewEquip)(uint32_t agent, uint32_t piece, uint32_t item) = nullptr;  // item 0: clear the piece
    void (*viewClassOverride)(uint32_t agent, uint32_t classId) = nullptr;      // 0: clear the override
};
void CharObjSetAgentApi(const CharAgentApi& api);
const CharAgentApi& CharObjGetAgentApi();

// The object's life (the character client's object hooks call these).
void CharObjCreated(CharObject* object);
void CharObjDestroyed(CharObject* object);
// Agent notifications 2 to 5 (control, allegiance, path cleared, path step).
void CharObjNotify(CharObject* object, uint32_t code, uint32_t data);

// Visible equipment (0x6c slots 0 and 1, 0x6d slots 0 to 8, 0x6e one slot).
void CharObjSetEquip(uint32_t agent, uint32_t slot, uint32_t item);
// Class override (0xad): class 0 clears it.
void CharObjSetClassOverride(uint32_t agent, uint32_t classNumber);
// Status word changes (vitals); the new word is stored.
void CharObjSetStatus(CharObject* object, uint32_t status);
// Character events: types 4 and 50 (source point), 8 (movement lock), 13,
// 60; value events 5, 51 and 61.
void CharObjEvent(CharObject* object, uint32_t type, uint32_t value, uint32_t sourceAgent);
void CharObjValueEvent(CharObject* object, uint32_t type, float value);
// Turns the object's agent toward another agent.
void CharObjTurnToward(CharObject* object, uint32_t agent);

// Walking of the controlled object; false when there is none or the walk
// failed (the caller then stops).
bool CharObjWalkDirection(const CharPoint& start, float dx, float dy, uint32_t type);
bool CharObjWalkToPoint(const CharPoint& target);
// True when the controlled character stands at the point or a path to it
// can be planned; nothing moves.
bool CharObjTestPoint(const CharPoint& target);
void CharObjPositionSent(const CharPoint& point);
void CharObjStop();
void CharObjSetFacing(float dx, float dy);
void CharObjSetTurningAllowed(bool allowed);
// Keyboard turning with a turn value in -1 .. 1.
void CharObjTurn(float value);
// The player's movement controller. The camera's direction is kept for the
// controlled character (not while the camera hides the player); without a
// controlled character it reads (0, 0) and nothing is stored.
constexpr uint32_t CHAR_CONTROLLER_CAMERA_HIDES_PLAYER = 0x10;
constexpr uint32_t CHAR_MOVE_ORDER_RECENT_MS = 2500;
void CharCliGetCameraDirection(float out[2]);
void CharCliSetCameraDirection(const float dir[2]);
void CharCliSetCameraHidesPlayer(bool hides);
// Whether a move-to or interact order was taken less than 2500 ms before
// now (program ms); the first form asks the program clock.
bool CharCliMoveOrderIsRecent();
bool CharCliMoveOrderIsRecentAt(uint32_t now);
// An interact order counts as a move order for the recency.
void CharObjNoteInteractOrder();

// The object's timer operation: runs the due timers at the sync time now.
void CharObjTimer(CharObject* object, uint32_t now);
// Fills the character requests' hooks that the controlled object answers.
void CharObjFillReqWorld(CharReqWorld* world);
