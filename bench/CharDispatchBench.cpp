// Character-protocol messages decoded and dispatched per second: a stream of
// every receive row of the character module (at its shortest and at its
// longest) through the client's decoder and the character dispatcher, and a
// stream of chat lines (two pieces and a delivery each) through the chat
// delivery, each beside a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "CharBench.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharProto.h"
#include "Game/Net/Cli/GcProtoSample.h"

namespace {

using Stream = CharBenchStream;

bool IsChatOrPlayer(uint32_t id) {
    return (id >= 0x57 && id <= 0x60) || id == 0xae;
}

// Every receive row but those the chat stream covers, repeated.
const Stream& RowStream() {
    static Stream s;
    if (s.messages)
        return s;
    unsigned words;
    const uint32_t* stream = CharProtoRecvStream(&words);
    std::vector<GcProtoStreamRow> rows(CHAR_PROTO_RECV_ROWS);
    GcProtoSplitStream(stream, words, rows.data(), CHAR_PROTO_RECV_ROWS);
    for (unsigned round = 0; round < 8; ++round)
        for (const GcProtoStreamRow& row : rows) {
            if (IsChatOrPlayer(row.def[0]))
                continue;
            std::vector<uint8_t> msg, wire;
            GcProtoSample(row.def, row.count, round & 1 ? GC_SAMPLE_FULL : GC_SAMPLE_SHORT, round, false, &msg,
                          &wire);
            s.bytes.insert(s.bytes.end(), wire.begin(), wire.end());
            ++s.messages;
        }
    return s;
}

// 1000 chat lines of about 150 units from players 1..8 on channel 3.
const Stream& ChatStream() {
    static Stream s;
    if (s.messages)
        return s;
    const std::u16string line = CharBenchChatLine(147);
    for (unsigned k = 0; k < 1000; ++k) {
        CharBenchPutPiece(&s, line.substr(0, 100));
        CharBenchPutPiece(&s, line.substr(100));
        CharBenchPutDelivery(&s, 1 + k % 8, 3);
    }
    return s;
}

void RunDispatch(benchmark::State& state, const Stream& s) {
    MsgConn* conn = CharBenchOpen();
    for (auto _ : state) {
        if (!MsgConnDispatchPlain(conn, s.bytes.data(), unsigned(s.bytes.size()), nullptr)) {
            state.SkipWithError("the stream did not decode");
            break;
        }
        // As the frame loop does: the texts made while delivering go back.
        TextRecycleBuffers();
    }
    state.SetItemsProcessed(state.iterations() * s.messages);
    state.SetBytesProcessed(state.iterations() * s.bytes.size());
    MsgConnClose(conn);
}

void RunMemcpy(benchmark::State& state, const Stream& s) {
    std::vector<uint8_t> copy(s.bytes.size());
    for (auto _ : state) {
        memcpy(copy.data(), s.bytes.data(), s.bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * s.messages);
    state.SetBytesProcessed(state.iterations() * s.bytes.size());
}

void BM_CharRowsDispatch(benchmark::State& state) {
    CharBenchRegisterModules();
    RunDispatch(state, RowStream());
}

void BM_CharRowsMemcpy(benchmark::State& state) {
    RunMemcpy(state, RowStream());
}

void BM_ChatDelivery(benchmark::State& state) {
    CharBenchRegisterModules();
    CharBenchStartClient();
    RunDispatch(state, ChatStream());
    CharCliStop();
}

void BM_ChatMemcpy(benchmark::State& state) {
    RunMemcpy(state, ChatStream());
}

BENCHMARK(BM_CharRowsDispatch);
BENCHMARK(BM_CharRowsMemcpy);
BENCHMARK(BM_ChatDelivery);
BENCHMARK(BM_ChatMemcpy);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_CharRowsDispatch", "BM_CharRowsMemcpy");
    reporter.PrintSpeedRatio("BM_ChatDelivery", "BM_ChatMemcpy");
    benchmark::Shutdown();
    return 0;
}
