// The player's own sheet: the account's name record, the 15 character
// statistics with their deferred display, the titles and their texts, the
// single sheet values with their broadcasts, per-agent values, and the data
// files the server asks the client to fetch. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Text/Text.h"

enum : uint32_t {
    CHAR_MSG_ACCOUNT_CREATED = 0x1000002a,  // CharAcctName*
    CHAR_MSG_ACCOUNT_NAME = 0x1000002b,     // CharAcctName*
    CHAR_MSG_ACCOUNT_VALUES = 0x1000002c,   // CharAcctName*
    CHAR_MSG_VALUE_6F = 0x10000035,         // {u32 value}
    CHAR_MSG_AGENT_VALUE = 0x10000046,      // {u32 agent, u32 value}
    CHAR_MSG_TITLE = 0x10000065,            // the data value is the title index
    CHAR_MSG_STAT = 0x10000066,             // the data value is the statistic
    CHAR_MSG_SHEET_E9 = 0x10000067,         // no payload (0xea to 0xec follow)
    CHAR_MSG_VISIBILITY = 0x1000006b,       // {u32 changed bits, u32 mask}
    CHAR_MSG_VALUE_PAIR = 0x1000006c,       // {u32 first, u32 second}
    CHAR_MSG_EXTRA_BIT = 0x10000157,        // {u32 0, u32 1, CharExtraBitEntry*}
};

constexpr uint32_t CHAR_TEXT_STAT_CHAT = 84410;
constexpr uint32_t CHAR_TEXT_TITLE_TENTHS = 33145;
constexpr uint32_t CHAR_TEXT_NUMBER = 4;
constexpr uint32_t CHAR_TEXT_TITLE_MAX = 33146;
constexpr uint32_t CHAR_STAT_CHAT_CHANNEL = 10;

struct CharExtraBitEntry {
    uint32_t kind;  // 4
    uint32_t a;
    uint32_t b;
    uint32_t spare;
};
struct CharMsgExtraBit {
    uint32_t zero;
    uint32_t count;
    const CharExtraBitEntry* entry;
};

struct CharAcctName;
struct CharTitle;
struct CharTitleText;

// Updates.
void CharCliAccountCreate(const char16_t name[], const uint32_t values[6]);
void CharCliAccountSetName(const char16_t name[]);
void CharCliAccountSetValues(const uint32_t values[6]);
void CharCliSetClientFlags(uint32_t flags);
void CharCliSetValue6F(uint32_t value);
void CharCliSetValue7B(uint32_t value);
void CharCliSetValue7C(uint32_t value);
// index 0 to 3: the values of 0xe9 to 0xec.
void CharCliSetSheetValue(uint32_t index, uint32_t value);
void CharCliSetValuePair(uint32_t first, uint32_t second);
void CharCliStatSetAll(const uint32_t values[15]);
void CharCliStatAdd(uint32_t stat, int32_t delta);
// The deferred display of gains: the shown values catch up and each changed
// statistic is broadcast. Runs through the world's deferred call, or at once
// when there is none.
void CharCliStatFlush();
void CharCliSetVisibility(uint32_t bits, uint32_t mask);
void CharCliTitleSet(uint32_t index, const uint32_t values[8], const char16_t name[], const char16_t description[]);
void CharCliTitleSetValue(uint32_t index, uint32_t value);
void CharCliTitleTextSet(uint32_t index, uint32_t flags, uint32_t max, const char16_t text[]);
// Requests: show the title with the character's name (0x58 {u32 title
// index}), or show none (0x59).
void CharCliTitleDisplay(uint32_t index);
void CharCliTitleHide();
void CharCliSetExtraBits(uint32_t count, const uint32_t words[]);
void CharCliSetExtraBit(uint32_t bit, uint32_t a, uint32_t b);
void CharCliAgentValueSet(uint32_t agent, uint32_t value);
void CharCliAgentDataRemove(uint32_t agent);
void CharCliRequestFile(uint32_t fileId);

// Getters. Indexes beyond a table read as empty.
const CharAcctName* CharCliGetAccountNameData();
// The account's current name; empty while it has none.
const char16_t* CharCliGetContextHead();
uint32_t CharCliGetStat(uint32_t stat);
// The experience at which the level of an experience value starts and the
// one at which the next level starts (the character data's experience steps).
void CharCliGetLevelRange(uint32_t experience, uint64_t* start, uint64_t* next);
uint32_t CharCliGetStatRelation();
bool CharCliIsStatVisible(uint32_t group);
uint32_t CharCliGetContextValue();
uint32_t CharCliGetClientFlags();
uint32_t CharCliGetValue6F();
uint32_t CharCliGetValue7B();
uint32_t CharCliGetValue7C();
uint32_t CharCliGetSheetValue(uint32_t index);
uint32_t CharCliGetValuePairFirst();
uint32_t CharCliGetValuePairSecond();
uint32_t CharCliAgentValueGet(uint32_t agent);
// The per-agent counter the effect bars show (the agent value above; 0: none).
uint32_t CharCliAgentGetCounter(uint32_t agent);
uint32_t CharCliTitleEnum(uint32_t* cursor);
const char16_t* CharCliTitleGetName(uint32_t index);
const char16_t* CharCliTitleGetDescription(uint32_t index);
const CharTitle* CharCliGetTitle(uint32_t index);
uint32_t CharCliTitleGetValue(uint32_t index);
const CharTitleText* CharCliTitleTextGet(uint32_t index);
TextCodedString CharCliTitleTextFormat(uint32_t index, bool flag, bool withMax);
TextCodedString CharCliFormatTitleValue(uint32_t flags, uint32_t value);
bool CharCliExtraBitGet(uint32_t bit);
bool CharCliFileRequested(uint32_t fileId);

// Modules whose per-agent data ends with 0xf7 register here (at most 8).
using CharAgentDataRemoveHook = void (*)(uint32_t agent);
void CharCliAddAgentDataRemoveHook(CharAgentDataRemoveHook hook);

void CharCliSheetBind(bool bind);
