// The mission progress bars over a fake mission module: a value below 0
// shows an empty bar; a removed bar fades out before its entry goes and one
// added again during the fade reuses the entry; in the smoothing map a jump
// from 0 to 1 is approached in about a second without overshoot; a
// container taller than wide turns the bars vertical without captions and
// a wide one in the lower left stacks them upwards; a bar whose data is
// gone is left alone.
#include "Game/Ui/Game/Hud/GmMissionProgress.h"

#include "Engine/Controls/CtlProgress.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

namespace {

// Runs the real frame procedures against a fake data source made of s_bars and s_map. A test
// writes a bar's data, broadcasts the matching message, lets time pass where fades or layout need
// it, and reads the result back from the frames. The data has to be written before the message,
// because the frames fetch it while handling that message. The two plain tests at the start call
// the fill and smoothing functions directly, without frames.
std::map<uint32_t, MissionBarInfo> s_bars;
uint32_t s_map = 1;

// SetUp installs the fake source and TearDown puts the mission module's back, so no other test
// sees it.
class GmMissionProgressTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        // The statics outlive a single test, so each one starts from no bars and a map without
        // smoothing.
        s_bars.clear();
        s_map = 1;
        // The source takes plain function pointers, to which only lambdas without captures
        // convert; that is why the fake data is static.
        GmMissionProgressSetSource(
            [](uint32_t id, MissionBarInfo* out) {
                const auto it = s_bars.find(id);
                // 0 is the answer for no data, which makes the caption and the bar keep what they
                // show.
                if (it == s_bars.end())
                    return 0u;
                *out = it->second;
                return 1u;
            },
            [] { return s_map; });
    }
    void TearDown() override {
        GmMissionProgressSetSource(nullptr, nullptr);
        CtlTest::TearDown();
    }
    // A container at the lower left of a 1280 x 720 screen.
    FrameId Container(MathVec2 size) {
        const FrameId parent = MakeParent({0, 0}, {1280, 720});
        return Make(parent, GmMissionProgressProc, 0, 90, {20, 20}, size);
    }
    // Only replaces the stored data. The frames learn of it through Send.
    static void Bar(uint32_t id, float fraction, const char16_t* caption = Caption()) {
        s_bars[id] = MissionBarInfo{id, caption, nullptr, 0, 0, fraction, 0xFF00FF00, 0xFFFFFFFF};
    }
    static const char16_t* Caption() {
        // Static because MissionBarInfo keeps just the pointer; a temporary string would be gone
        // by the time the entry reads it.
        static const std::u16string caption = TextEncodeId(5);
        return caption.c_str();
    }
    static void Send(uint32_t msg, uint32_t id) {
        MissionMsgId rec{id};
        FrameBroadcast(msg, &rec, nullptr);
    }
    // Walks from entry to bar to control. If a level is missing it fails the test and returns
    // 0xFFFFFFFF, which matches no expected fill.
    static uint32_t Fill(FrameId container, uint32_t id) {
        const FrameId entry = FrameGetChild(container, id);
        const FrameId bar = entry ? FrameGetChild(entry, GM_PROGRESS_CODE_BAR) : 0;
        const FrameId control = bar ? FrameGetChild(bar, GM_PROGRESS_CODE_CONTROL) : 0;
        EXPECT_TRUE(control);
        return control ? CtlProgressGetPos(control) : ~0u;
    }
};

TEST(GmMissionProgressFill, BelowZeroIsEmptyAndTheRangeIs2048) {
    EXPECT_EQ(GmMissionProgressFill(-0.5f), 0u);
    EXPECT_EQ(GmMissionProgressFill(0.0f), 0u);
    EXPECT_EQ(GmMissionProgressFill(0.5f), 1024u);
    EXPECT_EQ(GmMissionProgressFill(1.0f), 2048u);
    // NaN has to end as an empty bar too, not in an undefined conversion.
    EXPECT_EQ(GmMissionProgressFill(std::numeric_limits<float>::quiet_NaN()), 0u);
}

TEST(GmMissionProgressSmooth, AJumpFrom0To1TakesAboutASecondWithoutOvershoot) {
    SmoothDamp spring = {GM_PROGRESS_SMOOTH_TIME, 0, 1, 0};
    float previous = 0;
    // 120 steps of 1/60 s make two seconds: frame 30 is at 0.5 s and frame 60 at 1 s.
    for (int frame = 1; frame <= 120; ++frame) {
        GmMissionProgressSmooth(&spring, 1.0f / 60);
        // Never falling back and never passing 1 together mean no overshoot and no swinging.
        EXPECT_GE(spring.value, previous);
        EXPECT_LE(spring.value, 1.0f);
        previous = spring.value;
        if (frame == 30) {
            EXPECT_LT(spring.value, 0.7f);  // not a jump
        }
        if (frame == 60) {
            EXPECT_GT(spring.value, 0.9f);
        }
    }
    EXPECT_GT(spring.value, 0.99f);
    // An infinite step is ignored, so the value stays where it was.
    GmMissionProgressSmooth(&spring, std::numeric_limits<float>::infinity());
    EXPECT_LE(spring.value, 1.0f);
}

TEST_F(GmMissionProgressTest, ANegativeValueShowsAnEmptyBar) {
    const FrameId container = Container({300, 100});
    Bar(1, -0.25f);
    Send(MISSION_MSG_BAR_ADDED, 1);
    EXPECT_EQ(Fill(container, 1), 0u);
    // New data alone changes nothing on screen; the message makes the bar read it, and 0.75 * 2048
    // is 1536.
    Bar(1, 0.75f);
    Send(MISSION_MSG_BAR_CHANGED, 1);
    EXPECT_EQ(Fill(container, 1), 1536u);
}

TEST_F(GmMissionProgressTest, ABarAddedAgainDuringItsFadeReusesItsEntry) {
    const FrameId container = Container({300, 100});
    Bar(1, 0.5f);
    Send(MISSION_MSG_BAR_ADDED, 1);
    const FrameId entry = FrameGetChild(container, 1);
    ASSERT_TRUE(entry);
    // Half a second in all, longer than the 0.2 s fade-in.
    for (int i = 0; i < 5; ++i)
        Pass(100);
    EXPECT_EQ(FrameGetOpacity(entry), 1.0f);
    Send(MISSION_MSG_BAR_REMOVED, 1);
    // 200 ms lie inside the 0.4 s fade-out, so the entry is half-way and still alive.
    Pass(100);
    Pass(100);
    const float fading = FrameGetOpacity(entry);
    EXPECT_LT(fading, 1.0f);
    Send(MISSION_MSG_BAR_ADDED, 1);
    EXPECT_EQ(FrameGetChild(container, 1), entry);
    Pass(50);
    EXPECT_GT(FrameGetOpacity(entry), fading);
    // A full second, enough for the earlier fade-out to have ended. That the entry is still valid
    // shows its destruction was called off.
    for (int i = 0; i < 10; ++i)
        Pass(100);
    EXPECT_TRUE(FrameIsValid(entry));
    EXPECT_EQ(FrameGetOpacity(entry), 1.0f);
    // Removed for good: the entry goes once faded out.
    Send(MISSION_MSG_BAR_REMOVED, 1);
    // The message only starts the fade; the entry outlives the broadcast.
    EXPECT_TRUE(FrameIsValid(entry));
    for (int i = 0; i < 10; ++i)
        Pass(100);
    EXPECT_FALSE(FrameGetChild(container, 1));
}

TEST_F(GmMissionProgressTest, AWideContainerInTheLowerLeftStacksCaptionedBarsUpwards) {
    const FrameId container = Container({300, 200});
    Bar(1, 0.5f);
    Bar(2, 0.5f);
    Send(MISSION_MSG_BAR_ADDED, 1);
    Send(MISSION_MSG_BAR_ADDED, 2);
    // Adding a bar merely queues the layout, so a pass is needed before the rectangles mean
    // anything.
    Pass();
    const MathRect c = FrameGetOuterRect(container);
    const MathRect first = FrameGetOuterRect(FrameGetChild(container, 1));
    const MathRect second = FrameGetOuterRect(FrameGetChild(container, 2));
    EXPECT_FLOAT_EQ(first.x0, c.x0);
    EXPECT_FLOAT_EQ(first.y0, c.y0);
    EXPECT_FLOAT_EQ(first.x1 - first.x0, 300.0f);
    // The second entry stands on the first, above it by kEntryGap.
    EXPECT_FLOAT_EQ(second.y0, first.y1 + 3);
    EXPECT_TRUE(FrameIsShown(FrameGetChild(FrameGetChild(container, 1), GM_PROGRESS_CODE_CAPTION)));
}

TEST_F(GmMissionProgressTest, ATallContainerTurnsTheBarsVerticalWithoutCaptions) {
    // Taller than wide, so Arrange picks vertical and the entries run in x.
    const FrameId container = Container({100, 300});
    Bar(1, 0.5f);
    Bar(2, 0.5f);
    Send(MISSION_MSG_BAR_ADDED, 1);
    Send(MISSION_MSG_BAR_ADDED, 2);
    Pass();
    const MathRect c = FrameGetOuterRect(container);
    const MathRect first = FrameGetOuterRect(FrameGetChild(container, 1));
    const MathRect second = FrameGetOuterRect(FrameGetChild(container, 2));
    EXPECT_FLOAT_EQ(first.x1 - first.x0, 16.0f);
    // The bar's minimum length is 150, but it takes the 300 offered.
    EXPECT_FLOAT_EQ(first.y1 - first.y0, 300.0f);
    EXPECT_FLOAT_EQ(first.x0, c.x0);
    // By kVerticalGap: the second bar starts 18 to the right of the first.
    EXPECT_FLOAT_EQ(second.x0, first.x1 + 2);
    EXPECT_FALSE(FrameIsShown(FrameGetChild(FrameGetChild(container, 1), GM_PROGRESS_CODE_CAPTION)));
}

TEST_F(GmMissionProgressTest, InTheSmoothingMapTheBarGlides) {
    // Has to be set before the bar is announced, because a bar reads the map only at its creation.
    s_map = GM_PROGRESS_SMOOTH_MAP;
    const FrameId container = Container({300, 100});
    Bar(1, 0.0f);
    Send(MISSION_MSG_BAR_ADDED, 1);
    Bar(1, 1.0f);
    Send(MISSION_MSG_BAR_CHANGED, 1);
    EXPECT_EQ(Fill(container, 1), 0u);  // the target moved, the bar not yet
    const FrameId bar = FrameGetChild(FrameGetChild(container, 1), GM_PROGRESS_CODE_BAR);
    // Half a second per tick; the bar steps by the smoothed member.
    FrameTickRec tick = {0.5f, 0.5f};
    FrameSendSys(bar, FRAME_MSG_TICK, &tick, nullptr);
    const uint32_t half = Fill(container, 1);
    EXPECT_GT(half, 0u);
    EXPECT_LT(half, 2048u);
    // With the first tick these make 2.5 seconds, long enough to come close to 2048 without
    // passing it.
    for (int i = 0; i < 4; ++i)
        FrameSendSys(bar, FRAME_MSG_TICK, &tick, nullptr);
    EXPECT_GT(Fill(container, 1), 2000u);
    EXPECT_LE(Fill(container, 1), 2048u);
}

TEST_F(GmMissionProgressTest, ACaptionThatIsNoCodedTextIsNotShown) {
    const FrameId container = Container({300, 100});
    Bar(1, 0.5f, u"\x0108\x0101");
    Send(MISSION_MSG_BAR_ADDED, 1);
    const FrameId caption = FrameGetChild(FrameGetChild(container, 1), GM_PROGRESS_CODE_CAPTION);
    ASSERT_TRUE(caption);
    EXPECT_TRUE(CtlTextGetCodedText(caption).empty());
    // The rejected caption does not hold up the bar, which still shows its 0.5.
    EXPECT_EQ(Fill(container, 1), 1024u);
}

TEST_F(GmMissionProgressTest, ABarWhoseDataIsGoneIsLeftAlone) {
    const FrameId container = Container({300, 100});
    Bar(1, 0.5f);
    Send(MISSION_MSG_BAR_ADDED, 1);
    // The id is now unknown to the source, so Update returns before it sends anything and the old
    // 1024 stays.
    s_bars.clear();
    Send(MISSION_MSG_BAR_CHANGED, 1);
    EXPECT_EQ(Fill(container, 1), 1024u);
}

}  // namespace
