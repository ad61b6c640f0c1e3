// The core actions in the running client (see MainCoreAction.h).
#include "Game/Main/Program/MainCoreAction.h"

#include <cmath>

#include "Base/Rtl/Log.h"
#include "Engine/Agent/Agent.h"
#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvCharApi.h"
#include "Game/AgentView/AvSelect.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharObject.h"
#include "Game/Item/ItemBag.h"
#include "Game/Item/ItemCli.h"
#include "Game/Main/Program/MainView.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Ui/Game/Chat/GmChat.h"
#include "Game/Ui/Game/Play/GmCoreAction.h"
#include "Game/Ui/Game/View/GmViewInput.h"

namespace {

// An item whose holder can attack with it.
constexpr uint32_t kItemFlagWeapon = 0x2000000;
// The character object's flag taken from its record (CHAR_OBJ_FLAG_RECORD_B,
// whose header cannot be included beside the agent's).
constexpr uint32_t kRecordFlagTalks = 0x10;

bool Armed() {
    if (const uint32_t self = MainControlledAgent(); self && CharCliAgentGetBundle(self))
        return false;
    const uint32_t item = ItemCliGetEquipped(ItemCliGetInventoryId(), 0, nullptr);
    const ItemData* data = item ? ItemCliGetData(item) : nullptr;
    return data && (data->flags & kItemFlagWeapon);
}

bool RecordFlag(uint32_t agent) {
    const CharObject* object = CharCliObjectFind(agent);
    return object && (object->m_flags & kRecordFlagTalks);
}

bool AgentPointOf(uint32_t agent, CharPoint* point) {
    AgentPoint p;
    AgentGetPoint(&p, agent);
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    *point = {p.x, p.y, p.plane, 0};
    return true;
}

void Interact(uint32_t kind, uint32_t agent, bool single) {
    LogWrite(LOG_DEBUG, "Core actions: world action %u on agent %u", kind, agent);
    GmCoreActionDoWorld(kind, agent, single);
}

}  // namespace

void MainCoreActionInstall() {
    GmCoreActionWorld w;
    GmCoreActionFillRequests(&w);
    w.agentValid = AvValidate;
    w.agentKind = AvGetKind;
    w.charFlags = AvGetCharFlags;
    w.allegiance = AvGetAllegiance;
    w.playerId = AvGetPlayerId;
    w.recordFlag = RecordFlag;
    w.agentPoint = AgentPointOf;
    w.autoTarget = AvSelectGetAutoTarget;
    w.setTarget = AvSelectSetTarget;
    w.controlledAgent = MainControlledAgent;
    w.inOutpost = [] { return MissionCliGetMap() == 0; };
    w.observer = [] { return MissionCliIsObserver() != 0; };
    w.armed = Armed;
    w.callKeyDown = [] { return GmIsCalloutKeyDown() != 0; };
    GmCoreActionSetWorld(w);
}

void MainCoreActionFillInput(GmViewInputServices* in) {
    in->interactionKind = GmCoreActionGetWorld;
    in->startInteraction = Interact;
    // A single click on an ally only makes it the target; the interact key
    // talks with it.
    in->agentAllegiance = AvGetAllegiance;
}
