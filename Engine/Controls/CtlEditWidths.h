// What an edit box keeps of its text's measures from one redraw to the next
// while neither the text nor the font it is measured in changes, so a
// redraw after a caret move, a selection change or a repaint of the frame
// lays the text out only to draw it: a single-line edit's widths up to a
// few indices (its whole length, the caret, the selection's ends), a
// multi-line edit's lines (CtlEditMulti.h).
//
// A measure is kept only when it was made with every glyph at hand (no font
// range still on its way, GrFontGetWaitingLookups): the frame fonts' glyph
// advances, spacing and kerning depend on nothing else than the font, its
// size and the UI scale, which the key holds (FrameFontGetGeneration
// changes on any size, language or scale change). Game thread only.
#pragma once

#include "Engine/Frame/Frame.h"

#include <cstdint>
#include <string>

// What a measure of a frame's text depends on besides the text.
struct CtlEditMeasureKey {
    FrameId frameId = 0;
    uint32_t textStyle = 0;
    uint32_t font = 0;   // the text style's font style
    uint32_t flags = 0;  // and effect flags
    uint32_t generation = 0;
    float scale = 0;
    static CtlEditMeasureKey Of(FrameId frameId);
    bool operator==(const CtlEditMeasureKey&) const = default;
};

class CtlEditWidths {
public:
    // Starts a redraw: forgets the widths when the text or the frame's font
    // differ from those they were measured in.
    void Use(FrameId frameId, const std::u16string& text);
    // The width of the first count units of the text given to Use, as
    // FrameMeasureText lays it out on one line in the frame's text style.
    float Prefix(uint32_t count);

private:
    static constexpr uint32_t kSlots = 6;

    CtlEditMeasureKey m_key;
    std::u16string m_text;
    uint32_t m_index[kSlots] = {};
    float m_width[kSlots] = {};
    uint32_t m_used = 0, m_next = 0;
};

// One single-line measure of the first count units of text in the frame's
// text style (no keeping).
float CtlEditMeasurePrefix(FrameId frameId, const std::u16string& text, uint32_t count);
