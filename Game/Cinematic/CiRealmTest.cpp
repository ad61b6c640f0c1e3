// A cinematic through the test realm: once the player is in, the game server
// sends the content kit's compiled opening cinematic in chunks, names its guide, starts it,
// plays track 1 and asks for the end; the client plays it to its end with
// its subtitles, title and fades. Each bad-input mode adds what a broken
// server would send, which is dropped with a log line while the cinematic
// and the connection go on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Engine/Frame/FrameTestUtil.h"
#include "Engine/Sound/Snd.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharTestUtil.h"
#include "Game/Cinematic/CiCli.h"
#include "Game/Cinematic/CiPlay.h"
#include "Game/Comm/CommCli.h"
#include "Game/Net/Cli/GcApi.h"
#include "Tools/Content/ContentCinematic.h"
#include "Tools/TestRealm/TestGameCinematic.h"
#include "Tools/TestRealm/TestGameSrv.h"

namespace {

std::vector<uint8_t> CompiledIntro() {
    const char* root = getenv("HM_TEST_DATA");
    std::ifstream file(std::string(root ? root : ".") + "/Content/Cinematics/realm-intro.txt");
    std::stringstream source;
    source << file.rdbuf();
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(ContentCompileCinematic(source.str(), &bytes, &error)) << error;
    return bytes;
}

// The guide's name as the server sends it: a coded string with the name as
// its literal.
std::u16string GuideName() {
    TextCodedString coded = TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, u"Guide")});
    return std::u16string(coded, TextCodedLength(coded));
}

struct CineSeen {
    std::map<uint32_t, unsigned> broadcasts;
    bool ended = false;
    float seconds = 0;
};

class CineRealm : public ::testing::TestWithParam<TestCineBad> {};

TEST_P(CineRealm, TheOpeningCinematicPlaysToItsEnd) {
    const std::vector<uint8_t> intro = CompiledIntro();
    ASSERT_FALSE(intro.empty());
    CharTestWorld world;
    ASSERT_TRUE(world.Start());
    const std::vector<std::vector<uint8_t>> cinematic =
        TestGameCinematicScript(intro, {{1, 100, GuideName()}}, GetParam());
    GcTestLogCapture log;
    CineSeen seen;
    FrameId listener = 0;
    world.onHeard = [&] {
        // Every cinematic message came before the chat echo: play it as the
        // game camera would, a tenth of a second a frame.
        EXPECT_TRUE(CinematicCliIsRunning());
        for (int frame = 0; frame < 200 && !seen.ended; ++frame) {
            MathVec3 pos, look;
            float fov;
            uint32_t flags;
            CinematicCliUpdate(0.1f, &pos, &look, &fov, &flags);
            seen.ended = flags & CINE_UPDATE_ENDED;
            seen.seconds += 0.1f;
        }
        FrameDestroy(listener);
        SndShutdown();
        NetGameClientGameLeave();
    };
    ASSERT_TRUE(world.Run(
        [&] {
            SndSetDeviceKind(SND_DEVICE_MUTE);
            SndInit(1);
            listener = FrameCreate(0, 0, 2, FrameTestProc(1), 0, nullptr);
            for (uint32_t msg : std::initializer_list<uint32_t>{UI_MSG_CINE_START, UI_MSG_CINE_END, UI_MSG_CINE_SKIP_COUNT, UI_MSG_CINE_SUBTITLE,
                                 UI_MSG_CINE_TITLE, UI_MSG_CINE_FADE_IN, UI_MSG_CINE_FADE_OUT})
                FrameRegisterMsg(listener, msg);
            FrameTestHandlerOf(1) = [&](const FrameMsgHdr& hdr, void*, void*) -> int32_t {
                ++seen.broadcasts[hdr.msgId];
                return 0;
            };
            // The server runs the cinematic once the player is in; the chat
            // line's echo comes after it on the same connection.
            for (const std::vector<uint8_t>& m : cinematic)
                ASSERT_EQ(TestGameServerSendAll(world.realm.Game(), m.data(), unsigned(m.size())), 1u);
            CommCliSendChat(u"after the cinematic", 0);
        },
        [&](const GcTestEvent& event) { return event.code == NET_EVENT_GAME_CLOSED; }));
    FrameTestHandlerOf(1) = nullptr;
    EXPECT_EQ(world.heard.size(), 1u);  // the connection stayed usable
    EXPECT_TRUE(seen.ended);
    EXPECT_FALSE(CinematicCliIsRunning());
    EXPECT_EQ(seen.broadcasts[UI_MSG_CINE_START], 1u);
    EXPECT_EQ(seen.broadcasts[UI_MSG_CINE_END], 1u);
    EXPECT_EQ(seen.broadcasts[UI_MSG_CINE_SKIP_COUNT], 1u);
    EXPECT_EQ(seen.broadcasts[UI_MSG_CINE_TITLE], 1u);
    EXPECT_EQ(seen.broadcasts[UI_MSG_CINE_FADE_OUT], 1u);
    EXPECT_EQ(seen.broadcasts[UI_MSG_CINE_FADE_IN], 1u);
    bool logged = false;
    for (const std::u16string& line : log.Lines())
        logged |= line.find(u"inematic") != std::u16string::npos;
    switch (GetParam()) {
        case TEST_CINE_GOOD:
            EXPECT_EQ(seen.broadcasts[UI_MSG_CINE_SUBTITLE], 2u);  // the subtitle and the guide's line
            EXPECT_NEAR(seen.seconds, 6.1f, 0.15f);                // ends after the last event at 6 s
            EXPECT_FALSE(logged);
            break;
        case TEST_CINE_BAD_NAME:  // the guide's name is no coded string: his line is dropped
            EXPECT_EQ(seen.broadcasts[UI_MSG_CINE_SUBTITLE], 1u);
            EXPECT_TRUE(logged);
            break;
        case TEST_CINE_BAD_CUT:  // the last event is lost: the end comes with the fade-in
            EXPECT_NEAR(seen.seconds, 5.9f, 0.15f);
            EXPECT_TRUE(logged);
            break;
        default:
            EXPECT_TRUE(logged);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, CineRealm,
                         ::testing::Values(TEST_CINE_GOOD, TEST_CINE_BAD_TRACK, TEST_CINE_BAD_CUT,
                                           TEST_CINE_BAD_NAME));

}  // namespace
