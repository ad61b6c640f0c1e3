// Focus, default frame, hover and press rules as input sequences.
#include "Game/Download/Window/DnDlg.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

DnInput Key(DnInputType type, uint32_t key, bool shift = false) {
    return {type, key, shift, 0, 0};
}
DnInput Mouse(DnInputType type, int32_t x, int32_t y) {
    return {type, 0, false, x, y};
}

class DnDlgTest : public testing::Test {
protected:
    DnDlgTest() : window(100, 100, 200, 200) {
        window.onCommand = [this](uint32_t command) { commands.push_back(command); };
    }
    // Three buttons in a row with a text between; button 2 is the default.
    void AddButtons() {
        window.AddControls({DnButton(1, {0, 0, 20, 10}, 0xFFD4D0C8, 0xFF000000, false, u"A"),
                            DnText(0, {0, 20, 100, 30}, 0xFF000000, 0, u"text"),
                            DnButton(2, {30, 0, 50, 10}, 0xFFD4D0C8, 0xFF000000, true, u"B"),
                            DnButton(3, {60, 0, 80, 10}, 0xFFD4D0C8, 0xFF000000, false, u"C")});
    }
    uint32_t Focused() {
        DnControl* c = window.FindFlags(DN_CTL_FOCUSED);
        return c ? c->id : 0;
    }
    uint32_t Framed() {
        DnControl* c = window.FindFlags(DN_CTL_DEFAULT_FRAME);
        return c ? c->id : 0;
    }

    CDnDlgWindow window;
    std::vector<uint32_t> commands;
};

TEST_F(DnDlgTest, TabWrapsBothWaysAndArrowsMoveTheFocus) {
    AddButtons();
    EXPECT_EQ(Focused(), 1u);  // the first tab stop
    EXPECT_EQ(Framed(), 1u);   // a focused button acts as the default
    struct Step {
        DnInput input;
        uint32_t focused;
    };
    const Step kSteps[] = {
        {Key(DN_INPUT_KEY_DOWN, DN_KEY_TAB), 2},       {Key(DN_INPUT_KEY_DOWN, DN_KEY_TAB), 3},
        {Key(DN_INPUT_KEY_DOWN, DN_KEY_TAB), 1},       // wraps to the first
        {Key(DN_INPUT_KEY_DOWN, DN_KEY_TAB, true), 3},  // Shift+Tab from the first wraps to the last
        {Key(DN_INPUT_KEY_DOWN, DN_KEY_LEFT), 2},      {Key(DN_INPUT_KEY_DOWN, DN_KEY_UP), 1},
        {Key(DN_INPUT_KEY_DOWN, DN_KEY_RIGHT), 2},     {Key(DN_INPUT_KEY_DOWN, DN_KEY_DOWN), 3},
    };
    for (const Step& step : kSteps) {
        window.Input(step.input);
        EXPECT_EQ(Focused(), step.focused);
        EXPECT_EQ(Framed(), step.focused);
    }
}

TEST_F(DnDlgTest, WithoutTabStopsTheDefaultButtonGetsOnlyTheFrame) {
    DnControl button = DnButton(7, {0, 0, 20, 10}, 0xFFD4D0C8, 0xFF000000, true, u"OK");
    button.flags &= ~DN_CTL_TAB_STOP;
    window.AddControls({DnPanel(0, {0, 0, 100, 100}, 0xFF808080), button});
    EXPECT_EQ(Focused(), 0u);
    EXPECT_EQ(Framed(), 7u);
    window.Input(Key(DN_INPUT_KEY_DOWN, DN_KEY_ENTER));
    window.Input(Key(DN_INPUT_KEY_UP, DN_KEY_ENTER));
    EXPECT_EQ(commands, std::vector<uint32_t>{7});
}

TEST_F(DnDlgTest, EnterAndSpacePressOnDownAndActivateOnUp) {
    AddButtons();
    window.Input(Key(DN_INPUT_KEY_DOWN, DN_KEY_TAB));  // focus on 2
    window.Input(Key(DN_INPUT_KEY_DOWN, DN_KEY_ENTER));
    EXPECT_TRUE(window.FindId(2)->flags & DN_CTL_PRESSED);
    EXPECT_TRUE(commands.empty());
    // While a control is pressed Tab does not move the focus.
    window.Input(Key(DN_INPUT_KEY_DOWN, DN_KEY_TAB));
    EXPECT_EQ(Focused(), 2u);
    window.Input(Key(DN_INPUT_KEY_UP, DN_KEY_ENTER));
    EXPECT_EQ(commands, std::vector<uint32_t>{2});
    EXPECT_EQ(window.FindFlags(DN_CTL_PRESSED), nullptr);

    window.Input(Key(DN_INPUT_KEY_DOWN, DN_KEY_TAB));  // focus on 3
    window.Input(Key(DN_INPUT_KEY_DOWN, DN_KEY_SPACE));
    window.Input(Key(DN_INPUT_KEY_UP, DN_KEY_SPACE));
    EXPECT_EQ(commands, (std::vector<uint32_t>{2, 3}));
}

TEST_F(DnDlgTest, ClickActivatesOnlyWhenReleasedOverThePressedControl) {
    AddButtons();
    // Pixels are twice the design units.
    window.Input(Mouse(DN_INPUT_MOUSE_DOWN, 130, 10));  // button 3
    window.Input(Mouse(DN_INPUT_MOUSE_UP, 130, 10));
    EXPECT_EQ(commands, std::vector<uint32_t>{3});
    window.Input(Mouse(DN_INPUT_MOUSE_DOWN, 10, 10));  // button 1
    window.Input(Mouse(DN_INPUT_MOUSE_UP, 10, 150));   // released elsewhere
    EXPECT_EQ(commands, std::vector<uint32_t>{3});
    EXPECT_EQ(window.FindFlags(DN_CTL_PRESSED), nullptr);
    // The right and bottom edges are outside.
    EXPECT_EQ(window.FindAt(20, 5), nullptr);
    EXPECT_EQ(window.FindAt(19, 9)->id, 1u);
}

TEST_F(DnDlgTest, HoveringAMenuItemMovesTheFocusWhenTheTimerRunsOut) {
    window.AddControls({DnMenuItem(1, {0, 0, 100, 20}, 0xFF464646, 0xFFE0E0E0, 0, false, u"> one"),
                        DnMenuItem(2, {0, 20, 100, 40}, 0xFF464646, 0xFFE0E0E0, 0, false, u"> two")});
    EXPECT_EQ(Focused(), 1u);
    window.Input(Mouse(DN_INPUT_MOUSE_MOVE, 10, 50));  // over item 2
    EXPECT_TRUE(window.FindId(2)->flags & DN_CTL_HOVERED);
    EXPECT_TRUE(window.HoverTimerArmed());
    EXPECT_EQ(Focused(), 1u);
    window.Input({DN_INPUT_TIMER, 0, false, 0, 0});
    EXPECT_EQ(Focused(), 2u);
    EXPECT_FALSE(window.HoverTimerArmed());
    // Leaving for no control stops hovering; a key press stops the timer.
    window.Input(Mouse(DN_INPUT_MOUSE_MOVE, 10, 5));
    EXPECT_TRUE(window.HoverTimerArmed());
    window.Input(Key(DN_INPUT_KEY_DOWN, DN_KEY_ENTER));
    EXPECT_FALSE(window.HoverTimerArmed());
    window.Input(Key(DN_INPUT_KEY_UP, DN_KEY_ENTER));
    EXPECT_EQ(commands, std::vector<uint32_t>{2});
    window.Input(Mouse(DN_INPUT_MOUSE_MOVE, 10, 190));
    EXPECT_EQ(window.FindFlags(DN_CTL_HOVERED), nullptr);
}

TEST_F(DnDlgTest, RemovingControlsEmptiesTheWindowAndMarksItDirty) {
    AddButtons();
    EXPECT_TRUE(window.Idle());
    EXPECT_FALSE(window.Idle());
    window.SetValue(2, 5);
    EXPECT_TRUE(window.Dirty());
    window.RemoveControls();
    EXPECT_TRUE(window.Controls().empty());
    EXPECT_TRUE(window.Idle());
}

}  // namespace
