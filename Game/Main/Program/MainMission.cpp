// The program's connections of the mission client: the game modules its
// reset sequence runs when a game-server connection ends, and what it reads
// of the guild, party and item clients, the map's environment fades and the
// music setting the server picks; the client features read the server's
// configuration values.
#include "Game/Main/Program/MainChar.h"

#include "Engine/Map/MapOps.h"
#include "Game/AgentView/AvMusic.h"
#include "Game/Cinematic/CiCli.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Item/ItemCli.h"
#include "Game/Main/ClientFeature.h"
#include "Game/Mission/MissionStores.h"
#include "Game/Mission/MissionWorld.h"
#include "Game/Party/PartyCli.h"
#include "Game/Trade/TradeCli.h"

void MainMissionInstallHooks() {
    MissionCliResets resets = MissionCliDefaultResets();
    resets.cinematicStop = CinematicCliStop;
    resets.partyReset = PartyCliReset;
    resets.itemReset = ItemCliReset;
    resets.guildClearGuilds = GuildCliClearGuilds;
    resets.tradeReset = TradeCliReset;
    MissionCliSetResets(resets);

    MissionCliWorld world;
    world.guildClearMembership = GuildCliClearMembership;
    world.guildReset = GuildCliReset;
    world.guildMaxValue = GuildCliGetMaxValue;
    world.itemEnableFileRequests = ItemCliEnableFileRequests;
    world.partyId = PartyCliGetPartyId;
    world.partyIsEntryReady = PartyCliIsEntryReady;
    world.partyHasEntryState = PartyCliHasEntryState;
    world.partyIsLeader = PartyCliIsLeader;
    world.envFade = MapEnvFade;
    world.envEffectStart = MapEnvStartFireworks;
    world.envEffectStop = MapEnvStopFireworks;
    world.selectMusic = AvMusicSetSetting;
    MissionCliSetWorld(world);
    ClientFeatureSetLookup(MissionCliFindNumberA);
}
