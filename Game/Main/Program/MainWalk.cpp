// Walking in the running client (see MainWalk.h).
#include "Game/Main/Program/MainWalk.h"

#include <cmath>

#include "Base/Rtl/Log.h"
#include "Base/Os/ExeTime.h"
#include "Engine/Agent/Agent.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Char/CharReq.h"
#include "Game/Main/Program/MainView.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Camera/GmCam.h"
#include "Game/Ui/Game/Play/GmWalk.h"
#include "Game/Ui/Game/View/GmViewInput.h"

namespace {

// The preference that lets a double-tapped key run or turn about.
constexpr uint32_t kPrefWalkDoubleTap = 66;

// Walking's player is the controlled agent itself.
uint32_t s_player = 0;

// Fills the point only on success: when x or y is NaN or infinite it returns false and leaves the
// output untouched, so callers must test the result before they read it.
bool ReadAgentPoint(uint32_t agent, CharPoint* point) {
    AgentPoint p;
    AgentGetPoint(&p, agent);
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    *point = {p.x, p.y, p.plane, 0};
    return true;
}

// Compares with exactly zero, so the smallest drift on either axis counts as moving.
bool AgentStill(uint32_t agent) {
    AgentVec2 v;
    AgentGetVelocity(&v, agent);
    return v.x == 0 && v.y == 0;
}

// Has two sources, tried in order. A facing of exactly (0, 0) counts as unset, and without a
// controlled agent the result is itself (0, 0), so a caller can receive a vector with no
// direction.
MathVec2 Facing() {
    float f[2];
    CharCliGetFacing(f);
    if (f[0] != 0 || f[1] != 0)
        return {f[0], f[1]};
    // The character object has not been turned yet: the agent's own facing.
    AgentVec2 d = {0, 0};
    if (const uint32_t agent = MainControlledAgent())
        AgentGetDirection(&d, agent);
    return {d.x, d.y};
}

// The character call is made whatever `send` is; only a sent order goes on to the camera and the
// log.
void MoveDirection(MathVec2 unit, float distance, float forward, float strafe, bool send) {
    CharCliMoveDirection(CharPoint{unit.x, unit.y, 0, 0}, distance, forward, strafe, send);
    if (!send)
        return;
    // The camera swings behind a character walking by the keys.
    GmCamNoteWalkInput();
    GmCamSetWalkDirection({forward, strafe});
    CharPoint at;
    // The position is read for the log line alone; the order has already been given, so a failed
    // read loses nothing but the message.
    if (const uint32_t agent = MainControlledAgent(); agent && ReadAgentPoint(agent, &at))
        LogWrite(LOG_DEBUG, "Walk: move order sent from %.0f %.0f toward %.2f %.2f", double(at.x), double(at.y),
                 double(unit.x), double(unit.y));
}

void MoveToPoint(const CharPoint& point) {
    const uint32_t refused = CharCliMoveToPoint(point);
    if (refused)
        LogWrite(LOG_DEBUG, "Walk: the walk to %.0f %.0f was refused (%u)", double(point.x), double(point.y), refused);
    else
        LogWrite(LOG_DEBUG, "Walk: move order sent to %.0f %.0f", double(point.x), double(point.y));
}

void SetTurnRate(float rate) {
    // Holds the rate within -1 to 1, so 2.5 becomes 1. The sign survives, which lets the log below
    // test the raw rate, and a zero is passed on without a message.
    CharCliSetTurnRate(std::fmax(-1.0f, std::fmin(1.0f, rate)));
    if (rate != 0)
        LogWrite(LOG_DEBUG, "Walk: turning %s", rate > 0 ? "left" : "right");
}

void MoveStop() {
    CharCliMoveStop();
    CharPoint at;
    if (const uint32_t agent = MainControlledAgent(); agent && ReadAgentPoint(agent, &at))
        LogWrite(LOG_DEBUG, "Walk: stopped at %.0f %.0f", double(at.x), double(at.y));
}

void GoToPoint(const CharPoint& point) {
    // A result of 0 means the order was taken; any other result passes without a log line.
    if (CharCliGoToPoint(point) == 0)
        LogWrite(LOG_DEBUG, "Walk: led to %.0f %.0f", double(point.x), double(point.y));
}

MathVec3 ViewVector() {
    MathVec3 v = {0, 0, 0};
    GmCamGetViewVector(&v, false);
    return v;
}

// An action can have several keys: the cursor carries the enumeration from one to the next, and
// the first key found down settles it.
bool ActionKeyHeld(uint32_t action) {
    uint32_t cursor = 0, key = 0;
    while (FrameEnumOsKey(action, &cursor, &key))
        if (FrameIsKeyDown(key))
            return true;
    return false;
}

// The view's mouse over the world: the left button alone went down on the
// ground (the view's click); any button's change with the buttons held
// after it.
void WalkTo(MathVec2 point) {
    GmWalkOnMouseDown(point);
}
// `held` is the state after the change. Pressing right while left is down gives left plus right,
// which reports another button; left alone is skipped, since WalkTo takes that click. Releasing
// right with left still down reports no mouse-up.
void WalkButtons(uint32_t held, bool pressed) {
    if (pressed && (held & GM_WALK_BUTTON_LEFT) && held != GM_WALK_BUTTON_LEFT)
        GmWalkOnMouseDownOther();
    if (!pressed && !(held & GM_WALK_BUTTON_LEFT))
        GmWalkOnMouseUp();
    GmWalkSetMouseButtons(held, false);
}

// Walking follows the controlled character: a new one starts afresh (before
// a key of the new one is taken).
void SyncPlayer() {
    // Runs every tick and on each walk key press, so an unchanged agent returns early and keeps
    // its walking state. Losing the agent (0) shuts walking down.
    const uint32_t agent = MainControlledAgent();
    if (agent == s_player)
        return;
    s_player = agent;
    if (agent) {
        GmWalkSetPlayer(agent);
        // The preference is read when the player changes, not every tick, and counts as off until
        // the preferences are initialized.
        GmWalkSetDoubleTap(PrefIsInitialized() && PrefGetFlag(kPrefWalkDoubleTap));
    } else {
        GmWalkShutdown();
    }
}

}  // namespace

void MainWalkInstall() {
    GmWalkWorld w;
    w.nowMs = ExeTimeGetMs;
    // The player id is an agent id here, so an id kept from an earlier character resolves to 0
    // once control has moved on.
    w.playerAgent = [](uint32_t player) {
        const uint32_t agent = MainControlledAgent();
        return agent == player ? agent : 0u;
    };
    w.agentValid = [](uint32_t agent) { return agent && AgentIsValid(agent); };
    w.agentPoint = ReadAgentPoint;
    w.agentStill = AgentStill;
    w.castScreenPoint = MainViewCastPointer;
    w.facing = Facing;
    w.setFacing = [](MathVec2 d) { CharCliSetFacing(d.x, d.y); };
    w.moveDirection = MoveDirection;
    w.moveToPoint = MoveToPoint;
    w.setTurnRate = SetTurnRate;
    w.moveStop = MoveStop;
    w.goToPoint = GoToPoint;
    w.cameraMode = [](uint32_t mode, bool on) { GmCamSetMode(mode, on ? 1 : 0); };
    w.cameraViewVector = ViewVector;
    w.actionKeyHeld = ActionKeyHeld;
    GmWalkSetWorld(w);
}

void MainWalkFillInput(GmViewInputServices* in) {
    // A key can arrive before the next tick has noticed a new character, hence the sync first; the
    // key-up handler below does without it.
    in->walkKeyDown = [](uint32_t action) {
        SyncPlayer();
        bool handled = false;
        GmWalkOnActionDown(action, &handled);
        return handled;
    };
    in->walkKeyUp = [](uint32_t action) {
        bool handled = false;
        GmWalkOnActionUp(action, &handled);
        return handled;
    };
    in->walkTo = WalkTo;
    in->walkButtons = WalkButtons;
    in->walkPointer = GmWalkOnMouseMove;
    in->walkDirection = GmWalkSetStick;
    in->walkStop = GmWalkStopAutorun;
}

// The sync comes first so that the update doesn't step walking for a character no longer
// controlled.
void MainWalkTick(float elapsed) {
    SyncPlayer();
    GmWalkUpdate(elapsed);
}

// Clearing the remembered agent makes the next sync treat whichever agent it finds as new.
// Otherwise the same agent would match, return early and leave walking shut down.
void MainWalkReset() {
    s_player = 0;
    GmWalkShutdown();
}
