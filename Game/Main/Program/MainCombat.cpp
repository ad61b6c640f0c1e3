// The combat elements' world in the running client (see MainCombat.h).
#include "Game/Main/Program/MainCombat.h"

#include "Game/Main/Program/MainAgent.h"

#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvCharApi.h"
#include "Game/AgentView/AvCharData.h"
#include "Game/AgentView/AvManager.h"
#include "Game/AgentView/AvSelect.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"
#include "Game/Ui/Game/Play/GmCoreAction.h"
#include "Game/Ui/Game/Hud/GmProximity.h"
#include "Game/Ui/Game/View/GmView.h"

namespace {

// The result is true for every bar, so in HealthRecord and EnergyRecord, which chain it after
// AvIsChar, the character test alone decides the answer.
bool Record(const AvBarInfo& bar, GmAgentBarRecord* out) {
    // The views keep no reduced maximum: the whole bar is always reachable.
    *out = {bar.fill, bar.max, bar.rate, 1.0f, bar.status};
    return true;
}

// The character test comes first: for any other agent the bar is not read, out keeps what it held
// and the answer is false.
bool HealthRecord(uint32_t agent, GmAgentBarRecord* out) {
    return AvIsChar(agent) && Record(AvGetHealthBar(agent), out);
}

bool EnergyRecord(uint32_t agent, GmAgentBarRecord* out) {
    return AvIsChar(agent) && Record(AvGetEnergyBar(agent), out);
}

bool IsDead(uint32_t agent) {
    return (AvGetCharFlags(agent) & AV_CHAR_STATUS_DEAD) != 0;
}

// Kind 0 stands for an agent without a view.
bool HasView(uint32_t agent) {
    return AvGetKind(agent) != 0;
}

// The top byte is masked off, so 0xFF3366CC comes back as 0x3366CC. An agent without a team color
// and an id whose lookup fails both give 0, which a caller cannot tell from black.
uint32_t TeamColor(uint32_t agent) {
    uint32_t argb = 0;
    const uint32_t id = AvGetTeamColor(agent);
    return id && ConstColorGetTeamColorLight(&argb, id) ? argb & 0xFFFFFF : 0;
}

bool FocusPosition(MathVec3* out) {
    *out = AvCopyFocusPoint();
    return true;
}

}  // namespace

void MainCombatInstall() {
    // Starting from the default world leaves the defaults in every entry not assigned below.
    GmCombatWorld w = GmCombatDefaultWorld();
    w.agentIsValid = AvValidate;
    w.agentIsCharacter = AvIsChar;
    w.agentHasView = HasView;
    w.agentIsDead = IsDead;
    w.healthRecord = HealthRecord;
    w.energyRecord = EnergyRecord;
    w.teamColor = TeamColor;
    w.teamToken = MainAgentTeamToken;
    w.allegiance = AvGetAllegiance;
    w.mapProfessionFlags = MissionCliGetMapProfession;
    w.target = AvSelectGetTarget;
    w.manualTarget = AvSelectGetManualTarget;
    w.setTarget = AvSelectSetTarget;
    // The proximity list finds nothing until a search by area exists here.
    w.interactionKind = GmCoreActionGetWorld;
    w.focusAgent = AvGetFocusAgent;
    w.focusPosition = FocusPosition;
    w.agentPosition = AvGetPos;
    GmCombatSetWorld(&w);
    // The services are set as a whole structure, so the current ones are fetched first and only
    // the tick is replaced; starting from an empty structure would drop the entries already there.
    GmViewServices view = GmViewGetServices();
    view.proximityTick = GmProximityTick;
    GmViewSetServices(&view);
}
