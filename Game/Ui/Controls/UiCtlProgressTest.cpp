// The game's progress bars on a fake clock: the action flash, the rectangle
// bar's flash and placement, the stat bar's fill choice, and every setter
// with the values a server may send.
#include "Game/Ui/Controls/UiCtlProgress.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrModel.h"
#include "Game/Ui/Controls/UiCtlProgressFill.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

TEST(UiCtlProgress, ActionFlashRisesOverAFifthFallsOverASecondAndEndsAt1Point2) {
    struct Case {
        float time, alpha;
        bool ended;
    };
    // The 1.19 row tells the smooth cubic from a straight line: the cubic leaves 0.0003, a line
    // would leave 0.01, outside the tolerance. The half-way rows give 0.5 with either. At exactly
    // 1.2 the flash already counts as ended.
    const Case kCases[] = {
        {0, 0, false}, {0.1f, 0.5f, false}, {0.2f, 1, false}, {0.7f, 0.5f, false},
        {1.19f, 0.0003f, false}, {1.2f, 0, true}, {5, 0, true},
    };
    for (const Case& c : kCases) {
        bool ended = false;
        EXPECT_NEAR(UiCtlProgressActionFlashAlpha(c.time, &ended), c.alpha, 1e-3f) << c.time;
        EXPECT_EQ(ended, c.ended) << c.time;
    }
}

TEST(UiCtlProgress, StatFillBySkinAndTeamColour) {
    struct Case {
        uint32_t skin, color, fill;
    };
    // Colour id 8 means no colour, and the skin alone picks the fill: skins 7 and 8 skip one index
    // to fills 8 and 9, and skin 9 has none. With a colour, skin 5 gives 10 plus the id, while
    // skins 4 and 9 give 18, no fill.
    const Case kCases[] = {
        {0, 8, 0}, {6, 8, 6}, {7, 8, 8}, {8, 8, 9}, {9, 8, 18},
        {5, 0, 10}, {5, 7, 17}, {4, 3, 18}, {9, 0, 18},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(UiCtlProgressStatSelectFill(c.skin, c.color), c.fill) << c.skin << " " << c.color;
    // Skin 9 is the last one accepted, so 10 is the first value that must stop the program.
    EXPECT_DEATH(UiCtlProgressStatSelectFill(10, 8), "skin");
}

TEST(UiCtlProgress, RectangleFlashDecaysWithoutOvershootAndSitsOnWholePixels) {
    // Starts at full flash and at rest. The 200 steps of 1/60 second cover about 3.3 seconds, and
    // a level that never rises and never drops below 0 shows that the spring does not swing past
    // its target.
    float level = 1, velocity = 0, previous = 1;
    for (int i = 0; i < 200; ++i) {
        UiCtlProgressRectSpring(&level, &velocity, 0, 0.5f, 1.0f / 60);
        EXPECT_LE(level, previous);
        EXPECT_GE(level, 0.0f);
        previous = level;
    }
    EXPECT_LT(level, 0.01f);
    MathRect back, front;
    // At scale 0.5 positions fall on multiples of 0.5: the width 101.3 becomes 101.5, and a third
    // of the bar, which would otherwise fall between steps, must be a multiple too.
    ASSERT_TRUE(UiCtlProgressRectPlace(101.3f, 6.2f, 0.5f, 1, 3, &back, &front));
    EXPECT_FLOAT_EQ(back.x1, 101.5f);
    EXPECT_FLOAT_EQ(front.x0, 0.5f);
    EXPECT_FLOAT_EQ(std::fmod(front.x1 - front.x0, 0.5f), 0) << "whole pixels";
    ASSERT_TRUE(UiCtlProgressRectPlace(100, 6, 1, 0, 0, &back, &front));
    EXPECT_NEAR(front.x1 - front.x0, 0.001f, 1e-5f) << "max 0 is empty, never narrower than 0.001";
    // The ratio here is over four billion, so this fails unless the fill is held to the
    // background.
    ASSERT_TRUE(UiCtlProgressRectPlace(100, 6, 1, UINT32_MAX, 1, &back, &front));
    EXPECT_LE(front.x1, back.x1) << "a value past the maximum stays inside";
    EXPECT_FALSE(UiCtlProgressRectPlace(0, 6, 1, 1, 1, &back, &front));
}

class UiCtlProgressFrameTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {400, 300});
    }
    // Time moves in these tests only through the ticks sent here, so the seconds and the count
    // decide exactly how far an animation gets.
    static void Ticks(float seconds, int count) {
        for (int i = 0; i < count; ++i) {
            FrameTickRec rec = {seconds, seconds};
            FrameBroadcastSys(FRAME_MSG_TICK, &rec, nullptr);
        }
    }
    static UiCtlProgressFlash Flash(FrameId bar) {
        // Neither 9 nor -1 is a valid answer, so a bar that ignores the message cannot pass for
        // one that replied.
        UiCtlProgressFlash flash = {9, -1};
        FrameSend(bar, UI_CTL_PROGRESS_ACTION_MSG_GET_FLASH, nullptr, &flash);
        return flash;
    }
    static void Send(FrameId frame, uint32_t msg, uint32_t value) {
        // The value itself travels in the data pointer. Messages that read a colour through the
        // pointer need FrameSend with an address instead, as the setter test below does.
        FrameSend(frame, msg, reinterpret_cast<void*>(uintptr_t(value)), nullptr);
    }
    TestDefaultArchive m_archive;
    FrameId m_parent = 0;
};

TEST_F(UiCtlProgressFrameTest, TheActionFlashOnAFakeClock) {
    const FrameId bar = Make(m_parent, UiCtlProgressActionProc, 0, 1, {10, 10}, {200, 16});
    CtlProgressSetMax(bar, 100);
    CtlProgressSetPos(bar, 40);
    Send(bar, UI_CTL_PROGRESS_ACTION_MSG_SET_SKIN, 2);
    Pass();
    Send(bar, UI_CTL_PROGRESS_ACTION_MSG_FLASH_1, 0);
    EXPECT_EQ(Flash(bar).state, 1u);
    // The ticks add up over the whole test: 0.2, then 0.7, 1.1 and 1.2 seconds since the flash
    // began.
    Ticks(0.1f, 2);
    EXPECT_NEAR(Flash(bar).alpha, 1, 1e-3f) << "risen at 0.2 s";
    Ticks(0.1f, 5);
    EXPECT_NEAR(Flash(bar).alpha, 0.5f, 1e-3f) << "half-way down at 0.7 s";
    Ticks(0.1f, 4);
    EXPECT_EQ(Flash(bar).state, 1u) << "still on at 1.1 s";
    Ticks(0.1f, 1);
    EXPECT_EQ(Flash(bar).state, 2u) << "gone at 1.2 s";
    Pass();
    Send(bar, UI_CTL_PROGRESS_ACTION_MSG_FLASH_0, 0);
    Ticks(0.5f, 1);
    Send(bar, UI_CTL_PROGRESS_ACTION_MSG_FLASH_0, 0);  // a new flash starts over
    // Had the second message been ignored, the alpha would still be that of 0.5 seconds, and the
    // check 0.2 seconds later would find 0.5 instead of 1.
    EXPECT_NEAR(Flash(bar).alpha, 0, 1e-6f);
    Ticks(0.2f, 1);
    EXPECT_NEAR(Flash(bar).alpha, 1, 1e-3f);
}

TEST_F(UiCtlProgressFrameTest, TheRectangleBarFlashDecaysToNothing) {
    const FrameId bar = Make(m_parent, UiCtlProgressRectProc, 0, 1, {10, 10}, {100, 4});
    // With a maximum of 0 the bar is painted and flashed while it has no range to divide by.
    CtlProgressSetMax(bar, 0);
    Pass();
    Send(bar, UI_CTL_PROGRESS_RECT_MSG_FLASH, 0);
    float flash = 0;
    FrameSend(bar, UI_CTL_PROGRESS_RECT_MSG_GET_FLASH, nullptr, &flash);
    EXPECT_FLOAT_EQ(flash, 1);
    Ticks(0.1f, 60);
    FrameSend(bar, UI_CTL_PROGRESS_RECT_MSG_GET_FLASH, nullptr, &flash);
    // After 6 seconds the flash must be zero, not just small: this comparison allows only a few
    // units in the last place, which the tail of an exponential decay would not meet.
    EXPECT_FLOAT_EQ(flash, 0);
    Pass();
}

// A bar taller than wide is built in its horizontal form and every model
// it built is turned a quarter back onto it; a wide bar's models stay as
// built.
TEST_F(UiCtlProgressFrameTest, AnUprightBarTurnsEveryModelItBuilt) {
    struct Case {
        FrameProc proc;
        MathVec2 size;
        bool turned;
    };
    const Case kCases[] = {
        {UiCtlProgressActionProc, {16, 200}, true}, {UiCtlProgressActionProc, {200, 16}, false},
        {UiCtlProgressStatProc, {16, 200}, true},   {UiCtlProgressStatProc, {200, 16}, false},
        {UiCtlProgressFadeProc, {16, 200}, true},   {UiCtlProgressFadeProc, {200, 16}, false},
    };
    // Gives each bar its own code. It is raised while the bar is made, which is why the message at
    // the end of the loop prints code - 1.
    uint32_t code = 1;
    for (const Case& c : kCases) {
        const FrameId bar = Make(m_parent, c.proc, 0, code++, {10, 10}, c.size);
        CtlProgressSetMax(bar, 100);
        CtlProgressSetPos(bar, 60);
        Pass();
        // Counts the models checked. A layer without content is skipped, so without this count a
        // bar that built nothing would pass.
        uint32_t seen = 0;
        for (uint32_t layer : {4u, 8u}) {
            TArray<HGrModel> models;
            if (!FrameContentGetLayerModels(bar, layer, &models))
                continue;
            for (HGrModel model : models) {
                const float(*rows)[4] = nullptr;
                // This has to be an ASSERT: rows starts out null and is read just below.
                ASSERT_EQ(GrModelDdiMatrixRows(GrModelGetId(model), 0, &rows), 1u);
                // The upper left 2x2 part of the model's matrix: rows (0, -1) and (1, 0) for the
                // quarter turn, the identity for a bar left as built.
                const float expected[2][2] = {{c.turned ? 0.0f : 1.0f, c.turned ? -1.0f : 0.0f},
                                              {c.turned ? 1.0f : 0.0f, c.turned ? 0.0f : 1.0f}};
                for (int r = 0; r < 2; ++r)
                    for (int col = 0; col < 2; ++col)
                        EXPECT_FLOAT_EQ(rows[r][col], expected[r][col]) << code << " layer " << layer;
                ++seen;
            }
        }
        EXPECT_GT(seen, 0u) << "bar " << code - 1 << " built its fill or border";
        FrameDestroy(bar);
    }
}

TEST_F(UiCtlProgressFrameTest, EverySetterTakesTheValuesAServerMaySend) {
    const FrameId stat = Make(m_parent, UiCtlProgressStatProc, UI_CTL_PROGRESS_STYLE_TEXT_ALWAYS, 1, {10, 10},
                              {200, 16});
    const FrameId wide = Make(m_parent, UiCtlProgressStatProc,
                              UI_CTL_PROGRESS_STYLE_WIDE_CAPS | UI_CTL_PROGRESS_STYLE_DIMMED, 2, {10, 40}, {200, 16});
    const FrameId fade = Make(m_parent, UiCtlProgressFadeProc, 0, 3, {10, 70}, {200, 16});
    const FrameId action = Make(m_parent, UiCtlProgressActionProc, 0, 4, {10, 100}, {200, 16});
    const FrameId rect = Make(m_parent, UiCtlProgressRectProc, 0, 5, {10, 130}, {200, 4});
    const FrameId vertical = Make(m_parent, UiCtlProgressStatProc, 0, 6, {250, 10}, {16, 200});
    // The edges of both readings of 32 bits: UINT32_MAX is -1 to a signed setter, which for the
    // second value means none, and INT_MIN has no positive counterpart for the arrow count.
    const uint32_t kValues[] = {0, uint32_t(INT_MIN), uint32_t(INT_MAX), UINT32_MAX, 1};
    for (uint32_t v : kValues) {
        for (FrameId bar : {stat, wide, fade, action, rect, vertical}) {
            CtlProgressSetMax(bar, v);
            // Half the maximum keeps the position in range, also when the maximum is 0.
            CtlProgressSetPos(bar, v / 2);
        }
        for (FrameId bar : {stat, wide, vertical}) {
            Send(bar, UI_CTL_PROGRESS_STAT_MSG_SET_SECOND, v);
            Send(bar, UI_CTL_PROGRESS_STAT_MSG_SET_ARROWS, v);
            Send(bar, UI_CTL_PROGRESS_STAT_MSG_SET_FLAG_1, v);
            Send(bar, UI_CTL_PROGRESS_STAT_MSG_SET_FLAG_2, v);
            // Skins and colour ids are reduced to their valid range, because a skin past it
            // asserts. UINT32_MAX, for example, gives skin 5 with colour 3, a team-tinted health
            // fill.
            Send(bar, UI_CTL_PROGRESS_STAT_MSG_SET_SKIN, v % (UI_CTL_PROGRESS_STAT_SKINS + 1));
            Send(bar, UI_CTL_PROGRESS_STAT_MSG_SET_COLOR_ID, v % (UI_CTL_PROGRESS_COLOR_IDS + 1));
        }
        Send(fade, UI_CTL_PROGRESS_FADE_MSG_SET_ARROWS, v);
        FrameSend(fade, UI_CTL_PROGRESS_FADE_MSG_SET_FILL, &v, nullptr);
        FrameSend(rect, UI_CTL_PROGRESS_RECT_MSG_SET_COLOR, &v, nullptr);
        Send(action, UI_CTL_PROGRESS_ACTION_MSG_SET_SKIN, v % (UI_CTL_PROGRESS_ACTION_SKINS + 1));
        Pass();
        // Only 0.15 seconds pass, less than the 0.3-second skin fade and the 0.5-second colour
        // fade, so the second pass can paint bars in mid-fade.
        Ticks(0.05f, 3);
        Pass();
    }
    EXPECT_DEATH(Send(stat, UI_CTL_PROGRESS_STAT_MSG_SET_SKIN, 10), "skin");
}

}  // namespace
