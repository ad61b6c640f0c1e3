// Cinematic playback: camera keys against hand-computed values, the yaw's
// way round, field-of-view limits, look-at resolution through the world
// hooks, timed events, loops and the camera without a game camera.
#include "Game/Cinematic/CiPlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Game/Char/CharModTestUtil.h"
#include "Game/Cinematic/CiCommand.h"
#include "Game/Cinematic/CiTestUtil.h"
#include "Game/Cinematic/CiWorld.h"

namespace {

constexpr float DEG = 3.14159265f / 180.0f;

class CinePlayTest : public CharModTest {
protected:
    void SetUp() override {
        CharModTest::SetUp();
        SndSetDeviceKind(SND_DEVICE_MUTE);
        SndInit(1);
        CineSetWorldApi(CineWorldApi{});
    }
    void TearDown() override {
        playback.reset();
        CineSetWorldApi(CineWorldApi{});
        SndShutdown();
        CharModTest::TearDown();
    }
    // Parses the bytes, starts playback and plays track 1.
    void Play(const CineBytes& bytes, uint32_t track = 1) {
        CineScriptParse(bytes.b.data(), bytes.b.size(), nullptr, &script);
        ASSERT_TRUE(script.valid);
        playback = std::make_unique<CinePlayback>(&script);
        playback->Start();
        playback->PlayTrack(track);
    }
    void Step(float dt) { playback->Update(dt, &position, &lookAt, &fov); }

    CineScript script;
    std::unique_ptr<CinePlayback> playback;
    MathVec3 position{}, lookAt{};
    float fov = 0;
};

// Statement 23: distance, yaw and pitch in whole degrees, key flag byte.
CineBytes& AngleKey(CineBytes& b, uint32_t ms, uint32_t distance, int yawDeg, int pitchDeg, uint32_t flagByte) {
    return b.head(23, 1, ms).u16(distance).u16(uint16_t(int16_t(yawDeg))).u8(uint8_t(int8_t(pitchDeg))).u8(flagByte);
}

TEST(CineKeyFlags, FlagBytes) {
    struct Case {
        uint32_t byte;
        bool angle;
        uint32_t flags;
    } const cases[] = {
        {0x00, true, 0},
        {0x20, true, CINE_KEY_INTERPOLATE},
        {0x22, true, CINE_KEY_INTERPOLATE | CINE_KEY_YAW_DOWN},
        {0x24, true, CINE_KEY_INTERPOLATE | CINE_KEY_YAW_UP},
        {0x26, true, CINE_KEY_INTERPOLATE | CINE_KEY_YAW_UP},
        {0x08, true, CINE_KEY_INTERPOLATE | CINE_KEY_EASE_IN},
        {0x10, true, CINE_KEY_INTERPOLATE | CINE_KEY_EASE_OUT},
        {0x18, false, CINE_KEY_INTERPOLATE | CINE_KEY_EASE_OUT},
        {0x26, false, CINE_KEY_INTERPOLATE},  // no rotation on other keys
    };
    for (const Case& c : cases)
        EXPECT_EQ(CineKeyFlags(c.byte, c.angle), c.flags) << std::hex << c.byte << " angle " << c.angle;
}

TEST_F(CinePlayTest, AJumpKeyAndALinearKeyAtTheirTimes) {
    CineBytes b;
    b.u8(0);
    AngleKey(b, 1000, 100, 90, 10, 0);
    AngleKey(b, 3000, 300, 90, 10, 0x20);
    Play(b);

    // Before the first key: the default view (no game camera answers).
    Step(0.5f);
    EXPECT_FLOAT_EQ(playback->Angle().distance, 500.0f);
    Step(0.5f);  // t = 1: jumps
    EXPECT_FLOAT_EQ(playback->Angle().distance, 100.0f);
    EXPECT_NEAR(playback->Angle().yaw, 90 * DEG, 1e-5);
    Step(1.0f);  // t = 2: half way to the linear key
    EXPECT_FLOAT_EQ(playback->Angle().distance, 200.0f);
    Step(0.5f);  // t = 2.5
    EXPECT_FLOAT_EQ(playback->Angle().distance, 250.0f);
    Step(1.0f);  // past the last key
    EXPECT_FLOAT_EQ(playback->Angle().distance, 300.0f);

    // The camera stands at distance along yaw and pitch from the look-at.
    const float d = 300.0f, yaw = 90 * DEG, pitch = 10 * DEG;
    EXPECT_NEAR(position.x, d * std::cos(pitch) * std::cos(yaw), 1e-3);
    EXPECT_NEAR(position.y, d * std::cos(pitch) * std::sin(yaw), 1e-3);
    EXPECT_NEAR(position.z, -d * std::sin(pitch), 1e-3);
    EXPECT_FLOAT_EQ(fov, CINE_DEFAULT_FOV);
}

TEST_F(CinePlayTest, EasingShapesTheApproach) {
    CineBytes b;
    b.u8(0);
    AngleKey(b, 0, 100, 0, 0, 0);
    AngleKey(b, 2000, 300, 0, 0, 0x28);  // interpolate, ease in: t cubed
    Play(b);
    Step(1.0f);
    EXPECT_NEAR(playback->Angle().distance, 100.0f + 200.0f * 0.125f, 1e-3);
}

TEST_F(CinePlayTest, TheYawTurnsTheWayItsFlagsSay) {
    struct Case {
        uint32_t flagByte;
        float midYawDeg;  // half way from 170 to -170
    } const cases[] = {
        {0x20, 180.0f},  // shortest: 20 degrees upwards through 180
        {0x24, 180.0f},  // upwards
        {0x22, 0.0f},    // downwards: 340 degrees through 0
    };
    for (const Case& c : cases) {
        CineBytes b;
        b.u8(0);
        AngleKey(b, 1000, 100, 170, 0, 0);
        AngleKey(b, 2000, 100, -170, 0, c.flagByte);
        Play(b);
        Step(1.5f);
        EXPECT_NEAR(playback->Angle().yaw, c.midYawDeg * DEG, 1e-4) << std::hex << c.flagByte;
        playback.reset();
    }
}

TEST_F(CinePlayTest, FieldOfViewKeysAndTheirLimits) {
    CineBytes b;
    b.u8(0);
    b.head(25, 1, 1000).u8(60).u8(0);       // 60 degrees
    b.head(25, 1, 2000).u8(20).u8(0);       // below 30: no view, 75 instead
    b.head(26, 1, 3000).u8(0);              // back to the start
    Play(b);
    Step(1.0f);
    EXPECT_NEAR(fov, 60 * DEG, 1e-5);
    Step(1.0f);
    EXPECT_NEAR(fov, CINE_DEFAULT_FOV, 1e-6);
    Step(1.0f);
    EXPECT_NEAR(fov, CINE_DEFAULT_FOV, 1e-6);
}

// World hooks for look-at tests: agent 7 stands at (10, 20, 30), 40 high.
bool Valid(uint32_t agent) {
    return agent == 7;
}
bool Pos(uint32_t, MathVec3* p) {
    *p = MathVec3{10, 20, 30};
    return true;
}
float Height(uint32_t) {
    return 40.0f;
}

TEST_F(CinePlayTest, LookAtPointsAndActors) {
    CineWorldApi world;
    world.avValidate = Valid;
    world.avGetPos = Pos;
    world.avGetHeight = Height;
    CineSetWorldApi(world);
    CineBytes b;
    b.u8(0);
    b.u8(8).u8(3).u32(100).u32(200).u32(uint32_t(-50));  // point 3
    b.head(30, 1, 1000).u8(3).u8(0);                      // jump to point 3
    b.head(29, 1, 2000).u8(5).u8(0x20);                   // move to actor 5
    b.head(30, 1, 3000).u8(9).u8(0);                      // an unknown point
    CineScriptParse(b.b.data(), b.b.size(), nullptr, &script);
    CineScriptAddActor(&script, 5, 7, u"");
    playback = std::make_unique<CinePlayback>(&script);
    playback->Start();
    playback->PlayTrack(1);

    Step(1.0f);
    EXPECT_FLOAT_EQ(lookAt.x, 100.0f);
    EXPECT_FLOAT_EQ(lookAt.z, -50.0f);
    Step(0.5f);  // half way to the actor's head: (10, 20, 30 - 0.75 * 40)
    EXPECT_FLOAT_EQ(lookAt.x, 55.0f);
    EXPECT_FLOAT_EQ(lookAt.y, 110.0f);
    EXPECT_FLOAT_EQ(lookAt.z, -25.0f);
    EXPECT_TRUE(playback->Flags() & CINE_FLAG_LOOK_AT_MOVING);
    Step(0.5f);
    EXPECT_FLOAT_EQ(lookAt.z, 0.0f);
    Step(1.0f);  // the unknown point leaves the look-at where it was
    EXPECT_FLOAT_EQ(lookAt.x, 10.0f);
    EXPECT_FALSE(playback->Flags() & CINE_FLAG_LOOK_AT_MOVING);
}

TEST_F(CinePlayTest, TheStartViewComesFromTheGameCamera) {
    FrameTestHandlerOf(0) = [](const FrameMsgHdr& hdr, void* data, void*) -> int32_t {
        if (hdr.msgId == UI_MSG_CAMERA_QUERY) {
            auto* q = static_cast<CineCameraQuery*>(data);
            q->position = MathVec3{0, 100, -100};
            q->lookAt = MathVec3{0, 0, 0};
            q->fov = 1.0f;
        }
        return 0;
    };
    FrameRegisterMsg(listener, UI_MSG_CAMERA_QUERY);
    CineBytes b;
    b.u8(0).head(1, 1, 0).u32(0);
    Play(b);
    Step(0.1f);
    EXPECT_NEAR(playback->Angle().distance, 141.42136f, 1e-3);
    EXPECT_NEAR(playback->Angle().yaw, 90 * DEG, 1e-5);
    EXPECT_NEAR(playback->Angle().pitch, 45 * DEG, 1e-5);
    EXPECT_NEAR(position.y, 100.0f, 1e-3);
    EXPECT_NEAR(position.z, -100.0f, 1e-3);
    EXPECT_FLOAT_EQ(fov, CINE_DEFAULT_FOV);  // the camera's own is never taken
}

std::vector<TextWord> Coded(uint32_t textId) {
    TextCodedString coded = TextEncodeId(textId);
    return std::vector<TextWord>(coded, coded + TextCodedLength(coded) + 1);
}

CineBytes& Str(CineBytes& b, const std::vector<TextWord>& words) {
    for (TextWord w : words)
        b.u16(w);
    return b;
}

TEST_F(CinePlayTest, TimedEventsRunInOrderAndALoopRepeatsItsGroup) {
    Listen(UI_MSG_CINE_SUBTITLE, [](const void* data) {
        const auto* s = static_cast<const CineSubtitle*>(data);
        return std::vector<uint32_t>{s->text[0], s->ms};
    });
    Listen(UI_MSG_CINE_FADE_OUT, 3);
    CineBytes b;
    b.u8(1);  // loop-group bytes
    Str(b.head(34, 1, 0, true, 2), Coded(5)).u8(3);  // subtitle for 3 s, group 2
    b.head(90, 1, 1000, true, 2).u8(2);              // loop group 2 twice more
    b.head(12, 1, 500, true, 0).u16(250).u8(3);       // fade to preset 3
    b.head(11, 1, 600, true, 0).u16(100);            // fade to black
    Play(b);
    for (int i = 0; i < 8; ++i)
        Step(0.5f);
    const auto subtitles = Heard(UI_MSG_CINE_SUBTITLE);
    ASSERT_EQ(subtitles.size(), 3u);
    EXPECT_EQ(subtitles[0].words[1], 3000u);
    const auto fades = Heard(UI_MSG_CINE_FADE_OUT);
    ASSERT_EQ(fades.size(), 2u);
    // The timed list keeps the track's order: the fade at 0.5 s waits for
    // the loop at 1 s before it.
    float seconds;
    memcpy(&seconds, &fades[0].words[0], 4);
    EXPECT_FLOAT_EQ(seconds, 0.25f);
    EXPECT_EQ(fades[0].words[1], 0x23288CFFu);  // preset 3: A 35, R 40, G 140, B 255
    EXPECT_EQ(fades[0].words[2], 4u);
    EXPECT_EQ(fades[1].words[1], 0xFF000000u);
    EXPECT_EQ(fades[1].words[2], 7u);
    EXPECT_EQ(playback->TimedEvents(), 0u);
}

TEST_F(CinePlayTest, AnInvalidCodedSubtitleIsDropped) {
    Listen(UI_MSG_CINE_SUBTITLE, 1);
    CineBytes b;
    b.u8(0).head(34, 1, 0).str(u"\x01raw").u8(1);
    Play(b);
    Step(0.1f);
    EXPECT_TRUE(Heard(UI_MSG_CINE_SUBTITLE).empty());
}

TEST_F(CinePlayTest, SkipToEndPutsTheCameraBackAndEmptiesTheLists) {
    CineBytes b;
    b.u8(0);
    AngleKey(b, 500, 100, 45, 20, 0);
    b.head(1, 1, 5000).u32(0);
    Play(b);
    Step(1.0f);
    EXPECT_FLOAT_EQ(playback->Angle().distance, 100.0f);
    playback->SkipToEnd();
    EXPECT_TRUE(playback->EndDue());
    Step(0.1f);
    EXPECT_FLOAT_EQ(playback->Angle().distance, 500.0f);
}

TEST_F(CinePlayTest, ARequestedEndWaitsForTheLastTimedEvent) {
    CineBytes b;
    b.u8(0).head(1, 1, 2000).u32(0);
    Play(b);
    playback->RequestEnd();
    Step(1.0f);
    EXPECT_FALSE(playback->EndDue());
    Step(1.0f);
    EXPECT_TRUE(playback->EndDue());
}

TEST_F(CinePlayTest, SoundsAreKeptUntilTheScriptEnds) {
    CineBytes b;
    b.u8(0);
    b.head(14, 1, 0).u32(1234).u8(50);  // unplaced, half volume
    b.head(14, 1, 0).u32(0).u8(100);    // file id 0 plays nothing
    b.head(17, 1, 0).u32(9).u32(1235).u8(100);  // at an unknown point: unplaced
    Play(b);
    Step(0.1f);
    EXPECT_EQ(playback->Sounds(), 2u);
    EXPECT_EQ(SndGetValue(CINE_SOUND_VALUE_KEY), 1);
    playback.reset();
    EXPECT_EQ(SndGetValue(CINE_SOUND_VALUE_KEY), 0);
}

TEST_F(CinePlayTest, ALoopOfLoopsStaysBounded) {
    CineBytes b;
    b.u8(1);
    for (int i = 0; i < 40; ++i)
        b.head(1, 1, 0, true, 1).u32(0);
    b.head(90, 1, 0, true, 1).u8(255);
    Play(b);
    Step(0.1f);  // 255 rounds at the same time, 40 events each
    EXPECT_LE(playback->TimedEvents(), CINE_MAX_TIMED_EVENTS);
}

TEST_F(CinePlayTest, TwoLoopsOfOneGroupAtTheSameTimeStayBounded) {
    // Each round of either loop repeats both loops: without a bound on the
    // rounds run in one update, 255 rounds would double up without end.
    CineBytes b;
    b.u8(1);
    b.head(1, 1, 0, true, 1).u32(0);
    b.head(90, 1, 0, true, 1).u8(255);
    b.head(90, 1, 0, true, 1).u8(255);
    Play(b);
    Step(0.1f);
    EXPECT_LE(playback->TimedEvents(), CINE_MAX_TIMED_EVENTS);
}

TEST_F(CinePlayTest, ATrackPlayedAgainAndAgainKeepsItsCameraKeysBounded) {
    // Each play adds the track's keys once more; the lists stop at their bound.
    CineBytes b;
    b.u8(0);
    AngleKey(b, 5000, 100, 90, 10, 0);
    Play(b);
    for (size_t i = 0; i < CINE_MAX_TIMED_EVENTS + 10; ++i)
        playback->PlayTrack(1);
    EXPECT_LE(playback->CameraKeys(), 3 * CINE_MAX_TIMED_EVENTS);
}

}  // namespace
