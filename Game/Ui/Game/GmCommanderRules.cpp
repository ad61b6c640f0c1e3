// The commanders' decisions (see GmCommanderRules.h).
#include "Game/Ui/Game/GmCommanderRules.h"

#include "Base/Rtl/Log.h"

namespace {
// Turns plain facts about agents, maps and modes into button states, text ids and actions, and
// keeps no game state between calls. GmCommanderTargetClick asks GmCommanderTargetStateOf first,
// so a click acts only where the button shows enabled. GmPetShownMode passes through
// GmPetModeFromRealm, so an unknown mode becomes GM_COMMANDER_MODE_NONE before GmPetModeImage
// compares it with a button.
constexpr uint32_t AGENT_KIND_CHAR = 219;
}

bool GmCommanderIsAttackable(bool valid, uint32_t kind, uint32_t allegiance) {
    return valid && kind == AGENT_KIND_CHAR && (allegiance == 2 || allegiance == 3);
}

uint32_t GmCommanderModeTooltip(uint32_t mode) {
    return mode < GM_COMMANDER_AI_MODES ? GM_COMMANDER_TEXT_MODE_FIRST + mode : 0;
}

uint32_t GmCommanderModeImage(uint32_t buttonMode, bool hero, uint32_t heroMode) {
    // Images come in pairs, released then pressed: mode 1 uses 2 and 3.
    return 2 * buttonMode + ((hero && heroMode == buttonMode) ? 1 : 0);
}

GmCommanderTargetState GmCommanderTargetStateOf(const GmCommanderTargetFacts& f) {
    GmCommanderTargetState s{};
    s.enabled = f.mapKind == GM_COMMANDER_MAP_COMBAT && f.agent != 0 && f.hero &&
                (f.carriesBundle || f.lockedTarget != 0 || f.targetAttackable);
    // A disabled button gets image 2 before the bundle or lock is looked at.
    if (!s.enabled)
        s.image = 2;
    else if (f.carriesBundle)
        s.image = 3;
    else
        s.image = f.lockedTarget != 0 ? 1 : 0;
    // The tooltip does not depend on enabled. A hero with a bundle in town has image 2 but still
    // the bundle text, because the bundle is tested before the town.
    if (!f.hero || f.agent == 0)
        s.tooltip = 0;
    else if (f.carriesBundle)
        s.tooltip = GM_COMMANDER_TEXT_BUNDLE;
    else if (f.mapKind == GM_COMMANDER_MAP_TOWN)
        s.tooltip = GM_COMMANDER_TEXT_IN_TOWN;
    else if (f.lockedTarget != 0)
        s.tooltip = GM_COMMANDER_TEXT_LOCKED;
    else if (f.targetAttackable)
        s.tooltip = GM_COMMANDER_TEXT_ATTACK;
    else
        s.tooltip = GM_COMMANDER_TEXT_NO_TARGET;
    return s;
}

GmCommanderTargetAction GmCommanderTargetClick(const GmCommanderTargetFacts& f, bool controlledAgent) {
    if (!GmCommanderTargetStateOf(f).enabled)
        return GmCommanderTargetAction::None;
    // The bundle goes before the lock: with both, a click drops the bundle and leaves the lock
    // alone.
    if (f.carriesBundle)
        return controlledAgent ? GmCommanderTargetAction::DropOwnBundle : GmCommanderTargetAction::DropHeroBundle;
    return f.lockedTarget != 0 ? GmCommanderTargetAction::Unlock : GmCommanderTargetAction::LockCurrent;
}

uint32_t GmPetShownMode(uint32_t lockedTarget, bool lockShowsAggressive, uint32_t currentMode) {
    if (lockedTarget != 0 && lockShowsAggressive)
        return GM_COMMANDER_MODE_AGGRESSIVE;
    return GmPetModeFromRealm(currentMode);
}

uint32_t GmPetModeImage(uint32_t buttonMode, uint32_t shownMode) {
    return 2 * buttonMode + (shownMode == buttonMode ? 1 : 0);
}

uint32_t GmPetModeFromRealm(uint32_t mode) {
    if (mode < GM_COMMANDER_AI_MODES)
        return mode;
    LOG_ONCE(2, "Pet commander: mode %u is not known; no mode button shows pressed.", mode);
    return GM_COMMANDER_MODE_NONE;
}

GmPetChoice GmPetChoose(uint32_t mode, uint32_t currentTarget, uint32_t lockedTarget, uint32_t currentMode) {
    if (mode != GM_COMMANDER_MODE_AGGRESSIVE)
        return {mode, 0};
    // With target 40 current and locked and mode 1, pressing aggressive gives {1, 0}: the mode
    // stays and the lock goes.
    if (currentTarget == 0 || currentTarget == lockedTarget)
        return {currentMode < GM_COMMANDER_AI_MODES ? currentMode : GM_COMMANDER_MODE_NONE, 0};
    return {mode, currentTarget};
}

bool GmPetAggressiveEnabled(bool hasRecord, uint32_t recordTarget, bool targetAttackable) {
    // A locked target keeps the button enabled even when the current target cannot be attacked, so
    // the lock can still be released.
    return hasRecord && (recordTarget != 0 || targetAttackable);
}

uint32_t GmPetTooltip(uint32_t buttonMode, uint32_t recordTarget, bool targetAttackable) {
    if (buttonMode != GM_COMMANDER_MODE_AGGRESSIVE)
        return buttonMode < GM_COMMANDER_AI_MODES ? GM_PET_TEXT_MODE_FIRST + buttonMode : 0;
    if (recordTarget != 0)
        return GM_COMMANDER_TEXT_LOCKED;
    return targetAttackable ? GM_COMMANDER_TEXT_ATTACK : GM_COMMANDER_TEXT_NO_TARGET;
}
