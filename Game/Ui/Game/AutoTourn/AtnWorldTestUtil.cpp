// The tournament window's fake world (see AtnWorldTestUtil.h).
#include "Game/Ui/Game/AutoTourn/AtnWorldTestUtil.h"

#include <deque>

namespace {

// Stands in for the game with records held in memory. A test installs it, adds tournaments and
// parties, and the window then reads them through AtnGetWorld; requests are only recorded.
AtnTestWorld s_world;
// Owns the text that the parties' name pointers refer to. A deque leaves existing strings in place
// when one is added at the end, so those pointers stay good.
std::deque<std::u16string> s_names;

bool Get(uint32_t id, MissionTournRecord* out) {
    auto it = s_world.tourns.find(id);
    if (it == s_world.tourns.end())
        return false;
    *out = it->second;
    return true;
}
uint32_t Count() {
    return uint32_t(s_world.tourns.size());
}
bool Next(uint32_t* cursor, MissionTournRecord* out) {
    // With ids 3 and 7, cursor 0 gives 3 and moves to 4, then 7 and moves to 8, and then the walk
    // ends.
    auto it = s_world.tourns.lower_bound(*cursor);
    if (it == s_world.tourns.end())
        return false;
    *out = it->second;
    *cursor = it->first + 1;
    return true;
}
uint32_t PartyCount(uint32_t id, uint32_t instance) {
    auto it = s_world.parties.find({id, instance});
    return it == s_world.parties.end() ? 0 : uint32_t(it->second.size());
}
bool GetParty(uint32_t id, uint32_t instance, uint32_t index, MissionTournParty* out) {
    auto it = s_world.parties.find({id, instance});
    if (it == s_world.parties.end() || index >= it->second.size())
        return false;
    *out = it->second[index];
    return true;
}
uint32_t PlayerInstance(uint32_t id) {
    auto it = s_world.playerInstances.find(id);
    return it == s_world.playerInstances.end() ? 0 : it->second;
}
bool Request(uint32_t id, uint32_t instance) {
    s_world.requests.emplace_back(id, instance);
    return true;
}

const AtnWorld kFake = {Get, Count, Next, PartyCount, GetParty, PlayerInstance, Request};

}  // namespace

// Starts from an empty world each time, so references and names from an earlier install are no
// longer valid.
AtnTestWorld& AtnTestWorldInstall() {
    s_world = AtnTestWorld{};
    s_names.clear();
    AtnSetWorld(&kFake);
    return s_world;
}

void AtnTestWorldRemove() {
    AtnSetWorld(nullptr);
    s_world = AtnTestWorld{};
    s_names.clear();
}

MissionTournRecord& AtnTestWorldAddTourn(uint32_t id, uint32_t start, uint32_t period, uint32_t round,
                                         uint32_t instances) {
    MissionTournRecord t = {};
    t.tournamentId = id;
    t.start = start;
    // A start of 1000 gives 4600 here and 8200 for time3.
    t.time2 = start + 3600;
    t.time3 = start + 7200;
    t.nameText = 500 + id;
    t.nameFormat = 100298;
    t.rounds = 4;
    t.round = round;
    t.period = period;
    t.instanceCount = instances;
    return s_world.tourns[id] = t;
}

MissionTournParty& AtnTestWorldAddParty(uint32_t id, uint32_t instance, const std::u16string& name,
                                        int32_t opponent, uint32_t status) {
    s_names.push_back(name);
    MissionTournParty p = {};
    p.name = s_names.back().c_str();
    p.tag = u"";
    p.opponent = opponent;
    p.status = status;
    p.active = 1;
    std::vector<MissionTournParty>& list = s_world.parties[{id, instance}];
    list.push_back(p);
    // Adding another party to the same instance may move the list, so use this reference before
    // that.
    return list.back();
}
