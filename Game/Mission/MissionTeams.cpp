// Score lines, the match's team parties and the party events' status texts.
#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Game/Char/CharRelay.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Mission/MissionCliInt.h"

namespace {

// Keeps the score lines and team parties of a match in the mission context and turns party events
// into coloured status texts. Setters store or change the records by index or party id, and the
// getters look them up again and fall back to a fixed value when a record is missing. Parties are
// owned by the table indexed by id, while the key map and the arrival list hold plain pointers
// into it, so they must be filled and cleared together. Account and guild details arrive
// separately, after the party they belong to. An event finds its party by key, picks a text by the
// viewer's role and broadcasts it.
constexpr uint32_t RED = 0xffff0000u;
constexpr uint32_t GREEN = 0xff00ff00u;
constexpr uint32_t WHITE = 0xffffffffu;
constexpr uint32_t TEXT_NONE_NAME = 3;

// Slots can be empty after a removal or when a higher index grew the vector, so callers must
// handle null as well as an index past the end.
MissionScoreLine* FindLine(uint32_t index) {
    auto& scores = MissionCtx().teams.scores;
    return index < scores.size() ? scores[index].get() : nullptr;
}

const MsnTeamParty* FindParty(uint32_t partyId) {
    const auto& table = MissionCtx().teams.m_tableByPartyId;
    return partyId < table.size() ? table[partyId].get() : nullptr;
}

// The flag decides which kind of record a party may receive. A missing party and a party without
// the flag are logged and dropped alike, so the callers only need to test for null.
MsnTeamParty* FindPartyFor(uint32_t partyId, uint32_t flag, const char* what) {
    auto& table = MissionCtx().teams.m_tableByPartyId;
    MsnTeamParty* party = partyId < table.size() ? table[partyId].get() : nullptr;
    if (!party || !(party->flags & flag)) {
        LogWrite(LOG_ERROR, "MissionCli: %s for party %u, which is not a team party with that flag; dropped", what,
                 partyId);
        return nullptr;
    }
    return party;
}

void AssertGameMap() {
    ASSERTMSG(MissionCtx().map == MISSION_MAP_GAME, "context->map == MISSION_MAP_GAME");
}

// A null name becomes an empty string. The units argument is the size of the destination array and
// must match it.
void CopyName(char16_t* out, unsigned units, const char16_t* in) {
    StrCopy(out, in ? in : u"", units);
}

// The literal of a text parameter: units below the first character would end it.
std::u16string Literal(const char16_t* text) {
    std::u16string literal(text);
    TextCleanLiteral(literal.data());
    return literal;
}

}  // namespace

// Replaces whatever line holds the index and announces it. Both texts are assigned to strings, so
// they must not be null; an empty text is published as a null pointer.
void MissionScoreSet(uint32_t index, uint32_t flags, uint32_t limit, const char16_t text1[], uint32_t value1,
                     const char16_t text2[], uint32_t value2, uint32_t byte1, uint32_t byte2) {
    auto& scores = MissionCtx().teams.scores;
    // Only the low byte counts, which limits the vector to 256 slots.
    index &= 0xff;
    if (scores.size() <= index)
        scores.resize(index + 1);
    // Each line lives on the heap because its data points into its own strings. Growing the vector
    // moves only the owning pointers, so those text pointers stay good.
    auto line = std::make_unique<MissionScoreLine>();
    line->text1 = text1;
    line->text2 = text2;
    // The strings must be filled before this, since a later assignment could move their buffers.
    line->data = MissionScoreData{flags, limit, line->text1.empty() ? nullptr : line->text1.c_str(), value1,
                                  line->text2.empty() ? nullptr : line->text2.c_str(), value2, byte1, byte2};
    line->time = 0;
    if (flags & MISSION_SCORE_TIMER) {
        // A timer line starts running at once. While it runs, time holds the clock value at which
        // it started; once stopped, it holds the elapsed milliseconds.
        line->data.flags |= MISSION_SCORE_RUNNING;
        line->time = MissionSys().nowMs();
    }
    scores[index] = std::move(line);
    // The line is stored before the broadcast, so a receiver can already query it. The data
    // pointer lasts until the line is replaced, removed or reset, but the message itself is gone
    // after the call.
    MissionMsgScore msg{index, &scores[index]->data};
    MissionBroadcast(MISSION_MSG_SCORE_SET, &msg);
}

// The removal is broadcast even if no line had that index.
void MissionScoreRemove(uint32_t index) {
    auto& scores = MissionCtx().teams.scores;
    if (index < scores.size())
        scores[index].reset();
    MissionMsgId msg{index};
    MissionBroadcast(MISSION_MSG_SCORE_REMOVED, &msg);
}

void MissionScoreResume(uint32_t index) {
    MissionScoreLine* line = FindLine(index);
    if (!line || !(line->data.flags & MISSION_SCORE_TIMER) || (line->data.flags & MISSION_SCORE_RUNNING))
        return;
    // Turns elapsed time back into a start time. A line stopped at 12000 and resumed at clock
    // 50000 gets 38000, so at 53000 it has 15000 elapsed.
    line->time = MissionSys().nowMs() - line->time;
    line->data.flags |= MISSION_SCORE_RUNNING;
}

// The caller's time becomes the elapsed value, not the one measured here, so the shown time can
// jump to it. A line that is not running is left alone.
void MissionScoreStop(uint32_t index, uint32_t time) {
    MissionScoreLine* line = FindLine(index);
    if (!line || !(line->data.flags & MISSION_SCORE_RUNNING))
        return;
    line->data.flags &= ~MISSION_SCORE_RUNNING;
    line->time = time;
}

uint32_t MissionCliGetScoreTime(uint32_t index) {
    const MissionScoreLine* line = FindLine(index);
    if (!line || !(line->data.flags & MISSION_SCORE_TIMER))
        return 0;
    // The result is kept in 32 bits, so the difference stays right when the millisecond clock
    // wraps around.
    const uint32_t elapsed =
        (line->data.flags & MISSION_SCORE_RUNNING) ? MissionSys().nowMs() - line->time : line->time;
    // Without a limit the timer counts up. With one it counts down and stays at 0: limit 30000 and
    // elapsed 10000 give 20000, elapsed 45000 gives 0.
    if (!line->data.limit)
        return elapsed;
    return elapsed < line->data.limit ? line->data.limit - elapsed : 0;
}

// Registers a party under its id, its key and its place of arrival. An id can be used once until
// the reset, but several parties may share a key.
void MissionTeamAdd(uint32_t partyId, uint32_t key, uint32_t flags, uint32_t teamColor, uint32_t territory,
                    const char16_t name[]) {
    MissionTeams& t = MissionCtx().teams;
    partyId &= 0xffff;
    if (t.m_tableByPartyId.size() <= partyId)
        t.m_tableByPartyId.resize(partyId + 1);
    if (t.m_tableByPartyId[partyId]) {
        LogWrite(LOG_ERROR, "MissionCli: team party %u exists already; dropped", partyId);
        return;
    }
    auto party = std::make_unique<MsnTeamParty>();
    party->key = key;
    party->partyId = partyId;
    party->flags = flags;
    party->teamColor = teamColor;
    party->territory = territory;
    CopyName(party->name, 20, name);
    // These pointers are taken before the move into the table. Moving the owner, or growing the
    // table later, does not move the party itself.
    t.byKey.emplace(key, party.get());
    t.order.push_back(party.get());
    t.m_tableByPartyId[partyId] = std::move(party);
    ++t.count;
}

void MissionTeamSetAccount(uint32_t partyId, uint32_t rank, uint32_t rating, const char16_t accountName[]) {
    MsnTeamParty* party = FindPartyFor(partyId, TEAM_PARTY_FLAG_ACCOUNT, "account information");
    if (!party)
        return;
    // The record is made on first arrival and overwritten in place afterwards.
    if (!party->accountInfo)
        party->accountInfo = std::make_unique<MissionTeamAccount>();
    party->accountInfo->rank = rank;
    party->accountInfo->rating = rating;
    CopyName(party->accountInfo->accountName, 20, accountName);
}

void MissionTeamSetGuild(uint32_t partyId, const uint32_t cape[7], uint32_t rank, uint32_t rating,
                         const char16_t guildName[], const char16_t guildTag[]) {
    MsnTeamParty* party = FindPartyFor(partyId, TEAM_PARTY_FLAG_GUILD, "guild information");
    if (!party)
        return;
    if (!party->guildInfo)
        party->guildInfo = std::make_unique<MissionTeamGuild>();
    MissionTeamGuild& g = *party->guildInfo;
    g.rank = rank;
    g.rating = rating;
    memcpy(g.cape, cape, sizeof(g.cape));
    CopyName(g.guildName, 32, guildName);
    CopyName(g.guildTag, 5, guildTag);
}

void MissionTeamsReset(MissionTeams& t) {
    t.scores.clear();
    // The plain pointers go before the table that owns the parties, so neither container is left
    // with dangling ones.
    t.byKey.clear();
    t.order.clear();
    t.m_tableByPartyId.clear();
    t.count = 0;
}

uint32_t MissionCliGetPartyCount() {
    AssertGameMap();
    return MissionCtx().teams.count;
}

// Appends without clearing the vector. A key appears once for each party that has it.
void MissionCliListPartyKeys(std::vector<uint32_t>* keys) {
    AssertGameMap();
    for (const MsnTeamParty* party : MissionCtx().teams.order)
        keys->push_back(party->key);
}

uint32_t MissionCliFindParty(uint32_t key, uint32_t n) {
    AssertGameMap();
    // n counts down only on a matching key, as the second test is skipped otherwise. With parties
    // 1 and 2 both under 0xaa, n = 1 passes over party 1 and returns 2.
    for (const MsnTeamParty* party : MissionCtx().teams.order)
        if (party->key == key && n-- == 0)
            return party->partyId;
    return 0;
}

uint32_t MissionCliValidateTeam(uint32_t key) {
    return MissionCtx().teams.byKey.count(key) ? 1 : 0;
}

// The account name comes first, then guild name and tag, then the party's own name. A flagged
// party whose record has not arrived falls through to the next choice.
TextCodedString MissionCliGetPartyName(uint32_t partyId) {
    AssertGameMap();
    const MsnTeamParty* party = FindParty(partyId);
    if (!party)
        return TextEncodeId(TEXT_NONE_NAME);
    if ((party->flags & TEAM_PARTY_FLAG_ACCOUNT) && party->accountInfo) {
        const std::u16string name = Literal(party->accountInfo->accountName);
        return TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, name.c_str())});
    }
    if ((party->flags & TEAM_PARTY_FLAG_GUILD) && party->guildInfo) {
        const std::u16string name = Literal(party->guildInfo->guildName);
        const std::u16string tag = Literal(party->guildInfo->guildTag);
        return TextEncode(2654, {TextParam::Str(TEXT_PARAM_LITERAL1, name.c_str()),
                                 TextParam::Str(TEXT_PARAM_LITERAL1 + 1, tag.c_str())});
    }
    const std::u16string name = Literal(party->name);
    return TextEncode(2656, {TextParam::Str(TEXT_PARAM_LITERAL1, name.c_str())});
}

uint32_t MissionCliGetPartyTeamColor(uint32_t partyId) {
    AssertGameMap();
    const MsnTeamParty* party = FindParty(partyId);
    return party ? party->teamColor : 0;
}

namespace {

// The rank or rating word (0 or 1) of a flagged party's information; 0
// while that information has not arrived.
uint32_t InfoWord(uint32_t partyId, unsigned word) {
    AssertGameMap();
    const MsnTeamParty* party = FindParty(partyId);
    if (!party)
        return 0;
    // The account flag settles the source: a party with both flags gives 0 until its account
    // record arrives, even if guild information is there.
    if (party->flags & TEAM_PARTY_FLAG_ACCOUNT) {
        if (!party->accountInfo)
            return 0;
        return word ? party->accountInfo->rating : party->accountInfo->rank;
    }
    if (party->flags & TEAM_PARTY_FLAG_GUILD) {
        if (!party->guildInfo)
            return 0;
        return word ? party->guildInfo->rating : party->guildInfo->rank;
    }
    return 0;
}

}  // namespace

uint32_t MissionCliGetPartyRank(uint32_t partyId) {
    return InfoWord(partyId, 0);
}

uint32_t MissionCliGetPartyRating(uint32_t partyId) {
    return InfoWord(partyId, 1);
}

// Needs the cape flag and an arrived guild record, which only a party with the guild flag gets.
// The seven words belong to the party and vanish with the reset.
const uint32_t* MissionCliGetPartyTabard(uint32_t partyId) {
    AssertGameMap();
    const MsnTeamParty* party = FindParty(partyId);
    if (!party || !(party->flags & TEAM_PARTY_FLAG_CAPE) || !party->guildInfo)
        return nullptr;
    return party->guildInfo->cape;
}

uint32_t MissionCliGetPartyTerritory(uint32_t partyId) {
    AssertGameMap();
    const MsnTeamParty* party = FindParty(partyId);
    return party ? party->territory : 7;
}

// Party events -----------------------------------------------------------

namespace {

enum Who { OBSERVER, OWN, OTHER };

// Choose fills this by position and leaves off trailing fields, so the member order and the
// defaults matter.
struct Line {
    uint32_t text = 0;  // 0: nothing is shown
    bool team = false;  // the team name is its coded parameter
    uint32_t colour = 0;  // 0: the event's own colour
    uint32_t second = 0;  // a second text's id, 0 none
};

// An observer is never OWN in who, so own is passed separately; kinds 4, 11 and 12 use it to vary
// the observer's line. Kinds without a case, such as 13, show nothing.
Line Choose(uint32_t kind, Who who, bool own) {
    auto three = [&](Line obs, Line mine, Line other) { return who == OBSERVER ? obs : who == OWN ? mine : other; };
    const Line none;
    switch (kind) {
        case 0: return three(none, {2628, false, RED}, none);
        case 1: return three(none, {2629, false, RED}, none);
        case 2: return three({2632, true}, {2630}, {2631});
        case 3: return three({54520, true}, {37712}, {54519});
        case 4: return three(own ? Line{2636} : Line{2638, true}, {2636}, {2638, true});
        case 5: return three({2635, true}, {2633}, {2634});
        case 6: return three({2640, true}, {2639, false, RED}, none);
        case 7: return Line{2641, false, WHITE};
        case 8: return Line{2642, false, WHITE};
        case 9: return three({2645, true}, {2643}, {2644});
        case 10: return Line{28139};
        case 11: return three({54747, true, own ? RED : WHITE}, {54746, false, RED}, {54745, false, GREEN});
        case 12: return three({58608, false, own ? RED : WHITE}, {58608, false, RED}, {58608, false, GREEN});
        case 14: return Line{2646, false, WHITE, 2653};
        case 15: return Line{2647, false, WHITE};
        case 16: return three({2649, true}, {2648, false, 0, 2652}, none);
        case 17: return three({2651, true}, {2650, false, 0, 2652}, none);
        default: return none;
    }
}

}  // namespace

void MissionPartyEvent(uint32_t kind, uint32_t partyKey) {
    MissionCliContext& c = MissionCtx();
    const MsnTeamParty* party = nullptr;
    // Key 0 means an event without a party and goes on; an unknown key ends the event silently.
    // Where parties share a key, the first to arrive supplies the colour and team name.
    if (partyKey) {
        for (const MsnTeamParty* p : c.teams.order)
            if (p->key == partyKey) {
                party = p;
                break;
            }
        if (!party)
            return;
    }
    const bool observer = c.playerFlags & PLAYER_FLAG_OBSERVER;
    bool own = false;
    if (party && MissionWorld().partyId) {
        const MsnTeamParty* mine = FindParty(MissionWorld().partyId());
        // Compares keys, not ids, so every party under the player's key counts as own.
        own = mine && mine->key == party->key;
    }
    const Line line = Choose(kind, observer ? OBSERVER : own ? OWN : OTHER, own);
    if (!line.text)
        return;
    // An observer sees the party's team colour, or green if it has none. Others see green for
    // their own party and red otherwise, until the line's fixed colour overrides it.
    uint32_t colour;
    if (observer && party) {
        colour = GREEN;
        if (party->teamColor)
            ConstColorGetTeamColorLight(&colour, party->teamColor);
    } else {
        colour = own || observer ? GREEN : RED;
    }
    if (line.colour)
        colour = line.colour;
    TextCodedString text;
    if (line.team) {
        const TextCodedString team = party && party->teamColor
                                         ? TextEncodeId(ConstColorGetTeamColorTextId(party->teamColor))
                                         : TextEncodeId(TEXT_NONE_NAME);
        text = TextEncode(line.text, {TextParam::Coded(TEXT_PARAM_CODED1, team)});
    } else {
        text = TextEncodeId(line.text);
    }
    // Only these two ids are handled, so a new second text in Choose also needs a branch here.
    // Text 2652 carries a number and is left out for three map record types.
    TextCodedString second = nullptr;
    if (line.second == 2653) {
        second = TextEncodeId(2653);
    } else if (line.second == 2652) {
        const uint32_t type = MissionMapRecordType(c.mission);
        if (type != 0 && type != 3 && type != 16)
            second = TextEncode(2652, {TextParam::Num(TEXT_PARAM_NUM1, c.partyEventNumber)});
    }
    CharMsgNotice2 msg{text, second, 0, -1.0f, colour};
    MissionBroadcast(MISSION_MSG_STATUS_TEXT, &msg);
}
