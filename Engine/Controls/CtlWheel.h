// Turns mouse-wheel deltas into whole notches (120 a notch for every user):
// the remainder waits for the next delta, and with the reset flag a change
// of direction drops what had gathered. Used by the scroll view, the edit
// boxes and the lists.
#pragma once

#include <cstdint>

class WheelAccumulator {
public:
    enum : uint8_t { RESET_ON_REVERSAL = 0x1 };
    static constexpr float NOTCH = 120.0f;

    explicit WheelAccumulator(float notch = NOTCH, uint8_t flags = RESET_ON_REVERSAL);
    // A signed whole multiple of the notch (0 while less than one gathered).
    float Add(float delta);
    float Pending() const { return m_accumulated; }

private:
    float m_accumulated = 0;
    float m_notch;
    uint8_t m_flags;
};
