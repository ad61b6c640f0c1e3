// The map window's view of the client (see GmMapWindowClient.h).
#include "Game/Ui/Game/Map/GmMapWindowClient.h"

#include "Engine/Map/MapData.h"
#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvChar.h"
#include "Game/AgentView/AvCharApi.h"
#include "Game/AgentView/AvManager.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharHero.h"
#include "Game/Char/CharReq.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Party/PartyCli.h"
#include "Game/Ui/Game/Camera/GmCam.h"

namespace {

// Fills the table of functions through which the map window reads the client, and keeps the table
// now in use in one static. Functions whose signature already fits go in directly; the rest pass
// through small adapters that turn integer answers into bool or drop values the window has no use
// for. Setting a table copies it, so the caller's struct may go away afterwards, and null puts the
// running client's table back.
constexpr uint32_t PARTY_FLAG_HEROES = 1u << 7;

// An agent without a character view comes out opaque white.
uint32_t MapColor(uint32_t agent) {
    const AvChar* view = AvGetCharView(agent);
    return view ? view->GetNameColor(false) : 0xFFFFFFFFu;
}

const char16_t* AgentName(uint32_t agent) {
    return CharCliAgentGetName(agent);
}

void Heroes(std::vector<GmMapHero>* out) {
    out->clear();
    unsigned cursor = 0;
    while (const CharHeroActive* hero = CharCliHeroEnumActive(&cursor))
        out->push_back({hero->agent, hero->x, hero->y});
}

bool PartyHeroes() {
    // The mask is 0x80, so flags 0x81 pass and 0x7F do not; the hero count is asked for only once
    // the flag is set.
    return (PartyCliGetFlags() & PARTY_FLAG_HEROES) && PartyCliGetHeroCount(PartyCliGetPartyId()) != 0;
}

bool ViewVector(MathVec3* out) {
    GmCamGetViewVector(out, MissionCliIsObserver() != 0);
    return true;
}

// The camera call fills three values; the target and the field of view are dropped.
bool EyePos(MathVec3* out) {
    MathVec3 target;
    float fov;
    GmCamGetView(out, &target, &fov);
    return true;
}

bool MapRect(MathRect* out) {
    const MapData* map = MapGetCurrent();
    // Leaves the output untouched, so a caller has to test the result before using the rectangle.
    if (!map)
        return false;
    *out = {map->params.x0, map->params.y0, map->params.x1, map->params.y1};
    return true;
}

bool ActiveQuest(uint32_t* quest, CharPoint* point) {
    uint32_t map;
    return CharCliQuestGetActive(quest, point, &map) != 0;
}

GmMapWindowClient Running() {
    GmMapWindowClient c{};
    c.focusAgent = AvGetFocusAgent;
    c.focusMarker = AvGetFocusMarker;
    c.agentValid = AvValidate;
    c.agentPos = AvGetPos;
    c.enumAgents = AvEnumAgents;
    c.mapColor = MapColor;
    c.agentName = AgentName;
    c.observing = [] { return MissionCliIsObserver() != 0; };
    c.mapKind = MissionCliGetMap;
    c.mapRect = MapRect;
    c.gameMaster = [] { return MissionCliHasFlag2() != 0; };
    c.markerGet = CharCliMarkerGet;
    c.markerEnum = CharCliMarkerEnum;
    c.heroes = Heroes;
    c.partyHeroes = PartyHeroes;
    c.partyFlag = CharCliGetSharedPoint;
    c.viewVector = ViewVector;
    c.eyePos = EyePos;
    c.activeQuest = ActiveQuest;
    c.goToPoint = [](const CharPoint& point) { CharCliGoToPoint(point); };
    c.observeMarker = CharCliSend43;
    return c;
}

// Built during static initialisation; only function addresses are stored, so none of them runs
// yet.
GmMapWindowClient s_client = Running();

}  // namespace

void GmMapWindowSetClient(const GmMapWindowClient* client) {
    s_client = client ? *client : Running();
}

const GmMapWindowClient& GmMapWindowGetClient() {
    return s_client;
}
