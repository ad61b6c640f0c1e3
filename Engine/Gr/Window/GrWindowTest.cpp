#include "Engine/Gr/Window/GrWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Recorder {
    std::vector<WindowEvent> events;
    static void Callback(GrWindow*, const WindowEvent& event, void* context) {
        static_cast<Recorder*>(context)->events.push_back(event);
    }
};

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
    window->SetMode(GR_MODE_HIDDEN, GR_FRAME_NORMAL, nullptr);
    EXPECT_EQ(GrWindowVisibleCount(), before);
    window->SetMode(GR_MODE_WINDOWED, GR_FRAME_NORMAL, nullptr);
    EXPECT_EQ(GrWindowVisibleCount(), before + 1);

    window->Move(-20, -30, 320, 200);
    ASSERT_EQ(rec.events.size(), 3u);
    EXPECT_EQ(rec.events[1].type, WINDOW_EVENT_MOVE);
    EXPECT_EQ(rec.events[1].value[0], -20);
    EXPECT_EQ(rec.events[1].value[1], -30);
    EXPECT_EQ(rec.events[2].type, WINDOW_EVENT_SIZE);
    EXPECT_EQ(rec.events[2].value[0], 320);

    window->Destroy();
    EXPECT_EQ(rec.events.back().type, WINDOW_EVENT_DESTROY);
    EXPECT_EQ(GrWindowVisibleCount(), before);
}

TEST(GrWindow, DestroyingAHiddenWindowLeavesTheCount) {
    unsigned before = GrWindowVisibleCount();
    GrWindow* window = GrWindowCreateHeadless("t", 8, 8, nullptr, nullptr);
    window->SetMode(GR_MODE_HIDDEN, GR_FRAME_NORMAL, nullptr);
    window->Destroy();
    EXPECT_EQ(GrWindowVisibleCount(), before);
}

}  // namespace
