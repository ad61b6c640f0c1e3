#include "Engine/Controls/CtlEditWidths.h"

#include "Base/Rtl/Math.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Font/GrFont.h"

#include <algorithm>

float CtlEditMeasurePrefix(FrameId frameId, const std::u16string& text, uint32_t count) {
    if (!count)
        return 0;
    const MathRect rect = {0, 0, 1e6f, 1e6f};
    const CtlTextOptions opts = CtlTextOpts(FRAME_TEXT_SINGLE_LINE);
    return FrameMeasureText(frameId, text.c_str(), count, rect, opts.words, nullptr).x;
}

CtlEditMeasureKey CtlEditMeasureKey::Of(FrameId frameId) {
    CtlEditMeasureKey key;
    key.frameId = frameId;
    key.textStyle = FrameGetTextStyle(frameId);
    const FrameTextStyle& style = FrameTextStyleGet(key.textStyle);
    key.font = style.font;
    key.flags = style.flags;
    key.generation = FrameFontGetGeneration();
    key.scale = FrameGetUiScale();
    return key;
}

void CtlEditWidths::Use(FrameId frameId, const std::u16string& text) {
    const CtlEditMeasureKey key = CtlEditMeasureKey::Of(frameId);
    if (key == m_key && m_complete && text == m_text)
        return;
    if (key == m_key && m_complete && m_measured) {
        Update(text);
        return;
    }
    m_measured = false;
    m_key = key;
    if (text != m_text)
        m_text = text;
}

void CtlEditWidths::Update(const std::u16string& text) {
    const uint32_t oldLength = uint32_t(m_text.size()), newLength = uint32_t(text.size());
    const uint32_t shorter = std::min(oldLength, newLength);
    // The units before the first changed one keep their pens; from the
    // last start before it, a line of the rest lays out as the whole does,
    // so the measure begins there.
    const uint32_t same =
        uint32_t(std::mismatch(text.begin(), text.begin() + shorter, m_text.begin()).first - text.begin());
    uint32_t from = same;
    while (from > 0 && !(m_starts[from - 1] >= 0))
        --from;
    from = from ? from - 1 : 0;
    // The units after the last changed one are those of the old text; once
    // the new line reaches a unit of them with a start where the old line
    // had one too, the rest lays out as it did, moved by the difference of
    // the two starts, and is not measured again.
    uint32_t tail = 0;
    while (tail < shorter - same && text[newLength - 1 - tail] == m_text[oldLength - 1 - tail])
        ++tail;
    const uint32_t tailStart = newLength - tail;
    const uint32_t limit = std::min(newLength, std::max(tailStart, from) + kResyncWindow);
    const float base = from ? m_starts[from] : 0.0f;
    m_text = text;
    // The new pens of [from, measured) go to widths and starts (indices
    // less from), measured in pieces up to each unit that had a start in
    // the old line, until the new line has one there too.
    std::vector<float> widths(limit - from), starts(limit - from);
    const uint32_t lookups = GrFontGetWaitingLookups();
    const CtlTextOptions opts = CtlTextOpts(FRAME_TEXT_SINGLE_LINE);
    uint32_t measured = from;
    auto measureTo = [&](uint32_t end) {
        uint32_t at = measured;  // from the last new start before the end of what is known
        while (at > from && !(starts[at - 1 - from] >= 0))
            --at;
        at = at > from ? at - 1 : from;
        FrameMeasureTextPens(m_key.frameId, text.c_str() + at, end - at, opts.words, at > from ? starts[at - from] : base,
                             true, widths.data() + (at - from), starts.data() + (at - from));
        measured = end;
    };
    uint32_t resync = newLength;
    for (uint32_t k = std::max(tailStart, from); k < limit; ++k) {
        if (!(m_starts[k + oldLength - newLength] >= 0))
            continue;
        measureTo(k + 1);
        if (starts[k - from] >= 0) {
            resync = k;
            break;
        }
    }
    if (resync == newLength && measured < limit)
        measureTo(limit);
    if (resync < newLength) {
        // The old pens from the resynchronising unit on move to their new
        // index (the vectors grow first, shrink last), then by the change.
        const uint32_t oldResync = resync + oldLength - newLength;
        const float oldStart = m_starts[oldResync];
        if (newLength > oldLength) {
            m_widths.resize(newLength);
            m_starts.resize(newLength);
            std::copy_backward(m_widths.begin() + oldResync, m_widths.begin() + oldLength, m_widths.end());
            std::copy_backward(m_starts.begin() + oldResync, m_starts.begin() + oldLength, m_starts.end());
        } else if (newLength < oldLength) {
            std::copy(m_widths.begin() + oldResync, m_widths.end(), m_widths.begin() + resync);
            std::copy(m_starts.begin() + oldResync, m_starts.end(), m_starts.begin() + resync);
            m_widths.resize(newLength);
            m_starts.resize(newLength);
        }
        FrameShiftTextPens(m_key.frameId, opts.words, m_widths.data() + resync, newLength - resync, oldStart,
                           starts[resync - from]);
        FrameShiftTextPens(m_key.frameId, opts.words, m_starts.data() + resync, newLength - resync, oldStart,
                           starts[resync - from]);
        std::copy(widths.begin(), widths.begin() + (resync - from), m_widths.begin() + from);
        std::copy(starts.begin(), starts.begin() + (resync - from), m_starts.begin() + from);
    } else {
        m_widths.resize(newLength);
        m_starts.resize(newLength);
        std::copy(widths.begin(), widths.end(), m_widths.begin() + from);
        std::copy(starts.begin(), starts.end(), m_starts.begin() + from);
        if (limit < newLength) {
            // No resynchronising unit near the change: the rest is measured
            // from the last start of the part just measured.
            uint32_t at = limit;
            while (at > from && !(m_starts[at - 1] >= 0))
                --at;
            at = at > from ? at - 1 : from;
            MeasureFrom(at);
        }
    }
    m_measured = true;
    m_complete = GrFontGetWaitingLookups() == lookups && m_complete;
}

void CtlEditWidths::Measure() {
    m_widths.resize(m_text.size());
    m_starts.resize(m_text.size());
    const uint32_t lookups = GrFontGetWaitingLookups();
    MeasureFrom(0);
    m_measured = true;
    // Glyphs still on their way: measured again at the next redraw, once
    // they may be in.
    m_complete = GrFontGetWaitingLookups() == lookups;
}

void CtlEditWidths::MeasureFrom(uint32_t from) {
    const uint32_t length = uint32_t(m_text.size());
    if (from >= length)
        return;
    const CtlTextOptions opts = CtlTextOpts(FRAME_TEXT_SINGLE_LINE);
    const float base = from ? m_starts[from] : 0.0f;
    FrameMeasureTextPens(m_key.frameId, m_text.c_str() + from, length - from, opts.words, base, false,
                         m_widths.data() + from, m_starts.data() + from);
}

float CtlEditWidths::Prefix(uint32_t count) {
    count = std::min(count, uint32_t(m_text.size()));
    if (!count)
        return 0;
    if (!m_measured)
        Measure();
    return m_widths[count - 1];
}

uint32_t CtlEditWidths::DrawFrom(float x, float origin, float unit, float* startX) {
    *startX = 0;
    if (m_text.empty() || !(x > 0) || !(unit > 0))
        return 0;
    if (!m_measured)
        Measure();
    const float snapped = MathRound(origin / unit) * unit;
    // Widths never shrink as units are added: the first unit reaching past x.
    uint32_t index = uint32_t(std::upper_bound(m_widths.begin(), m_widths.end(), x) - m_widths.begin());
    for (index = std::min(index, uint32_t(m_text.size() - 1)); index > 0; --index) {
        const float start = m_starts[index];
        if (start >= 0 && MathRound((origin + start) / unit) * unit == snapped + start) {
            *startX = start;
            return index;
        }
    }
    return 0;
}

const float* CtlEditWidths::Exact() const {
    return m_measured && m_complete && !m_widths.empty() ? m_widths.data() : nullptr;
}
