// The message of the day's announcements: the sections of the server's
// profile file (file id 10) that the player's territory and language match,
// the yearly event windows open now, and the two weekly rotations. Pure
// functions over their inputs, so the filters can be tested and fuzzed
// without frames. Game thread only (the profile reader logs).
#pragma once

#include "Base/Services/Profile.h"

#include <cstdint>
#include <string>
#include <vector>

// A text id that means "show the text itself".
constexpr uint32_t ACT_MOTD_TEXT_SHOWN = 100298;

struct ActMotdItem {
    std::u16string header;  // markup, or "..." for built-in items
    std::u16string body;
    uint32_t headerId;  // ACT_MOTD_TEXT_SHOWN: the header text is shown
    uint32_t bodyId;
};

// The player's mask: the territory's bit (from 0x10000 up) and the text
// language's bit (from 1 up), shifts taken modulo 32.
uint32_t ActMotdPlayerMask(int32_t territory, uint32_t language);
// The bits of a value of flag tokens separated by blanks and tabs. False,
// with a log line naming it, at the first unknown token; an empty value is
// mask 0.
bool ActMotdParseFlags(const char16_t value[], uint32_t* mask);
// The sections of the profile shown to the mask, in file order ("ChatFilter"
// is the chat filter's and never shown).
void ActMotdReadProfile(HProfile profile, uint32_t playerMask, std::vector<ActMotdItem>* out);
// The same from a profile text (UTF-16 with its byte-order mark).
void ActMotdReadText(const char16_t text[], unsigned chars, uint32_t playerMask, std::vector<ActMotdItem>* out);

// The yearly windows open at the time (seconds since 1970, UTC): a window
// shows strictly after its start and strictly before its end.
void ActMotdAddWindows(int64_t now, std::vector<ActMotdItem>* out);
// The items of the two weekly rotations at the time.
void ActMotdAddWeekly(int64_t now, std::vector<ActMotdItem>* out);
// The rotations' current values (the weekly bonus and the weekly event).
uint32_t ActMotdWeeklyBonus(int64_t now);
uint32_t ActMotdWeeklyEvent(int64_t now);
// Seconds since 1970 of a UTC date and hour.
int64_t ActMotdUtcSeconds(int32_t year, uint32_t month, uint32_t day, uint32_t hour);
