// Character messages of a busy scene dispatched per second, with the
// allocations each message costs: 40 agents that take events (some with a
// source), value events, pool updates, scale changes and now and then a
// status, with a chat line in every frame; once through the client's
// decoder, the character dispatcher and the character client's handlers,
// and once through a plain switch over the same bytes that keeps the same
// facts in flat arrays (the peer). Agent movement is not a character
// message: it belongs to the agents' own protocol.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "CharBench.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharProto.h"

// Every allocation of the program is counted: the client's heap and the
// standard containers both end in malloc.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
}
namespace {
std::atomic<uint64_t> s_allocations{0};
}
extern "C" void* malloc(size_t bytes) {
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(bytes);
}
extern "C" void* calloc(size_t count, size_t bytes) {
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, bytes);
}
extern "C" void* realloc(void* block, size_t bytes) {
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(block, bytes);
}

namespace {

constexpr uint32_t AGENTS = 40;
constexpr uint32_t FRAMES = 100;

using Stream = CharBenchStream;

void Put32(Stream* s, uint32_t v) {
    CharBenchPut16(s, v);
    CharBenchPut16(s, v >> 16);
}

void PutF(Stream* s, float f) {
    uint32_t v;
    memcpy(&v, &f, 4);
    Put32(s, v);
}

void Msg(Stream* s, uint32_t id, std::initializer_list<uint32_t> words) {
    CharBenchPut16(s, id);
    for (uint32_t w : words)
        Put32(s, w);
    ++s->messages;
}

const Stream& SceneStream() {
    static Stream s;
    if (s.messages)
        return s;
    const std::u16string line = CharBenchChatLine(60);
    for (uint32_t frame = 0; frame < FRAMES; ++frame) {
        for (uint32_t a = 1; a <= AGENTS; ++a) {
            Msg(&s, 0x9e, {20, a, frame});                       // an event
            Msg(&s, 0x9f, {4, a, 1 + (a + frame) % AGENTS, 0});  // one with a source
            CharBenchPut16(&s, 0xa1);                            // a value event
            Put32(&s, 16);
            Put32(&s, a);
            PutF(&s, frame & 1 ? 0.05f : -0.05f);
            ++s.messages;
            CharBenchPut16(&s, 0x9c);  // the pool
            Put32(&s, a);
            PutF(&s, 0.5f);
            PutF(&s, 0.01f);
            ++s.messages;
            if ((a + frame) % 10 == 0)
                Msg(&s, 0xef, {a, frame & 2 ? 0x10u : 0u});
            if ((a + frame) % 8 == 0)
                Msg(&s, 0x99, {a, 0x64000000});
        }
        CharBenchPutPiece(&s, line.substr(0, 40));
        CharBenchPutPiece(&s, line.substr(40));
        CharBenchPutDelivery(&s, 1 + frame % 8, 3);
    }
    return s;
}

void Report(benchmark::State& state, const Stream& s, uint64_t allocations) {
    state.SetItemsProcessed(state.iterations() * s.messages);
    state.counters["allocs/msg"] =
        state.iterations() ? double(allocations) / double(state.iterations() * s.messages) : 0.0;
}

void BM_CharSceneDispatch(benchmark::State& state) {
    CharBenchRegisterModules();
    CharBenchStartClient();
    const Stream& s = SceneStream();
    MsgConn* conn = CharBenchOpen();
    // One pass first: the tables reach their size.
    MsgConnDispatchPlain(conn, s.bytes.data(), unsigned(s.bytes.size()), nullptr);
    TextRecycleBuffers();
    const uint64_t before = s_allocations.load();
    for (auto _ : state) {
        if (!MsgConnDispatchPlain(conn, s.bytes.data(), unsigned(s.bytes.size()), nullptr)) {
            state.SkipWithError("the stream did not decode");
            break;
        }
        TextRecycleBuffers();
    }
    Report(state, s, s_allocations.load() - before);
    MsgConnClose(conn);
    CharCliStop();
}

// The peer: a switch on the id over the same bytes, keeping each agent's
// facts in flat arrays and the chat text in a fixed buffer.
struct PeerAgent {
    uint32_t lastEvent, source, status, scale;
    float pool, fraction, rate;
};

struct Peer {
    PeerAgent agents[256] = {};
    char16_t chat[4096];
    unsigned chatUnits = 0;
    unsigned lines = 0;
};

uint32_t Get16(const uint8_t*& p) {
    const uint32_t v = p[0] | p[1] << 8;
    p += 2;
    return v;
}

uint32_t Get32(const uint8_t*& p) {
    const uint32_t v = Get16(p);
    return v | Get16(p) << 16;
}

float GetF(const uint8_t*& p) {
    const uint32_t v = Get32(p);
    float f;
    memcpy(&f, &v, 4);
    return f;
}

void PeerDispatch(Peer* peer, const uint8_t* p, const uint8_t* end) {
    while (p < end) {
        const uint32_t id = Get16(p);
        switch (id) {
            case 0x9e: {
                Get32(p);
                const uint32_t a = Get32(p) & 255;
                peer->agents[a].lastEvent = Get32(p);
                break;
            }
            case 0x9f: {
                Get32(p);
                const uint32_t a = Get32(p) & 255;
                peer->agents[a].source = Get32(p);
                peer->agents[a].lastEvent = Get32(p);
                break;
            }
            case 0xa1: {
                Get32(p);
                const uint32_t a = Get32(p) & 255;
                float& pool = peer->agents[a].pool;
                pool = std::min(1.0f, std::max(0.0f, pool + GetF(p)));
                break;
            }
            case 0x9c: {
                const uint32_t a = Get32(p) & 255;
                peer->agents[a].fraction = GetF(p);
                peer->agents[a].rate = GetF(p);
                break;
            }
            case 0xef: {
                const uint32_t a = Get32(p) & 255;
                peer->agents[a].status = Get32(p);
                break;
            }
            case 0x99: {
                const uint32_t a = Get32(p) & 255;
                peer->agents[a].scale = Get32(p);
                break;
            }
            case 0x5c: {
                const uint32_t units = Get16(p);
                if (peer->chatUnits + units < 4096)
                    memcpy(peer->chat + peer->chatUnits, p, 2 * units);
                peer->chatUnits += units;
                p += 2 * units;
                break;
            }
            case 0x5d:
                Get16(p);
                ++p;
                peer->chatUnits = 0;
                ++peer->lines;
                break;
            default:
                return;
        }
    }
}

void BM_CharScenePeerSwitch(benchmark::State& state) {
    const Stream& s = SceneStream();
    Peer peer;
    const uint64_t before = s_allocations.load();
    for (auto _ : state) {
        PeerDispatch(&peer, s.bytes.data(), s.bytes.data() + s.bytes.size());
        benchmark::DoNotOptimize(peer);
    }
    Report(state, s, s_allocations.load() - before);
}

BENCHMARK(BM_CharSceneDispatch);
BENCHMARK(BM_CharScenePeerSwitch);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_CharSceneDispatch", "BM_CharScenePeerSwitch");
    benchmark::Shutdown();
    return 0;
}
