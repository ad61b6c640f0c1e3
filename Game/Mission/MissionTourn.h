// Tournaments: the table of automated tournaments the server publishes, the
// labels naming those that concern the player's party, and per tournament
// its stages with their matches. A batch (begin ... end) builds a new table
// while the windows keep reading the old one. After each change the most
// urgent tournament event that concerns the player becomes one notice.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Bounds of what the server can make the client hold.
constexpr uint32_t MISSION_TOURNS_MAX = 1024;        // tournament indexes
constexpr uint32_t MISSION_TOURN_STAGES_MAX = 256;   // stages of one tournament
constexpr unsigned MISSION_TOURN_PENDING_MAX = 1024; // matches waiting for a commit
constexpr unsigned MISSION_TOURN_LABELS_MAX = 1024;
constexpr uint32_t MISSION_TOURN_REQUEST_MS = 2000;
constexpr uint32_t MISSION_TOURN_KNOWN_MS = 60001;

enum : uint32_t {
    MISSION_MSG_TOURN_CHANGED = 0x10000114,  // no payload
    MISSION_MSG_TOURN_NOTICE = 0x1000013b,   // MissionMsgTournNotice
    MISSION_MSG_TOURN_ENTRIES = 0x1000015e,  // no payload
    MISSION_MSG_TOURN_STAGE = 0x1000015f,    // MissionMsgTournStage
};
struct MissionMsgTournNotice {
    const void* text;  // a coded text; null when withdrawn
    uint32_t kind;
    uint32_t index;
    uint32_t remaining;
};
struct MissionMsgTournStage {
    uint32_t index;
    uint32_t stage;
};

struct MissionTournMatch {
    uint32_t m1;
    char16_t name[32];
    char16_t tag[5];
    int32_t m4;
    uint32_t m5, m6, m7, m8;
    uint32_t m10, m9;
    uint32_t m11, m12, m13, m14;
    uint32_t m16, m15;
    uint32_t m17, m18, m19;
    uint32_t sequence;
    uint32_t m20;
};

struct MissionTournStage {
    uint32_t time = 0;
    uint32_t value = 0;
    std::vector<std::unique_ptr<MissionTournMatch>> matches;
};

struct MissionTourn {
    uint32_t id;
    uint32_t kind;
    uint32_t nameText;
    uint32_t value4;
    uint32_t value6, value7;
    uint32_t delay;
    uint32_t bytes9to13[5];
    uint32_t words14to18[5];
    uint32_t value19;
    uint32_t byte21, byte20;
    uint32_t value22;
    uint32_t phase;
    uint32_t startTime;  // program seconds
    std::vector<std::unique_ptr<MissionTournStage>> stages;
};

struct MissionTournLabel {
    uint32_t key;
    uint32_t value;
    uint32_t kind;
    char16_t name[32];
};

struct MissionTournTable {
    std::vector<std::unique_ptr<MissionTourn>> entries;
    uint32_t live = 0;
};

struct MissionTourns {
    MissionTournTable tables[2];
    unsigned current = 0;
    unsigned building = 0;
    std::vector<MissionTournLabel> labels;
    std::vector<std::unique_ptr<MissionTournMatch>> pending;
    bool notice = false;
};
void MissionTournsReset(MissionTourns& tourns);

// Messages. fields: the 23 fields of 0x170 / 0x173 in order.
void MissionTournBatchBegin();
void MissionTournBatchEnd();
void MissionTournAdd(const uint32_t fields[23]);
void MissionTournReplace(const uint32_t fields[23]);
void MissionTournRemove(uint32_t index);
void MissionTournClearStages(uint32_t index);
void MissionTournLabelAdd(uint32_t key, uint32_t value, uint32_t kind, const char16_t name[]);
void MissionTournLabelRemove(uint32_t key, uint32_t key2);
void MissionTournLabelChange(uint32_t key, uint32_t value, uint32_t kind, const char16_t name[]);
void MissionTournMatchAdd(const MissionTournMatch& match);
void MissionTournCommit(uint32_t index, uint32_t stage, uint32_t value);

// The windows' side.
const MissionTourn* MissionCliGetTournament(uint32_t index);
const MissionTourn* MissionCliNextTournament(uint32_t* index);
uint32_t MissionCliGetTournamentCount();
uint32_t MissionCliGetTournamentLabelValue(uint32_t key);
const MissionTournMatch* MissionCliGetTournamentMatch(uint32_t index, uint32_t stage, uint32_t n);
uint32_t MissionCliGetTournamentMatchCount(uint32_t index, uint32_t stage);
uint32_t MissionCliRequestTournamentStage(uint32_t index, uint32_t stage);
void MissionCliUpdateTournamentNotice();
bool MissionCliIsTournamentBatching();
