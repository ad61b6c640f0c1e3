// Scripted sessions against the test realm: the client logs in, enters the
// world (travel result, game-server connection, map information, map load,
// greeting), fetches its map's manifest files from the realm's file server
// through the download front end and tells the server with 0x88, travels to
// a map on the game server's second instance (another loopback address, the
// same port), and after that connection is lost reconnects from the
// reconnect cache; a redirect and an error redirect from the first map's
// server lead to the second map as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Prop.h"
#include "Base/Services/DnsName.h"
#include "Engine/Event/Event.h"
#include "Game/Const/ConstMission.h"
#include "Game/Download/Download.h"
#include "Game/Mission/MissionCliInt.h"
#include "Game/Mission/MissionProto.h"
#include "Game/Net/Cli/GcNetTestUtil.h"
#include "Game/Proto/GameProto.h"
#include "Net/FileCli/FcApiTestUtil.h"
#include "Net/FileCli/FcDep.h"
#include "Net/FileCli/FcSrvProfile.h"
#include "Tools/TestRealm/TestFileSrv.h"
#include "Tools/TestRealm/TestGameMission.h"

namespace {

constexpr uint32_t FILE_LOOPBACK = 0x7F000005;  // the file server (host order)
constexpr uint32_t SECOND_LOOPBACK = 0x7F000006;  // the game server's second instance
constexpr uint32_t FIRST_KEY = 0x2001;
constexpr uint32_t SECOND_KEY = 0x2002;
constexpr uint32_t DEPEND_FILE_ID = 0x210001;
constexpr uint32_t PROGRAM_FILE_ID = 386655;
constexpr uint32_t FIRST_FILE_ID = 0x210100;
constexpr unsigned FILES = 4;
constexpr uint32_t DONE_CODE = 0x4d53;  // a record of the test's own: the scenario is over

// What the session does after entering the first map.
enum Plan {
    PLAN_TRAVEL_AND_RECONNECT,  // travel to the second instance, lose it, reconnect
    PLAN_FOLLOW_REDIRECT,       // the first map's server redirects to the second instance
    PLAN_FOLLOW_ERROR_REDIRECT, // the first map's server names the second map instead
};

struct Session {
    Plan plan = PLAN_TRAVEL_AND_RECONNECT;
    TestGameServer* game = nullptr;
    TestAuthServer* auth = nullptr;
    unsigned port = 0;
    uint32_t secondMap = MISSIONS;
    int stage = 0;
    std::vector<uint32_t> closes;  // results of code 31
    std::string failure;
};
Session* s_session = nullptr;

unsigned Count(const std::vector<uint32_t>& ids, uint32_t id) {
    return unsigned(std::count(ids.begin(), ids.end(), id));
}

void Fail(const std::string& why) {
    s_session->failure = why;
    NetGameClientPost(DONE_CODE, nullptr, 0);
    s_session->stage = 99;
}

// Runs the scenario's next step once the state it waits for is there; the
// download front end is pumped here as the game's frame would.
void Tick(const EventInfo&, const EventTimerData&) {
    Session& s = *s_session;
    // As the game's frame does: pump the front end, and read its progress,
    // which runs the completion callbacks.
    DownloadPump();
    uint32_t stamp, percent, kind, bytes, perSecond;
    int32_t filesLeft;
    DownloadGetProgress(&stamp, &percent, &kind, &bytes, &perSecond, &filesLeft);
    if (s.stage >= 99)
        return;
    EventAddTimer(0.02f, Tick, 0);
    const TestGameStats stats = TestGameServerGetStats(s.game);
    if (s.plan != PLAN_TRAVEL_AND_RECONNECT) {
        // Done once connected a second time, on the second map, with the
        // greeting sent there.
        if (s.stage == 1 && MissionCliIsConnected() && MissionCliGetMission() == s.secondMap &&
            stats.connectKeys.size() >= 2 && Count(stats.received, MISSION_CLI_READY) >= 1) {
            s.stage = 99;
            NetGameClientPost(DONE_CODE, nullptr, 0);
        }
        return;
    }
    switch (s.stage) {
        case 1:
            // In the first map, its manifest's files fetched and announced,
            // and (the map being ready) the version list's manifest asked for.
            if (MissionCliIsConnected() && MissionCliGetMission() == 0 && Count(stats.received, 0x88) >= 1 &&
                Count(stats.received, MISSION_CLI_READY) >= 1 &&
                Count(stats.received, MISSION_CLI_MANIFEST_REQUEST) >= 1) {
                TestAuthServerSetTravel(s.auth, SECOND_LOOPBACK, s.port, SECOND_KEY);
                if (!MissionCliRequestTravel(MissionCliGetMapGameType(s.secondMap, 1), s.secondMap, -3, 0, -1))
                    Fail("travel refused");
                s.stage = 2;
            }
            break;
        case 2:
            if (MissionCliIsConnected() && MissionCliGetMission() == s.secondMap &&
                Count(stats.received, MISSION_CLI_READY) >= 2 && Count(stats.received, 0x88) >= 2 &&
                (MissionCliGetGameFlags() & GAME_FLAG_RECONNECT_SAVE)) {
                TestGameServerDropAll(s.game);
                s.stage = 3;
            }
            break;
        case 3:
            if (!MissionCliIsConnected() && !s.closes.empty() && s.closes.back() == MISSION_CLOSED_LOST) {
                if (!MissionCliReconnect())
                    Fail("no reconnect cache");
                s.stage = 4;
            }
            break;
        case 4:
            if (MissionCliIsConnected() && MissionCliGetMission() == s.secondMap &&
                Count(stats.received, MISSION_CLI_READY) >= 3) {
                s.stage = 99;
                NetGameClientPost(DONE_CODE, nullptr, 0);
            }
            break;
        default:
            break;
    }
}

class MissionGame : public testing::Test {
protected:
    void SetUp() override {
        std::vector<FcDepRow> rows;
        for (unsigned i = 0; i < FILES; ++i) {
            const uint32_t id = FIRST_FILE_ID + 3 * i;
            m_ids.push_back(id);
            m_files.push_back(FcTestContent(id, 3000 + 1000 * i));
            m_server.AddFile(id, m_files.back().data(), uint32_t(m_files.back().size()));
            rows.push_back({id, id, {}});
        }
        const std::vector<uint8_t> table = FcDepTableWrite(rows);
        m_server.AddFile(DEPEND_FILE_ID, table.data(), uint32_t(table.size()));
        m_server.SetHelloIds(DEPEND_FILE_ID, PROGRAM_FILE_ID);
        ASSERT_TRUE(m_server.Start(FILE_LOOPBACK, 0));
        m_harness.Open(true);
        FcApiSetTransport(nullptr);
        m_oldBase = DnsGetBaseName(DNS_BASE_MAKER);
        DnsSetBaseName(DNS_BASE_MAKER, "mission.test");
        TestFileSrvSetHost("File1.mission.test", FILE_LOOPBACK);
        ASSERT_TRUE(FcSrvProfileSavePort(m_harness.primary, uint16_t(m_server.Port())));
        DownloadSetFileClient(nullptr);
        DownloadEnable(true);
        DownloadSetMode(0);
        // The caches live in the file client's archive, as in the client.
        const std::u16string path(m_harness.ArchivePath().begin(), m_harness.ArchivePath().end());
        HArchive archive = FileOpenArchive(path.c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(archive);
        FileSetDefaultArchive(archive);
        HandleClose(HandleRecOf(archive));
        MissionCliSystem system = MissionCliRealSystem();
        system.broadcast = [](uint32_t, void*) {};
        system.prefValue = [](uint32_t) { return 0u; };
        MissionCliSetSystem(system);
        MissionCliSetResets(MissionCliResets{});
    }
    void TearDown() override {
        MissionCliSetSystem(MissionCliRealSystem());
        MissionCliSetResets(MissionCliDefaultResets());
        FileSetDefaultArchive(nullptr);
        DownloadClose();
        m_harness.Detach();
        m_server.Stop();
        TestFileSrvClearHosts();
        DnsSetBaseName(DNS_BASE_MAKER, m_oldBase.c_str());
        m_harness.Close();
    }

    bool Run(Plan plan, uint32_t firstTravelAddr, uint32_t firstTravelKey, const TestMissionScene& scene,
             TestGameStats* stats);

    TestFileSrv m_server;
    FcClientHarness m_harness;
    std::vector<uint32_t> m_ids;
    std::vector<FcBytes> m_files;
    std::string m_oldBase;
};

uint32_t ResumableMap() {
    for (uint32_t m = 1; m < MISSIONS; ++m)
        if (ConstMissionGetClientData(m)->type == 2)
            return m;
    return MISSIONS;
}

// Runs a session against a realm whose game server has two instances;
// false when it did not reach its end.
bool MissionGame::Run(Plan plan, uint32_t firstTravelAddr, uint32_t firstTravelKey,
                      const TestMissionScene& scene, TestGameStats* stats) {
    GcTestRealm realm;
    if (!realm.Ready())
        return false;
    unsigned count;
    const GcProtoModule* const* modules = GameProtoModules(&count);
    if (!realm.StartGame(modules, count))
        return false;
    Session session;
    session.plan = plan;
    session.game = realm.Game();
    session.auth = realm.Auth();
    session.port = TestGameServerGetPort(session.game);
    session.secondMap = ResumableMap();
    if (!TestGameServerListenAlso(session.game, SECOND_LOOPBACK))
        return false;
    TestAuthServerSetTravel(session.auth, firstTravelAddr, session.port, firstTravelKey);
    TestGameServerSetResponder(session.game, TestMissionResponder(scene));
    s_session = &session;

    const GcNetConfig config = realm.Config();
    bool selected = false;
    // The live context brings its own property context; the harness's is
    // put back afterwards.
    PropContextSet(nullptr);
    const bool ended = GcTestRun(
        [&] {
            // The file client belongs to the game thread that runs the context.
            m_harness.Attach();
            ASSERT_TRUE(GcNetInit(config));
            MissionCliInit();
            GcTestTokenLogin(realm);
            EventAddTimer(0.02f, Tick, 0);
        },
        [&](const GcTestEvent& event) {
            if (event.code == NET_EVENT_LOGIN) {
                NetGameClientCharacterSelect(u"Aria Swift");
            } else if (event.code == NET_EVENT_CHAR_SELECT && !selected) {
                selected = true;
                NetCharSelectResult r;
                memcpy(&r, event.data.data(), sizeof(r));
                MissionCliSetCharacterName(r.name);
                MissionCliSetCharacterGuid(r.characterGuid);
                MissionCliRequestPlay(nullptr);
                s_session->stage = 1;
            } else if (event.code == NET_EVENT_GAME_CLOSED && event.data.size() >= 4) {
                uint32_t result;
                memcpy(&result, event.data.data(), 4);
                s_session->closes.push_back(result);
            } else if (event.code == DONE_CODE) {
                s_session->stage = 99;
                MissionCliShutdown();
                DownloadClose();
                m_harness.Detach();
                return true;
            }
            return false;
        });
    s_session = nullptr;
    PropContextSet(m_harness.prop);
    EXPECT_EQ(session.failure, "");
    EXPECT_EQ(session.stage, 99) << "the session stopped at stage " << session.stage;
    *stats = TestGameServerGetStats(session.game);
    return ended && session.stage == 99;
}

TEST_F(MissionGame, EnterFetchTheManifestTravelToAnotherInstanceAndReconnect) {
    const uint32_t secondMap = ResumableMap();
    ASSERT_LT(secondMap, MISSIONS);
    TestMissionScene scene;
    scene.files = m_ids;
    scene.versions = {{7, 2}};
    TestGameStats stats;
    ASSERT_TRUE(Run(PLAN_TRAVEL_AND_RECONNECT, 0x7F000001, FIRST_KEY, scene, &stats));

    // The manifest's files arrived whole from the realm's file server.
    for (unsigned i = 0; i < FILES; ++i) {
        std::vector<uint8_t> stored;
        ASSERT_EQ(ExeFileRead(m_harness.primary, m_ids[i], 0, &stored), EXE_FILE_READ_OK) << i;
        EXPECT_EQ(stored, m_files[i]) << i;
    }
    // Three connections: the first map on the first instance, the second map
    // on the second instance, and the reconnect to it.
    ASSERT_GE(stats.connectKeys.size(), 3u);
    EXPECT_EQ(stats.connectKeys[0], FIRST_KEY);
    EXPECT_EQ(stats.connectMaps[0], 0u);
    EXPECT_EQ(stats.connectKeys[1], SECOND_KEY);
    EXPECT_EQ(stats.connectMaps[1], secondMap);
    EXPECT_EQ(stats.connectKeys.back(), SECOND_KEY);
    EXPECT_EQ(stats.connectMaps.back(), secondMap);
    // The map file was not there to load: the server heard of it; the cache
    // was synchronised with the mask; the version list led to a request.
    EXPECT_GE(Count(stats.received, MISSION_CLI_MAP_NOT_LOADED), 1u);
    EXPECT_GE(Count(stats.received, MISSION_CLI_MASK), 1u);
    EXPECT_GE(Count(stats.received, MISSION_CLI_MANIFEST_REQUEST), 1u);
}

// The redirect goes out with the first map's world start, so it mostly
// arrives while the connection's result is still awaited and is held until
// then (MissionTravel tests that path step by step); either way the client
// ends on the second instance.
TEST_F(MissionGame, ARedirectFromTheFirstMapLeadsToTheOtherInstance) {
    TestMissionScene scene;
    scene.files = m_ids;
    scene.redirectMap = ResumableMap();
    scene.redirectAddr = SECOND_LOOPBACK;
    scene.redirectKey = SECOND_KEY;
    TestGameStats stats;
    ASSERT_TRUE(Run(PLAN_FOLLOW_REDIRECT, 0x7F000001, FIRST_KEY, scene, &stats));
    ASSERT_EQ(stats.connectKeys.size(), 2u);
    EXPECT_EQ(stats.connectKeys[0], FIRST_KEY);
    EXPECT_EQ(stats.connectKeys[1], SECOND_KEY);
    EXPECT_EQ(stats.connectMaps[1], scene.redirectMap);
}

TEST_F(MissionGame, AnErrorRedirectTravelsToTheNamedMap) {
    TestMissionScene scene;
    scene.files = m_ids;
    scene.errorRedirectMap = ResumableMap();
    TestGameStats stats;
    // Every travel leads to the second instance here.
    ASSERT_TRUE(Run(PLAN_FOLLOW_ERROR_REDIRECT, SECOND_LOOPBACK, SECOND_KEY, scene, &stats));
    ASSERT_EQ(stats.connectMaps.size(), 2u);
    EXPECT_EQ(stats.connectMaps[0], 0u);
    EXPECT_EQ(stats.connectMaps[1], scene.errorRedirectMap);
}

}  // namespace
