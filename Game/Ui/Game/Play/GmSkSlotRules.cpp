// The rules of a skill bar slot (see GmSkSlotRules.h).
#include "Game/Ui/Game/Play/GmSkSlotRules.h"

#include <cmath>
#include <limits>

#include "Base/Rtl/Log.h"
#include "Game/Const/ConstSkill.h"

namespace {

// Works out how a slot's recharge, press, drop and placement turn out. The first three depend on
// their arguments alone, apart from a skill table lookup for the recharge; placing also reads and
// writes the bar through the callbacks held in s_world. GmSkSlotPlace settles which id to store,
// asks CopiesAllowed for the limit, picks a copy number, empties the hotkeys in the way and writes
// the target last. Null callbacks are skipped, and without isControlled or isHero every placement
// is refused.
GmSkSlotWorld s_world;

// Both outputs are zeroed first, so without a getHotkey callback each hotkey reads as empty.
void Hotkey(uint32_t agent, uint32_t hotkey, uint32_t* skill, uint32_t* copy) {
    *skill = *copy = 0;
    if (s_world.getHotkey)
        s_world.getHotkey(agent, hotkey, skill, copy);
}

void Empty(uint32_t agent, uint32_t hotkey) {
    if (s_world.setHotkey)
        s_world.setHotkey(agent, hotkey, 0, 0);
}

// The copies of a skill the agent may have on its bar; 0 refuses it.
uint32_t CopiesAllowed(uint32_t agent, uint32_t skill) {
    if (s_world.isControlled && s_world.isControlled(agent)) {
        uint32_t copies = s_world.ownedCopies ? s_world.ownedCopies(skill) : 0;
        // Such a map replaces the owned count instead of adding to it: owning 0 copies or 2 both
        // end as 1.
        if (s_world.allSkillsMap && s_world.allSkillsMap())
            copies = 1;
        return copies;
    }
    if (s_world.isHero && s_world.isHero(agent)) {
        // The account's unlocks come from the server and may have changed
        // since the list was filled: a skill no longer unlocked is refused.
        if (s_world.unlocked && s_world.unlocked(skill))
            return 1;
        LogWrite(LOG_DEBUG, "Skill bar: skill %u is not unlocked for the hero's bar; not placed", skill);
        return 0;
    }
    LogWrite(LOG_DEBUG, "Skill bar: agent %u is neither the player's character nor a hero; skill %u not placed",
             agent, skill);
    return 0;
}

uint32_t Variant(uint32_t skill) {
    // The callback replaces the whole table lookup, flag test included; 0 means the skill keeps
    // its own id.
    if (s_world.variantOf)
        return s_world.variantOf(skill);
    const ConstSkillData* data = ConstSkillGetData(skill);
    if (!data || !(data->flags & GM_SK_FLAG_USES_VARIANT) || data->variant == SKILL_NONE)
        return 0;
    return data->variant;
}

}  // namespace

void GmSkSlotSetWorld(const GmSkSlotWorld& world) {
    s_world = world;
}

const GmSkSlotWorld& GmSkSlotGetWorld() {
    return s_world;
}

GmSkRecharge GmSkSlotRecharge(uint32_t skill, uint32_t remainingMs) {
    if (!skill || remainingMs == 0)
        return {0, 0};
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Must come before the division, which would turn the marker into a finite time of about
    // 2147484 seconds.
    if (remainingMs == GM_SK_SLOT_NEVER)
        return {kInf, kInf};
    const float remaining = float(remainingMs) / 1000.0f;
    const ConstSkillData* data = ConstSkillGetData(skill);
    if (!data || data->recharge == GM_SK_SLOT_NEVER)
        return {remaining, remaining};
    // The total never falls below the remaining time: for a 30 second skill, 10000 ms gives {10,
    // 30} and 40000 ms gives {40, 40}.
    return {remaining, std::fmax(remaining, float(data->recharge))};
}

bool GmSkSlotAccepts(uint32_t slotAgent, uint32_t slotSkill, const GmSkDrag& drag, bool outpost) {
    return slotAgent && drag.agent == slotAgent && drag.skill != slotSkill &&
           (outpost || drag.hotkey != GM_SK_SLOT_FROM_LIST);
}

GmSkPress GmSkSlotPress(const GmSkPressState& s) {
    if (s.hero && s.hasSkill && s.heroToggleKey)
        return GmSkPress::ToggleHeroAi;
    if (s.callKey && s.outpost)
        return GmSkPress::CallRequest;
    if (s.deckBuilderButton)
        return GmSkPress::OpenDeckBuilder;
    if (s.useOnClick) {
        if (!s.hasSkill)
            return GmSkPress::Nothing;
        // Outside a game map a click-to-use slot falls through to the drag below.
        if (s.gameMap) {
            if (s.hero)
                return s.activating ? GmSkPress::CancelHero : GmSkPress::UseHero;
            return GmSkPress::Use;
        }
    }
    return s.hasSkill ? GmSkPress::Drag : GmSkPress::Nothing;
}

bool GmSkSlotPlace(uint32_t agent, uint32_t hotkey, uint32_t dragged) {
    if (!agent || !dragged || hotkey >= GM_SK_SLOT_HOTKEYS)
        return false;
    uint32_t present = 0, presentCopy = 0;
    Hotkey(agent, hotkey, &present, &presentCopy);
    if (present == dragged)
        return false;
    uint32_t skill = dragged;
    if (const uint32_t variant = Variant(skill))
        skill = variant;
    if (skill == GM_SK_SKILL_RENAMED)
        skill = GM_SK_SKILL_RENAMED_TO;

    const uint32_t allowed = CopiesAllowed(agent, skill);
    if (!allowed)
        return false;
    // The copies already on the bar and the hotkey of copy 0.
    uint32_t copies = 0, copyZeroAt = GM_SK_SLOT_HOTKEYS;
    uint32_t bar[GM_SK_SLOT_HOTKEYS];
    // Counting down from hotkey 7 leaves copyZeroAt at the lowest hotkey that holds copy 0. Copy
    // numbers from 32 up are passed over because shifting a 32-bit value that far is undefined.
    for (uint32_t i = GM_SK_SLOT_HOTKEYS; i-- > 0;) {
        uint32_t copy = 0;
        Hotkey(agent, i, &bar[i], &copy);
        if (bar[i] != skill || copy >= 32)
            continue;
        copies |= 1u << copy;
        if (copy == 0)
            copyZeroAt = i;
    }
    uint32_t copy = 0;
    // Finds the lowest free copy number: copies 0 and 2 on the bar give 1, while copies 0 and 1
    // give 2, which a limit of 2 turns into a move.
    while (copy < 32 && (copies & (1u << copy)))
        ++copy;
    if (copy >= allowed) {
        // Every allowed copy is in use: copy 0 moves here.
        if (copyZeroAt == GM_SK_SLOT_HOTKEYS) {
            LogWrite(LOG_DEBUG, "Skill bar: skill %u has no copy 0 to move; not placed", skill);
            return false;
        }
        Empty(agent, copyZeroAt);
        copy = 0;
    } else {
        const uint32_t conflicts = ConstSkillGetBarConflicts(dragged, hotkey, bar);
        for (uint32_t i = 0; i < GM_SK_SLOT_HOTKEYS; ++i) {
            if (!(conflicts & (1u << i)))
                continue;
            Empty(agent, i);
            // bar keeps the ids read before the emptying, so the removed skill is still known
            // here.
            const ConstSkillData* removed = ConstSkillGetData(bar[i]);
            if (!removed) {
                LogWrite(LOG_DEBUG, "Skill bar: emptied hotkey %u held skill %u, which has no table row", i, bar[i]);
                continue;
            }
            if ((removed->flags & SKILLFLAG_LIMITED_THREE) && s_world.noticeLimited)
                s_world.noticeLimited(bar[i]);
        }
    }
    if (s_world.setHotkey)
        s_world.setHotkey(agent, hotkey, skill, copy);
    // True means the rules accepted the skill; setHotkey reports nothing back.
    return true;
}
