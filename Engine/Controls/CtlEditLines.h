// The view of a multi-line edit box over its laid-out lines: which
// characters are on screen (a range of display-text indices rather than a
// pixel offset), the ranges the next line, page or cursor move adopts, the
// lines around the caret, the scroll bar's page, range and position, and the
// caret's up and down moves that keep to a remembered x. Rebuilt from the
// line layout at every paint; kept apart from drawing so it can be checked
// on its own. Game thread only.
#pragma once

#include "Engine/Controls/CtlWheel.h"

#include <cstdint>
#include <functional>
#include <vector>

// One laid-out line: its first character, its character count (a line feed
// that ends it included) and its rectangle's y values (the first line's top
// is 0, later lines lie below it, y growing upward).
struct CtlEditLine {
    uint32_t start;
    uint32_t count;
    float bottom;
    float top;
    // As the layout gave them: characters drawn and consumed, and the width
    // of those drawn (so that drawing the line needs no fitting).
    uint32_t drawn = 0;
    uint32_t consumed = 0;
    float width = 0;
};

struct CtlEditRange {
    uint32_t min;
    uint32_t max;
    bool operator==(const CtlEditRange&) const = default;
};

class CtlEditLines {
public:
    enum Move : uint32_t { LINE_BACK, LINE_FORWARD, PAGE_BACK, PAGE_FORWARD, CURSOR, MOVES };

    // Rebuilds the view: n counts the display text with its terminating zero
    // (its length plus one), height is the text rectangle's.
    void Update(const std::vector<CtlEditLine>& lines, uint32_t n, float height, uint32_t cursor);
    // Forgets the view (a new text).
    void Reset();

    // The view adopts a precomputed range; false when nothing changed (or
    // the text is empty).
    bool MoveView(Move move);
    // A line asked for by the scroll bar, taken at the next update (a line
    // past the last possible first line shows the last page).
    void RequestFirstLine(int32_t line) { m_requested = line; }
    // One line per wheel message with at least a whole notch gathered:
    // forward for a negative delta.
    bool Wheel(float delta);

    // Up and Down: the cursor on the line above or below at the remembered
    // x; fit(start, count, x) tells how many of the count characters from
    // start fit within x. Returns the new cursor, or the old one when the
    // key does nothing. The view follows a cursor that leaves it.
    using FitFunc = std::function<uint32_t(uint32_t start, uint32_t count, float x)>;
    uint32_t LineDown(uint32_t cursor, const FitFunc& fit);
    uint32_t LineUp(uint32_t cursor, const FitFunc& fit);
    // After a key that moved the cursor: a cursor outside the view brings
    // the line-forward range when that holds it, else the cursor range.
    void Follow(uint32_t cursor);

    float RememberedX() const { return m_rememberedX; }
    void SetRememberedX(float x) { m_rememberedX = x; }

    CtlEditRange Displayed() const { return m_displayed; }
    CtlEditRange Range(Move move) const { return m_ranges[move]; }
    CtlEditRange CurrentLine() const { return m_current; }
    CtlEditRange PreviousLine() const { return m_previous; }
    CtlEditRange NextLine() const { return m_next; }
    // Lines on screen: [FirstLine, EndLine); the index of the current line.
    uint32_t FirstLine() const { return m_first; }
    uint32_t EndLine() const { return m_end; }
    uint32_t CurrentLineIndex() const { return m_currentIndex; }
    // What the scroll bar shows.
    uint32_t ScrollPage() const { return m_scrollPage; }
    uint32_t ScrollRangeMax() const { return m_scrollMax; }
    uint32_t ScrollPos() const { return m_scrollPos; }

private:
    bool Holds(const CtlEditRange& range, uint32_t cursor) const {
        return cursor >= range.min && cursor <= range.max;
    }

    CtlEditRange m_displayed = {0, 0};
    CtlEditRange m_ranges[MOVES] = {};
    CtlEditRange m_current = {0, 0}, m_previous = {0, 0}, m_next = {0, 0};
    uint32_t m_textCount = 0;  // n of the last update
    uint32_t m_first = 0, m_end = 0, m_currentIndex = 0;
    uint32_t m_scrollPage = 0, m_scrollMax = 0, m_scrollPos = 0;
    int32_t m_requested = -1;
    float m_rememberedX = 0;
    WheelAccumulator m_wheel{WheelAccumulator::NOTCH, WheelAccumulator::RESET_ON_REVERSAL};
};
