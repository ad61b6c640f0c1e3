// Effects on agents, with the log lines of every message the lists refuse.
#include "Game/Char/CharBuff.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharCliInt.h"

namespace {

// Applies effect messages to per-agent lists and broadcasts every accepted change. Each agent's
// state has one list of effects it maintains and one of effects on it, both ordered by buffId;
// lookup, insertion and removal rely on that order. An add refuses duplicates, inserts and then
// broadcasts, while removals and renewals need an existing state and record. The lists are changed
// before the broadcast, so a listener that enumerates them sees the new content.
template <class R>
typename std::vector<R>::iterator LowerBound(std::vector<R>& list, uint32_t buffId) {
    // Yields the first record whose id is not below buffId, or the end. In a list 3, 5, 7 a search
    // for 6 lands on 7, so callers still have to compare the id.
    return std::lower_bound(list.begin(), list.end(), buffId, [](const R& r, uint32_t id) { return r.buffId < id; });
}

// The pointer refers into the vector and is good only until the next insert or erase in that list.
template <class R>
R* FindBuff(std::vector<R>& list, uint32_t buffId) {
    auto it = LowerBound(list, buffId);
    return it != list.end() && it->buffId == buffId ? &*it : nullptr;
}

// Inserts in effect-id order; null when the list is full.
template <class R>
R* InsertBuff(std::vector<R>& list, const R& record, const char* operation, uint32_t agent) {
    // The limit is tested before inserting, so record 256 still goes in and record 257 is refused.
    if (list.size() >= CHAR_BUFFS_MAX) {
        LogWrite(LOG_ERROR, "%s (agent %d, buffId %d): the agent has %u effects already; dropped", operation,
                 int(agent), int(record.buffId), CHAR_BUFFS_MAX);
        return nullptr;
    }
    // Inserting at the lower bound keeps the order. Duplicates are not noticed here, so callers
    // check with FindBuff first.
    return &*list.insert(LowerBound(list, record.buffId), record);
}

float DurationOf(uint32_t bits) {
    float duration;
    // Copying the bytes reinterprets the word without breaking the aliasing rules; 0x41200000, for
    // example, becomes 10.0.
    memcpy(&duration, &bits, 4);
    // A duration that is no finite number would show as garbage: none.
    return std::isfinite(duration) ? duration : 0.0f;
}

// Shared by the timed and untimed adds, which is why refused timed effects are logged under
// BuffTargetAdd as well.
void TargetAdd(CharBuffModState& state, uint32_t agent, const CharBuffTarget& record) {
    // Get serves an agent's first effect too, so unlike the removals an add needs no earlier
    // state.
    BuffState* s = state.states.Get(agent, "BuffTargetAdd");
    if (!s)
        return;
    if (FindBuff(s->targets, record.buffId)) {
        LogWrite(LOG_ERROR, "BuffTargetAdd (agent %d, skill %d, buffId %d): BuffId exists on agent already",
                 int(agent), int(record.skill), int(record.buffId));
        return;
    }
    const CharBuffTarget* added = InsertBuff(s->targets, record, "BuffTargetAdd", agent);
    if (!added)
        return;
    // The payload points at the stored record. Listeners should copy what they want to keep, since
    // a later change to the list can move it.
    CharMsgBuffTarget payload{agent, added};
    FrameBroadcast(CHAR_MSG_BUFF_TARGET_ADDED, &payload, nullptr);
}

}  // namespace

// Drops the states of all agents without a broadcast from here.
void CharBuffReset(CharBuffModState& state) {
    state.states.Clear();
}

// The target comes before the source in the parameters, but the state used is the source's: this
// list records what sourceAgent maintains on others.
void BuffSourceAdd(CharBuffModState& state, uint32_t targetAgent, uint32_t sourceAgent, uint32_t skill,
                   uint32_t value, uint32_t buffId) {
    BuffState* s = state.states.Get(sourceAgent, "BuffSourceAdd");
    if (!s)
        return;
    if (FindBuff(s->sources, buffId)) {
        LogWrite(LOG_ERROR, "BuffSourceAdd (agent %d, skill %d): BuffId exists on agent already", int(sourceAgent),
                 int(skill));
        return;
    }
    const CharBuffSource* added =
        InsertBuff(s->sources, CharBuffSource{skill, value, buffId, targetAgent}, "BuffSourceAdd", sourceAgent);
    if (!added)
        return;
    CharMsgBuffSource payload{sourceAgent, added};
    FrameBroadcast(CHAR_MSG_BUFF_SOURCE_ADDED, &payload, nullptr);
}

void BuffSourceRemove(CharBuffModState& state, uint32_t agent, uint32_t buffId) {
    // Find rather than Get, so that a stray removal leaves no new state behind.
    BuffState* s = state.states.Find(agent);
    if (!s) {
        LogWrite(LOG_ERROR, "BuffSourceRemove (agent %d, buffId %d): No BuffState exists for agent", int(agent),
                 int(buffId));
        return;
    }
    auto it = LowerBound(s->sources, buffId);
    // The end test has to come first, because the end iterator must not be dereferenced.
    if (it == s->sources.end() || it->buffId != buffId) {
        LogWrite(LOG_ERROR, "BuffSourceRemove (agent %d, buffId %d): BuffId is not on agent", int(agent),
                 int(buffId));
        return;
    }
    s->sources.erase(it);
    // Built from the id alone, since the record is already erased. The agent's state remains even
    // when its list is now empty.
    CharMsgBuffRemoved payload{agent, buffId};
    FrameBroadcast(CHAR_MSG_BUFF_SOURCE_REMOVED, &payload, nullptr);
}

void BuffTargetAdd(CharBuffModState& state, uint32_t agent, uint32_t sourceAgent, uint32_t skill, uint32_t value,
                   uint32_t buffId) {
    // Zero duration and start mark the effect as untimed; it lasts until it is removed.
    TargetAdd(state, agent, CharBuffTarget{skill, value, buffId, sourceAgent, 0.0f, 0});
}

void BuffTargetAddTimed(CharBuffModState& state, uint32_t agent, uint32_t skill, uint32_t value, uint32_t buffId,
                        uint32_t duration, uint32_t now) {
    // Source 0 is what marks the effect as timed; BuffTargetExtendTimed tells the two kinds apart
    // by that field alone.
    TargetAdd(state, agent, CharBuffTarget{skill, value, buffId, 0, DurationOf(duration), now});
}

void BuffTargetExtendTimed(CharBuffModState& state, uint32_t agent, uint32_t value, uint32_t buffId,
                           uint32_t duration, uint32_t now) {
    BuffState* s = state.states.Find(agent);
    if (!s) {
        LogWrite(LOG_ERROR, "BuffTargetExtendTimed (agent %d, buffId %d): No BuffState exists for agent", int(agent),
                 int(buffId));
        return;
    }
    CharBuffTarget* target = FindBuff(s->targets, buffId);
    if (!target) {
        LogWrite(LOG_ERROR, "BuffTargetExtendTimed (agent %d, buffId %d): BuffId not found for agent", int(agent),
                 int(buffId));
        return;
    }
    if (target->sourceAgent) {
        // Only timed effects are renewed; one kept up by a source has no time.
        LogWrite(LOG_ERROR, "BuffTargetExtendTimed (agent %d, buffId %d): the effect is kept by agent %d; dropped",
                 int(agent), int(buffId), int(target->sourceAgent));
        return;
    }
    // The new duration replaces the old one and counts from now. An effect of 10 s started at 1000
    // ms and renewed with 12 s at 6000 ms runs to 18000 ms, not 23000.
    target->duration = DurationOf(duration);
    target->start = now;
    // The message's value goes to the listeners only; the record keeps the value it was added
    // with. The duration sent is the converted one, so listeners never see a NaN.
    CharMsgBuffRenewed payload{buffId, value, target->duration};
    FrameBroadcast(CHAR_MSG_BUFF_TARGET_RENEWED, &payload, nullptr);
}

void BuffTargetRemove(CharBuffModState& state, uint32_t agent, uint32_t buffId) {
    BuffState* s = state.states.Find(agent);
    if (!s) {
        LogWrite(LOG_ERROR, "BuffTargetRemove (agent %d, buffId %d): No BuffState exists for agent", int(agent),
                 int(buffId));
        return;
    }
    auto it = LowerBound(s->targets, buffId);
    if (it == s->targets.end() || it->buffId != buffId) {
        LogWrite(LOG_ERROR, "BuffTargetRemove (agent %d, buffId %d): BuffId is not on agent", int(agent),
                 int(buffId));
        return;
    }
    s->targets.erase(it);
    // The effect id itself travels in the data pointer, so a listener must convert it back and
    // never dereference it. The agent is not part of this message.
    FrameBroadcast(CHAR_MSG_BUFF_TARGET_REMOVED, reinterpret_cast<void*>(uintptr_t(buffId)), nullptr);
}

// Drops both lists of the agent together, with no removal broadcast per effect.
void CharBuffRemove(CharBuffModState& state, uint32_t agent) {
    state.states.Remove(agent);
}

// The cursor is an index into the sorted list and moves on only when a record is returned. Erasing
// a record before the cursor during a walk shifts the rest down, and one would be skipped.
const CharBuffSource* CharBuffEnumSources(const CharBuffModState& state, uint32_t agent, unsigned* cursor) {
    const BuffState* s = state.states.Find(agent);
    if (!s || *cursor >= s->sources.size())
        return nullptr;
    return &s->sources[(*cursor)++];
}

const CharBuffTarget* CharBuffEnumTargets(const CharBuffModState& state, uint32_t agent, unsigned* cursor) {
    const BuffState* s = state.states.Find(agent);
    if (!s || *cursor >= s->targets.size())
        return nullptr;
    return &s->targets[(*cursor)++];
}

const CharBuffSource* CharCliBuffEnumSources(uint32_t agent, unsigned* cursor) {
    return CharBuffEnumSources(CharCliCtx().buffs, agent, cursor);
}

const CharBuffTarget* CharCliBuffEnumTargets(uint32_t agent, unsigned* cursor) {
    return CharBuffEnumTargets(CharCliCtx().buffs, agent, cursor);
}
