// The placement handle: its elements, the edge a drag keeps, nudges that
// save after every key, the double click that undoes, and the end of the
// customization that removes it.
#include "Game/Ui/Controls/UiCtlPlaceHandle.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiPrefTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

enum : uint32_t { KEY_HOME = 24, KEY_RIGHT = 30, KEY_UP = 31 };

TEST(UiCtlPlaceHandle, ElementsLowestNumberFirstThenInside) {
    struct Case {
        float x, y, w, h;
        uint32_t element;
    };
    const Case kCases[] = {
        {1, 99, 200, 100, 4},   {199, 99, 200, 100, 5}, {199, 1, 200, 100, 6},  {1, 1, 200, 100, 7},
        {100, 97, 200, 100, 8}, {197, 50, 200, 100, 9}, {100, 3, 200, 100, 10}, {3, 50, 200, 100, 11},
        {50, 50, 200, 100, 12}, {4, 50, 200, 100, 12},  // the square's right edge is outside it
        {-1, 50, 200, 100, 11}, {-5, 50, 200, 100, 99}, // outside everything: as given
        {3, 3, 6, 6, 4},                                // squares overlap: corner 4 wins
    };
    for (const Case& c : kCases)
        EXPECT_EQ(UiCtlPlaceHitTest(c.x, c.y, c.w, c.h, 99), c.element) << c.x << "," << c.y << " in " << c.w;
}

TEST(UiCtlPlaceHandle, ADragKeepsTheOppositeEdges) {
    // Left edge (11) of a handle 200 wide with a target measuring 150: the
    // right edges stay together.
    MathVec2 at = UiCtlPlaceFollowDrag(11, 100, 50, 200, 80, {150, 80});
    EXPECT_FLOAT_EQ(at.x, 150);
    EXPECT_FLOAT_EQ(at.y, 50);
    at = UiCtlPlaceFollowDrag(8, 100, 50, 200, 80, {200, 60});  // top edge: the bottom stays
    EXPECT_FLOAT_EQ(at.y, 50);
    at = UiCtlPlaceFollowDrag(10, 100, 50, 200, 80, {200, 60});  // bottom edge: the top stays
    EXPECT_FLOAT_EQ(at.y, 70);
    at = UiCtlPlaceFollowDrag(6, 100, 50, 200, 80, {150, 60});
    EXPECT_FLOAT_EQ(at.x, 100);
}

std::vector<uint32_t> s_windowChanges;
int32_t ListenerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == UI_TEST_PREF_WINDOW_CHANGED && data)
        s_windowChanges.push_back(uint32_t(static_cast<const uintptr_t*>(data)[0]));
    return FrameCallBase(hdr, data, out);
}

class UiCtlPlaceHandleFrameTest : public CtlTest {
protected:
    static constexpr uint32_t kPref = 7;
    static constexpr uint32_t kTarget = 50;
    void SetUp() override {
        CtlTest::SetUp();
        UiTestPrefStart();
        s_windowChanges.clear();
        m_parent = MakeParent({0, 0}, {800, 600});
        m_listener = FrameCreate(0, 0, 999, ListenerProc, 0, nullptr);
        FrameRegisterMsg(m_listener, UI_TEST_PREF_WINDOW_CHANGED);
        m_target = FrameCreate(m_parent, 0, kTarget, nullptr, 0, nullptr);
        FrameSetRect(m_target, {100, 100}, {200, 100});
        Pass();
        const UiCtlPlaceCreate create = {kTarget, kPref};
        m_handle = FrameCreate(m_parent, 0, 60, UiCtlPlaceProc, uintptr_t(&create), nullptr);
        Pass();
        UiTestPrefGetWindow(kPref, &m_start);
    }
    void TearDown() override {
        FrameDestroy(m_listener);
        FrameDestroy(m_parent);
        UiTestPrefStop();
        CtlTest::TearDown();
    }
    MathVec2 TargetOffset() {
        MathVec2 offset{}, size{};
        FrameGetMetrics(m_target, &offset, &size, nullptr, nullptr);
        return offset;
    }
    void Press(uint32_t key) {
        FrameKeyCodeRec rec = {key, 0, 0};
        FrameSendSys(m_handle, FRAME_MSG_CHAR, &rec, nullptr);
    }
    static bool Same(const UiTestWindowState& a, const UiTestWindowState& b) { return !memcmp(&a, &b, sizeof(a)); }
    FrameId m_parent = 0, m_listener = 0, m_target = 0, m_handle = 0;
    UiTestWindowState m_start = {};
};

TEST_F(UiCtlPlaceHandleFrameTest, ANudgeSavesAfterEachKeyAndADoubleClickUndoes) {
    ASSERT_TRUE(FrameIsValid(m_handle));
    const MathVec2 before = TargetOffset();
    const float s = FrameGetUiScale();
    Press(KEY_RIGHT);
    EXPECT_EQ(s_windowChanges, (std::vector<uint32_t>{kPref})) << "saved after the first key";
    Pass();  // keys come in frames of their own
    Press(KEY_UP);
    EXPECT_EQ(s_windowChanges.size(), 2u) << "and after the second";
    Pass();
    const MathVec2 after = TargetOffset();
    EXPECT_FLOAT_EQ(after.x, before.x + s);
    EXPECT_FLOAT_EQ(after.y, before.y + s);
    UiTestWindowState moved;
    UiTestPrefGetWindow(kPref, &moved);
    EXPECT_FALSE(Same(moved, m_start));
    Press(KEY_HOME);
    EXPECT_EQ(s_windowChanges.size(), 2u) << "other keys pass through";

    const bool visible = !UiTestPrefIsWindowVisible(kPref);
    UiTestPrefSetWindowVisible(kPref, visible);  // the player shows or hides the window meanwhile
    FrameNonClientRec click = {1, (1u << 12), 12, 12};
    FrameSendSys(m_handle, FRAME_MSG_NONCLIENT_STATE, &click, nullptr);
    UiTestWindowState undone;
    UiTestPrefGetWindow(kPref, &undone);
    EXPECT_FLOAT_EQ(undone.x1, m_start.x1);
    EXPECT_FLOAT_EQ(undone.y1, m_start.y1);
    EXPECT_FLOAT_EQ(undone.x2, m_start.x2);
    EXPECT_FLOAT_EQ(undone.y2, m_start.y2);
    EXPECT_EQ(UiTestPrefIsWindowVisible(kPref), visible) << "the visibility of now is kept";
}

// A corner handle reaches half outside the handle's rect, and the pointer
// finds it there (the frame search asks only frames that say so outside
// their rects).
TEST_F(UiCtlPlaceHandleFrameTest, TheCornerHandlesAreFoundOutsideTheRect) {
    const MathRect r = FrameGetOuterRect(m_handle);
    uint32_t element = 0;
    EXPECT_EQ(FrameHitTestMouse({r.x0 - 1, r.y0 - 1}, FRAME_MOUSE_LEFT, &element), m_handle);
    EXPECT_EQ(element, 7u);
    EXPECT_EQ(FrameHitTestMouse({r.x1 + 1, r.y1 + 1}, FRAME_MOUSE_LEFT, &element), m_handle);
    EXPECT_EQ(element, 5u);
}

TEST_F(UiCtlPlaceHandleFrameTest, TheEndOfCustomizationRemovesTheHandleAndThePageHidesIt) {
    // As the options window sends it: a u32, 1 while its customization page
    // is shown and 0 on any other page.
    uint32_t shown = 1;
    FrameBroadcast(UI_MSG_OPTIONS_CUSTOMIZE_SHOWN, &shown, nullptr);
    EXPECT_TRUE(FrameIsShown(m_handle));
    shown = 0;
    FrameBroadcast(UI_MSG_OPTIONS_CUSTOMIZE_SHOWN, &shown, nullptr);
    EXPECT_FALSE(FrameIsShown(m_handle));
    shown = 1;
    FrameBroadcast(UI_MSG_OPTIONS_CUSTOMIZE_SHOWN, &shown, nullptr);
    EXPECT_TRUE(FrameIsShown(m_handle));
    FrameBroadcast(UI_MSG_CUSTOMIZE_END, nullptr, nullptr);
    EXPECT_FALSE(FrameIsValid(m_handle));
}

TEST_F(UiCtlPlaceHandleFrameTest, AHandleWithoutItsTargetIgnoresKeys) {
    FrameDestroy(m_target);
    Press(KEY_RIGHT);
    EXPECT_TRUE(s_windowChanges.empty());
    Pass();
}

}  // namespace
