// The party client's member list and the guild roster's name index beside
// their standard-library peers in one run:
// - "members/ours/<n>": a party of n members (a quarter each players, their
//   heroes, henchmen and minions) marked changed, then every member looked
//   up by agent or player id, which rebuilds the list and its two indexes
//   once; "members/std/<n>": the same keys gathered, sorted with std::sort
//   and looked up with std::lower_bound.
// - "roster/ours": every one of 500 members found by name in the roster;
//   "roster/std": the same names in a std::unordered_map.
// The last lines print the speed ratios (peer time / our time; above 1 ours
// is faster).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Frame/Frame.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Guild/GuildProto.h"
#include "Game/Party/PartyCli.h"
#include "Game/Party/PartyCliInt.h"
#include "Game/Party/PartyProto.h"
#include "Tools/TestRealm/TestCharMsg.h"
#include "bench/BenchRatio.h"

namespace {

constexpr uint32_t PARTY = 9;

void Send(uint32_t id, std::initializer_list<uint32_t> values) {
    TestCharMsg m(PartyProtoRecvRow(id));
    for (uint32_t v : values)
        m.U(v);
    m.Send();
}

struct Member {
    bool player;
    uint32_t id;
};

// Describes the party of n members; the members in list order.
std::vector<Member> MakeParty(uint32_t n) {
    PartyCliReset();
    std::vector<Member> members;
    const uint32_t quarter = n / 4;
    Send(0x1d1, {PARTY});
    for (uint32_t i = 0; i < quarter; ++i)
        Send(0x1ca, {PARTY, 1000 + i * 7, 0});
    for (uint32_t i = 0; i < quarter; ++i)
        Send(0x1c1, {PARTY, 1000 + i * 7, 20000 - i * 13, 1, 0});
    for (uint32_t i = 0; i < quarter; ++i)
        TestCharMsg(PartyProtoRecvRow(0x1be)).U(PARTY).U(30000 + i * 5).S(u"H").U(0).U(0).Send();
    Send(0x1d2, {PARTY});
    for (uint32_t i = 0; i < quarter; ++i)
        PartyCliAddMinion(PARTY, 40000 - i * 3);
    for (uint32_t i = 0; i < quarter; ++i) {
        members.push_back({true, 1000 + i * 7});
        members.push_back({false, 20000 - i * 13});
    }
    for (uint32_t i = 0; i < quarter; ++i)
        members.push_back({false, 30000 + i * 5});
    for (uint32_t i = 0; i < quarter; ++i)
        members.push_back({false, 40000 - i * 3});
    return members;
}

void MembersOurs(benchmark::State& state) {
    const std::vector<Member> members = MakeParty(uint32_t(state.range(0)));
    PartyClient::Party* party = PartyCliResolve(PARTY);
    for (auto _ : state) {
        party->dirty = true;
        uint32_t sum = 0;
        for (const Member& m : members) {
            const PartyMemberEntry* e = m.player ? PartyCliFindMemberByPlayer(PARTY, m.id)
                                                 : PartyCliFindMemberByAgent(PARTY, m.id);
            sum += e->position;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(members.size()));
}

void MembersStd(benchmark::State& state) {
    const std::vector<Member> members = MakeParty(uint32_t(state.range(0)));
    std::vector<PartyIndexEntry> agents, players;
    for (auto _ : state) {
        agents.clear();
        players.clear();
        for (uint32_t i = 0; i < members.size(); ++i)
            (members[i].player ? players : agents).push_back({members[i].id, i});
        auto byKey = [](const PartyIndexEntry& a, const PartyIndexEntry& b) { return a.key < b.key; };
        std::sort(agents.begin(), agents.end(), byKey);
        std::sort(players.begin(), players.end(), byKey);
        uint32_t sum = 0;
        for (const Member& m : members) {
            const auto& index = m.player ? players : agents;
            auto it = std::lower_bound(index.begin(), index.end(), m.id,
                                       [](const PartyIndexEntry& e, uint32_t k) { return e.key < k; });
            sum += it->position;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(members.size()));
}

constexpr unsigned ROSTER = 500;

std::vector<std::u16string> RosterNames() {
    std::vector<std::u16string> names;
    for (unsigned i = 0; i < ROSTER; ++i)
        names.push_back(u"Member " + std::u16string(1, char16_t(u'A' + i % 26)) + u" " +
                        std::u16string(1, char16_t(u'a' + i / 26 % 26)) + std::u16string(1, char16_t(u'0' + i % 10)));
    return names;
}

void RosterOurs(benchmark::State& state) {
    GuildCliReset();
    const std::vector<std::u16string> names = RosterNames();
    for (const std::u16string& name : names)
        TestCharMsg(GuildProtoRecvRow(0x126)).S(name).S(u"").S(u"").S(u"").U(0).U(0).U(0).U(1).U(3).Send();
    for (auto _ : state) {
        uintptr_t sum = 0;
        for (const std::u16string& name : names)
            sum += reinterpret_cast<uintptr_t>(GuildCliFindMember(name.c_str()));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * ROSTER);
}

void RosterStd(benchmark::State& state) {
    const std::vector<std::u16string> names = RosterNames();
    std::unordered_map<std::u16string, unsigned> map;
    for (unsigned i = 0; i < names.size(); ++i)
        map.emplace(names[i], i);
    for (auto _ : state) {
        uintptr_t sum = 0;
        for (const std::u16string& name : names)
            sum += map.find(name)->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * ROSTER);
}

}  // namespace

int main(int argc, char** argv) {
    FrameRootCreate();
    for (int64_t n : {8, 64}) {
        benchmark::RegisterBenchmark("members/ours", MembersOurs)->Arg(n);
        benchmark::RegisterBenchmark("members/std", MembersStd)->Arg(n);
    }
    benchmark::RegisterBenchmark("roster/ours", RosterOurs);
    benchmark::RegisterBenchmark("roster/std", RosterStd);
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("members/ours", "members/std", "8");
    reporter.PrintSpeedRatio("members/ours", "members/std", "64");
    reporter.PrintSpeedRatio("roster/ours", "roster/std");
    benchmark::Shutdown();
    return 0;
}
