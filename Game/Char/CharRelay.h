// Relayed character messages: what the character client turns into a UI
// broadcast (with the payload records the windows read), gathers first (the
// second pending text, the two pending value lists, pending records), keeps
// as a short log (the event log and the keyed journal), or hands to another
// module (agent view, party, sound, preferences) through CharRelayApi. Also
// the NPC dialogue state. Payloads live only during the broadcast.
// Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Bounds of the gathered data: a server cannot grow any of it without end.
constexpr uint32_t CHAR_RELAY_TEXT_MAX = 4096;     // units of the second pending text
constexpr uint32_t CHAR_RELAY_LIST_MAX = 4096;     // values of each pending list
constexpr uint32_t CHAR_RELAY_RECORDS_MAX = 1024;  // pending records
constexpr uint32_t CHAR_EVENT_LOG_MAX = 256;       // event log entries (the oldest go first)
constexpr uint32_t CHAR_JOURNAL_MAX = 1024;        // journal entries
constexpr uint32_t CHAR_MAX_DRAW_MINIMAP_KNOT_COUNT = 16;
constexpr uint32_t UI_MSG_HINT_ID_BIT_CLIENT = 0x10000000;  // UiMsgHint::HINT_ID_BIT_CLIENT

enum : uint32_t {
    CHAR_MSG_AGENT_CREATED = 0x10000007,  // AV_MSG_AGENT_CREATED: const uint32_t* the agent
    CHAR_MSG_AGENT_TEXT = 0x1000000c,     // CharMsgAgentText
    CHAR_MSG_JOURNAL_CLEARED = 0x10000013,  // no data
    CHAR_MSG_AGENT_SAY = 0x10000017,      // CharMsgAgentSay
    CHAR_MSG_NOTICE = 0x10000028,         // data word: the string
    CHAR_MSG_NOTICE2 = 0x10000029,        // CharMsgNotice2
    CHAR_MSG_VALUE_FLOAT = 0x10000034,    // CharMsgValueFloat
    CHAR_MSG_AGENT_KIND0 = 0x10000040,    // CharMsgAgentKind0; kinds 1..5 follow at 0x41..0x45
    CHAR_MSG_DUAL_LIST = 0x10000052,      // CharMsgDualList
    CHAR_MSG_DUAL_NONE = 0x10000053,      // no data
    CHAR_MSG_PREFS_VALUE = 0x10000061,    // data word: the value
    CHAR_MSG_FLOATS = 0x10000070,         // CharMsgFloats
    CHAR_MSG_FLOATS_AGENT = 0x10000072,   // CharMsgFloatsAgent
    CHAR_MSG_FLOATS_POINT = 0x10000073,   // CharMsgFloatsPoint
    CHAR_MSG_MINIMAP_DRAW = 0x1000009c,   // CharMsgMinimapDraw
    CHAR_MSG_MINIMAP_PING = 0x1000009d,   // CharMsgMinimapPing
    CHAR_MSG_TEXT_VALUES = 0x100000a1,    // CharMsgTextValues
    CHAR_MSG_SKILL_OFFER = 0x100000a3,    // CharMsgSkillOffer
    CHAR_MSG_AGENT_SPEECH = 0x100000a4,   // CharMsgAgentSpeech
    CHAR_MSG_DIALOGUE = 0x100000b3,       // CharMsgDialogue* by the message
    CHAR_MSG_DIALOGUE_VALUE = 0x100000b4, // CharMsgKindValue
    CHAR_MSG_HERO_LIST = 0x100000b5,      // CharMsgHeroList
    CHAR_MSG_LIST0 = 0x100000b6,          // CharMsgList
    CHAR_MSG_LISTS = 0x100000b7,          // CharMsgLists
    CHAR_MSG_LISTS_FLAG = 0x100000b8,     // CharMsgListsFlag
    CHAR_MSG_BYTE = 0x100000b9,           // CharMsgByte
    CHAR_MSG_PAIR15 = 0x100000ba,         // CharMsgTriple {15, first, second}
    CHAR_MSG_PAIR = 0x100000bb,           // CharMsgPair
    CHAR_MSG_HINT = 0x100000df,           // UiMsgHint
    CHAR_MSG_VALUE = 0x100000e0,          // CharMsgPair's first word
    CHAR_MSG_SCOREBOARD = 0x1000006d,     // CharMsgByteText
    CHAR_MSG_EVENT_DONE = 0x10000149,     // CharMsgTriple {0, 0, 1}
    CHAR_MSG_EVENT_LOG_ADD = 0x1000014a,  // CharMsgTextValue
    CHAR_MSG_EVENT_LOG_CLEAR = 0x1000014b,  // no data
    CHAR_MSG_TEXTS = 0x1000015b,          // CharMsgTexts
    CHAR_MSG_VALUES3A = 0x10000153,       // CharMsgValueSet (0x4d)
    CHAR_MSG_VALUES3B = 0x10000154,       // CharMsgValueSet (0x6b)
    CHAR_MSG_RECORDS = 0x10000155,        // CharMsgRecords
    CHAR_MSG_VALUES5 = 0x10000156,        // CharMsgValues5
    CHAR_MSG_JOURNAL_ADD = 0x10000158,    // CharMsgJournalAdd
    CHAR_MSG_JOURNAL_MARK = 0x10000159,   // CharMsgKey
    CHAR_MSG_JOURNAL_TEXT = 0x1000015a,   // CharMsgKey
};

struct CharMsgAgentText {
    uint32_t agent;
    const char16_t* first;
    const char16_t* second;
    uint32_t zero;
    uint32_t value;
};
struct CharMsgAgentSay {
    uint32_t agent;
    const char16_t* text;
    uint32_t zero[2];
};
struct CharMsgNotice2 {
    const char16_t* first;  // null when empty
    const char16_t* second;
    uint32_t byte;
    float minusOne;
    uint32_t value;
};
struct CharMsgValueFloat {
    uint32_t value;
    float fifth;  // the byte divided by 5
};
struct CharMsgAgentKind0 {
    uint32_t agent;
    uint32_t bit1;  // value & 1
    uint32_t bit2;  // value & 2
};
struct CharMsgAgentValue2 {
    uint32_t agent;
    uint32_t value;
};
struct CharMsgFloats {
    float a, b;
};
struct CharMsgFloatsAgent {
    float a, b;
    uint32_t agent;
};
struct CharMsgFloatsPoint {
    float a, b;
    float x, y;
    uint32_t plane, spare;
};
struct CharValueSet {
    uint32_t four;  // 4
    uint32_t values[3];
};
struct CharMsgValueSet {
    uint32_t zero;
    uint32_t has;
    const CharValueSet* set;  // null when has is 0
};
struct CharMsgValues5 {
    uint32_t zero;
    uint32_t has;
    const CharValueSet* set;
    uint32_t second;  // second & 3
    uint32_t first;   // first & 3
};
struct CharMsgMinimapKnot {
    int32_t x, y;
};
struct CharMsgMinimapDraw {
    uint32_t u16value;
    uint32_t value;
    uint32_t count;
    const CharMsgMinimapKnot* knots;
};
struct CharMsgMinimapPing {
    int32_t x, y;
    uint32_t value;
};
struct CharMsgTextValues {
    uint32_t byte;
    const char16_t* text;
    uint32_t a, b;
};
struct CharMsgSkillOffer {
    uint32_t skill;
    uint32_t agent;
    uint32_t owned;
};
struct CharMsgAgentSpeech {
    uint32_t one;
    uint32_t agent;
    const uint16_t* text;  // the second pending text (coded), or null
};
struct CharRelayRecord {
    uint32_t a, b, c, d;
    uint32_t reserved[4];
};
struct CharMsgRecords {
    const char16_t* text;
    uint32_t count;
    const CharRelayRecord* records;
    uint32_t byte;
};
struct CharMsgList {
    uint32_t byte;
    uint32_t count;
    const uint32_t* values;
};
struct CharMsgLists {
    uint32_t byte;
    uint32_t count;
    const uint32_t* list0;
    const uint32_t* list1;
};
struct CharMsgListsFlag {
    uint32_t byte;
    uint32_t count0;
    const uint32_t* list0;
    uint32_t count1;
    const uint32_t* list1;
};
struct CharMsgDualList {
    uint32_t count1;
    const uint32_t* list1;
    uint32_t count0;
    const uint32_t* list0;
};
struct CharMsgByte {
    uint32_t byte;
};
struct CharMsgPair {
    uint32_t first, second;
};
struct CharMsgTriple {
    uint32_t a, b, c;
};
struct CharMsgByteText {
    uint32_t byte;
    const char16_t* text;
};
struct CharMsgTextValue {
    const char16_t* text;
    uint32_t value;
};
struct CharMsgTexts {
    uint32_t first;
    const char16_t* firstText;
    uint32_t second;
    const char16_t* secondText;
    uint32_t third;
};
struct CharMsgJournalAdd {
    uint32_t key;
    const char16_t* text;
    uint32_t value;
};
struct CharMsgKey {
    uint32_t key;
};
struct UiMsgHint {
    uint32_t hintId;
    const char16_t* text[3];
    uint32_t fields[3];  // fields 6, 7 and 8 of the message
    uint32_t ms;         // field 5 x 1000 + 500
    uint32_t last;       // field 9
};
struct CharHeroPoolEntry;  // the hero list's records are CharHeroData
struct CharMsgHeroList {
    uint32_t byte;
    uint32_t count;
    const void* heroes;  // count CharHeroData records
};
struct CharMsgKindValue {
    uint32_t kind;
    uint32_t value;
};

// Dialogue payloads: every one starts {kind, dialogueAgent, value, dialogueAgentNew}.
struct CharMsgDialogueHead {
    uint32_t kind;
    uint32_t agent;
    uint32_t value;
    uint32_t agentNew;
};
struct CharMsgDialogueText {  // 0xc4
    CharMsgDialogueHead head;
    float one;
    uint32_t count;
    const uint32_t* values;  // the values after the first
    const char16_t* text;
    uint32_t first;
};
struct CharMsgDialogueList {  // 0xc6
    CharMsgDialogueHead head;
    uint32_t count;
    const uint32_t* values;
};
struct CharMsgDialoguePair {  // 0xc7
    CharMsgDialogueHead head;
    uint32_t first, second;
};
struct CharMsgDialogueValue {  // 0xc8
    CharMsgDialogueHead head;
    uint32_t value;
};
struct CharMsgDialogueFloat {  // 0xc9
    CharMsgDialogueHead head;
    float value;
    uint32_t count;  // 0
    const uint32_t* values;
};
struct CharDialogueFlagged {
    uint32_t value;  // without bit 31
    uint32_t bit;    // bit 31
};
struct CharMsgDialogueFlagged {  // 0xca, kind 10
    CharMsgDialogueHead head;
    uint32_t count;
    const CharDialogueFlagged* pairs;
};
struct CharMsgDialogueBytes {  // 0xcc
    CharMsgDialogueHead head;
    uint32_t value;
    uint32_t a, b;
};

struct CharEventLogEntry {
    uint32_t value;
    std::u16string text;
};
struct CharJournalEntry {
    uint32_t key;
    std::u16string text;
    uint32_t flags;  // bit 1 (2): marked
};

struct CharRelayState {
    std::vector<char16_t> pendingText;  // second pending text, terminated, or empty
    bool pendingTextBroken = false;
    std::vector<uint32_t> accumIntList[2];
    std::vector<CharRelayRecord> pendingRecords;
    std::vector<CharEventLogEntry> eventLog;
    std::vector<CharJournalEntry> journal;  // sorted by key
    uint32_t dialogueAgent = 0;
    uint32_t dialogueAgentNew = 0;
};

// Hand-offs to the modules around the character client; null: dropped.
struct CharRelayApi {
    void (*partySetMemberAgent)(uint32_t member, uint32_t agent) = nullptr;
    // The agent view's operation for a message (0x35, 0x47, 0x5b, 0x86, 0x87,
    // 0x88, 0xa0, 0xa3, 0xa5, 0xa6, 0xa8, 0xbd): the decoded message.
    void (*agentView)(uint32_t id, const void* msg) = nullptr;
    bool (*agentExists)(uint32_t agent) = nullptr;
    // Plays a sound file at a point; its handle (0: none).
    uint32_t (*playSoundAt)(float x, float y, uint32_t plane, uint32_t fileId) = nullptr;
    void (*prefRecord)(const uint8_t bytes[], uint32_t count) = nullptr;
    // 0xde: preference value 34 = value, 35 = 20, flags 73..77 = 1.
    void (*prefsForAgent)(uint32_t value) = nullptr;
};
void CharRelaySetApi(const CharRelayApi& api);

void CharRelayReset(CharRelayState& state);
// The event log and the journal are emptied (0xaa and a control change).
void CharRelayClearJournal(CharRelayState& state);

// Binds (true) or unbinds the relayed rows; they work on the context's state.
void CharRelayBind(bool bind);
// Runs the relayed row's handler for a decoded message (tests).
void CharRelayRecv(const void* msg);

// The relay row (0xc2, 0xc4, 0xc6..0xca, 0xcc) whose CHAR_MSG_DIALOGUE
// broadcast is being sent, which gives the payload's shape; 0 outside one.
uint32_t CharRelayDialogueRow();

// Getters for the windows.
const CharJournalEntry* CharCliJournalEnum(const CharRelayState& state, unsigned* cursor);
const CharEventLogEntry* CharCliEventLogEnum(const CharRelayState& state, unsigned* cursor);
// The running client's event log (the blurb lines), oldest first.
const CharEventLogEntry* CharCliBlurbEnum(unsigned* cursor);
// The current mission's objectives are the journal's entries (flags: bit 0
// a bullet, bit 1 completed), in key order; null at the end.
const CharJournalEntry* CharCliObjectiveEnum(unsigned* cursor);
