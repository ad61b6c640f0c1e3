// Skill bars and the skill inventory. Every fighting character has a bar of
// 8 hotkeys; the server reports what each holds, its adrenaline, its
// recharge, which hotkeys are disabled and which one is in use, and the
// player edits the own bar and uses skills through the requests here. The
// inventory says which skills the account owns and how many copies.
// Recharge ends are millisecond ticks: operations that read or set them
// take the current tick. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Game/Char/CharSorted.h"

constexpr uint32_t CHAR_SKILL_HOTKEYS_COUNT = 8;
constexpr uint32_t CHAR_HOTKEY_NONE = 8;  // activeHotKey when none is in use
// Skill ids the inventory accepts (the protocol carries them in 16 bits).
constexpr uint32_t CHAR_SKILL_IDS_MAX = 0x10000;
// Distinct skill uses in flight on one bar.
constexpr uint32_t CHAR_PENDING_USES_MAX = 64;
constexpr uint32_t CHAR_RECHARGE_ENDLESS = 0xffffffff;
constexpr float CHAR_ADRENALINE_STEP = 25.0f;

enum : uint32_t {
    CHAR_MSG_SKILL_OWNED = 0x10000051,      // CharMsgSkillCopies {skill, copies - 1, -1}
    CHAR_MSG_SKILL_EXCHANGED = 0x10000054,  // data word: the target skill
    CHAR_MSG_ADRENALINE_GAIN = 0x10000058,  // CharMsgAdrenalineGain
    CHAR_MSG_ADRENALINE = 0x10000059,       // CharMsgAgent: shown adrenaline changed
    CHAR_MSG_HOTKEY_DISABLED = 0x1000005a,  // CharMsgHotkeyValue
    CHAR_MSG_SKILL_PENDING = 0x1000005b,    // CharMsgSkillFlag
    CHAR_MSG_SKILL_ACTIVE = 0x1000005c,     // CharMsgSkillFlag
    CHAR_MSG_RECHARGE = 0x1000005d,         // CharMsgRecharge
    CHAR_MSG_SKILL_BAR = 0x1000005e,        // CharMsgAgent: the bar changed
    CHAR_MSG_SKILLS_OWNED = 0x1000005f,     // no data: the owned skills changed
    CHAR_MSG_SKILL_COPY_LOST = 0x10000060,  // CharMsgSkillCopies {skill, copy}
};

struct CharMsgAgent {
    uint32_t agent;
};
struct CharMsgAdrenalineGain {
    uint32_t agent;
    float amount;
};
struct CharMsgHotkeyValue {
    uint32_t agent;
    uint32_t hotkey;
    uint32_t value;
};
struct CharMsgSkillFlag {
    uint32_t agent;
    uint32_t skill;
    uint32_t copy;
    uint32_t on;
};
struct CharMsgRecharge {
    uint32_t agent;
    uint32_t skill;
    uint32_t copy;
    float seconds;
    float value;
};
struct CharMsgSkillCopies {
    uint32_t skill;
    int32_t a;
    int32_t b;
};

struct CharHotKey {
    uint32_t adrenaline;
    uint32_t adrenalineShown;
    uint32_t rechargeEnd;  // 0 ready, CHAR_RECHARGE_ENDLESS, else the tick it is ready
    uint32_t skill;
    uint32_t copy;  // numbers the copies of one skill on the bar
};

struct CharPendingUse {
    uint32_t key;  // skill << 16 | copy
    uint32_t count;
};

struct CharHotKeyState {
    uint32_t agent;
    CharHotKey hotKey[CHAR_SKILL_HOTKEYS_COUNT];
    uint32_t disabledMask;
    std::vector<CharPendingUse> pending;  // sorted by key
    uint32_t activeHotKey;
};

struct CharSkillCount {
    uint32_t skill;
    uint32_t copies;
};

struct CharSkillBarState {
    CharSorted<CharHotKeyState> bars{CHAR_AGENT_STATES_MAX, "skill bar"};
    std::vector<uint32_t> skillSet;     // bit array by skill id
    std::vector<uint32_t> ownedSkills;  // bit array by skill id
    // Owned skills with more than one copy, sorted by skill.
    std::vector<CharSkillCount> m_inventoryCountSortArray;
    // Agents whose shown adrenaline is refreshed at the end of the frame.
    std::vector<uint32_t> skillAdrenalineUpdateArray;
};

// What the skill bars need of the world around them.
struct CharSkillEnv {
    uint32_t mapKind = 0xffffffff;  // MISSION_MAP_*
    uint32_t controlledAgent = 0;   // 0: no controlled character
    uint32_t controlledStatus = 0;
    bool synth = false;  // the client flag that lifts the outpost rule of bar edits
    // Runs the refresh at the end of the frame (the agent view); null: at once.
    void (*callLater)() = nullptr;
    // Asks for a skill's files ahead of its use; null: nothing.
    void (*preloadSkill)(uint32_t skill) = nullptr;
    // Stops the controlled character before a skill that does not walk on.
    void (*stopMovement)() = nullptr;
};

void CharSkillBarReset(CharSkillBarState& state);

// Hotkey messages (0x63, 0x64, 0x67, 0x68, 0xce to 0xd1, 0xd8, 0xd9, 0xe1 to
// 0xe7, 0xf7). A message for an agent without a bar, a hotkey beyond 7 or a
// (skill, copy) no hotkey holds changes nothing.
void CharSkillBarSetDisabled(CharSkillBarState& state, uint32_t agent, uint32_t hotkey, uint32_t value);
void CharSkillBarSetDisabledMask(CharSkillBarState& state, uint32_t agent, uint32_t mask);
void CharSkillBarSetActive(CharSkillBarState& state, uint32_t agent, uint32_t skill, uint32_t copy);
void CharSkillBarClearActive(CharSkillBarState& state, uint32_t agent);
void CharSkillBarAdrenalineGain(CharSkillBarState& state, const CharSkillEnv& env, uint32_t agent,
                                uint32_t amount);
void CharSkillBarAdrenalineReset(CharSkillBarState& state, uint32_t agent);
void CharSkillBarAdrenalineSet(CharSkillBarState& state, uint32_t agent, uint32_t skill, uint32_t copy,
                               uint32_t value);
void CharSkillBarAdrenalineSpent(CharSkillBarState& state, uint32_t agent, uint32_t skill, uint32_t copy);
// Refreshes the shown adrenaline of the first queued agent.
void CharSkillBarAdrenalineRefresh(CharSkillBarState& state);
void CharSkillBarSetHotkey(CharSkillBarState& state, uint32_t agent, uint32_t hotkey, uint32_t skill,
                           uint32_t copy);
void CharSkillBarSetBar(CharSkillBarState& state, const CharSkillEnv& env, uint32_t agent, uint32_t count,
                        const uint32_t skills[], uint32_t copyCount, const uint32_t copies[], uint32_t fresh);
void CharSkillBarPendingStart(CharSkillBarState& state, const CharSkillEnv& env, uint32_t agent, uint32_t skill,
                              uint32_t copy);
void CharSkillBarPendingEnd(CharSkillBarState& state, uint32_t agent, uint32_t skill, uint32_t copy);
void CharSkillBarRechargeStart(CharSkillBarState& state, const CharSkillEnv& env, uint32_t agent, uint32_t skill,
                               uint32_t copy, uint32_t seconds, uint32_t now);
void CharSkillBarRechargeEnd(CharSkillBarState& state, uint32_t agent, uint32_t skill, uint32_t copy);
void CharSkillBarRechargeEndless(CharSkillBarState& state, uint32_t agent, uint32_t skill, uint32_t copy);
void CharSkillBarRechargeTimed(CharSkillBarState& state, uint32_t agent, uint32_t skill, uint32_t copy,
                               uint32_t value, float seconds, uint32_t now);
void CharSkillBarRemove(CharSkillBarState& state, uint32_t agent);

// Inventory messages (0xd2, 0xd5, 0xda to 0xdd).
void CharSkillInvSetSkillSet(CharSkillBarState& state, uint32_t count, const uint32_t words[]);
void CharSkillInvSetOwned(CharSkillBarState& state, uint32_t count, const uint32_t words[]);
void CharSkillInvAdd(CharSkillBarState& state, uint32_t skill, uint32_t copies);
void CharSkillInvSetCopies(CharSkillBarState& state, uint32_t skill, uint32_t copies);
void CharSkillInvRemove(CharSkillBarState& state, uint32_t skill);
void CharSkillInvExchange(CharSkillBarState& state, const CharSkillEnv& env, uint32_t target, uint32_t source,
                          uint32_t copy);

// Requests (the agent's bar must exist, else nothing is sent: false).
bool CharSkillBarRequestHotkeyTarget(CharSkillBarState& state, const CharSkillEnv& env, uint32_t agent,
                                     uint32_t hotkey, uint32_t target);
bool CharSkillBarRequestHotkey(CharSkillBarState& state, const CharSkillEnv& env, uint32_t agent, uint32_t hotkey);
bool CharSkillBarRequestSetHotkey(CharSkillBarState& state, const CharSkillEnv& env, uint32_t agent,
                                  uint32_t hotkey, uint32_t skill, uint32_t copy);
bool CharSkillBarRequestSetBar(CharSkillBarState& state, const CharSkillEnv& env, uint32_t agent, uint32_t count,
                               const uint32_t skills[]);
bool CharSkillBarRequestSwap(CharSkillBarState& state, const CharSkillEnv& env, uint32_t agent, uint32_t h1,
                             uint32_t h2);

// Using a skill of the controlled character's bar: 0 when sent (0x27 for
// a skill of type 14, else 0x46); otherwise the map kind outside a game, 1
// without a controlled character, NOT(status >> 4) for a dead one, or one of
// these.
enum : uint32_t {
    CHAR_SKILL_USE_NO_SKILL = 2,    // the hotkey holds no skill (or there is no bar)
    CHAR_SKILL_USE_RECHARGING = 3,  // recharging or disabled
    CHAR_SKILL_USE_NOT_USABLE = 4,  // a skill type that is never used from the bar
};
uint32_t CharSkillBarUseSkill(CharSkillBarState& state, const CharSkillEnv& env, uint32_t hotkey, uint32_t a,
                              uint32_t b, uint32_t now);

// Getters; hotkeys beyond 7 and agents without a bar read as empty.
// Remaining recharge in ms: 0 ready, INT32_MAX without end, else at least 1.
uint32_t CharSkillBarGetRecharge(const CharSkillBarState& state, uint32_t agent, uint32_t hotkey, uint32_t now);
const CharHotKey* CharSkillBarGetHotkey(const CharSkillBarState& state, uint32_t agent, uint32_t hotkey);
bool CharSkillBarIsDisabled(const CharSkillBarState& state, uint32_t agent, uint32_t hotkey);
bool CharSkillBarIsActive(const CharSkillBarState& state, uint32_t agent, uint32_t hotkey);
bool CharSkillBarIsPending(const CharSkillBarState& state, uint32_t agent, uint32_t hotkey);
uint32_t CharSkillBarPendingCount(const CharSkillBarState& state, uint32_t agent, uint32_t skill, uint32_t copy);
// 0 not owned, else the copies.
uint32_t CharSkillInvGetCopies(const CharSkillBarState& state, uint32_t skill);
bool CharSkillInvInSkillSet(const CharSkillBarState& state, uint32_t skill);
// Owned skills in id order: true with the next one from *cursor (start 0).
bool CharSkillInvEnum(const CharSkillBarState& state, uint32_t* cursor, uint32_t* skill, uint32_t* copies);
