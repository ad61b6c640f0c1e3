// The map window opened by the registry's map row over a fake game view on
// the recording device: where it opens on the outpost's continent, and how
// the wheel, the zoom keys and the two drags move its camera.
#include "Game/Ui/Game/Map/GmMapWindow.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Game/Map/GmMapCamera.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"
#include "Game/Ui/Game/View/GmContext.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// The character stands in the outpost, map 0.
const GmMapWorld kOutpost = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, [] { return MapId(0); },
};

class GmMapWindowTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        GmMapSetWorld(&kOutpost);
        GmMapWindowInstall();
        MakeView();
        m_window = DialogShow(m_view, GM_WINDOW_MAP, true, 0);
        FrameRectPass();
        Wheel(-120 * 20);  // the zoom outlives windows: start at the smallest
    }
    void TearDown() override {
        DialogShow(m_view, GM_WINDOW_MAP, false, 0);
        GmViewRegisterWindowProc(GM_WINDOW_MAP, nullptr);
        GmMapSetWorld(nullptr);
        GmViewTest::TearDown();
    }
    GmMapWindowState State() {
        GmMapWindowState s{};
        EXPECT_TRUE(GmMapWindowGetState(m_window, &s));
        return s;
    }
    void Wheel(float delta, uint32_t mods = 0) {
        FrameMouseRec m{};
        memcpy(&m.button, &delta, sizeof(delta));
        m.mods = mods;
        FrameSendSys(m_window, FRAME_MSG_WHEEL, &m, nullptr);
    }
    void Mouse(uint32_t msg, float x, float y, uint32_t buttons) {
        FrameMouseRec m{};
        m.x = x, m.y = y, m.buttonState = buttons;
        FrameSendSys(m_window, msg, &m, nullptr);
    }
    void Key(uint32_t key) {
        FrameKeyCodeRec k{key, 0, 0};
        FrameSendSys(m_window, FRAME_MSG_CHAR, &k, nullptr);
    }
    FrameId m_window = 0;
};

// The outpost (map 0) lies on continent 1: its rectangle is the mission
// rectangle, the continent's shown area the bounds, and the camera starts
// on the rectangle's middle.
TEST_F(GmMapWindowTest, OpensOnTheOutpostsContinent) {
    ASSERT_TRUE(m_window);
    const GmMapWindowState s = State();
    EXPECT_EQ(s.world, 1u);
    const uint32_t mission[4] = {800, 700, 928, 828}, bounds[4] = {286, 190, 1536, 1440};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.mission[i], mission[i]);
        EXPECT_EQ(s.bounds[i], bounds[i]);
    }
    EXPECT_GT(s.size.x, 0);
    EXPECT_FLOAT_EQ(s.centre.x, 864);
    EXPECT_FLOAT_EQ(s.centre.y, 764);
    EXPECT_EQ(TakeLog("Map window: world 1, mission rect 800 700 928 828, bounds 286 190 1536 1440").size(), 1u);
    EXPECT_FALSE(GmMapWindowGetState(m_view, nullptr)) << "not a map window";
    // The window takes the buttons, the wheels and drops itself.
    EXPECT_EQ(FrameGetMouseFlags(m_window) & 0x7D, 0x7Du);
}

// A notch of 120 adds 0.5, the keys 313 and 314 add and take 0.5, and the
// zoom stays within 1 .. 3.5; the zoom outlives the window.
TEST_F(GmMapWindowTest, WheelAndKeysZoomWithinTheRange) {
    EXPECT_FLOAT_EQ(State().zoom, 1.0f);
    Wheel(120);
    EXPECT_FLOAT_EQ(State().zoom, 1.5f);
    Key(313);
    EXPECT_FLOAT_EQ(State().zoom, 2.0f);
    Wheel(120 * 10);
    EXPECT_FLOAT_EQ(State().zoom, 3.5f);
    Key(314);
    EXPECT_FLOAT_EQ(State().zoom, 3.0f);
    Wheel(-120 * 20);
    EXPECT_FLOAT_EQ(State().zoom, 1.0f);
    Wheel(NAN);
    EXPECT_FLOAT_EQ(State().zoom, 1.0f);
    Key(313);
    DialogShow(m_view, GM_WINDOW_MAP, false, 0);
    m_window = DialogShow(m_view, GM_WINDOW_MAP, true, 0);
    EXPECT_FLOAT_EQ(State().zoom, 1.5f) << "kept in the game UI context";
}

// With modifier 0x2 the wheel pans instead; a first-button drag moves the
// map with the pointer, a right-button drag zooms by 0.25 a unit.
TEST_F(GmMapWindowTest, DragsPanAndZoom) {
    Key(313);  // zoom 1.5: the bounds are wider than the view
    const GmMapWindowState before = State();
    Wheel(30, 0x2);
    EXPECT_FLOAT_EQ(State().centre.y, before.centre.y - 30);
    EXPECT_FLOAT_EQ(State().zoom, 1.5f);
    const MathVec2 start = State().centre;
    Mouse(FRAME_MSG_MOUSE_DOWN, 0, 0, 1);
    Mouse(FRAME_MSG_MOUSE_MOVE, 0.5f, -0.25f, 1);
    const GmMapWindowState moved = State();
    EXPECT_TRUE(moved.dragging);
    // The pointer went right and down: the map follows it, the centre goes
    // left and up by the pointer's travel in map units.
    EXPECT_NEAR(moved.centre.x, start.x - 0.5f * (moved.size.x / 1.5f) / 2, 1e-3);
    EXPECT_NEAR(moved.centre.y, start.y - 0.25f * (moved.size.y / 1.5f) / 2, 1e-3);
    Mouse(FRAME_MSG_MOUSE_UP, 0.5f, -0.25f, 0);
    EXPECT_FALSE(State().dragging);
    Mouse(FRAME_MSG_MOUSE_DOWN, 0, 0, FRAME_MOUSE_RIGHT);
    Mouse(FRAME_MSG_MOUSE_MOVE, 0, 0.4f, FRAME_MOUSE_RIGHT);
    EXPECT_FLOAT_EQ(State().zoom, 1.6f);
    Mouse(FRAME_MSG_MOUSE_UP, 0, 0.4f, 0);
    // A drag far past the continent stops at its edge.
    Mouse(FRAME_MSG_MOUSE_DOWN, 0, 0, 1);
    Mouse(FRAME_MSG_MOUSE_MOVE, 100, -100, 1);
    const GmMapWindowState edge = State();
    EXPECT_FLOAT_EQ(edge.centre.x, 286 + edge.size.x / 1.6f / 2);
    EXPECT_FLOAT_EQ(edge.centre.y, 190 + edge.size.y / 1.6f / 2);
}

}  // namespace
