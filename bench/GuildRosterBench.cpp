// The guild roster's model beside its peers in one run:
// - "fill/ours": a roster of 500 members (members and officers, online and
//   offline with their minutes offline) filled into the model, then the
//   60-second last-seen refresh; "fill/std": the same records std::sort-ed
//   in the same order, each last-seen time split with std::chrono, then
//   split again a minute on.
// - "updates/ours": 500 online and offline updates, each applied to the
//   model; "updates/rebuild": the same updates, the model filled anew after
//   each.
// The last lines print the speed ratios (peer time / our time; above 1 ours
// is faster).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "Engine/Frame/Frame.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Guild/GuildProto.h"
#include "Game/Ui/Game/Guild/GuildMemberOrder.h"
#include "Game/Ui/Game/Guild/GuildRosterModel.h"
#include "Tools/TestRealm/TestCharMsg.h"
#include "bench/BenchRatio.h"

namespace {

constexpr uint32_t kMembers = 500;
constexpr uint32_t kNow = 5'000'000;

std::u16string Name(uint32_t i) {
    std::u16string name = u"Member";
    for (uint32_t v = i * 7919 % 100000; v; v /= 10)
        name += char16_t(u'a' + v % 10);
    return name;
}

void MakeRoster() {
    GuildCliReset();
    for (uint32_t i = 0; i < kMembers; ++i) {
        const uint32_t online = i % 3 == 0;
        const uint32_t minutes = online ? 0 : (i * 37) % 20000;
        TestCharMsg(GuildProtoRecvRow(0x126)).S(Name(i)).S(u"").S(u"").S(u"").U(0).U(minutes).U(0).U(online)
            .U(3 + i % 2).Send();
    }
}

struct Record {
    std::u16string name;
    uint32_t status, minutes, stamp;
};

// The largest unit that fits, by std::chrono's durations.
TimeDuration ChronoSplit(uint32_t total) {
    using namespace std::chrono;
    const seconds s(total);
    const std::pair<unsigned, seconds> units[] = {
        {TIME_UNIT_YEAR, duration_cast<std::chrono::seconds>(years(1))},
        {TIME_UNIT_MONTH, duration_cast<std::chrono::seconds>(months(1))},
        {TIME_UNIT_WEEK, duration_cast<std::chrono::seconds>(weeks(1))},
        {TIME_UNIT_DAY, duration_cast<std::chrono::seconds>(days(1))},
        {TIME_UNIT_HOUR, duration_cast<std::chrono::seconds>(hours(1))},
        {TIME_UNIT_MINUTE, duration_cast<std::chrono::seconds>(minutes(1))},
    };
    for (const auto& [unit, length] : units)
        if (s >= length)
            return TimeDuration{unit, uint32_t(s / length)};
    return {TIME_UNIT_SECOND, total};
}

void FillOurs(benchmark::State& state) {
    MakeRoster();
    for (auto _ : state) {
        GuildRosterModel model;
        model.Fill(kNow);
        benchmark::DoNotOptimize(model.RefreshLastSeen(kNow + 60'000));
    }
}

void FillStd(benchmark::State& state) {
    MakeRoster();
    std::vector<Record> records;
    uint32_t position = 0;
    while (const char16_t* name = GuildCliNextMember(&position)) {
        const GuildMember* m = GuildCliFindMember(name);
        records.push_back({m->displayName, m->memberStatus, m->memberValue1, m->updateTime});
    }
    for (auto _ : state) {
        std::vector<Record> sorted = records;
        auto split = [](const Record& r, uint32_t now) {
            return ChronoSplit(GuildMemberLastSeenSeconds(now, r.stamp, r.minutes));
        };
        std::sort(sorted.begin(), sorted.end(), [&](const Record& a, const Record& b) {
            if ((a.status != 0) != (b.status != 0))
                return a.status != 0;
            if (!a.status && (a.minutes != 0) != (b.minutes != 0))
                return a.minutes != 0;
            if (!a.status && a.minutes) {
                const TimeDuration l = split(a, kNow), r = split(b, kNow);
                if (GuildLastSeenBefore(l, r))
                    return true;
                if (GuildLastSeenBefore(r, l))
                    return false;
            }
            return a.name < b.name;
        });
        uint32_t sum = 0;
        for (const Record& r : sorted)
            sum += split(r, kNow + 60'000).count;
        benchmark::DoNotOptimize(sum);
    }
}

// Toggles member i online or offline through the staged update.
void Toggle(uint32_t i, uint32_t round) {
    const uint32_t online = (i + round) % 2;
    TestCharMsg(GuildProtoRecvRow(0x12b)).U(online ? 0 : 30 + i).U(online).Send();
    TestCharMsg(GuildProtoRecvRow(0x129)).S(Name(i)).Send();
}

void Updates(benchmark::State& state, bool rebuild) {
    MakeRoster();
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < kMembers; ++i)
        ids.push_back(GuildCliFindMember(Name(i).c_str())->slot);
    GuildRosterModel model;
    model.Fill(kNow);
    uint32_t round = 0;
    for (auto _ : state) {
        ++round;
        for (uint32_t i = 0; i < kMembers; ++i) {
            Toggle(i, round);
            if (rebuild)
                model.Fill(kNow);
            else
                model.Update(ids[i], kNow);
        }
        benchmark::DoNotOptimize(model.Categories().size());
    }
}

}  // namespace

int main(int argc, char** argv) {
    FrameRootCreate();
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("fill/ours", FillOurs);
    benchmark::RegisterBenchmark("fill/std", FillStd);
    benchmark::RegisterBenchmark("updates/ours", [](benchmark::State& s) { Updates(s, false); });
    benchmark::RegisterBenchmark("updates/rebuild", [](benchmark::State& s) { Updates(s, true); });
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("fill/ours", "fill/std");
    reporter.PrintSpeedRatio("updates/ours", "updates/rebuild");
    benchmark::Shutdown();
    return 0;
}
