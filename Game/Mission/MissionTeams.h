// Scores and teams of a game map: the score lines the score window shows,
// some with a running timer, the parties that take part in the match, and
// the party events that become coloured status texts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Text/Text.h"

constexpr unsigned MISSION_TEAM_PARTY_IDS = 0x10000;  // party ids are u16
constexpr uint32_t MISSION_SCORE_TIMER = 0x2;
constexpr uint32_t MISSION_SCORE_RUNNING = 0x8;

enum : uint32_t {
    TEAM_PARTY_FLAG_ACCOUNT = 0x1,
    TEAM_PARTY_FLAG_GUILD = 0x2,
    TEAM_PARTY_FLAG_CAPE = 0x4,
};

enum : uint32_t {
    MISSION_MSG_STATUS_TEXT = 0x10000029,   // CharMsgNotice2 (the character client's status text)
    MISSION_MSG_SCORE_SET = 0x100000af,     // MissionMsgScore
    MISSION_MSG_SCORE_REMOVED = 0x100000b0, // MissionMsgId
};

struct MissionScoreData {
    uint32_t flags;
    uint32_t limit;
    const char16_t* text1;
    uint32_t value1;
    const char16_t* text2;
    uint32_t value2;
    uint32_t byte1;
    uint32_t byte2;
};
struct MissionMsgScore {
    uint32_t index;
    const MissionScoreData* line;
};

struct MissionScoreLine {
    MissionScoreData data;
    std::u16string text1, text2;
    uint32_t time;
};

struct MissionTeamAccount {
    uint32_t rank, rating;
    char16_t accountName[20];
};
struct MissionTeamGuild {
    uint32_t rank, rating;
    uint32_t cape[7];
    char16_t guildName[32];
    char16_t guildTag[5];
};
struct MsnTeamParty {
    uint32_t key;
    uint32_t partyId;
    uint32_t flags;
    uint32_t teamColor;
    uint32_t territory;
    char16_t name[20];
    std::unique_ptr<MissionTeamAccount> accountInfo;
    std::unique_ptr<MissionTeamGuild> guildInfo;
};

struct MissionTeams {
    std::vector<std::unique_ptr<MissionScoreLine>> scores;  // by line index
    uint32_t count = 0;
    std::vector<std::unique_ptr<MsnTeamParty>> m_tableByPartyId;
    std::unordered_multimap<uint32_t, MsnTeamParty*> byKey;
    std::vector<MsnTeamParty*> order;  // parties in arrival order, for stable key lists
};
void MissionTeamsReset(MissionTeams& teams);

// Messages.
void MissionScoreSet(uint32_t index, uint32_t flags, uint32_t limit, const char16_t text1[], uint32_t value1,
                     const char16_t text2[], uint32_t value2, uint32_t byte1, uint32_t byte2);
void MissionScoreRemove(uint32_t index);
void MissionScoreResume(uint32_t index);
void MissionScoreStop(uint32_t index, uint32_t time);
void MissionTeamAdd(uint32_t partyId, uint32_t key, uint32_t flags, uint32_t teamColor, uint32_t territory,
                    const char16_t name[]);
void MissionTeamSetAccount(uint32_t partyId, uint32_t rank, uint32_t rating, const char16_t accountName[]);
void MissionTeamSetGuild(uint32_t partyId, const uint32_t cape[7], uint32_t rank, uint32_t rating,
                         const char16_t guildName[], const char16_t guildTag[]);
void MissionPartyEvent(uint32_t kind, uint32_t partyKey);

// The windows' side. The team getters are for game maps only.
uint32_t MissionCliGetPartyCount();
void MissionCliListPartyKeys(std::vector<uint32_t>* keys);
uint32_t MissionCliFindParty(uint32_t key, uint32_t n);
uint32_t MissionCliValidateTeam(uint32_t key);
TextCodedString MissionCliGetPartyName(uint32_t partyId);
uint32_t MissionCliGetPartyTeamColor(uint32_t partyId);
uint32_t MissionCliGetPartyRank(uint32_t partyId);
uint32_t MissionCliGetPartyRating(uint32_t partyId);
const uint32_t* MissionCliGetPartyTabard(uint32_t partyId);
uint32_t MissionCliGetPartyTerritory(uint32_t partyId);
uint32_t MissionCliGetScoreTime(uint32_t index);
