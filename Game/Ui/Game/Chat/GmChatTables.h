// The chat window's tables and the pure rules behind its line: the channel
// tabs with their designators and colours, the filter boxes, the tab
// hotkeys, the text and name colours of every comm type that the chat log
// shows, the command words typed after "/", how a line is composed from
// the edits and when it is worth sending, and the style codes that mark
// where the chat text check changed the typed text. No frames here, so the
// rules are checked on their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t CHAT_TABS = 6;  // as a tab code: none
constexpr uint32_t CHAT_TAB_WHISPER = 5;
constexpr uint32_t CHAT_FILTERS = 6;
constexpr uint32_t CHAT_MESSAGE_CHARS = 120;  // what the message edit holds without a whisper name
constexpr uint32_t CHAT_CHECK_CHARS = 122;    // the chat text check's buffer
constexpr uint32_t CHAT_TEXT_NO_TEXT = 100298;

// Row flags of a tab.
enum : uint32_t {
    CHAT_TAB_OFF_OBSERVING = 1,  // disabled while the player observes a game
    CHAT_TAB_NEEDS_GUILD = 2,    // disabled without a guild
};

struct GmChatTab {
    uint32_t code;
    uint32_t label;
    uint32_t labelObserving;
    uint32_t flags;
    uint32_t commType;
    char16_t designator;
    uint32_t editColor;
};
// In display order.
const GmChatTab* GmChatGetTabs();
// The row of a tab code; null outside 0..5.
const GmChatTab* GmChatFindTab(uint32_t code);
// The comm type of a tab code; COMM_TYPES (15) outside 0..5.
uint32_t GmChatTabCommType(uint32_t code);

struct GmChatFilter {
    uint32_t commType;
    uint32_t label;
    uint32_t labelObserving;
};
const GmChatFilter* GmChatGetFilters();

// Tab hotkeys: the key code of a tab code, and the tab of a key (CHAT_TABS
// for any other key).
uint32_t GmChatTabHotkey(uint32_t tab);
uint32_t GmChatTabOfKey(uint32_t key);

// Colours the chat log draws a comm type's text and sender name in (ARGB).
void GmChatGetTextColor(uint32_t commType, uint32_t* color);
void GmChatGetNameColor(uint32_t commType, uint32_t* color);
// The chat log's bottom inset for a text language: more room for the
// scripts whose glyphs reach lower.
void GmChatGetLogInset(uint32_t language, float* inset);

// Command words. The game master's table and the player's; a word not in
// the table is GM_CHAT_COMMAND_NONE.
enum : uint32_t {
    GM_CHAT_GM_EXAMINE = 1,
    GM_CHAT_GM_TOGGLE_EXAMINE = 2,
    GM_CHAT_GM_CHAT_DUMP = 4,
    GM_CHAT_CMD_WIKI = 0,
    GM_CHAT_CMD_REPORT = 1,
    GM_CHAT_CMD_HELP = 2,
    GM_CHAT_COMMAND_NONE = 0xFFFFFFFF,
};
uint32_t GmChatFindGmCommand(const char16_t word[]);
uint32_t GmChatFindCommand(const char16_t word[]);
// A raw text that begins with "/": the word after it (at most 122
// characters, blanks separate, double quotes group) and the argument after
// the blanks that follow it. False when the text does not begin with "/" or
// holds no word.
bool GmChatSplitCommand(const char16_t raw[], std::u16string* word, std::u16string* argument);

// Whether a raw text already names its channel (begins with a designator or
// "/").
bool GmChatHasDesignator(char16_t first);
// The line a tab sends for a raw text: the raw text itself when it names its
// channel, else the tab's designator, on the whisper tab the name and a
// comma, then the raw text.
std::u16string GmChatComposeLine(uint32_t tab, const std::u16string& raw, const std::u16string& whisperName);
// A line worth sending: not empty, and more than white space after its
// first character.
bool GmChatLineHasText(const std::u16string& line);

// The style codes of a checked text: 1 where the checked text differs from
// the raw text or has ended, 0 where equal; empty when nothing differs.
std::vector<uint32_t> GmChatCheckStyles(const std::u16string& raw, const std::u16string& checked);
// The warning text of a check's failure flags (CHAT_TEXT_NO_TEXT: none).
uint32_t GmChatWarningText(uint32_t lineFlags);
// The message edit's maximum, counting the terminator.
uint32_t GmChatMessageMaxChars(uint32_t tab, uint32_t whisperNameLength);
