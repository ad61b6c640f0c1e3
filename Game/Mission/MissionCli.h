// The mission client: the client's copy of where the local player is (map,
// map kind, district and its language, the player's id and flags) and the
// map change that moves the player between map instances: the travel
// request through the authentication server, the game-server connection,
// the map load and the greeting that tells the server the client is ready,
// and the reset of every game module when the connection ends. Its state is
// one context per property context (slot 17); the windows read it through
// the getters here and hear of changes through UI broadcasts. Game thread
// only.
#pragma once

#include <cstdint>

#include "Game/Char/CharMapKind.h"

constexpr uint32_t MISSION_MAPS = 2;  // as a value: no map
constexpr uint32_t GAME_TYPES = 17;   // as a value: no game type
constexpr uint32_t MISSION_LANGUAGE_NONE = 18;
constexpr unsigned MISSION_NAME_CHARS = 20;     // character name with terminator
constexpr unsigned MISSION_ACCOUNT_CHARS = 64;  // account name with terminator
constexpr unsigned MISSION_SERVER_BYTES = 24;

enum : uint32_t {
    GAME_FLAG_ALT_READY = 0x1,
    GAME_FLAG_CONNECT_CANCELLED = 0x2,
    GAME_FLAG_TRAVEL_CANCELLED = 0x4,
    GAME_FLAG_RECONNECT_SAVE = 0x8,
    GAME_FLAG_REDIRECT_PENDING = 0x10,
    GAME_FLAG_CONNECTING = 0x20,
    GAME_FLAG_CONNECT_DONE = 0x40,
    GAME_FLAG_MAP_INFO = 0x80,
    GAME_FLAG_REQUEST_ACTIVE = 0x200,
};

enum : uint32_t {
    PLAYER_FLAG_SERVER_1 = 0x1,
    PLAYER_FLAG_CONNECTED = 0x2,
    PLAYER_FLAG_SERVER_2 = 0x4,
    PLAYER_FLAG_GAME_MASTER = 0x8,
    PLAYER_FLAG_OBSERVER = 0x10,
};

// UI broadcasts of the map change (payloads below).
enum : uint32_t {
    MISSION_MSG_PLAYER_FLAGS = 0x1000008a,  // no payload
    MISSION_MSG_MAP_LOAD = 0x10000096,      // MissionMsgMapLoad
    MISSION_MSG_DISCONNECTED = 0x1000010e,  // MissionMsgCode
    MISSION_MSG_CONNECTING = 0x1000010f,    // MissionMsgConnecting
    MISSION_MSG_RESULT = 0x10000110,        // MissionMsgResult
    MISSION_MSG_DISTRICT = 0x100000c3,      // MissionMsgCode: the district
};

struct MissionMsgCode {
    uint32_t code;
};
struct MissionMsgMapLoad {
    const char16_t* path;  // the map file's file-id path
    uint32_t mission;
    uint32_t map;
    float x, y;
    float facing;  // radians
    uint32_t spawn;
    uint32_t* loaded;  // the receiver sets it non-zero when it loaded the map
};
struct MissionMsgConnecting {
    uint32_t mission;
    uint32_t sameMap;
    uint32_t fresh;
};
struct MissionMsgResult {
    uint32_t result;
    uint32_t server[6];
    uint32_t extra;
};

// Travel result codes the map change treats itself.
constexpr uint32_t MISSION_TRAVEL_OK = 0;
constexpr uint32_t MISSION_TRAVEL_NONE = 1;
constexpr uint32_t MISSION_TRAVEL_UNAVAILABLE = 20;
// The disconnect reason of a lost connection.
constexpr uint32_t MISSION_CLOSED_LOST = 7;

// Getters.
uint32_t MissionCliGetMap();
uint32_t MissionCliGetMission();
uint32_t MissionCliGetLastPlayedMission();
uint32_t MissionCliGetLastPlayedMap();
int32_t MissionCliGetDistrict();
uint32_t MissionCliGetDistrictLanguage();
uint32_t MissionCliGetPlayerId();
uint32_t MissionCliIsConnected();
uint32_t MissionCliHasFlag2();
uint32_t MissionCliIsGameMaster();
uint32_t MissionCliIsObserver();
uint32_t MissionCliTestGameFlag();
uint32_t MissionCliIsBusy();
uint32_t MissionCliGetGameFlags();  // the whole flag word (tests and diagnostics)
// The campaigns (chapters) the account may use, bit c for chapter c: the
// core chapter 0 always, and the campaigns the account owns, the low six
// bits of its rights as the login and each rights update give them.
// Read afresh on each call, so a purchase counts at once.
uint32_t MissionCliGetAllowedMask();
uint32_t MissionCliAllowedMaskOf(uint64_t rights);
const uint8_t* MissionCliGetCharacterGuid();
void MissionCliSetCharacterGuid(const uint8_t guid[16]);
const char16_t* MissionCliGetCharacterName();
void MissionCliSetCharacterName(const char16_t name[]);
const char16_t* MissionCliGetAccountName();
void MissionCliSetAccountName(const char16_t name[]);
uint64_t MissionCliGetServerTime();
int64_t MissionCliGetServerTimeOffset();
uint32_t MissionCliGetSummaryValue();
uint32_t MissionCliGetPartyEventNumber();
void MissionCliGetConnectionServer(uint8_t out[MISSION_SERVER_BYTES]);
// Words of the current map's constant record; 0 without a map.
uint32_t MissionCliGetMapRegion();
uint32_t MissionCliGetMapFlags();
uint32_t MissionCliGetMapProfession();
uint32_t MissionCliGetMapType();
uint32_t MissionCliTestServerType();
uint32_t MissionCliTestMapChannels();
// The game type of the table for a map's type; GAME_TYPES when no row
// matches or the map id is not a map.
uint32_t MissionCliGetMapGameType(uint32_t mission, uint32_t resumable);
// 1 when the map's constant record has type 2, 14 or 18.
uint32_t MissionCliIsResumableMap(uint32_t mission);

// Start and end: the posted-record handler of the event context.
void MissionCliInit();
void MissionCliShutdown();

// Travel.
void MissionCliRequestPlay(const void* entry);
void MissionCliRequestTravelKey(uint32_t gameType, const uint8_t key[16]);
// False (logged, nothing sent) for a game type word whose low 5 bits name
// no game type.
bool MissionCliRequestTravel(uint32_t gameTypeWord, uint32_t mission, int32_t territory, uint32_t district,
                             int32_t language);
void MissionCliRetryRequest();
uint32_t MissionCliReconnect();
// Whether the reconnect cache holds a valid record (this build, at most ten
// minutes old) of the character with this GUID; and the server bytes of a
// valid record (0 without one).
uint32_t MissionCliIsReconnectCacheFor(const uint8_t characterGuid[16]);
uint32_t MissionCliGetReconnectServer(uint8_t out[MISSION_SERVER_BYTES]);
void MissionCliCancel();
uint32_t MissionCliDisconnect();

// A posted record of the client shell (code, then its bytes): results 29,
// 30 and 31 are the map change's; other codes are ignored.
void MissionCliOnPosted(uint32_t code, const void* data, uint32_t bytes);

// The character creation request (0x8b): the name (at most 19 characters)
// and 8 bytes of creation data.
bool MissionCliCreateCharacter(const char16_t name[], const uint8_t data[8]);

// The slot-17 life: create and destroy run with the property context; the
// reset is the context's part of the module reset sequence.
uintptr_t MissionCliContextCreate();
void MissionCliContextDestroy(uintptr_t context);
void MissionCliContextReset();
