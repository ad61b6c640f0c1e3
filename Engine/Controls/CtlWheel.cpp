/*
 * Gathers signed deltas and pays out whole notches, keeping less than one notch in either
 * direction between calls.
 */
#include "Engine/Controls/CtlWheel.h"

#include <cmath>

WheelAccumulator::WheelAccumulator(float notch, uint8_t flags) : m_notch(std::fabs(notch)), m_flags(flags) {}

float WheelAccumulator::Add(float delta) {
    // A notch of 0 would keep the loops below from ending; the negated test also catches NaN.
    if (delta == 0 || !(m_notch > 0))
        return 0;
    if ((m_flags & RESET_ON_REVERSAL) && m_accumulated != 0 && ((m_accumulated < 0) != (delta < 0)))
        m_accumulated = 0;
    m_accumulated += delta;
    float result = 0;
    while (m_accumulated >= m_notch) {
        m_accumulated -= m_notch;
        result += m_notch;
    }
    while (m_accumulated <= -m_notch) {
        m_accumulated += m_notch;
        result -= m_notch;
    }
    return result;
}
