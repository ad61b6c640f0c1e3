// The creation screen's steps on the displays the road is walked on: with
// the kit's forms and the game's font heights at the UI size the root gives
// each display, every panel a step shows lies inside the screen and clear
// of the step buttons along its bottom. (The body step's colour panels ran
// into Back at 720 units high and past the bottom at the largest size a
// 1920 x 1080 display holds.) The appearance step leaves its close-up room
// between its pickers and below its title.
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Ui/Game/CharCreate/CrFigureArea.h"
#include "Game/Ui/Game/CharCreate/CrScreen.h"
#include "Game/Ui/Game/CharCreate/CrScreenFrameTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

class CrScreenFitTest : public CrScreenFrameTest {
protected:
    void SetUp() override {
        CrScreenFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        FrameFontReset();
        UiTestLoadKitForms();
        UiTestRegisterGameFontHeights();
    }
    void TearDown() override {
        FrameSetUiSize(0);
        CrScreenFrameTest::TearDown();
        FrameFontReset();
    }
    static bool Overlap(const MathRect& a, const MathRect& b) {
        return a.x0 < b.x1 - 0.5f && b.x0 < a.x1 - 0.5f && a.y0 < b.y1 - 0.5f && b.y0 < a.y1 - 0.5f;
    }
    static std::string Text(const MathRect& r) {
        return "{" + std::to_string(r.x0) + ", " + std::to_string(r.y0) + ", " + std::to_string(r.x1) + ", " +
               std::to_string(r.y1) + "}";
    }
};

TEST_F(CrScreenFitTest, EveryStepsPanelsFitTheScreenAboveItsButtons) {
    struct Case {
        uint32_t width, height;
        int32_t preferred;  // the UiScale preference
    };
    const Case kCases[] = {
        {1280, 720, 0},
        {1280, 720, -1},
        {1920, 1080, 4},  // the largest size the display holds
        {1024, 768, 0},
        {800, 600, 0},  // the smallest window, at the smallest size
    };
    const uint32_t kButtons[] = {CR_PANEL_STATE_CANCEL, CR_PANEL_STATE_CREATE, CR_PANEL_STATE_NEXT,
                                 CR_PANEL_STATE_PREV};
    for (const Case& c : kCases) {
        WindowSize(int32_t(c.width), int32_t(c.height));
        FrameSetUiSize(UiRootScaleForDisplay(c.width, c.height, c.preferred));
        const MathVec2 screen = FrameGetScreenSize();
        FrameSetRect(game, {0, 0}, screen);
        for (uint32_t step = 0; step <= 5; ++step) {
            GoTo(step);
            Pass();
            Pass();
            const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + " UI size " +
                                     std::to_string(c.preferred) + " step " + std::to_string(step);
            for (uint32_t code = 0; code <= CR_PANEL_STATE_TITLE; ++code) {
                const FrameId panel = FrameGetChild(frame, code);
                if (!panel || !FrameIsShown(panel))
                    continue;
                const MathRect r = FrameGetOuterRect(panel);
                EXPECT_TRUE(r.x0 >= -0.5f && r.y0 >= -0.5f && r.x1 <= screen.x + 0.5f && r.y1 <= screen.y + 0.5f)
                    << name << ": panel " << code << " at " << Text(r) << " off a screen of " << screen.x << " x "
                    << screen.y;
                // (The body step's height drag takes the right half of the
                // screen, behind its buttons.)
                if (code == CR_PANEL_BODY_SCALE ||
                    std::find(std::begin(kButtons), std::end(kButtons), code) != std::end(kButtons))
                    continue;
                for (uint32_t button : kButtons) {
                    const FrameId b = FrameGetChild(frame, button);
                    if (b && FrameIsShown(b)) {
                        EXPECT_FALSE(Overlap(r, FrameGetOuterRect(b)))
                            << name << ": panel " << code << " at " << Text(r) << " runs into button " << button
                            << " at " << Text(FrameGetOuterRect(b));
                    }
                }
            }
            // The appearance step's close-up has room between the pickers
            // and below the title.
            const MathRect area = CrFigureArea(frame);
            const FrameId pickers = FrameGetChild(frame, CR_PANEL_APPEARANCE);
            if (!pickers || !FrameIsShown(pickers)) {
                EXPECT_FALSE(area.x1 > area.x0) << name << ": an area without pickers";
                continue;
            }
            EXPECT_GT(area.x1 - area.x0, screen.x / 5) << name << ": the close-up's area " << Text(area);
            EXPECT_GT(area.y1 - area.y0, screen.y / 2) << name << ": the close-up's area " << Text(area);
            for (FrameId grid = FrameGetRelative(pickers, FRAME_REL_FIRST_CHILD, 0); grid;
                 grid = FrameGetRelative(pickers, FRAME_REL_NEXT_CHILD, grid)) {
                EXPECT_FALSE(Overlap(area, FrameGetOuterRect(grid)))
                    << name << ": the close-up's area " << Text(area) << " covers a picker at "
                    << Text(FrameGetOuterRect(grid));
            }
            for (uint32_t code : {CR_PANEL_STATE, CR_PANEL_STATE_TITLE}) {
                EXPECT_FALSE(Overlap(area, FrameGetOuterRect(FrameGetChild(frame, code))))
                    << name << ": the close-up's area " << Text(area) << " covers panel " << code;
            }
        }
        GoTo(0);
    }
}

}  // namespace
