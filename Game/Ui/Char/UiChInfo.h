// What the character info panel of the select screen shows for a
// character: its name, professions, PvP or role line, campaign, level and
// location as coded texts, and the values the screen asks the panel for.
#pragma once

#include "Game/Net/Cli/GcApi.h"
#include "Game/Ui/Char/UiChList.h"

#include <cstdint>
#include <string>

// The panel's lines by child code; their top-to-bottom order is
// UI_CH_INFO_LINE_ORDER.
enum : unsigned {
    UI_CH_INFO_CAMPAIGN = 0,
    UI_CH_INFO_LEVEL = 1,
    UI_CH_INFO_LOCATION = 2,
    UI_CH_INFO_NAME = 3,
    UI_CH_INFO_PROFESSIONS = 4,
    UI_CH_INFO_INVALID = 5,
    UI_CH_INFO_ROLE = 6,
    UI_CH_INFO_LINES = 7,
};
extern const unsigned UI_CH_INFO_LINE_ORDER[UI_CH_INFO_LINES];

constexpr uint32_t UI_CH_INFO_FLAG_PVP = 1;
constexpr uint32_t UI_CH_INFO_FLAG_VALID = 2;
constexpr uint32_t UI_CH_INFO_FLAG_14 = 4;
// A profession value for "unknown" when the summary is invalid.
constexpr uint32_t UI_CH_INFO_PROFESSION_UNKNOWN = 11;

struct UiChInfo {
    char16_t characterName[UI_CH_NAME_CHARS] = {};
    int32_t chapter = -1;
    uint32_t flags = 0;
    uint32_t profPrimary = UI_CH_INFO_PROFESSION_UNKNOWN;
    uint32_t profSecondary = UI_CH_INFO_PROFESSION_UNKNOWN;
    bool shown[UI_CH_INFO_LINES] = {};
    // Coded strings; a line left empty keeps what it showed before.
    std::u16string lines[UI_CH_INFO_LINES];
};

// Fills the panel for the character from its summary. A summary that names
// another character (the shell's list changed underneath) is logged and
// shown as an invalid summary.
void UiChInfoShow(UiChInfo* info, const char16_t name[], const NetCharacterSummary& summary);
