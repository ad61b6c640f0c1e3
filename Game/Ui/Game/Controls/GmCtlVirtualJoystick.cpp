// The virtual joystick (see GmCtlVirtualJoystick.h).
#include "Game/Ui/Game/Controls/GmCtlVirtualJoystick.h"

#include <cmath>

namespace {

// Turns pointer movement into a stick position and strength in two layers. GmJoystickArea creates
// a knob on a press and passes on later input only from the kind of pointer that pressed.
// GmJoystickKnob sums the movement since the press and derives both results from the sum. Mouse
// moves arrive as deltas and touches as points, so the area converts the points first.
constexpr float kDeadZoneSquared = 0.00001f;

}  // namespace

GmJoystickKnob::GmJoystickKnob(MathVec2 press, uint32_t curveMode, float curveExponent)
    : m_press(press), m_curveMode(curveMode), m_curveExponent(curveExponent) {}

bool GmJoystickKnob::Move(MathVec2 delta, GmJoystickReport* report) {
    // Only a move that is zero both ways is no move: a purely horizontal or
    // vertical drag moves the stick too.
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y) || (delta.x == 0 && delta.y == 0))
        return false;
    // The sum is not clamped: after dragging 60 right, moving 30 back still leaves the stick at
    // full reach.
    m_moved.x += delta.x;
    m_moved.y += delta.y;
    MathVec2 n = {m_moved.x / GM_JOYSTICK_REACH, m_moved.y / GM_JOYSTICK_REACH};
    const float squared = n.x * n.x + n.y * n.y;
    MathVec2 c = {0, 0};
    // A move of 0.01 each way gives about 2.2e-7 and stays below this; its position is still
    // reported, only the strength is zero.
    if (squared > kDeadZoneSquared) {
        float length = std::sqrt(squared);
        // Pulls the position back to the unit circle and keeps its direction: {60, 0} gives {2,
        // 0}, then {1, 0}.
        if (length > 1.0f) {
            n = {n.x / length, n.y / length};
            length = 1.0f;
        }
        // The scale multiplies the position: {15, 15} has length 0.707, cubed 0.354, so each
        // curved part is 0.5 x 0.354 = 0.177.
        const float scale = m_curveMode == GM_JOYSTICK_CURVE_POWER ? std::pow(length, m_curveExponent) : 1.0f;
        c = {n.x * scale, n.y * scale};
    }
    m_normalized = n;
    m_curved = c;
    if (report)
        *report = {n, c};
    return true;
}

void GmJoystickKnob::KnobRect(MathVec2* from, MathVec2* to) const {
    // Maps -1..1 to 0..60. At the edge the centre is 60 and the square spans 47 to 73, so the knob
    // overhangs the pad.
    const MathVec2 p = {(m_normalized.x + 1) * 0.5f * GM_JOYSTICK_PAD, (m_normalized.y + 1) * 0.5f * GM_JOYSTICK_PAD};
    *from = {p.x - GM_JOYSTICK_KNOB / 2, p.y - GM_JOYSTICK_KNOB / 2};
    *to = {p.x + GM_JOYSTICK_KNOB / 2, p.y + GM_JOYSTICK_KNOB / 2};
}

GmJoystickArea::GmJoystickArea(uint32_t curveMode, float curveExponent)
    : m_curveMode(curveMode), m_curveExponent(curveExponent) {}

GmJoystickArea::~GmJoystickArea() {
    Release();
}

void GmJoystickArea::Release() {
    delete m_knob;
    // A knob that is set blocks new presses, so it must be null again before the next one can be
    // taken.
    m_knob = nullptr;
    m_pointer = UINT32_MAX;
    m_mouse = false;
}

bool GmJoystickArea::MouseDown(uint32_t pointer, MathVec2 point, bool over) {
    if (!m_enabled || !over || m_knob || !std::isfinite(point.x) || !std::isfinite(point.y))
        return false;
    m_pointer = pointer;
    // The kind is kept beside the number because a mouse pointer and a finger may share one:
    // MouseUp(7) must not end touch 7.
    m_mouse = true;
    m_knob = new GmJoystickKnob(point, m_curveMode, m_curveExponent);
    return true;
}

bool GmJoystickArea::MouseMove(MathVec2 delta, GmJoystickReport* report) {
    return m_knob && m_mouse && m_knob->Move(delta, report);
}

bool GmJoystickArea::MouseUp(uint32_t pointer) {
    if (!m_knob || !m_mouse || pointer != m_pointer)
        return false;
    Release();
    return true;
}

bool GmJoystickArea::TouchDown(uint32_t touch, MathVec2 point, bool over) {
    if (!m_enabled || !over || m_knob || !std::isfinite(point.x) || !std::isfinite(point.y))
        return false;
    m_pointer = touch;
    m_mouse = false;
    m_lastTouch = point;
    m_knob = new GmJoystickKnob(point, m_curveMode, m_curveExponent);
    return true;
}

bool GmJoystickArea::TouchMove(uint32_t touch, MathVec2 point, GmJoystickReport* report) {
    if (!m_knob || m_mouse || touch != m_pointer || !std::isfinite(point.x) || !std::isfinite(point.y))
        return false;
    const MathVec2 delta = {point.x - m_lastTouch.x, point.y - m_lastTouch.y};
    // Without this, points 115 and 130 after a press at 100 would add 15 + 30 instead of 15 + 15.
    m_lastTouch = point;
    return m_knob->Move(delta, report);
}

bool GmJoystickArea::TouchEnd(uint32_t touch) {
    if (!m_knob || m_mouse || touch != m_pointer)
        return false;
    Release();
    return true;
}
