// The automated tournaments as the tournament window reads them: a
// tournament record and its parties per instance, with named fields, filled
// from the mission client's tournament table (MissionTourn.h).
//
// Tournament record from MissionTourn (F1..F23 are the fields of the
// server's tournament message in order):
//   tournamentId  id (F1; the table's index, below MISSION_TOURNS_MAX)
//   type          kind (F2)
//   nameText      nameText (F3)
//   nameFormat    value4 (F4)
//   start         F5: the table keeps startTime = program seconds at arrival
//                 minus F5, so F5 comes back as seconds() - startTime
//   time2, time3  value6, value7 (F6, F7)
//   rounds        bytes9to13[2] (F11)   } the numbers and the kind of the
//   progressKind  bytes9to13[3] (F12)   } schedule text
//   round         bytes9to13[4] (F13)   }
//   instanceCount words14to18[0] (F14)
//   value1        words14to18[1] (F15)
//   value2        words14to18[2] (F16)
//   optionalValue value19 (F19)
//   ticketCount   byte20 (F20)
//   ticketType    byte21 (F21)
//   period        phase (F23)
// (delay F8, bytes F9 and F10, words F17 and F18 and value22 are not read.)
//
// An instance is a stage of the tournament: instance i is stage i, whose
// match records (MissionTournMatch) are the instance's parties in order:
//   name, tag     name, tag
//   opponent      m4 (index of the party met in this round; -1 = none)
//   stats[0]      m5, m6, m7, m8, m10, m9 (words w0..w5 of set 0)
//   stats[1]      m11, m12, m13, m14, m16, m15 (set 1)
//   rank, active, seed, status   m17, m18, m19, m20
// (m1 and the arrival sequence are not read.)
// The player's instance of a tournament is the value of the label the
// server keeps for it; asking for an instance's details is the stage request
// (at most once per 2 s per stage; the answer broadcasts
// MISSION_MSG_TOURN_STAGE {id, instance}).
// The count and the walk of the table are main's MissionCliGetTournamentCount
// and MissionCliNextTournament.
#pragma once

#include <cstdint>

#include "Game/Mission/MissionTourn.h"

constexpr unsigned MISSION_TOURN_PARTY_STATS = 6;

struct MissionTournRecord {
    uint32_t tournamentId;
    uint32_t type;
    uint32_t nameText;
    uint32_t nameFormat;
    uint32_t start;  // seconds since 2001-01-01 UTC
    uint32_t time2;
    uint32_t time3;
    uint32_t rounds;
    uint32_t progressKind;
    uint32_t round;
    uint32_t instanceCount;
    uint32_t value1, value2;
    uint32_t optionalValue;
    uint32_t ticketCount;
    uint32_t ticketType;
    uint32_t period;
};

struct MissionTournParty {
    const char16_t* name;  // owned by the table, never null
    const char16_t* tag;   // empty when none
    int32_t opponent;
    uint32_t stats[2][MISSION_TOURN_PARTY_STATS];
    uint32_t rank;
    uint32_t active;
    uint32_t seed;
    uint32_t status;
};

// The record of a table entry; seconds is the mission client's program
// seconds now (the entry keeps its start relative to them).
void MissionTournRecordFrom(const MissionTourn& entry, uint32_t seconds, MissionTournRecord* out);
void MissionTournPartyFrom(const MissionTournMatch& match, MissionTournParty* out);

// False (out untouched) for a tournament the table lacks.
bool MissionCliGetTournament(uint32_t tournamentId, MissionTournRecord* out);
uint32_t MissionCliTournGetPartyCount(uint32_t tournamentId, uint32_t instance);
// False for a party, instance or tournament the table lacks.
bool MissionCliTournGetParty(uint32_t tournamentId, uint32_t instance, uint32_t index,
                             MissionTournParty* out);
// 0 when the player takes part in none of its instances.
uint32_t MissionCliTournGetPlayerInstance(uint32_t tournamentId);
// True when the request was sent (not throttled, tournament known).
bool MissionCliTournRequest(uint32_t tournamentId, uint32_t instance);
