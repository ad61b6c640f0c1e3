// Travel requests, the shell's posted results, redirects, cancelling, the
// ready greeting and the module reset sequence.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstring>

#include "Game/Const/ConstMission.h"
#include "Game/Mission/MissionProto.h"
#include "Game/Mission/MissionTestUtil.h"

namespace {

// The first map whose constant record has the type, or MISSIONS.
uint32_t MapOfType(uint32_t type) {
    // Returns MISSIONS when no map has the type, so callers compare the result with MISSIONS
    // before using it as a map.
    for (uint32_t m = 0; m < MISSIONS; ++m)
        if (ConstMissionGetClientData(m)->type == type)
            return m;
    return MISSIONS;
}

using MissionTravel = MissionTest;

TEST_F(MissionTravel, RequestsPassTheirArgumentsToTheShell) {
    const uint8_t key[16] = {0x42};
    MissionCliRequestTravelKey(2, key);
    ASSERT_TRUE(Called("travel"));
    // The recorder keeps game type, map, district, territory, first key byte and language. A key
    // travel leaves map and district at 0, territory at -3 and language at -1.
    EXPECT_EQ(LastCall("travel")->words, (std::vector<uint32_t>{2, 0, 0, uint32_t(-3), 0x42, uint32_t(-1)}));
    // The request counts as busy from the call on, with no answer from the shell yet.
    EXPECT_TRUE(MissionCliIsBusy());

    EXPECT_TRUE(MissionCliRequestTravel(0x23, 12, 4, 2, 3));
    // Territory 4 and district 2 change places on the way to the shell, and a map travel sends a
    // key of zeros.
    EXPECT_EQ(LastCall("travel")->words, (std::vector<uint32_t>{0x23, 12, 2, 4, 0, 3}));

    // A game type word whose low bits name no game type is refused.
    const size_t calls = rec.calls.size();
    // 0x11 & 0x1f is 17, which is out of range. The number of calls shows that the shell was not
    // asked.
    EXPECT_FALSE(MissionCliRequestTravel(0x11, 12, -3, 0, -1));
    EXPECT_EQ(rec.calls.size(), calls);
    EXPECT_EQ(LogLines().back(), "RedirectMission: 12 00000011");

    MissionCliRequestPlay(nullptr);
    EXPECT_TRUE(Called("play"));
    // Retry issues the stored request again.
    rec.calls.clear();
    // Play was the last request stored, so the retry repeats it and neither of the travels before
    // it.
    MissionCliRetryRequest();
    EXPECT_TRUE(Called("play"));
}

TEST_F(MissionTravel, TravelResultZeroStartsTheConnection) {
    int entry = 0;
    // A pointer that is not null sets the enter value, seen below as the last word of the connect
    // call.
    MissionCliRequestPlay(&entry);
    const uint32_t resumable = MapOfType(2);
    ASSERT_LT(resumable, MISSIONS);
    // The arguments are the result, server key, map and server value; the helper fills in the
    // server block itself.
    Posted(29, MissionTravelResult(0, 0x1234, resumable, 0x99));
    EXPECT_FALSE(MissionCliGetGameFlags() & GAME_FLAG_REQUEST_ACTIVE);
    EXPECT_TRUE(MissionCliGetGameFlags() & GAME_FLAG_CONNECTING);
    // key, map, first and last server byte, server value, guild value, enter value.
    EXPECT_EQ(LastCall("connect")->words, (std::vector<uint32_t>{0x1234, resumable, 0x5a, 0x17, 0x99, 0, 1}));
    EXPECT_EQ(LastCall("mapId")->words, std::vector<uint32_t>{resumable});
    // The words are the map, the same-map mark and fresh. The mark is 0 because the client is not
    // yet on that map.
    EXPECT_EQ(LastPayload(MISSION_MSG_CONNECTING), (std::vector<uint32_t>{resumable, 0, 1}));
    uint8_t server[24];
    MissionCliGetConnectionServer(server);
    EXPECT_EQ(server[0], 0x5a);
}

TEST_F(MissionTravel, OtherTravelResults) {
    struct Case {
        const char* name;
        uint32_t kind;  // 2 key travel, 3 map travel
        uint32_t mission;
        uint32_t result;
        bool retravels;  // a travel of game type 1 to map 0 follows
        bool shown;      // the UI gets the result
    };
    // The third case is what ends the chain: map 0 is where the fallback goes, so when it is
    // unavailable the UI is told instead of travelling again.
    const Case cases[] = {
        {"unavailable after a key travel", 2, 0, 20, true, false},
        {"unavailable after a map travel", 3, 7, 20, true, false},
        {"unavailable after a travel to map 0", 3, 0, 20, false, true},
        {"no result", 3, 7, 1, false, false},
        {"an error", 3, 7, 5, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Running the fixture's own steps by hand gives each case a fresh context within one test.
        TearDown();
        SetUp();
        const uint8_t key[16] = {};
        if (c.kind == 2)
            MissionCliRequestTravelKey(2, key);
        else
            MissionCliRequestTravel(3, c.mission, -3, 0, -1);
        // The request above recorded a travel of its own. Without this clear, Called would be true
        // in every case.
        rec.calls.clear();
        Posted(29, MissionTravelResult(c.result, 1, 2, 3));
        EXPECT_EQ(Called("travel"), c.retravels);
        if (c.retravels) {
            // The fallback's fixed arguments, whatever the first request asked for.
            EXPECT_EQ(LastCall("travel")->words, (std::vector<uint32_t>{1, 0, 0, uint32_t(-3), 0, uint32_t(-1)}));
        }
        EXPECT_EQ(BroadcastCount(MISSION_MSG_RESULT), c.shown ? 1 : 0);
        if (c.shown) {
            // The first word of the broadcast is the result code, passed on unchanged.
            EXPECT_EQ(LastPayload(MISSION_MSG_RESULT)[0], c.result);
        }
        EXPECT_FALSE(Called("connect"));
    }
}

TEST_F(MissionTravel, TheGreetingWaitsForTheConnectionAndTheMapInformation) {
    rec.prefs[10] = 3;
    rec.prefs[11] = 2;
    // Both orders of arrival are tried, since the greeting must go out on whichever of the two
    // comes last.
    for (bool infoFirst : {false, true}) {
        SCOPED_TRACE(infoFirst);
        TearDown();
        SetUp();
        // The preferences are set again after SetUp and before the connection, since the greeting
        // carries them.
        rec.prefs[10] = 3;
        rec.prefs[11] = 2;
        MissionCliRequestPlay(nullptr);
        Posted(29, MissionTravelResult(0, 1, 5, 2));
        // The second word is the map (5) and the fourth the district (1), as the checks at the end
        // of the loop show.
        const auto info = MissionMsg(0x198).U(3).U(5).U(0).U(1).U(2).U(0).Bytes();
        if (infoFirst)
            Recv(info);
        // Even with the map information already in, nothing may be sent before the connection
        // result.
        EXPECT_TRUE(rec.sent.empty());
        Posted(30, MissionConnectResult(0));
        if (!infoFirst) {
            EXPECT_TRUE(rec.sent.empty());
            Recv(info);
        }
        // Comparing the whole list shows that the greeting went out exactly once.
        EXPECT_EQ(SentIds(), std::vector<uint32_t>{MISSION_CLI_READY});
        EXPECT_EQ(SentWord(MISSION_CLI_READY, 1), 3u);
        EXPECT_EQ(SentWord(MISSION_CLI_READY, 2), 2u);
        EXPECT_TRUE(MissionCliIsConnected());
        EXPECT_EQ(MissionCliGetMission(), 5u);
        EXPECT_EQ(MissionCliGetDistrict(), 1);
    }
}

TEST_F(MissionTravel, GreetingLanguages) {
    struct Case {
        uint32_t language, audio, sentLanguage, sentAudio;
    };
    // Language and audio accept different numbers, and one that is refused is sent as 0. 6 passes
    // as a language but not as audio, while 7 passes as audio but not as a language.
    const Case cases[] = {{7, 6, 0, 0}, {3, 7, 3, 7}, {11, 12, 0, 0}, {10, 5, 10, 5}, {6, 8, 6, 0}};
    for (const Case& c : cases) {
        // Puts both numbers into one trace value: language 7 with audio 6 shows as 706.
        SCOPED_TRACE(c.language * 100 + c.audio);
        TearDown();
        SetUp();
        rec.prefs[10] = c.language;
        rec.prefs[11] = c.audio;
        Connect();
        EXPECT_EQ(SentWord(MISSION_CLI_READY, 1), c.sentLanguage);
        EXPECT_EQ(SentWord(MISSION_CLI_READY, 2), c.sentAudio);
    }
}

TEST_F(MissionTravel, AltReadySendsTheOtherGreeting) {
    MissionCliRequestPlay(nullptr);
    Posted(29, MissionTravelResult(0, 1, 5, 2));
    Posted(30, MissionConnectResult(0));
    // This message comes in place of the map information, and the list below shows that the usual
    // greeting was not sent as well.
    Recv(MissionMsg(0x188).Bytes());
    EXPECT_EQ(SentIds(), std::vector<uint32_t>{MISSION_CLI_READY_ALT});
    EXPECT_TRUE(MissionCliTestGameFlag());
}

TEST_F(MissionTravel, ARedirectWhileConnectingWaitsForTheResult) {
    MissionCliRequestPlay(nullptr);
    Posted(29, MissionTravelResult(0, 1, 5, 2));
    auto redirect = [](uint32_t key, uint32_t mission, uint8_t territory) {
        uint8_t server[24];
        // The server block is filled with the key's byte, so the connect call shows whose block
        // was used: 41 in its first and last byte means the second redirect.
        memset(server, int(key), sizeof(server));
        return MissionMsg(0x1a4).Blob(server, 24).U(key).U(territory).U(mission).U(1).U(key + 1).Bytes();
    };
    // 0xfd is -3 as a signed byte. The territory call checked below therefore stems from the
    // second redirect, with 4.
    Recv(redirect(40, 8, 0xfd));  // territory -3 leaves the territory alone
    Recv(redirect(41, 9, 4));     // the second replaces the first
    EXPECT_TRUE(MissionCliGetGameFlags() & GAME_FLAG_REDIRECT_PENDING);
    EXPECT_EQ(LastCall("territory")->words, std::vector<uint32_t>{4});
    // The last connect call is still the one with key 1: both redirects are waiting.
    EXPECT_EQ(LastCall("connect")->words[0], 1u);
    // Whatever the result, the held redirect starts.
    Posted(30, MissionConnectResult(6));
    // Everything comes from the second redirect: key 41, map 9, both server bytes 41 and value 41
    // + 1. The first one, with key 40, left no trace.
    EXPECT_EQ(LastCall("connect")->words, (std::vector<uint32_t>{41, 9, 41, 41, 42, 0, 0}));
    EXPECT_FALSE(MissionCliGetGameFlags() & GAME_FLAG_REDIRECT_PENDING);
    // The failed result cleared this flag, and the redirect's own connection set it again.
    EXPECT_TRUE(MissionCliGetGameFlags() & GAME_FLAG_CONNECTING);
    EXPECT_EQ(LastPayload(MISSION_MSG_CONNECTING), (std::vector<uint32_t>{9, 0, 1}));
    // Without a connection under way a redirect connects at once.
    Posted(30, MissionConnectResult(0));
    // The result above ended the connection attempt, so this redirect has nothing to wait for.
    Recv(redirect(50, 10, 0xfd));
    EXPECT_EQ(LastCall("connect")->words[0], 50u);
}

TEST_F(MissionTravel, CancelCancelsEachTransactionOnce) {
    MissionCliRequestPlay(nullptr);
    MissionCliCancel();
    MissionCliCancel();
    // One call is the play request and one the cancel. The second MissionCliCancel added none,
    // because the cancelled flag was already set.
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_EQ(rec.calls[1].words, std::vector<uint32_t>{15});
    // The result ends the travel and begins the connection, so the next cancel goes to the other
    // transaction.
    Posted(29, MissionTravelResult(0, 1, 5, 2));
    MissionCliCancel();
    EXPECT_EQ(LastCall("cancel")->words, std::vector<uint32_t>{16});
    // A new travel result clears the travel's cancelled flag.
    EXPECT_FALSE(MissionCliGetGameFlags() & GAME_FLAG_TRAVEL_CANCELLED);
    rec.calls.clear();
    MissionCliDisconnect();
    EXPECT_TRUE(Called("endGame"));
    // The connection was cancelled above, so disconnecting does not cancel it again and goes
    // straight to the end of the game.
    EXPECT_FALSE(Called("cancel"));
}

TEST_F(MissionTravel, DisconnectResetsTheModulesInOrder) {
    const uint8_t guid[16] = {9};
    MissionCliSetCharacterGuid(guid);
    MissionCliSetAccountName(u"Keeper");
    Connect(5, MISSION_MAP_GAME);
    // Sets a player flag that belongs to the session, so that the checks below can see the reset
    // clear it.
    Recv(MissionMsg(0x16d).U(6).Bytes());
    EXPECT_TRUE(MissionCliIsGameMaster());
    Posted(31, MissionWord(3));
    // The list is compared as a whole, so a module that is left out, repeated or moved fails the
    // test.
    EXPECT_EQ(rec.resets,
              (std::vector<std::string>{"account", "cinematic", "comm", "party", "char", "item", "guild", "trade"}));
    EXPECT_EQ(LastPayload(MISSION_MSG_DISCONNECTED), std::vector<uint32_t>{3});
    EXPECT_FALSE(MissionCliIsConnected());
    EXPECT_FALSE(MissionCliIsGameMaster());
    // OnClosed sets GAME_FLAG_CONNECT_DONE before the reset, so 0 here shows that the reset clears
    // the game flags too.
    EXPECT_EQ(MissionCliGetGameFlags(), 0u);
    // 877 is the value for no mission, and MISSION_MAPS below does the same for the map.
    EXPECT_EQ(MissionCliGetMission(), 877u);
    EXPECT_EQ(MissionCliGetMap(), MISSION_MAPS);
    EXPECT_EQ(MissionCliGetDistrict(), -1);
    // What belongs to the account stays.
    EXPECT_EQ(MissionCliGetLastPlayedMission(), 5u);
    EXPECT_EQ(MissionCliGetPlayerId(), 3u);
    EXPECT_EQ(MissionCliGetCharacterGuid()[0], 9);
    EXPECT_EQ(std::u16string(MissionCliGetAccountName()), u"Keeper");
    // A second close finds nothing to reset.
    rec.resets.clear();
    // The first close dropped the connected flag, so this one goes past the reset. The
    // disconnected broadcast is still sent.
    Posted(31, MissionWord(3));
    EXPECT_TRUE(rec.resets.empty());
}

TEST_F(MissionTravel, ASecondConnectionResultWhileConnectedIsDropped) {
    Connect();
    // Taken after Connect, so a second greeting would show as growth.
    const size_t sent = rec.sent.size();
    Posted(30, MissionConnectResult(0));
    EXPECT_EQ(rec.sent.size(), sent);
    EXPECT_EQ(LogLines().back(), "MissionCli: a connection result while connected; dropped");
    EXPECT_TRUE(MissionCliIsConnected());
}

TEST_F(MissionTravel, AnObserverKeepsTheLastPlayedMap) {
    Connect(5, MISSION_MAP_OUTPOST);
    // Moves the player to map 6 as an observer. The current mission follows, but the last played
    // one stays at 5.
    Recv(MissionMsg(0x198).U(3).U(6).U(1).U(1).U(0).U(1).Bytes());
    EXPECT_TRUE(MissionCliIsObserver());
    EXPECT_EQ(MissionCliGetMission(), 6u);
    EXPECT_EQ(MissionCliGetLastPlayedMission(), 5u);
    EXPECT_EQ(MissionCliGetLastPlayedMap(), MISSION_MAP_OUTPOST);
}

TEST_F(MissionTravel, MapIdsBeyondTheTableAreRefused) {
    // Starts on a valid map, so that the unchanged mission 5 proves each message was dropped as a
    // whole.
    Connect(5, 0);
    uint8_t server[24] = {};
    const std::vector<std::vector<uint8_t>> msgs = {
        MissionMsg(0x198).U(3).U(877).U(0).U(1).U(0).U(0).Bytes(),
        MissionMsg(0x198).U(3).U(0xffff).U(0).U(1).U(0).U(0).Bytes(),
        MissionMsg(0x1a3).U(3).U(900).U(0).U(1).U(0).U(0).U(11).F(0).F(0).U(0).U(0).U(0).S(u"A", 20).Bytes(),
        MissionMsg(0x1a4).Blob(server, 24).U(1).U(0).U(877).U(1).U(1).Bytes(),
        MissionMsg(0x190).U(877).Bytes(),
    };
    // Connecting made calls of its own. They are cleared so that the empty list below speaks for
    // the refused messages alone.
    rec.calls.clear();
    for (const auto& msg : msgs)
        Recv(msg);
    EXPECT_EQ(MissionCliGetMission(), 5u);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(BroadcastCount(MISSION_MSG_MAP_LOAD), 0);
    // Each message must leave one log line. The ids tried include 877, the first one beyond the
    // table, as well as 900 and 0xffff.
    EXPECT_EQ(LogLines().size(), msgs.size());
}

TEST_F(MissionTravel, MapLoad) {
    Connect(5, 0);
    rec.sent.clear();
    // Not loaded and not in the archive: the server hears of it.
    Recv(MissionMsg(0x194).U(0x12345).F(1).F(2).U(0).U(255).U(4).Blob("\0\0\0\0\0\0\0\0", 8).Bytes());
    EXPECT_EQ(SentIds(), std::vector<uint32_t>{MISSION_CLI_MAP_NOT_LOADED});
    const std::vector<uint32_t> load = LastPayload(MISSION_MSG_MAP_LOAD);
    float facing;
    // The payload is held as 32-bit words, so the float's bits are copied out and not converted.
    memcpy(&facing, &load[2], 4);
    // The angle byte 255 stands for a full turn: 255 / 255 * 2 pi. Dividing by 256 would fall
    // short of it.
    EXPECT_EQ(facing, 2.0f * 3.1415927f);
    EXPECT_EQ(load[3], 4u);
    // The receiver loaded it: the greeting carries the login identifier.
    rec.sent.clear();
    rec.mapLoaded = 1;
    // The server's time is set 5000 ahead of the client's, which the offset check below expects
    // back.
    const uint64_t serverTime = rec.fileTime + 5000;
    Recv(MissionMsg(0x194).U(0x12345).F(1).F(2).U(0).U(0).U(0).Blob(&serverTime, 8).Bytes());
    ASSERT_EQ(SentIds(), std::vector<uint32_t>{MISSION_CLI_MAP_LOADED});
    // Byte 4 is the first one after the four-byte message id, where the login identifier begins.
    EXPECT_EQ(rec.sent[0][4], 0xa0);
    EXPECT_EQ(MissionCliGetServerTimeOffset(), 5000);
    // Until a map loader answers, a map file in the archive counts as loaded.
    rec.mapLoaded = 0;
    MissionCliWorld world;
    // Knows just this one file, so the answer depends on the id in the message.
    world.mapFilePresent = [](uint32_t fileId) { return fileId == 0x12345; };
    MissionCliSetWorld(world);
    rec.sent.clear();
    Recv(MissionMsg(0x194).U(0x12345).F(1).F(2).U(0).U(0).U(0).Blob(&serverTime, 8).Bytes());
    EXPECT_EQ(SentIds(), std::vector<uint32_t>{MISSION_CLI_MAP_LOADED});
    // A load without a map file is answered as not loaded.
    rec.sent.clear();
    // Both 0 and 0xFFFFFFFF stand for no map file, and each gets its own reply.
    Recv(MissionMsg(0x194).U(0).F(1).F(2).U(0).U(0).U(0).Blob(&serverTime, 8).Bytes());
    Recv(MissionMsg(0x194).U(0xFFFFFFFF).F(1).F(2).U(0).U(0).U(0).Blob(&serverTime, 8).Bytes());
    EXPECT_EQ(SentIds(), (std::vector<uint32_t>{MISSION_CLI_MAP_NOT_LOADED, MISSION_CLI_MAP_NOT_LOADED}));
    EXPECT_EQ(LogLines().back(), "MissionCli: map load without a map file; answered as not loaded");
    // The entry message loads without a greeting and sets the name.
    rec.sent.clear();
    Recv(MissionMsg(0x1a3).U(3).U(6).U(0).U(2).U(0).U(0).U(0x12345).F(0).F(0).U(0).U(0).U(0).S(u"Aria", 20).Bytes());
    EXPECT_TRUE(rec.sent.empty());
    EXPECT_EQ(std::u16string(MissionCliGetCharacterName()), u"Aria");
    EXPECT_EQ(MissionCliGetMission(), 6u);
}

TEST_F(MissionTravel, ErrorRedirectTravelsByTheGameTypeTable) {
    const uint32_t town = MapOfType(0);
    ASSERT_LT(town, MISSIONS);
    Recv(MissionMsg(0x190).U(town).Bytes());
    // A map of type 0 is travelled to with game type 5. The remaining words are the usual defaults
    // for an open travel: district 0, territory -3, language -1.
    EXPECT_EQ(LastCall("travel")->words, (std::vector<uint32_t>{5, town, 0, uint32_t(-3), 0, uint32_t(-1)}));
    const uint32_t none = MapOfType(17);
    // The constants may hold no map of type 17. If there is one, it has no game type and so must
    // not cause a travel.
    if (none < MISSIONS) {
        rec.calls.clear();
        Recv(MissionMsg(0x190).U(none).Bytes());
        EXPECT_FALSE(Called("travel"));
    }
}

TEST_F(MissionTravel, GameTypeTable) {
    struct Case {
        uint32_t mapType, resumable, gameType;
    };
    // The second column matters as much as the first: map type 12 gives 7 when it is 0 and 8 when
    // it is 1. GAME_TYPES as a result means that the map has no game type.
    const Case cases[] = {{1, 0, 5}, {19, 0, 15}, {13, 0, 0}, {4, 0, 2}, {12, 0, 7}, {20, 1, 16},
                          {16, 1, 6}, {8, 1, 4},  {14, 1, 1}, {3, 1, 10}, {12, 1, 8}, {2, 0, GAME_TYPES}};
    for (const Case& c : cases) {
        const uint32_t map = MapOfType(c.mapType);
        // A type that no map in the constants uses cannot be tested and is passed over.
        if (map == MISSIONS)
            continue;
        SCOPED_TRACE(c.mapType);
        EXPECT_EQ(MissionCliGetMapGameType(map, c.resumable), c.gameType);
    }
    // A map id beyond the table gives the same "no game type" answer and is not looked up.
    EXPECT_EQ(MissionCliGetMapGameType(877, 0), GAME_TYPES);
}

TEST_F(MissionTravel, CollectedTextIsShownOnceAndBounded) {
    Recv(MissionMsg(0x1ae).S(u"Hello ", 122).Bytes());
    Recv(MissionMsg(0x1ae).S(u"world", 122).Bytes());
    Recv(MissionMsg(0x179).U(1).Bytes());
    // The two pieces were joined in order of arrival. Showing them empties the buffer, so the next
    // message shows an empty text.
    EXPECT_EQ(rec.texts.back(), u"Hello world");
    // The word of 0x179 picks the colour: 1 gives 0xff00ff00 and 0 gives 0xffff0000.
    EXPECT_EQ(LastPayload(MISSION_MSG_STATUS_TEXT)[0], 0xff00ff00u);
    Recv(MissionMsg(0x179).U(0).Bytes());
    EXPECT_EQ(rec.texts.back(), u"");
    EXPECT_EQ(LastPayload(MISSION_MSG_STATUS_TEXT)[0], 0xffff0000u);
    const std::u16string piece(121, u'x');
    // 300 pieces of 121 characters make 36300, sent without a show in between so that they pile up
    // against the limit.
    for (unsigned i = 0; i < 300; ++i)
        Recv(MissionMsg(0x1ae).S(piece, 122).Bytes());
    Recv(MissionMsg(0x17a).Bytes());
    EXPECT_LE(rec.texts.back().size(), MISSION_TEXT_BUFFER_MAX);
    // A length that divides by 121 shows that a piece which no longer fits is left out whole and
    // not cut.
    EXPECT_EQ(rec.texts.back().size() % 121, 0u);
}

TEST_F(MissionTravel, SmallMessages) {
    Recv(MissionMsg(0x18c).U(5).Bytes());
    // Checked before any other message is sent, because the later ones do broadcast.
    EXPECT_TRUE(rec.broadcasts.empty());
    Recv(MissionMsg(0x189).Bytes());
    EXPECT_EQ(SentIds(), std::vector<uint32_t>{MISSION_CLI_PROMPT_ACK});
    EXPECT_EQ(BroadcastCount(0x10000093), 1);
    Recv(MissionMsg(0x193).U(2).Bytes());
    EXPECT_EQ(LastPayload(0x10000098), (std::vector<uint32_t>{0, 1}));
    Recv(MissionMsg(0x1af).U(7).Bytes());
    EXPECT_EQ(MissionCliGetDistrict(), 7);
    EXPECT_EQ(LastPayload(MISSION_MSG_DISTRICT), std::vector<uint32_t>{7});
    Recv(MissionMsg(0x17c).S(u"Bram", 20).Bytes());
    EXPECT_EQ(std::u16string(MissionCliGetCharacterName()), u"Bram");
    Recv(MissionMsg(0x199).U(4).U(5).Bytes());
    EXPECT_EQ(LastCall("perf")->words, (std::vector<uint32_t>{4, 5}));
    Recv(MissionMsg(0x1b0).U(12).U(1).U(99).Bytes());
    EXPECT_EQ(LastPayload(0x10000099), (std::vector<uint32_t>{12, 1, 99}));
    // Environment effect modes: 0 and 1 start, 2 stops, 3 does nothing.
    static int starts, stops;
    starts = stops = 0;
    MissionCliWorld world;
    // The comparison adds 1 or 0, so a start with a different first id would not be counted.
    world.envEffectStart = [](const uint32_t ids[6], uint32_t) { starts += ids[0] == 158346; };
    world.envEffectStop = [] { ++stops; };
    MissionCliSetWorld(world);
    for (uint32_t mode : {0u, 1u, 2u, 3u})
        Recv(MissionMsg(0x1a9).U(mode).Bytes());
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(stops, 1);
}

// Player flags after a map load: path data out of step with the server's
// gives the warning once per message and marks the agents' path data as
// mismatched; data in step gives neither.
TEST_F(MissionTravel, PlayerFlagsWarnOfPathDataOutOfStep) {
    // The callbacks read and change these without a capture, which static variables allow.
    static bool inStep;
    static int mismatches;
    mismatches = 0;
    MissionCliWorld world;
    world.mapPathInStep = [] { return inStep; };
    world.agentPathOutOfStep = [] { ++mismatches; };
    MissionCliSetWorld(world);
    const std::string warning =
        "Client pathing data out of sync with server.  You may observe your character 'warping' during movement.";
    // The matching case must run first: the mismatch count is not reset between the two, so it is
    // expected to be 0 and then 1.
    for (const bool step : {true, false}) {
        inStep = step;
        LogLines();
        Recv(MissionMsg(0x16d).U(1).Bytes());
        const std::vector<std::string> lines = LogLines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), warning), step ? 0 : 1);
        EXPECT_EQ(mismatches, step ? 0 : 1);
    }
}

TEST_F(MissionTravel, CreateCharacterSendsAtMostNineteenCharacters) {
    const uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(MissionCliCreateCharacter(u"A name that is far too long", data));
    ASSERT_EQ(rec.sent.size(), 1u);
    MissionCliMsgCreate msg;
    // The size is checked before the bytes are copied into the struct.
    ASSERT_EQ(rec.sent[0].size(), sizeof(msg));
    memcpy(&msg, rec.sent[0].data(), sizeof(msg));
    EXPECT_EQ(msg.id, MISSION_CLI_CREATE_CHARACTER);
    // These are exactly 19 characters, including the space at the end. That the string stops here
    // shows that a zero follows them.
    EXPECT_EQ(std::u16string(msg.name), u"A name that is far ");
    EXPECT_EQ(msg.data[7], 8);
}

}  // namespace
