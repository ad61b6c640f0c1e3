// Walking by the keyboard: the walking key actions (forward, back, the two
// turns and the two strafes) held by the player become move orders of the
// controlled character. While a walking key is held the character is sent
// a walk along its facing (strafes sideways, back at a slower pace), again
// whenever the held keys change and every quarter second, so a turn while
// walking bends the walk; the turn keys turn the character. Releasing the
// last key stops it (an order without a direction). Every order goes
// through the character requests, which move the character at once and
// tell the game server. Game thread only.
#pragma once

#include <cstdint>

// Walking key actions.
enum : uint32_t {
    MAIN_WALK_ACTION_STRAFE_LEFT = 145,
    MAIN_WALK_ACTION_STRAFE_RIGHT = 146,
    MAIN_WALK_ACTION_TURN_LEFT = 162,
    MAIN_WALK_ACTION_TURN_RIGHT = 163,
    MAIN_WALK_ACTION_BACK = 172,
    MAIN_WALK_ACTION_FORWARD = 173,
};
enum : uint32_t {
    MAIN_WALK_FORWARD = 0x1,
    MAIN_WALK_BACK = 0x2,
    MAIN_WALK_TURN_LEFT = 0x4,
    MAIN_WALK_TURN_RIGHT = 0x8,
    MAIN_WALK_STRAFE_LEFT = 0x10,
    MAIN_WALK_STRAFE_RIGHT = 0x20,
};
// How far ahead each order leads, and how often a held walk is sent again.
constexpr float MAIN_WALK_LEAD = 500.0f;
constexpr float MAIN_WALK_RESEND_SECONDS = 0.25f;

// The key bit of a walking action; 0 for any other action.
uint32_t MainWalkKeyBit(uint32_t action);
// The walk the held keys ask for, from the character's unit facing: a unit
// direction, the forward sign (a: 1 forward, -1 back) and the sideways sign
// (b: 1 right, -1 left). False when the held keys walk nowhere.
bool MainWalkDirection(uint32_t held, const float facing[2], float direction[2], float* a, float* b);
// The turn value of the held keys: 1 turns left, -1 right, 0 none.
float MainWalkTurn(uint32_t held);

// What walking uses of the rest of the client; the character requests and
// the agent simulation by default.
struct MainWalkHooks {
    // The controlled character's unit facing and point; false without one.
    bool (*facing)(float dir[2], float point[2]);
    // A walk order along a unit direction (direction 0: stop).
    void (*walk)(const float direction[2], float lead, float a, float b);
    void (*turn)(float value);
    // The camera hears of walking input (its swing behind the character).
    void (*cameraWalk)(float a, float b);
};
MainWalkHooks MainWalkDefaultHooks();
void MainWalkSetHooks(const MainWalkHooks* hooks);  // null: the defaults

// The game view's walking input: true when the action was a walking key.
bool MainWalkKeyDown(uint32_t action);
bool MainWalkKeyUp(uint32_t action);
void MainWalkTick(float elapsed);
// Every key let go, nothing sent (the view went).
void MainWalkReset();
uint32_t MainWalkHeld();
