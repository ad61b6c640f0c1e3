// The event system against simple peers in one run.
//
// Queue: put and drain of small records through EvtQueue vs a std::deque of
// byte vectors behind a std::mutex ("Queue/hm" and "Queue/std").
//
// Pacing: the live context at 60 frames per second through the I/O workers
// ("Pacing/hm") vs a thread that paces the same frames by yielding while more
// than 250 us remain and spinning for the rest ("Pacing/yield"). Each reports
// the median frame interval in ms (target 16.667) and the CPU used while
// waiting, as a share of one core; the last lines print both and their ratio.
#include "Engine/Event/Event.h"
#include "Engine/Event/EvtQueue.h"

#include "Base/Os/ExeTime.h"
#include "Base/Os/Io.h"
#include "bench/BenchGl.h"

#include <benchmark/benchmark.h>

#include <sched.h>
#include <time.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Shared by the benchmarks, the reporter and main: the pacing cases write their medians and CPU
// shares here under short keys, the reporter adds each run's time under the run's name, and main
// looks both up for the closing lines.
std::map<std::string, double> s_results;

// Queue --------------------------------------------------------------------------

constexpr unsigned kRecordsPerFrame = 64;
constexpr uint32_t kRecordBytes = 24;

// One iteration is a whole frame: 64 puts, then a reader that is attached, drained and ended. The
// reader is attached after the puts, so the drain covers records that were already queued.
void QueueHm(benchmark::State& state) {
    EvtQueue queue;
    uint8_t payload[kRecordBytes] = {1, 2, 3};
    uint64_t sum = 0;
    for (auto _ : state) {
        for (unsigned i = 0; i < kRecordsPerFrame; ++i)
            EvtQueuePut(&queue, 36, kRecordBytes, payload, 0, nullptr);
        EvtReader reader;
        EvtReaderAttach(&reader, &queue);
        EvtRecord record;
        // Each record's data is read before the next call and before the reader ends. Every
        // payload has 2 at index 1, so a full frame adds 128 to the sum; the read makes the drain
        // touch the bytes.
        while (EvtReaderNext(&reader, &record))
            sum += static_cast<const uint8_t*>(record.data)[1];
        EvtReaderEnd(&reader);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecordsPerFrame);
}

// The peer does the same work per frame, with a lock and a byte vector for each put. No second
// thread competes for the mutex, so its cost here is that of an uncontended lock.
void QueueStd(benchmark::State& state) {
    std::mutex mutex;
    std::deque<std::vector<uint8_t>> queue;
    uint8_t payload[kRecordBytes] = {1, 2, 3};
    uint64_t sum = 0;
    for (auto _ : state) {
        for (unsigned i = 0; i < kRecordsPerFrame; ++i) {
            std::lock_guard<std::mutex> lock(mutex);
            queue.emplace_back(payload, payload + kRecordBytes);
        }
        // Declared inside the loop, so freeing the frame's records is part of the measured time.
        // It starts empty, which means the swap also leaves the queue empty for the next frame.
        std::deque<std::vector<uint8_t>> taken;
        {
            std::lock_guard<std::mutex> lock(mutex);
            taken.swap(queue);
        }
        // The records are read outside the lock, which was held only for the swap.
        for (const auto& record : taken)
            sum += record[1];
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecordsPerFrame);
}

// Pacing -------------------------------------------------------------------------

constexpr unsigned kFrames = 180;
// Integer division gives 16,666 us, a fraction below the exact period.
constexpr uint64_t kPeriodUs = 1000000 / 60;
// Global because the tick handler is a plain function that captures nothing. PacingHm clears it
// before each run and reads it after IoRun returns.
std::vector<uint64_t> s_frameTicks;

// Works on gaps between neighbouring ticks, so 180 ticks give 179 intervals and the median is the
// sorted entry 89. With no tick or a single one there is no interval and the result is 0.
double MedianIntervalMs(const std::vector<uint64_t>& ticks) {
    std::vector<double> intervals;
    for (size_t i = 1; i < ticks.size(); ++i)
        intervals.push_back(double(ticks[i] - ticks[i - 1]) * 1000.0 / double(OsGetTicksFrequency()));
    std::sort(intervals.begin(), intervals.end());
    return intervals.empty() ? 0.0 : intervals[intervals.size() / 2];
}

// Records the time of each frame and ends the context at the 180th, about three seconds in at 60
// Hz. That end is what lets IoRun return in PacingHm.
void PacedTick(const EventInfo&, const void*) {
    s_frameTicks.push_back(OsGetTicks());
    if (s_frameTicks.size() == kFrames)
        EventContextEnd();
}

void PacedStart(const EventInfo&, const void*) {
    EventAddHandler(EVENT_TICK, PacedTick, 0);
    EventSetRate(60);
}

void PacingHm(benchmark::State& state) {
    for (auto _ : state) {
        s_frameTicks.clear();
        // Room for every frame up front, so no tick pays for a reallocation.
        s_frameTicks.reserve(kFrames);
        EventContextCreateLive(PacedStart, nullptr, 0);
        const double cpuBefore = BenchProcessCpuSeconds();
        const uint64_t wallBefore = OsGetTicks();
        IoRun();
        const double wall = double(OsGetTicks() - wallBefore) / double(OsGetTicksFrequency());
        // Process CPU time over wall time: 0.03 s of CPU in a 3 s run gives 0.01 of a core. The
        // I/O workers' time counts too, as the whole process is measured.
        const double share = (BenchProcessCpuSeconds() - cpuBefore) / wall;
        const double median = MedianIntervalMs(s_frameTicks);
        state.counters["median_ms"] = median;
        state.counters["cpu_share"] = share;
        s_results["hm_median"] = median;
        s_results["hm_cpu"] = share;
    }
}

void PacingYield(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<uint64_t> ticks;
        double share = 0;
        // The loop has a thread of its own so that the thread CPU clock covers the pacing alone;
        // the clock is therefore read inside the lambda. ticks and share are captured by reference
        // and read only after the join.
        std::thread pacer([&] {
            const double cpuBefore = BenchThreadCpuSeconds();
            const uint64_t wallBefore = OsGetTicks();
            uint64_t last = OsGetTicks();
            auto usSince = [](uint64_t start) {
                return (OsGetTicks() - start) * 1000000 / OsGetTicksFrequency();
            };
            while (ticks.size() < kFrames) {
                // At 16,400 us since the last tick the sum is 16,650, so the thread yields again;
                // at 16,420 it is 16,670 and the spin below takes over for the remaining 246 us.
                if (usSince(last) + 250 < kPeriodUs) {
                    sched_yield();
                    continue;
                }
                while (usSince(last) < kPeriodUs) {
                }
                // The next period counts from the time actually reached, so an overshoot lengthens
                // this interval and is not made up in the next.
                last = OsGetTicks();
                ticks.push_back(last);
            }
            const double wall = double(OsGetTicks() - wallBefore) / double(OsGetTicksFrequency());
            share = (BenchThreadCpuSeconds() - cpuBefore) / wall;
        });
        pacer.join();
        const double median = MedianIntervalMs(ticks);
        state.counters["median_ms"] = median;
        state.counters["cpu_share"] = share;
        s_results["yield_median"] = median;
        s_results["yield_cpu"] = share;
    }
}

BENCHMARK(QueueHm)->Name("Queue/hm");
BENCHMARK(QueueStd)->Name("Queue/std");
// One iteration already holds 180 paced frames, so the count is fixed at one and not left to the
// library to raise.
BENCHMARK(PacingHm)->Name("Pacing/hm")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PacingYield)->Name("Pacing/yield")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps the time of each queue case for the ratio line.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            s_results[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark filter can leave a case out. The count checks keep operator[] from inserting a
    // zero for it and printing a meaningless ratio.
    if (s_results.count("Queue/hm") && s_results.count("Queue/std"))
        printf("Queue put+drain time hm / std: %.2f\n", s_results["Queue/hm"] / s_results["Queue/std"]);
    if (s_results.count("hm_median") && s_results.count("yield_median")) {
        printf("Pacing at 60 Hz: median interval hm %.3f ms, yield %.3f ms (target 16.667)\n",
               s_results["hm_median"], s_results["yield_median"]);
        printf(
            "Pacing CPU share of one core: hm %.3f (whole process), yield %.3f (pacing thread); hm / yield "
            "%.3f\n",
            s_results["hm_cpu"], s_results["yield_cpu"], s_results["hm_cpu"] / s_results["yield_cpu"]);
    }
    benchmark::Shutdown();
    return 0;
}
