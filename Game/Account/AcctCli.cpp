// The account client in property slot 10: feature counts, account timers
// and unlock sets, with the rows of the game-server messages that feed them.
#include "Game/Account/AcctCli.h"

#include <algorithm>
#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/Time.h"
#include "Engine/Frame/Frame.h"
#include "Game/Const/ConstItem.h"

namespace {

// Keeps the account state that game-server messages build up and announces changes by frame
// broadcasts. The rows in s_rows lead to Dispatch, which picks a handler by message id; the
// handler updates the AccountContext of the current property context, and the AccountCli getters
// read from the same place. Unlocks are either stored straight into the committed set or gathered
// in a pending set that a commit message swaps in whole. The clock and the unlock describer are
// the exceptions to per-context state: they are shared by all contexts.
const uint32_t s_thresholds[ACCOUNT_TIMER_THRESHOLDS] = {2700, 1800, 600, 300, 60, 30};

// Serves both as the stored entry and as the payload of ACCOUNT_MSG_FEATURE.
struct Feature {
    uint32_t feature, total, used;
};

// Times are in seconds of Now(): period is a length, periodEnd and end are points in time. Bit i
// of warned is set once s_thresholds[i] has been announced or was already passed when the timer
// was set.
struct Timer {
    uint32_t type, period, periodEnd, end, warned;
};

// The values of an unlock are pool[first] up to, not including, pool[first + count]. Positions are
// used rather than pointers, so the pool may reallocate.
struct UnlockEntry {
    uint32_t index, first, count;
};

// A bit array that drops its trailing zero words when a bit is cleared.
struct Bits {
    std::vector<uint32_t> words;
    // Bits past the stored words read as clear. Bit 37 is bit 5 of word 1.
    bool Get(uint32_t bit) const { return (bit >> 5) < words.size() && (words[bit >> 5] >> (bit & 31) & 1); }
    void Set(uint32_t bit) {
        if ((bit >> 5) >= words.size())
            words.resize((bit >> 5) + 1);
        words[bit >> 5] |= 1u << (bit & 31);
    }
    void Clear(uint32_t bit) {
        if ((bit >> 5) >= words.size())
            return;
        words[bit >> 5] &= ~(1u << (bit & 31));
        // Several words can go at once: clearing bit 66 in {1, 0, 4} leaves {1}.
        while (!words.empty() && !words.back())
            words.pop_back();
    }
};

// A bit in set goes with an entry of that index, and the entry's values lie in the shared pool.
// Code that changes one of the three must keep the others in step.
struct Unlocks {
    std::vector<uint32_t> pool;
    std::vector<UnlockEntry> entries;
    Bits set;
};

struct AccountContext {
    std::vector<Feature> features;  // sorted by feature
    std::vector<Timer> timers;      // the first is the active timer
    Bits flags;
    Unlocks committed;
    Unlocks pending;  // entries in arrival order until the commit sorts them
    Bits skills;
    uint32_t flagWord = 0;
};

AccountUnlockDescriber s_describer = nullptr;

uintptr_t ContextCreate() {
    return reinterpret_cast<uintptr_t>(new AccountContext);
}

void ContextFree(uintptr_t value) {
    delete reinterpret_cast<AccountContext*>(value);
}

// Registration happens as a side effect of initialising these two constants, so contexts created
// later with constructors get an AccountContext and free it at their end.
const unsigned s_createSlot = PropRegisterCreate(PROP_SLOT_ACCOUNT, ContextCreate);
const unsigned s_freeSlot = PropRegisterFree(PROP_SLOT_ACCOUNT, ContextFree);

AccountContext& Ctx() {
    auto* c = reinterpret_cast<AccountContext*>(PropGet(PROP_SLOT_ACCOUNT));
    if (!c) {
        // Threads on the default property context get theirs on first use.
        ASSERTMSG(PropContextGet() != PROP_CONTEXT_NONE, "context");
        c = new AccountContext;
        PropSet(PROP_SLOT_ACCOUNT, reinterpret_cast<uintptr_t>(c));
    }
    return *c;
}

uint32_t ProgramSeconds() {
    return TimeGetMs() / 1000;
}

uint32_t (*s_clock)() = ProgramSeconds;

uint32_t Now() {
    return s_clock();
}

// The 64-bit signed difference keeps a passed time from wrapping: until 100 at now 130 gives 0,
// not a huge count.
uint32_t Remaining(int64_t until, uint32_t now) {
    return uint32_t(std::max<int64_t>(0, until - int64_t(now)));
}

// The payload is valid only during the broadcast.
template <class T>
void Broadcast(uint32_t msg, const T& payload) {
    FrameBroadcast(msg, const_cast<T*>(&payload), nullptr);
}

// Bisects, so entries must be sorted by index, which the pending ones are not before the commit.
// The result may be the end or the next higher index; callers must compare before using it, and
// can insert there otherwise.
std::vector<UnlockEntry>::iterator EntryFind(std::vector<UnlockEntry>& entries, uint32_t index) {
    return std::lower_bound(entries.begin(), entries.end(), index,
                            [](const UnlockEntry& e, uint32_t i) { return e.index < i; });
}

bool UnlockIndexValid(uint32_t index, const char* what) {
    if (index < ITEM_PVP_UNLOCK_COUNT)
        return true;
    LogWrite(LOG_ERROR, "AcctCli: %s of unlock %u (there are %u); dropped", what, index, ITEM_PVP_UNLOCK_COUNT);
    return false;
}

// Rebuilds a pool from its entries, dropping the values no entry uses.
void Compact(Unlocks* u) {
    // Copies the values entry by entry and rewrites each first. With pool {5, 6, 7, 8} and a
    // single entry of first 2, count 2, the pool becomes {7, 8} and first becomes 0. Any first
    // read before this call is stale.
    std::vector<uint32_t> pool;
    for (UnlockEntry& e : u->entries) {
        const uint32_t first = uint32_t(pool.size());
        pool.insert(pool.end(), u->pool.begin() + e.first, u->pool.begin() + e.first + e.count);
        e.first = first;
    }
    u->pool.swap(pool);
}

// Appends values to a pool; false (logged) when even a compacted pool has
// no room for them.
bool PoolAppend(Unlocks* u, const uint32_t values[], uint32_t count, uint32_t* first) {
    // Compacting costs a full copy, so it waits until the pool would overflow. On failure *first
    // is not written and the entries still match the pool.
    if (u->pool.size() + count > ACCOUNT_UNLOCK_POOL_MAX)
        Compact(u);
    if (u->pool.size() + count > ACCOUNT_UNLOCK_POOL_MAX) {
        LogWrite(LOG_ERROR, "AcctCli: unlock values beyond %u; dropped", ACCOUNT_UNLOCK_POOL_MAX);
        return false;
    }
    *first = uint32_t(u->pool.size());
    u->pool.insert(u->pool.end(), values, values + count);
    return true;
}

// Both outputs are set before the hook is called, so without a describer the caller gets empty
// text and 0.
void Describe(uint32_t index, uint32_t flags, uint32_t count, const uint32_t values[], TextCodedString* text,
              uint32_t* value) {
    *text = u"";
    *value = 0;
    if (s_describer)
        s_describer(index, flags, count, values, text, value);
}

// Messages ------------------------------------------------------------------

struct MsgFeature { uint32_t id, feature, total, used; };
// Integer fields take a whole uint32_t here even where their row says U8 or U16. The order of the
// fields must match the row with the same id.
struct MsgU32 { uint32_t id, value; };
struct MsgU32x2 { uint32_t id, a, b; };
struct MsgTimerSet { uint32_t id, type, period, duration; };
struct MsgText { uint32_t id; char16_t text[122]; };
struct MsgFlagSet { uint32_t id, bit, value, a, b, quiet; };
struct MsgWords8 { uint32_t id, count, words[8]; };
struct MsgStore { uint32_t id, index, quiet, count, values[ACCOUNT_UNLOCK_VALUES_MAX]; };
struct MsgPending { uint32_t id, index, count, values[ACCOUNT_UNLOCK_VALUES_MAX]; };
struct MsgWords128 { uint32_t id, count, words[128]; };

// Copying the message out lets a handler alter it and asks nothing of its alignment.
template <class T>
T As(const void* msg) {
    T m;
    memcpy(&m, msg, sizeof(m));
    return m;
}

void OnFeature(const void* msg) {
    const auto m = As<MsgFeature>(msg);
    std::vector<Feature>& features = Ctx().features;
    // The search gives the insertion point as well, which keeps the features sorted. A known
    // feature has its counts replaced, not added to.
    auto it = std::lower_bound(features.begin(), features.end(), m.feature,
                               [](const Feature& f, uint32_t k) { return f.feature < k; });
    if (it == features.end() || it->feature != m.feature)
        it = features.insert(it, Feature{m.feature, 0, 0});
    it->total = m.total;
    it->used = m.used;
    Broadcast(ACCOUNT_MSG_FEATURE, Feature{m.feature, m.total, m.used});
}

void OnFlagClear(const void* msg) {
    const uint32_t bit = As<MsgU32>(msg).value;
    Ctx().flags.Clear(bit);
    Broadcast(ACCOUNT_MSG_FLAG_CLEARED, bit);
}

void OnUnlockRemove(const void* msg) {
    const uint32_t index = As<MsgU32>(msg).value;
    Unlocks& u = Ctx().committed;
    // Removing an unlock that is not held is silent: no log line and no broadcast.
    if (!u.set.Get(index))
        return;
    u.set.Clear(index);
    auto it = EntryFind(u.entries, index);
    if (it != u.entries.end() && it->index == index)
        u.entries.erase(it);  // its values stay in the pool until a compaction
    else
        LogWrite(LOG_ERROR, "AcctCli: unlock %u was set without an entry", index);
    Broadcast(ACCOUNT_MSG_UNLOCK_REMOVED, index);
}

void OnSkillLock(const void* msg) {
    const uint32_t skill = As<MsgU32>(msg).value;
    Ctx().skills.Clear(skill);
    Broadcast(ACCOUNT_MSG_SKILL_LOCKED, skill);
}

void OnTimerRemove(const void* msg) {
    const uint32_t type = As<MsgU32>(msg).value;
    std::vector<Timer>& timers = Ctx().timers;
    auto it = std::find_if(timers.begin(), timers.end(), [type](const Timer& t) { return t.type == type; });
    if (it == timers.end())
        return;
    // Erased before the broadcast, so a listener that asks for the active timer already gets the
    // next one.
    timers.erase(it);
    Broadcast(ACCOUNT_MSG_TIMER_REMOVED, type);
    if (timers.empty())
        return;
    const uint32_t now = Now();
    Timer& first = timers.front();
    // The timer now in front starts a full period at this moment; time spent waiting behind
    // another timer does not count against it.
    first.periodEnd = now + first.period;
    const uint32_t payload[4] = {first.type, first.period, Remaining(first.end, now), first.end};
    Broadcast(ACCOUNT_MSG_TIMER, payload);
}

// A known type is overwritten in place and keeps its position; a new one goes to the back. Setting
// a further timer therefore does not displace the active one.
void OnTimerSet(const void* msg) {
    const auto m = As<MsgTimerSet>(msg);
    std::vector<Timer>& timers = Ctx().timers;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.type == m.type; });
    if (it == timers.end()) {
        if (timers.size() >= ACCOUNT_TIMERS_MAX)
            return;  // types are u8: the list cannot hold more distinct ones
        timers.push_back(Timer{});
        it = timers.end() - 1;
    }
    const uint32_t now = Now();
    *it = Timer{m.type, m.period, now + m.period, now + m.duration, 0};
    const bool first = it == timers.begin();
    const uint32_t remaining =
        first ? Remaining(std::min<int64_t>(int64_t(now) + m.period, int64_t(now) + m.duration), now)
              : std::min(m.duration, m.period);
    // Marks thresholds already passed at the start so that they raise no warning later. With
    // period 1200 and duration 5000, remaining is 1200: 2700 and 1800 are marked, and the first
    // warning is left to 600.
    for (unsigned i = 0; i < ACCOUNT_TIMER_THRESHOLDS && remaining < s_thresholds[i]; ++i)
        it->warned |= 1u << i;
    if (first) {
        const uint32_t payload[4] = {m.type, remaining, m.duration, now + m.duration};
        Broadcast(ACCOUNT_MSG_TIMER, payload);
    }
}

void OnTimerUpdate(const void* msg) {
    const auto m = As<MsgU32x2>(msg);
    std::vector<Timer>& timers = Ctx().timers;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.type == m.a; });
    if (it == timers.end())
        return;
    const uint32_t now = Now();
    // An update can shorten the running period but not extend it. At now 900 with periodEnd 1000,
    // a value of 50 moves the end to 950, while 200 changes nothing; the warnings below are
    // checked either way.
    if (int64_t(now) + m.b < int64_t(it->periodEnd)) {
        it->period = m.b;
        it->periodEnd = now + m.b;
    }
    // For a waiting timer the whole period still counts, capped by the time to its end, because
    // periodEnd is set anew when it comes to the front.
    const uint32_t remaining = it == timers.begin()
                                   ? Remaining(std::min(it->periodEnd, it->end), now)
                                   : std::min(Remaining(it->end, now), it->period);
    // Thresholds fall from entry to entry, so the first one not yet passed ends the search. With
    // 250 seconds left and 2700 and 1800 marked, both 600 and 300 are announced now, each with 250
    // as the remaining time.
    for (unsigned i = 0; i < ACCOUNT_TIMER_THRESHOLDS; ++i) {
        if (it->warned >> i & 1)
            continue;
        if (remaining >= s_thresholds[i])
            break;
        it->warned |= 1u << i;
        const uint32_t payload[3] = {it->type, remaining, 0};
        Broadcast(ACCOUNT_MSG_TIMER_WARNING, payload);
    }
}

void OnText(const void* msg) {
    MsgText m = As<MsgText>(msg);
    // Text that fills the array would otherwise reach the listeners without a terminator.
    m.text[121] = 0;
    FrameBroadcast(ACCOUNT_MSG_TEXT, m.text, nullptr);
}

void OnFlagSet(const void* msg) {
    const auto m = As<MsgFlagSet>(msg);
    Ctx().flags.Set(m.bit);
    // A quiet message still sets the flag; just the broadcast is left out.
    if (!m.quiet) {
        const uint32_t payload[4] = {m.bit, m.value, m.a, m.b};
        Broadcast(ACCOUNT_MSG_FLAG_SET, payload);
    }
}

void OnFlags(const void* msg) {
    const auto* m = static_cast<const MsgWords8*>(msg);
    // The count comes from the message, so it is capped at the size of the words array before the
    // copy. The new words replace all flags held so far.
    const uint32_t count = std::min<uint32_t>(m->count, 8);
    Ctx().flags.words.assign(m->words, m->words + count);
    FrameBroadcast(ACCOUNT_MSG_FLAGS, nullptr, nullptr);
}

void OnUnlockStore(const void* msg) {
    const auto* m = static_cast<const MsgStore*>(msg);
    const uint32_t count = std::min<uint32_t>(m->count, ACCOUNT_UNLOCK_VALUES_MAX);
    if (!UnlockIndexValid(m->index, "store"))
        return;
    Unlocks& u = Ctx().committed;
    auto it = EntryFind(u.entries, m->index);
    // With an unchanged count the values are overwritten where they lie and the pool does not
    // grow. Otherwise new ones are appended, and the old stay in the pool unused until a
    // compaction.
    if (it != u.entries.end() && it->index == m->index && it->count == count) {
        std::copy(m->values, m->values + count, u.pool.begin() + it->first);
    } else {
        const bool present = it != u.entries.end() && it->index == m->index;
        const size_t at = size_t(it - u.entries.begin());
        uint32_t first;
        // Done before the entry or the bit is touched, so when there is no room an unlock already
        // held keeps its former values.
        if (!PoolAppend(&u, m->values, count, &first))
            return;
        // A compaction moved the entries' values but not the entries.
        if (present)
            u.entries[at] = UnlockEntry{m->index, first, count};
        else
            u.entries.insert(u.entries.begin() + at, UnlockEntry{m->index, first, count});
    }
    u.set.Set(m->index);
    if (!m->quiet) {
        AccountMsgUnlock payload{m->index, nullptr, 0, ConstItemPvpGetUnlock(m->index)->fileId};
        Describe(m->index, 1, count, m->values, &payload.text, &payload.value);
        FrameBroadcast(ACCOUNT_MSG_UNLOCK, &payload, nullptr);
    }
}

// Only collects: nothing is broadcast, and the getters don't see these unlocks until
// OnUnlockCommit. An index sent twice gets two entries, each with its own values in the pool.
void OnUnlockPending(const void* msg) {
    const auto* m = static_cast<const MsgPending*>(msg);
    const uint32_t count = std::min<uint32_t>(m->count, ACCOUNT_UNLOCK_VALUES_MAX);
    if (!UnlockIndexValid(m->index, "pending store"))
        return;
    Unlocks& u = Ctx().pending;
    uint32_t first;
    if (!PoolAppend(&u, m->values, count, &first))
        return;
    u.set.Set(m->index);
    u.entries.push_back(UnlockEntry{m->index, first, count});
}

void OnUnlockCommit(const void*) {
    AccountContext& c = Ctx();
    // The pending entries came in arrival order; lookups bisect, so they are
    // sorted here, and of an index sent twice the later entry stays.
    std::vector<UnlockEntry>& e = c.pending.entries;
    // The sort must be stable for the later entry to win. Arrivals 7, 3, 7 become 3, 7, 7 with the
    // second 7 still last, and the loop below then overwrites the first.
    std::stable_sort(e.begin(), e.end(), [](const UnlockEntry& a, const UnlockEntry& b) { return a.index < b.index; });
    std::vector<UnlockEntry> unique;
    for (const UnlockEntry& entry : e) {
        if (!unique.empty() && unique.back().index == entry.index)
            unique.back() = entry;
        else
            unique.push_back(entry);
    }
    e.swap(unique);
    // The batch replaces the committed set as a whole, so an unlock missing from it is no longer
    // held.
    c.committed = std::move(c.pending);
    // A moved-from object has no guaranteed content; the next batch needs an empty one.
    c.pending = Unlocks{};
    // Bit 0 is what AccountCliUnlocksReceived reports.
    c.flagWord |= 1;
    FrameBroadcast(ACCOUNT_MSG_UNLOCKS, nullptr, nullptr);
}

void OnSkillUnlock(const void* msg) {
    const auto m = As<MsgU32x2>(msg);
    Ctx().skills.Set(m.a);
    // A nonzero second field keeps the unlock quiet, as in OnFlagSet.
    if (!m.b) {
        const uint32_t payload[2] = {m.a, 0};
        Broadcast(ACCOUNT_MSG_SKILL_UNLOCKED, payload);
    }
}

void OnSkills(const void* msg) {
    const auto* m = static_cast<const MsgWords128*>(msg);
    const uint32_t count = std::min<uint32_t>(m->count, 128);
    Ctx().skills.words.assign(m->words, m->words + count);
    FrameBroadcast(ACCOUNT_MSG_SKILLS, nullptr, nullptr);
}

// Rows ------------------------------------------------------------------------

constexpr uint32_t U8 = MsgFieldCode(MSG_FIELD_INT, 0, 1);
constexpr uint32_t U16 = MsgFieldCode(MSG_FIELD_INT, 0, 2);
constexpr uint32_t U32 = MsgFieldCode(MSG_FIELD_INT, 0, 4);
constexpr uint32_t COUNT_U32(unsigned n) {
    return MsgFieldCode(MSG_FIELD_COUNT, 2, n);
}
constexpr uint32_t ARRAY = MsgFieldCode(MSG_FIELD_ARRAY, 0, 0);
// The code after a LIST in a row describes its elements; the message struct holds them as a count
// followed by the values.
constexpr uint32_t LIST(unsigned n) {
    return MsgFieldCode(MSG_FIELD_STRUCT_ARRAY, 0, n);
}

// The first number of each row is the message id, and the field codes follow.
const uint32_t d0f[] = {0x0f, U16, U16, U16};
const uint32_t d10[] = {0x10, U8};
const uint32_t d11[] = {0x11, U16};
const uint32_t d12[] = {0x12, U16};
const uint32_t d13[] = {0x13, U8};
const uint32_t d14[] = {0x14, U8, U32, U32};
const uint32_t d15[] = {0x15, U8, U32};
const uint32_t d16[] = {0x16, MsgFieldCode(MSG_FIELD_STRING, 1, 122)};
const uint32_t d17[] = {0x17, U8, U8, U32, U32, U8};
const uint32_t d18[] = {0x18, COUNT_U32(8), ARRAY};
const uint32_t d19[] = {0x19, U16, U8, LIST(ACCOUNT_UNLOCK_VALUES_MAX), U32};
const uint32_t d1a[] = {0x1a, U16, LIST(ACCOUNT_UNLOCK_VALUES_MAX), U32};
const uint32_t d1b[] = {0x1b};
const uint32_t d1c[] = {0x1c, U16, U8};
const uint32_t d1d[] = {0x1d, COUNT_U32(128), ARRAY};

using Handler = void (*)(const void* msg);
// Indexed by id - 0x0f, so the order must follow the ids without gaps: 0x14 is entry 5,
// OnTimerSet. A handler added here also needs a row and a wider range in Dispatch.
const Handler s_handlers[] = {OnFeature,  OnFlagClear,     OnUnlockRemove,  OnSkillLock,    OnTimerRemove,
                              OnTimerSet, OnTimerUpdate,   OnText,          OnFlagSet,      OnFlags,
                              OnUnlockStore, OnUnlockPending, OnUnlockCommit, OnSkillUnlock, OnSkills};

// Returns 1 whether or not the id has a handler.
int Dispatch(const void* msg, void*) {
    uint32_t id;
    memcpy(&id, msg, 4);
    if (id >= 0x0f && id <= 0x1d)
        s_handlers[id - 0x0f](msg);
    return 1;
}

#define ROW(d) MsgRecvDef{d, sizeof(d) / sizeof(d[0]), Dispatch}
const MsgRecvDef s_rows[] = {ROW(d0f), ROW(d10), ROW(d11), ROW(d12), ROW(d13), ROW(d14), ROW(d15), ROW(d16),
                             ROW(d17), ROW(d18), ROW(d19), ROW(d1a), ROW(d1b), ROW(d1c), ROW(d1d)};
#undef ROW

}  // namespace

const GcProtoModule* AccountCliModule() {
    static const GcProtoModule s_module{"account", nullptr, 0, s_rows, sizeof(s_rows) / sizeof(s_rows[0])};
    return &s_module;
}

// Null brings back the program clock. Stored deadlines are not converted, so timers set under
// another clock would be measured against the new one.
void AccountCliSetClock(uint32_t (*seconds)()) {
    s_clock = seconds ? seconds : ProgramSeconds;
}

void AccountCliSetUnlockDescriber(AccountUnlockDescriber describer) {
    s_describer = describer;
}

uint32_t AccountCliGetAvailableCount(uint32_t feature) {
    // Use beyond the total counts as none left: total 2 with used 5 gives 0, not a wrapped
    // difference. An unknown feature gives 0 too.
    for (const Feature& f : Ctx().features)
        if (f.feature == feature)
            return f.total > f.used ? f.total - f.used : 0;
    return 0;
}

uint32_t AccountCliGetFeatureTotal(uint32_t feature) {
    for (const Feature& f : Ctx().features)
        if (f.feature == feature)
            return f.total;
    return 0;
}

uint32_t AccountCliTimerGetActive() {
    const std::vector<Timer>& timers = Ctx().timers;
    return timers.empty() ? ACCOUNT_TIMER_NONE : timers.front().type;
}

// The reference is to the live set: later messages change it, so a caller that needs a fixed state
// must copy it.
const std::vector<uint32_t>& AccountCliGetPvpUnlocks() {
    return Ctx().committed.set.words;
}

bool AccountCliUnlocksReceived() {
    return Ctx().flagWord & 1;
}

const std::vector<uint32_t>& AccountCliGetSkillUnlocks() {
    return Ctx().skills.words;
}

const std::vector<uint32_t>& AccountCliGetFlags() {
    return Ctx().flags.words;
}

// False means just that the index is out of range. An unlock the account does not hold is still
// described, from the constant item data.
bool AccountCliUnlockDescribe(uint32_t unlockIndex, uint32_t flags, TextCodedString* text, uint32_t* value) {
    *text = u"";
    *value = 0;
    if (unlockIndex >= ITEM_PVP_UNLOCK_COUNT)
        return false;
    Unlocks& u = Ctx().committed;
    // Both the bit and an entry are required, since EntryFind may land on a neighbouring index.
    if (u.set.Get(unlockIndex)) {
        auto it = EntryFind(u.entries, unlockIndex);
        if (it != u.entries.end() && it->index == unlockIndex) {
            Describe(unlockIndex, flags, it->count, u.pool.data() + it->first, text, value);
            return true;
        }
    }
    const ConstItemPvpUnlock* record = ConstItemPvpGetUnlock(unlockIndex);
    Describe(unlockIndex, flags, record->upgradesCount, record->upgrades, text, value);
    return true;
}

// Drops features, pending unlocks and timers without a broadcast. Committed unlocks, skills, flags
// and the received mark stay, so AccountCliUnlocksReceived can still be true afterwards.
void AccountCliReset() {
    AccountContext& c = Ctx();
    c.features.clear();
    c.pending = Unlocks{};
    c.timers.clear();
}
