// The party windows' view of the map and the character client (see
// PtWorld.h).
#include "Game/Ui/Game/Party/PtWorld.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Time.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharReq.h"
#include "Game/Const/ConstMission.h"
#include "Game/Mission/MissionCli.h"

namespace {

const PtWorld kDefault = {
    MissionCliGetMap,
    MissionCliGetMapFlags,
    MissionCliGetMapType,
    []() -> uint32_t {
        const ConstMissionData* data = ConstMissionGetClientData(MissionCliGetMission());
        return data ? data->partyMax : 0;
    },
    MissionCliGetPlayerId,
    []() { return MissionCliIsObserver() != 0; },
    // The agent view's target selection is not part of the client yet: no
    // target, so the party hotkey opens the party search.
    []() -> uint32_t { return 0; },
    [](uint32_t) -> uint32_t { return 0; },
    // Word 4 of the agent's own class record is its flag word; an agent the
    // client does not hold reads the empty record.
    [](uint32_t agent) { return CharCliAgentGetBaseData(agent)[4]; },
    [](uint32_t heroId) {
        // Hero ids come from the server: one the request cannot name is
        // logged, not sent.
        if (heroId == 0 || heroId > CHAR_HEROES) {
            LogWrite(LOG_ERROR, "Party window: hero %u cannot be dismissed", heroId);
            return;
        }
        CharCliHeroRequestRemove(heroId);
    },
    TimeGetMs,
};

const PtWorld* s_world = &kDefault;

}  // namespace

const PtWorld& PtWorldGet() {
    return *s_world;
}

void PtWorldSet(const PtWorld* world) {
    s_world = world ? world : &kDefault;
}
