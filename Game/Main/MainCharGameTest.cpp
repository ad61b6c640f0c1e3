// The character's preference record through the test realm, with the
// program's own connections between the preferences and the character
// client: a character preference changed is sent to the game server, which
// hands the record back when the character enters again, and the
// preferences take it; records the client cannot read are logged and dropped
// while the connection stays usable.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharReq.h"
#include "Game/Char/CharTestUtil.h"
#include "Game/Comm/CommCli.h"
#include "Game/Download/Download.h"
#include "Game/Friend/Friend.h"
#include "Game/Main/Program/MainChar.h"
#include "Game/Main/Program/MainPref.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Pref/PrData.h"
#include "Game/Pref/PrefTestUtil.h"
#include "Tools/TestRealm/TestGameSrv.h"

namespace {

// A flag kept in the character's record, 0 by default.
constexpr uint32_t kCharacterFlag = 49;
constexpr uint32_t kOwnPlayer = 1;
constexpr uint32_t kOwnAgent = 100;

class MainCharGame : public PrefFixture {
protected:
    void SetUp() override {
        PrefFixture::SetUp();
        Load();
        MainPrefInstallHooks();
        MainCharInstallHooks();
    }
    void TearDown() override {
        CharRelaySetApi(CharRelayApi{});
        CharReqSetWorld(CharReqWorld{});
        CharCliSetWorld(CharCliWorld{});
        PrefFixture::TearDown();
    }

    // The character the player controls, as the agent subsystem will make
    // it: the character requests go out only while one is present.
    static void EnterAsOwnCharacter() {
        CharCliSetOwnPlayer(kOwnPlayer);
        CharCliAgentCreate(kOwnAgent, CHAR_CLASS_PLAYER_BASE | kOwnPlayer);
    }

    CharTestWorld m_world;
};

TEST_F(MainCharGame, AChangedCharacterPreferenceComesBackWhenTheCharacterEntersAgain) {
    ASSERT_TRUE(m_world.Start());
    unsigned entries = 0;
    std::vector<uint8_t> sent;
    uint32_t afterReset = 99;
    uint32_t afterReturn = 99;
    m_world.onHeard = [&] {
        if (entries == 2)
            afterReturn = PrefGetFlag(kCharacterFlag);
        NetGameClientGameLeave();
    };
    ASSERT_TRUE(m_world.Run(
        [&] {
            if (++entries == 1) {
                EnterAsOwnCharacter();
                PrefSetFlag(kCharacterFlag, 1);
                PrefBuildRecord(PREF_LOCATION_CHAR, &sent);
                PrefFlush(PREF_LOCATION_CHAR);
            }
            // The echo of the line comes after everything the server sent
            // before it.
            CommCliSendChat(entries == 1 ? u"record sent" : u"record back", 0);
        },
        [&](const GcTestEvent& event) {
            if (event.code == NET_EVENT_GAME_CLOSED && entries == 1) {
                // A new login would bring the defaults back before the
                // character's record arrives.
                PrefResetRemote();
                afterReset = PrefGetFlag(kCharacterFlag);
                NetGameClientCharacterSelect(u"Aria Swift");
            } else if (event.code == NET_EVENT_CHAR_SELECT) {
                NetCharSelectResult r;
                memcpy(&r, event.data.data(), sizeof(r));
                NetGameClientGameConnect(0, 0, r.address, 0, 0, 0);
            }
            return event.code == NET_EVENT_GAME_CLOSED && entries == 2;
        }));
    const TestGameStats stats = TestGameServerGetStats(m_world.realm.Game());
    EXPECT_GE(stats.characterRecords, 1u);
    EXPECT_EQ(stats.characterRecord, sent);
    EXPECT_EQ(afterReset, 0u);
    EXPECT_EQ(afterReturn, 1u);
    EXPECT_EQ(entries, 2u);
}

TEST_F(MainCharGame, UnreadableRecordsAreLoggedAndDropped) {
    ASSERT_TRUE(m_world.Start());
    GcTestLogCapture log;
    struct {
        uint32_t id, count;
        uint8_t bytes[256];
    } empty{0xb4, 0, {}}, future{0xb4, 4, {99, 0, 1, 2}}, damaged{0xb4, 9, {5, 0, 'f', 200, 0, 1, 2, 3, 4}};
    uint32_t flag = 99;
    bool heard = false;
    m_world.onHeard = [&] {
        heard = true;
        flag = PrefGetFlag(kCharacterFlag);
        NetGameClientGameLeave();
    };
    ASSERT_TRUE(m_world.Run(
        [&] {
            PrefSetFlag(kCharacterFlag, 1);
            for (const auto* msg : {&empty, &future, &damaged})
                TestGameServerSendAll(m_world.realm.Game(), msg, sizeof(*msg));
            CommCliSendChat(u"still here", 0);
        },
        [&](const GcTestEvent& event) { return event.code == NET_EVENT_GAME_CLOSED; }));
    EXPECT_TRUE(heard);
    EXPECT_EQ(flag, 1u);
    EXPECT_TRUE(log.Contains(u"an empty character record from the game server was dropped"));
    EXPECT_TRUE(log.Contains(u"character record of version 99 and 4 bytes ignored"));
    EXPECT_TRUE(log.Contains(u"character record of version 5 and 9 bytes ignored"));
}

}  // namespace

namespace {

TEST_F(MainCharGame, TheServersSealedDeckSettingsReachThePreferences) {
    ASSERT_TRUE(m_world.Start());
    PrefSetFlag(73, 0);
    PrefSetValue(PREF_VALUE_SEALED_COUNT, 3);
    uint32_t seed = 0, count = 0, flags = 0;
    m_world.onHeard = [&] {
        seed = PrefGetValue(PREF_VALUE_SEALED_SEED);
        count = PrefGetValue(PREF_VALUE_SEALED_COUNT);
        for (uint32_t flag = 73; flag <= 77; ++flag)
            flags += PrefGetFlag(flag) ? 1 : 0;
        NetGameClientGameLeave();
    };
    ASSERT_TRUE(m_world.Run(
        [&] {
            const uint32_t settings[3] = {0xde, kOwnAgent, 123456};
            TestGameServerSendAll(m_world.realm.Game(), settings, sizeof(settings));
            CommCliSendChat(u"dealt", 0);
        },
        [&](const GcTestEvent& event) { return event.code == NET_EVENT_GAME_CLOSED; }));
    EXPECT_EQ(seed, 123456u);
    EXPECT_EQ(count, 20u);
    EXPECT_EQ(flags, 5u);
}

}  // namespace

namespace {

struct FileRequest {
    std::vector<uint32_t> ids;
    uint32_t options;
};
std::vector<FileRequest> s_fileRequests;

const DownloadFileClient kFiles = {
    [](const uint32_t* ids, unsigned count, uint32_t options) {
        s_fileRequests.push_back({std::vector<uint32_t>(ids, ids + count), options});
        return uint32_t(s_fileRequests.size());
    },
    [](uint32_t) { return unsigned(FILECLI_STATE_LOOKUP); },
    [](FileCliProgress*) { return unsigned(FILECLI_STATE_LOOKUP); },
    [](uint32_t) {},
    [](uint32_t) {},
    [] { return 0u; },
    [](bool) {},
    [] { return 0u; },
};

// A data file the server asks the character client for goes to the
// download front end at high priority, without its dependencies.
TEST(MainCharHooks, AFileTheServerAsksForIsRequestedAtOnce) {
    s_fileRequests.clear();
    DownloadSetFileClient(&kFiles);
    DownloadEnable(true);
    DownloadSetMode(0);
    MainCharInstallHooks();
    ASSERT_TRUE(CharCliGetWorld().requestFile);
    CharCliGetWorld().requestFile(0x1234);
    DownloadClose();
    DownloadSetFileClient(nullptr);
    CharRelaySetApi(CharRelayApi{});
    CharReqSetWorld(CharReqWorld{});
    CharCliSetWorld(CharCliWorld{});
    ASSERT_EQ(s_fileRequests.size(), 1u);
    EXPECT_EQ(s_fileRequests[0].ids, (std::vector<uint32_t>{0x1234}));
    EXPECT_EQ(s_fileRequests[0].options, 2u | FILECLI_REQ_NO_DEPENDS);
}

// The friends list's ignore list is the one chat asks.
TEST(MainCharHooks, ChatAsksTheFriendsListWhomToIgnore) {
    FriendReset();
    MainCharInstallHooks();
    // Record 38: a friend update {result, kind, user id, character, name}.
    std::vector<uint8_t> record(104, 0);
    const uint32_t ignored = FRIEND_CATEGORY_IGNORED;
    memcpy(&record[4], &ignored, 4);
    record[8] = 9;
    const std::u16string name = u"Grumble";
    memcpy(&record[24], name.data(), name.size() * 2);
    memcpy(&record[64], name.data(), name.size() * 2);
    EXPECT_FALSE(CharCliIsIgnored(u"Grumble"));
    ASSERT_TRUE(FriendOnPosted(NET_EVENT_FRIEND, record.data(), uint32_t(record.size())));
    EXPECT_TRUE(CharCliIsIgnored(u"Grumble"));
    EXPECT_FALSE(CharCliIsIgnored(u"Someone"));
    FriendReset();
    CharCliSetIgnoreTest(nullptr);
    CharRelaySetApi(CharRelayApi{});
    CharReqSetWorld(CharReqWorld{});
    CharCliSetWorld(CharCliWorld{});
}

}  // namespace
