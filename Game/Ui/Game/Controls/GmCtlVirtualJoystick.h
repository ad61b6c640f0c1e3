// The virtual joystick: a drag of the mouse or of a finger over an area of
// the game view becomes a stick direction. A press in the area puts a 60 x 60
// pad with its knob there; moving the pointer moves the knob, which reports
// the stick's normalised position (saturating 30 units from the press) and
// its curved strength; releasing takes the pad away. One pointer at a time:
// a second press, or another finger, leaves the pad alone. This unit holds
// the area's and the knob's state as plain objects; the game view's frames
// hand them their input. Game thread only.
#pragma once

#include <cstdint>

#include "Base/Rtl/Math.h"

constexpr float GM_JOYSTICK_PAD = 60.0f;
constexpr float GM_JOYSTICK_KNOB = 26.0f;
constexpr float GM_JOYSTICK_REACH = 30.0f;  // half the pad
// The program-wide curve: strength grows with the cube of the distance.
constexpr uint32_t GM_JOYSTICK_CURVE_POWER = 1;
constexpr float GM_JOYSTICK_CURVE_EXPONENT = 3.0f;

// What the knob reports to its parent (notification 7).
struct GmJoystickReport {
    MathVec2 normalized;  // within the unit circle
    MathVec2 curved;
};

class GmJoystickKnob {
public:
    GmJoystickKnob(MathVec2 press, uint32_t curveMode, float curveExponent);
    // A movement of the pointer; false when it is ignored (no movement, or
    // not a number).
    bool Move(MathVec2 delta, GmJoystickReport* report);
    MathVec2 Origin() const { return {m_press.x - GM_JOYSTICK_REACH, m_press.y - GM_JOYSTICK_REACH}; }
    // The knob's square within the pad, from its normalised position.
    void KnobRect(MathVec2* from, MathVec2* to) const;
    GmJoystickReport Last() const { return {m_normalized, m_curved}; }

private:
    MathVec2 m_press;
    MathVec2 m_moved = {0, 0};
    MathVec2 m_normalized = {0, 0};
    MathVec2 m_curved = {0, 0};
    uint32_t m_curveMode;
    float m_curveExponent;
};

// The area: which pointer owns the knob.
class GmJoystickArea {
public:
    explicit GmJoystickArea(uint32_t curveMode = GM_JOYSTICK_CURVE_POWER,
                            float curveExponent = GM_JOYSTICK_CURVE_EXPONENT);
    ~GmJoystickArea();
    GmJoystickArea(const GmJoystickArea&) = delete;
    GmJoystickArea& operator=(const GmJoystickArea&) = delete;

    // Message 84: input is taken only while enabled.
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool Enabled() const { return m_enabled; }
    // The mouse: a press (the record's fifth word, "over", must be set), a
    // move with its delta, the release. True when the knob took it.
    bool MouseDown(uint32_t pointer, MathVec2 point, bool over);
    bool MouseMove(MathVec2 delta, GmJoystickReport* report);
    bool MouseUp(uint32_t pointer);
    // Fingers: a touch begins, moves to a point, ends or is cancelled.
    bool TouchDown(uint32_t touch, MathVec2 point, bool over);
    bool TouchMove(uint32_t touch, MathVec2 point, GmJoystickReport* report);
    bool TouchEnd(uint32_t touch);

    const GmJoystickKnob* Knob() const { return m_knob; }

private:
    void Release();

    uint32_t m_curveMode;
    float m_curveExponent;
    GmJoystickKnob* m_knob = nullptr;
    uint32_t m_pointer = UINT32_MAX;
    bool m_mouse = false;
    MathVec2 m_lastTouch = {0, 0};
    bool m_enabled = false;
};
