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
#include "Engine/Text/Text.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharProto.h"
#include "Game/Char/GameProto.h"
#include "Game/Net/Cli/GcAuthDefs.h"
#include "Game/Net/Cli/GcGameDefs.h"
#include "Game/Net/Cli/GcProtoSample.h"
#include "Net/Msg/MsgConn.h"
#include "Net/Msg/MsgKey.h"

namespace {

struct Stream {
    std::vector<uint8_t> bytes;
    unsigned messages = 0;
};

void Setup() {
    static bool done = false;
    if (done)
        return;
    done = true;
    std::vector<const GcProtoModule*> modules{GcGameControlModule(), GcGameClientInfoModule()};
    unsigned count;
    const GcProtoModule* const* list = GameProtoModules(&count);
    modules.insert(modules.end(), list, list + count);
    GcProtoRegister(modules.data(), unsigned(modules.size()));
}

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

void PutPiece(Stream* s, const std::u16string& text) {
    s->bytes.push_back(0x5c);
    s->bytes.push_back(0);
    s->bytes.push_back(uint8_t(text.size()));
    s->bytes.push_back(uint8_t(text.size() >> 8));
    for (char16_t c : text) {
        s->bytes.push_back(uint8_t(c));
        s->bytes.push_back(uint8_t(c >> 8));
    }
    ++s->messages;
}

// 1000 chat lines of about 150 units from players 1..8 on channel 3.
const Stream& ChatStream() {
    static Stream s;
    if (s.messages)
        return s;
    std::u16string line{char16_t(0x101), char16_t(0x107)};
    for (unsigned i = 0; i < 147; ++i)
        line += char16_t(u'a' + i % 26);
    line += char16_t(1);
    for (unsigned k = 0; k < 1000; ++k) {
        PutPiece(&s, line.substr(0, 100));
        PutPiece(&s, line.substr(100));
        const uint8_t deliver[] = {0x5d, 0, uint8_t(1 + k % 8), 0, 3};
        s.bytes.insert(s.bytes.end(), deliver, deliver + sizeof(deliver));
        ++s.messages;
    }
    return s;
}

MsgConn* Open() {
    unsigned paramBytes;
    const void* params = MsgChannelGetKeyParams(&paramBytes);
    static const uint8_t seed[20] = {1};
    return MsgConnOpen(nullptr, GC_PROTOCOL_GAME, nullptr, paramBytes, params, sizeof(seed), seed);
}

void RunDispatch(benchmark::State& state, const Stream& s) {
    MsgConn* conn = Open();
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
    Setup();
    RunDispatch(state, RowStream());
}

void BM_CharRowsMemcpy(benchmark::State& state) {
    RunMemcpy(state, RowStream());
}

void BM_ChatDelivery(benchmark::State& state) {
    Setup();
    CharCliStart();
    const uint32_t data[4] = {1, 0, 0, 0};
    for (uint32_t player = 1; player <= 8; ++player)
        CharCliPlayerSet(player, player, data, u"Speaker");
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
