// Character animation sets (see AvCharAnimSet.h).
#include "Game/AgentView/AvCharAnimSet.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Rand.h"
#include "Game/AgentView/AvCharAnimTable.h"
#include "Game/AgentView/AvTrigger.h"
#include "Game/AgentView/AvUtil.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <memory>
#include <unordered_map>

namespace {

// One slot per stance and animation pair, addressed as stance + AV_CHAR_STANCES * animation.
constexpr uint32_t kMemoSize = AV_CHAR_STANCES * CHAR_ANIMATIONS;
// The memo holds the group index + 1; 0 not asked yet, kMemoNone none.
constexpr uint16_t kMemoNone = 0xffff;
// The highest group index is then 0xfffd, stored as 0xfffe, so a real group can't collide with
// kMemoNone.
constexpr uint32_t kMaxGroups = 0xfffe;
constexpr uint32_t kSweepEveryMs = 15000;
constexpr uint32_t kKeepIdleMs = 60000;

// A run of equal sequence ids: `count` variants of one sequence, starting at position `first` in
// the model's own sequence list.
struct Group {
    uint32_t id;
    uint32_t first;
    uint32_t count;
};

}  // namespace

// What one model file can play, shared by the views whose models have that file name. The cache
// itself holds one reference, so refs is 1 when no caller uses the set; `idle` and `idleTime` then
// let Sweep drop it after a minute. The groups are fixed once built, which is why `memo` can keep
// indices into them.
struct AvCharAnimSet {
    uint32_t refs = 0;
    std::u16string name;  // lower case: the cache key
    uint16_t memo[kMemoSize] = {};
    std::vector<Group> groups;
    std::vector<uint32_t> fidgets;
    std::vector<int32_t> points;  // ascending as signed values
    uint32_t idleTime = 0;
    bool idle = false;
};

namespace {

// The sets are held by pointer, so those handed to callers stay put when the map rehashes.
std::unordered_map<std::u16string, std::unique_ptr<AvCharAnimSet>> s_sets;
uint32_t s_lastSweep = 0;
// Counts binary searches in the groups; an answer taken from the memo leaves it unchanged.
uint64_t s_searches = 0;
uint32_t (*s_now)() = nullptr;

// The views' own clock: the sets live between the views' start and shut-down.
// Milliseconds wrap at 2^32 as a tick count does; frame times add up without
// bound, and a clock past 2^64 ms has no plain integer conversion.
uint32_t Now() {
    if (s_now)
        return s_now();
    const double ms = AvTriggerClock() * 1000.0;
    return std::isfinite(ms) && ms > 0 ? uint32_t(std::fmod(ms, 4294967296.0)) : 0;
}

// Lowers ASCII letters only, so names that differ in the case of other letters get separate sets.
std::u16string Lower(const std::u16string& s) {
    std::u16string out = s;
    for (char16_t& c : out)
        if (c < 0x80)
            c = char16_t(std::towlower(c));
    return out;
}

// Runs on each get and release but does its work at most every 15 s. Unsigned differences stay
// right when the clock wraps: idle since 4294967000 and now 61000 gives 61296 ms, over the limit,
// so the set goes.
void Sweep() {
    const uint32_t now = Now();
    if (now - s_lastSweep < kSweepEveryMs)
        return;
    s_lastSweep = now;
    for (auto it = s_sets.begin(); it != s_sets.end();) {
        AvCharAnimSet* set = it->second.get();
        if (set->idle && now - set->idleTime > kKeepIdleMs)
            it = s_sets.erase(it);
        else
            ++it;
    }
}

AvCharAnimSet* Take(AvCharAnimSet* set) {
    set->idle = false;
    ++set->refs;
    return set;
}

// Sequence ids must arrive in ascending order, since FindGroup searches the groups by halves and
// nothing sorts them here. Ids {A, A, B} become the groups {A, 0, 2} and {B, 2, 1}.
void Build(AvCharAnimSet* set, const std::vector<uint32_t>& sequences, const std::vector<uint32_t>& points,
           bool withFidgets) {
    for (uint32_t p : points)
        set->points.push_back(int32_t(p));
    // Signed order puts 0x80000001 before 1; AvCharAnimHasPoint casts its key the same way, and
    // the two must agree.
    std::sort(set->points.begin(), set->points.end());
    for (uint32_t i = 0; i < sequences.size(); ++i) {
        if (!set->groups.empty() && set->groups.back().id == sequences[i]) {
            ++set->groups.back().count;
            continue;
        }
        if (set->groups.size() == kMaxGroups) {
            LogWrite(LOG_ERROR, "AgentView: model %s has more than %u sequence groups; the rest are not indexed",
                     std::string(set->name.begin(), set->name.end()).c_str(), kMaxGroups);
            break;
        }
        set->groups.push_back({sequences[i], i, 1});
    }
    if (withFidgets) {
        const uint32_t* fidgets = AvCharFidgetIds();
        // The remainder test spares most ids the table search, which itself needs the fidget ids
        // ascending.
        for (const Group& g : set->groups)
            if ((g.id - 0x30000000u) % 23u == 4 &&
                std::binary_search(fidgets, fidgets + AV_CHAR_FIDGET_IDS, g.id))
                set->fidgets.push_back(g.id);
    }
}

// The lowest group whose id is the wanted one; -1 when none.
int32_t FindGroup(const AvCharAnimSet* set, uint32_t id) {
    ++s_searches;
    auto it = std::lower_bound(set->groups.begin(), set->groups.end(), id,
                               [](const Group& g, uint32_t v) { return g.id < v; });
    return it != set->groups.end() && it->id == id ? int32_t(it - set->groups.begin()) : -1;
}

// Goes from the closest match to the loosest: the first base with its fallbacks in all permitted
// stances, and only then the second base. Returns a group index, or -1 when nothing fits.
int32_t Search(const AvCharAnimSet* set, uint32_t stance, uint32_t animation) {
    const AvCharAnimRow& row = AvCharAnimGetRow(animation);
    const uint8_t* order = AvCharStanceFallbacks(stance);
    for (uint32_t b = 0; b < 2; ++b) {
        if (row.base[b] == AV_SEQ_NONE)
            continue;
        for (uint32_t attempt = 0; attempt < 3; ++attempt) {
            const uint32_t base = AvSeqFallback(row.base[b], attempt);
            if (base == AV_SEQ_NONE)
                continue;
            // A single-stance row tries just the preferred stance for its own base; its fallback
            // bases (attempts 1 and 2) are still open to every stance.
            const uint32_t n = attempt == 0 && (row.singleStance & 1) ? 1 : 8;
            bool tried[AV_CHAR_STANCES] = {};
            for (uint32_t i = 0; i < n; ++i) {
                tried[order[i]] = true;
                const int32_t g = FindGroup(set, AvCharSequenceId(base, AvCharStanceLetter(order[i])));
                if (g >= 0)
                    return g;
            }
            if (n == 1)
                continue;
            // Stances outside the preference order come last, by number; `tried` keeps them from
            // being searched twice.
            for (uint32_t s = 0; s < AV_CHAR_STANCES; ++s) {
                if (tried[s])
                    continue;
                const int32_t g = FindGroup(set, AvCharSequenceId(base, AvCharStanceLetter(s)));
                if (g >= 0)
                    return g;
            }
        }
    }
    return -1;
}

}  // namespace

// When the name is already cached, the ids and `withFidgets` passed in are ignored and the set
// stays as first built. The caller owes one AvCharAnimSetRelease for each call.
AvCharAnimSet* AvCharAnimSetGetFromIds(const std::u16string& name, const std::vector<uint32_t>& sequenceIds,
                                       const std::vector<uint32_t>& pointIds, bool withFidgets) {
    Sweep();
    const std::u16string key = Lower(name);
    auto found = s_sets.find(key);
    if (found != s_sets.end())
        return Take(found->second.get());
    auto set = std::make_unique<AvCharAnimSet>();
    set->name = key;
    set->refs = 1;  // the cache's
    Build(set.get(), sequenceIds, pointIds, withFidgets);
    AvCharAnimSet* out = set.get();
    s_sets.emplace(key, std::move(set));
    return Take(out);
}

AvCharAnimSet* AvCharAnimSetGet(HModel model, bool withFidgets) {
    if (!model)
        return nullptr;
    char16_t name[261] = {};
    ModelGetFileName(model, 261, name);
    const std::u16string key = Lower(name);
    Sweep();
    // Looked up before the model's ids are read, so a cached file costs no copying of its lists.
    auto found = s_sets.find(key);
    if (found != s_sets.end())
        return Take(found->second.get());
    std::vector<uint32_t> sequences, points;
    ModelGetSequenceIds(model, &sequences);
    ModelGetActionPointKeys(model, &points);
    return AvCharAnimSetGetFromIds(name, sequences, points, withFidgets);
}

// Sweeps before giving up the reference, so a set released now is not yet idle in that pass. The
// last reference is never taken here, as it belongs to the cache.
void AvCharAnimSetRelease(AvCharAnimSet* set) {
    Sweep();
    if (set && set->refs > 1 && --set->refs == 1) {
        set->idle = true;
        set->idleTime = Now();
    }
}

// The group is searched once per stance and animation, and a miss is remembered too. The variant
// is drawn anew on each call: first 5 and count 3 give an index from 5 to 7.
bool AvCharAnimLookup(AvCharAnimSet* set, uint32_t stance, uint32_t animation, uint32_t* sequenceId,
                      uint32_t* index) {
    *sequenceId = AV_SEQ_NONE;
    *index = 0;
    if (!set || stance >= AV_CHAR_STANCES || animation >= CHAR_ANIMATIONS)
        return false;
    uint16_t& memo = set->memo[stance + AV_CHAR_STANCES * animation];
    if (memo == kMemoNone)
        return false;
    if (memo == 0) {
        const int32_t g = Search(set, stance, animation);
        memo = g < 0 ? kMemoNone : uint16_t(g + 1);
        if (g < 0)
            return false;
    }
    const Group& group = set->groups[memo - 1];
    *sequenceId = group.id;
    *index = group.first + (group.count >= 2 ? RandGetU32() % group.count : 0);
    return true;
}

// Unlike AvCharAnimLookup, takes a base directly, bypasses the memo and answers with the group's
// first variant. It tries the stance itself, its two nearest fallbacks, then letter 19.
bool AvCharAnimHasSequence(AvCharAnimSet* set, uint32_t stance, uint32_t base, uint32_t* index) {
    *index = 0;
    if (!set || stance >= AV_CHAR_STANCES)
        return false;
    const uint8_t* order = AvCharStanceFallbacks(stance);
    const uint32_t letters[4] = {AvCharStanceLetter(stance), AvCharStanceLetter(order[0]),
                                 AvCharStanceLetter(order[1]), 19};
    for (uint32_t letter : letters) {
        const int32_t g = FindGroup(set, AvCharSequenceId(base, letter));
        if (g >= 0) {
            *index = set->groups[size_t(g)].first;
            return true;
        }
    }
    return false;
}

uint32_t AvCharAnimRandomFidget(AvCharAnimSet* set) {
    if (!set || set->fidgets.empty())
        return AV_SEQ_NONE;
    // Picks among groups, so a fidget with several variants is no likelier than one with a single
    // variant.
    return set->fidgets[RandGetU32() % set->fidgets.size()];
}

bool AvCharAnimHasPoint(AvCharAnimSet* set, uint32_t pointId) {
    return set && std::binary_search(set->points.begin(), set->points.end(), int32_t(pointId));
}

void AvCharAnimShutdown() {
    for (auto it = s_sets.begin(); it != s_sets.end();) {
        // A set still referenced is kept, because its users hold plain pointers to it; the logged
        // number leaves out the cache's own reference.
        if (it->second->refs != 1) {
            LogWrite(LOG_ERROR, "AgentView: an animation set is still in use at shut-down (%u users)",
                     it->second->refs - 1);
            ++it;
            continue;
        }
        it = s_sets.erase(it);
    }
}

uint32_t AvCharAnimSetCount() {
    return uint32_t(s_sets.size());
}

uint32_t AvCharAnimSetRefs(const AvCharAnimSet* set) {
    return set ? set->refs : 0;
}

uint64_t AvCharAnimSearchCount() {
    return s_searches;
}

void AvCharAnimSetClock(uint32_t (*now)()) {
    s_now = now;
    // Restarts the sweep interval on the new clock; a time left from the old one could make the
    // unsigned difference huge and sweep at once.
    s_lastSweep = Now();
}
