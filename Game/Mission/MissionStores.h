// Five small stores of the mission client that the game server fills and the
// windows read: the map's on-screen clock, the pages of the feat board, up to
// 32 progress bars, the list of games that can be observed, and three tables
// of named server settings. The context reset empties all but the settings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

constexpr unsigned MISSION_BARS = 32;
constexpr unsigned MISSION_FEAT_NAMES = 8;
constexpr unsigned MISSION_OBSERVE_TEAMS = 2;
constexpr uint32_t MISSION_FEAT_FRESH_MS = 60000;
constexpr uint32_t MISSION_OBSERVE_FRESH_MS = 15000;
constexpr uint32_t MISSION_CLOCK_RUNNING = 0x4;
// Bounds of what the server can make the client hold.
constexpr unsigned MISSION_FEAT_PAGES_MAX = 4096;
constexpr unsigned MISSION_OBSERVE_MAX = 1024;  // pending entries
constexpr unsigned MISSION_SETTINGS_MAX = 4096;  // entries of each table
constexpr unsigned MISSION_SETTING_NAME_MAX = 127;
constexpr unsigned MISSION_SETTING_TEXT_CHARS = 256;

enum : uint32_t {
    MISSION_MSG_FEAT_PAGE = 0x10000084,      // MissionMsgFeatPage
    MISSION_MSG_CLOCK_REMOVED = 0x10000091,  // no payload
    MISSION_MSG_CLOCK = 0x10000092,          // MissionMsgClock
    MISSION_MSG_BAR_ADDED = 0x100000ac,      // MissionMsgId
    MISSION_MSG_BAR_REMOVED = 0x100000ad,    // MissionMsgId, before the bar goes
    MISSION_MSG_BAR_CHANGED = 0x100000ae,    // MissionMsgId
    MISSION_MSG_OBSERVE_READY = 0x1000010d,  // no payload
};
struct MissionMsgFeatPage {
    uint32_t board;
    uint32_t page;
};
struct MissionMsgClock {
    uint32_t flag0;
    uint32_t flag1;
    const char16_t* text;
};
struct MissionMsgId {
    uint32_t id;
};

struct MissionClock {
    uint32_t limit;  // ms; 0 counts up
    uint32_t time;   // the start tick while running, else the elapsed ms
    uint32_t flags;
    std::u16string text;
};

struct MissionFeat {
    uint32_t board;
    uint32_t value;
    uint32_t page;
    uint32_t slot;
    uint32_t number;
    const char16_t* text;
    uint32_t nameCount;
    const char16_t* names[MISSION_FEAT_NAMES];
    std::u16string block;  // the text and the names, each terminated
};

struct MissionFeatPage {
    uint32_t board;
    uint32_t page;
    std::vector<std::unique_ptr<MissionFeat>> records;  // by slot
    uint32_t complete = 0;
    uint32_t completionTime = 0;
};

struct MissionBar {
    int32_t value;
    uint32_t a, b;
    std::u16string text1, text2;
    bool hasText1 = false, hasText2 = false;
    uint32_t id;
    float rate;
    float fraction;
};
// MissionCliGetBar's record.
struct MissionBarInfo {
    uint32_t id;
    const char16_t* text1;
    const char16_t* text2;
    int32_t value;
    float rate;
    float fraction;
    uint32_t a, b;
};

struct MissionObserveTeam {
    uint32_t byte2;
    uint32_t bit0;
    uint32_t bit1;
    uint32_t bytes3to7[5];
    uint32_t value16;
    uint32_t lastByte;
    const char16_t* name;
};
// What the windows read of an observable game.
struct MissionObserveData {
    uint32_t gameKey;
    uint32_t value1, value2;
    uint32_t byte1, byte2, byte3;
    uint32_t teamCount;
    MissionObserveTeam teams[MISSION_OBSERVE_TEAMS];
};
struct MissionObserveGame {
    uint32_t key;
    MissionObserveData data;
    std::u16string names;
};

struct MissionStores {
    std::unique_ptr<MissionClock> clock;
    std::unordered_map<uint32_t, std::unique_ptr<MissionFeatPage>> feats;
    std::unique_ptr<MissionBar> bars[MISSION_BARS];
    std::vector<std::unique_ptr<MissionObserveGame>> observed;
    std::unordered_map<uint32_t, MissionObserveGame*> observedByKey;
    std::vector<std::unique_ptr<MissionObserveGame>> observePending;
    uint32_t observeListTime = 0;
    std::unordered_map<std::string, uint32_t> numbersA;
    std::unordered_map<std::string, uint32_t> numbersB;
    std::unordered_map<std::string, std::u16string> texts;
};
void MissionStoresReset(MissionStores& stores);

// Messages.
void MissionClockStart(const char16_t text[], uint32_t flags, uint32_t elapsed, uint32_t limit);
void MissionClockSetTime(uint32_t time);
void MissionClockStop(uint32_t value);
void MissionClockSetText(const char16_t text[], uint32_t flag);
void MissionClockRemove();
void MissionFeatAdd(uint32_t board, uint32_t value, uint32_t page, uint32_t slot, uint32_t number,
                    const char16_t text[], const char16_t* const names[], unsigned nameCount);
void MissionFeatComplete(uint32_t board, uint32_t page);
void MissionBarAdd(uint32_t id, const char16_t text1[], const char16_t text2[], uint32_t value, uint32_t rateBits,
                   uint32_t fractionBits, uint32_t a, uint32_t b);
void MissionBarRemove(uint32_t id);
void MissionBarChange(uint32_t id, uint32_t value, uint32_t rateBits, uint32_t fractionBits, uint32_t a, uint32_t b);
void MissionBarSetTexts(uint32_t id, const char16_t text1[], const char16_t text2[]);
void MissionObserveAdd(const MissionObserveData& data, const char16_t* const names[]);
void MissionObserveCommit();
// table 0: numbers A (0x182), 1: numbers B (0x184).
void MissionSettingSetNumber(unsigned table, const char16_t name[], uint32_t value);
void MissionSettingSetText(const char16_t name[], const char16_t text[]);

// The windows' side.
uint32_t MissionCliGetClock(uint32_t* out);
// The countdown of score line `id` in ms, as the score boxes show it: the time
// left of a limited timer, else the time run; 0 without a timer. The score
// lines keep their timers (MissionCliGetScoreTime); this is their clock's
// name on the windows' side.
uint32_t MissionCliGetTimerMs(uint32_t id);
bool MissionCliRequestFeats(uint32_t board, uint32_t page);
const MissionFeat* MissionCliGetFeat(uint32_t board, uint32_t page, uint32_t slot);
uint32_t MissionCliGetBar(uint32_t id, MissionBarInfo* out);
void MissionCliUpdateBars(float seconds);
uint32_t MissionCliGetObserveCount();
const MissionObserveData* MissionCliGetObserveGame(uint32_t index);
const MissionObserveData* MissionCliFindObserveGame(uint32_t gameKey);
void MissionCliRequestObserveList();
// False (logged, nothing sent) for a key the committed list does not hold.
bool MissionCliObserveGame(uint32_t gameKey);
uint32_t MissionCliFindName(const char name[], uint32_t defaultValue);
uint32_t MissionCliIsNameSet(const char name[], uint32_t defaultFlag);
// The other two tables (the windows and the tests).
bool MissionCliFindNumberA(const char name[], uint32_t* value);
const char16_t* MissionCliFindText(const char name[]);
