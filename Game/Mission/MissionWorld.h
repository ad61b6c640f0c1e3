// What the mission client asks of the program around it. Two tables:
// - the system: the client shell's travel and connection transactions, the
//   download front end, the event context's timers and broadcasts, the
//   clocks and the preferences. Each defaults to the real service; tests
//   put recorders in their place.
// - the world: game modules that do not exist yet or sit above this one
//   (items, party, guild, trade, cinematics, the map, the agent view and the
//   composite models). Each may be null, and then its answer is "none".
#pragma once

#include <cstdint>
#include <vector>

struct MissionCliSystem {
    // The client shell.
    void (*requestPlay)();
    void (*requestTravel)(uint32_t gameType, uint32_t mission, uint32_t district, int32_t territory,
                          const char16_t name[], const uint8_t guid[16], const uint8_t key[16], int32_t language);
    void (*connectGame)(uint32_t serverKey, uint32_t mission, const uint8_t server[24], uint32_t serverValue,
                        uint32_t guildValue, uint32_t enterValue);
    void (*cancel)(uint32_t transaction);  // 15 travel, 16 connection
    uint32_t (*endGame)();
    void (*getLoginGuid)(uint8_t out[16]);
    int32_t (*accountTerritory)();
    int32_t (*currentTerritory)();
    void (*setCurrentTerritory)(int32_t territory);
    void (*setServerPerf)(uint32_t a, uint32_t b);
    uint32_t (*prefValue)(uint32_t index);
    bool (*loadingScreen)();
    // The download front end.
    void (*requestFiles)(uint32_t count, const uint32_t ids[], uint32_t flags);
    void (*callWhenDone)(void (*function)(), uint32_t list);
    void (*cancelCallWhenDone)(void (*function)());
    void (*cancelAll)();
    // The event context.
    void (*broadcast)(uint32_t msgId, void* data);
    void (*addTimer)(float seconds, void (*handler)());
    void (*removeTimer)(void (*handler)());
    void (*setMapId)(uint32_t mission);
    // Clocks: the millisecond tick, FILETIME, program seconds and minutes.
    uint32_t (*nowMs)();
    uint64_t (*fileTime)();
    uint32_t (*seconds)();
    uint32_t (*minutes)();
    // The build number written into the reconnect cache.
    uint32_t (*build)();
};
// The real services.
MissionCliSystem MissionCliRealSystem();
void MissionCliSetSystem(const MissionCliSystem& system);
const MissionCliSystem& MissionCliGetSystem();

// The modules the reset sequence runs, in its order; each may be null.
struct MissionCliResets {
    void (*accountReset)();
    void (*cinematicStop)();
    void (*commReset)();
    void (*partyReset)();
    void (*charReset)();
    void (*itemReset)();
    void (*guildClearGuilds)();
    void (*tradeReset)();
};
// The account, comm and character resets of the modules that exist; the
// others null.
MissionCliResets MissionCliDefaultResets();
void MissionCliSetResets(const MissionCliResets& resets);

struct MissionCliWorld {
    // The guild client.
    void (*guildClearMembership)() = nullptr;
    void (*guildReset)() = nullptr;
    uint32_t (*guildMaxValue)() = nullptr;
    // The item client: data-file requests may start (message 0x1aa).
    void (*itemEnableFileRequests)() = nullptr;
    // The party client: the own party's id and its entry state.
    uint32_t (*partyId)() = nullptr;
    bool (*partyIsEntryReady)() = nullptr;
    bool (*partyHasEntryState)() = nullptr;
    bool (*partyIsLeader)() = nullptr;
    // The map: loaded, its path data in step with the server, the
    // environment's fade and effect.
    bool (*mapIsLoaded)() = nullptr;
    bool (*mapPathInStep)() = nullptr;
    void (*agentPathOutOfStep)() = nullptr;
    void (*envFade)(uint32_t tag, uint32_t value, float seconds) = nullptr;
    void (*envEffectStart)(const uint32_t fileIds[6], uint32_t mode) = nullptr;
    void (*envEffectStop)() = nullptr;
    // The agent view's music.
    void (*selectMusic)(uint32_t musicId) = nullptr;
    // The composite models: the standing file list of an outpost, and the
    // component files of a list of composite files.
    void (*compositeStandingFiles)(std::vector<uint32_t>* files) = nullptr;
    void (*compositeFromFiles)(const std::vector<uint32_t>& composites, std::vector<uint32_t>* files) = nullptr;
    // Whether a map file is there to load. Until the map loader answers the
    // map-load broadcast, a map whose file is in the archive counts as
    // loaded; null: the archive is asked.
    bool (*mapFilePresent)(uint32_t fileId) = nullptr;
};
void MissionCliSetWorld(const MissionCliWorld& world);
const MissionCliWorld& MissionCliGetWorld();
