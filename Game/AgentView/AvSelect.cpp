// Target selection (see AvSelect.h).
#include "Game/AgentView/AvSelect.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Game/AgentView/AvAgent.h"
#include "Game/AgentView/AvCamera.h"
#include "Game/AgentView/AvGhost.h"
#include "Game/AgentView/AvManager.h"

#include <cmath>

namespace {

constexpr float kHysteresis = 0.2f;
// At full hysteresis the factor on a score is 1.1, and it falls in a straight line as the time
// runs out: with 0.1 s of the 0.2 s left it is 1.05.
constexpr float kHysteresisGain = 0.10000002384185791f;  // the float 1.1 less one
constexpr float kFoeReachSq = 1562500.0f;                 // 1250 squared
constexpr float kNearbyReachSq = 40000.0f;                // 200 squared
constexpr float kNear = 168.0f;
constexpr float kFar = 12499.9970703125f;
constexpr float kCos20 = 0.9396899938583374f;
constexpr float kManualNearSq = 4700224.0f;  // 2168 squared
// The least aim that counts as pointing at a candidate. A foe reaches it about 35 degrees off the
// stick, a nearby agent only at about 19 degrees, because its cone is narrower.
constexpr float kAimed = 0.25f;

// Reset as a whole by AvSelectInit and AvSelectShutdown; agent id 0 means none. The remembered id
// is a manual target whose view was destroyed, the saved ids belong to a suspension, and
// hysteresis and elapsed are in seconds.
struct Select {
    uint32_t manual = 0, automatic = 0, highlight = 0, remembered = 0;
    uint32_t savedManual = 0, savedHighlight = 0;
    bool autoFoe = false, autoNearby = false;
    float hysteresis = 0, elapsed = 0;
    uint32_t countdown = 0;
    bool stickValid = false;
};

Select s_sel;
// Kept across module starts.
uint32_t s_filter = 0xFFFFFFFFu;
EAvAutoTargetMode s_mode = AV_AUTO_TARGET_MODE_POINTER;
bool s_autoWithManual = false;
bool s_stickSwitching = false;
MathVec2 s_stickDir = {0, 0};
// Seconds for which aiming still counts. It may run below zero, since only its sign is read.
float s_aimHold = 0;
AvGhost* s_cursor = nullptr;

uint32_t FoeMask() {
    return (s_filter & AV_FILTER_FOE) | AV_FILTER_NOT_DEAD;
}
uint32_t NearbyMask() {
    // 0x680 keeps the item, gadget and AV_FILTER_ALLEGIANCE6 bits of the player's filter.
    return (s_filter & 0x680) | AV_FILTER_NOT_DEAD | AV_FILTER_NOT_RESERVED | AV_FILTER_NOT_FOCUS;
}
uint32_t NearFriendMask() {
    // 0x131 keeps the player, hero, ally and AV_FILTER_ALLEGIANCE4 bits, so friends are scored in
    // a pass of their own.
    return (s_filter & 0x131) | AV_FILTER_NOT_DEAD | AV_FILTER_NOT_RESERVED | AV_FILTER_NOT_FOCUS;
}

// Distances of the scores: the exact root (the table-driven one of this
// program is off by up to half a percent, enough to move a score by 0.008).
float Root(float v) {
    return v > 0 ? std::sqrt(v) : 0.0f;
}

void Broadcast(uint32_t code, const uint32_t words[], uint32_t count) {
    if (AvGetWorld().broadcast)
        AvGetWorld().broadcast(code, words, count);
}

bool IsFoeCharacter(uint32_t agent) {
    AvAgent* view = ManagerFindAgent(agent);
    return view && view->Kind() == AV_KIND_CHAR && view->Matches(AV_FILTER_FOE, nullptr);
}

// Foe scoring along a direction (the camera's or the stick's), continuing
// from the caller's best.
void ScoreFoes(MathVec2 d, uint32_t* best, float* bestScore, float* bestAim) {
    const float h = s_sel.hysteresis <= 0 ? 1.0f : 1.0f + kHysteresisGain * (s_sel.hysteresis / kHysteresis);
    std::vector<uint32_t> agents;
    AvEnumAgents(FoeMask(), &agents);
    const MathVec3& focus = AvGetFocusPoint();
    for (uint32_t agent : agents) {
        AvAgent* view = ManagerFindAgent(agent);
        if (!view)
            continue;
        const MathVec2 r = {view->Pos().x - focus.x, view->Pos().y - focus.y};
        // The height is left out, and a foe at exactly 1250 still counts.
        if (r.x * r.x + r.y * r.y > kFoeReachSq)
            continue;
        const float score = AvSelectFoeScore(r, d);
        const float dist = Root(r.x * r.x + r.y * r.y);
        // The same curve as in AvSelectFoeScore, worked out again because the score alone does not
        // tell the caller how well the winner is aimed at. A change to one needs the other.
        float aim = 0;
        if (dist > 0) {
            const float c = (r.x * d.x + r.y * d.y) / dist;
            if (c > 0.5f)
                aim = std::pow((c - 0.5f) * 2.0f, 3.0f);
        }
        // The current automatic target is favoured whichever way round the two are enumerated.
        // With h at 1.1 and a best score of 0.70, it takes the lead with anything above 0.636; if
        // it already leads with 0.70, a challenger needs more than 0.77.
        float threshold = *bestScore;
        if (agent == s_sel.automatic)
            threshold = *bestScore / h;
        else if (*best == s_sel.automatic)
            threshold = *bestScore * h;
        if (score > threshold) {
            *best = agent;
            *bestScore = score;
            if (bestAim)
                *bestAim = aim;
        }
    }
}

// Goes on from the best that ScoreFoes left, so a nearby agent has to beat the chosen foe's score.
// There is no hysteresis here, and bestAim must not be null.
void ScoreNearby(uint32_t mask, uint32_t* best, float* bestScore, float* bestAim) {
    std::vector<uint32_t> agents;
    AvEnumAgents(mask, &agents);
    const MathVec3& focus = AvGetFocusPoint();
    for (uint32_t agent : agents) {
        AvAgent* view = ManagerFindAgent(agent);
        if (!view)
            continue;
        const MathVec3 r = {view->Pos().x - focus.x, view->Pos().y - focus.y, view->Pos().z - focus.z};
        if (r.x * r.x + r.y * r.y + r.z * r.z > kNearbyReachSq)
            continue;
        const float score = AvSelectNearbyScore(r, s_stickDir);
        if (score > *bestScore) {
            *best = agent;
            *bestScore = score;
            float g = r.x * r.x + r.y * r.y;
            float c = 0;
            if (g > 0) {
                g = Root(g);
                c = std::fmax(0.0f, ((r.x / g) * s_stickDir.x + (r.y / g) * s_stickDir.y - kCos20) / (1.0f - kCos20));
            }
            *bestAim = 1.0f - std::pow(1.0f - c, 5.0f);
        }
    }
}

// Unlike pointer mode, foes and nearby agents compete by score. The aim of the winner then decides
// whether the stick moves the manual target or just the automatic one.
void ChooseAutoGamepad(float elapsed) {
    uint32_t best = 0;
    float score = 0, aim = 0;
    if (AvAreViewsShown()) {
        bool skip = false;
        if (!s_autoWithManual)
            if (AvAgent* m = ManagerFindAgent(s_sel.manual)) {
                const MathVec3& f = AvGetFocusPoint();
                const float dx = m->Pos().x - f.x, dy = m->Pos().y - f.y;
                // While the manual target is closer than 2168 on the flat, nothing is scored; best
                // stays 0, which clears the automatic target and rules out switching.
                skip = dx * dx + dy * dy < kManualNearSq;
            }
        if (!skip) {
            // The stored direction is a unit vector once the stick has been pushed, so this test
            // fails only before the first push. After release, the last direction goes on steering
            // the choice.
            if (s_sel.autoFoe && s_stickDir.x * s_stickDir.x + s_stickDir.y * s_stickDir.y >= 0.04f)
                ScoreFoes(s_stickDir, &best, &score, &aim);
            if (s_sel.autoNearby) {
                ScoreNearby(NearbyMask(), &best, &score, &aim);
                ScoreNearby(NearFriendMask(), &best, &score, &aim);
            }
        }
    }
    // Switching replaces the manual target and clears the automatic one. It needs a push since the
    // last choice and a well-aimed candidate other than the present manual target.
    if (s_stickSwitching && s_sel.stickValid && aim >= kAimed && s_sel.manual && best && best != s_sel.manual) {
        s_sel.hysteresis = kHysteresis;
        AvSelectSetTargets(best, 0);
    } else if (best != s_sel.automatic) {
        s_sel.hysteresis = kHysteresis;
        AvSelectSetTargets(s_sel.manual, best);
    }
    // Must follow the setter, which zeroes the hold when the secondary target changes and stores
    // the automatic target read here. A good aim holds for 0.5 s after release; a push without one
    // ends it at once.
    if (s_sel.stickValid)
        s_aimHold = (s_sel.automatic && aim >= kAimed) ? 0.5f : 0.0f;
    else
        s_aimHold -= elapsed;
}

// In pointer mode a foe in the camera's direction comes first, and nearby agents are looked at
// only when no foe scored. With both choosers off, best stays 0 and the automatic target is
// dropped.
void ChooseAuto(float elapsed) {
    if (s_mode == AV_AUTO_TARGET_MODE_GAMEPAD) {
        ChooseAutoGamepad(elapsed);
        return;
    }
    uint32_t best = 0;
    if (AvAreViewsShown()) {
        if (s_sel.autoFoe) {
            float score = 0;
            best = AvSelectScoreFacing(&score);
        }
        if (!best && s_sel.autoNearby) {
            std::vector<uint32_t> agents;
            AvEnumAgents(NearbyMask(), &agents);
            const MathVec3& f = AvGetFocusPoint();
            float bestSq = 0;
            for (uint32_t agent : agents) {
                AvAgent* view = ManagerFindAgent(agent);
                const float dx = view->Pos().x - f.x, dy = view->Pos().y - f.y, dz = view->Pos().z - f.z;
                const float sq = dx * dx + dy * dy + dz * dz;
                if (sq > kNearbyReachSq)
                    continue;
                // The nearest wins. The test of best lets the first candidate in, because bestSq
                // holds no distance yet.
                if (!best || sq < bestSq) {
                    best = agent;
                    bestSq = sq;
                }
            }
        }
    }
    if (best != s_sel.automatic) {
        // Each change restarts the 0.2 s in which the new target is favoured, so two foes of
        // almost equal score don't alternate.
        s_sel.hysteresis = kHysteresis;
        AvSelectSetTargets(s_sel.manual, best);
    }
}

bool Restorable(uint32_t agent) {
    // A character the client marks as not to be restored (state 0x10000)
    // has no such mark without character data; views of any kind return.
    return agent && AvMapGetKind() != AV_MAP_OUTPOST && ManagerFindAgent(agent);
}

}  // namespace

void AvSelectInit() {
    s_sel = Select{};
}

void AvSelectShutdown() {
    // Just forgets the ids: no view is unmarked and nothing is sent or broadcast.
    s_sel = Select{};
    // The ghosts go with their own shut-down.
    s_cursor = nullptr;
}

uint32_t AvSelectGetTarget() {
    return s_sel.manual ? s_sel.manual : s_sel.automatic;
}
uint32_t AvSelectGetAutoTarget() {
    return s_sel.automatic;
}
uint32_t AvSelectGetManualTarget() {
    return s_sel.manual;
}
uint32_t AvSelectGetHighlight() {
    return s_sel.highlight;
}
bool AvSelectIsAiming() {
    return s_aimHold > 0;
}
uint32_t AvSelectGetFilter() {
    return s_filter;
}

void AvSelectSetTarget(uint32_t agent) {
    AvSelectSetTargets(agent, s_sel.automatic);
}

// The automatic target counts as secondary only beside a different manual one, as without a manual
// target it is itself the shown target. In pointer mode a manual foe suppresses it; in gamepad
// mode it stays.
uint32_t AvSelectSecondary(uint32_t m, uint32_t a) {
    if (m && m != a && (!IsFoeCharacter(m) || s_mode == AV_AUTO_TARGET_MODE_GAMEPAD))
        return a;
    return 0;
}

// The other functions change the targets through here, so that marks, server and user interface
// stay in step. Old and new state are compared before anything is stored, and a call that changes
// nothing has no effect.
void AvSelectSetTargets(uint32_t manual, uint32_t automatic) {
    // Ids come from server lists (party members, inventories); one without
    // a view leaves the targets as they are.
    if ((manual && !ManagerFindAgent(manual)) || (automatic && !ManagerFindAgent(automatic))) {
        LogWrite(LOG_ERROR, "AgentView: targets %u, %u refused (no view)", manual, automatic);
        return;
    }
    // Done before the check for hidden views, so a new manual choice cancels the pending return of
    // a destroyed one even when the choice itself is then ignored.
    if (manual)
        s_sel.remembered = 0;
    // Hidden views keep the targets frozen. A suspension therefore has to clear them before hiding
    // and restore them after showing.
    if (!AvAreViewsShown())
        return;
    const bool autoChanged = automatic != s_sel.automatic;
    const bool manualChanged = manual != s_sel.manual;
    if (!autoChanged && !manualChanged)
        return;
    const uint32_t oldShown = s_sel.manual ? s_sel.manual : s_sel.automatic;
    const uint32_t newShown = manual ? manual : automatic;
    const bool shownChanged = oldShown != newShown;
    if (shownChanged) {
        LogWrite(LOG_DEBUG, "AgentView: target %u shown", newShown);
        if (AvAgent* v = ManagerFindAgent(oldShown))
            v->SetTargeted(false);
        if (AvAgent* v = ManagerFindAgent(newShown))
            v->SetTargeted(true);
    }
    const uint32_t oldSecond = AvSelectSecondary(s_sel.manual, s_sel.automatic);
    const uint32_t newSecond = AvSelectSecondary(manual, automatic);
    const AvWorld& w = AvGetWorld();
    // The server gets at most one message a call, always with both ids, whether the shown target,
    // the secondary or both changed.
    if (oldSecond != newSecond) {
        s_aimHold = 0;
        if (AvAgent* v = ManagerFindAgent(oldSecond))
            v->SetSecondTarget(false);
        if (AvAgent* v = ManagerFindAgent(newSecond))
            v->SetSecondTarget(true);
        if (w.sendTargets)
            w.sendTargets(newShown, newSecond);
    } else if (shownChanged && w.sendTargets) {
        w.sendTargets(newShown, newSecond);
    }
    // Stored before the broadcast, so that a listener that asks for the targets gets the new ones.
    s_sel.automatic = automatic;
    s_sel.manual = manual;
    // Each id is followed by 1 if it changed, else 0: the shown target, the automatic one, the
    // manual one.
    const uint32_t words[6] = {newShown, shownChanged, automatic, autoChanged, manual, manualChanged};
    Broadcast(AV_MSG_TARGET_CHANGED, words, 6);
}

void AvSelectSetHighlight(uint32_t agent) {
    if (agent && !ManagerFindAgent(agent)) {
        LogWrite(LOG_ERROR, "AgentView: mouse-over agent %u refused (no view)", agent);
        return;
    }
    if (!AvAreViewsShown() || agent == s_sel.highlight)
        return;
    if (AvAgent* v = ManagerFindAgent(s_sel.highlight))
        v->SetMouseOver(false);
    if (AvAgent* v = ManagerFindAgent(agent))
        v->SetMouseOver(true);
    s_sel.highlight = agent;
    LogWrite(LOG_DEBUG, "AgentView: pointer over %u", agent);
}

void AvSelectSetFilter(uint32_t set, uint32_t clear) {
    // Bits are cleared first, so one given in both arguments ends up set.
    s_filter = (s_filter & ~clear) | set;
}

void AvSelectEnableAutoFoe(bool on) {
    if (on == s_sel.autoFoe)
        return;
    s_sel.autoFoe = on;
    // Chooses at once instead of waiting for the next update; switching off thus drops the target
    // immediately. No time has passed, so the aim hold isn't shortened.
    ChooseAuto(0);
}

void AvSelectEnableAutoNearby(bool on) {
    if (on == s_sel.autoNearby)
        return;
    s_sel.autoNearby = on;
    ChooseAuto(0);
}

void AvSelectSetAutoTargetMode(EAvAutoTargetMode mode) {
    if (mode >= AV_AUTO_TARGET_MODES) {
        LogWrite(LOG_ERROR, "AgentView: automatic target mode %u refused", uint32_t(mode));
        return;
    }
    s_mode = mode;
}

void AvSelectSetAutoWithManual(bool on) {
    s_autoWithManual = on;
}

void AvSelectSetStickSwitching(bool on) {
    s_stickSwitching = on;
}

void AvSelectSetStickDirection(MathVec2 dir) {
    float sq = dir.x * dir.x + dir.y * dir.y;
    // A push shorter than 0.2 is ignored, and so is one that isn't finite. (0.3, 0.4) has the
    // square 0.25, whose inverse root of about 2 gives the direction (0.6, 0.8).
    if (sq >= 0.04f && std::isfinite(sq)) {
        s_sel.stickValid = true;
        MathFastRsqrt(&sq);
        s_stickDir = {dir.x * sq, dir.y * sq};
    } else {
        // The old direction is kept on purpose of the choosers that still read it; only the mark
        // of a fresh push goes.
        s_sel.stickValid = false;
    }
}

void AvSelectShowTargetCursor(const AvAgentPoint& point) {
    if (s_cursor) {
        AvGhostDestroy(s_cursor);
        s_cursor = nullptr;
    }
    // Comes after the old cursor is removed, so a request that can't be shown still takes that one
    // away.
    if (!AvAreViewsShown() || !std::isfinite(point.x) || !std::isfinite(point.y))
        return;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(AV_TARGET_CURSOR_FILE, path);
    // Duration 0: the cursor lives as long as its model's first sequence.
    s_cursor = AvGhostCreate(path, 0, 0, AvGroundPoint({point.x, point.y}, point.plane), GHOST_FLAG_NO_PRELOAD);
    if (s_cursor)
        s_cursor->onDestroy = [](AvGhost* ghost) {
            // The comparison keeps the end of an earlier ghost from clearing the pointer to a
            // newer one.
            if (ghost == s_cursor)
                s_cursor = nullptr;
        };
}

void AvSelectUpdate(float dt) {
    s_sel.hysteresis = dt < s_sel.hysteresis ? s_sel.hysteresis - dt : 0.0f;
    s_sel.elapsed += dt;
    // Starting from 0 the first call chooses and sets 2; the next counts down to 1 and returns;
    // the one after reaches 0 and chooses again.
    if (s_sel.countdown && --s_sel.countdown)
        return;
    ChooseAuto(s_sel.elapsed);
    s_sel.elapsed = 0;
    s_sel.countdown = 2;
    // Cleared only after a choice, so a push reported on a skipped frame still counts. The stick
    // has to be reported again for the next choice.
    s_sel.stickValid = false;
}

void AvSelectOnViewDestroyed(uint32_t agent, bool remember) {
    if (!agent)
        return;
    if (agent == s_sel.automatic || agent == s_sel.manual) {
        // Read before the setter runs, which overwrites the manual target.
        const bool wasManual = agent == s_sel.manual;
        // The view still exists here; the setter must not be refused.
        AvSelectSetTargets(wasManual ? 0 : s_sel.manual, agent == s_sel.automatic ? 0 : s_sel.automatic);
        if (wasManual && remember)
            s_sel.remembered = agent;
    }
    if (agent == s_sel.highlight && AvAreViewsShown()) {
        if (AvAgent* v = ManagerFindAgent(agent))
            v->SetMouseOver(false);
        s_sel.highlight = 0;
    }
}

void AvSelectOnAgentAdded(uint32_t agent) {
    if (agent && agent == s_sel.remembered && Restorable(agent))
        AvSelectSetTargets(agent, s_sel.automatic);
}

void AvSelectRefreshAgent(uint32_t agent) {
    if (!agent)
        return;
    if (agent == s_sel.automatic) {
        // The setter ignores equal targets, so the agent is taken out and put back to have its
        // marks and messages made anew. For a manual ally 5 with automatic foe 2 the server sees
        // (2, 0), then (5, 2).
        AvSelectSetTargets(s_sel.manual, 0);
        AvSelectSetTargets(s_sel.manual, agent);
    }
    if (agent == s_sel.manual) {
        AvSelectSetTargets(0, s_sel.automatic);
        AvSelectSetTargets(agent, s_sel.automatic);
    }
    if (agent == s_sel.highlight) {
        if (AvAreViewsShown()) {
            if (AvAgent* v = ManagerFindAgent(agent))
                v->SetMouseOver(false);
            // Without this the setter below would find the same id and return.
            s_sel.highlight = 0;
        }
        AvSelectSetHighlight(agent);
    }
}

void AvSelectSuspend(bool on) {
    if (on) {
        s_sel.savedManual = s_sel.manual;
        s_sel.savedHighlight = s_sel.highlight;
        AvSelectSetTargets(0, 0);
        if (AvAreViewsShown() && s_sel.highlight) {
            if (AvAgent* v = ManagerFindAgent(s_sel.highlight))
                v->SetMouseOver(false);
            s_sel.highlight = 0;
        }
        return;
    }
    // Only the manual target and the mouse-over agent return; the automatic target starts at 0 and
    // is left to the next choice.
    if (Restorable(s_sel.savedManual))
        AvSelectSetTargets(s_sel.savedManual, 0);
    if (Restorable(s_sel.savedHighlight))
        AvSelectSetHighlight(s_sel.savedHighlight);
    s_sel.savedManual = s_sel.savedHighlight = 0;
}

uint32_t AvSelectScoreFacing(float* bestScore) {
    uint32_t best = 0;
    float score = 0;
    // The automatic target's advantage applies here too, so the winner need not have the highest
    // score.
    ScoreFoes(AvGetCameraDir2(), &best, &score, nullptr);
    if (bestScore)
        *bestScore = score;
    return best;
}

// Expects d to be a unit vector and gives 0 to 1. Aim fades to nothing at 60 degrees, so a foe 168
// or more away and outside that angle scores 0 and can't be chosen. Straight ahead at 1250 the far
// weight is 0.9 and the score 0.9 / 1.2 = 0.75.
float AvSelectFoeScore(MathVec2 r, MathVec2 d) {
    const float dist = Root(r.x * r.x + r.y * r.y);
    const float nearW = std::fmax(0.0f, (kNear - dist) / kNear);
    const float farW = std::fmax(0.0f, (kFar - dist) / kFar);
    float aim = 0;
    if (dist > 0) {
        const float c = (r.x / dist) * d.x + (r.y / dist) * d.y;
        if (c > 0.5f) {
            const float k = (c - 0.5f) * 2.0f;
            aim = k * k * k;
        }
    }
    return (0.2f * (1.0f - (1.0f - nearW) * (1.0f - nearW)) + nearW + (farW - nearW) * aim) / 1.2f;
}

float AvSelectNearbyScore(const MathVec3& r, MathVec2 stick) {
    const float dist = Root(r.x * r.x + r.y * r.y + r.z * r.z);
    const float a = std::fmax(0.0f, (200.0f - dist) / 200.0f);
    // A is the score off the stick's direction, B the one along it, and D blends between them. D
    // climbs steeply: halfway into the 20 degree cone's cosine range, c is 0.5 and D already 0.97.
    const float A = a * a;
    const float n = std::fmax(0.0f, (kNear - dist) / kNear);
    const float B = 1.0f - (1.0f - n) * (1.0f - n);
    float g = r.x * r.x + r.y * r.y;
    float c = 0;
    if (g > 0) {
        g = Root(g);
        c = std::fmax(0.0f, ((r.x / g) * stick.x + (r.y / g) * stick.y - kCos20) / (1.0f - kCos20));
    }
    const float D = 1.0f - std::pow(1.0f - c, 5.0f);
    return A + (B - A) * D;
}
