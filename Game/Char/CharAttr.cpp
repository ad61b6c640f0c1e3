// Character attributes with local prediction: a raise or lower becomes a
// pending change {sequence, attribute, base delta, points delta} that is
// applied at once and applied again over every value the server reports for
// that attribute or for the points, until the server confirms its sequence.
#include "Game/Char/CharAttr.h"

#include <algorithm>

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharProto.h"
#include "Game/Const/CharData.h"

namespace {

#pragma pack(push, 1)
// Shared by lower and raise, which differ in the id alone. The messages are sent as raw bytes with
// sizeof as the length, so field order and packing are the wire layout.
struct MsgAttribChange {
    uint32_t id, agent, sequence, attrib;
};
// Sent at full size whatever the counts are; idCount and valueCount tell how many slots are in
// use.
struct MsgAttribSet {
    uint32_t id, agent, idCount, ids[CHAR_ATTRIB_SET_MAX], valueCount, values[CHAR_ATTRIB_SET_MAX];
};
#pragma pack(pop)

// For server updates that need an existing state: a missing one is logged under the operation's
// name and null is returned, on which the caller must stop.
CharAttribState* Need(CharAttrState& state, uint32_t agent, const char* operation) {
    CharAttribState* s = state.states.Find(agent);
    if (!s)
        LogWrite(LOG_ERROR, "%s (agent %u): no attribute state for the agent; dropped", operation, agent);
    return s;
}

bool ProfessionPlayable(uint32_t profession) {
    return profession >= 1 && profession < CHAR_PROFESSION_NONE;
}

// Whether the agent may raise the attribute: it belongs to one of the
// agent's professions, and a primary-profession attribute only to the
// primary one.
bool Allowed(const CharProfState& prof, uint32_t agent, uint32_t attrib) {
    const uint32_t profession = ConstAttribGetProfession(attrib);
    if (!ProfessionPlayable(profession) || !CharProfHas(prof, agent, profession))
        return false;
    return !ConstAttribIsPrimary(attrib) || CharProfGetPrimary(prof, agent) == profession;
}

// Brings both costs in line with the base value and the professions, so it has to run after a
// change to either. A raise cost of -1 means that the attribute cannot be raised; CharAttribRaise
// refuses it because it is not positive.
void RecomputeCosts(const CharProfState& prof, const CharAttribState& s, CharAttribEntry& e) {
    // Handled apart so that the cost lookups below receive levels from 0 to the highest one.
    if (e.baseValue < 0 || e.baseValue > int32_t(CHAR_DATA_MAX_ATTRIB_LEVEL)) {
        // Only the local prediction can push a value past the highest level.
        e.refundCost = e.baseValue > 0 ? CharDataAttribRefund(CHAR_DATA_MAX_ATTRIB_LEVEL) : 0;
        e.raiseCost = -1;
        return;
    }
    e.refundCost = CharDataAttribRefund(unsigned(e.baseValue));
    e.raiseCost = CharDataAttribCost(unsigned(e.baseValue));
    // The refund is left in place, so points can still be taken out of an attribute whose
    // profession was lost.
    if (!Allowed(prof, s.agent, e.attrib))
        e.raiseCost = -1;
}

void BroadcastPoints(const CharAttribState& s) {
    CharMsgAttribPoints payload{s.agent, s.attribPointsAvail};
    FrameBroadcast(CHAR_MSG_ATTRIB_POINTS, &payload, nullptr);
}

// The payload points at the live entry instead of a copy, so callers recompute the costs before
// they broadcast.
void BroadcastEntry(const CharAttribState& s, uint32_t attrib) {
    CharMsgAttribEntry payload{s.agent, &s.attrib[attrib]};
    FrameBroadcast(CHAR_MSG_ATTRIB_ENTRY, &payload, nullptr);
}

// Prefers the sequence released last by Undo and counts up when none is free. If 4 and then 5 were
// released, the next change takes 5. A sequence is in the pending list or in the free list, not in
// both, which lets a confirmation identify one change.
uint32_t TakeSequence(CharAttribState& s) {
    if (!s.freeSequences.empty()) {
        const uint32_t sequence = s.freeSequences.back();
        s.freeSequences.pop_back();
        return sequence;
    }
    return s.nextSequence++;
}

// Applies a new pending change and returns its sequence.
uint32_t Apply(CharAttribState& s, uint32_t attrib, int32_t baseDelta, int32_t pointsDelta) {
    CharAttribEntry& e = s.attrib[attrib];
    // The deltas are narrowed before they are stored, so that Undo later takes back exactly what
    // was applied. With 3 points left, a points delta of -5 is recorded as -3.
    if (baseDelta < 0 && e.baseValue + baseDelta < 0)
        baseDelta = -e.baseValue;
    if (pointsDelta < 0 && s.attribPointsAvail + pointsDelta < 0)
        pointsDelta = -s.attribPointsAvail;
    const uint32_t sequence = TakeSequence(s);
    s.pending.push_back(CharAttribPending{sequence, attrib, baseDelta, pointsDelta});
    e.baseValue += baseDelta;
    e.total += baseDelta;
    s.attribPointsAvail += pointsDelta;
    // Only the points are announced here. The entry's costs are still those of the old level, so
    // the caller recomputes them and then broadcasts the entry.
    BroadcastPoints(s);
    return sequence;
}

// Takes a change's deltas off again and releases its sequence. Removing the change from the
// pending list and recomputing the costs is left to the caller. Undoing a raise that cost 4 lowers
// the base by 1 and returns 4 points.
void Undo(CharAttribState& s, const CharAttribPending& change) {
    CharAttribEntry& e = s.attrib[change.attrib];
    // The server may have reported other values since the change was made, so the results are held
    // at zero or above.
    e.baseValue = std::max(e.baseValue - change.baseDelta, 0);
    e.total = std::max(e.total - change.baseDelta, 0);
    s.attribPointsAvail = std::max(s.attribPointsAvail - change.pointsDelta, 0);
    s.freeSequences.push_back(change.sequence);
    BroadcastPoints(s);
}

// The server's values for one attribute, with the pending changes of that
// attribute applied over them again.
void SetEntry(const CharProfState& prof, CharAttribState& s, uint32_t attrib, int32_t base, int32_t total) {
    CharAttribEntry& e = s.attrib[attrib];
    e.attrib = attrib;
    e.baseValue = base;
    e.total = total;
    for (CharAttribPending& change : s.pending) {
        if (change.attrib != attrib)
            continue;
        // Narrowed in the pending change itself: if the server reports base 0 while a lower is
        // pending, its delta turns from -1 to 0, and Undo then adds no level that was not taken
        // away.
        if (change.baseDelta < 0 && e.baseValue + change.baseDelta < 0)
            change.baseDelta = -e.baseValue;
        e.baseValue += change.baseDelta;
        e.total += change.baseDelta;
    }
    // Comes after the pending changes, as the costs must match the predicted level and not the
    // reported one.
    RecomputeCosts(prof, s, e);
}

// Keeps attribIds sorted and free of duplicates. False means that the id was there already, which
// AddProfession uses to leave existing values alone.
bool InsertId(CharAttribState& s, uint32_t attrib) {
    auto it = std::lower_bound(s.attribIds.begin(), s.attribIds.end(), attrib);
    if (it != s.attribIds.end() && *it == attrib)
        return false;
    s.attribIds.insert(it, attrib);
    return true;
}

void AddProfession(const CharProfState& prof, CharAttribState& s, uint32_t profession, bool skipPrimary) {
    if (!ProfessionPlayable(profession))
        return;
    unsigned cursor = 0;
    // The enumerator advances the cursor; a result that is not below CHAR_ATTRIBS ends the loop.
    for (uint32_t attrib; (attrib = ConstAttribEnumProfession(profession, &cursor)) < CHAR_ATTRIBS;) {
        if (skipPrimary && ConstAttribIsPrimary(attrib))
            continue;
        // An attribute already listed keeps its values; going on would reset it to zero.
        if (!InsertId(s, attrib))
            continue;
        SetEntry(prof, s, attrib, 0, 0);
        BroadcastEntry(s, attrib);
    }
}

// Brings the list of ids in line with the agent's professions: drops what no longer belongs, then
// adds what is missing. Attributes of the secondary profession are added without its primary ones,
// which Allowed would reject.
void Revalidate(const CharProfState& prof, CharAttribState& s) {
    // Runs from the end, so erasing an id does not shift those still to be visited.
    for (size_t i = s.attribIds.size(); i-- > 0;) {
        const uint32_t attrib = s.attribIds[i];
        CharAttribEntry& e = s.attrib[attrib];
        // The raise cost follows the professions too: an attribute of a lost
        // profession can no longer be raised.
        RecomputeCosts(prof, s, e);
        // A disallowed attribute stays listed while it has a base value or a total. At base 3 it
        // remains and can be lowered; at 0 and 0 it goes.
        if (Allowed(prof, s.agent, attrib) || e.baseValue != 0 || e.total != 0)
            continue;
        s.attribIds.erase(s.attribIds.begin() + ptrdiff_t(i));
        CharMsgAttribId payload{s.agent, attrib};
        FrameBroadcast(CHAR_MSG_ATTRIB_REMOVED, &payload, nullptr);
    }
    AddProfession(prof, s, CharProfGetPrimary(prof, s.agent), false);
    AddProfession(prof, s, CharProfGetSecondary(prof, s.agent), true);
}

// Must pass before the id is used as an index into the entries and the base value as a level. The
// total is not examined.
bool ServerValueValid(const char* operation, uint32_t agent, uint32_t attrib, uint32_t base) {
    if (attrib >= CHAR_ATTRIBS) {
        LogWrite(LOG_ERROR, "%s (agent %u): attribute %u is not an attribute id; dropped", operation, agent, attrib);
        return false;
    }
    if (base > CHAR_DATA_MAX_ATTRIB_LEVEL) {
        LogWrite(LOG_ERROR, "%s (agent %u): attribute %u at base value %u, above the highest level; dropped",
                 operation, agent, attrib, base);
        return false;
    }
    return true;
}

}  // namespace

void CharAttrReset(CharAttrState& state) {
    state.states.Clear();
}

// Applies the change locally first and then sends it with its sequence. False means that nothing
// was changed or sent: no state, a bad id, too many unconfirmed changes, or a base value already
// at 0.
bool CharAttribLower(CharAttrState& state, const CharProfState& prof, uint32_t agent, uint32_t attrib) {
    CharAttribState* s = state.states.Find(agent);
    if (!s || attrib >= CHAR_ATTRIBS || s->pending.size() >= CHAR_ATTRIB_PENDING_MAX)
        return false;
    CharAttribEntry& e = s->attrib[attrib];
    if (e.baseValue <= 0)
        return false;
    // The refund is passed by value, so it is the one for the level being left, before
    // RecomputeCosts replaces it.
    const uint32_t sequence = Apply(*s, attrib, -1, e.refundCost);
    RecomputeCosts(prof, *s, e);
    BroadcastEntry(*s, attrib);
    const MsgAttribChange msg{0x0e, agent, sequence, attrib};
    CharProtoSend(&msg, sizeof(msg));
    return true;
}

bool CharAttribRaise(CharAttrState& state, const CharProfState& prof, uint32_t agent, uint32_t attrib) {
    CharAttribState* s = state.states.Find(agent);
    if (!s || attrib >= CHAR_ATTRIBS || s->pending.size() >= CHAR_ATTRIB_PENDING_MAX)
        return false;
    CharAttribEntry& e = s->attrib[attrib];
    // Also covers the -1 of attributes at the highest level or outside the agent's professions, so
    // neither has to be tested here.
    if (e.raiseCost <= 0 || e.raiseCost > s->attribPointsAvail)
        return false;
    // With a raise cost of 4 the change is recorded as base +1 and points -4.
    const uint32_t sequence = Apply(*s, attrib, 1, -e.raiseCost);
    RecomputeCosts(prof, *s, e);
    BroadcastEntry(*s, attrib);
    const MsgAttribChange msg{0x0f, agent, sequence, attrib};
    CharProtoSend(&msg, sizeof(msg));
    return true;
}

// Unlike raise and lower, this predicts nothing: no pending change, no sequence and no local value
// is touched. The agent must have a state, otherwise nothing is sent.
bool CharAttribRequestSet(CharAttrState& state, uint32_t agent, uint32_t count, const uint32_t attribs[],
                          const uint32_t values[]) {
    if (!state.states.Find(agent))
        return false;
    // Zeroed because the unused array slots are sent along.
    MsgAttribSet msg{};
    msg.id = 0x10;
    msg.agent = agent;
    // Pairs beyond CHAR_ATTRIB_SET_MAX are cut off, and the call still returns true. Both input
    // arrays must hold at least the number copied.
    msg.idCount = msg.valueCount = std::min<uint32_t>(count, CHAR_ATTRIB_SET_MAX);
    std::copy(attribs, attribs + msg.idCount, msg.ids);
    std::copy(values, values + msg.valueCount, msg.values);
    CharProtoSend(&msg, sizeof(msg));
    return true;
}

// Start with the cursor at 0 and call until null. Entries come in ascending id order. The cursor
// is an index into the list, so ids inserted or removed between two calls shift what follows.
const CharAttribEntry* CharAttribEnum(const CharAttrState& state, uint32_t agent, unsigned* cursor) {
    const CharAttribState* s = state.states.Find(agent);
    if (!s || *cursor >= s->attribIds.size())
        return nullptr;
    return &s->attrib[s->attribIds[(*cursor)++]];
}

// Returns an entry for a valid id even if the attribute is not in the agent's list; CharAttribEnum
// yields the listed ones alone.
const CharAttribEntry* CharAttribGetEntry(const CharAttrState& state, uint32_t agent, uint32_t attrib) {
    const CharAttribState* s = state.states.Find(agent);
    return s && attrib < CHAR_ATTRIBS ? &s->attrib[attrib] : nullptr;
}

int32_t CharAttribGetPointsAvail(const CharAttrState& state, uint32_t agent) {
    const CharAttribState* s = state.states.Find(agent);
    return s ? s->attribPointsAvail : 0;
}

int32_t CharAttribGetPointTotal(const CharAttrState& state, uint32_t agent) {
    const CharAttribState* s = state.states.Find(agent);
    return s ? s->pointTotal : 0;
}

// Changes still waiting for confirmation, 0 for an unknown agent. Raise and lower refuse once this
// reaches CHAR_ATTRIB_PENDING_MAX.
uint32_t CharAttribPendingCount(const CharAttrState& state, uint32_t agent) {
    const CharAttribState* s = state.states.Find(agent);
    return s ? uint32_t(s->pending.size()) : 0;
}

// Sets up the two point values and leaves the attribute list to the later updates. A second create
// for the same agent keeps the existing state.
void CharAttrCreate(CharAttrState& state, uint32_t agent, uint32_t points, uint32_t total) {
    if (state.states.Find(agent)) {
        LogWrite(LOG_ERROR, "AttribCreate (agent %u): the agent has attributes already; dropped", agent);
        return;
    }
    CharAttribState* s = state.states.Add(agent, "AttribCreate");
    if (!s)
        return;
    s->attribPointsAvail = int32_t(points);
    s->pointTotal = int32_t(total);
}

void CharAttrSetPoints(CharAttrState& state, uint32_t agent, uint32_t points) {
    CharAttribState* s = Need(state, agent, "AttribSetPoints");
    if (!s)
        return;
    // The server's value does not yet count the changes it has not confirmed.
    s->attribPointsAvail = int32_t(points);
    // With 10 points reported and a raise of cost 4 pending, 6 remain. With 3 reported, the
    // pending cost shrinks to 3, so that its undo returns 3 and not 4.
    for (CharAttribPending& change : s->pending) {
        if (change.pointsDelta < 0 && s->attribPointsAvail + change.pointsDelta < 0)
            change.pointsDelta = -s->attribPointsAvail;
        s->attribPointsAvail += change.pointsDelta;
    }
    CharMsgAttribPoints payload{agent, int32_t(points)};
    FrameBroadcast(CHAR_MSG_ATTRIB_POINTS, &payload, nullptr);
}

void CharAttrSetTotal(CharAttrState& state, uint32_t agent, uint32_t total) {
    CharAttribState* s = Need(state, agent, "AttribSetTotal");
    if (!s)
        return;
    // Pending changes carry no delta for this total, so the server's value is stored as it is.
    s->pointTotal = int32_t(total);
    CharMsgAttribPoints payload{agent, int32_t(total)};
    FrameBroadcast(CHAR_MSG_ATTRIB_TOTAL, &payload, nullptr);
}

void CharAttrSetOne(CharAttrState& state, const CharProfState& prof, uint32_t agent, uint32_t attrib, uint32_t base,
                    uint32_t total) {
    CharAttribState* s = Need(state, agent, "AttribSet");
    if (!s || !ServerValueValid("AttribSet", agent, attrib, base))
        return;
    // Listed whatever the agent's professions are; the Revalidate at the end removes it again if
    // it is disallowed and zero.
    InsertId(*s, attrib);
    SetEntry(prof, *s, attrib, int32_t(base), int32_t(total));
    BroadcastEntry(*s, attrib);
    Revalidate(prof, *s);
}

// The values are three runs of equal length: ids, base values, totals. With a count of 6, n is 2:
// ids at 0 and 1, bases at 2 and 3, totals at 4 and 5.
void CharAttrSetAll(CharAttrState& state, const CharProfState& prof, uint32_t agent, uint32_t count,
                    const uint32_t values[]) {
    CharAttribState* s = Need(state, agent, "AttribSetAll");
    if (!s)
        return;
    if (count % 3) {
        LogWrite(LOG_ERROR, "AttribSetAll (agent %u): %u values are not three equal runs; dropped", agent, count);
        return;
    }
    const uint32_t n = count / 3;
    // The whole message is checked before the state is touched, so one bad pair drops it without
    // leaving a half-replaced set.
    for (uint32_t i = 0; i < n; ++i)
        if (!ServerValueValid("AttribSetAll", agent, values[i], values[n + i]))
            return;
    // Returns the predicted points and releases the sequences. This has to precede the clear,
    // which would lose the deltas, and the entries are wiped afterwards anyway.
    for (const CharAttribPending& change : s->pending)
        Undo(*s, change);
    // Emptied before the new values are stored, since SetEntry would otherwise apply the old
    // changes over them.
    s->pending.clear();
    for (CharAttribEntry& e : s->attrib)
        e = CharAttribEntry{};
    s->attribIds.clear();
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t attrib = values[i];
        InsertId(*s, attrib);
        SetEntry(prof, *s, attrib, int32_t(values[n + i]), int32_t(values[2 * n + i]));
        BroadcastEntry(*s, attrib);
    }
    Revalidate(prof, *s);
}

// Ends one pending change by taking its prediction off again. Example: base 4, a raise shows 5;
// the server reports 5, over which SetEntry applies the pending +1 and gets 6; the confirmation
// undoes that and 5 remains.
void CharAttrConfirm(CharAttrState& state, const CharProfState& prof, uint32_t agent, uint32_t sequence) {
    CharAttribState* s = state.states.Find(agent);
    if (!s)
        return;
    auto it = std::find_if(s->pending.begin(), s->pending.end(),
                           [sequence](const CharAttribPending& p) { return p.sequence == sequence; });
    if (it == s->pending.end()) {
        LogWrite(LOG_ERROR, "AttribConfirm (agent %u): no pending change has sequence %u; dropped", agent, sequence);
        return;
    }
    // Confirmations come in the order of the requests; one out of order is
    // still a change the server has made, so it ends that change alone.
    if (it != s->pending.begin())
        LogWrite(LOG_ERROR, "AttribConfirm (agent %u): sequence %u confirmed before sequence %u", agent, sequence,
                 s->pending.front().sequence);
    // Copied because erasing invalidates the iterator, while the change is still needed below.
    const CharAttribPending change = *it;
    s->pending.erase(it);
    Undo(*s, change);
    RecomputeCosts(prof, *s, s->attrib[change.attrib]);
    // The attribute is now the server's alone: a change the server refused
    // (confirmed without new values) goes back to what it was, and the
    // windows must not keep showing it.
    BroadcastEntry(*s, change.attrib);
}

// Needed after an agent's professions change, since both the raise costs and the listed ids depend
// on them. An agent without a state is ignored without a log line.
void CharAttrRevalidate(CharAttrState& state, const CharProfState& prof, uint32_t agent) {
    if (CharAttribState* s = state.states.Find(agent))
        Revalidate(prof, *s);
}

void CharAttrRemove(CharAttrState& state, uint32_t agent) {
    state.states.Remove(agent);
}
