// The login against the test realm's authentication server over loopback:
// connect, key exchange, hello, session, token login, the account and the
// character list, the server profile into file 10, and every way the server
// can fail the client.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "Base/Crypt/Crypt.h"
#include "Base/Os/ExeAddr.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Crc.h"
#include "Base/Rtl/Str.h"
#include "Engine/Event/Event.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Net/Cli/GcAuthCmd.h"
#include "Game/Net/Cli/GcConn.h"
#include "Game/Net/Cli/GcNetTestUtil.h"
#include "Game/Net/Cli/GcStore.h"

namespace {

NetLoginResult LoginOf(const GcTestEvent& event) {
    NetLoginResult r{};
    EXPECT_EQ(event.data.size(), sizeof(r));
    memcpy(&r, event.data.data(), std::min(event.data.size(), sizeof(r)));
    return r;
}

std::u16string Text(const char16_t* text) {
    return std::u16string(text);
}

// What a finished login left behind, read on the game thread before the
// client shuts down.
struct AccountSeen {
    std::vector<NetCharacterSummary> characters;
    char16_t characterName[20] = {};
    uint32_t feature4 = 0, feature9 = 0, feature5 = 0;
    uint64_t rights1 = 0, effRights1 = 0;
    uint32_t accountType = 0, loginKind = 0;
    int32_t territory = 0;
    bool loggedIn = false;
    uint8_t machineId[16] = {};
    unsigned accountDataBytes = 0;
};

void ReadAccount(AccountSeen* seen) {
    NetCharacterSummary summary;
    for (uint32_t i = 0; NetGameClientGetCharacterSummaryByIndex(i, &summary); ++i)
        seen->characters.push_back(summary);
    NetGameClientGetCharacterName(seen->characterName, 20);
    seen->feature4 = NetGameClientGetAccountFeatureCount(4);
    seen->feature9 = NetGameClientGetAccountFeatureCount(9);
    seen->feature5 = NetGameClientGetAccountFeatureCount(5);
    seen->rights1 = NetGameClientGetAccountRights(false);
    seen->effRights1 = NetGameClientGetAccountRights(true);
    seen->accountType = NetGameClientGetAccountType();
    seen->loginKind = NetGameClientGetLoginKind();
    seen->territory = NetGameClientGetAccountTerritory();
    seen->loggedIn = NetGameClientIsLoggedIn();
    NetGameClientGetMachineId(seen->machineId);
    uint8_t data[2048];
    NetGameClientGetAccountData(data, sizeof(data), &seen->accountDataBytes);
}

// Runs one token login; done when the login result and the login-state
// notice after it have arrived.
bool RunLogin(GcTestRealm& realm, std::vector<GcTestEvent>* events, AccountSeen* seen = nullptr,
              const GcNetConfig* config = nullptr, bool waitProfile = false) {
    GcNetConfig cfg = config ? *config : realm.Config();
    bool sawLogin = false, sawProfile = false, sawState = false, failed = false;
    return GcTestRun(
        [&] {
            ASSERT_TRUE(GcNetInit(cfg));
            GcTestTokenLogin(realm);
        },
        [&](const GcTestEvent& event) {
            if (event.code == NET_EVENT_LOGIN) {
                sawLogin = true;
                failed = LoginOf(event).error != 0;
            }
            if (event.code == NET_EVENT_PROFILE)
                sawProfile = true;
            if (event.code == NET_EVENT_LOGIN_STATE && sawLogin)
                sawState = true;
            // A login that failed before it was sent posts no login-state notice.
            const bool done = sawLogin && (sawState || failed) && (!waitProfile || sawProfile);
            if (done && seen)
                ReadAccount(seen);
            return done;
        },
        events);
}

const GcTestEvent* Find(const std::vector<GcTestEvent>& events, uint32_t code) {
    for (const GcTestEvent& event : events)
        if (event.code == code)
            return &event;
    return nullptr;
}

TEST(GcLogin, TokenLoginDeliversTheAccountAndTheCharacterList) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    TestAuthServerSetRenameRequired(realm.Auth(), u"borin oak");
    std::vector<GcTestEvent> events;
    AccountSeen seen;
    ASSERT_TRUE(RunLogin(realm, &events, &seen));

    const GcTestEvent* login = Find(events, NET_EVENT_LOGIN);
    ASSERT_NE(login, nullptr);
    const NetLoginResult r = LoginOf(*login);
    EXPECT_EQ(r.error, 0u);
    EXPECT_EQ(Text(r.provider), u"Portal");
    EXPECT_EQ(r.territory, 2u);
    EXPECT_EQ(r.nameKind, 1u);
    EXPECT_EQ(r.loginValue, 77u);
    EXPECT_EQ(r.accountType, 3u);
    EXPECT_EQ(r.rights1, 0x0000000100000002ull);
    EXPECT_EQ(r.byteValue, 5u);
    EXPECT_EQ(r.renameCounter, 1u);
    EXPECT_EQ(r.finalFirst, 11u);
    EXPECT_EQ(r.finalSecond, 12u);
    EXPECT_EQ(0, memcmp(r.accountGuid, realm.Account()->accountGuid, 16));

    // The login result comes before the login-state notice, which says
    // "logged in with a character".
    const GcTestEvent& last = events.back();
    EXPECT_EQ(last.code, NET_EVENT_LOGIN_STATE);
    ASSERT_EQ(last.data.size(), 4u);
    EXPECT_EQ(ByteGetLe32(last.data.data()), 1u);
    ASSERT_NE(Find(events, NET_EVENT_SERVER_VALUE), nullptr);
    // The server value: the authentication server's territory.
    EXPECT_EQ(ByteGetLe32(Find(events, NET_EVENT_SERVER_VALUE)->data.data()), TEST_REALM_SERVER_TERRITORY);
    ASSERT_NE(Find(events, NET_EVENT_NAME_KIND), nullptr);

    ASSERT_EQ(seen.characters.size(), 2u);
    EXPECT_EQ(Text(seen.characters[0].name), u"Aria Swift");
    EXPECT_EQ(Text(seen.characters[1].name), u"Borin Oak");
    EXPECT_EQ(seen.characters[0].value, 0u);
    EXPECT_EQ(seen.characters[1].value, 107u);  // the realm was told it must be renamed
    // Version-6 appearance records without entries.
    EXPECT_EQ(seen.characters[0].summaryBytes, 37u);
    EXPECT_EQ(ByteGetLe16(seen.characters[0].summary), 6u);
    // No character named: the first of the list becomes the current one.
    EXPECT_EQ(Text(seen.characterName), u"Aria Swift");
    EXPECT_TRUE(seen.loggedIn);
    // Features are kept sorted by id; an absent id counts 0.
    EXPECT_EQ(seen.feature4, 1u);
    EXPECT_EQ(seen.feature9, 2u);
    EXPECT_EQ(seen.feature5, 0u);
    EXPECT_EQ(seen.rights1, 0x0000000100000002ull);
    EXPECT_EQ(seen.accountType, 3u);
    EXPECT_EQ(seen.loginKind, 1u);
    EXPECT_EQ(seen.territory, 2);
    EXPECT_EQ(seen.accountDataBytes, 2u);

    // The server saw the hello with this build and a heartbeat at session start.
    const TestAuthStats stats = TestAuthServerGetStats(realm.Auth());
    EXPECT_EQ(stats.hellos, 1u);
    EXPECT_EQ(stats.lastBuild, 30412u);
    EXPECT_GE(stats.heartbeats, 1u);
    EXPECT_EQ(stats.lastHeartbeat & 1, 1u);  // never even, so never 0
    EXPECT_EQ(stats.loginsOk, 1u);

    // The machine identifier and the address cache are stored in file 2.
    GcStoreAttach(realm.Archive());
    std::vector<uint8_t> machine, cache;
    EXPECT_TRUE(GcStoreReadAll(2, 1, &machine));
    ASSERT_EQ(machine.size(), 24u);
    EXPECT_EQ(0, memcmp(machine.data(), seen.machineId, 16));
    EXPECT_EQ(ByteGetLe32(machine.data() + 16), 1u);
    EXPECT_TRUE(GcStoreReadAll(2, 2, &cache));
    ASSERT_EQ(cache.size(), 28u);
    EXPECT_EQ(ByteGetBe16(cache.data() + 2), TestAuthServerGetPort(realm.Auth()));
    GcStoreAttach(nullptr);
}

// An account of territory 5 keeps to its own districts; the realm names
// each account's territory by its accounts-file line.
TEST(GcLogin, TheAccountsTerritoryComesFromTheRealm) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    ASSERT_TRUE(realm.Accounts().LoadText(TestRealmAccountLine(kTestLogin, kTestPassword, "Tester") +
                                          "territory Tester 5\n"));
    std::vector<GcTestEvent> events;
    AccountSeen seen;
    ASSERT_TRUE(RunLogin(realm, &events, &seen));
    EXPECT_EQ(seen.territory, 5);
}

TEST(GcLogin, ServerProfileIsStoredAsFile10AndNotSentAgainWhenCurrent) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    std::string motd = "Welcome to Hollowmere! ";
    for (int i = 0; i < 400; ++i)
        motd += "The realm is open. ";  // several chunks before compression
    const std::vector<uint8_t> raw(motd.begin(), motd.end());
    TestAuthServerSetProfile(realm.Auth(), raw);
    std::vector<GcTestEvent> events;
    ASSERT_TRUE(RunLogin(realm, &events, nullptr, nullptr, true));
    ASSERT_NE(Find(events, NET_EVENT_PROFILE), nullptr);

    GcStoreAttach(realm.Archive());
    std::vector<uint8_t> stored;
    EXPECT_TRUE(GcStoreReadAll(GC_PROFILE_FILE_ID, 0, &stored));
    EXPECT_EQ(stored, raw);
    GcStoreAttach(nullptr);

    // A second run reports the stored file's CRC, so nothing is sent again.
    events.clear();
    ASSERT_TRUE(RunLogin(realm, &events));
    EXPECT_EQ(TestAuthServerGetStats(realm.Auth()).lastProfileCrc, CrcCalc(0, raw.data(), uint32_t(raw.size())));
    EXPECT_EQ(Find(events, NET_EVENT_PROFILE), nullptr);
}

TEST(GcLogin, ProfileWithABadCrcLeavesFile10Alone) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    TestAuthServerSetProfile(realm.Auth(), std::vector<uint8_t>(100, 'x'));
    TestAuthServerSetMode(realm.Auth(), TEST_AUTH_BAD_PROFILE);
    std::vector<GcTestEvent> events;
    ASSERT_TRUE(RunLogin(realm, &events, nullptr, nullptr, true));
    ASSERT_NE(Find(events, NET_EVENT_PROFILE), nullptr);  // still posted
    EXPECT_EQ(LoginOf(*Find(events, NET_EVENT_LOGIN)).error, 0u);
    GcStoreAttach(realm.Archive());
    std::vector<uint8_t> stored;
    EXPECT_FALSE(GcStoreReadAll(GC_PROFILE_FILE_ID, 0, &stored));
    GcStoreAttach(nullptr);
}

// Every way the server fails a login reaches the caller as the login
// result's error, and the client carries on.
TEST(GcLogin, ServerFailuresReachTheCallerWithTheirCode) {
    struct Case {
        TestAuthMode mode;
        uint32_t serverError;
        uint32_t expected;
    };
    const Case cases[] = {
        {TEST_AUTH_ERROR_REPLY, 5, 5},  // the server's own error
        {TEST_AUTH_CLOSE, 0, 58},       // connection dropped after the login was sent
        {TEST_AUTH_BAD_COUNT, 0, 58},   // a count above its bound: the stream is refused
        {TEST_AUTH_BAD_STRING, 0, 58},  // a string longer than its field
        {TEST_AUTH_BAD_ID, 0, 58},      // an id the protocol does not have
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        GcTestRealm realm;
        ASSERT_TRUE(realm.Ready());
        TestAuthServerSetMode(realm.Auth(), c.mode, c.serverError);
        std::vector<GcTestEvent> events;
        AccountSeen seen;
        ASSERT_TRUE(RunLogin(realm, &events, &seen));
        const GcTestEvent* login = Find(events, NET_EVENT_LOGIN);
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(LoginOf(*login).error, c.expected);
        EXPECT_TRUE(seen.characters.empty() || c.mode == TEST_AUTH_BAD_STRING);
        EXPECT_FALSE(seen.loggedIn);
    }
}

TEST(GcLogin, ATokenThatWasNotIssuedIsRefused) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    std::vector<GcTestEvent> events;
    bool sawLogin = false;
    ASSERT_TRUE(GcTestRun(
        [&] {
            GcNetConfig config = realm.Config();
            ASSERT_TRUE(GcNetInit(config));
            const uint8_t token[16] = {1, 2, 3};
            NetGameClientTokenLogin(realm.Account()->userId, token);
        },
        [&](const GcTestEvent& event) {
            sawLogin |= event.code == NET_EVENT_LOGIN;
            return sawLogin && event.code == NET_EVENT_LOGIN_STATE;
        },
        &events));
    EXPECT_EQ(LoginOf(*Find(events, NET_EVENT_LOGIN)).error, 3u);
}

// The server's session start comes before the login is sent, so the login
// waits once the stalling server has counted it. That is checked every
// frame, since no event need follow the login's arrival.
TestAuthServer* s_stallingServer;
bool s_cancelled;
void CancelOnceTheLoginWaits(const EventInfo&, const void*) {
    if (!s_cancelled && TestAuthServerGetStats(s_stallingServer).logins == 1) {
        s_cancelled = true;
        NetGameClientCancel(1);
    }
}

TEST(GcLogin, CancelWhileTheServerStallsEndsTheLoginWithCancelled) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    TestAuthServerSetMode(realm.Auth(), TEST_AUTH_STALL);
    std::vector<GcTestEvent> events;
    s_stallingServer = realm.Auth();
    s_cancelled = false;
    ASSERT_TRUE(GcTestRun(
        [&] {
            GcNetConfig config = realm.Config();
            ASSERT_TRUE(GcNetInit(config));
            EventAddHandler(EVENT_TICK, CancelOnceTheLoginWaits, 0);
            GcTestTokenLogin(realm);
        },
        [&](const GcTestEvent& event) {
            return event.code == NET_EVENT_LOGIN_STATE && Find(events, NET_EVENT_LOGIN);
        },
        &events));
    EXPECT_TRUE(s_cancelled);
    EXPECT_EQ(LoginOf(*Find(events, NET_EVENT_LOGIN)).error, 1u);
}

// Disconnects on the first frame after the stalling server has the login.
bool s_disconnected;
void DisconnectOnceTheLoginWaits(const EventInfo&, const void*) {
    if (!s_disconnected && TestAuthServerGetStats(s_stallingServer).logins == 1) {
        s_disconnected = true;
        NetGameClientDisconnect();
    }
}

TEST(GcLogin, ADisconnectWhileTheLoginWaitsPostsCancelledBeforeTheLoginState) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    TestAuthServerSetMode(realm.Auth(), TEST_AUTH_STALL);
    std::vector<GcTestEvent> events;
    s_stallingServer = realm.Auth();
    s_disconnected = false;
    ASSERT_TRUE(GcTestRun(
        [&] {
            GcNetConfig config = realm.Config();
            ASSERT_TRUE(GcNetInit(config));
            EventAddHandler(EVENT_TICK, DisconnectOnceTheLoginWaits, 0);
            GcTestTokenLogin(realm);
        },
        [&](const GcTestEvent& event) {
            return event.code == NET_EVENT_LOGIN_STATE && Find(events, NET_EVENT_LOGIN);
        },
        &events));
    ASSERT_GE(events.size(), 2u);
    const GcTestEvent& login = events[events.size() - 2];
    ASSERT_EQ(login.code, NET_EVENT_LOGIN);
    EXPECT_EQ(LoginOf(login).error, 1u);
    EXPECT_EQ(ByteGetLe32(events.back().data.data()), 0u);
}

TEST(GcLogin, AFailedConnectIsRetriedOnceThenReported) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    // A port nothing listens on: bound once, never listened on, closed.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(local);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)), 0);
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length), 0);
    close(fd);
    const std::string addr = "127.0.0.1:" + std::to_string(ntohs(local.sin_port));
    const std::u16string text(addr.begin(), addr.end());
    GcNetConfig config = realm.Config();
    config.authServer = text.c_str();
    GcTestLogCapture log;
    std::vector<GcTestEvent> events;
    const unsigned createdBefore = GcConnCreatedCount();
    ASSERT_TRUE(RunLogin(realm, &events, nullptr, &config));
    // A connect that fails before the login asks for the server is followed
    // by a second connection for the login; each is retried once.
    const unsigned connections = GcConnCreatedCount() - createdBefore;
    EXPECT_GE(connections, 1u);
    EXPECT_EQ(LoginOf(*Find(events, NET_EVENT_LOGIN)).error, 58u);
    unsigned retries = 0;
    for (const std::u16string& line : log.Lines())
        retries += line.find(u"Retrying auth server connection") != std::u16string::npos;
    EXPECT_EQ(retries, connections);
    if (retries != connections)
        for (const std::u16string& line : log.Lines())
            ADD_FAILURE() << std::string(line.begin(), line.end());
}

}  // namespace

namespace {

// The resolver of the lookup tests: the authentication server's host name
// goes to loopback, or to nothing.
std::string s_lookedUp;
bool s_resolve = true;

unsigned TestResolver(const char host[], uint32_t addrs[], unsigned max) {
    s_lookedUp = host;
    if (!s_resolve || !max)
        return 0;
    addrs[0] = htonl(INADDR_LOOPBACK);
    return 1;
}

TEST(GcLogin, WithoutAFixedAddressTheServerIsLookedUpByName) {
    struct Case {
        bool resolve;
        bool fqdn;
        uint32_t error;
        const char* host;
    };
    const Case cases[] = {
        {true, false, 0, "Auth1.hollowmere.net"},
        {true, true, 0, "Auth1.hollowmere.net."},
        {false, false, 26, "Auth1.hollowmere.net"},  // no address: no servers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        GcTestRealm realm;
        ASSERT_TRUE(realm.Ready());
        s_resolve = c.resolve;
        s_lookedUp.clear();
        ExeAddrSetResolver(TestResolver);
        GcNetConfig config = realm.Config();
        config.authServer = nullptr;
        config.port = TestAuthServerGetPort(realm.Auth());  // the servers' port
        config.fqdn = c.fqdn;
        std::vector<GcTestEvent> events;
        const bool ran = RunLogin(realm, &events, nullptr, &config);
        ExeAddrSetResolver(nullptr);
        ASSERT_TRUE(ran);
        EXPECT_EQ(LoginOf(*Find(events, NET_EVENT_LOGIN)).error, c.error);
        EXPECT_EQ(s_lookedUp, c.host);
    }
}

}  // namespace
