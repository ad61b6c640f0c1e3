// The rules of a skill bar slot: the recharge it shows, what a press does,
// which dragged skills it accepts and how a skill from a skills list is
// placed on the bar (the copy it takes, the hotkeys it empties, the notice
// for a fourth limited skill). The bar's hotkeys, the player's skills and
// the requests come through GmSkSlotWorld, so tests script them. Bar
// contents come from the server: a skill id without a table row is skipped
// where a name or a flag would be read. Game thread only.
#pragma once

#include <cstdint>

constexpr uint32_t GM_SK_SLOT_HOTKEYS = 8;
constexpr uint32_t GM_SK_SLOT_FROM_LIST = 8;  // a drag's hotkey when it comes from a skills list
constexpr uint32_t GM_SK_SLOT_NEVER = 0x7FFFFFFF;  // a recharge that never ends
constexpr uint32_t GM_SK_SLOT_NOTICE_LIMITED = 72196;
// A skill with this flag is placed as its variant; one skill id is always
// stored as another.
constexpr uint32_t GM_SK_FLAG_USES_VARIANT = 0x400000;
constexpr uint32_t GM_SK_SKILL_RENAMED = 3068, GM_SK_SKILL_RENAMED_TO = 411;

struct GmSkSlotWorld {
    // The agent's hotkey (skill 0: empty) and setting it.
    void (*getHotkey)(uint32_t agent, uint32_t hotkey, uint32_t* skill, uint32_t* copy) = nullptr;
    void (*setHotkey)(uint32_t agent, uint32_t hotkey, uint32_t skill, uint32_t copy) = nullptr;
    bool (*isControlled)(uint32_t agent) = nullptr;
    bool (*isHero)(uint32_t agent) = nullptr;
    // The controlled character's copies of a skill (0: not owned).
    uint32_t (*ownedCopies)(uint32_t skill) = nullptr;
    // The map lets every skill be used once.
    bool (*allSkillsMap)() = nullptr;
    // The account has the skill unlocked (a hero's skills).
    bool (*unlocked)(uint32_t skill) = nullptr;
    // The skill a skill with GM_SK_FLAG_USES_VARIANT is placed as (0: none);
    // null reads the skill table.
    uint32_t (*variantOf)(uint32_t skill) = nullptr;
    // The chat's notice of a limited skill taken off the bar.
    void (*noticeLimited)(uint32_t removedSkill) = nullptr;
    // What a slot control reads and asks besides (null: nothing, 0, false).
    uint32_t (*mapKind)() = nullptr;  // MISSION_MAP_*
    void (*swapHotkeys)(uint32_t agent, uint32_t hotkey1, uint32_t hotkey2) = nullptr;
    bool (*isDisabled)(uint32_t agent, uint32_t hotkey) = nullptr;
    bool (*isPending)(uint32_t agent, uint32_t hotkey) = nullptr;
    bool (*isActivating)(uint32_t agent, uint32_t hotkey) = nullptr;
    uint32_t (*rechargeMs)(uint32_t agent, uint32_t hotkey) = nullptr;  // 0 ready, GM_SK_SLOT_NEVER
    uint32_t (*adrenaline)(uint32_t agent, uint32_t hotkey) = nullptr;
    bool (*callKeyDown)() = nullptr;
    void (*useHotkey)(uint32_t agent, uint32_t hotkey) = nullptr;  // the controlled character's
    void (*heroUse)(uint32_t agent, uint32_t hotkey) = nullptr;     // on the current target
    void (*heroCancel)(uint32_t agent, uint32_t hotkey) = nullptr;
    void (*heroToggle)(uint32_t agent, uint32_t hotkey) = nullptr;
    void (*callRequest)(uint32_t agent) = nullptr;
    // The player hides the skill tips of bars (a slot with
    // GM_SK_SLOT_STYLE_ALWAYS_TIP keeps its own).
    bool (*tipsHidden)() = nullptr;
};
const GmSkSlotWorld& GmSkSlotGetWorld();
void GmSkSlotSetWorld(const GmSkSlotWorld& world);

struct GmSkRecharge {
    float remaining, total;  // seconds
};
// The recharge a slot shows: remaining milliseconds (0 ready, 0x7FFFFFFF
// never) against the skill's own recharge time.
GmSkRecharge GmSkSlotRecharge(uint32_t skill, uint32_t remainingMs);

// A skill dragged over a slot: {skill, agent, source hotkey}.
struct GmSkDrag {
    uint32_t skill, agent, hotkey;
};
bool GmSkSlotAccepts(uint32_t slotAgent, uint32_t slotSkill, const GmSkDrag& drag, bool outpost);

// What a left press on a slot does.
enum class GmSkPress { Nothing, ToggleHeroAi, CallRequest, OpenDeckBuilder, CancelHero, UseHero, Use, Drag };
struct GmSkPressState {
    bool hero, hasSkill, heroToggleKey, callKey, outpost, gameMap, deckBuilderButton, useOnClick, activating;
};
GmSkPress GmSkSlotPress(const GmSkPressState& state);

// Places a skill from a skills list into a hotkey of the agent's bar; false
// when it is refused (not owned, not unlocked, the same skill).
bool GmSkSlotPlace(uint32_t agent, uint32_t hotkey, uint32_t skill);
