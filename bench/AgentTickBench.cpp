// The agent simulation's frame step with many movers on an open field
// (contacts and slides included) beside a naive per-frame pass that moves
// every agent and tests every pair for contact. Each frame both run 16 ms
// of game time: ours in AgentTick, which moves the predicted copies along
// the server's history and runs their contacts and slides, the peer by
// stepping every agent and comparing all pairs. Only AgentTick is timed:
// the frame's server messages (a few new orders and the time message that
// advances the synchronised world) are the input it works on, sent outside
// the measured time. Reports the walkable distances the tracker asked per
// tick, the time ratio after the run, and a digest of both worlds' agents
// at the end of each run of ours: a faster tick must leave it unchanged.
#include "bench/BenchRatio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cmath>
#include <initializer_list>
#include <map>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Base/Rtl/Prop.h"
#include "Engine/Agent/AgAgent.h"
#include "Engine/Agent/AgContext.h"
#include "Engine/Agent/AgMsg.h"
#include "Engine/Agent/AgPath.h"
#include "Engine/Agent/Agent.h"

namespace {

constexpr float SIDE = 60000;
constexpr uint32_t FRAME_MS = 16;
constexpr int TICK_FRAMES = 3000;  // measured frames of each run of ours

uint32_t Bits(float f) {
    uint32_t u;
    memcpy(&u, &f, 4);
    return u;
}

void Send(std::initializer_list<uint32_t> words) {
    uint32_t buffer[32] = {};
    std::copy(words.begin(), words.end(), buffer);
    AgentProtoDispatch(buffer);
}

void Factory(AgentId, uint32_t, uint32_t, AgentFactoryOut* out) {
    out->notify = [](const AgentNotifyArgs&) {};
}

// A world of movers in its own property context.
class World {
public:
    explicit World(unsigned count) : m_random(7) {
        m_previous = PropContextGet();
        m_context = PropContextCreate(0);
        PropContextSet(m_context);
        AgentRegisterDef(1, Factory);
        AgentSetWorldDims(AgentRect{0, 0, SIDE, SIDE});
        Send({MSG_AGENT_TIME_SET, 1000});
        const float extent = std::sqrt(float(count)) * 400;  // about 400 units between agents
        m_extent = std::min(extent, SIDE);
        for (AgentId id = 1; id <= count; ++id) {
            AgentMsgAdd add;
            add.agent = id;
            add.agentDef = 1;
            add.flags = AGENT_FLAG_COLLIDE;
            add.pos[0] = Coord();
            add.pos[1] = Coord();
            add.maxSpeed = 150;
            add.boundingRadius = 20;
            AgentProtoDispatch(&add);
            m_ids.push_back(id);
        }
        // Every agent is a mover from the start, as every agent of the
        // naive pass is.
        for (AgentId id : m_ids)
            Order(id);
    }
    ~World() {
        AgentClear(true);
        PropContextSet(m_previous);
        PropContextDestroy(m_context);
    }
    // A frame's server messages: new orders for a few agents, then the
    // server's time.
    void Messages() {
        for (int i = 0; i < 4 && !m_ids.empty(); ++i)
            Order(m_ids[m_random() % m_ids.size()]);
        Send({MSG_AGENT_TIME_ADVANCE, FRAME_MS});
    }
    // One frame: the messages, then the tick.
    void Frame() {
        Messages();
        AgentTick(FRAME_MS);
    }

private:
    // The server's move order to a random point: the move speed, then the move.
    void Order(AgentId id) {
        Send({MSG_AGENT_MOVE_SPEED, id, Bits(1.0f), 1});
        Send({MSG_AGENT_MOVE, id, Bits(Coord()), Bits(Coord()), 0, AGENT_PLANE_KEEP});
    }
    float Coord() { return std::uniform_real_distribution<float>(100, m_extent - 100)(m_random); }

    PropContext* m_previous;
    PropContext* m_context;
    std::mt19937 m_random;
    float m_extent = SIDE;
    std::vector<AgentId> m_ids;
};

// The end state of each run of ours by mover count, printed after the run.
std::map<unsigned, uint64_t> s_digests;

// FNV-1a over both worlds' points, velocities and event times of agents
// 1..count, as the crowd test of the proximity checks takes them.
uint64_t StateDigest(unsigned count) {
    uint64_t digest = 1469598103934665603ull;
    auto mix = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            digest ^= (v >> (8 * i)) & 0xff;
            digest *= 1099511628211ull;
        }
    };
    for (unsigned world : {WORLD_SYNC, WORLD_ASYNC})
        for (AgentId id = 1; id <= count; ++id) {
            const AgAgent* a = AgFind(world, id);
            if (!a) {
                mix(0);
                continue;
            }
            mix(Bits(a->GetPoint().x));
            mix(Bits(a->GetPoint().y));
            mix(Bits(a->GetVelocity().x));
            mix(Bits(a->GetVelocity().y));
            mix(a->GetStopTime());
            mix(a->GetRadiusEventTime());
            mix(a->GetMapEventTime());
        }
    return digest;
}

void BM_AgentTick(benchmark::State& state) {
    World world(unsigned(state.range(0)));
    // Let every agent get under way first.
    for (int i = 0; i < 200; ++i)
        world.Frame();
    AgentPathResetCounts();
    uint64_t frames = 0;
    for (auto _ : state) {
        world.Messages();
        const auto start = std::chrono::steady_clock::now();
        AgentTick(FRAME_MS);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        ++frames;
    }
    s_digests[unsigned(state.range(0))] = StateDigest(unsigned(state.range(0)));
    state.counters["searches_per_tick"] = double(AgentPathDistanceCount()) / double(frames ? frames : 1);
}

// The naive pass: every agent moved every frame, every pair compared.
struct NaiveAgent {
    float x, y, vx, vy, tx, ty, r;
};

void BM_NaivePairs(benchmark::State& state) {
    const unsigned count = unsigned(state.range(0));
    std::mt19937 random(7);
    const float extent = std::min(std::sqrt(float(count)) * 400, SIDE);
    std::uniform_real_distribution<float> coord(100, extent - 100);
    std::vector<NaiveAgent> agents(count);
    auto head = [&](NaiveAgent& a) {
        a.tx = coord(random);
        a.ty = coord(random);
        const float dx = a.tx - a.x;
        const float dy = a.ty - a.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        a.vx = d > 0 ? dx / d * 150 : 0;
        a.vy = d > 0 ? dy / d * 150 : 0;
    };
    for (NaiveAgent& a : agents) {
        a.x = coord(random);
        a.y = coord(random);
        a.r = 20;
        head(a);
    }
    const float dt = FRAME_MS * 0.001f;
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i)
            head(agents[random() % count]);
        for (NaiveAgent& a : agents) {
            a.x += a.vx * dt;
            a.y += a.vy * dt;
        }
        unsigned contacts = 0;
        for (unsigned i = 0; i < count; ++i)
            for (unsigned j = i + 1; j < count; ++j) {
                const float dx = agents[j].x - agents[i].x;
                const float dy = agents[j].y - agents[i].y;
                const float r = agents[i].r + agents[j].r + 56;
                if (dx * dx + dy * dy < r * r) {
                    agents[i].vx = agents[i].vy = 0;
                    ++contacts;
                }
            }
        benchmark::DoNotOptimize(contacts);
    }
}

// The crowd's jams grow as the run goes on, so every run measures the same
// frames (a run of its own choosing would make a faster tick measure a
// later, busier crowd). The time is the tick's alone, taken around each
// AgentTick (the CPU column also holds the messages sent between ticks).
BENCHMARK(BM_AgentTick)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(TICK_FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NaivePairs)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const std::string arg : {"100", "1000", "5000"}) {
        // Our runs' names carry their fixed frame count and the manual time.
        const std::string name =
            "BM_AgentTick/" + arg + "/iterations:" + std::to_string(TICK_FRAMES) + "/manual_time";
        const auto ours = reporter.Times().find(name);
        if (ours != reporter.Times().end())
            reporter.SetTime("BM_AgentTick/" + arg, ours->second);
        reporter.PrintSpeedRatio("BM_AgentTick", "BM_NaivePairs", arg);
    }
    for (const auto& [count, digest] : s_digests)
        printf("BM_AgentTick/%u end state digest: %016" PRIx64 "\n", count, digest);
    benchmark::Shutdown();
    return 0;
}
