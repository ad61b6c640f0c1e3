// Focus, default frame, hover and press rules as input sequences.
#include "Game/Download/Window/DnDlg.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds key, mouse, timer and text inputs to a window and checks what follows: which control has
// the focus, the default frame, the pressed or hovered flag, and which commands come out. The
// window is 100 by 100 design units shown on 200 by 200 pixels, so mouse positions are twice the
// control coordinates. Its state carries over from one input to the next, so each expected value
// in a test depends on the inputs before it. Presses come as a down and an up input, and the
// command is expected on the up.
DnInput Key(DnInputType type, uint32_t key, bool shift = false) {
    return {type, key, shift, 0, 0};
}
// Takes window pixels, while control rectangles are in design units: x 130 here is x 65 in a
// rectangle.
DnInput Mouse(DnInputType type, int32_t x, int32_t y) {
    return {type, 0, false, x, y};
}

// A new fixture is made for each test, so no focus, flag or command leaks from one test to
// another.
class DnDlgTest : public testing::Test {
protected:
    DnDlgTest() : window(100, 100, 200, 200) {
        // Commands are appended in the order they arrive and never cleared, so a later check in a
        // test lists the earlier commands too.
        window.onCommand = [this](uint32_t command) { commands.push_back(command); };
    }
    // Three buttons in a row with a text between; button 2 is the default.
    void AddButtons() {
        window.AddControls({DnButton(1, {0, 0, 20, 10}, 0xFFD4D0C8, 0xFF000000, false, u"A"),
                            DnText(0, {0, 20, 100, 30}, 0xFF000000, 0, u"text"),
                            DnButton(2, {30, 0, 50, 10}, 0xFFD4D0C8, 0xFF000000, true, u"B"),
                            DnButton(3, {60, 0, 80, 10}, 0xFFD4D0C8, 0xFF000000, false, u"C")});
    }
    // 0 stands for "nothing focused", so a control that a test expects to find needs an id other
    // than 0; the text and the panel use 0.
    uint32_t Focused() {
        DnControl* c = window.FindFlags(DN_CTL_FOCUSED);
        return c ? c->id : 0;
    }
    // Looked up apart from the focus because the two can differ: an edit box may hold the focus
    // while a button keeps the frame.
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
    // From button 1 the focus goes 2, 3, 1, 3, 2, 1, 2, 3. The text between buttons 1 and 2 is
    // passed over, and Up and Down act like Left and Right.
    const Step kSteps[] = {
        {Key(DN_INPUT_KEY_DOWN, DN_KEY_TAB), 2},       {Key(DN_INPUT_KEY_DOWN, DN_KEY_TAB), 3},
        {Key(DN_INPUT_KEY_DOWN, DN_KEY_TAB), 1},        // wraps to the first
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
    // Cleared before the control is added, so that the window has no tab stop when it chooses its
    // first focus.
    button.flags &= ~DN_CTL_TAB_STOP;
    window.AddControls({DnPanel(0, {0, 0, 100, 100}, 0xFF808080), button});
    EXPECT_EQ(Focused(), 0u);
    EXPECT_EQ(Framed(), 7u);
    // With nothing focused, Enter must reach the framed button; the down and up pair is needed
    // because the command comes on release.
    window.Input(Key(DN_INPUT_KEY_DOWN, DN_KEY_ENTER));
    window.Input(Key(DN_INPUT_KEY_UP, DN_KEY_ENTER));
    EXPECT_EQ(commands, std::vector<uint32_t>{7});
}

TEST_F(DnDlgTest, EnterAndSpacePressOnDownAndActivateOnUp) {
    AddButtons();
    window.Input(Key(DN_INPUT_KEY_DOWN, DN_KEY_TAB));  // focus on 2
    window.Input(Key(DN_INPUT_KEY_DOWN, DN_KEY_ENTER));
    EXPECT_TRUE(window.FindId(2)->flags & DN_CTL_PRESSED);
    // Holding the key only sets the pressed flag; no command may go out yet.
    EXPECT_TRUE(commands.empty());
    // While a control is pressed Tab does not move the focus.
    window.Input(Key(DN_INPUT_KEY_DOWN, DN_KEY_TAB));
    EXPECT_EQ(Focused(), 2u);
    window.Input(Key(DN_INPUT_KEY_UP, DN_KEY_ENTER));
    EXPECT_EQ(commands, std::vector<uint32_t>{2});
    EXPECT_EQ(window.FindFlags(DN_CTL_PRESSED), nullptr);

    // The release ended the press, so Tab moves the focus again, and Space then works as Enter
    // did.
    window.Input(Key(DN_INPUT_KEY_DOWN, DN_KEY_TAB));  // focus on 3
    window.Input(Key(DN_INPUT_KEY_DOWN, DN_KEY_SPACE));
    window.Input(Key(DN_INPUT_KEY_UP, DN_KEY_SPACE));
    EXPECT_EQ(commands, (std::vector<uint32_t>{2, 3}));
}

TEST_F(DnDlgTest, ClickActivatesOnlyWhenReleasedOverThePressedControl) {
    AddButtons();
    // Pixels are twice the design units.
    window.Input(Mouse(DN_INPUT_MOUSE_DOWN, 130, 10));  // button 3
    // Pixel (130, 10) is design point (65, 5), inside button 3, which spans x 60 to 80 and y 0 to
    // 10.
    window.Input(Mouse(DN_INPUT_MOUSE_UP, 130, 10));
    EXPECT_EQ(commands, std::vector<uint32_t>{3});
    window.Input(Mouse(DN_INPUT_MOUSE_DOWN, 10, 10));  // button 1
    // Pixel (10, 150) is design point (5, 75), where no control lies: the press is dropped without
    // a command.
    window.Input(Mouse(DN_INPUT_MOUSE_UP, 10, 150));   // released elsewhere
    EXPECT_EQ(commands, std::vector<uint32_t>{3});
    EXPECT_EQ(window.FindFlags(DN_CTL_PRESSED), nullptr);
    // The right and bottom edges are outside.
    EXPECT_EQ(window.FindAt(20, 5), nullptr);
    // FindAt takes design units, not pixels. Button 1 spans x 0 to 20 and y 0 to 10, so (19, 9) is
    // its last point inside.
    EXPECT_EQ(window.FindAt(19, 9)->id, 1u);
}

TEST_F(DnDlgTest, HoveringAMenuItemMovesTheFocusWhenTheTimerRunsOut) {
    window.AddControls({DnMenuItem(1, {0, 0, 100, 20}, 0xFF464646, 0xFFE0E0E0, 0, false, u"> one"),
                        DnMenuItem(2, {0, 20, 100, 40}, 0xFF464646, 0xFFE0E0E0, 0, false, u"> two")});
    EXPECT_EQ(Focused(), 1u);
    // Pixel y 50 is design y 25, within item 2's 20 to 40. The hover shows at once, but the focus
    // waits for the timer.
    window.Input(Mouse(DN_INPUT_MOUSE_MOVE, 10, 50));  // over item 2
    EXPECT_TRUE(window.FindId(2)->flags & DN_CTL_HOVERED);
    EXPECT_TRUE(window.HoverTimerArmed());
    EXPECT_EQ(Focused(), 1u);
    // The timer's end is sent as an input, so the test does not have to wait for real time.
    window.Input({DN_INPUT_TIMER, 0, false, 0, 0});
    EXPECT_EQ(Focused(), 2u);
    EXPECT_FALSE(window.HoverTimerArmed());
    // Leaving for no control stops hovering; a key press stops the timer.
    window.Input(Mouse(DN_INPUT_MOUSE_MOVE, 10, 5));
    EXPECT_TRUE(window.HoverTimerArmed());
    // The pointer is over item 1 but the focus is still on item 2, so Enter must activate item 2.
    window.Input(Key(DN_INPUT_KEY_DOWN, DN_KEY_ENTER));
    EXPECT_FALSE(window.HoverTimerArmed());
    window.Input(Key(DN_INPUT_KEY_UP, DN_KEY_ENTER));
    EXPECT_EQ(commands, std::vector<uint32_t>{2});
    // Pixel y 190 is design y 95, below both items.
    window.Input(Mouse(DN_INPUT_MOUSE_MOVE, 10, 190));
    EXPECT_EQ(window.FindFlags(DN_CTL_HOVERED), nullptr);
}

TEST_F(DnDlgTest, RemovingControlsEmptiesTheWindowAndMarksItDirty) {
    AddButtons();
    // The first Idle reports the change made by adding the controls and clears it, so the second
    // has nothing to report.
    EXPECT_TRUE(window.Idle());
    EXPECT_FALSE(window.Idle());
    window.SetValue(2, 5);
    EXPECT_TRUE(window.Dirty());
    window.RemoveControls();
    EXPECT_TRUE(window.Controls().empty());
    EXPECT_TRUE(window.Idle());
}

}  // namespace

namespace {

// Sends one text input for each UTF-16 unit, without key down or up inputs, so only the text path
// is exercised.
void Type(CDnDlgWindow* window, const std::u16string& text) {
    for (char16_t ch : text)
        window->Input({DN_INPUT_TEXT, ch, false, 0, 0});
}

TEST_F(DnDlgTest, CheckBoxFlipsBeforeItsCommand) {
    window.AddControls({DnCheckBox(7, {0, 0, 50, 10}, 0xFF000000, 0, true, u"box")});
    // 2 is a value the box never has, so a command that does not arrive fails the check instead of
    // passing by chance.
    uint32_t seen = 2;
    // Replaces the fixture's handler. Reading the value inside the command shows that the flip has
    // already happened: the box starts ticked, so the handler sees 0 first, then 1.
    window.onCommand = [&](uint32_t) { seen = window.FindId(7)->value; };
    window.Input(Key(DN_INPUT_KEY_DOWN, DN_KEY_SPACE));
    window.Input(Key(DN_INPUT_KEY_UP, DN_KEY_SPACE));
    EXPECT_EQ(seen, 0u);
    window.Input(Mouse(DN_INPUT_MOUSE_DOWN, 20, 10));
    window.Input(Mouse(DN_INPUT_MOUSE_UP, 20, 10));
    EXPECT_EQ(seen, 1u);
}

TEST_F(DnDlgTest, EditBoxTakesTypingWithinItsLimit) {
    window.AddControls({DnEdit(5, {0, 0, 100, 40}, 0xFF000000, DN_TEXT_WRAP, 6),
                        DnButton(1, {0, 50, 20, 60}, 0xFFD4D0C8, 0xFF000000, true, u"OK")});
    EXPECT_EQ(Focused(), 5u);  // the first tab stop
    EXPECT_EQ(Framed(), 1u);   // while the default button keeps its frame
    Type(&window, u"ab");
    window.Input(Key(DN_INPUT_KEY_DOWN, DN_KEY_ENTER));  // a new line, not the default button
    window.Input(Key(DN_INPUT_KEY_UP, DN_KEY_ENTER));
    Type(&window, u"cd\u0001ef");  // a control character is not text; "f" is beyond the limit
    // The line feed counts towards the limit of 6: "ab", the feed and "cde" fill it.
    EXPECT_EQ(window.FindId(5)->text, u"ab\ncde");
    EXPECT_TRUE(commands.empty());
    window.Input(Key(DN_INPUT_KEY_DOWN, DN_KEY_BACKSPACE));
    window.Input(Key(DN_INPUT_KEY_DOWN, DN_KEY_LEFT));  // no focus move from inside the text
    EXPECT_EQ(window.FindId(5)->text, u"ab\ncd");
    EXPECT_EQ(Focused(), 5u);
    // The second argument holds flags to set, the third flags to clear. A read-only box ignores
    // typing but keeps the focus, and Tab still leaves it.
    window.SetFlags(5, DN_CTL_READ_ONLY, 0);
    Type(&window, u"x");
    EXPECT_EQ(window.FindId(5)->text, u"ab\ncd");
    window.Input(Key(DN_INPUT_KEY_DOWN, DN_KEY_TAB));
    EXPECT_EQ(Focused(), 1u);
}

TEST_F(DnDlgTest, HiddenAndDisabledControlsTakeNoFocusOrPresses) {
    AddButtons();
    // Button 1 has the focus when it is hidden, so the focus has to move on to button 2.
    window.SetFlags(1, DN_CTL_HIDDEN, 0);
    window.SetFlags(3, DN_CTL_DISABLED, 0);
    EXPECT_EQ(Focused(), 2u);
    window.Input(Key(DN_INPUT_KEY_DOWN, DN_KEY_TAB));
    EXPECT_EQ(Focused(), 2u);  // the only usable tab stop
    // Pixel x 140 is design x 70 on the disabled button 3; x 10 below is design x 5 on the hidden
    // button 1.
    window.Input(Mouse(DN_INPUT_MOUSE_DOWN, 140, 10));
    window.Input(Mouse(DN_INPUT_MOUSE_UP, 140, 10));
    window.Input(Mouse(DN_INPUT_MOUSE_DOWN, 10, 10));
    window.Input(Mouse(DN_INPUT_MOUSE_UP, 10, 10));
    EXPECT_TRUE(commands.empty());
    // Clearing the flag is enough to make button 3 take presses again.
    window.SetFlags(3, 0, DN_CTL_DISABLED);
    window.Input(Mouse(DN_INPUT_MOUSE_DOWN, 140, 10));
    window.Input(Mouse(DN_INPUT_MOUSE_UP, 140, 10));
    EXPECT_EQ(commands, std::vector<uint32_t>{3});
}

}  // namespace
