// The cinematic frame on the recording device with the frame clock in the
// test's hands: the letterbox bars' height for the screen's shape, where the
// skip button, its count and the subtitle lie, the black opening of a start
// without a script, the skip vote, and the cinematic client's broadcasts in
// orders a server may send them.
#include "Game/Ui/Game/Hud/GmCinematic.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Text/Text.h"
#include "Game/Cinematic/CiCli.h"
#include "Game/Cinematic/CiPlay.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Ui/Game/Hud/GmHud.h"
#include "Game/Ui/Game/Hud/GmLabel.h"
#include "Game/Ui/Game/View/GmViewHud.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct FakeGame {
    unsigned votes = 0;
    bool running = true;
    bool flag2 = false;
};
FakeGame s_game;

class GmCinematicTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_game = FakeGame{};
        GmCinematicWorld world{};
        world.sendSkip = [] {
            s_game.votes += s_game.running;
            return s_game.running;
        };
        world.barsKeyAllowed = [] { return s_game.flag2; };
        GmCinematicSetWorld(&world);
        WindowSize(1280, 720);
        m_view = MakeParent({0, 0}, {1280, 720});
        m_frame = FrameCreate(m_view, 0, 1, GmCinematicEffectsProc, 0, nullptr);
        Step();
    }
    void TearDown() override {
        GmCinematicSetWorld(nullptr);
        CtlTest::TearDown();
    }
    void Run(float seconds) {
        for (int steps = int(seconds * 10 + 0.5f); steps > 0; --steps)
            Step(100);
    }
    FrameId Child(uint32_t code) const { return FrameGetChild(m_frame, code); }
    // The child's lower left corner in the frame and its size.
    MathRect Place(uint32_t code) const {
        MathVec2 offset{}, size{};
        FrameGetMetrics(Child(code), &offset, &size, nullptr, nullptr);
        return {offset.x, offset.y, offset.x + size.x, offset.y + size.y};
    }
    void Start(uintptr_t word = 1) { FrameBroadcast(UI_MSG_CINE_START, reinterpret_cast<void*>(word), nullptr); }
    void End() { FrameBroadcast(UI_MSG_CINE_END, nullptr, nullptr); }
    void Subtitle(uint32_t textId, uint32_t ms) {
        const std::u16string text = TextEncodeId(textId);
        CineSubtitle rec{text.c_str(), ms};
        FrameBroadcast(UI_MSG_CINE_SUBTITLE, &rec, nullptr);
    }
    void Count(uint32_t votes, uint32_t players) {
        CineSkipCount rec{votes, players};
        FrameBroadcast(UI_MSG_CINE_SKIP_COUNT, &rec, nullptr);
    }
    FrameId m_view = 0;
    FrameId m_frame = 0;
};

TEST(GmCinematicBars, HalfOfWhatAWidePictureLeavesWithinASixteenthAndAQuarter) {
    struct Case {
        float width, height, bar;
    };
    const Case kCases[] = {
        {1280, 720, 45.0f},      // 720 - 691.9 = 28.1 is less than an eighth: the eighth
        {800, 600, 83.78f},      // 600 - 432.4
        {1920, 1080, 67.5f},     // the eighth again
        {720, 1280, 320.0f},     // a tall screen: a quarter at most
        {2560, 1080, 67.5f},     // wider than the picture: still an eighth's half
    };
    for (const Case& c : kCases)
        EXPECT_NEAR(GmCinematicBarHeight(c.width, c.height), c.bar, 0.01f) << c.width << " x " << c.height;
}

TEST_F(GmCinematicTest, AStartLaysBarsOf45UnitsWithTheSkipButtonAndTheSubtitleOnTheLowerBar) {
    Start();
    Subtitle(757, 3000);
    Step();
    const MathRect lower = Place(GM_CINE_CHILD_BAR_BOTTOM), upper = Place(GM_CINE_CHILD_BAR_TOP);
    EXPECT_EQ(lower.x0, 0.0f);
    EXPECT_EQ(lower.y0, 0.0f);
    EXPECT_EQ(lower.x1, 1280.0f);
    EXPECT_FLOAT_EQ(lower.y1, 45.0f);
    EXPECT_FLOAT_EQ(upper.y0, 675.0f);
    EXPECT_FLOAT_EQ(upper.y1, 720.0f);
    EXPECT_EQ(FrameGetLayer(Child(GM_CINE_CHILD_BAR_BOTTOM)), 1);
    const MathRect skip = Place(GM_CINE_CHILD_SKIP);
    EXPECT_FLOAT_EQ(skip.x1, 1280.0f);  // the lower right corner
    EXPECT_EQ(skip.y0, 0.0f);
    EXPECT_LE(skip.y1, 45.0f);
    EXPECT_FALSE(FrameIsShown(Child(GM_CINE_CHILD_SKIP_COUNT)));  // no votes yet
    const MathRect subtitle = Place(GM_CINE_CHILD_SUBTITLE);
    EXPECT_NEAR((subtitle.x0 + subtitle.x1) / 2, 640.0f, 0.5f);
    EXPECT_NEAR((subtitle.y0 + subtitle.y1) / 2, 22.5f, 0.5f);
    EXPECT_LE(subtitle.x1 - subtitle.x0, 1024.0f);
    EXPECT_EQ(std::u16string(CtlTextMlGetCodedText(Child(GM_CINE_CHILD_SUBTITLE)).c_str()),
              std::u16string(TextEncodeId(757)));
}

TEST_F(GmCinematicTest, TheSkipCountShowsOnTheUpperBarWhileAnyoneVoted) {
    Start();
    Count(1, 4);
    Step();
    const FrameId count = Child(GM_CINE_CHILD_SKIP_COUNT);
    ASSERT_TRUE(FrameIsShown(count));
    const MathRect place = Place(GM_CINE_CHILD_SKIP_COUNT);
    EXPECT_NEAR((place.y0 + place.y1) / 2, 720.0f - 22.5f, 0.5f);
    EXPECT_NEAR((place.x0 + place.x1) / 2, 640.0f, 0.5f);
    Count(0, 4);
    EXPECT_FALSE(FrameIsShown(count));
}

TEST_F(GmCinematicTest, AStartWithoutAScriptIsBlackWithTheOpeningTitleAndTheEndFadesItAwayInHalfASecond) {
    Start(0);
    Step();
    const FrameId fade = Child(GM_CINE_CHILD_FADE);
    ASSERT_NE(fade, 0u);
    EXPECT_EQ(FrameGetOpacity(fade), 1.0f);
    EXPECT_EQ(FrameGetLayer(fade), -1);
    const FrameId label = Child(GM_CINE_CHILD_LABEL);
    ASSERT_NE(label, 0u);
    EXPECT_EQ(FrameGetLayer(label), 0);
    End();
    EXPECT_FALSE(FrameIsValid(label));
    EXPECT_EQ(Child(GM_CINE_CHILD_BAR_BOTTOM), 0u);
    EXPECT_EQ(Child(GM_CINE_CHILD_SKIP), 0u);
    Run(0.2f);
    EXPECT_GT(FrameGetOpacity(fade), 0.0f);
    EXPECT_LT(FrameGetOpacity(fade), 1.0f);
    Run(1.0f);
    EXPECT_EQ(FrameGetOpacity(fade), 0.0f);
}

TEST_F(GmCinematicTest, AScriptsStartKeepsItsTitleLabelAtTheEnd) {
    Start(1);
    const std::u16string title = TextEncodeId(759), sub = TextEncodeId(760);
    CineTitle rec{title.c_str(), sub.c_str(), 8000};
    FrameBroadcast(UI_MSG_CINE_TITLE, &rec, nullptr);
    const FrameId label = Child(GM_CINE_CHILD_LABEL);
    ASSERT_NE(label, 0u);
    End();
    EXPECT_TRUE(FrameIsValid(label));
}

TEST_F(GmCinematicTest, ASecondSubtitleReplacesTheFirstAndRestartsTheTimer) {
    Start();
    Subtitle(757, 2000);
    Run(1.5f);
    const FrameId first = Child(GM_CINE_CHILD_SUBTITLE);
    Subtitle(758, 2000);
    EXPECT_FALSE(FrameIsValid(first));
    const FrameId second = Child(GM_CINE_CHILD_SUBTITLE);
    ASSERT_NE(second, 0u);
    Run(1.5f);  // 3 s after the first: the second's own two seconds still run
    EXPECT_TRUE(FrameIsValid(second));
    Run(0.7f);
    EXPECT_EQ(Child(GM_CINE_CHILD_SUBTITLE), 0u);
}

TEST_F(GmCinematicTest, PressingSkipDisablesTheButtonAndVotesOnce) {
    Start();
    Step();
    const FrameId skip = Child(GM_CINE_CHILD_SKIP);
    FrameSend(skip, CTL_BTN_MSG_CLICK, nullptr, nullptr);
    EXPECT_FALSE(FrameIsEnabled(skip));
    EXPECT_EQ(s_game.votes, 1u);
    FrameSend(skip, CTL_BTN_MSG_CLICK, nullptr, nullptr);
    Key(skip, GM_CINE_SKIP_ACTION);
    EXPECT_EQ(s_game.votes, 1u);
}

TEST_F(GmCinematicTest, TheSkipKeyActionClicksTheButton) {
    Start();
    Step();
    Key(Child(GM_CINE_CHILD_SKIP), GM_CINE_SKIP_ACTION);
    EXPECT_FALSE(FrameIsEnabled(Child(GM_CINE_CHILD_SKIP)));
    EXPECT_EQ(s_game.votes, 1u);
}

TEST_F(GmCinematicTest, TheServersNoSkipDisablesTheButton) {
    Start();
    FrameBroadcast(UI_MSG_CINE_NO_SKIP, nullptr, nullptr);
    EXPECT_FALSE(FrameIsEnabled(Child(GM_CINE_CHILD_SKIP)));
    End();
    FrameBroadcast(UI_MSG_CINE_NO_SKIP, nullptr, nullptr);  // no button: nothing
}

// The server decides the order of the broadcasts: none of these orders may
// leave a second button, bars without their pair, or a subtitle after the end.
TEST_F(GmCinematicTest, AnyOrderOfTheBroadcastsLeavesAConsistentFrame) {
    // A count before any start has no text to show.
    Count(2, 3);
    EXPECT_EQ(Child(GM_CINE_CHILD_SKIP_COUNT), 0u);
    // An end without a start ends the bars, the subtitle and the fade only.
    FrameBroadcast(GM_MSG_CINE_BARS, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    Subtitle(757, 5000);
    End();
    EXPECT_EQ(Child(GM_CINE_CHILD_BAR_BOTTOM), 0u);
    EXPECT_EQ(Child(GM_CINE_CHILD_BAR_TOP), 0u);
    EXPECT_EQ(Child(GM_CINE_CHILD_SUBTITLE), 0u);
    // A second start while one runs replaces the pressed button by a fresh one.
    Start();
    FrameSend(Child(GM_CINE_CHILD_SKIP), CTL_BTN_MSG_CLICK, nullptr, nullptr);
    const FrameId pressed = Child(GM_CINE_CHILD_SKIP);
    Count(1, 2);
    Start();
    EXPECT_FALSE(FrameIsValid(pressed));
    ASSERT_NE(Child(GM_CINE_CHILD_SKIP), 0u);
    EXPECT_TRUE(FrameIsEnabled(Child(GM_CINE_CHILD_SKIP)));
    EXPECT_FALSE(FrameIsShown(Child(GM_CINE_CHILD_SKIP_COUNT)));
    unsigned buttons = 0;
    for (FrameId c = FrameGetRelative(m_frame, FRAME_REL_FIRST_CHILD, 0); c;
         c = FrameGetRelative(m_frame, FRAME_REL_NEXT_CHILD, c))
        buttons += FrameGetChildCode(c) == GM_CINE_CHILD_SKIP;
    EXPECT_EQ(buttons, 1u);
    // Bars on twice make one pair; off twice is harmless.
    FrameBroadcast(GM_MSG_CINE_BARS, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    FrameBroadcast(GM_MSG_CINE_BARS, nullptr, nullptr);
    FrameBroadcast(GM_MSG_CINE_BARS, nullptr, nullptr);
    EXPECT_EQ(Child(GM_CINE_CHILD_BAR_BOTTOM), 0u);
    // Fades of no, negative or NaN length are at once.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float seconds : {0.0f, -3.0f, nan}) {
        CineFadeOut to{seconds, 0xFF402010, 0};
        FrameBroadcast(UI_MSG_CINE_FADE_OUT, &to, nullptr);
        Step();
        EXPECT_EQ(FrameGetOpacity(Child(GM_CINE_CHILD_FADE)), 1.0f) << seconds;
        CineFadeIn in{seconds};
        FrameBroadcast(UI_MSG_CINE_FADE_IN, &in, nullptr);
        Step();
        EXPECT_EQ(FrameGetOpacity(Child(GM_CINE_CHILD_FADE)), 0.0f) << seconds;
    }
    End();
    End();
    Step();
}

TEST_F(GmCinematicTest, AFadeToAColourTakesItsTime) {
    CineFadeOut to{1.0f, 0xFFFFFFFF, 0};
    FrameBroadcast(UI_MSG_CINE_FADE_OUT, &to, nullptr);
    const FrameId fade = Child(GM_CINE_CHILD_FADE);
    ASSERT_NE(fade, 0u);
    Run(0.5f);
    EXPECT_GT(FrameGetOpacity(fade), 0.2f);
    EXPECT_LT(FrameGetOpacity(fade), 0.8f);
    Run(1.0f);
    EXPECT_EQ(FrameGetOpacity(fade), 1.0f);
}

TEST_F(GmCinematicTest, TheBarsKeyTogglesOnlyWhileTheMissionAllowsIt) {
    Key(m_frame, GM_CINE_BARS_KEY);
    EXPECT_EQ(Child(GM_CINE_CHILD_BAR_BOTTOM), 0u);
    s_game.flag2 = true;
    FrameBroadcast(MISSION_MSG_PLAYER_FLAGS, nullptr, nullptr);
    Key(m_frame, GM_CINE_BARS_KEY);
    EXPECT_NE(Child(GM_CINE_CHILD_BAR_BOTTOM), 0u);
    Key(m_frame, GM_CINE_BARS_KEY);
    EXPECT_EQ(Child(GM_CINE_CHILD_BAR_BOTTOM), 0u);
}

// The view makes the frame over its elements, filling it.
class GmCinematicViewTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        WindowSize(1280, 720);
        GmHudInstall();
    }
};

TEST_F(GmCinematicViewTest, TheViewLaysTheFrameOverItsElements) {
    MakeView();
    const FrameId frame = FrameGetChild(m_view, GM_VIEW_CODE_CINEMATIC_FX);
    ASSERT_NE(frame, 0u);
    EXPECT_EQ(FrameGetLayer(frame), int32_t(GM_CINE_LAYER));
    FrameBroadcast(UI_MSG_CINE_START, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    Step();
    EXPECT_TRUE(FrameIsShown(frame));
    ASSERT_NE(FrameGetChild(frame, GM_CINE_CHILD_BAR_TOP), 0u);
    MathVec2 offset{}, size{};
    FrameGetMetrics(FrameGetChild(frame, GM_CINE_CHILD_BAR_TOP), &offset, &size, nullptr, nullptr);
    EXPECT_FLOAT_EQ(size.y, 45.0f);
    EXPECT_FLOAT_EQ(offset.y + size.y, 720.0f);
    FrameBroadcast(UI_MSG_CINE_END, nullptr, nullptr);
    EXPECT_EQ(FrameGetChild(frame, GM_CINE_CHILD_BAR_TOP), 0u);
}

}  // namespace
