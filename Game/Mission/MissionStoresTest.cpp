// The server-filled stores: clock, feats, progress bars, the observation list
// and the settings tables, with the clock set by the test.
#include <gtest/gtest.h>

#include <cstring>

#include "Game/Mission/MissionProto.h"
#include "Game/Mission/MissionTestUtil.h"

namespace {

using MissionStore = MissionTest;

// The bar messages carry floats as raw words and the message builder takes words, so the bits are
// copied rather than the value converted.
uint32_t Bits(float value) {
    uint32_t bits;
    memcpy(&bits, &value, 4);
    return bits;
}

uint32_t Clock() {
    // Starts at a value no test expects, so a call that wrote nothing would show up as a failure.
    uint32_t value = ~0u;
    MissionCliGetClock(&value);
    return value;
}

TEST_F(MissionStore, ACountDownClockNeverGoesBelowZero) {
    uint32_t value = 5;
    // Without a clock the call returns 0 and also writes 0 over the 5.
    EXPECT_EQ(MissionCliGetClock(&value), 0u);
    EXPECT_EQ(value, 0u);
    Recv(MissionMsg(0x17f).S(u"Defend", 122).U(2).U(10000).U(60000).Bytes());
    // 60000 limit - 10000 already elapsed = 50000 left.
    EXPECT_EQ(Clock(), 50000u);
    EXPECT_EQ(LastPayload(MISSION_MSG_CLOCK), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(rec.texts.back(), u"Defend");
    // Now 70000 ms have run against a limit of 60000; the remainder stops at 0 instead of wrapping
    // around as an unsigned number.
    rec.nowMs += 60000;
    EXPECT_EQ(Clock(), 0u);
    // A time that would move the start earlier is ignored.
    const int before = BroadcastCount(MISSION_MSG_CLOCK);
    // 70000 ms have run, so an elapsed time of 90000 would put the start 20000 ms earlier. No
    // broadcast goes out for it.
    Recv(MissionMsg(0x17e).U(90000).Bytes());
    EXPECT_EQ(BroadcastCount(MISSION_MSG_CLOCK), before);
    // 40000 is less than the time run, so the start moves later and is accepted: 60000 - 40000 =
    // 20000.
    Recv(MissionMsg(0x17e).U(40000).Bytes());
    EXPECT_EQ(Clock(), 20000u);
    // Stopped, it shows the value it stopped at; the text changes.
    Recv(MissionMsg(0x180).U(15000).Bytes());
    // Time passes but the stopped clock keeps 60000 - 15000 = 45000.
    rec.nowMs += 5000;
    EXPECT_EQ(Clock(), 45000u);
    Recv(MissionMsg(0x181).S(u"Hold", 122).U(1).Bytes());
    EXPECT_EQ(LastPayload(MISSION_MSG_CLOCK), (std::vector<uint32_t>{1, 1}));
    // A new clock removes the old first.
    Recv(MissionMsg(0x17f).S(u"Up", 122).U(0).U(1000).U(0).Bytes());
    EXPECT_EQ(BroadcastCount(MISSION_MSG_CLOCK_REMOVED), 1);
    // With a limit of 0 the clock counts up: 1000 at the start + 500 = 1500.
    rec.nowMs += 500;
    EXPECT_EQ(Clock(), 1500u);
    Recv(MissionMsg(0x17d).Bytes());
    EXPECT_EQ(MissionCliGetClock(&value), 0u);
}

TEST_F(MissionStore, ProgressBars) {
    // The value 0xfe is read as a signed byte, giving -2, and the empty second text comes back as
    // a null pointer rather than an empty string.
    Recv(MissionMsg(0x19f).U(3).S(u"Gate", 122).S(u"", 122).U(0xfe).U(Bits(-0.5f)).U(Bits(1.0f)).U(7).U(8).Bytes());
    MissionBarInfo bar;
    ASSERT_EQ(MissionCliGetBar(3, &bar), 1u);
    EXPECT_EQ(bar.value, -2);
    EXPECT_EQ(std::u16string(bar.text1), u"Gate");
    EXPECT_EQ(bar.text2, nullptr);
    // Four steps of 0.5 s at a rate of -0.5 per second take exactly 1.0 off the fraction. The
    // further full second below must not push it under 0.
    for (int i = 0; i < 4; ++i)
        MissionCliUpdateBars(0.5f);
    MissionCliGetBar(3, &bar);
    EXPECT_EQ(bar.fraction, 0.0f);
    MissionCliUpdateBars(1.0f);
    MissionCliGetBar(3, &bar);
    EXPECT_EQ(bar.fraction, 0.0f);
    Recv(MissionMsg(0x1a1).U(3).U(1).U(Bits(2.0f)).U(Bits(0.25f)).U(0).U(0).Bytes());
    // 0.25 + 2.0 * 1 s would be 2.25; the fraction stops at 1.
    MissionCliUpdateBars(1.0f);
    MissionCliGetBar(3, &bar);
    EXPECT_EQ(bar.fraction, 1.0f);
    // Ids beyond 31, an add for a used id, a change or removal of a missing
    // bar: each dropped with a log line.
    Recv(MissionMsg(0x19f).U(32).S(u"", 122).S(u"", 122).U(0).U(0).U(0).U(0).U(0).Bytes());
    Recv(MissionMsg(0x19f).U(3).S(u"", 122).S(u"", 122).U(0).U(0).U(0).U(0).U(0).Bytes());
    Recv(MissionMsg(0x1a1).U(4).U(1).U(0).U(0).U(0).U(0).Bytes());
    Recv(MissionMsg(0x1a2).U(200).S(u"", 122).S(u"", 122).Bytes());
    Recv(MissionMsg(0x1a0).U(5).Bytes());
    // One line for each of the five messages above, which also shows that nothing earlier in this
    // test was logged.
    EXPECT_EQ(LogLines().size(), 5u);
    EXPECT_EQ(MissionCliGetBar(32, &bar), 0u);
    Recv(MissionMsg(0x1a0).U(3).Bytes());
    EXPECT_EQ(MissionCliGetBar(3, &bar), 0u);
    EXPECT_EQ(LastPayload(MISSION_MSG_BAR_REMOVED), std::vector<uint32_t>{3});
}

TEST_F(MissionStore, FeatPages) {
    // Builds a record for board 2, page 1; only the slot, the text and the names vary, and the
    // number is 100 plus the slot.
    auto feat = [](uint32_t slot, const std::u16string& text, std::vector<std::u16string> names) {
        MissionMsg m(0x191);
        m.U(2).U(9).U(1).U(slot).U(100 + slot).S(text, 64).U(uint32_t(names.size()));
        for (const auto& name : names)
            m.S(name, 20);
        return m.Bytes();
    };
    Recv(feat(4, u"Slayer", {u"Aria", u"Bram"}));
    // The record can be read before its page is complete, and it is found by its slot: slot 3,
    // which got no record, gives null.
    const MissionFeat* f = MissionCliGetFeat(2, 1, 4);
    ASSERT_TRUE(f);
    EXPECT_EQ(std::u16string(f->text), u"Slayer");
    ASSERT_EQ(f->nameCount, 2u);
    EXPECT_EQ(std::u16string(f->names[1]), u"Bram");
    EXPECT_EQ(MissionCliGetFeat(2, 1, 3), nullptr);
    Recv(MissionMsg(0x192).U(2).U(1).Bytes());
    EXPECT_EQ(LastPayload(MISSION_MSG_FEAT_PAGE), (std::vector<uint32_t>{2, 1}));
    // A fresh page answers from the client's copy; an old one asks again.
    EXPECT_FALSE(MissionCliRequestFeats(2, 1));
    EXPECT_TRUE(rec.sent.empty());
    // Exactly MISSION_FEAT_FRESH_MS after the completion the page already counts as old.
    rec.nowMs += 60000;
    EXPECT_TRUE(MissionCliRequestFeats(2, 1));
    EXPECT_EQ(SentIds(), std::vector<uint32_t>{MISSION_CLI_FEATS});
    // A second completion leaves the page empty and complete.
    Recv(MissionMsg(0x192).U(2).U(1).Bytes());
    EXPECT_EQ(MissionCliGetFeat(2, 1, 4), nullptr);
    // An empty page that was just completed is still fresh, so no request is needed.
    EXPECT_FALSE(MissionCliRequestFeats(2, 1));
    // A record for a complete page starts it afresh.
    Recv(feat(0, u"First", {}));
    // Slot 4 was not sent again, so only the new record in slot 0 is there.
    EXPECT_EQ(MissionCliGetFeat(2, 1, 4), nullptr);
    EXPECT_TRUE(MissionCliGetFeat(2, 1, 0));
}

TEST_F(MissionStore, ObservationList) {
    auto game = [](uint32_t key, std::vector<std::u16string> teams) {
        MissionMsg m(0x19c);
        m.U(key).U(1).U(2).U(3).U(4).U(5).U(uint32_t(teams.size()));
        // The leading 3 sets both flag bits, 7 is byte2, 1 to 5 fill the five bytes, and 600 and 9
        // are the last two numbers before the name.
        for (const auto& name : teams)
            m.U(3).U(7).U(1).U(2).U(3).U(4).U(5).U(600).U(9).S(name, 48);
        return m.Bytes();
    };
    Recv(game(11, {u"Red", u"Blue"}));
    Recv(game(12, {}));
    // Games stay in the pending list until the commit, so windows never see half a list.
    EXPECT_EQ(MissionCliGetObserveCount(), 0u);
    Recv(MissionMsg(0x19d).Bytes());
    ASSERT_EQ(MissionCliGetObserveCount(), 2u);
    const MissionObserveData* g = MissionCliFindObserveGame(11);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->teamCount, 2u);
    EXPECT_EQ(std::u16string(g->teams[1].name), u"Blue");
    EXPECT_EQ(g->teams[0].bit0, 1u);
    EXPECT_EQ(g->teams[0].bit1, 1u);
    EXPECT_EQ(g->teams[0].byte2, 7u);
    EXPECT_EQ(MissionCliGetObserveGame(1)->gameKey, 12u);
    EXPECT_TRUE(MissionCliObserveGame(11));
    // Key 13 is not in the committed list; nothing is sent for it, so the list of sent ids below
    // holds a single entry.
    EXPECT_FALSE(MissionCliObserveGame(13));
    EXPECT_EQ(SentIds(), std::vector<uint32_t>{MISSION_CLI_OBSERVE});
    // An empty commit empties the list.
    Recv(MissionMsg(0x19d).Bytes());
    EXPECT_EQ(MissionCliGetObserveCount(), 0u);
    // List requests at most once every 15 seconds.
    rec.sent.clear();
    MissionCliRequestObserveList();
    // 14999 ms after the first request the second is swallowed; one more millisecond reaches the
    // limit and the third goes out.
    rec.nowMs += 14999;
    MissionCliRequestObserveList();
    EXPECT_EQ(SentIds(), std::vector<uint32_t>{MISSION_CLI_OBSERVE_LIST});
    rec.nowMs += 1;
    MissionCliRequestObserveList();
    EXPECT_EQ(rec.sent.size(), 2u);
}

TEST_F(MissionStore, SettingsAreExactNames) {
    Recv(MissionMsg(0x184).S(u"MsgQueueFlushMs", 128).U(32).Bytes());
    Recv(MissionMsg(0x182).S(u"Other", 128).U(5).Bytes());
    Recv(MissionMsg(0x183).S(u"Motd", 128).S(u"Welcome", 256).Bytes());
    EXPECT_EQ(MissionCliFindName("MsgQueueFlushMs", 16), 32u);
    // Names are compared with their case, so this one is not found and the given default of 16
    // comes back.
    EXPECT_EQ(MissionCliFindName("msgqueueflushms", 16), 16u);
    EXPECT_EQ(MissionCliIsNameSet("CostumeRefreshFix", 1), 1u);
    // "Other" was stored by 0x182 in the first number table, while this lookup reads only the
    // second, filled by 0x184. It therefore returns the default, and the 5 is found through the
    // call for the first table below.
    EXPECT_EQ(MissionCliFindName("Other", 0), 0u);
    uint32_t value = 0;
    EXPECT_TRUE(MissionCliFindNumberA("Other", &value));
    EXPECT_EQ(value, 5u);
    EXPECT_EQ(std::u16string(MissionCliFindText("Motd")), u"Welcome");
    Recv(MissionMsg(0x184).S(u"MsgQueueFlushMs", 128).U(0).Bytes());
    // The second message replaced 32 with 0. A stored 0 means not set and wins over the default of
    // 1, unlike the missing name above, which took its default.
    EXPECT_EQ(MissionCliIsNameSet("MsgQueueFlushMs", 1), 0u);
    // The settings outlive the context reset.
    MissionCliContextReset();
    EXPECT_EQ(std::u16string(MissionCliFindText("Motd")), u"Welcome");
}

}  // namespace
