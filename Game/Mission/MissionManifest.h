// Manifests and the two caches of the mission client. A manifest is the list
// of data files a map needs, sent by the game server in two phases of
// delta-encoded file ids and started by a message naming its type, map and
// version; its files are requested from the download front end with the
// type's flags. The mission cache (archive file 5) keeps per map id the
// version of the manifest last fetched, and a 112-byte mask of the maps it
// knows, which the server reads to skip manifests it need not send; the
// reconnect cache (archive file 11) keeps the last resumable game-server
// connection for ten minutes, so a restarted client can go straight back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

constexpr uint32_t MANIFEST_TYPES = 4;  // as a value: none
constexpr uint32_t MANIFEST_PHASE_NONE = 2;
constexpr unsigned MISSION_MASK_BYTES = 112;
constexpr unsigned MISSION_CACHE_MAPS = 877;
constexpr uint32_t MISSION_CACHE_FILE_ID = 5;
constexpr uint32_t MISSION_RECONNECT_FILE_ID = 11;
constexpr unsigned MISSION_RECONNECT_BYTES = 73;
constexpr uint32_t MISSION_RECONNECT_FORMAT = 1;
constexpr uint32_t MISSION_RECONNECT_MINUTES = 10;
constexpr uint64_t MISSION_MASK_LIFETIME = 864000000000ull;  // one day in FILETIME units
constexpr float MISSION_RECONNECT_SAVE_SECONDS = 60.0f;
// Bounds of what the server can make the client hold.
constexpr unsigned MANIFEST_PHASE_MAX_BYTES = 1u << 20;
constexpr unsigned MANIFEST_IDS_MAX = 1u << 20;

enum : uint32_t {
    MISSION_CACHE_CHANGED = 0x2,
    MISSION_CACHE_LOADED = 0x4,
};

// UI broadcast: the skill files of a game map's manifest have arrived.
constexpr uint32_t MISSION_MSG_SKILL_FILES = 0x10000111;  // MissionMsgSkillFiles
struct MissionMsgSkillFiles {
    uint32_t count;
    const uint32_t* ids;
};

struct MissionDownload {
    std::vector<uint8_t> phases[2];
    uint32_t version = 0;
    uint32_t mission = 877;
    uint32_t phase = MANIFEST_PHASE_NONE;
    std::deque<uint32_t> queue;  // map ids whose manifest must be asked for, each once
    std::vector<uint32_t> newSkillFiles;
    uint32_t type = MANIFEST_TYPES;
};

struct MissionCache {
    uint32_t versions[MISSION_CACHE_MAPS] = {};
    uint32_t flags = MISSION_CACHE_CHANGED;
    uint64_t maskTime = 0;
    uint8_t mask[MISSION_MASK_BYTES] = {};
};

// Decodes one phase's data: u16 count (a hint), u32 first id, then one
// delta per further id (a byte b of 0..253 adds b + 1; 254 and a u16 v adds
// v + 255; 255 and a u32 v adds v). Empty data or a count of 0 is an empty
// list. False, with the ids decoded so far kept, when the data breaks the
// format (fewer than six bytes, a delta running past the end, or more ids
// than the bound).
bool ManifestDecode(const uint8_t* data, size_t bytes, std::vector<uint32_t>* ids);
// The encoder of the same format (the test realm and the tests); ids must
// not decrease.
std::vector<uint8_t> ManifestEncode(const std::vector<uint32_t>& ids);

// The mission cache file: parsed from the file's bytes (false when it is
// not one) and built for saving.
bool MissionCacheParse(const uint8_t* data, uint32_t bytes, MissionCache* cache);
std::vector<uint8_t> MissionCacheBuild(const MissionCache& cache);

// The reconnect cache record.
struct MissionReconnectRecord {
    uint32_t build;
    uint32_t serverKey;
    uint32_t mission;
    uint32_t resumable;
    uint8_t server[24];
    uint32_t serverValue;
    uint32_t enterValue;
    uint8_t characterGuid[16];
    uint32_t minutes;
};
void MissionReconnectWrite(const MissionReconnectRecord& record, uint8_t out[MISSION_RECONNECT_BYTES]);
// False unless the bytes are a record of this format with a matching CRC;
// build and age are the caller's to check.
bool MissionReconnectRead(const uint8_t* data, uint32_t bytes, MissionReconnectRecord* record);

// Inside the client (they use the context).
void MissionCacheLoad();
void MissionCacheSave();
void MissionCacheMarkKnown(uint32_t mission, uint32_t version);
void MissionCacheRequestStep();
void MissionCacheOnVersions(const uint32_t missions[], const uint32_t versions[], unsigned count);
void MissionCacheOnMapReady();
void MissionReconnectSave();
void MissionReconnectDelete();
// True with the record when file 11 holds a valid one for this build, at
// most ten minutes old.
bool MissionReconnectLoad(MissionReconnectRecord* record);
void MissionReconnectTimerStop();
void MissionManifestOnPhase(uint32_t phase);
void MissionManifestOnData(const uint8_t* data, uint32_t bytes);
void MissionManifestOnBegin(uint32_t type, uint32_t mission, uint32_t version);
void MissionManifestStop();
void MissionBuildSkillFiles();

// The public entry points.
void MissionCliSetLanguage(uint32_t language);
void MissionCliSetAudioLanguage(uint32_t language);
void MissionCliSyncCache();
void MissionCliStopDownloads();
// Tests: the cache in memory, the manifest state.
const MissionCache& MissionCliGetCache();
const MissionDownload& MissionCliGetDownload();
// The completion handler of a manifest's downloads.
void MissionManifestOnDone();
