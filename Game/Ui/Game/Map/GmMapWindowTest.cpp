// The map window opened by the registry's map row over a fake game view on
// the recording device: where it opens on the outpost's continent, and how
// the wheel, the zoom keys and the two drags move its camera.
#include "Game/Ui/Game/Map/GmMapWindow.h"

#include "Engine/Event/Event.h"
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
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    [] { return MapId(0); },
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
    EXPECT_EQ(TakeLog("Map window: world 1, mission rect 800 700 928 828, bounds 286 190 1536 1440").size(),
              1u);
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

// The wheel as the player turns it: routed by the frame system to what lies
// under the pointer. Anywhere over the open window (its map, its caption, its
// border) only the window hears it; over the world beside it the game view
// (and so the world camera) does.
unsigned s_viewWheels = 0;
int32_t ViewWheelCounter(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_WHEEL)
        ++s_viewWheels;
    return FrameCallBase(hdr, data, out);
}

TEST_F(GmMapWindowTest, TheWheelOverTheWindowReachesTheMapOnly) {
    FrameSubclass(m_view, ViewWheelCounter, 0);
    s_viewWheels = 0;
    const MathRect outer = FrameGetOuterRect(m_window);
    const MathRect client = FrameGetClientRect(m_window);
    const MathVec2 screen = FrameGetScreenSize();
    const auto turn = [&](MathVec2 p) {
        const float delta = 120;
        uint32_t bits;
        memcpy(&bits, &delta, sizeof(bits));
        const EventMouseData event = {bits, 0, p.x / screen.x, p.y / screen.y, 0, 0};
        FrameInputOnMouse(EVENT_WHEEL, &event, sizeof(event));
    };
    const float midX = (outer.x0 + outer.x1) / 2, midY = (outer.y0 + outer.y1) / 2;
    const struct {
        const char* where;
        MathVec2 point;
    } kOverWindow[] = {
        {"the map", {(client.x0 + client.x1) / 2, (client.y0 + client.y1) / 2}},
        {"the bottom border", {midX, (outer.y0 + client.y0) / 2}},
        {"the left border", {(outer.x0 + client.x0) / 2, midY}},
        {"the caption", {midX, (client.y1 + outer.y1) / 2}},
        {"a corner", {outer.x0 + 0.5f, outer.y0 + 0.5f}},
    };
    for (const auto& c : kOverWindow) {
        const float zoom = State().zoom;
        turn(c.point);
        EXPECT_EQ(s_viewWheels, 0u) << "over " << c.where;
        EXPECT_FLOAT_EQ(State().zoom, zoom + 0.5f) << "over " << c.where;
        s_viewWheels = 0;
    }
    const float zoom = State().zoom;
    // Just past each edge lies the world.
    for (const MathVec2 p : {MathVec2{outer.x0 - 2, midY}, MathVec2{outer.x1 + 2, midY},
                             MathVec2{midX, outer.y0 - 2}, MathVec2{midX, outer.y1 + 2}}) {
        turn(p);
        EXPECT_EQ(s_viewWheels, 1u) << "over the world at " << p.x << " " << p.y;
        s_viewWheels = 0;
    }
    EXPECT_FLOAT_EQ(State().zoom, zoom);
}

}  // namespace
