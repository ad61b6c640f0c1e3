// Morale, player groups, the observer ranking and the score table.
#include "Game/Char/CharScore.h"

#include <algorithm>
#include <bit>

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharMsgRead.h"
#include "Game/Char/CharObj.h"
#include "Game/Char/CharProto.h"

namespace {

// Turns morale, player-group, observer and score messages into state in the client context, and
// broadcasts the changes. The receive functions unpack message words for the public functions,
// which also take calls from elsewhere. Score values come in two steps: CharScoreGather piles them
// up in pending, then a table reset or a new slice consumes them, so the gathering has to come
// first. A follow call ranks the groups at once and arms CharObserverTick, which repeats the
// ranking when its time is reached.
CharObserverApi s_api;

void BroadcastPlayer(uint32_t player) {
    FrameBroadcast(CHAR_MSG_PLAYER_GROUP, reinterpret_cast<void*>(uintptr_t(player)), nullptr);
}

// Keeps the order of the remaining members; a player who is not listed changes nothing.
void RemoveMember(std::vector<uint32_t>& members, uint32_t player) {
    members.erase(std::remove(members.begin(), members.end(), player), members.end());
}

// Takes a squared distance, so no root is needed, and both limits are inclusive: 1250 apart gives
// 1562500 and weight 1, 1251 gives 1565001 and weight 0.5, 2001 gives 4004001 and weight 0.25.
float WeightAt(float d2) {
    if (d2 <= CHAR_OBSERVER_NEAR_SQ)
        return 1.0f;
    if (d2 <= CHAR_OBSERVER_FAR_SQ)
        return 0.5f;
    return 0.25f;
}

// The binary search relies on groups being sorted by token. The pointer leads into the vector, so
// it holds only until groups is next changed.
CharObserverGroup* GroupOf(CharScoreState& state, uint32_t token) {
    auto it = std::lower_bound(state.groups.begin(), state.groups.end(), token,
                               [](const CharObserverGroup& g, uint32_t t) { return g.group < t; });
    return it != state.groups.end() && it->group == token ? &*it : nullptr;
}

// Accepts pending only if it holds exactly three values per set mask bit and slice: mask 0b101
// with 2 slices needs 2 * 3 * 2 = 12. Too many values are refused like too few, because the split
// into columns would be wrong either way.
bool TakeScores(CharScoreState& state, uint32_t mask, uint32_t perColumn, const char* operation) {
    const uint64_t needed = uint64_t(std::popcount(mask)) * 3 * perColumn;
    if (needed == state.pending.size())
        return true;
    LogWrite(LOG_ERROR, "%s: %zu score values gathered for %llu; dropped", operation, state.pending.size(),
             (unsigned long long)needed);
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<uint32_t>().swap(state.pending);
    return false;
}

CharScoreState& Scores() {
    return CharCliCtx().scores;
}

void RecvMorale(const void* m) {
    CharMoraleSet(Scores(), CharMsgWord(m, 1), int32_t(CharMsgWord(m, 2)));
}
void RecvFollowAgent(const void* m) {
    // The clock of the agent view is optional; without one the ranking runs at time 0.
    CharObserverFollowAgent(Scores(), CharMsgWord(m, 1), CharMsgWord(m, 2), CharObjGetAgentApi().syncTime
                                                                                   ? CharObjGetAgentApi().syncTime()
                                                                                   : 0);
}
void RecvFollowMarker(const void* m) {
    CharObserverFollowMarker(Scores(), CharMsgWord(m, 1),
                             CharObjGetAgentApi().syncTime ? CharObjGetAgentApi().syncTime() : 0);
}
void RecvGroupValue(const void* m) {
    CharGroupSetValue(CharMsgWord(m, 1), CharMsgWord(m, 2));
}
void RecvGroupLeader(const void* m) {
    CharGroupSetLeader(CharMsgWord(m, 1), CharMsgWord(m, 2));
}
void RecvScoreData(const void* m) {
    uint32_t values[64];
    const uint32_t count = CharMsgArray(m, 1, 64, values);
    CharScoreGather(Scores(), values, count);
}
void RecvScoreReset(const void* m) {
    CharScoreTableReset(Scores(), CharMsgWord(m, 1), CharMsgWord(m, 2));
}
void RecvScoreSlice(const void* m) {
    CharScoreAddSlice(Scores(), CharMsgWord(m, 1), CharMsgWord(m, 2));
}

const CharProtoBinding s_rows[] = {
    {0x9b, RecvMorale},     {0xab, RecvFollowAgent}, {0xac, RecvFollowMarker}, {0xaf, RecvGroupValue},
    {0xb0, RecvGroupLeader}, {0xbe, RecvScoreData},  {0xc0, RecvScoreReset},   {0xc1, RecvScoreSlice},
};

}  // namespace

void CharObserverSetApi(const CharObserverApi& api) {
    s_api = api;
}

void CharScoreReset(CharScoreState& state) {
    state = CharScoreState{};
}

void CharMoraleSet(CharScoreState& state, uint32_t agent, int32_t morale) {
    auto it = state.morale.find(agent);
    // The limit stops new agents only. An agent already in the map is still updated when the map
    // is full.
    if (it == state.morale.end()) {
        if (state.morale.size() >= CHAR_MORALE_AGENTS_MAX) {
            LogWrite(LOG_ERROR, "OnMorale (agent %u): morale of %u agents kept already; dropped", agent,
                     CHAR_MORALE_AGENTS_MAX);
            return;
        }
        it = state.morale.emplace(agent, 0).first;
    }
    it->second = morale;
    CharMsgMorale payload{agent, morale};
    FrameBroadcast(CHAR_MSG_MORALE, &payload, nullptr);
}

// An agent without a stored morale gives 0 here, but 100 in CharCliAgentGetMorale.
int32_t CharMoraleGet(const CharScoreState& state, uint32_t agent) {
    auto it = state.morale.find(agent);
    return it == state.morale.end() ? 0 : it->second;
}

int32_t CharCliAgentGetMorale(uint32_t agent) {
    const auto& morale = Scores().morale;
    auto it = morale.find(agent);
    return it == morale.end() ? CHAR_MORALE_NEUTRAL : it->second;
}

// Keeps two sides in step: the player's groupLeader and the member list of that leader. A leader
// of 0 takes the player out of a group without joining another. Both entries are grown before
// anything is changed, so a refused number leaves the groups as they were.
void CharGroupSetLeader(uint32_t player, uint32_t leader) {
    CharCliContext& c = CharCliCtx();
    CharPlayer* p = c.players.Grow(player, "player group leader");
    if (!p || (leader && !c.players.Grow(leader, "player group leader")))
        return;
    p = c.players.Find(player);  // the table may have moved
    if (p->groupLeader == leader)
        return;
    // The old list has to be left before groupLeader is overwritten, as that field is the only way
    // to find it.
    if (p->groupLeader)
        if (CharPlayer* old = c.players.Find(p->groupLeader))
            RemoveMember(old->group.members, player);
    p->groupLeader = leader;
    if (leader)
        c.players.Find(leader)->group.members.push_back(player);
    BroadcastPlayer(player);
}

void CharGroupSetValue(uint32_t player, uint32_t value) {
    CharPlayer* p = CharCliCtx().players.Grow(player, "player group value");
    if (!p)
        return;
    p->group.leader = player;
    p->group.value = value;
    // Iterates over a copy, so a listener that changes the group during a broadcast cannot
    // invalidate the loop. The broadcasts name the members, not the player whose value was set.
    const std::vector<uint32_t> members = p->group.members;
    for (uint32_t member : members)
        BroadcastPlayer(member);
}

void CharObserverFollowAgent(CharScoreState& state, uint32_t agent, uint32_t select, uint32_t now) {
    state.followAgent = agent;
    // Agent and marker exclude each other: setting one clears the other, so the ranking has a
    // single centre to look for.
    state.followMarker = 0;
    if (s_api.follow)
        s_api.follow(agent);
    if (select && s_api.select)
        s_api.select(agent);
    CharObserverRank(state, now);
}

void CharObserverFollowMarker(CharScoreState& state, uint32_t marker, uint32_t now) {
    state.followAgent = 0;
    state.followMarker = marker;
    if (s_api.select)
        s_api.select(0);
    CharObserverRank(state, now);
}

void CharObserverTick(CharScoreState& state, uint32_t now) {
    // The signed difference survives a wrap of the 32-bit clock: with nextRanking at 0x10 and now
    // at 0xfffffff0 it is -32, so not yet due. Until a first ranking sets rankingDue, the tick
    // does nothing.
    if (state.rankingDue && int32_t(now - state.nextRanking) >= 0)
        CharObserverRank(state, now);
}

// Rebuilds the groups from the players' teams, finds a centre, adds a weight for each counted
// object and broadcasts the tokens by weight. Groups come from players alone, so an object whose
// team has no valid player agent adds nothing.
void CharObserverRank(CharScoreState& state, uint32_t now) {
    CharCliContext& c = CharCliCtx();
    const CharAgentApi& api = CharObjGetAgentApi();
    // Without an isValid function any agent but 0 passes; without teamToken every token is 0 and
    // no group forms.
    auto valid = [&api](uint32_t agent) { return agent && (!api.isValid || api.isValid(agent)); };
    auto token = [&api](uint32_t agent) { return api.teamToken ? api.teamToken(agent) : 0u; };
    state.groups.clear();
    for (const CharPlayer& p : c.players) {
        const uint32_t t = valid(p.agent) ? token(p.agent) : 0;
        if (t && !GroupOf(state, t)) {
            // Inserting at the lower bound keeps the order that GroupOf searches by.
            auto it = std::lower_bound(state.groups.begin(), state.groups.end(), t,
                                       [](const CharObserverGroup& g, uint32_t k) { return g.group < k; });
            state.groups.insert(it, CharObserverGroup{0, t});
        }
    }
    // The next run is scheduled before the centre is known, so a target that cannot be found now
    // is tried again 5000 ms later.
    state.rankingDue = true;
    state.nextRanking = now + CHAR_OBSERVER_RANK_MS;
    CharPoint centre{};
    bool haveCentre = valid(state.followAgent) && api.getPos && api.getPos(state.followAgent, &centre);
    if (!haveCentre && state.followMarker)
        if (const CharMarker* marker = c.markers.Find(state.followMarker); marker && marker->markerId) {
            centre = marker->point;
            haveCentre = true;
        }
    if (!haveCentre)
        return;
    const uint32_t manual = s_api.manualTarget ? s_api.manualTarget() : 0;
    for (const auto& object : c.objects) {
        const bool player = (object->classId & CHAR_CLASS_BASE_MASK) == CHAR_CLASS_PLAYER_BASE;
        const bool counted = object->m_flags & (CHAR_OBJ_FLAG_RECORD_A | CHAR_OBJ_FLAG_RECORD_B | CHAR_OBJ_FLAG_PARTY);
        if ((!player && !counted) || !valid(object->agent))
            continue;
        CharObserverGroup* group = GroupOf(state, token(object->agent));
        if (!group)
            continue;
        CharPoint pos{};
        // The followed agent and the manual target add a flat 100, far above the 1 a nearby agent
        // adds, which lifts their teams to the top in ordinary numbers.
        if (object->agent == state.followAgent || (manual && object->agent == manual)) {
            group->weight += 100.0f;
        } else if (api.getPos && api.getPos(object->agent, &pos)) {
            const float dx = pos.x - centre.x, dy = pos.y - centre.y;
            group->weight += WeightAt(dx * dx + dy * dy);
        }
    }
    // Sorts a copy, since state.groups must stay in token order for GroupOf. The stable sort
    // leaves groups of equal weight in ascending token order.
    std::vector<CharObserverGroup> ranked = state.groups;
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const CharObserverGroup& a, const CharObserverGroup& b) { return a.weight > b.weight; });
    std::vector<uint32_t> tokens;
    for (const CharObserverGroup& g : ranked)
        tokens.push_back(g.group);
    // The payload points into a local vector, so a listener that keeps the tokens has to copy
    // them.
    CharMsgObserverRanking payload{uint32_t(tokens.size()), tokens.data()};
    FrameBroadcast(CHAR_MSG_OBSERVER_RANKING, &payload, nullptr);
}

void CharScoreGather(CharScoreState& state, const uint32_t values[], uint32_t count) {
    // The limit is 3 * 32 * 64 = 6144 values, enough for 64 slices of all 32 columns. Going over
    // it discards the old values along with the new ones.
    if (state.pending.size() + count > CHAR_SCORE_PENDING_MAX) {
        LogWrite(LOG_ERROR, "CharScore: more than %u score values gathered; emptied", CHAR_SCORE_PENDING_MAX);
        std::vector<uint32_t>().swap(state.pending);
        return;
    }
    state.pending.insert(state.pending.end(), values, values + count);
}

void CharScoreTableReset(CharScoreState& state, uint32_t slices, uint32_t mask) {
    if (slices > CHAR_SCORE_SLICES_MAX) {
        LogWrite(LOG_ERROR, "CharScore: a table of %u time slices; dropped", slices);
        std::vector<uint32_t>().swap(state.pending);
        return;
    }
    if (!TakeScores(state, mask, slices, "CharScoreTableReset"))
        return;
    // The columns are emptied but not removed, so those outside the mask remain as empty ones that
    // the enumeration skips.
    for (auto& column : state.columns)
        column.clear();
    // Values lie column by column in ascending bit order, with all slices of a column together.
    // For mask 0b101 and 2 slices, values 0 to 5 fill column 0 and 6 to 11 fill column 2.
    const uint32_t* next = state.pending.data();
    for (uint32_t bit = 0; bit < CHAR_SCORE_COLUMNS; ++bit) {
        if (!(mask >> bit & 1))
            continue;
        if (state.columns.size() <= bit)
            state.columns.resize(bit + 1);
        auto& column = state.columns[bit];
        column.resize(slices);
        for (CharScoreEntry& e : column) {
            std::copy(next, next + 3, e.values);
            next += 3;
        }
    }
    state.m_timeSliceCount = slices;
    std::vector<uint32_t>().swap(state.pending);
    FrameBroadcast(CHAR_MSG_SCORE_RESET, nullptr, nullptr);
}

void CharScoreAddSlice(CharScoreState& state, uint32_t slice, uint32_t mask) {
    // Slices only append: with 3 stored, only slice 3 is taken. A refusal also empties pending, so
    // its values do not mix with the next batch.
    if (slice != state.m_timeSliceCount || slice >= CHAR_SCORE_SLICES_MAX) {
        LogWrite(LOG_ERROR, "CharScore: time slice %u while %u are stored; dropped", slice, state.m_timeSliceCount);
        state.pending.clear();
        return;
    }
    if (!TakeScores(state, mask, 1, "CharScoreAddSlice"))
        return;
    const uint32_t* next = state.pending.data();
    for (uint32_t bit = 0; bit < CHAR_SCORE_COLUMNS; ++bit) {
        if (!(mask >> bit & 1))
            continue;
        if (state.columns.size() <= bit)
            state.columns.resize(bit + 1);
        auto& column = state.columns[bit];
        // A column that was missing from earlier masks gets zero entries for the slices it
        // skipped: first seen at slice 3, it has zeros at 0 to 2.
        column.resize(slice + 1);
        std::copy(next, next + 3, column[slice].values);
        next += 3;
    }
    ++state.m_timeSliceCount;
    state.pending.clear();
    FrameBroadcast(CHAR_MSG_SCORE_SLICE, nullptr, nullptr);
}

// The cursor holds the next column to look at. At the end it rests on the column count, so further
// calls return false again.
bool CharScoreEnumColumns(const CharScoreState& state, uint32_t* cursor, uint32_t* column) {
    for (uint32_t i = *cursor; i < state.columns.size(); ++i)
        if (!state.columns[i].empty()) {
            *column = i;
            *cursor = i + 1;
            return true;
        }
    *cursor = uint32_t(state.columns.size());
    return false;
}

void CharScoreGetValues(const CharScoreState& state, uint32_t column, uint32_t which, std::vector<uint32_t>* out) {
    if (column >= state.columns.size() || which > 2)
        return;
    for (const CharScoreEntry& e : state.columns[column])
        out->push_back(e.values[which]);
}

void CharScoreBind(bool bind) {
    const unsigned count = sizeof(s_rows) / sizeof(s_rows[0]);
    if (bind)
        CharProtoBind(s_rows, count);
    else
        CharProtoUnbind(s_rows, count);
}
