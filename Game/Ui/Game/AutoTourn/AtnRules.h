// The tournament window's rules without frames: a tournament's stage and
// texts (progress, long name by month, summary, schedule), the order of the
// list, the instance a tournament opens on, and the parties view's grouping:
// which categories a stage shows, how parties pair into matches, and the
// texts of a party row. The windows and the fuzz target use them.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Text/Text.h"
#include "Game/Mission/MissionTournRecord.h"

constexpr uint32_t ATN_TEXT_NONE = 100298;
constexpr uint32_t ATN_PERIOD_MAX = 5;
constexpr uint32_t ATN_STATUS_UNPAIRED = 5;  // two parties both with it are not a match
constexpr uint32_t ATN_ROW_COLOR = 0xFFF0F0F0, ATN_ROW_COLOR_DIM = 0xFFA0A0A0;

enum AtnRowKind : uint32_t {
    ATN_ROW_MATCH_A_FIRST = 0,  // 1st, 3rd, ... match listed
    ATN_ROW_MATCH_A_SECOND = 1,
    ATN_ROW_MATCH_B_FIRST = 2,  // 2nd, 4th, ... match
    ATN_ROW_MATCH_B_SECOND = 3,
    ATN_ROW_UNPAIRED = 4,
    ATN_ROW_EMPTY = 5,  // before its first record
};

// 0 registration, 1 before the first round, 2 running, 3 finished.
uint32_t AtnStage(const MissionTournRecord& t);
TextCodedString AtnProgressText(const MissionTournRecord& t);
// The five text ids (a, b, c, d, e) of a month's long name; "other" for a
// month outside 1..12.
void AtnLongNameIds(int32_t month, uint32_t ids[5]);
// The long name, or null when the tournament has none.
TextCodedString AtnLongName(const MissionTournRecord& t);
// The summary line by type; null (and a log line) for a type other than 0/1.
TextCodedString AtnSummaryText(const MissionTournRecord& t);
// The schedule line by period, wrapped; null (and a log line) for a period
// above 5.
TextCodedString AtnScheduleText(const MissionTournRecord& t);
// The list row's text and the detail's title: the name and the start date.
TextCodedString AtnTitleText(const MissionTournRecord& t);
// The parties view's status line by period.
TextCodedString AtnStatusLine(const MissionTournRecord& t);

// List order (true = a goes after b): the later start after, equal starts by
// id. A tournament the table no longer holds goes last.
using AtnFindTourn = bool (*)(uint32_t id, MissionTournRecord* out);
bool AtnGoesAfter(uint32_t a, uint32_t b, AtnFindTourn find);

// The instances the player last viewed, by tournament id, for as long as the
// game view lives. Ids at or beyond MISSION_TOURNS_MAX are not remembered.
struct AtnContext;
AtnContext* AtnContextCreate();
void AtnContextDestroy();
void AtnContextReset();
AtnContext* AtnContextGet();
uint32_t AtnContextRemembered(uint32_t tournamentId);
void AtnContextRemember(uint32_t tournamentId, uint32_t instance);
// The instance a tournament shows: the asked one, else the remembered one
// while it is below the instance count, else the player's, else 1.
uint32_t AtnChooseInstance(uint32_t asked, uint32_t remembered, uint32_t instanceCount,
                           uint32_t playerInstance);

// A row of the parties view.
struct AtnRow {
    uint32_t kind;
    uint32_t party;  // index in the instance
};
// The categories a stage lists, in order, and for each whether it pairs
// matches (otherwise it lists every party).
struct AtnCategoryPlan {
    uint32_t category;
    bool matches;
};
std::vector<AtnCategoryPlan> AtnPlanCategories(uint32_t stage, uint32_t filter);
// The rows of a category: category 1 leaves out inactive parties. Matches
// pair parties that name each other (not both with status 5); a party whose
// opponent names a third party, or an index past the parties, is unpaired.
std::vector<AtnRow> AtnPlaceRows(const std::vector<MissionTournParty>& parties, uint32_t category,
                                 bool matches);

// A party row's texts.
TextCodedString AtnRowName(const MissionTournParty& p, uint32_t stage);
TextCodedString AtnRowSeed(const MissionTournParty& p);
TextCodedString AtnRowRecord(const MissionTournParty& p, uint32_t category);
TextCodedString AtnRowScore(const MissionTournParty& p, uint32_t category);
uint32_t AtnStatusTextId(uint32_t status);
uint32_t AtnRowColor(uint32_t category, uint32_t stage);
