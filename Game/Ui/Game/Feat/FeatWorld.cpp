// The feat board's table over the clients (see FeatWorld.h).
#include "Game/Ui/Game/Feat/FeatWorld.h"

#include "Engine/Agent/Agent.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharAgent.h"
#include "Game/Const/ConstMission.h"
#include "Game/Const/ConstText.h"
#include "Game/Mission/MissionCli.h"

namespace {

// Supplies the board's data from the live clients unless another table has been set. FeatWorldGet
// chooses on each call, so a change takes effect at the next call.
const FeatWorld kClients = {
    [](uint32_t feat, uint32_t page) { MissionCliRequestFeats(feat, page); },
    MissionCliGetFeat,
    [](uint32_t agent) {
        if (!agent || !AgentIsValid(agent))
            return std::u16string();
        const TextCodedString name = CharCliAgentGetName(agent);
        return std::u16string(name ? name : u"");
    },
    [] {
        const uint32_t mission = MissionCliGetMission();
        // The mission index is checked before the lookup; an index out of range, no data or no
        // name text all end in an empty name.
        const ConstMissionData* data = mission < MISSIONS ? ConstMissionGetClientData(mission) : nullptr;
        if (!data || data->nameTextId == TEXT_ID_NONE)
            return std::u16string();
        return std::u16string(TextEncodeId(data->nameTextId));
    },
};

const FeatWorld* s_world = nullptr;

}  // namespace

const FeatWorld& FeatWorldGet() {
    return s_world ? *s_world : kClients;
}

// The pointer is kept, not the table's contents, so the table must outlive its use.
void FeatWorldSet(const FeatWorld* world) {
    s_world = world;
}
