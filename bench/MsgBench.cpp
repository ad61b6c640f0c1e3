// Messages per second through the connection: encode, RC4 on the way out,
// RC4 and decode at the realm's end, beside a memcpy of the same messages.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Net/Msg/MsgConn.h"
#include "Net/Msg/MsgKey.h"
#include "Tools/TestRealm/TestRealm.h"
#include "Tools/TestRealm/TestRealmTables.h"
#include "bench/BenchRatio.h"

namespace {

// A client connection and a realm session run in one thread, with no socket between them. The
// handshake is passed across by hand first: the client's opening bytes collect in Feed, the
// session reads them, and its answer is taken from a pipe and given to the connection. After that
// Feed points at the session, so each write is received inside the send or flush that caused it,
// and the timed loop covers both ends.
constexpr unsigned kMessages = 256;

int Accept(const void*, void*) {
    return 1;
}

// Hands every written buffer straight to the realm's session.
class Feed final : public MsgTransport {
public:
    // The session does not exist for the connection yet while it opens, so those bytes are kept in
    // order in pending.
    void Write(const void* data, unsigned bytes) override {
        if (session)
            session->Recv(data, bytes);
        else
            pending.insert(pending.end(), (const uint8_t*)data, (const uint8_t*)data + bytes);
    }
    // Not owned; null until the handshake is done.
    TestRealmSession* session = nullptr;
    std::vector<uint8_t> pending;
};

std::vector<TestAllMsg> Messages() {
    std::vector<TestAllMsg> msgs(kMessages);
    for (unsigned k = 0; k < kMessages; ++k)
        TestAllFill(&msgs[k], k, TEST_MSG_ALL);
    return msgs;
}

void BM_MsgEncodeRc4Decode(benchmark::State& state) {
    TestRealmRegister(Accept);
    Feed up;
    TestRealmPipe down;
    TestRealmSession session(&down, TEST_REALM_PROTOCOL);
    unsigned bytes;
    // Fills in bytes as well, which MsgConnOpen needs with the pointer.
    const void* params = MsgChannelGetKeyParams(&bytes);
    MsgConn* conn = MsgConnOpen(&up, TEST_REALM_PROTOCOL, nullptr, bytes, params, 0, nullptr);
    // These steps depend on their order: the session must read the opening bytes before there is
    // an answer to take, and the connection must get that answer before messages are sent.
    session.Recv(up.pending.data(), (unsigned)up.pending.size());
    std::vector<uint8_t> answer = down.Take();
    MsgConnRecv(conn, answer.data(), (unsigned)answer.size(), nullptr);
    up.session = &session;
    std::vector<TestAllMsg> msgs = Messages();
    for (auto _ : state) {
        for (const TestAllMsg& msg : msgs)
            MsgConnSend(conn, sizeof(msg), &msg);
        // Pushes out what is still buffered, so that all 256 messages are handed over within the
        // iteration that sent them.
        MsgConnFlush(conn);
        // Emptied each time, or the decoded messages would pile up over the iterations.
        session.received.clear();
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
    // Closed while up and session, which it writes to, are still in scope.
    MsgConnClose(conn);
}

void BM_MemcpyMessages(benchmark::State& state) {
    std::vector<TestAllMsg> msgs = Messages();
    std::vector<TestAllMsg> copy(kMessages);
    for (auto _ : state) {
        for (unsigned k = 0; k < kMessages; ++k)
            memcpy(&copy[k], &msgs[k], sizeof(TestAllMsg));
        benchmark::DoNotOptimize(copy.data());
        // Makes the compiler treat the copies as read, so the memcpy calls cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}

BENCHMARK(BM_MsgEncodeRc4Decode);
BENCHMARK(BM_MemcpyMessages);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_MsgEncodeRc4Decode", "BM_MemcpyMessages");
    benchmark::Shutdown();
    return 0;
}
