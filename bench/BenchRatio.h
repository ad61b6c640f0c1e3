// A console reporter that keeps each run's time so that a benchmark program
// can print, after the run, how fast our code is beside its peer on the same
// input: "speed ours/peer" above 1 means ours is faster.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class BenchRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // Compares "<ours>/<arg>" with "<peer>/<arg>" (or the bare names when arg
    // is empty).
    void PrintSpeedRatio(const std::string& ours, const std::string& peer, const std::string& arg = "") {
        std::string a = arg.empty() ? ours : ours + "/" + arg;
        std::string b = arg.empty() ? peer : peer + "/" + arg;
        if (m_times.count(a) && m_times.count(b) && m_times[a] > 0)
            printf("speed %s / %s%s%s: %.2f\n", ours.c_str(), peer.c_str(), arg.empty() ? "" : " at ",
                   arg.c_str(), m_times[b] / m_times[a]);
    }

    // How much slower "<name>/<large>" runs per iteration than
    // "<name>/<small>": 1 means the time does not grow with the argument.
    void PrintGrowth(const std::string& name, const std::string& small, const std::string& large) {
        const std::string a = name + "/" + small, b = name + "/" + large;
        if (m_times.count(a) && m_times.count(b) && m_times[a] > 0)
            printf("growth %s from %s to %s: %.2f\n", name.c_str(), small.c_str(), large.c_str(), m_times[b] / m_times[a]);
    }

    // Every run's adjusted real time by name, and a time taken elsewhere
    // (another process's run) to compare with.
    const std::map<std::string, double>& Times() const { return m_times; }
    void SetTime(const std::string& name, double time) { m_times[name] = time; }

private:
    std::map<std::string, double> m_times;
};
