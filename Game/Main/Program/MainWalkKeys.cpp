// Walking by the keyboard (see MainWalkKeys.h).
#include "Game/Main/Program/MainWalkKeys.h"

#include <cmath>

#include "Base/Rtl/Log.h"
#include "Engine/Agent/Agent.h"
#include "Game/Char/CharReq.h"
#include "Game/Main/Program/MainView.h"
#include "Game/Ui/Game/Camera/GmCam.h"

namespace {

struct WalkState {
    uint32_t held = 0;
    bool walking = false;  // an order with a direction was sent last
    float turn = 0.0f;
    float sinceSent = 0.0f;
};
WalkState s_walk;

bool DefaultFacing(float dir[2], float point[2]) {
    const uint32_t agent = MainControlledAgent();
    if (!agent)
        return false;
    AgentVec2 d, p;
    AgentGetDirection(&d, agent);
    AgentGetPos(&p, agent);
    dir[0] = d.x;
    dir[1] = d.y;
    point[0] = p.x;
    point[1] = p.y;
    return true;
}

void DefaultWalk(const float direction[2], float lead, float a, float b) {
    CharCliMoveDirection(CharPoint{direction[0], direction[1], 0, 0}, lead, a, b, true);
}

void DefaultTurn(float value) {
    CharCliSetTurnRate(value);
}

void DefaultCameraWalk(float a, float b) {
    GmCamNoteWalkInput();
    GmCamSetWalkDirection({a, b});
}

MainWalkHooks s_hooks = MainWalkDefaultHooks();

void SendWalk(bool changed) {
    float facing[2], point[2];
    if (!s_hooks.facing || !s_hooks.facing(facing, point))
        return;
    float direction[2] = {0.0f, 0.0f}, a = 0.0f, b = 0.0f;
    const bool walks = MainWalkDirection(s_walk.held, facing, direction, &a, &b);
    if (!walks && !s_walk.walking)
        return;
    if (s_hooks.walk)
        s_hooks.walk(direction, walks ? MAIN_WALK_LEAD : 0.0f, a, b);
    if (s_hooks.cameraWalk && walks)
        s_hooks.cameraWalk(a, b);
    s_walk.sinceSent = 0.0f;
    if (walks && changed)
        LogWrite(LOG_DEBUG, "Walk: move order sent from %.0f %.0f toward %.2f %.2f", double(point[0]),
                 double(point[1]), double(direction[0]), double(direction[1]));
    else if (!walks)
        LogWrite(LOG_DEBUG, "Walk: stopped at %.0f %.0f", double(point[0]), double(point[1]));
    s_walk.walking = walks;
}

void Changed() {
    const float turn = MainWalkTurn(s_walk.held);
    if (turn != s_walk.turn && s_hooks.turn) {
        s_hooks.turn(turn);
        if (turn != 0.0f)
            LogWrite(LOG_DEBUG, "Walk: turning %s", turn > 0 ? "left" : "right");
    }
    s_walk.turn = turn;
    SendWalk(true);
}

}  // namespace

uint32_t MainWalkKeyBit(uint32_t action) {
    switch (action) {
    case MAIN_WALK_ACTION_FORWARD:
        return MAIN_WALK_FORWARD;
    case MAIN_WALK_ACTION_BACK:
        return MAIN_WALK_BACK;
    case MAIN_WALK_ACTION_TURN_LEFT:
        return MAIN_WALK_TURN_LEFT;
    case MAIN_WALK_ACTION_TURN_RIGHT:
        return MAIN_WALK_TURN_RIGHT;
    case MAIN_WALK_ACTION_STRAFE_LEFT:
        return MAIN_WALK_STRAFE_LEFT;
    case MAIN_WALK_ACTION_STRAFE_RIGHT:
        return MAIN_WALK_STRAFE_RIGHT;
    default:
        return 0;
    }
}

bool MainWalkDirection(uint32_t held, const float facing[2], float direction[2], float* a, float* b) {
    const float forward = float(bool(held & MAIN_WALK_FORWARD)) - float(bool(held & MAIN_WALK_BACK));
    const float right = float(bool(held & MAIN_WALK_STRAFE_RIGHT)) - float(bool(held & MAIN_WALK_STRAFE_LEFT));
    *a = forward;
    *b = right;
    direction[0] = direction[1] = 0.0f;
    float fx = facing[0], fy = facing[1];
    const float length = std::sqrt(fx * fx + fy * fy);
    if ((forward == 0.0f && right == 0.0f) || !(length > 1e-6f) || !std::isfinite(length))
        return false;
    fx /= length;
    fy /= length;
    // Right of the facing is the facing turned a quarter clockwise.
    const float x = fx * forward + fy * right, y = fy * forward - fx * right;
    const float n = std::sqrt(x * x + y * y);
    direction[0] = x / n;
    direction[1] = y / n;
    return true;
}

float MainWalkTurn(uint32_t held) {
    return float(bool(held & MAIN_WALK_TURN_LEFT)) - float(bool(held & MAIN_WALK_TURN_RIGHT));
}

MainWalkHooks MainWalkDefaultHooks() {
    return {DefaultFacing, DefaultWalk, DefaultTurn, DefaultCameraWalk};
}

void MainWalkSetHooks(const MainWalkHooks* hooks) {
    s_hooks = hooks ? *hooks : MainWalkDefaultHooks();
}

bool MainWalkKeyDown(uint32_t action) {
    const uint32_t bit = MainWalkKeyBit(action);
    if (!bit)
        return false;
    if (!(s_walk.held & bit)) {
        s_walk.held |= bit;
        Changed();
    }
    return true;
}

bool MainWalkKeyUp(uint32_t action) {
    const uint32_t bit = MainWalkKeyBit(action);
    if (!bit)
        return false;
    if (s_walk.held & bit) {
        s_walk.held &= ~bit;
        Changed();
    }
    return true;
}

void MainWalkTick(float elapsed) {
    if (!s_walk.walking || !std::isfinite(elapsed) || elapsed < 0.0f)
        return;
    s_walk.sinceSent += elapsed;
    if (s_walk.sinceSent >= MAIN_WALK_RESEND_SECONDS)
        SendWalk(false);
}

void MainWalkReset() {
    s_walk = WalkState{};
}

uint32_t MainWalkHeld() {
    return s_walk.held;
}
