// Several toolkit windows at once on a desktop kept in memory: input goes to
// the window it belongs to, each paints its own picture, idle and timers
// run through the step, and windows are placed, minimised and restored.
#include "Game/Download/Window/DnWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Download/Window/DnDesktopTestUtil.h"
#include "Game/Download/Window/DnDlgFont.h"

namespace {

DnTestDesktop& s_desk = g_dnTestDesktop;
const DnDesktop& kFake = kDnTestDesktop;

// An owner that keeps what reaches it.
class CRecorder : public CDnWindowOwner {
public:
    void OnIdle() override { ++idles; }
    void OnInput(const DnInput& input) override { inputs.push_back(input); }
    void OnPaint(uint8_t* bgr, uint32_t width, uint32_t height) override {
        ++paints;
        bgr[0] = colour;
        painted = {width, height};
    }
    unsigned idles = 0, paints = 0;
    uint8_t colour = 1;
    std::vector<DnInput> inputs;
    std::pair<uint32_t, uint32_t> painted;
};

DnInput Key(DnInputType type, uint32_t key) {
    return {type, key, false, 0, 0};
}

class DnWindowTest : public testing::Test {
protected:
    void SetUp() override {
        s_desk = {};
        DnWindowSetDesktop(&kFake);
    }
    void TearDown() override {
        EXPECT_EQ(DnWindowCount(), 0u);
        DnWindowSetDesktop(nullptr);
    }
    // Steps enough to deliver everything waiting.
    static void Drain() {
        for (int i = 0; i < 16; ++i)
            DnWindowStep(false);
    }
};

TEST_F(DnWindowTest, TwoDialogsKeepTheirOwnControlsFocusAndPictures) {
    CDnDlgWindow first(200, 100), second(300, 100);
    std::vector<uint32_t> firstCommands, secondCommands;
    first.onCommand = [&](uint32_t c) { firstCommands.push_back(c); };
    second.onCommand = [&](uint32_t c) { secondCommands.push_back(c); };
    first.AddControls({DnPanel(0, {0, 0, 200, 100}, 0xFF0000FF),
                       DnButton(1, {10, 10, 60, 30}, 0xFFD4D0C8, 0xFF000000, true, u"A"),
                       DnButton(2, {70, 10, 120, 30}, 0xFFD4D0C8, 0xFF000000, false, u"B")});
    second.AddControls({DnPanel(0, {0, 0, 300, 100}, 0xFF00FF00),
                        DnButton(7, {10, 10, 60, 30}, 0xFFD4D0C8, 0xFF000000, true, u"C"),
                        DnButton(8, {70, 10, 120, 30}, 0xFFD4D0C8, 0xFF000000, false, u"D")});
    ASSERT_TRUE(DnWindowCreate(&first, "first", 200, 100));
    ASSERT_TRUE(DnWindowCreate(&second, "second", 300, 100));
    const uint32_t a = DnWindowHandle(&first), b = DnWindowHandle(&second);
    ASSERT_NE(a, b);
    EXPECT_EQ(DnWindowGetCurrent(), b);
    // Each was painted into its own window on creation.
    EXPECT_EQ(s_desk.windows[a].picture[0], 0xFF);  // blue
    EXPECT_EQ(s_desk.windows[b].picture[1], 0xFF);  // green
    EXPECT_EQ(s_desk.windows[b].picture[0], 0x00);

    // Tab in the first moves its focus only; Enter in the second presses
    // its own default button.
    s_desk.waiting = {{a, Key(DN_INPUT_KEY_DOWN, DN_KEY_TAB)},
                      {b, Key(DN_INPUT_KEY_DOWN, DN_KEY_ENTER)},
                      {b, Key(DN_INPUT_KEY_UP, DN_KEY_ENTER)},
                      {a, Key(DN_INPUT_KEY_DOWN, DN_KEY_SPACE)},
                      {a, Key(DN_INPUT_KEY_UP, DN_KEY_SPACE)}};
    Drain();
    EXPECT_EQ(firstCommands, std::vector<uint32_t>{2});
    EXPECT_EQ(secondCommands, std::vector<uint32_t>{7});

    // A click lands in the window it was made in.
    s_desk.waiting = {{b, {DN_INPUT_MOUSE_DOWN, 0, false, 80, 20}}, {b, {DN_INPUT_MOUSE_UP, 0, false, 80, 20}}};
    Drain();
    EXPECT_EQ(secondCommands, (std::vector<uint32_t>{7, 8}));
    EXPECT_EQ(firstCommands, std::vector<uint32_t>{2});

    // Input for a window that is gone is dropped.
    DnWindowDestroy(&first);
    EXPECT_EQ(DnWindowGetCurrent(), b);
    s_desk.waiting = {{a, Key(DN_INPUT_KEY_DOWN, DN_KEY_ENTER)}, {a, Key(DN_INPUT_KEY_UP, DN_KEY_ENTER)}};
    Drain();
    EXPECT_EQ(firstCommands, std::vector<uint32_t>{2});
    DnWindowDestroy(&second);
    EXPECT_EQ(DnWindowGetCurrent(), 0u);
    EXPECT_EQ(DnWindowStep(false), 0);
}

TEST_F(DnWindowTest, StepWithoutInputCallsEveryIdleOnceAndReturns) {
    EXPECT_EQ(DnWindowStep(false), 0);
    CRecorder one, two;
    ASSERT_TRUE(DnWindowCreate(&one, "one", 10, 10));
    ASSERT_TRUE(DnWindowCreate(&two, "two", 10, 10));
    EXPECT_EQ(DnWindowStep(false), 1);
    EXPECT_EQ(one.idles, 1u);
    EXPECT_EQ(two.idles, 1u);
    // With input waiting, one record is delivered and no idle is called.
    s_desk.waiting = {{DnWindowHandle(&two), Key(DN_INPUT_KEY_DOWN, 5)},
                      {DnWindowHandle(&one), Key(DN_INPUT_KEY_DOWN, 6)}};
    EXPECT_EQ(DnWindowStep(true), 1);
    EXPECT_EQ(two.inputs.size(), 1u);
    EXPECT_EQ(one.inputs.size(), 0u);
    EXPECT_EQ(DnWindowStep(true), 1);
    ASSERT_EQ(one.inputs.size(), 1u);
    EXPECT_EQ(one.inputs[0].key, 6u);
    EXPECT_EQ(one.idles, 1u);
    DnWindowDestroy(&one);
    DnWindowDestroy(&two);
}

TEST_F(DnWindowTest, FreedSlotsAreReusedAndAnOwnerHasOneWindow) {
    CRecorder one, two, three;
    ASSERT_TRUE(DnWindowCreate(&one, "one", 10, 10));
    EXPECT_FALSE(DnWindowCreate(&one, "again", 10, 10));
    ASSERT_TRUE(DnWindowCreate(&two, "two", 10, 10));
    EXPECT_EQ(DnWindowCount(), 2u);
    const int32_t slot = one.windowSlot;
    DnWindowDestroy(&one);
    ASSERT_TRUE(DnWindowCreate(&three, "three", 10, 10));
    EXPECT_EQ(three.windowSlot, slot);
    DnWindowDestroy(&one);  // no slot any more: ignored
    EXPECT_EQ(DnWindowCount(), 2u);
    {
        CRecorder scoped;
        ASSERT_TRUE(DnWindowCreate(&scoped, "scoped", 10, 10));
        EXPECT_EQ(DnWindowCount(), 3u);
    }  // an owner that goes takes its window with it
    EXPECT_EQ(DnWindowCount(), 2u);
    DnWindowDestroy(&two);
    DnWindowDestroy(&three);
    s_desk.refuse = true;
    EXPECT_FALSE(DnWindowCreate(&one, "no display", 10, 10));
    EXPECT_EQ(one.windowSlot, -1);
}

TEST_F(DnWindowTest, AModalWindowBlocksPlayerInputToItsParentUntilItCloses) {
    CRecorder parent, child, other;
    ASSERT_TRUE(DnWindowCreate(&parent, "parent", 10, 10));
    ASSERT_TRUE(DnWindowCreate(&other, "other", 10, 10));
    const uint32_t p = DnWindowHandle(&parent);
    ASSERT_TRUE(DnWindowCreate(&child, "child", 10, 10, p));
    const uint32_t c = DnWindowHandle(&child), o = DnWindowHandle(&other);
    DnWindowSetTimer(&parent, 1);
    const std::vector<DnInput> player = {Key(DN_INPUT_KEY_DOWN, DN_KEY_ENTER),
                                         Key(DN_INPUT_KEY_UP, DN_KEY_ENTER),
                                         {DN_INPUT_MOUSE_DOWN, 0, false, 5, 5},
                                         {DN_INPUT_MOUSE_UP, 0, false, 5, 5},
                                         {DN_INPUT_MOUSE_MOVE, 0, false, 6, 6},
                                         Key(DN_INPUT_TEXT, u'x'),
                                         Key(DN_INPUT_CLOSE, 0)};
    for (const DnInput& in : player) {
        s_desk.waiting.push_back({p, in});
        s_desk.waiting.push_back({c, in});
        s_desk.waiting.push_back({o, in});
    }
    for (size_t i = 0; i < 4 * player.size(); ++i)
        DnWindowStep(false);
    // The child and the unrelated window take everything; the parent only
    // its timer.
    EXPECT_EQ(child.inputs.size(), player.size());
    EXPECT_EQ(other.inputs.size(), player.size());
    for (const DnInput& in : parent.inputs)
        EXPECT_EQ(in.type, DN_INPUT_TIMER);
    DnWindowKillTimer(&parent);
    parent.inputs.clear();

    // Once the child closes, the parent is current again and takes input.
    DnWindowDestroy(&child);
    EXPECT_EQ(DnWindowGetCurrent(), p);
    s_desk.waiting = {{p, Key(DN_INPUT_KEY_DOWN, 5)}};
    Drain();
    ASSERT_EQ(parent.inputs.size(), 1u);
    EXPECT_EQ(parent.inputs[0].key, 5u);
    DnWindowDestroy(&other);
    DnWindowDestroy(&parent);
}

// A dialog whose button opens a modal window from its command (as the
// installer's "Change..." opens the folder browser): a second click on the
// button while that window is open neither opens a second one nor is kept
// for later.
TEST_F(DnWindowTest, AButtonThatOpensAModalWindowCannotOpenItTwice) {
    CDnDlgWindow dialog(200, 100);
    dialog.AddControls({DnButton(1, {10, 10, 60, 30}, 0xFFD4D0C8, 0xFF000000, false, u"Change...")});
    unsigned opens = 0;
    dialog.onCommand = [&](uint32_t) {
        ++opens;
        CRecorder browser;
        ASSERT_TRUE(DnWindowCreate(&browser, "browser", 50, 50, DnWindowGetCurrent()));
        const uint32_t d = DnWindowHandle(&dialog), b = DnWindowHandle(&browser);
        if (opens == 1)
            s_desk.waiting = {{d, {DN_INPUT_MOUSE_DOWN, 0, false, 20, 20}},
                              {d, {DN_INPUT_MOUSE_UP, 0, false, 20, 20}},
                              {b, Key(DN_INPUT_CLOSE, 0)}};
        for (int i = 0; i < 16 && (browser.inputs.empty() || browser.inputs.back().type != DN_INPUT_CLOSE); ++i)
            DnWindowStep(false);
        DnWindowDestroy(&browser);
    };
    ASSERT_TRUE(DnWindowCreate(&dialog, "dialog", 200, 100));
    s_desk.waiting = {{DnWindowHandle(&dialog), {DN_INPUT_MOUSE_DOWN, 0, false, 20, 20}},
                      {DnWindowHandle(&dialog), {DN_INPUT_MOUSE_UP, 0, false, 20, 20}}};
    Drain();
    EXPECT_EQ(opens, 1u);
    EXPECT_EQ(DnWindowGetCurrent(), DnWindowHandle(&dialog));
    DnWindowDestroy(&dialog);
}

// At 1.5 times the display's scale a 400 × 300 window has 600 × 450 pixels
// and pointer input reaches the owner in 400 × 300 units.
TEST_F(DnWindowTest, HighDpiScalesThePictureAndNotTheInput) {
    s_desk.scale = 1.5f;
    CRecorder owner;
    ASSERT_TRUE(DnWindowCreate(&owner, "scaled", 400, 300));
    const DnTestWindow& w = s_desk.windows[DnWindowHandle(&owner)];
    EXPECT_EQ(w.width, 600u);
    EXPECT_EQ(w.height, 450u);
    EXPECT_EQ(owner.painted, (std::pair<uint32_t, uint32_t>{600, 450}));
    // Centred on the 1920 × 1080 screen.
    EXPECT_EQ(w.x, 660);
    EXPECT_EQ(w.y, 315);
    s_desk.waiting = {{DnWindowHandle(&owner), {DN_INPUT_MOUSE_MOVE, 0, false, 599, 300}}};
    Drain();
    ASSERT_EQ(owner.inputs.size(), 1u);
    EXPECT_EQ(owner.inputs[0].x, 399);
    EXPECT_EQ(owner.inputs[0].y, 200);
    DnWindowDestroy(&owner);
}

TEST_F(DnWindowTest, CentredPositionKeepsTheWindowOnTheScreen) {
    struct Case {
        uint32_t screenW, screenH, w, h;
        int32_t x, y;
    };
    const Case kCases[] = {
        {1920, 1080, 600, 200, 660, 440},
        {800, 600, 1280, 800, 0, 0},  // larger than the screen: at its top left
        {1921, 1081, 600, 201, 660, 440},
        {0, 0, 10, 10, 0, 0},
    };
    for (const Case& c : kCases) {
        int32_t x = -1, y = -1;
        DnWindowCentredPosition(c.screenW, c.screenH, c.w, c.h, &x, &y);
        EXPECT_EQ(x, c.x) << c.screenW << "x" << c.screenH;
        EXPECT_EQ(y, c.y) << c.screenW << "x" << c.screenH;
    }
}

TEST_F(DnWindowTest, CentreMinimiseAndRestoreTakeOnlyToolkitWindows) {
    CRecorder owner;
    ASSERT_TRUE(DnWindowCreate(&owner, "placed", 600, 200));
    const uint32_t handle = DnWindowHandle(&owner);
    kFake.move(handle, 5, 5);
    EXPECT_TRUE(DnWindowCenter(handle));
    EXPECT_EQ(s_desk.windows[handle].x, 660);
    EXPECT_EQ(s_desk.windows[handle].y, 440);
    EXPECT_TRUE(DnWindowMinimize(handle));
    EXPECT_TRUE(s_desk.windows[handle].minimized);
    EXPECT_TRUE(DnWindowMinimize(handle));  // already: stays so
    EXPECT_TRUE(DnWindowRestore(handle));
    EXPECT_FALSE(s_desk.windows[handle].minimized);
    EXPECT_FALSE(DnWindowMinimize(handle + 1));
    EXPECT_FALSE(DnWindowRestore(handle + 1));
    EXPECT_FALSE(DnWindowCenter(handle + 1));
    EXPECT_FALSE(DnWindowMinimize(0));
    // Closed: the slot stays, the handle is no window any more.
    DnWindowClose(&owner);
    EXPECT_EQ(DnWindowHandle(&owner), 0u);
    EXPECT_FALSE(DnWindowMinimize(handle));
    EXPECT_EQ(DnWindowCount(), 1u);
    DnWindowDestroy(&owner);
}

TEST_F(DnWindowTest, TimerTicksArriveThroughTheInputQueue) {
    CRecorder owner;
    ASSERT_TRUE(DnWindowCreate(&owner, "timed", 10, 10));
    DnWindowSetTimer(&owner, 1);
    // A waiting step sleeps until the tick is due and delivers it as an
    // input record.
    while (owner.inputs.empty())
        ASSERT_EQ(DnWindowStep(true), 1);
    EXPECT_EQ(owner.inputs[0].type, DN_INPUT_TIMER);
    EXPECT_EQ(owner.inputs[0].key, DN_TIMER_WINDOW);
    // Input that came first stays first; a killed timer's waiting tick
    // is taken back.
    DnWindowKillTimer(&owner);
    owner.inputs.clear();
    s_desk.waiting = {{DnWindowHandle(&owner), Key(DN_INPUT_KEY_DOWN, 1)}};
    DnWindowSetTimer(&owner, 1);
    EXPECT_EQ(DnWindowStep(true), 1);
    ASSERT_EQ(owner.inputs.size(), 1u);
    EXPECT_EQ(owner.inputs[0].type, DN_INPUT_KEY_DOWN);
    DnWindowKillTimer(&owner);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(DnWindowStep(false), 1);
    EXPECT_EQ(owner.inputs.size(), 1u);
    DnWindowDestroy(&owner);
}

TEST_F(DnWindowTest, HoverFocusesAfterItsTimerAndClosingReachesTheOwner) {
    CDnDlgWindow window(100, 100);
    window.AddControls({DnButton(1, {0, 0, 40, 20}, 0xFFD4D0C8, 0xFF000000, true, u"A"),
                        DnButton(2, {50, 0, 90, 20}, 0xFFD4D0C8, 0xFF000000, false, u"B")});
    window.FindId(2)->flags |= DN_CTL_HOVERS;
    bool closed = false;
    window.onClose = [&] { closed = true; };
    ASSERT_TRUE(DnWindowCreate(&window, "hover", 100, 100));
    const uint32_t handle = DnWindowHandle(&window);
    s_desk.waiting = {{handle, {DN_INPUT_MOUSE_MOVE, 0, false, 60, 10}}};
    EXPECT_EQ(DnWindowStep(true), 1);
    EXPECT_TRUE(window.HoverTimerArmed());
    while (window.HoverTimerArmed())
        ASSERT_EQ(DnWindowStep(true), 1);
    EXPECT_EQ(window.FindFlags(DN_CTL_FOCUSED)->id, 2u);
    const unsigned shows = s_desk.windows[handle].shows;
    EXPECT_GT(shows, 1u);  // painted again after the focus moved
    s_desk.waiting = {{handle, {DN_INPUT_CLOSE, 0, false, 0, 0}}};
    while (!closed)
        ASSERT_EQ(DnWindowStep(true), 1);
    DnWindowDestroy(&window);
}

}  // namespace

namespace {

// An owner that lays out paragraphs with the window's fonts as it paints.
class CTextOwner : public CDnWindowOwner {
public:
    void OnPaint(uint8_t* bgr, uint32_t width, uint32_t height) override {
        std::fill(bgr, bgr + size_t(width) * height * 3, uint8_t(0));
        pictureWidth = width;
        lines.clear();
        std::u16string_view rest = text;
        int32_t top = 0;
        while (!rest.empty() && lines.size() < 20) {
            const size_t used = DnWindowDrawText(this, font, 0xFFFFFF, {0, top, lineWidth, top + 21}, flags, rest);
            lines.emplace_back(rest.substr(0, used));
            if (!used)
                break;
            rest = rest.substr(used);
            top += 21;
        }
        measured = DnWindowTextWidth(this, font, u"Hollowmere");
    }
    std::u16string text;
    uint32_t font = 0, flags = DN_TEXT_WRAP, pictureWidth = 0, measured = 0;
    int32_t lineWidth = 100;
    std::vector<std::u16string> lines;
};

TEST_F(DnWindowTest, DrawTextLaysOutParagraphsLineByLine) {
    CTextOwner owner;
    ASSERT_TRUE(DnWindowCreate(&owner, "text", 200, 200));
    const uint32_t font = DnWindowAddFont(&owner, -21, false, false);
    EXPECT_EQ(DnWindowFontHeight(&owner, font), 21u);
    EXPECT_EQ(DnWindowFontHeight(&owner, font + 1), 0u);
    // Not painting: nothing drawn, nothing used up, nothing measured.
    EXPECT_EQ(DnWindowDrawText(&owner, font, 0xFFFFFF, {0, 0, 100, 21}, 0, u"text"), 0u);
    EXPECT_EQ(DnWindowTextWidth(&owner, font, u"text"), 0u);

    const CDnFont& f = CDnFont::Get(21, false);
    auto w = [&](const char16_t* text) { return int32_t(f.Width(text)); };
    struct Case {
        const char16_t* text;
        int32_t lineWidth;
        std::vector<std::u16string> lines;
    };
    const Case kCases[] = {
        // Wrapped at the last blank that fits; the blanks after a line go
        // with it; a line feed ends a line.
        {u"one two three four", w(u"one two th"), {u"one two ", u"three four"}},
        {u"one two three", w(u"one two"), {u"one two ", u"three"}},
        {u"one\ntwo", 200, {u"one\n", u"two"}},
        // A word without a blank before the cut is cut where room ends.
        {u"HHHHHHHHHHHH", w(u"HHHH") - 1, {u"HHH", u"HHH", u"HHH", u"HHH"}},
        {u" HHHHHH", w(u" HHH") + 1, {u" HHH", u"HHH"}},
        // No room at all: a character a line, never stuck.
        {u"abc", 1, {u"a", u"b", u"c"}},
    };
    for (const Case& c : kCases) {
        owner.text = c.text;
        owner.lineWidth = c.lineWidth;
        DnWindowRepaint(&owner);
        EXPECT_EQ(owner.lines, c.lines) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    }
    EXPECT_GT(owner.measured, 60u);
    // A bad font index draws nothing and uses nothing up.
    owner.font = 7;
    owner.text = u"text";
    DnWindowRepaint(&owner);
    EXPECT_EQ(owner.lines, std::vector<std::u16string>{u""});
    EXPECT_EQ(owner.measured, 0u);
    DnWindowDestroy(&owner);
}

// At 1.5 times the display's scale the same text measures about the same
// in design units and is drawn over half as many pixels again.
TEST_F(DnWindowTest, WindowFontsFollowTheDisplaysScale) {
    uint32_t measured[2] = {}, inked[2] = {};
    const float scales[2] = {1.0f, 1.5f};
    for (int i = 0; i < 2; ++i) {
        s_desk.scale = scales[i];
        CTextOwner owner;
        ASSERT_TRUE(DnWindowCreate(&owner, "scaled", 200, 40));
        owner.font = DnWindowAddFont(&owner, 21, true, true);
        owner.flags = DN_TEXT_CENTRE | DN_TEXT_MIDDLE;
        owner.lineWidth = 200;
        owner.text = u"Hollowmere";
        DnWindowRepaint(&owner);
        measured[i] = owner.measured;
        const DnTestWindow& w = s_desk.windows[DnWindowHandle(&owner)];
        int32_t left = 1 << 30, right = -1;
        for (size_t p = 0; p < w.picture.size(); p += 3)
            if (w.picture[p]) {
                const int32_t x = int32_t((p / 3) % w.width);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        inked[i] = uint32_t(right - left + 1);
        // Centred in the window.
        EXPECT_NEAR(double(left + right) / 2, w.width / 2.0, 3.0);
        DnWindowDestroy(&owner);
    }
    // Glyphs rounded to whole pixels measure a little differently.
    EXPECT_NEAR(double(measured[1]), double(measured[0]), 0.1 * measured[0]);
    EXPECT_NEAR(double(inked[1]) / inked[0], 1.5, 0.15);
}

}  // namespace

namespace {

// Moved to a display of 144 dots per inch, a window grows to half as large
// again, paints at that size and takes pointer input in design units.
TEST_F(DnWindowTest, AnotherDisplaysDensityResizesTheWindow) {
    static std::vector<std::pair<uint32_t, uint32_t>> s_resized;
    s_resized.clear();
    DnDesktop desktop = kFake;
    desktop.resize = [](uint32_t window, uint32_t width, uint32_t height) {
        s_resized.push_back({width, height});
        s_desk.windows.at(window).width = width;
        s_desk.windows.at(window).height = height;
    };
    DnWindowSetDesktop(&desktop);
    CDnDlgWindow window(200, 100);
    std::vector<uint32_t> commands;
    window.onCommand = [&](uint32_t c) { commands.push_back(c); };
    window.AddControls({DnPanel(0, {0, 0, 200, 100}, 0xFF0000FF),
                        DnButton(1, {100, 50, 200, 100}, 0xFFD4D0C8, 0xFF000000, true, u"OK")});
    ASSERT_TRUE(DnWindowCreate(&window, "dpi", 200, 100));
    const uint32_t handle = DnWindowHandle(&window);
    s_desk.waiting = {{handle, {DN_INPUT_DPI, 144, false, 0, 0}}};
    Drain();
    EXPECT_EQ(s_resized, (std::vector<std::pair<uint32_t, uint32_t>>{{300, 150}}));
    EXPECT_EQ(window.PixelWidth(), 300u);
    EXPECT_EQ(s_desk.windows[handle].picture.size(), 300u * 150u * 3u);
    // The same density again changes nothing; below 96 counts as 96.
    s_desk.waiting = {{handle, {DN_INPUT_DPI, 144, false, 0, 0}}};
    Drain();
    EXPECT_EQ(s_resized.size(), 1u);
    // A click at pixel (160, 90) is design (106, 60): on the button.
    s_desk.waiting = {{handle, {DN_INPUT_MOUSE_DOWN, 0, false, 160, 90}},
                      {handle, {DN_INPUT_MOUSE_UP, 0, false, 160, 90}}};
    Drain();
    EXPECT_EQ(commands, std::vector<uint32_t>{1});
    s_desk.waiting = {{handle, {DN_INPUT_DPI, 50, false, 0, 0}}};
    Drain();
    EXPECT_EQ(s_resized.back(), (std::pair<uint32_t, uint32_t>{200, 100}));
    DnWindowDestroy(&window);
}

}  // namespace
