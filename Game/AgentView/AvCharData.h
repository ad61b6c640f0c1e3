// The character data table: what the client knows of each character's
// visible state (professions, level, guild, team colour, posture, energy and
// health, status word), kept by agent id whether or not the character has a
// view yet. The character client fills it as its messages arrive; a
// character view created later starts from its agent's record and keeps a
// copy of what it currently shows.
//
// Game thread only.
#pragma once

#include <cstdint>

enum : uint32_t {
    AV_CHAR_STAT_ENERGY = 0,
    AV_CHAR_STAT_HEALTH = 1,
    AV_CHAR_STATS = 2,
};

constexpr uint32_t AV_CHAR_STATUS_DEAD = 0x10;
constexpr uint8_t AV_CHAR_LEVEL_UNKNOWN = 255;
constexpr uint32_t AV_CHAR_POSTURES = 5;  // postures 1..5; 0 is none

// One regenerating stat. The shown fraction is the smaller of the server's
// fraction and the fraction moved by events.
struct CharStat {
    float m_regen = 0;
    float m_eventRegen = 0;
    float m_fraction = 1.0f;
    float m_eventFraction = 1.0f;
    uint32_t m_max = 0;
};

struct CCharData {
    uint16_t m_guild = 0;
    uint8_t m_profession[2] = {0, 0};
    uint8_t m_level = AV_CHAR_LEVEL_UNKNOWN;
    uint8_t m_teamColor = 0;
    uint8_t m_posture = 0;
    CharStat m_stat[AV_CHAR_STATS];
    uint32_t m_status = 0;
    uint32_t m_look[2] = {0, 0};  // words 5 and 6 of a player's character data
};

// The five words the bars read: {shown fraction, maximum, event rate, server
// fraction, status}.
struct AvBarInfo {
    float fill = 1.0f;
    uint32_t max = 0;
    float rate = 0;
    float current = 0;
    uint32_t status = 0;
};

// Stat arithmetic. An event cannot push a fraction below 0 unless it was
// already there, nor above 1.
float StatAdd(float from, float add, float* delta);
void StatRegen(CharStat* stat, float dt);
float StatAddEvent(CharStat* stat, float amount);  // -> the delta
void StatSetMax(CharStat* stat, uint32_t max);
float StatShown(const CharStat& stat);

// The table. Agent ids above the agent world's largest (AvWorld.maxAgentId)
// are refused (null / false, logged once); id 0 has no record.
CCharData* AvCharDataGet(uint32_t agent);       // creates the record
const CCharData* AvCharDataFind(uint32_t agent);  // null without one
bool AvCharDataIsValid(uint32_t agent);
// Every field to its default but the posture (the record is made if missing).
void AvCharDataReset(uint32_t agent);
// Advances both stats of every record (before the views update).
void AvCharDataTick(float dt);
// Every record goes (the character client's end of a game).
void AvCharDataClear();
uint32_t AvCharDataCount();
AvBarInfo AvCharDataGetStat(uint32_t agent, uint32_t stat);
