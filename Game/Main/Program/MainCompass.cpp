// The compass's world in the running client (see MainCompass.h).
#include "Game/Main/Program/MainCompass.h"

#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvCharApi.h"
#include "Game/AgentView/AvGhost.h"
#include "Game/AgentView/AvManager.h"
#include "Game/AgentView/AvSelect.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharHero.h"
#include "Game/Char/CharQuest.h"
#include "Game/Char/CharReq.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Camera/GmCam.h"
#include "Game/Ui/Game/Compass/Compass.h"
#include "Game/Ui/Game/Compass/CompassWorld.h"

#include <cmath>

namespace {

constexpr uint32_t kPrefCompassLock = 92;  // CheckCompassLock

uint32_t MapColor(uint32_t agent) {
    const AvChar* view = AvGetCharView(agent);
    return view ? view->GetNameColor(false) : 0xFFFFFFFFu;
}

bool ViewVector(MathVec3* out) {
    GmCamGetViewVector(out, false);
    return true;
}

bool Observing() {
    return MissionCliIsObserver() != 0;
}

bool CompassLock() {
    return PrefIsInitialized() && PrefGetFlag(kPrefCompassLock) != 0;
}

bool PartyFlag(CharPoint* out) {
    CharCliGetSharedPoint(out);
    return true;
}

void PlaceFlag(uint32_t flag, const CharPoint& point) {
    if (!AvIsRunning())
        return;
    if (std::isfinite(point.x) && std::isfinite(point.y))
        AvFlagSet(flag, AvAgentPoint{point.x, point.y, point.plane, 0});
    else
        AvFlagClear(flag);
}

// Flags are commanded on game maps only: not in outposts, nor between maps.
uint32_t OnGameMap() {
    return MissionCliGetMap() == MISSION_MAP_GAME ? 1 : 0;
}

// The player's hero n (1 to 7) in the character client's order.
uint32_t HeroAgent(uint32_t n) {
    unsigned cursor = 0;
    for (uint32_t i = 1; const CharHeroActive* hero = CharCliHeroEnumActive(&cursor); ++i)
        if (i == n)
            return hero->agent;
    return 0;
}

bool HeroFlag(uint32_t agent, CharPoint* out) {
    const CharHeroActive* hero = CharCliHeroFindByAgent(agent);
    if (!hero)
        return false;
    *out = {hero->x, hero->y, hero->plane, 0};
    return true;
}

// The character client sends flag requests on game maps only.
void SendFlag(uint32_t agent, const CharPoint& point) {
    if (agent)
        CharCliSetCommandPoint(agent, point);
    else
        CharCliSetCommandPointAll(point);
}

// A batch of the player's stroke (at most 16 knots, as the request holds):
// each knot y << 16 | x in 16 bits each.
void SendKnots(uint32_t strokeId, const CompassKnot* knots, uint32_t count) {
    uint32_t words[COMPASS_STROKE_BATCH];
    const uint32_t n = count < COMPASS_STROKE_BATCH ? count : COMPASS_STROKE_BATCH;
    for (uint32_t i = 0; i < n; ++i)
        words[i] = uint32_t(knots[i].y) << 16 | (uint32_t(knots[i].x) & 0xFFFF);
    if (n)
        CharCliSend2B(strokeId, n, words);
}

}  // namespace

void MainCompassInstall() {
    CompassWorld w{};
    w.focusAgent = AvGetFocusAgent;
    w.agentValid = AvValidate;
    w.agentPos = AvGetPos;
    w.enumAgents = AvEnumAgents;
    w.mapColor = MapColor;
    w.target = AvSelectGetTarget;
    w.viewVector = ViewVector;
    w.compassLock = CompassLock;
    w.observing = Observing;
    w.partyFlag = PartyFlag;
    w.placeFlag = PlaceFlag;
    w.missionMap = OnGameMap;
    w.heroAgent = HeroAgent;
    w.heroFlag = HeroFlag;
    w.sendFlag = SendFlag;
    w.sendKnots = SendKnots;
    w.agentName = CharCliAgentGetName;
    CompassSetWorld(&w);
    CompassInstall();
}
