// District counts: how many instances each language district of a map has,
// asked of the authentication server and kept for the district selector.
// An answer stays fresh for 31 s (opening the selector's list asks again
// after that) and is dropped 300999 ms after it came when a game is left.
// Answers arrive as the network client's posted result 27; each updated
// record is broadcast as UI_MSG_DISTRICT_COUNTS_UPDATED. Game thread only.
#pragma once

#include <cstdint>

constexpr uint32_t UI_MSG_DISTRICT_COUNTS_UPDATED = 0x10000171;
struct UiDistrictCountsUpdated {
    uint32_t mission;
    uint32_t territory;
};

constexpr uint32_t UI_DISTRICT_LANGUAGES = 11;
constexpr uint32_t UI_DISTRICT_FRESH_MS = 31000;
constexpr uint32_t UI_DISTRICT_KEEP_MS = 300999;
// The most instances one district can have: the server's records carry a
// byte per count, and the selector lists every instance, so a larger count
// from the network is cut to it (with a log line).
constexpr uint32_t UI_DISTRICT_COUNT_MAX = 255;

enum : uint32_t {
    UI_DISTRICT_COUNTS_NONE = 0,   // never asked
    UI_DISTRICT_COUNTS_FRESH = 1,  // asked and waiting, or answered less than 31 s ago
    UI_DISTRICT_COUNTS_OLD = 2,
};

// How a request goes out and what time it is. Each member may be null: then
// the network client's login state, its platform login and its district
// request are used, the game type is the mission client's for the map, and
// the clock is TimeGetMs.
struct UiDistrictCountsHooks {
    bool (*isLoggedIn)();
    void (*startLogin)();
    uint32_t (*gameTypeOf)(uint32_t mission);
    void (*sendRequest)(uint32_t gameType, uint32_t mission, uint32_t territory);
    uint32_t (*nowMs)();
};
void UiDistrictCountsSetHooks(const UiDistrictCountsHooks* hooks);

void UiDistrictCountsCreate();
void UiDistrictCountsDestroy();
bool UiDistrictCountsExists();
// Forgets every record (a new account).
void UiDistrictCountsReset();
// Forgets the records answered more than UI_DISTRICT_KEEP_MS ago.
void UiDistrictCountsPrune();
// Asks unless a request is pending or a fresh answer is there.
void UiDistrictCountsRequest(uint32_t mission, uint32_t territory);
uint32_t UiDistrictCountsGetState(uint32_t mission, uint32_t territory);
// The count of a language's district; the record must exist.
uint32_t UiDistrictCountsGet(uint32_t mission, uint32_t territory, uint32_t language);

// The posted result 27 as the network client delivers it: {error, game
// type, mission, territory, total, 11 counts}. Anything shorter, or for a
// record nobody asked for, is ignored; a failed request is no longer
// pending (and is broadcast, so a waiting selector goes on). Exposed for
// tests and fuzzing; the event handler calls it.
void UiDistrictCountsOnResult(const void* data, uint32_t bytes);
