// Inside the mission client: the context record in property slot 17 that
// every part of the client shares, and the helpers they use to reach the
// system around them. Every store a server message addresses by number or
// fills by accumulation has a stated bound: input beyond it is logged and
// dropped, so no message can force a huge allocation.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Game/Mission/MissionCli.h"
#include "Game/Mission/MissionManifest.h"
#include "Game/Mission/MissionStores.h"
#include "Game/Mission/MissionTeams.h"
#include "Game/Mission/MissionTourn.h"
#include "Game/Mission/MissionWorld.h"

constexpr uint32_t MISSION_NONE = 877;
constexpr unsigned MISSION_TEXT_BUFFER_MAX = 32768;  // units of the 0x1ae text

struct MissionCliConnection {
    uint32_t serverKey;
    uint32_t mission;
    uint32_t resumable;
    uint8_t server[MISSION_SERVER_BYTES];
    uint32_t serverValue;
    uint32_t guildValue;
    uint32_t enterValue;
};

struct MissionCliTravelRequest {
    uint32_t kind;  // 0 none, 1 play, 2 travel by key, 3 travel to a map
    uint32_t gameType;
    uint32_t mission;
    uint8_t destinationKey[16];
    int32_t territory;
    uint32_t districtNumber;
    int32_t language;
    uint32_t enterFlag;
};

// An object the server's release message (0x185) frees; nothing in the
// mission client adds one.
struct MissionCliObject {
    virtual ~MissionCliObject() = default;
};

struct MissionCliContext {
    uint8_t characterGuid[16] = {};
    char16_t characterName[MISSION_NAME_CHARS] = {};
    uint32_t partyEventNumber = 0;
    uint32_t gameFlags = 0;
    MissionCliConnection connection = {};
    MissionCliConnection pendingRedirect = {};
    MissionCliTravelRequest request = {};
    int32_t district = -1;
    uint32_t districtLanguage = MISSION_LANGUAGE_NONE;
    uint32_t mission = MISSION_NONE;
    uint32_t lastMission = MISSION_NONE;
    uint32_t map = MISSION_MAPS;
    uint32_t lastMap = MISSION_MAPS;
    std::vector<std::unique_ptr<MissionCliObject>> objectList;
    std::u16string textBuffer;
    uint32_t playerFlags = 0;
    uint32_t playerId = 0;
    int64_t serverTimeOffset = 0;
    uint32_t summaryValue = 0;
    char16_t accountName[MISSION_ACCOUNT_CHARS] = {};

    MissionDownload download;
    MissionCache cache;
    std::unordered_set<uint32_t> skillFiles;
    bool skillFilesBuilt = false;

    MissionStores stores;
    MissionTeams teams;
    MissionTourns tourns;
};

MissionCliContext& MissionCtx();

// The system and the world as set.
const MissionCliSystem& MissionSys();
const MissionCliWorld& MissionWorld();
void MissionBroadcast(uint32_t msgId, void* data);

// Travel and connection (the map change's inner steps).
void MissionConnectionStart(const MissionCliConnection& connection, uint32_t fresh);
void MissionReadyStep();
void MissionResetModules();
// The map's constant record type, or ~0u for an id that names no map.
uint32_t MissionMapRecordType(uint32_t mission);

// Message handlers of the map change (Game/Mission/MissionMap.cpp).
void MissionOnPlayerFlags(uint32_t flags);
void MissionOnMapInfo(uint32_t player, uint32_t mission, uint32_t map, uint32_t district, uint32_t language,
                      uint32_t observer);
struct MissionMapEntry {
    uint32_t player, mission, map, district, language, observer;
    uint32_t mapFileId;
    float x, y;
    uint32_t facing, spawn;
    const char16_t* name;
    uint64_t serverTime;
};
void MissionOnMapEntry(const MissionMapEntry& entry);
void MissionOnMapLoad(uint32_t mapFileId, float x, float y, uint32_t facing, uint32_t spawn, uint64_t serverTime,
                      bool greeting);
void MissionOnRedirect(const uint8_t server[24], uint32_t serverKey, int32_t territory, uint32_t mission,
                       uint32_t resumable, uint32_t serverValue);
void MissionOnErrorRedirect(uint32_t mission);
void MissionOnAltReady();
void MissionOnDistrict(uint32_t district);
// The facing byte as radians: a full turn in 255 steps.
float MissionFacingRadians(uint32_t facing);
