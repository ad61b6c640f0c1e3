// Morale per agent, the groups of players under a leading player, the
// observer's ranking of the groups it sees, and the score table of a
// competitive game (messages 0x9b, 0xab, 0xac, 0xaf, 0xb0, 0xbe, 0xc0, 0xc1).
// Game thread only.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

constexpr uint32_t CHAR_MORALE_AGENTS_MAX = 4096;
constexpr uint32_t CHAR_SCORE_COLUMNS = 32;       // one per bit of a columns mask
constexpr uint32_t CHAR_SCORE_SLICES_MAX = 4096;  // time slices a table holds
constexpr uint32_t CHAR_SCORE_PENDING_MAX = 3 * CHAR_SCORE_COLUMNS * 64;
constexpr uint32_t CHAR_OBSERVER_RANK_MS = 5000;
constexpr float CHAR_OBSERVER_NEAR_SQ = 1562500.0f;  // 1250²
constexpr float CHAR_OBSERVER_FAR_SQ = 4000000.0f;   // 2000²

enum : uint32_t {
    CHAR_MSG_MORALE = 0x10000047,        // CharMsgMorale
    CHAR_MSG_PLAYER_GROUP = 0x10000048,  // data word: the player number
    CHAR_MSG_OBSERVER_RANKING = 0x1000010c,  // CharMsgObserverRanking
    CHAR_MSG_SCORE_RESET = 0x1000015c,   // no data
    CHAR_MSG_SCORE_SLICE = 0x1000015d,   // no data
};

struct CharMsgMorale {
    uint32_t agent;
    int32_t morale;
};
struct CharMsgObserverRanking {
    uint32_t count;
    const uint32_t* groups;  // team tokens, highest weight first
};

struct CharObserverGroup {
    float weight;
    uint32_t group;  // a team token
};

struct CharScoreEntry {
    uint32_t values[3];
};

struct CharScoreState {
    std::unordered_map<uint32_t, int32_t> morale;
    // Observer.
    uint32_t followAgent = 0;
    uint32_t followMarker = 0;
    std::vector<CharObserverGroup> groups;  // sorted by group
    uint32_t nextRanking = 0;
    bool rankingDue = false;
    // Scores.
    std::vector<uint32_t> pending;  // gathered by 0xbe
    std::vector<std::vector<CharScoreEntry>> columns;
    uint32_t m_timeSliceCount = 0;
};

// What the observer takes of the agent view; null: none.
struct CharObserverApi {
    void (*follow)(uint32_t agent) = nullptr;
    void (*select)(uint32_t agent) = nullptr;  // 0 clears the selection
    uint32_t (*manualTarget)() = nullptr;
};
void CharObserverSetApi(const CharObserverApi& api);

void CharScoreReset(CharScoreState& state);

void CharMoraleSet(CharScoreState& state, uint32_t agent, int32_t morale);
int32_t CharMoraleGet(const CharScoreState& state, uint32_t agent);
// The client's morale of an agent in percent: 100 (no boost or penalty)
// until the server names another.
constexpr int32_t CHAR_MORALE_NEUTRAL = 100;
int32_t CharCliAgentGetMorale(uint32_t agent);

// Player groups in the context's player table.
void CharGroupSetLeader(uint32_t player, uint32_t leader);
void CharGroupSetValue(uint32_t player, uint32_t value);

// Observer: follows an agent or a map marker; the ranking is recomputed at
// once and then every 5000 ms from CharObserverTick.
void CharObserverFollowAgent(CharScoreState& state, uint32_t agent, uint32_t select, uint32_t now);
void CharObserverFollowMarker(CharScoreState& state, uint32_t marker, uint32_t now);
void CharObserverTick(CharScoreState& state, uint32_t now);
void CharObserverRank(CharScoreState& state, uint32_t now);

// Scores.
void CharScoreGather(CharScoreState& state, const uint32_t values[], uint32_t count);
void CharScoreTableReset(CharScoreState& state, uint32_t slices, uint32_t mask);
void CharScoreAddSlice(CharScoreState& state, uint32_t slice, uint32_t mask);
// Columns that hold data, by cursor (start 0): false at the end.
bool CharScoreEnumColumns(const CharScoreState& state, uint32_t* cursor, uint32_t* column);
// Appends value `which` (0..2) of every entry of the column.
void CharScoreGetValues(const CharScoreState& state, uint32_t column, uint32_t which, std::vector<uint32_t>* out);

void CharScoreBind(bool bind);
