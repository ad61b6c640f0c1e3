// What a multi-line edit box measures of its text (see CtlEditMulti.h).
#include "Engine/Controls/CtlEditMulti.h"

#include "Engine/Controls/Ctl.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Font/GrFont.h"

#include <algorithm>

namespace {

// Far enough down for any text: the layout rectangle has no bottom.
constexpr float kNoBottom = -1e9f;

}  // namespace

std::vector<CtlEditLine> CtlEditLayoutLines(FrameId frameId, const std::u16string& text, float x0, float x1) {
    std::vector<CtlEditLine> lines;
    if (text.empty())
        return lines;
    TArray<FrameTextLine> data{64};
    struct FrameTextLayout layout = {};  // (a function of the text module shares the name)
    layout.flags = FRAME_TEXT_LAYOUT_LINES;
    layout.lines = &data;
    const CtlTextOptions opts = CtlTextOpts(0);
    FrameMeasureText(frameId, text.c_str(), uint32_t(text.size()), {x0, kNoBottom, std::max(x0, x1), 0}, opts.words,
                     &layout);
    lines.reserve(data.Count());
    uint32_t start = 0;
    for (const FrameTextLine& line : data) {
        // Lines follow one another: each starts where the one before ended,
        // whatever the layout reports, so the counts always add up.
        const uint32_t count = std::min<uint32_t>(line.charsConsumed, uint32_t(text.size()) - start);
        lines.push_back({start, count, line.y0, line.y1, line.charsDrawn, line.charsConsumed, line.width});
        start += count;
    }
    if (start < text.size() && !lines.empty())
        lines.back().count += uint32_t(text.size()) - start;
    return lines;
}

const std::vector<CtlEditLine>& CtlEditLineLayout::Get(FrameId frameId, const std::u16string& text, float x0,
                                                       float x1) {
    const CtlEditMeasureKey key = CtlEditMeasureKey::Of(frameId);
    if (m_kept && key == m_key && x0 == m_x0 && x1 == m_x1 && text == m_text)
        return m_lines;
    const uint32_t lookups = GrFontGetWaitingLookups();
    m_lines = CtlEditLayoutLines(frameId, text, x0, x1);
    // Glyphs still on their way: laid out again once they are in.
    m_kept = GrFontGetWaitingLookups() == lookups;
    m_key = key;
    m_text = text;
    m_x0 = x0;
    m_x1 = x1;
    return m_lines;
}

float CtlEditMeasure(FrameId frameId, const std::u16string& text, uint32_t start, uint32_t count) {
    if (!count || start >= text.size())
        return 0;
    count = std::min<uint32_t>(count, uint32_t(text.size()) - start);
    const CtlTextOptions opts = CtlTextOpts(FRAME_TEXT_SINGLE_LINE);
    return FrameMeasureText(frameId, text.c_str() + start, count, {0, 0, 1e6f, 1e6f}, opts.words, nullptr).x;
}

float CtlEditMeasureMemo::Get(FrameId frameId, const std::u16string& text, uint32_t start, uint32_t count) {
    if (!count || start >= text.size())
        return 0;
    count = std::min<uint32_t>(count, uint32_t(text.size()) - start);
    const CtlEditMeasureKey key = CtlEditMeasureKey::Of(frameId);
    if (m_kept && key == m_key && text.compare(start, count, m_chars) == 0)
        return m_width;
    const uint32_t lookups = GrFontGetWaitingLookups();
    m_width = CtlEditMeasure(frameId, text, start, count);
    // Glyphs still on their way: measured again once they are in.
    m_kept = GrFontGetWaitingLookups() == lookups;
    m_key = key;
    m_chars.assign(text, start, count);
    return m_width;
}

uint32_t CtlEditFitChars(FrameId frameId, const std::u16string& text, uint32_t start, uint32_t count, float x,
                         bool round, bool wholeLine) {
    if (start >= text.size() || x <= 0)
        return 0;
    count = std::min<uint32_t>(count, uint32_t(text.size()) - start);
    if (wholeLine && count && (start + count < text.size() || text[start + count - 1] == u'\n'))
        --count;  // the character that ended the line
    uint32_t low = 0, high = count;
    while (low < high) {
        const uint32_t mid = (low + high + 1) / 2;
        if (CtlEditMeasure(frameId, text, start, mid) <= x)
            low = mid;
        else
            high = mid - 1;
    }
    if (round && low < count) {
        const float left = CtlEditMeasure(frameId, text, start, low);
        const float right = CtlEditMeasure(frameId, text, start, low + 1);
        if (right - x < x - left)
            ++low;
    }
    return low;
}
