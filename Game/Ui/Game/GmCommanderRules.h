// The commanders' decisions, apart from their frames: the hero commander's
// mode buttons, target button (enable state, image, tooltip, what a click
// does) and title, and the pet commander's shown mode, mode choice and
// aggressive button. The agent and pet commander windows use them.
#pragma once

#include <cstdint>

constexpr uint32_t GM_COMMANDER_AI_MODES = 3;
constexpr uint32_t GM_COMMANDER_MODE_AGGRESSIVE = 0;
// A mode the client does not know (from the server) presses no button.
constexpr uint32_t GM_COMMANDER_MODE_NONE = GM_COMMANDER_AI_MODES;
constexpr uint32_t GM_COMMANDER_MAP_TOWN = 0;    // towns and outposts
constexpr uint32_t GM_COMMANDER_MAP_COMBAT = 1;

enum : uint32_t {
    GM_COMMANDER_TEXT_TITLE = 44155,       // {profession, name}
    GM_COMMANDER_TEXT_HERO_TITLE = 50497,  // {number, profession, name}
    GM_COMMANDER_TEXT_MODE_FIRST = 44156,  // 44156..44158 by mode
    GM_COMMANDER_TEXT_ATTACK = 56285,      // {name, target}
    GM_COMMANDER_TEXT_LOCKED = 56286,      // {name, locked target}
    GM_COMMANDER_TEXT_NO_TARGET = 56287,   // {name}
    GM_COMMANDER_TEXT_IN_TOWN = 56288,     // {name}
    GM_COMMANDER_TEXT_BUNDLE = 57912,      // {name, bundle}
    GM_COMMANDER_TEXT_NO_NAME = 704,
    GM_PET_TEXT_TITLE = 63271,             // {number, name}
    GM_PET_TEXT_MODE_FIRST = 58774,        // 58775 and 58776 for modes 1 and 2
};

// Characters (view kind 219) of allegiance 2 or 3 may be attacked.
bool GmCommanderIsAttackable(bool valid, uint32_t kind, uint32_t allegiance);

// The mode button's tooltip (0 for a mode the client does not know) and
// image: pressed when the agent is a hero in that mode.
uint32_t GmCommanderModeTooltip(uint32_t mode);
uint32_t GmCommanderModeImage(uint32_t buttonMode, bool hero, uint32_t heroMode);

struct GmCommanderTargetFacts {
    uint32_t mapKind;
    uint32_t agent;
    bool hero;
    bool carriesBundle;
    uint32_t lockedTarget;    // the hero's, 0 for none
    bool targetAttackable;    // the player's current target is valid and attackable
};
struct GmCommanderTargetState {
    bool enabled;
    uint32_t image;    // 0 unlocked, 1 locked, 2 disabled, 3 bundle
    uint32_t tooltip;  // 0: no tooltip
};
GmCommanderTargetState GmCommanderTargetStateOf(const GmCommanderTargetFacts& facts);

enum class GmCommanderTargetAction { None, DropOwnBundle, DropHeroBundle, Unlock, LockCurrent };
GmCommanderTargetAction GmCommanderTargetClick(const GmCommanderTargetFacts& facts, bool controlledAgent);

// The pet commander's mode buttons. The shown mode is aggressive while a
// target is locked (when asked so), else the pet's mode.
uint32_t GmPetShownMode(uint32_t lockedTarget, bool lockShowsAggressive, uint32_t currentMode);
uint32_t GmPetModeImage(uint32_t buttonMode, uint32_t shownMode);
// The pet's mode as the realm reports it; a mode the client does not know
// presses no button.
uint32_t GmPetModeFromRealm(uint32_t mode);

struct GmPetChoice {
    uint32_t mode;
    uint32_t target;  // the target to lock (0 unlocks)
};
// Aggressive locks onto the player's target; without one, or on the locked
// one again, the current mode is sent again and the lock is released. A
// current mode the client does not know comes back as GM_COMMANDER_MODE_NONE:
// only the lock is released then.
GmPetChoice GmPetChoose(uint32_t mode, uint32_t currentTarget, uint32_t lockedTarget, uint32_t currentMode);
bool GmPetAggressiveEnabled(bool hasRecord, uint32_t recordTarget, bool targetAttackable);
uint32_t GmPetTooltip(uint32_t buttonMode, uint32_t recordTarget, bool targetAttackable);
