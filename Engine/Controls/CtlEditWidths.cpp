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
        // The units before the first changed one keep their widths; from
        // the last start before it, a line of the rest lays out as the
        // whole does, so only that part is measured again.
        const size_t same = size_t(
            std::mismatch(text.begin(), text.begin() + std::min(text.size(), m_text.size()), m_text.begin()).first -
            text.begin());
        size_t from = same;
        while (from > 0 && !(m_starts[from - 1] >= 0))
            --from;
        from = from ? from - 1 : 0;
        m_text = text;
        Measure(uint32_t(from));
        return;
    }
    m_measured = false;
    m_key = key;
    if (text != m_text)
        m_text = text;
}

void CtlEditWidths::Measure(uint32_t from) {
    const uint32_t length = uint32_t(m_text.size());
    m_widths.resize(length);
    m_starts.resize(length);
    const uint32_t lookups = GrFontGetWaitingLookups();
    const CtlTextOptions opts = CtlTextOpts(FRAME_TEXT_SINGLE_LINE);
    if (from < length) {
        const float base = from ? m_starts[from] : 0.0f;
        FrameMeasureTextPens(m_key.frameId, m_text.c_str() + from, length - from, opts.words, m_widths.data() + from,
                             m_starts.data() + from);
        if (base != 0) {
            for (uint32_t i = from; i < length; ++i) {
                m_widths[i] += base;
                if (m_starts[i] >= 0)
                    m_starts[i] += base;
            }
        }
    }
    m_measured = true;
    // Glyphs still on their way: measured again at the next redraw, once
    // they may be in.
    m_complete = GrFontGetWaitingLookups() == lookups;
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
