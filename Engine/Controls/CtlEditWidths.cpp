#include "Engine/Controls/CtlEditWidths.h"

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
    if (!(key == m_key)) {
        m_used = m_next = 0;
    } else if (text != m_text) {
        // A prefix's width depends on its own units only: those up to the
        // first changed unit keep theirs.
        const size_t same = size_t(
            std::mismatch(text.begin(), text.begin() + std::min(text.size(), m_text.size()), m_text.begin()).first -
            text.begin());
        uint32_t kept = 0;
        for (uint32_t i = 0; i < m_used; ++i) {
            if (m_index[i] <= same) {
                m_index[kept] = m_index[i];
                m_width[kept++] = m_width[i];
            }
        }
        m_used = kept;
        m_next = kept % kSlots;
    } else {
        return;
    }
    m_key = key;
    m_text = text;
}

float CtlEditWidths::Prefix(uint32_t count) {
    count = std::min(count, uint32_t(m_text.size()));
    if (!count)
        return 0;
    for (uint32_t i = 0; i < m_used; ++i)
        if (m_index[i] == count)
            return m_width[i];
    const uint32_t lookups = GrFontGetWaitingLookups();
    const float width = CtlEditMeasurePrefix(m_key.frameId, m_text, count);
    if (GrFontGetWaitingLookups() != lookups)
        return width;  // glyphs still on their way: measured again once they are in
    m_index[m_next] = count;
    m_width[m_next] = width;
    m_next = (m_next + 1) % kSlots;
    if (m_used < kSlots)
        ++m_used;
    return width;
}
