// What a multi-line edit box measures of its text: the lines its display
// text wraps into within the text rectangle's width (the first line's top
// at 0, later lines below it), and how many characters of a line fit left
// of a point. The edit box's view (CtlEditLines) works on these lines.
// Game thread only.
#pragma once

#include "Engine/Controls/CtlEditLines.h"
#include "Engine/Controls/CtlEditWidths.h"
#include "Engine/Frame/Frame.h"

#include <cstdint>
#include <string>
#include <vector>

// The lines of the text laid out in {x0, -infinity, x1, 0} in the frame's
// text style.
std::vector<CtlEditLine> CtlEditLayoutLines(FrameId frameId, const std::u16string& text, float x0, float x1);
// The lines of CtlEditLayoutLines kept while the text, the rectangle's
// sides and the font are unchanged (see CtlEditWidths.h).
class CtlEditLineLayout {
public:
    const std::vector<CtlEditLine>& Get(FrameId frameId, const std::u16string& text, float x0, float x1);

private:
    CtlEditMeasureKey m_key;
    std::u16string m_text;
    float m_x0 = 0, m_x1 = 0;
    bool m_kept = false;
    std::vector<CtlEditLine> m_lines;
};
// The width of count characters of the text from start, on one line.
float CtlEditMeasure(FrameId frameId, const std::u16string& text, uint32_t start, uint32_t count);
// CtlEditMeasure of the last characters asked for kept while they and the
// font are unchanged (the caret's place on its line from one redraw to the
// next).
class CtlEditMeasureMemo {
public:
    float Get(FrameId frameId, const std::u16string& text, uint32_t start, uint32_t count);

private:
    CtlEditMeasureKey m_key;
    std::u16string m_chars;
    float m_width = 0;
    bool m_kept = false;
};
// How many of the count characters from start fit within x (round: the
// nearer character boundary instead of the last one left of x). With
// wholeLine, the count is a whole laid-out line's and the character that
// ended it (a line feed, or the blank a wrap broke at) never counts, so a
// caret placed by it stays on the line.
uint32_t CtlEditFitChars(FrameId frameId, const std::u16string& text, uint32_t start, uint32_t count, float x,
                         bool round, bool wholeLine);
