// The observable games as the observer windows read them: one record per
// game with named fields, filled from the mission client's observe table.
//
// How the record maps onto the table (MissionObserveData, filled from the
// game server's observable-game message):
//   key       gameKey
//   mission   value1 (the game's map id)
//   minutes   value2 (minutes the game has been running)
//   type      byte1  (game type; picks the browser's category)
//   event     byte2  read as a signed byte, so the server's 0xff is event -1
//                    (events -10..-1 name categories 0..9, 1..24 special events)
//   spare     byte3  (not read by the windows)
//   teamCount teamCount (0..2)
// and of each team record (MissionObserveTeam):
//   colorId   byte2 (team colour, 0 = none)
//   flag      bit0
//   hasTabard bit1
//   tabard    bytes3to7[0..4], value16, lastByte (the seven words in order)
//   name      name (owned by the table; valid until the next committed list)
//
// The other observe calls of the windows are main's as they are:
// MissionCliGetObserveCount, MissionCliRequestObserveList (throttled to one
// request per 15 s) and MissionCliObserveGame.
#pragma once

#include <cstdint>

#include "Game/Mission/MissionStores.h"

constexpr unsigned MISSION_OBSERVE_TABARD_WORDS = 7;

struct MissionObserveTeamRecord {
    uint32_t colorId;
    uint32_t flag;
    uint32_t hasTabard;
    uint32_t tabard[MISSION_OBSERVE_TABARD_WORDS];
    const char16_t* name;  // never null
};

struct MissionObserveRecord {
    uint32_t key;
    uint32_t mission;
    uint32_t minutes;
    uint32_t type;
    int32_t event;
    uint32_t spare;
    uint32_t teamCount;
    MissionObserveTeamRecord teams[MISSION_OBSERVE_TEAMS];
};

// The record of table data; teams past the count are cleared.
void MissionObserveRecordFrom(const MissionObserveData& data, MissionObserveRecord* out);
// False (out untouched) for an index past the table / a key it lacks.
bool MissionCliObserveGetGame(uint32_t index, MissionObserveRecord* out);
bool MissionCliObserveFindGame(uint32_t gameKey, MissionObserveRecord* out);
