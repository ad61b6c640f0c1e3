/*
 * Checks which timers fire, in what order and with what elapsed time, by calling FrameTimerTick
 * directly with chosen time steps. Two frames share one handler that logs each firing and then
 * runs an optional hook set by the test, so a test can arm, kill or destroy while the tick is
 * still walking its lists. No real clock is involved, so every result follows from the steps
 * alone.
 */
#include "Engine/Frame/FrameTestUtil.h"

#include <cmath>

namespace {

using Log = std::vector<std::string>;

class FrameTimerTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        for (unsigned slot = 0; slot < 3; ++slot) {
            FrameTestHandlerOf(slot) = [this, slot](const FrameMsgHdr& hdr, void* data, void*) {
                if (hdr.msgId == FRAME_MSG_TIMER) {
                    const FrameTimerRec* rec = static_cast<FrameTimerRec*>(data);
                    // The slot tells the frames apart in the log: "p0" is m_a and "p1" is m_b,
                    // followed by the timer id.
                    m_fired.push_back("p" + std::to_string(slot) + "#" + std::to_string(rec->id));
                    m_elapsed.push_back(rec->elapsed);
                    // Runs after the logging, so a firing whose hook destroys the frame is still
                    // recorded.
                    if (m_onTimer)
                        m_onTimer(hdr.frameId, rec->id);
                }
                return 0;
            };
        }
        m_a = FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
        m_b = FrameCreate(0, 0, 2, FrameTestProc(1), 0, nullptr);
    }
    Log m_fired;
    std::vector<float> m_elapsed;
    std::function<void(FrameId, uint32_t)> m_onTimer;
    FrameId m_a = 0, m_b = 0;
};

TEST_F(FrameTimerTest, ZeroDelayFiresInTheNextTickWithItsTime) {
    FrameSetTimer(m_a, 1, 0);
    FrameTimerTick(0.25f);
    EXPECT_EQ(m_fired, (Log{"p0#1"}));
    EXPECT_EQ(m_elapsed, (std::vector<float>{0.25f}));
    FrameTimerTick(0.25f);
    EXPECT_EQ(m_fired.size(), 1u);  // one-shot
}

TEST_F(FrameTimerTest, ElapsedIncludesTheOvershoot) {
    FrameSetTimer(m_a, 1, 0.5f);
    FrameTimerTick(0.375f);
    EXPECT_TRUE(m_fired.empty());
    // Brings the timer to 0.75 against a delay of 0.5; the handler gets the full 0.75, not the
    // delay.
    FrameTimerTick(0.375f);
    EXPECT_EQ(m_elapsed, (std::vector<float>{0.75f}));
}

TEST_F(FrameTimerTest, OrderIsFramesByLastArmingThenNewestTimerFirst) {
    FrameSetTimer(m_a, 1, 0);
    FrameSetTimer(m_b, 2, 0);
    // Arming again moves m_a ahead of m_b in the frame list, and timer 3 goes ahead of timer 1
    // within m_a.
    FrameSetTimer(m_a, 3, 0);
    FrameTimerTick(0.1f);
    EXPECT_EQ(m_fired, (Log{"p0#3", "p0#1", "p1#2"}));
}

TEST_F(FrameTimerTest, SameIdsFireSeparatelyAndDieTogether) {
    FrameSetTimer(m_a, 4, 0);
    FrameSetTimer(m_a, 4, 0);
    FrameTimerTick(0.1f);
    EXPECT_EQ(m_fired, (Log{"p0#4", "p0#4"}));
    FrameSetTimer(m_a, 4, 1);
    FrameSetTimer(m_a, 4, 1);
    FrameSetTimer(m_a, 5, 1);
    // The result is a flag, not a count: two timers die here and it is still 1.
    EXPECT_EQ(FrameKillTimer(m_a, 4), 1u);
    EXPECT_EQ(FrameKillTimer(m_a, 6), 0u);
    m_fired.clear();
    FrameTimerTick(2);
    EXPECT_EQ(m_fired, (Log{"p0#5"}));
}

TEST_F(FrameTimerTest, RearmingInTheHandlerCountsFromTheNextTick) {
    // The new timer is linked at the head, behind the walk, so the first tick's 0.1 is not counted
    // and the second firing reports 0.2, not 0.3.
    m_onTimer = [](FrameId frame, uint32_t id) { FrameSetTimer(frame, id, 0); };
    FrameSetTimer(m_a, 1, 0);
    FrameTimerTick(0.1f);
    FrameTimerTick(0.2f);
    EXPECT_EQ(m_fired, (Log{"p0#1", "p0#1"}));
    EXPECT_EQ(m_elapsed, (std::vector<float>{0.1f, 0.2f}));
}

TEST_F(FrameTimerTest, AFrameArmingDuringTheTickWaitsForTheNextOne) {
    m_onTimer = [this](FrameId frame, uint32_t) {
        if (frame == m_a)
            FrameSetTimer(m_b, 9, 0);
    };
    // Puts m_b in the list behind m_a, so arming timer 9 moves a frame the walk has yet to reach
    // to the head, which it has passed.
    FrameSetTimer(m_b, 2, 5);
    FrameSetTimer(m_a, 1, 0);  // a first, then b
    FrameTimerTick(0.1f);
    EXPECT_EQ(m_fired, (Log{"p0#1"}));
    FrameTimerTick(0.1f);
    EXPECT_EQ(m_fired, (Log{"p0#1", "p1#9"}));
}

// A handler that kills a timer the walk has yet to reach keeps it from
// firing, one it arms waits for the next tick, and the frame's timers that
// were not due keep the time they had aged.
TEST_F(FrameTimerTest, AHandlerKillingAndArmingLeavesTheOtherTimersTheirTime) {
    m_onTimer = [](FrameId frame, uint32_t id) {
        if (id == 3) {
            EXPECT_EQ(FrameKillTimer(frame, 1), 1u);
            FrameSetTimer(frame, 4, 0);
        }
    };
    FrameSetTimer(m_a, 1, 0.5f);
    FrameSetTimer(m_a, 2, 1);
    FrameSetTimer(m_a, 3, 0.5f);  // walked first: 3, 2, 1
    FrameTimerTick(0.25f);
    EXPECT_TRUE(m_fired.empty());
    FrameTimerTick(0.25f);
    EXPECT_EQ(m_fired, (Log{"p0#3"}));
    // Timer 2 goes from 0.5 to 1.0 and is due; timer 4, armed in the previous tick, gets only this
    // step's 0.5.
    FrameTimerTick(0.5f);
    EXPECT_EQ(m_fired, (Log{"p0#3", "p0#4", "p0#2"}));
    EXPECT_EQ(m_elapsed, (std::vector<float>{0.5f, 0.5f, 1.0f}));
    FrameTimerTick(1);
    EXPECT_EQ(m_fired.size(), 3u);
}

TEST_F(FrameTimerTest, DestroyedInItsOwnHandler) {
    m_onTimer = [this](FrameId frame, uint32_t) {
        if (frame == m_a)
            FrameDestroy(m_a);
    };
    FrameSetTimer(m_b, 3, 0);
    FrameSetTimer(m_a, 1, 0);
    // Timer 2 is the newest and fires first; destroying m_a there drops timer 1, while the walk
    // over frames still reaches m_b.
    FrameSetTimer(m_a, 2, 0);
    FrameTimerTick(0.1f);
    EXPECT_EQ(m_fired, (Log{"p0#2", "p1#3"}));
    FrameTimerTick(0.1f);
    EXPECT_EQ(m_fired.size(), 2u);
}

TEST_F(FrameTimerTest, DestroyingAFrameDropsItsTimers) {
    FrameSetTimer(m_a, 1, 0);
    FrameDestroy(m_a);
    FrameTimerTick(1);
    EXPECT_TRUE(m_fired.empty());
}

using FrameTimerDeathTest = FrameTimerTest;

TEST_F(FrameTimerDeathTest, BadDelaysAssert) {
    EXPECT_DEATH(FrameSetTimer(m_a, 1, -1), "seconds >= 0");
    EXPECT_DEATH(FrameSetTimer(m_a, 1, INFINITY), "HUGE_VAL");
    // NAN fails every comparison, so the first assertion already stops it; INFINITY passes that
    // one and is caught by the second.
    EXPECT_DEATH(FrameSetTimer(m_a, 1, NAN), "seconds");
}

}  // namespace
