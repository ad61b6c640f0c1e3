// The view of a multi-line edit box (see CtlEditLines.h).
#include "Engine/Controls/CtlEditLines.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>

// All ranges become equal to the displayed one, so MoveView changes nothing until the next Update.
void CtlEditLines::Reset() {
    m_displayed = {0, 0};
    for (CtlEditRange& range : m_ranges)
        range = {0, 0};
    m_current = m_previous = m_next = {0, 0};
    m_first = m_end = m_currentIndex = 0;
    m_requested = -1;
    m_rememberedX = 0;
}

// Works out the first visible line, then from it the visible range, the range each move would
// adopt and the lines around the caret. The moves only store a range; the next call here turns its
// min back into a whole first line.
void CtlEditLines::Update(const std::vector<CtlEditLine>& lines, uint32_t n, float height, uint32_t cursor) {
    const uint32_t g = uint32_t(lines.size());
    // One past the last line gives the end of the text, so s(t) is valid when the view reaches the
    // last line.
    auto s = [&](uint32_t k) { return k < g ? lines[k].start : (g ? lines[g - 1].start + lines[g - 1].count : 0); };
    auto c = [&](uint32_t k) { return lines[k].count; };
    auto top = [&](uint32_t k) { return lines[std::min(k, g - 1)].top; };
    auto bottom = [&](uint32_t k) { return lines[std::min(k, g - 1)].bottom; };
    m_textCount = n;
    const float textHeight = g ? top(0) - bottom(g - 1) : 0;

    if (height >= textHeight) {
        // Everything fits.
        m_scrollPage = g;
        m_scrollMax = std::max(g, 1u) - 1;
        m_scrollPos = 0;
        m_displayed = {0, n};
        for (CtlEditRange& range : m_ranges)
            range = {0, n};
        m_first = 0;
        m_end = g;
        m_requested = -1;
    } else {
        // The last page: the lines from the last possible first line F on.
        uint32_t o = g - 1, taken = 0;
        while (o > 0 && height > top(o - 1) - top(g - 1)) {
            taken += c(o);
            --o;
        }
        const uint32_t lastFirst = std::min(g - 1, o + 1);
        const uint32_t lastStart = n - taken;
        m_scrollPage = 1;
        m_scrollMax = lastFirst;

        uint32_t i0 = g, m = 0;
        if (m_requested >= 0) {
            i0 = std::min(uint32_t(m_requested), g);
            m_requested = -1;
        } else {
            for (uint32_t k = 0; k < g; ++k) {
                if (s(k) + c(k) > m_displayed.min) {
                    i0 = k;
                    break;
                }
            }
        }
        m = std::min(s(i0), n);
        if (lastStart < m) {
            m = lastStart;
            i0 = lastFirst;
        }
        m_displayed.min = m;
        m_scrollPos = i0;

        uint32_t t = i0;
        // Only lines that fit whole count as visible. A first line taller than the view leaves t
        // at i0 and an empty range.
        while (t < g && top(i0) - bottom(t) <= height)
            ++t;
        const uint32_t bigM = s(t);
        m_displayed.max = bigM;
        m_first = i0;
        m_end = t;

        // Moves that are not possible keep the displayed range, which MoveView reports as no
        // change. CURSOR is set further down, from the line that holds the caret.
        for (uint32_t move = LINE_BACK; move < CURSOR; ++move)
            m_ranges[move] = {m, bigM};
        if (i0 > 0 && i0 < g) {
            ASSERTMSG(t > 0, "displayedLinesTerm");
            // The min is one past the start of the line above, which is enough for the next update
            // to find that line.
            m_ranges[LINE_BACK] = {m - c(i0 - 1) + 1, bigM - c(t - 1)};
            CtlEditRange back = {m + 1, m};
            for (uint32_t j = i0; j-- > 0;) {
                if (bottom(j) - bottom(i0) > height)
                    break;
                back.min -= c(j);
            }
            m_ranges[PAGE_BACK] = back;
        }
        if (t < g)
            m_ranges[LINE_FORWARD] = {m + c(i0) + 1, bigM + c(t)};
        // A page forward starts the view at the first line below it.
        if (g && t < g - 1)
            m_ranges[PAGE_FORWARD] = {bigM + 1, bigM + 1};
        for (uint32_t k = 0; k < g; ++k) {
            if (cursor >= s(k) && cursor < s(k) + c(k)) {
                CtlEditRange range = {s(k), s(k) + c(k)};
                // Adds a line on both sides at a time, keeping the caret's line in the middle.
                // With lines of height 10 and height 35, one line each side makes 30 and fits; two
                // would make 50.
                for (uint32_t u = 1; u <= k && k + u < g && top(k - u) - bottom(k + u) <= height; ++u) {
                    range.min -= c(k - u);
                    range.max += c(k + u);
                }
                m_ranges[CURSOR] = range;
                break;
            }
        }
    }

    // The lines around the caret.
    if (!g || m_end <= m_first) {
        m_currentIndex = std::min(m_first, g ? g - 1 : 0);
        if (!g) {
            m_current = m_previous = m_next = {0, 0};
            return;
        }
    } else {
        // Stands when the caret is on none of the visible lines: the last visible line then counts
        // as current.
        m_currentIndex = m_end - 1;
        for (uint32_t k = m_first; k < m_end; ++k) {
            if (cursor >= s(k) && cursor < s(k) + c(k)) {
                m_currentIndex = k;
                break;
            }
        }
    }
    const uint32_t k = m_currentIndex;
    m_current = {s(k), s(k) + c(k)};
    // The max stops one short of the current line's start, so LineUp can land on the last
    // character above but not on the current line. A neighbour equal to m_current means there is
    // none.
    m_previous = k > 0 ? CtlEditRange{s(k - 1), s(k) - 1} : m_current;
    m_next = k + 1 < g ? CtlEditRange{s(k) + c(k), s(k) + c(k) + c(k + 1)} : m_current;
}

bool CtlEditLines::MoveView(Move move) {
    // A count of 1 is the terminating zero alone.
    if (m_textCount <= 1)
        return false;
    const CtlEditRange range = m_ranges[move];
    if (range == m_displayed)
        return false;
    m_displayed = range;
    return true;
}

bool CtlEditLines::Wheel(float delta) {
    const float notches = m_wheel.Add(delta);
    if (notches == 0)
        return false;
    return MoveView(notches < 0 ? LINE_FORWARD : LINE_BACK);
}

void CtlEditLines::Follow(uint32_t cursor) {
    if (cursor >= m_displayed.min && cursor <= m_displayed.max)
        return;
    // The line-forward range is tried first because it shifts the view by a single line.
    m_displayed = Holds(m_ranges[LINE_FORWARD], cursor) ? m_ranges[LINE_FORWARD] : m_ranges[CURSOR];
}

uint32_t CtlEditLines::LineDown(uint32_t cursor, const FitFunc& fit) {
    // On the last line m_next is that line itself, so Down still moves within it until the cursor
    // reaches the end of the text.
    if (m_next == m_current && cursor + 1 >= m_textCount)
        return cursor;
    const uint32_t count = m_next.max - m_next.min;
    cursor = m_next.min + std::min(fit(m_next.min, count, m_rememberedX), count);
    // The displayed max is the start of the first line below the view: a
    // cursor moved down onto it is below the view, or Down at the left edge
    // would stay on that line for ever.
    const bool below = cursor > m_displayed.max || (cursor == m_displayed.max && cursor + 1 < m_textCount &&
                                                     m_next.min == m_displayed.max);
    if (cursor < m_displayed.min || below)
        m_displayed = Holds(m_ranges[LINE_FORWARD], cursor) ? m_ranges[LINE_FORWARD] : m_ranges[CURSOR];
    return cursor;
}

uint32_t CtlEditLines::LineUp(uint32_t cursor, const FitFunc& fit) {
    if (m_previous == m_current && cursor == 0)
        return cursor;
    const uint32_t count = m_previous.max - m_previous.min;
    // The fit result is capped at the count, so the cursor cannot pass the end of the range.
    cursor = m_previous.min + std::min(fit(m_previous.min, count, m_rememberedX), count);
    if (cursor < m_displayed.min || cursor > m_displayed.max)
        m_displayed = Holds(m_ranges[LINE_BACK], cursor) ? m_ranges[LINE_BACK] : m_ranges[CURSOR];
    return cursor;
}
