// The gamepad cursor: when cursor mode is on, the stick moving the cursor
// and the pointer under it, clicks with the confirm button, scrolling,
// snapping to focus targets, moves from frame to frame and settling.
#include "Engine/Frame/FrameInputObj.h"
#include "Engine/Frame/FrameInputTestUtil.h"

#include "Engine/Event/Event.h"
#include "Engine/Gr/GrTestUtil.h"

#include <cmath>

namespace {

using Lines = std::vector<std::string>;

constexpr uint32_t kButtonConfirm = 1, kButtonRight = 16, kButtonOther = 7;

class FrGamepadCursorMode : public FrameInputTest {
protected:
    void SetUp() override {
        FrameInputTest::SetUp();
        FrameEnableGamepad();
        m_art = GrTestTextureCreate();
        // A 32-unit cursor whose point is its top-left corner.
        FrameSetGamepadCursorArt(m_art, {32, 32}, {0, 0}, 16);
        m_window = Make("W", 0, 0, 0, 1000, 1000);
        m_a = Make("A", m_window, 100, 100, 100, 100);
        m_b = Make("B", m_window, 300, 100, 100, 100);
        m_c = Make("C", m_window, 100, 300, 100, 100);
        for (FrameId frame : {m_a, m_b, m_c})
            FrameSetGamepadFlags(frame, FRAME_GAMEPAD_NAVIGABLE | FRAME_GAMEPAD_SETTLE, 0);
        FrameRegisterMsg(m_window, FRAME_MSG_GAMEPAD_CURSOR_MODE);
        On(m_window, [this](uint32_t msgId, void* data, void*) {
            if (msgId == FRAME_MSG_GAMEPAD_CURSOR_MODE)
                m_modes.push_back(uint32_t(reinterpret_cast<uintptr_t>(data)));
            return 0;
        });
        Pass();
    }
    void TearDown() override {
        FrameInputTest::TearDown();
        GrTestTextureClose(m_art);
    }
    void Button(bool down, uint32_t button) {
        const uint32_t data[2] = {0, button};
        FrameInputOnGamepad(down ? EVENT_PAD_BUTTON_DOWN : EVENT_PAD_BUTTON_UP, data, sizeof(data));
    }
    void Press(uint32_t button) {
        Button(true, button);
        Button(false, button);
    }
    void Stick(uint32_t axis, float x, float y) {
        const EventPadAxisData data = {0, axis, x, y};
        FrameInputOnGamepad(EVENT_PAD_AXIS, &data, sizeof(data));
    }
    // One rendered frame of ms milliseconds.
    void Step(uint32_t ms) {
        Advance(ms);
        FrameInputPostTick(ms);
        Pass();
    }
    // The window asks for the cursor and the pad is used.
    void TurnOn() {
        FrameGamepadFocus(m_window);
        Press(kButtonOther);
    }
    MathVec2 Point() { return FrameGetGamepadCursorPos(); }

    HGrTexture m_art = nullptr;
    FrameId m_window = 0, m_a = 0, m_b = 0, m_c = 0;
    std::vector<uint32_t> m_modes;
};

TEST_F(FrGamepadCursorMode, NeedsArtAnActivePreferredGamepadAndAUser) {
    EXPECT_FALSE(FrameIsGamepadCursorMode());
    FrameGamepadFocus(m_window);  // a user, but no gamepad input yet
    EXPECT_FALSE(FrameIsGamepadCursorMode());
    Press(kButtonOther);
    EXPECT_TRUE(FrameIsGamepadCursorMode());
    EXPECT_TRUE(FrameIsShown(FrameGetGamepadCursorFrame()));
    EXPECT_TRUE(FrameMouseIsGamepadPointer());
    FrameReleaseGamepadFocus(m_window);
    EXPECT_FALSE(FrameIsGamepadCursorMode());
    FrameToggleGamepadCursor();  // the player's toggle serves without a user
    EXPECT_TRUE(FrameIsGamepadCursorMode());
    FrameSetGamepadCursorArt(nullptr, {}, {}, 0);
    EXPECT_FALSE(FrameIsGamepadCursorMode());
    EXPECT_FALSE(FrameMouseIsGamepadPointer());
    EXPECT_EQ(m_modes, (std::vector<uint32_t>{1, 0, 1, 0}));
}

TEST_F(FrGamepadCursorMode, TheMouseEndsItAndGamepadInputResumesItOnlyAfterTwoSeconds) {
    TurnOn();
    Step(1000);  // the gamepad pointer gives way to a real mouse after a second
    Down(BUTTON_LEFT, 500, 900, 1);
    Up(BUTTON_LEFT, 500, 900, 0);
    EXPECT_FALSE(FrameIsGamepadCursorMode());
    Advance(1500);
    Press(kButtonOther);
    EXPECT_FALSE(FrameIsGamepadCursorMode());
    Advance(600);
    Press(kButtonOther);
    EXPECT_TRUE(FrameIsGamepadCursorMode());
}

TEST_F(FrGamepadCursorMode, TheStickMovesTheCursorOnACubicCurveWithAcceleration) {
    TurnOn();
    FrameSetGamepadCursorPos({500, 500});
    Step(0);
    // Table: dead zone and curve (speed 1 unit/ms at full deflection).
    struct Case {
        float x, y, acceleration;
        uint32_t ms;
        float dx, dy;
    };
    const Case kCases[] = {
        {1, 0, 0, 100, 100, 0},         // full deflection: 1 unit per ms
        {0.05f, 0, 0, 100, 0, 0},       // inside the dead zone
        {0.525f, 0, 0, 100, 12.5f, 0},  // 0.5 after the dead zone, cubed
        {0, -1, 0, 10, 0, -10},         // down the screen
        {1, 0, 2, 100, 20, 0},          // accelerating: 0.2 units/ms after 100 ms
    };
    for (const Case& c : kCases) {
        FrameSetGamepadCursorSpeed(1, c.acceleration);
        Stick(0, 0, 0);
        Step(16);  // at rest: the speed falls back to 0
        const MathVec2 before = Point();
        Stick(0, c.x, c.y);
        Step(c.ms);
        EXPECT_NEAR(Point().x - before.x, c.dx, 0.01f) << c.x << "," << c.y;
        EXPECT_NEAR(Point().y - before.y, c.dy, 0.01f) << c.x << "," << c.y;
    }
    FrameSetGamepadCursorSpeed(1, 0);
    Stick(0, -1, 0);
    Step(2000);
    EXPECT_EQ(Point().x, 0);         // held at the screen's edge
    Stick(0, std::nanf(""), 1e30f);  // not a number: at rest; too far: full deflection
    Step(10);
    EXPECT_EQ(Point().x, 0);
    Stick(0, 1e30f, 0);
    Step(10);
    EXPECT_NEAR(Point().x, 10, 0.01f);
}

TEST_F(FrGamepadCursorMode, TheCursorPointsAndClicksWithTheConfirmButton) {
    TurnOn();
    std::vector<uint32_t> clicks;
    On(m_b, [&](uint32_t msgId, void* data, void*) {
        if (msgId == FRAME_MSG_MOUSE_DOWN)
            clicks.push_back(static_cast<FrameMouseRec*>(data)->clickFlags);
        return 0;
    });
    FrameSetGamepadCursorPos({350, 150});
    Step(16);
    EXPECT_EQ(FrameGetHoverFrame(), m_b);
    Log();
    Press(kButtonConfirm);
    Advance(300);
    Press(kButtonConfirm);  // within 399 ms: a double click
    Advance(100);
    Press(kButtonConfirm);  // a new pair starts
    EXPECT_EQ(clicks, (std::vector<uint32_t>{FRAME_CLICK_GAMEPAD, FRAME_CLICK_GAMEPAD | FRAME_CLICK_DOUBLE,
                                             FRAME_CLICK_GAMEPAD}));
    const Lines log = Log();
    EXPECT_EQ(log.back(), "B:MOUSE_UP b0 over1 bs0");
}

TEST_F(FrGamepadCursorMode, TheRightStickScrollsTheFrameUnderTheCursor) {
    TurnOn();
    float scrolled = 0;
    On(m_a, [&](uint32_t msgId, void* data, void*) {
        if (msgId == FRAME_MSG_WHEEL)
            memcpy(&scrolled, &static_cast<FrameMouseRec*>(data)->button, sizeof(float));
        return 0;
    });
    FrameSetGamepadCursorPos({150, 150});
    Stick(1, 0, 0.5f);
    Step(10);
    EXPECT_FLOAT_EQ(scrolled, 0.5f * 10 * 1.2f);
}

TEST_F(FrGamepadCursorMode, SnapsToTheNearestFocusTargetOrItsAncestor) {
    const FrameId inner = Make("I", m_b, 10, 10, 20, 20);
    FrameSetGamepadFlags(m_b, FRAME_GAMEPAD_FOCUS_TARGET, 0);
    FrameSetGamepadFlags(m_c, FRAME_GAMEPAD_FOCUS_TARGET, 0);
    Pass();
    TurnOn();
    FrameSetGamepadFocus(0);
    struct Case {
        MathVec2 point;
        FrameId focus;
    };
    const Case kCases[] = {
        {{320, 120}, m_b},  // over the inner frame: its focus-target parent
        {{150, 415}, m_c},  // 15 units above C: near enough
        {{150, 430}, 0},    // 30 units: too far
    };
    for (const Case& c : kCases) {
        FrameSetGamepadCursorPos(c.point);
        Step(16);
        EXPECT_EQ(FrameGetGamepadFocus(), c.focus) << c.point.x << "," << c.point.y;
    }
    (void)inner;
}

TEST_F(FrGamepadCursorMode, TheDpadMovesToTheNextFrameInItsDirection) {
    TurnOn();
    FrameSetGamepadCursorPos({150, 150});
    Step(16);
    ASSERT_EQ(FrameGetHoverFrame(), m_a);
    Log();
    Press(kButtonRight);
    Step(16);
    EXPECT_EQ(FrameGetHoverFrame(), m_b);
    EXPECT_FLOAT_EQ(Point().x, 350);  // the centre of B
    EXPECT_FLOAT_EQ(Point().y, 150);
    Press(kButtonRight);  // nothing further right: the cursor stays
    Step(16);
    EXPECT_EQ(FrameGetHoverFrame(), m_b);
    for (const std::string& line : Log())
        EXPECT_EQ(line.find("CHAR"), std::string::npos) << line;  // the press was the move's alone
}

TEST_F(FrGamepadCursorMode, AFrameCanTakeTheMoveOrNameItsPoint) {
    TurnOn();
    FrameSetGamepadCursorPos({150, 150});
    Step(16);
    FrameSetGamepadFlags(m_a, FRAME_GAMEPAD_DIRECTIONS, 0);
    FrameGamepadDirectionRec direction = {};
    On(m_a, [&](uint32_t msgId, void* data, void* out) {
        if (msgId == FRAME_MSG_GAMEPAD_DIRECTION) {
            direction = *static_cast<FrameGamepadDirectionRec*>(data);
            *static_cast<uint32_t*>(out) = 1;
        }
        return 0;
    });
    Press(kButtonRight);
    Step(16);
    EXPECT_EQ(FrameGetHoverFrame(), m_a);  // A took the move
    EXPECT_FLOAT_EQ(direction.x, 50);
    EXPECT_FLOAT_EQ(direction.dx, 1);
    FrameSetGamepadFlags(m_a, 0, FRAME_GAMEPAD_DIRECTIONS);
    On(m_b, [](uint32_t msgId, void*, void* out) {
        if (msgId == FRAME_MSG_GAMEPAD_POINT) {
            auto* answer = static_cast<FrameGamepadPointRec*>(out);
            answer->x = 310;
            answer->y = 190;
        }
        return 0;
    });
    Press(kButtonRight);
    EXPECT_FLOAT_EQ(Point().x, 310);
    EXPECT_FLOAT_EQ(Point().y, 190);
}

TEST_F(FrGamepadCursorMode, AQuickFlickMovesAndASlowPushDoesNot) {
    TurnOn();
    FrameSetGamepadCursorSpeed(0, 0);  // the stick alone moves nothing
    struct Case {
        uint32_t heldMs;
        FrameId lands;
    };
    for (const Case& c : {Case{200, m_b}, Case{350, m_a}}) {
        FrameSetGamepadCursorPos({150, 150});
        Step(16);
        ASSERT_EQ(FrameGetHoverFrame(), m_a);
        Stick(0, 1, 0);
        for (uint32_t ms = 0; ms < c.heldMs; ms += 10)
            Step(10);
        Stick(0, 0, 0);
        for (int i = 0; i < 10; ++i)
            Step(10);
        EXPECT_EQ(FrameGetHoverFrame(), c.lands) << c.heldMs;
    }
}

TEST_F(FrGamepadCursorMode, ARequestFocusesTheTargetNearestTheBottomLeft) {
    FrameSetGamepadFlags(m_b, FRAME_GAMEPAD_FOCUS_TARGET, 0);
    FrameSetGamepadFlags(m_c, FRAME_GAMEPAD_FOCUS_TARGET, 0);
    FrameSetGamepadFlags(m_window, FRAME_GAMEPAD_SETTLE, 0);
    TurnOn();
    // B's top-left corner (300, 200) is nearer the origin than C's (100, 400).
    EXPECT_EQ(FrameGetGamepadFocus(), m_b);
    EXPECT_FLOAT_EQ(Point().x, 500);  // settled on the window that asked
    EXPECT_EQ(FrameGamepadPendingFocusRequest(), 0u);
}

TEST_F(FrGamepadCursorMode, PickRadiusIsHalfTheArt) {
    EXPECT_FLOAT_EQ(FrameGetGamepadCursorRadius(), 16);
    FrameSetGamepadCursorArt(m_art, {64, 40}, {0, 0}, 16);
    EXPECT_FLOAT_EQ(FrameGetGamepadCursorRadius(), 20);
}

}  // namespace
