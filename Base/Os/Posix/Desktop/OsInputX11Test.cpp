// A real desktop window receives synthetic key and mouse input (XTest through
// xdotool) and the input layer turns it into the right records. Without a
// display the test runs itself again under xvfb-run; without xvfb-run or
// xdotool it is skipped.
#include "Base/Os/OsInput.h"
#include "Base/Os/Posix/Desktop/OsInputSdl.h"
#include "Base/Os/Posix/ProgramTestUtil.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Pumps the window's events into records until `done` says the records seen
// so far are enough, or a generous deadline passes (input from another
// process arrives when it arrives; the deadline only stops a broken run).
template <typename Done>
std::vector<OsInputRecord> PumpUntil(Done done) {
    std::vector<OsInputRecord> records;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done(records) && std::chrono::steady_clock::now() < deadline) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 100))
            OsInputHandleSdlEvent(event);
        OsInputRecord record;
        while (OsInputGetRecord(&record))
            records.push_back(record);
    }
    return records;
}

bool Has(const std::vector<OsInputRecord>& records, uint32_t kind, uint32_t value) {
    for (const OsInputRecord& record : records)
        if (record.kind == kind && record.value == value)
            return true;
    return false;
}

void RunCommand(const std::string& command) {
    ASSERT_EQ(system(command.c_str()), 0) << command;
}

TEST(OsInputX11, SyntheticKeysAndMouseReachTheWindowAsRecords) {
    if (!getenv("DISPLAY")) {
        ASSERT_FALSE(getenv("HM_INPUT_UNDER_XVFB")) << "xvfb-run set no display";
        TEST_NEED(TestHasProgram("xvfb-run"), "xvfb-run (package xvfb)");
        TEST_NEED(TestHasProgram("xdotool"), "xdotool");
        EXPECT_EQ(TestRunUnderXvfb("HM_INPUT_UNDER_XVFB", "OsInputX11.*"), 0)
            << "the run under xvfb-run failed";
        return;
    }
    TEST_NEED(TestHasProgram("xdotool"), "xdotool");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    OsInputClearQueue();
    OsInputResetSdlState();
    SDL_Window* window = SDL_CreateWindow("Hollowmere input test", 40, 30, 320, 200, SDL_WINDOW_SHOWN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_RaiseWindow(window);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);

    // The pointer goes into the window (which gives it the keyboard on a bare
    // server), then a key at the US position of Q, a left click and the wheel.
    RunCommand("xdotool mousemove " + std::to_string(x + 60) + " " + std::to_string(y + 70));
    auto records = PumpUntil([](const std::vector<OsInputRecord>& seen) {
        for (const OsInputRecord& record : seen)
            if (record.kind == OS_INPUT_MOUSE_MOVE)
                return true;
        return false;
    });
    bool moved = false, sized = false;
    for (const OsInputRecord& record : records) {
        if (record.kind == OS_INPUT_MOUSE_MOVE && record.x == 60 && record.y == 70)
            moved = true;
        // The window was made at its size and never resized: its size is
        // reported before the pointer's first position, which is read
        // against it.
        if (record.kind == OS_INPUT_SIZE && !moved)
            sized = record.x == 320 && record.y == 200;
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(sized) << "no client size before the first pointer position";

    RunCommand("xdotool key q click 1 click 4");
    records = PumpUntil([](const std::vector<OsInputRecord>& seen) {
        return Has(seen, OS_INPUT_KEY_UP, KEY_Q) && Has(seen, OS_INPUT_BUTTON_UP, BUTTON_LEFT) &&
               Has(seen, OS_INPUT_WHEEL, 120);
    });
    EXPECT_TRUE(Has(records, OS_INPUT_KEY_DOWN, KEY_Q));
    EXPECT_TRUE(Has(records, OS_INPUT_KEY_UP, KEY_Q));
    EXPECT_TRUE(Has(records, OS_INPUT_CHAR, 'q'));
    EXPECT_TRUE(Has(records, OS_INPUT_BUTTON_DOWN, BUTTON_LEFT));
    EXPECT_TRUE(Has(records, OS_INPUT_BUTTON_UP, BUTTON_LEFT));
    EXPECT_TRUE(Has(records, OS_INPUT_WHEEL, 120));

    // The window has the keyboard now: clipping keeps the cursor in its client
    // area, which it reports in screen coordinates.
    OsInputInstallDesktopDriver();
    ASSERT_EQ(SDL_GetKeyboardFocus(), window);
    MathRectI area{};
    EXPECT_TRUE(OsInputClipCursor(&area));
    EXPECT_EQ(area.x0, x);
    EXPECT_EQ(area.y0, y);
    EXPECT_EQ(area.x1, x + 320);
    EXPECT_EQ(area.y1, y + 200);
    EXPECT_TRUE(SDL_GetWindowMouseGrab(window));
    OsInputUnclipCursor();
    EXPECT_FALSE(SDL_GetWindowMouseGrab(window));
    OsInputSetDriver(nullptr);

    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
