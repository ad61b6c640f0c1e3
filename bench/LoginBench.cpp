// Logins per second against the local realm: connect, key agreement, hello,
// session, token login and the character list, over loopback, one after
// another on the game thread; beside it the key agreement alone (the client's
// two modular powers and the realm's one), so the run shows how much of a
// login the key agreement takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "Base/Os/Io.h"
#include "Engine/Event/Event.h"
#include "Engine/Event/EvtContext.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Net/Cli/GcAuthCmd.h"
#include "Game/Net/Cli/GcAuthDefs.h"
#include "Game/Net/Cli/GcConn.h"
#include "Net/Msg/MsgConn.h"
#include "Net/Msg/MsgKey.h"
#include "Tools/TestRealm/TestAuthAccounts.h"
#include "Tools/TestRealm/TestAuthSrv.h"
#include "Tools/TestRealm/TestRealm.h"
#include "bench/BenchRatio.h"

namespace {

constexpr unsigned kLogins = 40;

struct LoginRun {
    TestRealmAccounts* accounts;
    const TestRealmAccount* account;
    GcNetConfig config;
    unsigned done = 0;
    unsigned failed = 0;
    bool waitingClose = false;
    std::chrono::steady_clock::time_point start, end;
};
LoginRun* s_run;

void StartLogin() {
    uint8_t token[16];
    s_run->accounts->IssueToken(s_run->account, token);
    NetGameClientTokenLogin(s_run->account->userId, token);
}

void OnMessage(const EventInfo&, const void* data) {
    EventMsgHdr hdr;
    memcpy(&hdr, data, sizeof(hdr));
    if (hdr.code != NET_EVENT_LOGIN_STATE || hdr.bytes != 4)
        return;
    uint32_t state;
    memcpy(&state, static_cast<const uint8_t*>(data) + sizeof(hdr), 4);
    if (!s_run->waitingClose) {
        // The login and its character list are in: count it, then drop the
        // connection so the next login connects afresh.
        ++s_run->done;
        if (!state)
            ++s_run->failed;
        s_run->waitingClose = true;
        GcConnCloseKind(GC_PROTOCOL_AUTH);
        return;
    }
    s_run->waitingClose = false;
    if (s_run->done == kLogins) {
        s_run->end = std::chrono::steady_clock::now();
        GcNetShutdown();
        EventContextEnd();
        return;
    }
    StartLogin();
}

void OnStart(const EventInfo&, const void*) {
    EventAddHandler(EVENT_APP_MSG, OnMessage, 0);
    GcNetInit(s_run->config);
    s_run->start = std::chrono::steady_clock::now();
    StartLogin();
}

void BM_LoginLoopback(benchmark::State& state) {
    TestRealmAccounts accounts;
    accounts.LoadText(TestRealmAccountLine(u"bench@example.com", u"bench-password", "Bench") +
                      "character Bench Aria Swift\ncharacter Bench Borin Oak\n");
    TestAuthServer* server = TestAuthServerStart(0, &accounts);
    const std::string addr = "127.0.0.1:" + std::to_string(TestAuthServerGetPort(server));
    const std::u16string addrText(addr.begin(), addr.end());
    double seconds = 0;
    unsigned logins = 0, failed = 0;
    for (auto _ : state) {
        LoginRun run;
        run.accounts = &accounts;
        run.account = accounts.CheckPassword(u"bench@example.com", u"bench-password");
        run.config.authServer = addrText.c_str();
        s_run = &run;
        EvtResetQuitForTests();
        EventSetRate(0);
        EventContextCreateLive(OnStart, nullptr, 0);
        IoRun();
        seconds += std::chrono::duration<double>(run.end - run.start).count();
        logins += run.done;
        failed += run.failed;
        state.SetIterationTime(std::chrono::duration<double>(run.end - run.start).count() / kLogins);
    }
    state.counters["logins_per_s"] = logins / seconds;
    state.counters["failed"] = failed;
    TestAuthServerStop(server);
}

// The client's side (g^x and the server value to the x) and the realm's
// (the client's value to the realm's exponent), as one login does them.
void BM_KeyAgreement(benchmark::State& state) {
    TestAuthRegister();
    GcAuthCmdRegister();
    unsigned bytes;
    const void* params = MsgChannelGetKeyParams(&bytes);
    for (auto _ : state) {
        TestRealmPipe up, down;
        MsgConn* conn = MsgConnOpen(&up, GC_PROTOCOL_AUTH, nullptr, bytes, params, 0, nullptr);
        TestRealmSession session(&down, GC_PROTOCOL_AUTH);
        std::vector<uint8_t> packet = up.Take();
        session.Recv(packet.data(), unsigned(packet.size()));
        benchmark::DoNotOptimize(down.bytes.data());
        MsgConnClose(conn);
    }
}

}  // namespace

BENCHMARK(BM_LoginLoopback)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyAgreement)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Key agreement against one whole login: the printed figure is the
    // share of a login's time that the key agreement takes.
    reporter.PrintSpeedRatio("BM_LoginLoopback/iterations:3/manual_time", "BM_KeyAgreement");
    return 0;
}
