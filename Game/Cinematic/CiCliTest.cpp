// The cinematic client's messages: a script in chunks, start and end with
// their broadcasts and world calls, a new script over a running one, the
// empty start, a map change, and what a hostile server may send.
#include "Game/Cinematic/CiCli.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Game/Char/CharModTestUtil.h"
#include "Game/Cinematic/CiPlay.h"
#include "Game/Cinematic/CiScript.h"
#include "Game/Cinematic/CiTestUtil.h"
#include "Game/Cinematic/CiWorld.h"

namespace {

std::vector<std::string> s_calls;

class CineCliTest : public CharModTest {
protected:
    void SetUp() override {
        CharModTest::SetUp();
        SndSetDeviceKind(SND_DEVICE_MUTE);
        SndInit(1);
        s_calls.clear();
        CineWorldApi world;
        world.mapEnterCinematic = [] { s_calls.push_back("map enter"); };
        world.mapLeaveCinematic = [] { s_calls.push_back("map leave"); };
        world.avEnterCinematic = [] { s_calls.push_back("views enter"); };
        world.avLeaveCinematic = [] { s_calls.push_back("views leave"); };
        world.dnSetCinematic = [](bool on) { s_calls.push_back(on ? "downloads wait" : "downloads go"); };
        CineSetWorldApi(world);
        Listen(UI_MSG_CINE_START, 0);
        Listen(UI_MSG_CINE_END, 0);
        Listen(UI_MSG_CINE_NO_SKIP, 0);
        Listen(UI_MSG_CINE_SKIP_COUNT, 2);
    }
    void TearDown() override {
        CinematicCliReset();
        CineSetWorldApi(CineWorldApi{});
        SndShutdown();
        CharModTest::TearDown();
    }

    static void Send(std::vector<uint32_t> words) { CinematicCliRecv(words.data(), nullptr); }
    static void Chunk(const uint8_t* bytes, uint32_t count) {
        std::vector<uint8_t> msg(8 + CINE_SCRIPT_CHUNK);
        const uint32_t head[2] = {CINE_MSG_SCRIPT, count};
        memcpy(msg.data(), head, 8);
        if (count)
            memcpy(msg.data() + 8, bytes, std::min<uint32_t>(count, CINE_SCRIPT_CHUNK));
        CinematicCliRecv(msg.data(), nullptr);
    }
    static void Script(const CineBytes& b) {
        for (size_t at = 0; at < b.b.size(); at += CINE_SCRIPT_CHUNK)
            Chunk(b.b.data() + at, uint32_t(std::min<size_t>(CINE_SCRIPT_CHUNK, b.b.size() - at)));
        Chunk(nullptr, 0);
    }
    static uint32_t Update(float dt) {
        MathVec3 pos, look;
        float fov;
        uint32_t flags;
        CinematicCliUpdate(dt, &pos, &look, &fov, &flags);
        return flags;
    }
};

TEST_F(CineCliTest, AScriptInThreeChunksParsesAsOne) {
    // A format byte, 233 statements of 10 bytes, a ground point (10 bytes)
    // and a post-processing target (7 bytes): 2348 bytes.
    CineBytes b;
    b.u8(0);
    for (int i = 0; i < 233; ++i)
        b.head(1, 1 + i / 100, uint32_t(i) * 10).u32(uint32_t(i));
    b.u8(9).u8(4).u32(10).u32(20);
    b.head(83, 3, 5000).u8(50);
    ASSERT_EQ(b.b.size(), 2348u);
    Chunk(b.b.data(), 1024);
    Chunk(b.b.data() + 1024, 1024);
    Chunk(b.b.data() + 2048, 300);
    EXPECT_FALSE(CinematicCliIsRunning());
    Chunk(nullptr, 0);
    ASSERT_TRUE(CinematicCliIsRunning());
    const CineScript* script = CinematicCliGetScript();
    EXPECT_TRUE(script->valid);
    EXPECT_EQ(script->events.size(), 234u);
    EXPECT_EQ(script->events[232].slots[0], 232u);
    EXPECT_EQ(script->events[233].statement, 83u);
    EXPECT_EQ(script->tracks.size(), 4u);
    EXPECT_EQ(script->points.count(4), 1u);
    EXPECT_TRUE(Heard(UI_MSG_CINE_START).empty());  // received, not started
}

TEST_F(CineCliTest, StartPlayAndEndAfterTheLastTimedEvent) {
    CineBytes b;
    b.u8(0).head(1, 1, 1000).u32(0);
    Script(b);
    Send({CINE_MSG_START});
    ASSERT_EQ(Heard(UI_MSG_CINE_START).size(), 1u);
    EXPECT_EQ(Heard(UI_MSG_CINE_START)[0].value, 1u);
    Send({CINE_MSG_SKIP_COUNT, 2, 5});
    ASSERT_EQ(Heard(UI_MSG_CINE_SKIP_COUNT).size(), 1u);
    EXPECT_EQ(Heard(UI_MSG_CINE_SKIP_COUNT)[0].words, (std::vector<uint32_t>{2, 5}));
    Send({CINE_MSG_PLAY_TRACK, 1});
    Send({CINE_MSG_REQUEST_END});
    EXPECT_EQ(Update(0.5f), 0u);
    EXPECT_TRUE(CinematicCliIsRunning());
    EXPECT_EQ(Update(0.5f) & CINE_UPDATE_ENDED, CINE_UPDATE_ENDED);
    EXPECT_FALSE(CinematicCliIsRunning());
    EXPECT_EQ(Heard(UI_MSG_CINE_END).size(), 1u);
    EXPECT_EQ(s_calls, (std::vector<std::string>{"map enter", "views enter", "downloads wait", "map leave",
                                                 "views leave", "downloads go"}));
}

TEST_F(CineCliTest, ANewScriptEndsTheRunningOneFirst) {
    CineBytes b;
    b.u8(0).head(1, 1, 1000).u32(0);
    Script(b);
    Send({CINE_MSG_START});
    Chunk(b.b.data(), uint32_t(b.b.size()));
    EXPECT_FALSE(CinematicCliIsRunning());
    EXPECT_EQ(Heard(UI_MSG_CINE_END).size(), 1u);
    Chunk(nullptr, 0);
    ASSERT_TRUE(CinematicCliIsRunning());
    EXPECT_EQ(CinematicCliGetScript()->events.size(), 1u);  // the bytes after the stop were kept
}

TEST_F(CineCliTest, AnEmptyStartPlaysNothingAndMayForbidSkipping) {
    Send({CINE_MSG_START_EMPTY, 1});
    ASSERT_TRUE(CinematicCliIsRunning());
    ASSERT_EQ(Heard(UI_MSG_CINE_START).size(), 1u);
    EXPECT_EQ(Heard(UI_MSG_CINE_START)[0].value, 0u);
    EXPECT_EQ(Heard(UI_MSG_CINE_NO_SKIP).size(), 1u);
    Send({CINE_MSG_SKIP_TO_END});
    EXPECT_EQ(Update(0.1f) & CINE_UPDATE_ENDED, CINE_UPDATE_ENDED);
}

TEST_F(CineCliTest, AMapChangeStopsWithoutTheEndBroadcast) {
    CineBytes b;
    b.u8(0).head(1, 1, 1000).u32(0);
    Script(b);
    Send({CINE_MSG_START});
    Chunk(b.b.data(), 5);  // bytes of the next script: stopped first, then kept
    CinematicCliAgentEvent(0, 42);
    EXPECT_EQ(CinematicCliGetAgentId(), 42u);
    Heard();
    Forget();
    CinematicCliStop();
    EXPECT_FALSE(CinematicCliIsRunning());
    EXPECT_TRUE(Heard(UI_MSG_CINE_END).empty());
    EXPECT_EQ(CinematicCliGetAgentId(), 0u);
    Chunk(nullptr, 0);  // the dropped bytes make no script
    ASSERT_TRUE(CinematicCliIsRunning());
    EXPECT_TRUE(CinematicCliGetScript()->events.empty());
}

TEST_F(CineCliTest, WhatAHostileServerSendsIsDropped) {
    // Messages that need a script, without one.
    Send({CINE_MSG_PLAY_TRACK, 1});
    Send({CINE_MSG_START});
    Send({CINE_MSG_REQUEST_END});
    std::vector<uint32_t> actor(3 + CINE_ACTOR_NAME_UNITS / 2, 0x00410041);  // a name without terminator
    actor[0] = CINE_MSG_ADD_ACTOR;
    actor[1] = 5;
    actor[2] = 7;
    CinematicCliRecv(actor.data(), nullptr);
    EXPECT_FALSE(CinematicCliIsRunning());

    // A name without a terminator is cut at its field.
    CineBytes b;
    b.u8(0);
    Script(b);
    CinematicCliRecv(actor.data(), nullptr);
    const CineScript* script = CinematicCliGetScript();
    ASSERT_EQ(script->actors.count(5), 1u);
    EXPECT_EQ(std::u16string(&script->strings[script->actors.at(5).nameOffset]).size(),
              CINE_ACTOR_NAME_UNITS - 1);
    // A track beyond the script, a chunk count beyond its field.
    Send({CINE_MSG_PLAY_TRACK, 200});
    const std::vector<uint8_t> full(CINE_SCRIPT_CHUNK, 1);
    Chunk(full.data(), 60000);  // read as a full chunk
    EXPECT_FALSE(CinematicCliIsRunning());  // the chunk stopped it
}

TEST_F(CineCliTest, ACinematicRunningWhenTheProgramEndsIsLeftAlone) {
    // The sound system's state goes with the static destructors; the
    // cinematic's must not reach it then (the sanitizers see it if it does).
    EXPECT_EXIT(
        {
            Send({CINE_MSG_START_EMPTY, 0});
            exit(CinematicCliIsRunning() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(CineCliTest, AnOversizedScriptIsDropped) {
    std::vector<uint8_t> junk(CINE_SCRIPT_CHUNK, 1);
    for (size_t sent = 0; sent <= CINE_MAX_SCRIPT_BYTES; sent += CINE_SCRIPT_CHUNK)
        Chunk(junk.data(), CINE_SCRIPT_CHUNK);
    Chunk(nullptr, 0);
    ASSERT_TRUE(CinematicCliIsRunning());
    EXPECT_TRUE(CinematicCliGetScript()->events.empty());
    EXPECT_FALSE(CinematicCliGetScript()->valid);
}

}  // namespace
