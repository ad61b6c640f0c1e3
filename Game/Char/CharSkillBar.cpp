// Skill bars: hotkeys, adrenaline, recharge, pending uses and the requests
// that edit the own bar or use a skill.
#include "Game/Char/CharSkillBar.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharProto.h"
#include "Game/Char/CharReq.h"
#include "Game/Const/ConstSkill.h"

namespace {

// The longest recharge a server can set; a longer one (or an absurd float)
// is cut to this instead of wrapping the tick.
constexpr double RECHARGE_MAX_MS = 0x7fffffff;
// CharSkillBarUseSkill refuses skills of this type and of the passive type before it starts a
// pending use or sends anything.
constexpr uint32_t SKILL_TYPE_NONE = 0;
constexpr uint32_t SKILL_TYPE_PASSIVE = 17;
// A skill of this type is used through message 0x27; the other usable types go out as 0x46.
constexpr uint32_t SKILL_TYPE_SENT_AS_27 = 14;

#pragma pack(push, 1)
// The number in the name counts the words after the id. The structures are sent as raw bytes with
// their sizeof, so member order and size are the wire format: this one is 16 bytes.
struct Msg3 {
    uint32_t id, a, b, c;
};
struct Msg4 {
    uint32_t id, a, b, c, d;
};
struct Msg5 {
    uint32_t id, a, b, c, d, e;
};
// Sent at full size whatever the count; the skills beyond count must be zero-filled by the sender.
struct MsgBar {
    uint32_t id, agent, count, skills[CHAR_SKILL_HOTKEYS_COUNT];
};
#pragma pack(pop)

// Callers pass the address of a local structure, so a listener must copy what it wants to keep.
void Broadcast(uint32_t msg, void* payload) {
    FrameBroadcast(msg, payload, nullptr);
}

void BroadcastAgent(uint32_t msg, uint32_t agent) {
    CharMsgAgent payload{agent};
    Broadcast(msg, &payload);
}

// Skill and copy are read from the hotkey at this moment, so call it while the hotkey still holds
// the skill that the message is about.
void BroadcastFlag(uint32_t msg, uint32_t agent, const CharHotKey& h, uint32_t on) {
    CharMsgSkillFlag payload{agent, h.skill, h.copy, on};
    Broadcast(msg, &payload);
}

// Skill alone does not identify a hotkey, since a bar may hold the same skill several times; copy
// tells them apart. An empty hotkey matches skill 0 with copy 0, which is why the adrenaline
// setters reject skill 0 before they search.
CharHotKey* HotkeyOf(CharHotKeyState& s, uint32_t skill, uint32_t copy) {
    for (CharHotKey& h : s.hotKey)
        if (h.skill == skill && h.copy == copy)
            return &h;
    return nullptr;
}

// The bar's hotkey holding (skill, copy), or null.
CharHotKey* Find(CharSkillBarState& state, uint32_t agent, uint32_t skill, uint32_t copy) {
    CharHotKeyState* s = state.bars.Find(agent);
    return s ? HotkeyOf(*s, skill, copy) : nullptr;
}

// An id beyond the skill table and a skill without an adrenaline cost both give 0, which
// CharSkillBarAdrenalineGain takes as "does not collect adrenaline".
uint32_t AdrenalineMax(uint32_t skill) {
    const ConstSkillData* data = skill < SKILLS ? ConstSkillGetData(skill) : nullptr;
    return data ? data->adrenaline : 0;
}

// A recharge end tick that reads neither as ready nor as endless.
uint32_t RechargeEnd(uint32_t now, uint32_t ms) {
    // The tick wraps at 32 bits, so the sum can land on a reserved value: 0xffffff00 plus 0x100
    // gives 0, which would read as ready, and becomes 1. The loop tests both reserved values after
    // each step, so they may even be neighbours.
    uint32_t end = now + ms;
    while (end == 0 || end == CHAR_RECHARGE_ENDLESS)
        ++end;
    return end;
}

// Clears the adrenaline; true when it was shown.
bool ClearAdrenaline(CharHotKey& h) {
    // Read before the clearing. Adrenaline collected but not yet displayed does not count, because
    // the display does not change when it goes.
    const bool shown = h.adrenalineShown != 0;
    h.adrenaline = h.adrenalineShown = 0;
    return shown;
}

// Gains change the real adrenaline at once, while the shown value waits for
// CharSkillBarAdrenalineRefresh. A second gain before that needs no new entry, as the refresh
// copies whatever value is current when it runs.
void QueueRefresh(CharSkillBarState& state, const CharSkillEnv& env, uint32_t agent) {
    // Each queued entry is served by one refresh call; a bar has at most one
    // waiting entry, which keeps the queue as small as the set of bars.
    if (std::find(state.skillAdrenalineUpdateArray.begin(), state.skillAdrenalineUpdateArray.end(), agent) !=
        state.skillAdrenalineUpdateArray.end())
        return;
    // The entry must be queued before either path below, because the refresh takes its agent from
    // the queue and returns when it is empty.
    state.skillAdrenalineUpdateArray.push_back(agent);
    if (env.callLater)
        env.callLater();
    else
        CharSkillBarAdrenalineRefresh(state);
}

// Condition shared by the requests that edit a bar. The requests that use a skill demand
// MISSION_MAP_GAME instead.
bool CanEditBar(const CharSkillEnv& env) {
    return env.mapKind == MISSION_MAP_OUTPOST || env.synth;
}

}  // namespace

// Clears the refresh queue along with the bars. Calls already handed to callLater may still
// arrive; they find the queue empty and return.
void CharSkillBarReset(CharSkillBarState& state) {
    state.bars.Clear();
    state.skillSet.clear();
    state.ownedSkills.clear();
    state.m_inventoryCountSortArray.clear();
    state.skillAdrenalineUpdateArray.clear();
}

// Any nonzero value disables. The broadcast goes out even when the bit already had that state,
// unlike in CharSkillBarSetDisabledMask, and the range check must come before the shift.
void CharSkillBarSetDisabled(CharSkillBarState& state, uint32_t agent, uint32_t hotkey, uint32_t value) {
    CharHotKeyState* s = state.bars.Find(agent);
    if (!s)
        return;
    if (hotkey >= CHAR_SKILL_HOTKEYS_COUNT) {
        LogWrite(LOG_ERROR, "SkillBarSetDisabled (agent %u): hotkey %u is not on the bar; dropped", agent, hotkey);
        return;
    }
    if (value)
        s->disabledMask |= 1u << hotkey;
    else
        s->disabledMask &= ~(1u << hotkey);
    CharMsgHotkeyValue payload{agent, hotkey, value};
    Broadcast(CHAR_MSG_HOTKEY_DISABLED, &payload);
}

void CharSkillBarSetDisabledMask(CharSkillBarState& state, uint32_t agent, uint32_t mask) {
    CharHotKeyState* s = state.bars.Find(agent);
    if (!s)
        return;
    // Bits above the last hotkey are cut off, so the stored mask describes existing hotkeys only.
    mask &= (1u << CHAR_SKILL_HOTKEYS_COUNT) - 1;
    // The exclusive or leaves just the hotkeys that differ: going from binary 0101 to 0110 gives
    // 0011, so hotkey 0 is announced as enabled and hotkey 1 as disabled. The new mask is stored
    // before the loop, so a listener that asks about any hotkey gets the final state.
    const uint32_t changed = s->disabledMask ^ mask;
    s->disabledMask = mask;
    for (uint32_t hotkey = 0; hotkey < CHAR_SKILL_HOTKEYS_COUNT; ++hotkey) {
        if (!(changed >> hotkey & 1))
            continue;
        CharMsgHotkeyValue payload{agent, hotkey, mask >> hotkey & 1};
        Broadcast(CHAR_MSG_HOTKEY_DISABLED, &payload);
    }
}

// At most one hotkey of a bar is active. Switching announces the old one as off, then the new one
// as on; naming the active hotkey again does nothing.
void CharSkillBarSetActive(CharSkillBarState& state, uint32_t agent, uint32_t skill, uint32_t copy) {
    CharHotKeyState* s = state.bars.Find(agent);
    CharHotKey* h = s ? HotkeyOf(*s, skill, copy) : nullptr;
    if (!h)
        return;
    // The search returns a pointer into the hotKey array, so the subtraction gives the index.
    const uint32_t hotkey = uint32_t(h - s->hotKey);
    if (s->activeHotKey == hotkey)
        return;
    if (s->activeHotKey < CHAR_SKILL_HOTKEYS_COUNT)
        BroadcastFlag(CHAR_MSG_SKILL_ACTIVE, agent, s->hotKey[s->activeHotKey], 0);
    s->activeHotKey = hotkey;
    BroadcastFlag(CHAR_MSG_SKILL_ACTIVE, agent, *h, 1);
}

void CharSkillBarClearActive(CharSkillBarState& state, uint32_t agent) {
    CharHotKeyState* s = state.bars.Find(agent);
    if (!s)
        return;
    const uint32_t was = s->activeHotKey;
    // Cleared before the broadcast, so listeners already see no active hotkey. The old index is
    // kept to name the skill, and its range check keeps CHAR_HOTKEY_NONE from indexing the array.
    s->activeHotKey = CHAR_HOTKEY_NONE;
    if (was < CHAR_SKILL_HOTKEYS_COUNT)
        BroadcastFlag(CHAR_MSG_SKILL_ACTIVE, agent, s->hotKey[was], 0);
}

// Adds to every hotkey that collects adrenaline and is not recharging. If all of them are already
// full, nothing is announced or queued.
void CharSkillBarAdrenalineGain(CharSkillBarState& state, const CharSkillEnv& env, uint32_t agent,
                                uint32_t amount) {
    CharHotKeyState* s = state.bars.Find(agent);
    if (!s)
        return;
    bool changed = false;
    for (CharHotKey& h : s->hotKey) {
        const uint32_t max = AdrenalineMax(h.skill);
        if (h.rechargeEnd || !max)
            continue;
        // The sum is made in 64 bits so that a large amount cannot wrap to a small value: 80 plus
        // 25 with a maximum of 100 gives 100. A value that CharSkillBarAdrenalineSet left above
        // the maximum is brought down to it here.
        const uint32_t value = uint32_t(std::min<uint64_t>(max, uint64_t(h.adrenaline) + amount));
        changed |= value != h.adrenaline;
        h.adrenaline = value;
    }
    if (!changed)
        return;
    CharMsgAdrenalineGain payload{agent, CHAR_ADRENALINE_STEP};
    Broadcast(CHAR_MSG_ADRENALINE_GAIN, &payload);
    QueueRefresh(state, env, agent);
}

// Serves one queued bar per call, oldest first, to match the one deferred call made for each
// entry.
void CharSkillBarAdrenalineRefresh(CharSkillBarState& state) {
    if (state.skillAdrenalineUpdateArray.empty())
        return;
    const uint32_t agent = state.skillAdrenalineUpdateArray.front();
    // Removed before the broadcast, so a gain caused by a listener can queue the same bar again.
    state.skillAdrenalineUpdateArray.erase(state.skillAdrenalineUpdateArray.begin());
    CharHotKeyState* s = state.bars.Find(agent);
    if (!s)
        return;  // the bar went away before the end of the frame
    for (CharHotKey& h : s->hotKey)
        h.adrenalineShown = h.adrenaline;
    BroadcastAgent(CHAR_MSG_ADRENALINE, agent);
}

// Clears real and shown values together and announces it even if nothing was shown. A refresh
// still waiting for this bar then copies the zeros.
void CharSkillBarAdrenalineReset(CharSkillBarState& state, uint32_t agent) {
    CharHotKeyState* s = state.bars.Find(agent);
    if (!s)
        return;
    for (CharHotKey& h : s->hotKey)
        ClearAdrenaline(h);
    BroadcastAgent(CHAR_MSG_ADRENALINE, agent);
}

// Writes both values directly, so no refresh is needed. The value is stored as given, without the
// maximum that applies to gains.
void CharSkillBarAdrenalineSet(CharSkillBarState& state, uint32_t agent, uint32_t skill, uint32_t copy,
                               uint32_t value) {
    if (!skill) {
        LogWrite(LOG_ERROR, "SkillBarAdrenalineSet (agent %u): skill 0; dropped", agent);
        return;
    }
    CharHotKey* h = Find(state, agent, skill, copy);
    if (!h)
        return;
    h->adrenaline = h->adrenalineShown = value;
    BroadcastAgent(CHAR_MSG_ADRENALINE, agent);
}

// Using an adrenaline skill empties that hotkey and takes one step from the others on the bar. If
// the skill is not on the bar, nothing is taken from any of them.
void CharSkillBarAdrenalineSpent(CharSkillBarState& state, uint32_t agent, uint32_t skill, uint32_t copy) {
    if (!skill) {
        LogWrite(LOG_ERROR, "SkillBarAdrenalineSpent (agent %u): skill 0; dropped", agent);
        return;
    }
    CharHotKeyState* s = state.bars.Find(agent);
    if (!s || !HotkeyOf(*s, skill, copy))
        return;
    const uint32_t step = uint32_t(CHAR_ADRENALINE_STEP);
    for (CharHotKey& h : s->hotKey) {
        if (!h.skill)
            continue;
        const bool used = h.skill == skill && h.copy == copy;
        // The condition covers both parts of the "or": the used hotkey and any value up to one
        // step become 0, so the unsigned subtraction cannot wrap. Real and shown values are
        // lowered separately because the shown one may lag: two steps real and one shown become
        // one and none.
        h.adrenaline = used || h.adrenaline <= step ? 0 : h.adrenaline - step;
        h.adrenalineShown = used || h.adrenalineShown <= step ? 0 : h.adrenalineShown - step;
    }
    BroadcastAgent(CHAR_MSG_ADRENALINE, agent);
}

void CharSkillBarSetHotkey(CharSkillBarState& state, uint32_t agent, uint32_t hotkey, uint32_t skill,
                           uint32_t copy) {
    CharHotKeyState* s = state.bars.Find(agent);
    if (!s)
        return;
    if (hotkey >= CHAR_SKILL_HOTKEYS_COUNT) {
        LogWrite(LOG_ERROR, "SkillBarSetHotkey (agent %u): hotkey %u is not on the bar; dropped", agent, hotkey);
        return;
    }
    // Filled by position, with the adrenaline and recharge fields first, so a reordering of
    // CharHotKey must be followed here. The new skill starts without adrenaline and ready; the
    // hotkey's disabled bit stays as it was.
    s->hotKey[hotkey] = CharHotKey{0, 0, 0, skill, copy};
    BroadcastAgent(CHAR_MSG_SKILL_BAR, agent);
}

// Replaces the whole bar. With fresh set, a missing bar is created and the skills start from zero;
// without it, an unknown agent is ignored and skills that remain keep their progress. Pending uses
// are left alone in both cases.
void CharSkillBarSetBar(CharSkillBarState& state, const CharSkillEnv& env, uint32_t agent, uint32_t count,
                        const uint32_t skills[], uint32_t copyCount, const uint32_t copies[], uint32_t fresh) {
    CharHotKeyState* s = state.bars.Find(agent);
    if (!s) {
        if (!fresh)
            return;
        if (!(s = state.bars.Add(agent, "SkillBarSet")))
            return;
    }
    // The old hotkeys are copied out first because the loop below overwrites them in place while
    // it still searches them.
    CharHotKey old[CHAR_SKILL_HOTKEYS_COUNT];
    memcpy(old, s->hotKey, sizeof(old));
    s->activeHotKey = CHAR_HOTKEY_NONE;
    s->disabledMask = 0;
    for (CharHotKey& h : s->hotKey)
        h = CharHotKey{};
    count = std::min(count, CHAR_SKILL_HOTKEYS_COUNT);
    for (uint32_t i = 0; i < count; ++i) {
        CharHotKey& h = s->hotKey[i];
        h.skill = skills[i];
        // A list of copies shorter than the skills is allowed; the rest count as copy 0.
        h.copy = i < copyCount ? copies[i] : 0;
        if (!fresh) {
            // Adrenaline and recharge follow a skill to its new hotkey.
            for (const CharHotKey& o : old)
                if (o.skill == h.skill && o.copy == h.copy) {
                    // Taking the whole entry is correct since skill and copy were just found
                    // equal; only the progress fields differ.
                    h = o;
                    break;
                }
        }
        // Preloading is limited to game maps and is skipped when no hook is set or the hotkey is
        // empty.
        if (env.mapKind == MISSION_MAP_GAME && env.preloadSkill && h.skill)
            env.preloadSkill(h.skill);
    }
    BroadcastAgent(CHAR_MSG_SKILL_BAR, agent);
}

// Counts uses in flight for each pair of skill and copy, in a list sorted by key. Each start is
// announced, including repeated ones, while CharSkillBarPendingEnd announces only the end of the
// last.
void CharSkillBarPendingStart(CharSkillBarState& state, const CharSkillEnv& env, uint32_t agent, uint32_t skill,
                              uint32_t copy) {
    // The own character's uses start with its own request.
    if (agent == env.controlledAgent)
        return;
    CharHotKeyState* s = state.bars.Find(agent);
    if (!s || skill >= CHAR_SKILL_IDS_MAX || copy > 0xffff)
        return;
    // The skill goes into the upper half and the copy into the lower: skill 5 with copy 2 is
    // 0x00050002. The range checks above keep one from spilling into the other.
    const uint32_t key = skill << 16 | copy;
    auto it = std::lower_bound(s->pending.begin(), s->pending.end(), key,
                               [](const CharPendingUse& p, uint32_t k) { return p.key < k; });
    if (it != s->pending.end() && it->key == key) {
        ++it->count;
    } else {
        // The limit is on distinct keys, so a use that is already listed can still be counted when
        // the list is full.
        if (s->pending.size() >= CHAR_PENDING_USES_MAX) {
            LogWrite(LOG_ERROR, "Pending skill %u copy %d: agent %u has %u uses in flight; dropped", skill,
                     int(copy), agent, CHAR_PENDING_USES_MAX);
            return;
        }
        // Inserting at the position found by the search keeps the list sorted, which both binary
        // searches rely on.
        s->pending.insert(it, CharPendingUse{key, 1});
    }
    CharMsgSkillFlag payload{agent, skill, copy, 1};
    Broadcast(CHAR_MSG_SKILL_PENDING, &payload);
}

// Has no exception for the controlled agent, so it also closes the uses that CharSkillBarUseSkill
// opened.
void CharSkillBarPendingEnd(CharSkillBarState& state, uint32_t agent, uint32_t skill, uint32_t copy) {
    CharHotKeyState* s = state.bars.Find(agent);
    if (!s)
        return;
    const uint32_t key = (skill & 0xffff) << 16 | (copy & 0xffff);
    auto it = std::lower_bound(s->pending.begin(), s->pending.end(), key,
                               [](const CharPendingUse& p, uint32_t k) { return p.key < k; });
    // The key was built from masked values, so the ranges are checked too: skill 0x10005 would
    // otherwise match skill 5. The test for the end of the list must stand before the read of its
    // key.
    if (skill >= CHAR_SKILL_IDS_MAX || copy > 0xffff || it == s->pending.end() || it->key != key) {
        LogWrite(LOG_ERROR, "Pending skill %u copy %d not found", skill, int(copy));
        return;
    }
    // After two starts the first end only lowers the count to 1. The second removes the entry and
    // then broadcasts, so a listener that asks finds no pending use.
    if (--it->count)
        return;
    s->pending.erase(it);
    CharMsgSkillFlag payload{agent, skill, copy, 0};
    Broadcast(CHAR_MSG_SKILL_PENDING, &payload);
}

void CharSkillBarRechargeStart(CharSkillBarState& state, const CharSkillEnv& env, uint32_t agent, uint32_t skill,
                               uint32_t copy, uint32_t seconds, uint32_t now) {
    CharHotKey* h = Find(state, agent, skill, copy);
    if (!h)
        return;
    if (ClearAdrenaline(*h))
        BroadcastAgent(CHAR_MSG_ADRENALINE, env.controlledAgent);
    // Calculated as double because 32 bits would overflow: 5000000 seconds are 5000000000 ms, cut
    // here to 0x7fffffff. That limit also keeps the signed difference in CharSkillBarGetRecharge
    // positive at the start.
    const double ms = std::min(double(seconds) * 1000.0, RECHARGE_MAX_MS);
    // Zero seconds makes the skill ready at once; the recharge broadcast is still sent.
    h->rechargeEnd = seconds ? RechargeEnd(now, uint32_t(ms)) : 0;
    CharMsgRecharge payload{agent, skill, copy, float(seconds), float(seconds)};
    Broadcast(CHAR_MSG_RECHARGE, &payload);
}

// Resets the end tick without a broadcast. Reaching that tick does not clear it, so until this
// call or another change of the hotkey the skill stays blocked and collects no adrenaline.
void CharSkillBarRechargeEnd(CharSkillBarState& state, uint32_t agent, uint32_t skill, uint32_t copy) {
    if (CharHotKey* h = Find(state, agent, skill, copy))
        h->rechargeEnd = 0;
}

// Stores a marker in place of a tick, so no passing of time ends it. Both durations in the
// broadcast are infinite.
void CharSkillBarRechargeEndless(CharSkillBarState& state, uint32_t agent, uint32_t skill, uint32_t copy) {
    CharHotKey* h = Find(state, agent, skill, copy);
    if (!h)
        return;
    if (ClearAdrenaline(*h))
        BroadcastAgent(CHAR_MSG_ADRENALINE, agent);
    h->rechargeEnd = CHAR_RECHARGE_ENDLESS;
    CharMsgRecharge payload{agent, skill, copy, INFINITY, INFINITY};
    Broadcast(CHAR_MSG_RECHARGE, &payload);
}

// Takes fractions of a second and leaves the adrenaline untouched, unlike the other two ways to
// start a recharge. The value argument is only passed on in the broadcast.
void CharSkillBarRechargeTimed(CharSkillBarState& state, uint32_t agent, uint32_t skill, uint32_t copy,
                               uint32_t value, float seconds, uint32_t now) {
    CharHotKey* h = Find(state, agent, skill, copy);
    if (!h)
        return;
    // Must come before the arithmetic: comparisons with NaN are false and converting it to an
    // integer is undefined.
    if (std::isnan(seconds)) {
        LogWrite(LOG_ERROR, "SkillBarRecharge (agent %u, skill %u): the duration is not a number; dropped", agent,
                 skill);
        return;
    }
    // A negative duration reads as ready; a huge one is cut to the longest.
    const double ms = std::min(std::round(double(seconds) * 1000.0), RECHARGE_MAX_MS);
    // 0.75 seconds gives 750 ms, while 0.0004 rounds to 0 and means ready, as a negative duration
    // does. Infinity has already been cut to the maximum, so the conversion stays in range.
    h->rechargeEnd = ms > 0 ? RechargeEnd(now, uint32_t(ms)) : 0;
    CharMsgRecharge payload{agent, skill, copy, seconds, float(value)};
    Broadcast(CHAR_MSG_RECHARGE, &payload);
}

// The pending uses go with the bar. A queued refresh may remain and is ignored once it finds no
// bar.
void CharSkillBarRemove(CharSkillBarState& state, uint32_t agent) {
    state.bars.Remove(agent);
}

// Only sends: hotkey, recharge and pending state stay as they are. The result is false for a
// missing hotkey or outside a game map, otherwise whatever the send reports.
bool CharSkillBarRequestHotkeyTarget(CharSkillBarState& state, const CharSkillEnv& env, uint32_t agent,
                                     uint32_t hotkey, uint32_t target) {
    const CharHotKey* h = CharSkillBarGetHotkey(state, agent, hotkey);
    if (!h || env.mapKind != MISSION_MAP_GAME)
        return false;
    const Msg4 msg{0x1c, agent, h->skill, h->copy, target};
    return CharProtoSend(&msg, sizeof(msg));
}

bool CharSkillBarRequestHotkey(CharSkillBarState& state, const CharSkillEnv& env, uint32_t agent, uint32_t hotkey) {
    const CharHotKey* h = CharSkillBarGetHotkey(state, agent, hotkey);
    if (!h || env.mapKind != MISSION_MAP_GAME)
        return false;
    const Msg3 msg{0x1d, agent, h->skill, h->copy};
    return CharProtoSend(&msg, sizeof(msg));
}

// Edits the local bar right after sending, without waiting for an answer, so the result says that
// the checks passed. The hotkey also loses its disabled bit along with the old skill.
bool CharSkillBarRequestSetHotkey(CharSkillBarState& state, const CharSkillEnv& env, uint32_t agent,
                                  uint32_t hotkey, uint32_t skill, uint32_t copy) {
    CharHotKeyState* s = state.bars.Find(agent);
    if (!s || hotkey >= CHAR_SKILL_HOTKEYS_COUNT || !CanEditBar(env))
        return false;
    const Msg4 msg{0x5c, agent, hotkey, skill, copy};
    CharProtoSend(&msg, sizeof(msg));
    s->hotKey[hotkey] = CharHotKey{0, 0, 0, skill, copy};
    s->disabledMask &= ~(1u << hotkey);
    BroadcastAgent(CHAR_MSG_SKILL_BAR, agent);
    return true;
}

bool CharSkillBarRequestSetBar(CharSkillBarState& state, const CharSkillEnv& env, uint32_t agent, uint32_t count,
                               const uint32_t skills[]) {
    CharHotKeyState* s = state.bars.Find(agent);
    if (!s || !CanEditBar(env))
        return false;
    count = std::min(count, CHAR_SKILL_HOTKEYS_COUNT);
    // The empty braces zero the skill array, so the unused tail is sent as zeros.
    MsgBar msg{0x5d, agent, count, {}};
    std::copy(skills, skills + count, msg.skills);
    CharProtoSend(&msg, sizeof(msg));
    for (CharHotKey& h : s->hotKey)
        h = CharHotKey{};
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t copy = 0;
        // A skill's copy number is how often it already occurred further left: skills 7, 9, 7 get
        // copies 0, 0, 1. This keeps the pair of skill and copy unique for each skill on the bar.
        for (uint32_t j = 0; j < i; ++j)
            copy += skills[j] == skills[i];
        s->hotKey[i].skill = skills[i];
        s->hotKey[i].copy = copy;
    }
    s->disabledMask = 0;
    BroadcastAgent(CHAR_MSG_SKILL_BAR, agent);
    return true;
}

// Exchanges two hotkeys with their adrenaline, recharge and disabled bits. Two empty hotkeys are
// refused, as there is nothing to move.
bool CharSkillBarRequestSwap(CharSkillBarState& state, const CharSkillEnv& env, uint32_t agent, uint32_t h1,
                             uint32_t h2) {
    CharHotKeyState* s = state.bars.Find(agent);
    if (!s || h1 >= CHAR_SKILL_HOTKEYS_COUNT || h2 >= CHAR_SKILL_HOTKEYS_COUNT || !CanEditBar(env))
        return false;
    CharHotKey& a = s->hotKey[h1];
    CharHotKey& b = s->hotKey[h2];
    if (a.skill && b.skill) {
        const Msg5 msg{0x5e, agent, a.skill, a.copy, b.skill, b.copy};
        CharProtoSend(&msg, sizeof(msg));
    } else if (a.skill || b.skill) {
        // With one skill, the message names it and the hotkey it moves to: if only h2 holds one,
        // the target is h1. The messages are built before the swap because a and b refer to the
        // hotkeys themselves and change contents with it.
        const CharHotKey& held = a.skill ? a : b;
        const Msg4 msg{0x5f, agent, held.skill, held.copy, a.skill ? h2 : h1};
        CharProtoSend(&msg, sizeof(msg));
    } else {
        return false;
    }
    std::swap(a, b);
    // Both bits are read before they are cleared, then set crosswise: with hotkeys 0 and 3, mask
    // 0001 becomes 1000.
    const uint32_t bit1 = s->disabledMask >> h1 & 1, bit2 = s->disabledMask >> h2 & 1;
    s->disabledMask &= ~(1u << h1 | 1u << h2);
    s->disabledMask |= bit1 << h2 | bit2 << h1;
    BroadcastAgent(CHAR_MSG_SKILL_BAR, agent);
    return true;
}

// The checks run from the general to the particular, and the first that fails decides the result:
// the map kind itself outside a game map, 1 without a controlled agent, a value made from the
// status bits when dead, then the codes for the hotkey. Past all of them, the use is counted as
// pending, sent, and 0 is returned.
uint32_t CharSkillBarUseSkill(CharSkillBarState& state, const CharSkillEnv& env, uint32_t hotkey, uint32_t a,
                              uint32_t b, uint32_t now) {
    (void)now;
    if (hotkey >= CHAR_SKILL_HOTKEYS_COUNT)
        return CHAR_SKILL_USE_NO_SKILL;
    if (env.mapKind != MISSION_MAP_GAME)
        return env.mapKind;
    if (!env.controlledAgent)
        return 1;
    if (env.controlledStatus & CHAR_STATUS_DEAD)
        return ~(env.controlledStatus >> 4);
    CharHotKeyState* s = state.bars.Find(env.controlledAgent);
    if (!s || !s->hotKey[hotkey].skill)
        return CHAR_SKILL_USE_NO_SKILL;
    const CharHotKey& h = s->hotKey[hotkey];
    // Any nonzero end tick blocks the use, even one already passed, so a skill opens again only
    // after its recharge is cleared.
    if (h.rechargeEnd || (s->disabledMask >> hotkey & 1))
        return CHAR_SKILL_USE_RECHARGING;
    const ConstSkillData* data = h.skill < SKILLS ? ConstSkillGetData(h.skill) : nullptr;
    if (!data || data->type == SKILL_TYPE_NONE || data->type == SKILL_TYPE_PASSIVE)
        return CHAR_SKILL_USE_NOT_USABLE;
    // Movement is stopped only after the checks above, so a refused use does not interrupt it.
    if (!ConstSkillIsSpecialType(data->type) && !(data->flags & SKILLFLAG_CHAR_CLIENT) && env.stopMovement)
        env.stopMovement();
    // Copied out because h refers into the bar, and the broadcast in CharSkillBarPendingStart may
    // lead a listener to change that hotkey before the message is built.
    const uint32_t skill = h.skill, copy = h.copy;
    // CharSkillBarPendingStart ignores the controlled agent, so it gets a copy of the environment
    // that names none. If the pending list is full, the use is not counted but the request still
    // goes out.
    CharSkillEnv own = env;
    own.controlledAgent = 0;  // the own use starts here, not with the server's message
    CharSkillBarPendingStart(state, own, env.controlledAgent, skill, copy);
    const Msg4 msg{data->type == SKILL_TYPE_SENT_AS_27 ? 0x27u : 0x46u, skill, copy, a, b & 0xff};
    CharProtoSend(&msg, sizeof(msg));
    return 0;
}

// Returns 0 for ready, INT32_MAX for endless, otherwise the milliseconds left.
uint32_t CharSkillBarGetRecharge(const CharSkillBarState& state, uint32_t agent, uint32_t hotkey, uint32_t now) {
    const CharHotKey* h = CharSkillBarGetHotkey(state, agent, hotkey);
    if (!h || !h->rechargeEnd)
        return 0;
    if (h->rechargeEnd == CHAR_RECHARGE_ENDLESS)
        return INT32_MAX;
    // The signed difference stays right when the tick wraps: an end of 0x10 seen from 0xfffffff0
    // leaves 32 ms. Once the tick has passed the result is 1 and not 0, because the skill is still
    // blocked until its recharge is cleared.
    const int32_t left = int32_t(h->rechargeEnd - now);
    return left > 0 ? uint32_t(left) : 1;
}

// Null means no bar or an index outside it. An empty hotkey is returned like any other, with skill
// 0, so callers that need a skill must test for it.
const CharHotKey* CharSkillBarGetHotkey(const CharSkillBarState& state, uint32_t agent, uint32_t hotkey) {
    const CharHotKeyState* s = state.bars.Find(agent);
    return s && hotkey < CHAR_SKILL_HOTKEYS_COUNT ? &s->hotKey[hotkey] : nullptr;
}

bool CharSkillBarIsDisabled(const CharSkillBarState& state, uint32_t agent, uint32_t hotkey) {
    const CharHotKeyState* s = state.bars.Find(agent);
    return s && hotkey < CHAR_SKILL_HOTKEYS_COUNT && (s->disabledMask >> hotkey & 1);
}

// The range check also keeps CHAR_HOTKEY_NONE from matching a bar without an active hotkey.
bool CharSkillBarIsActive(const CharSkillBarState& state, uint32_t agent, uint32_t hotkey) {
    const CharHotKeyState* s = state.bars.Find(agent);
    return s && hotkey < CHAR_SKILL_HOTKEYS_COUNT && s->activeHotKey == hotkey;
}

uint32_t CharSkillBarPendingCount(const CharSkillBarState& state, uint32_t agent, uint32_t skill, uint32_t copy) {
    const CharHotKeyState* s = state.bars.Find(agent);
    if (!s)
        return 0;
    const uint32_t key = (skill & 0xffff) << 16 | (copy & 0xffff);
    for (const CharPendingUse& p : s->pending)
        if (p.key == key)
            return p.count;
    return 0;
}

// Looks up by skill and copy, not by position, so the pending mark follows a skill that moves to
// another hotkey.
bool CharSkillBarIsPending(const CharSkillBarState& state, uint32_t agent, uint32_t hotkey) {
    const CharHotKey* h = CharSkillBarGetHotkey(state, agent, hotkey);
    return h && h->skill && CharSkillBarPendingCount(state, agent, h->skill, h->copy) > 0;
}
