// The skill inventory: the skill set and the owned skills as bit arrays by
// skill id, and the copies of skills owned more than once.
#include <algorithm>

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharSkillBar.h"

namespace {

// An id past the end of the array reads as clear, so callers need no size check. Id 70 is word 2
// (70 >> 5), bit 6 (70 & 31).
bool BitGet(const std::vector<uint32_t>& bits, uint32_t n) {
    return (n >> 5) < bits.size() && (bits[n >> 5] >> (n & 31) & 1);
}

// Setting a bit grows the array with zero words up to the one needed. Clearing a bit past the end
// returns early, since that bit already reads as clear.
void BitSet(std::vector<uint32_t>& bits, uint32_t n, bool on) {
    if ((n >> 5) >= bits.size()) {
        if (!on)
            return;
        bits.resize((n >> 5) + 1);
    }
    if (on)
        bits[n >> 5] |= 1u << (n & 31);
    else
        bits[n >> 5] &= ~(1u << (n & 31));
}

// Gives the first record whose skill is not below the id, which may be the end or a record of a
// higher skill. Callers must compare the skill before using it; inserting at this position keeps
// the array sorted for the next search.
std::vector<CharSkillCount>::iterator CountOf(CharSkillBarState& state, uint32_t skill) {
    auto& counts = state.m_inventoryCountSortArray;
    return std::lower_bound(counts.begin(), counts.end(), skill,
                            [](const CharSkillCount& c, uint32_t s) { return c.skill < s; });
}

bool HasCount(CharSkillBarState& state, uint32_t skill) {
    auto it = CountOf(state, skill);
    return it != state.m_inventoryCountSortArray.end() && it->skill == skill;
}

void SetCount(CharSkillBarState& state, uint32_t skill, uint32_t copies) {
    auto it = CountOf(state, skill);
    if (it != state.m_inventoryCountSortArray.end() && it->skill == skill)
        it->copies = copies;
    else
        state.m_inventoryCountSortArray.insert(it, CharSkillCount{skill, copies});
}

void RemoveCount(CharSkillBarState& state, uint32_t skill) {
    auto it = CountOf(state, skill);
    if (it != state.m_inventoryCountSortArray.end() && it->skill == skill)
        state.m_inventoryCountSortArray.erase(it);
}

// The owned bit decides first, so a count record of a skill that is not owned has no effect. An
// owned skill without a record has one copy.
uint32_t Copies(const CharSkillBarState& state, uint32_t skill) {
    if (!BitGet(state.ownedSkills, skill))
        return 0;
    // The cast lets a const caller use the search, which changes nothing in the state.
    auto it = CountOf(const_cast<CharSkillBarState&>(state), skill);
    return it != state.m_inventoryCountSortArray.end() && it->skill == skill ? it->copies : 1;
}

// Must run before an id reaches BitSet, which would otherwise grow the array to hold whatever id
// it is given.
bool SkillValid(const char* operation, uint32_t skill) {
    if (skill < CHAR_SKILL_IDS_MAX)
        return true;
    LogWrite(LOG_ERROR, "%s: skill %u is beyond the skill ids; dropped", operation, skill);
    return false;
}

// The payload lives on this stack frame, so a receiver that needs the values later has to copy
// them.
void Broadcast(uint32_t msg, uint32_t skill, int32_t a, int32_t b) {
    CharMsgSkillCopies payload{skill, a, b};
    FrameBroadcast(msg, &payload, nullptr);
}

}  // namespace

void CharSkillInvSetSkillSet(CharSkillBarState& state, uint32_t count, const uint32_t words[]) {
    // Words past the last valid skill id are cut off before the copy, which keeps the array within
    // CHAR_SKILL_IDS_MAX bits.
    count = std::min(count, CHAR_SKILL_IDS_MAX / 32);
    state.skillSet.assign(words, words + count);
}

// Replaces the owned bits as a whole and announces them with one message instead of one per skill.
// The count records are not touched here.
void CharSkillInvSetOwned(CharSkillBarState& state, uint32_t count, const uint32_t words[]) {
    count = std::min(count, CHAR_SKILL_IDS_MAX / 32);
    state.ownedSkills.assign(words, words + count);
    FrameBroadcast(CHAR_MSG_SKILLS_OWNED, nullptr, nullptr);
}

// The number given becomes the skill's total; it is not added to copies already held.
void CharSkillInvAdd(CharSkillBarState& state, uint32_t skill, uint32_t copies) {
    if (!SkillValid("SkillInvAdd", skill))
        return;
    // Zero has to be refused before the broadcast below, where copies - 1 would wrap.
    if (!copies) {
        LogWrite(LOG_ERROR, "SkillInvAdd: skill %u with 0 copies; dropped", skill);
        return;
    }
    BitSet(state.ownedSkills, skill, true);
    SetCount(state, skill, copies);
    // Copy numbers start at 0, so the message carries the highest one: 3 copies send 2.
    Broadcast(CHAR_MSG_SKILL_OWNED, skill, int32_t(copies - 1), -1);
}

// Sends no broadcast, unlike adding and removing. Zero copies clear the bit and the record, one
// copy sets the bit and drops the record, and more set both.
void CharSkillInvSetCopies(CharSkillBarState& state, uint32_t skill, uint32_t copies) {
    if (!SkillValid("SkillInvSetCopies", skill))
        return;
    BitSet(state.ownedSkills, skill, copies != 0);
    if (copies > 1)
        SetCount(state, skill, copies);
    else
        RemoveCount(state, skill);
}

void CharSkillInvRemove(CharSkillBarState& state, uint32_t skill) {
    if (!SkillValid("SkillInvRemove", skill))
        return;
    // Has to be read before the bit is cleared, because Copies gives 0 for a skill that is not
    // owned.
    const uint32_t copies = Copies(state, skill);
    BitSet(state.ownedSkills, skill, false);
    RemoveCount(state, skill);
    // One broadcast per copy lost, from the highest copy number down; a skill
    // that was not owned loses one copy as the server means it. Only the copy
    // numbers a bar can hold are announced: the count comes from the server
    // and may run to billions, and every broadcast refills the skill windows.
    const uint32_t lost = std::max(copies, 1u);
    if (lost > CHAR_SKILL_HOTKEYS_COUNT)
        LogWrite(LOG_ERROR, "SkillInvRemove: skill %u had %u copies; the losses of copies %u and up are not announced",
                 skill, lost, CHAR_SKILL_HOTKEYS_COUNT);
    // The decrement happens in the test, so 3 lost copies are announced as 2, 1, 0 and the
    // unsigned counter never goes below zero inside the body.
    for (uint32_t n = std::min(lost, CHAR_SKILL_HOTKEYS_COUNT); n-- > 0;)
        Broadcast(CHAR_MSG_SKILL_COPY_LOST, skill, int32_t(n), 0);
}

// Turns one copy of the source into the target, in the inventory first and then on the controlled
// agent's bar.
void CharSkillInvExchange(CharSkillBarState& state, const CharSkillEnv& env, uint32_t target, uint32_t source,
                          uint32_t copy) {
    if (!SkillValid("SkillInvExchange", target) || !SkillValid("SkillInvExchange", source))
        return;
    // A source that is not owned is treated as having one copy, so copy 0 of it can still be
    // exchanged.
    const uint32_t sourceCopies = std::max(Copies(state, source), 1u);
    if (target == source || copy >= sourceCopies || HasCount(state, target)) {
        LogWrite(LOG_ERROR, "SkillInvExchange (skill %u for skill %u copy %u): not a possible exchange; dropped",
                 target, source, copy);
        return;
    }
    BitSet(state.ownedSkills, target, true);
    Broadcast(CHAR_MSG_SKILL_OWNED, target, 0, -1);
    if (sourceCopies < 2) {
        RemoveCount(state, source);
        BitSet(state.ownedSkills, source, false);
    } else {
        // With 2 copies the record is written as 1 and then dropped at once, leaving the bit alone
        // to stand for the single copy.
        SetCount(state, source, sourceCopies - 1);
        if (sourceCopies - 1 < 2)
            RemoveCount(state, source);
    }
    Broadcast(CHAR_MSG_SKILL_COPY_LOST, source, int32_t(copy), 0);
    if (CharHotKeyState* s = state.bars.Find(env.controlledAgent)) {
        // Bar slots name a copy by number, so the numbers above the lost one close the gap. With
        // copies 0, 1 and 2 and copy 1 exchanged, the slot of copy 1 takes the target, copy 2
        // becomes copy 1 and copy 0 stays.
        for (CharHotKey& h : s->hotKey) {
            if (h.skill != source)
                continue;
            if (h.copy == copy)
                h = CharHotKey{0, 0, 0, target, 0};
            else if (h.copy > copy)
                --h.copy;
        }
        if (env.preloadSkill)
            env.preloadSkill(target);
        CharMsgAgent payload{env.controlledAgent};
        FrameBroadcast(CHAR_MSG_SKILL_BAR, &payload, nullptr);
    }
    // The pointer argument carries the skill id itself; a receiver must cast it back to an integer
    // and not follow it.
    FrameBroadcast(CHAR_MSG_SKILL_EXCHANGED, reinterpret_cast<void*>(uintptr_t(target)), nullptr);
}

uint32_t CharSkillInvGetCopies(const CharSkillBarState& state, uint32_t skill) {
    return Copies(state, skill);
}

bool CharSkillInvInSkillSet(const CharSkillBarState& state, uint32_t skill) {
    return BitGet(state.skillSet, skill);
}

// Start with the cursor at 0. It holds the next id to look at, not a position among the owned
// skills, so removing a skill between calls skips no other. At the end the outputs stay as they
// were and further calls keep returning false.
bool CharSkillInvEnum(const CharSkillBarState& state, uint32_t* cursor, uint32_t* skill, uint32_t* copies) {
    const uint32_t bits = uint32_t(state.ownedSkills.size()) * 32;
    for (uint32_t n = *cursor; n < bits; ++n) {
        if (!BitGet(state.ownedSkills, n))
            continue;
        *skill = n;
        *copies = Copies(state, n);
        *cursor = n + 1;
        return true;
    }
    *cursor = bits;
    return false;
}
