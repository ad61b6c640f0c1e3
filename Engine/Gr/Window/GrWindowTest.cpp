/*
 * Checks the rectangle arithmetic of framed windows and the event and count bookkeeping of
 * windows, without needing a desktop. The fitting is a pure function and runs from a table of
 * cases. The life cycle runs on headless windows, whose events reach a Recorder through the
 * context pointer. Visible counts are compared with the count taken at the start of each test,
 * since that count is shared by the whole process.
 */
#include "Engine/Gr/Window/GrWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Recorder {
    std::vector<WindowEvent> events;
    // The event is copied, as the sender's own object is gone after the call. The context must be
    // a Recorder that outlives the window.
    static void Callback(GrWindow*, const WindowEvent& event, void* context) {
        static_cast<Recorder*>(context)->events.push_back(event);
    }
};

// A framed window fits the work area with its frame: a request as large as
// the display (a restored borderless window) comes back smaller by the frame,
// its caption and bottom edge on screen.
TEST(GrWindow, AFramedWindowFitsTheWorkAreaWithItsFrame) {
    struct Case {
        const char* name;
        MathRectI requested, work, insets;
        bool reset;
        MathRectI expected;
    };
    const MathRectI work{0, 0, 1920, 1080};
    const MathRectI frame{8, 32, 8, 8};
    // In the case above the work area, the top may not be less than 40 + 32 = 72, so -50 becomes
    // 72 and the 600 pixel height is kept, ending at 672.
    const Case kCases[] = {
        {"display-sized, reset", {0, 0, 1920, 1080}, work, frame, true, {8, 32, 1912, 1072}},
        {"display-sized, kept place", {0, 0, 1920, 1080}, work, frame, false, {0, 32, 1904, 1072}},
        {"small, kept place", {100, 100, 900, 700}, work, frame, false, {100, 100, 900, 700}},
        {"caption above the work area", {100, -50, 900, 550}, {0, 40, 1920, 1080}, frame, false,
         {100, 72, 900, 672}},
        {"far right", {5000, 100, 5800, 700}, work, frame, false, {1888, 100, 2688, 700}},
        {"no display known", {10, 10, 20, 20}, {0, 0, 0, 0}, frame, false, {10, 10, 20, 20}},
    };
    for (const Case& c : kCases) {
        const MathRectI got = GrWindowFitFramed(c.requested, c.work, c.insets, c.reset);
        EXPECT_EQ(got.x0, c.expected.x0) << c.name;
        EXPECT_EQ(got.y0, c.expected.y0) << c.name;
        EXPECT_EQ(got.x1, c.expected.x1) << c.name;
        EXPECT_EQ(got.y1, c.expected.y1) << c.name;
        // The size limit is checked only where a display is known; an empty work area returns the
        // request as it came.
        if (c.work.x1 > c.work.x0) {
            EXPECT_LE(got.y1 - got.y0 + c.insets.y0 + c.insets.y1, c.work.y1 - c.work.y0) << c.name;
            EXPECT_LE(got.x1 - got.x0 + c.insets.x0 + c.insets.x1, c.work.x1 - c.work.x0) << c.name;
        }
    }
}

TEST(GrWindow, HeadlessWindowReportsItsLifeAndCountsWhileVisible) {
    Recorder rec;
    unsigned before = GrWindowVisibleCount();
    GrWindow* window = GrWindowCreateHeadless("t", 640, 480, Recorder::Callback, &rec);
    ASSERT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(rec.events[0].type, WINDOW_EVENT_CREATE);
    EXPECT_EQ(GrWindowVisibleCount(), before + 1);
    EXPECT_EQ(window->GetMode(), GR_MODE_WINDOWED);
    MathRectI area = window->GetClientArea();
    EXPECT_EQ(area.x1 - area.x0, 640);
    EXPECT_EQ(area.y1 - area.y0, 480);

    window->SetMode(GR_MODE_HIDDEN, GR_FRAME_NORMAL, nullptr);
    EXPECT_EQ(GrWindowVisibleCount(), before);
    // Hiding twice must not count down twice.
    window->SetMode(GR_MODE_HIDDEN, GR_FRAME_NORMAL, nullptr);
    EXPECT_EQ(GrWindowVisibleCount(), before);
    window->SetMode(GR_MODE_WINDOWED, GR_FRAME_NORMAL, nullptr);
    EXPECT_EQ(GrWindowVisibleCount(), before + 1);

    window->Move(-20, -30, 320, 200);
    // One creation event plus the two from Move: the SetMode calls in between send nothing.
    ASSERT_EQ(rec.events.size(), 3u);
    EXPECT_EQ(rec.events[1].type, WINDOW_EVENT_MOVE);
    EXPECT_EQ(rec.events[1].value[0], -20);
    EXPECT_EQ(rec.events[1].value[1], -30);
    EXPECT_EQ(rec.events[2].type, WINDOW_EVENT_SIZE);
    EXPECT_EQ(rec.events[2].value[0], 320);

    window->Destroy();
    // Destroy has freed the window, so only the recorder and the global count may be read from
    // here on.
    EXPECT_EQ(rec.events.back().type, WINDOW_EVENT_DESTROY);
    EXPECT_EQ(GrWindowVisibleCount(), before);
}

// Also covers a null callback, for which SendEvent does nothing.
TEST(GrWindow, DestroyingAHiddenWindowLeavesTheCount) {
    unsigned before = GrWindowVisibleCount();
    GrWindow* window = GrWindowCreateHeadless("t", 8, 8, nullptr, nullptr);
    window->SetMode(GR_MODE_HIDDEN, GR_FRAME_NORMAL, nullptr);
    window->Destroy();
    EXPECT_EQ(GrWindowVisibleCount(), before);
}

}  // namespace
