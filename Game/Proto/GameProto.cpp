// The list of protocol 0's modules.
#include "Game/Proto/GameProto.h"

#include "Engine/Agent/AgMsg.h"
#include "Game/Account/AcctCli.h"
#include "Game/Char/CharProto.h"
#include "Game/Cinematic/CiCli.h"
#include "Game/Comm/CommCli.h"
#include "Game/Gadget/GdCli.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Item/ItemCli.h"
#include "Game/Mission/MissionProto.h"
#include "Game/Party/PartyCli.h"
#include "Game/Trade/TradeCli.h"

const GcProtoModule* const* GameProtoModules(unsigned* count) {
    static const GcProtoModule* const s_modules[] = {
        AccountCliModule(),
        CharProtoModule(),
        CommCliModule(),
        CinematicCliModule(),
        PartyCliModule(),
        GadgetCliModule(),
        MissionCliModule(),
        ItemCliModule(),
        TradeCliModule(),
        GuildCliModule(),
        AgentCliModule(),
    };
    *count = sizeof(s_modules) / sizeof(s_modules[0]);
    return s_modules;
}
