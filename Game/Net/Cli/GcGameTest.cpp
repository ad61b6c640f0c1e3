// From the character list into the game against the test realm: the
// selection hands the client to the realm's game server, the game connect
// opens the encrypted connection, the client answers the server's control
// messages, reports itself once per run and leaves gracefully; a broken
// server's messages close the connection with a log line.
#include <gtest/gtest.h>

#include <cstring>

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Str.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Net/Cli/GcGameCmd.h"
#include "Game/Net/Cli/GcGameDefs.h"
#include "Game/Net/Cli/GcNetTestUtil.h"

namespace {

template <class T>
T RecordOf(const GcTestEvent& event) {
    T r{};
    EXPECT_EQ(event.data.size(), sizeof(r));
    memcpy(&r, event.data.data(), std::min(event.data.size(), sizeof(r)));
    return r;
}

// Drives a login, the selection of "Aria Swift" and the game connect; once
// connected, onGame takes over the events.
class GameScenario {
public:
    explicit GameScenario(GcTestRealm& realm) : m_realm(realm) {}

    bool Run(const std::function<bool(const GcTestEvent&)>& onGame) {
        GcGameCmdResetRunForTests();
        GcNetConfig config = m_realm.Config();
        return GcTestRun(
            [&] {
                ASSERT_TRUE(GcNetInit(config));
                GcTestTokenLogin(m_realm);
            },
            [&](const GcTestEvent& event) {
                if (event.code == NET_EVENT_LOGIN) {
                    if (RecordOf<NetLoginResult>(event).error)
                        return true;
                    NetGameClientCharacterSelect(u"Aria Swift");
                    return false;
                }
                if (event.code == NET_EVENT_CHAR_SELECT) {
                    select = RecordOf<NetCharSelectResult>(event);
                    if (select.error)
                        return true;
                    NetGameClientGameConnect(1, 2, select.address, 3, 4, 5);
                    return false;
                }
                if (event.code == NET_EVENT_GAME_CONNECT) {
                    connect = RecordOf<NetGameConnectResult>(event);
                    ++connects;
                    if (connect.error)
                        return true;
                }
                return onGame(event);
            });
    }

    NetCharSelectResult select{};
    NetGameConnectResult connect{};
    unsigned connects = 0;

private:
    GcTestRealm& m_realm;
};

TEST(GcGame, SelectionConnectsToTheGameServerWhichGetsTheClientInformationAndTheLeave) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    ASSERT_TRUE(realm.StartGame());
    GameScenario scenario(realm);
    uint32_t closedStatus = 0xFFFFFFFF, current = 0, average = 0;
    bool connectedAtValue = false, addressAtValue = false, addressAfterClose = true;
    ExeAddr address{};
    ASSERT_TRUE(scenario.Run([&](const GcTestEvent& event) {
        if (event.code == NET_EVENT_GAME_VALUE) {
            // The world start's ping and value came in; leave.
            GcGameCmdGetValue(&current, &average);
            connectedAtValue = GcGameCmdGetMsgConn() != nullptr && GcGameCmdIsInGame();
            addressAtValue = NetGameClientGetServerAddress(&address);
            NetGameClientGameLeave();
        }
        if (event.code == NET_EVENT_GAME_CLOSED) {
            closedStatus = RecordOf<uint32_t>(event);
            ExeAddr after{};
            addressAfterClose = NetGameClientGetServerAddress(&after);
            return true;
        }
        return false;
    }));
    // The server's address is known while connected, the selection's.
    EXPECT_TRUE(addressAtValue);
    ExeAddr selected;
    memcpy(&selected, scenario.select.address, sizeof(selected));
    EXPECT_TRUE(ExeAddrEqual(&address, &selected));
    EXPECT_FALSE(addressAfterClose);

    EXPECT_EQ(scenario.select.error, 0u);
    EXPECT_EQ(std::u16string(scenario.select.name), u"Aria Swift");
    EXPECT_EQ(memcmp(scenario.select.characterGuid, u"Aria Swift", 16), 0);
    EXPECT_EQ(scenario.select.value, 2u);
    EXPECT_EQ(scenario.connect.error, 0u);
    EXPECT_EQ(scenario.connect.a, 1u);
    EXPECT_EQ(scenario.connect.x, 5u);
    EXPECT_TRUE(connectedAtValue);
    EXPECT_EQ(current, 120u);
    EXPECT_EQ(average, 120u);
    EXPECT_EQ(closedStatus, uint32_t(GC_GAME_STATUS_LEFT));

    const TestGameStats stats = TestGameServerGetStats(realm.Game());
    EXPECT_EQ(stats.agreed, 1u);
    EXPECT_EQ(stats.systemInfos, 1u);
    EXPECT_EQ(stats.clientInfos, 1u);
    EXPECT_EQ(stats.pingReplies, 1u);
    EXPECT_EQ(stats.lastFrameTime, 40u);
    EXPECT_EQ(stats.leaves, 1u);
    EXPECT_EQ(stats.osLabel, u"Windows");
    EXPECT_EQ(stats.userAgent, u"Hm/30412.0 (Win32)");
    // The connect data: magic, build, program, a, b, v, account GUID, the
    // selected character's GUID, w, x.
    ASSERT_EQ(stats.connectData.size(), GC_GAME_CONNECT_BYTES);
    EXPECT_EQ(ByteGetLe32(stats.connectData.data()), GC_GAME_CONNECT_MAGIC);
    EXPECT_EQ(ByteGetLe32(stats.connectData.data() + 4), ProgramGetBuild());
    EXPECT_EQ(ByteGetLe32(stats.connectData.data() + 12), 1u);
    EXPECT_EQ(ByteGetLe32(stats.connectData.data() + 20), 3u);
    EXPECT_EQ(memcmp(stats.connectData.data() + 24, realm.Account()->accountGuid, 16), 0);
    EXPECT_EQ(memcmp(stats.connectData.data() + 40, u"Aria Swift", 16), 0);
    EXPECT_EQ(ByteGetLe32(stats.connectData.data() + 60), 5u);
    // The leave is the last thing the client said.
    ASSERT_FALSE(stats.received.empty());
    EXPECT_EQ(stats.received.back(), GAME_CLI_LEAVE);
}

TEST(GcGame, ClientInformationGoesOutOnceAcrossTwoConnectionsOfARun) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    ASSERT_TRUE(realm.StartGame());
    GameScenario scenario(realm);
    unsigned closes = 0;
    ASSERT_TRUE(scenario.Run([&](const GcTestEvent& event) {
        if (event.code == NET_EVENT_GAME_VALUE)
            NetGameClientGameLeave();
        if (event.code == NET_EVENT_GAME_CLOSED && ++closes == 1) {
            // Map travel: a second connection in the same run.
            NetGameClientGameConnect(1, 2, scenario.select.address, 3, 4, 5);
            return false;
        }
        return closes == 2;
    }));
    EXPECT_EQ(scenario.connects, 2u);
    const TestGameStats stats = TestGameServerGetStats(realm.Game());
    EXPECT_EQ(stats.agreed, 2u);
    EXPECT_EQ(stats.systemInfos, 1u);
    EXPECT_EQ(stats.clientInfos, 1u);
    EXPECT_EQ(stats.leaves, 2u);
}

TEST(GcGame, ServerNoticeAndValuesReachTheUi) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    ASSERT_TRUE(realm.StartGame());
    GameScenario scenario(realm);
    unsigned values = 0;
    uint32_t current = 0, average = 0;
    std::vector<uint8_t> notice;
    ASSERT_TRUE(scenario.Run([&](const GcTestEvent& event) {
        if (event.code == NET_EVENT_GAME_VALUE && ++values == 1) {
            // 120 from the world start; then one too large to keep, and 60.
            const GameSrvU32 big{GAME_SRV_VALUE, 5001}, small{GAME_SRV_VALUE, 60};
            TestGameServerSendAll(realm.Game(), &big, sizeof(big));
            TestGameServerSendAll(realm.Game(), &small, sizeof(small));
            GameSrvNotice n{GAME_SRV_NOTICE, 7, 8, {}, {}};
            StrCopy(n.first, u"Server restarts soon", 256);
            StrCopy(n.second, u"in ten minutes", 256);
            TestGameServerSendAll(realm.Game(), &n, sizeof(n));
        }
        if (event.code == NET_EVENT_GAME_VALUE && values == 3)
            NetGameClientGetValueHistory(&current, &average);
        if (event.code == NET_EVENT_NOTICE) {
            notice = event.data;
            return true;
        }
        return false;
    }));
    EXPECT_EQ(values, 3u);
    EXPECT_EQ(current, 60u);
    EXPECT_EQ(average, 90u);
    ASSERT_EQ(notice.size(), 2056u);
    EXPECT_EQ(ByteGetLe32(notice.data()), 7u);
    EXPECT_EQ(ByteGetLe32(notice.data() + 4), 8u);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(notice.data() + 8)), u"Server restarts soon");
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(notice.data() + 8 + 1024)), u"in ten minutes");
}

// The pair one module leaves for another comes back as it was stored.
TEST(GcApi, ValuePairComesBackAsStored) {
    NetGameClientSetValuePair(2.5f, 0xDEADBEEF);
    float value = 0;
    uint32_t word = 0;
    NetGameClientGetValuePair(&value, &word);
    EXPECT_EQ(value, 2.5f);
    EXPECT_EQ(word, 0xDEADBEEFu);
    NetGameClientGetValuePair(nullptr, nullptr);
    NetGameClientSetValuePair(0, 0);
    NetGameClientReportProgress(1, 50, 2, 3, 4);  // reports nothing, changes nothing
    NetGameClientGetValuePair(&value, &word);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(word, 0u);
}

struct BadCase {
    TestGameMode mode;
    uint32_t status;
    bool logsBadData;
};

class GcGameBadServer : public ::testing::TestWithParam<BadCase> {};

TEST_P(GcGameBadServer, EndsTheConnectionWithTheRightStatus) {
    const BadCase& c = GetParam();
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    ASSERT_TRUE(realm.StartGame());
    TestGameServerSetMode(realm.Game(), c.mode);
    GcTestLogCapture log;
    GameScenario scenario(realm);
    uint32_t status = 0xFFFFFFFF;
    ASSERT_TRUE(scenario.Run([&](const GcTestEvent& event) {
        if (event.code == NET_EVENT_GAME_CLOSED) {
            status = RecordOf<uint32_t>(event);
            return true;
        }
        return false;
    }));
    EXPECT_EQ(scenario.connect.error, 0u);
    EXPECT_EQ(status, c.status);
    // Said once: what the server sends after it is no longer read.
    unsigned badData = 0;
    for (const std::u16string& line : log.Lines())
        badData += line.find(u"bad data from the game server") != std::u16string::npos;
    EXPECT_EQ(badData, c.logsBadData ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, GcGameBadServer,
                         ::testing::Values(BadCase{TEST_GAME_BAD_ID, GC_GAME_STATUS_CLOSED, true},
                                           BadCase{TEST_GAME_BAD_STRING, GC_GAME_STATUS_CLOSED, true},
                                           BadCase{TEST_GAME_BAD_FLOOD, GC_GAME_STATUS_CLOSED, true},
                                           BadCase{TEST_GAME_REASON, 23, false}));

TEST(GcGame, SelectionWithoutAGameServerFails) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    GameScenario scenario(realm);
    ASSERT_TRUE(scenario.Run([](const GcTestEvent&) { return false; }));
    EXPECT_EQ(scenario.select.error, 5u);
    EXPECT_EQ(scenario.connects, 0u);
}

// The servers ask for the login again: the play is refused with error 14,
// the player logs in again through the portal on the same connection, and
// the next play is accepted.
TEST(GcGame, APlayRefusedUntilTheLoginIsGivenAgain) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    ASSERT_TRUE(realm.StartGame());
    TestAuthServerSetRelogin(realm.Auth(), true);
    std::vector<uint32_t> logins, selects;
    ASSERT_TRUE(GcTestRun(
        [&] {
            ASSERT_TRUE(GcNetInit(realm.Config()));
            GcTestTokenLogin(realm);
        },
        [&](const GcTestEvent& event) {
            if (event.code == NET_EVENT_LOGIN) {
                logins.push_back(RecordOf<NetLoginResult>(event).error);
                if (logins.back())
                    return true;
                NetGameClientCharacterSelect(u"Aria Swift");
            } else if (event.code == NET_EVENT_CHAR_SELECT) {
                selects.push_back(RecordOf<NetCharSelectResult>(event).error);
                if (selects.back() != TEST_REALM_ERROR_LOGIN_AGAIN)
                    return true;
                NetGameClientPortalLogin(kTestLogin, kTestPassword, nullptr);
            }
            return false;
        }));
    EXPECT_EQ(logins, (std::vector<uint32_t>{0, 0}));
    EXPECT_EQ(selects, (std::vector<uint32_t>{TEST_REALM_ERROR_LOGIN_AGAIN, 0}));
    const TestAuthStats stats = TestAuthServerGetStats(realm.Auth());
    EXPECT_EQ(stats.loginsOk, 2u);
    EXPECT_EQ(stats.selects, 2u);
}

}  // namespace
