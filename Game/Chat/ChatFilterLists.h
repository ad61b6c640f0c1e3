// The chat's word lists: a chat text is cleaned in place before it is shown,
// first by the built-in word filter the client shares with the servers, then
// by the player's own lists in "ChatFilter.ini" in the user data folder, then
// (with a filter level) by the lists of the server's profile (file 10). An
// entry either censors (its letters become "-") or suppresses (the whole
// text is emptied). The chat log's relayed chat and the UI's chat bubbles,
// party search and agent text use it. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

// Packed entries {mode 'w' (whole word) or 'a' (anywhere), the word, 0},
// ended by one 0 unit; an empty list is the single 0.
struct ChatFilterList {
    std::vector<char16_t> units{0};
};

constexpr uint32_t CHAT_FILTER_RECHECK_MS = 1000;
constexpr uint32_t FILE_ID_MOTD = 10;

// Filters the terminated text in place. Level 0 applies the player's lists
// only; any other level the server's lists too, and levels 1 to 3 first the
// built-in filter at that level. A suppressed text comes back empty.
void ChatFilterText(char16_t text[], uint32_t level);
// Applies one list: true when a suppress entry matched (the text is now
// empty). Only the first occurrence of each entry is looked at.
bool ChatFilterApply(char16_t text[], const ChatFilterList& list, bool censor);
// Appends the entries of section "ChatFilter" of a profile file to the two
// lists. With report, a file that cannot be read is logged.
void ChatFilterLoad(const char16_t path[], ChatFilterList* censor, ChatFilterList* suppress, bool report);

// Where the filter looks: the player's folder, the server profile, the clock.
struct ChatFilterSources {
    const char16_t* (*userFolder)();          // with its trailing separator; empty: none
    bool (*serverProfilePresent)();
    void (*serverProfilePath)(char16_t out[]);  // MAX_PATH units
    uint32_t (*nowMs)();
};
// Null restores the program's own sources. Forgets every list read.
void ChatFilterSetSources(const ChatFilterSources* sources);
