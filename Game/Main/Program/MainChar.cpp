#include "Game/Main/Program/MainChar.h"

#include <cmath>

#include "Game/Main/Program/MainAgent.h"
#include "Game/Main/Program/MainAgentView.h"
#include "Game/Main/Program/MainCharView.h"

#include "Base/Rtl/Log.h"
#include "Engine/Map/Map.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharMod.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharReq.h"
#include "Game/Download/Download.h"
#include "Game/Friend/Friend.h"
#include "Game/Item/ItemBag.h"
#include "Game/Item/ItemCli.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Party/PartyCli.h"
#include "Game/Pref/PrData.h"
#include "Game/Pref/Pref.h"

namespace {

// A file the server names is fetched ahead of the others, as the
// character client asks (flags 0x14).
void RequestFile(uint32_t fileId) {
    DownloadRequestFiles(1, &fileId, DOWNLOAD_FLAG_HIGH_PRIORITY | DOWNLOAD_FLAG_DEPENDENCIES);
}

// The player's own equipment slot, for the looks heroes take from it: the
// item's model file id is its packed model, its dye colour the dye.
bool OwnEquipment(uint32_t slot, uint32_t* model, uint32_t* dye) {
    const uint32_t item = ItemCliGetEquipped(ItemCliGetInventoryId(), slot, nullptr);
    const ItemData* data = item ? ItemCliGetData(item) : nullptr;
    if (!data)
        return false;
    *model = data->fileId;
    *dye = data->dyeColor;
    return true;
}

// The server's sealed-deck settings (0xde): the seed, a deck of 20 and the
// deck flags on.
void PrefsForAgent(uint32_t value) {
    if (!PrefIsInitialized())
        return;
    PrefSetValue(PREF_VALUE_SEALED_SEED, value);
    PrefSetValue(PREF_VALUE_SEALED_COUNT, 20);
    for (uint32_t flag = 73; flag <= 77; ++flag)
        PrefSetFlag(flag, 1);
}

// The points the move requests may send: on the current map's rectangle.
bool PointInMap(const CharPoint& point) {
    const MapData* map = MapGetCurrent();
    if (!map || !std::isfinite(point.x) || !std::isfinite(point.y))
        return false;
    const MapParams& r = map->params;
    return point.x >= r.x0 && point.x <= r.x1 && point.y >= r.y0 && point.y <= r.y1;
}

}  // namespace

void MainCharReceivePrefRecord(const uint8_t bytes[], uint32_t count) {
    if (!bytes || !count) {
        LogWrite(LOG_ERROR, "Preferences: an empty character record from the game server was dropped");
        return;
    }
    if (!PrefIsInitialized())
        return;
    PrefReceiveCharacterRecord(count, bytes);
}

void MainCharInstallHooks() {
    CharRelayApi relay;
    relay.prefRecord = MainCharReceivePrefRecord;
    relay.prefsForAgent = PrefsForAgent;
    // A party member's agent (0x34) goes to the party client.
    relay.partySetMemberAgent = PartyCliSetPlayerAgent;
    MainAgentViewFillRelay(&relay);
    CharRelaySetApi(relay);

    CharReqWorld requests;
    CharModFillReqWorld(&requests);
    requests.pointInMap = PointInMap;
    CharReqSetWorld(requests);

    CharCliWorld world;
    world.view = MainCharViewCall;
    world.requestFile = RequestFile;
    world.ownEquipment = OwnEquipment;
    world.ownAccountName = MissionCliGetAccountName;
    // The map kind the bar edits and the party displays depend on: an
    // outpost or a game map.
    world.mapKind = MissionCliGetMap;
    // Allegiance compares each agent's team token with the own team's:
    // without it every character, the own one too, counted as a foe.
    world.teamToken = MainAgentTeamToken;
    // Agents that fight with a party, and the "in my party" tests of skill
    // targets, are the party client's.
    world.partyAddAgent = PartyCliAddMinion;
    world.partyRemoveAgent = PartyCliRemoveMinion;
    world.partyHasAgent = PartyCliOwnPartyHasAgent;
    world.partyHasPlayer = PartyCliOwnPartyHasPlayer;
    CharCliSetWorld(world);

    // Chat lines from the characters on the friends list's ignore list are
    // dropped.
    CharCliSetIgnoreTest(FriendIsIgnored);

    MainSocialInstallHooks();
    MainMissionInstallHooks();
}
