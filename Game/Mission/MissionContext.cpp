// The mission client context in property slot 17, the system and world it
// reaches, and its getters.
#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/Time.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/Frame.h"
#include "Game/Account/AcctCli.h"
#include "Game/Char/CharCli.h"
#include "Game/Comm/CommCli.h"
#include "Game/Const/ConstMission.h"
#include "Game/Download/Download.h"
#include "Game/Mission/MissionCliInt.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Pref/Pref.h"

namespace {

const unsigned s_createSlot = PropRegisterCreate(PROP_SLOT_MISSION, MissionCliContextCreate);
const unsigned s_freeSlot = PropRegisterFree(PROP_SLOT_MISSION, MissionCliContextDestroy);

// The real services behind the system table.
void RealRequestTravel(uint32_t gameType, uint32_t mission, uint32_t district, int32_t territory,
                       const char16_t name[], const uint8_t guid[16], const uint8_t key[16], int32_t language) {
    NetGameClientTravel(gameType, mission, district, territory, name, guid, key, uint32_t(language));
}
void RealCancel(uint32_t transaction) {
    NetGameClientCancel(transaction);
}
uint32_t RealEndGame() {
    NetGameClientGameLeave();
    return 0;
}
void RealSetServerPerf(uint32_t, uint32_t) {}
uint32_t RealPrefValue(uint32_t index) {
    return PrefGetValue(index);
}
void RealCallWhenDone(void (*function)(), uint32_t list) {
    DownloadOnComplete(function, list != 0);
}
void RealBroadcast(uint32_t msgId, void* data) {
    FrameBroadcast(msgId, data, nullptr);
}
// A timer's param is its handler.
void TimerTrampoline(const EventInfo&, const EventTimerData& data) {
    reinterpret_cast<void (*)()>(data.param)();
}
void RealAddTimer(float seconds, void (*handler)()) {
    EventAddTimer(seconds, TimerTrampoline, reinterpret_cast<uintptr_t>(handler));
}
void RealRemoveTimer(void (*handler)()) {
    EventRemoveTimer(TimerTrampoline, reinterpret_cast<uintptr_t>(handler));
}
uint32_t RealBuild() {
    return ProgramGetBuild();
}

MissionCliSystem s_system = MissionCliRealSystem();
MissionCliResets s_resets = MissionCliDefaultResets();
MissionCliWorld s_world;

}  // namespace

MissionCliSystem MissionCliRealSystem() {
    MissionCliSystem s;
    s.requestPlay = NetGameClientTravelDefault;
    s.requestTravel = RealRequestTravel;
    s.connectGame = NetGameClientGameConnect;
    s.cancel = RealCancel;
    s.endGame = RealEndGame;
    s.getLoginGuid = NetGameClientGetLoginGuid;
    s.accountTerritory = NetGameClientGetAccountTerritory;
    s.currentTerritory = NetGameClientGetCurrentTerritory;
    s.setCurrentTerritory = NetGameClientSetCurrentTerritory;
    s.setServerPerf = RealSetServerPerf;
    s.prefValue = RealPrefValue;
    s.loadingScreen = DownloadIsLoadingScreen;
    s.requestFiles = DownloadRequestFiles;
    s.callWhenDone = RealCallWhenDone;
    s.cancelCallWhenDone = DownloadCancelCallback;
    s.cancelAll = DownloadCancelAll;
    s.broadcast = RealBroadcast;
    s.addTimer = RealAddTimer;
    s.removeTimer = RealRemoveTimer;
    s.setMapId = EventSetMapId;
    s.nowMs = TimeGetMs;
    s.fileTime = TimeGetFileTime;
    s.seconds = TimeGetSeconds;
    s.minutes = TimeGetMinutes;
    s.build = RealBuild;
    return s;
}

void MissionCliSetSystem(const MissionCliSystem& system) {
    s_system = system;
}

const MissionCliSystem& MissionCliGetSystem() {
    return s_system;
}

MissionCliResets MissionCliDefaultResets() {
    MissionCliResets r = {};
    r.accountReset = AccountCliReset;
    r.commReset = CommCliReset;
    r.charReset = CharCliContextReset;
    return r;
}

void MissionCliSetResets(const MissionCliResets& resets) {
    s_resets = resets;
}

void MissionCliSetWorld(const MissionCliWorld& world) {
    s_world = world;
}

const MissionCliWorld& MissionCliGetWorld() {
    return s_world;
}

const MissionCliSystem& MissionSys() {
    return s_system;
}

const MissionCliWorld& MissionWorld() {
    return s_world;
}

void MissionBroadcast(uint32_t msgId, void* data) {
    s_system.broadcast(msgId, data);
}

// The module reset sequence, in its order: the manifest download and the
// mission cache first, then this context, then the other game modules.
void MissionResetModules() {
    MissionCliStopDownloads();
    MissionCliContextReset();
    for (void (*reset)() : {s_resets.accountReset, s_resets.cinematicStop, s_resets.commReset, s_resets.partyReset,
                            s_resets.charReset, s_resets.itemReset, s_resets.guildClearGuilds, s_resets.tradeReset})
        if (reset)
            reset();
}

// Context ------------------------------------------------------------------

uintptr_t MissionCliContextCreate() {
    auto* context = new MissionCliContext;
    return reinterpret_cast<uintptr_t>(context);
}

void MissionCliContextDestroy(uintptr_t context) {
    delete reinterpret_cast<MissionCliContext*>(context);
}

MissionCliContext& MissionCtx() {
    auto* context = reinterpret_cast<MissionCliContext*>(PropGet(PROP_SLOT_MISSION));
    if (!context) {
        context = reinterpret_cast<MissionCliContext*>(MissionCliContextCreate());
        PropSet(PROP_SLOT_MISSION, reinterpret_cast<uintptr_t>(context));
    }
    return *context;
}

// Empties what belongs to the map; keeps the last played map, the player id,
// the character's GUID, the account name, the settings and the cache.
void MissionCliContextReset() {
    MissionCliContext& c = MissionCtx();
    c.download.mission = MISSION_NONE;
    c.download.type = MANIFEST_TYPES;
    c.download.phase = MANIFEST_PHASE_NONE;
    c.characterName[0] = 0;
    c.gameFlags = 0;
    c.playerFlags = 0;
    c.serverTimeOffset = 0;
    c.summaryValue = 0;
    c.district = -1;
    c.districtLanguage = MISSION_LANGUAGE_NONE;
    c.mission = MISSION_NONE;
    c.map = MISSION_MAPS;
    c.textBuffer = std::u16string();
    MissionTournsReset(c.tourns);
    MissionStoresReset(c.stores);
    MissionTeamsReset(c.teams);
}

// Getters ------------------------------------------------------------------

uint32_t MissionCliGetMap() {
    return MissionCtx().map;
}
uint32_t MissionCliGetMission() {
    return MissionCtx().mission;
}
uint32_t MissionCliGetLastPlayedMission() {
    return MissionCtx().lastMission;
}
uint32_t MissionCliGetLastPlayedMap() {
    return MissionCtx().lastMap;
}
int32_t MissionCliGetDistrict() {
    return MissionCtx().district;
}
uint32_t MissionCliGetDistrictLanguage() {
    return MissionCtx().districtLanguage;
}
uint32_t MissionCliGetPlayerId() {
    return MissionCtx().playerId;
}
uint32_t MissionCliIsConnected() {
    return (MissionCtx().playerFlags & PLAYER_FLAG_CONNECTED) ? 1 : 0;
}
uint32_t MissionCliHasFlag2() {
    return (MissionCtx().playerFlags & PLAYER_FLAG_SERVER_2) ? 1 : 0;
}
uint32_t MissionCliIsGameMaster() {
    return (MissionCtx().playerFlags & PLAYER_FLAG_GAME_MASTER) ? 1 : 0;
}
uint32_t MissionCliIsObserver() {
    return (MissionCtx().playerFlags & PLAYER_FLAG_OBSERVER) ? 1 : 0;
}
uint32_t MissionCliTestGameFlag() {
    return (MissionCtx().gameFlags & GAME_FLAG_ALT_READY) ? 1 : 0;
}
uint32_t MissionCliIsBusy() {
    return (MissionCtx().gameFlags & (GAME_FLAG_REQUEST_ACTIVE | GAME_FLAG_CONNECTING)) ? 1 : 0;
}
uint32_t MissionCliGetGameFlags() {
    return MissionCtx().gameFlags;
}
const uint8_t* MissionCliGetCharacterGuid() {
    return MissionCtx().characterGuid;
}
void MissionCliSetCharacterGuid(const uint8_t guid[16]) {
    memcpy(MissionCtx().characterGuid, guid, 16);
}
const char16_t* MissionCliGetCharacterName() {
    return MissionCtx().characterName;
}
void MissionCliSetCharacterName(const char16_t name[]) {
    StrCopy(MissionCtx().characterName, name ? name : u"", MISSION_NAME_CHARS);
}
const char16_t* MissionCliGetAccountName() {
    return MissionCtx().accountName;
}
void MissionCliSetAccountName(const char16_t name[]) {
    StrCopy(MissionCtx().accountName, name ? name : u"", MISSION_ACCOUNT_CHARS);
}
uint64_t MissionCliGetServerTime() {
    return s_system.fileTime() + uint64_t(MissionCtx().serverTimeOffset);
}
int64_t MissionCliGetServerTimeOffset() {
    return MissionCtx().serverTimeOffset;
}
uint32_t MissionCliGetSummaryValue() {
    return MissionCtx().summaryValue;
}
uint32_t MissionCliGetPartyEventNumber() {
    return MissionCtx().partyEventNumber;
}
void MissionCliGetConnectionServer(uint8_t out[MISSION_SERVER_BYTES]) {
    memcpy(out, MissionCtx().connection.server, MISSION_SERVER_BYTES);
}

namespace {

const ConstMissionData* CurrentRecord() {
    const uint32_t mission = MissionCtx().mission;
    return mission < MISSIONS ? ConstMissionGetClientData(mission) : nullptr;
}

}  // namespace

uint32_t MissionMapRecordType(uint32_t mission) {
    return mission < MISSIONS ? ConstMissionGetClientData(mission)->type : ~0u;
}

uint32_t MissionCliGetMapRegion() {
    const ConstMissionData* d = CurrentRecord();
    return d ? d->world : 0;
}
uint32_t MissionCliGetMapFlags() {
    const ConstMissionData* d = CurrentRecord();
    return d ? d->type : 0;
}
uint32_t MissionCliGetMapProfession() {
    const ConstMissionData* d = CurrentRecord();
    return d ? d->flags : 0;
}
uint32_t MissionCliGetMapType() {
    const ConstMissionData* d = CurrentRecord();
    return d && d->chapter == 5 ? 1 : 0;
}
uint32_t MissionCliTestServerType() {
    const int32_t territory = s_system.accountTerritory();
    return territory == 5 || territory == 6 ? 1 : 0;
}
uint32_t MissionCliTestMapChannels() {
    const MissionCliContext& c = MissionCtx();
    const ConstMissionData* d = CurrentRecord();
    const uint32_t type = d ? d->type : ~0u;
    if (type == 4 || s_system.currentTerritory() == -2)
        return 1;
    if (c.map == MISSION_MAP_GAME && d && ((d->flags & 0x40000) || type == 6))
        return 1;
    return 0;
}

uint32_t MissionCliIsResumableMap(uint32_t mission) {
    const uint32_t type = MissionMapRecordType(mission);
    return type == 2 || type == 14 || type == 18 ? 1 : 0;
}

uint32_t MissionCliGetMapGameType(uint32_t mission, uint32_t resumable) {
    struct Row {
        uint8_t gameType, resumable, mapType;
    };
    static const Row s_rows[] = {
        {5, 0, 1},  {5, 0, 0},  {5, 0, 6},  {5, 0, 7},  {5, 0, 15}, {15, 0, 19}, {0, 0, 13}, {3, 0, 5},
        {3, 0, 8},  {3, 0, 9},  {3, 0, 10}, {3, 0, 11}, {3, 0, 13}, {2, 0, 4},   {7, 0, 12}, {16, 1, 20},
        {6, 1, 16}, {6, 1, 1},  {6, 1, 0},  {6, 1, 6},  {6, 1, 7},  {4, 1, 5},   {4, 1, 8},  {4, 1, 9},
        {4, 1, 11}, {1, 1, 2},  {1, 1, 14}, {1, 1, 18}, {10, 1, 3}, {8, 1, 12},
    };
    static_assert(sizeof(s_rows) / sizeof(s_rows[0]) == 30);
    const uint32_t type = MissionMapRecordType(mission);
    for (const Row& row : s_rows)
        if (row.resumable == resumable && row.mapType == type)
            return row.gameType;
    return GAME_TYPES;
}
