// What an edit box keeps of its text's measures from one redraw to the next
// while neither the text nor the font it is measured in changes, so a
// redraw after a caret move, a selection change or a repaint of the frame
// lays the text out only to draw it: a single-line edit's pen positions
// (every prefix's width, measured in one pass, and the places a long line
// can be drawn from), a multi-line edit's lines (CtlEditMulti.h).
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
#include <vector>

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
    // Where drawing the text may begin when everything left of x (from the
    // text's start) is out of view: the index of a unit at or before the
    // first one reaching past x from which a line of the rest places every
    // unit where the whole line does, and that line's x (*startX). The
    // whole line begins at origin, which the drawing rounds to a multiple
    // of unit; so must origin + *startX, to the same pixels. 0 and 0 when
    // there is no such unit.
    uint32_t DrawFrom(float x, float origin, float unit, float* startX);
    // The widths of every prefix (as Prefix gives them) when they were
    // measured with every glyph at hand, so that a layout of the text in
    // the same style may take its fit from them; else null.
    const float* Exact() const;

private:
    // Measures the whole text.
    void Measure();
    // Measures the text from unit `from` on, a unit with a start (or 0);
    // the widths and starts before it are kept.
    void MeasureFrom(uint32_t from);
    // After a change of the text (measured, same key): measures again only
    // from the last start before the change to where the line lays out as
    // before; the rest of the pens move.
    void Update(const std::u16string& text);
    // How far past the change the line is measured looking for a unit that
    // lays out as before.
    static constexpr uint32_t kResyncWindow = 32;

    CtlEditMeasureKey m_key;
    std::u16string m_text;
    std::vector<float> m_widths;  // of every prefix: m_widths[i], the first i + 1 units
    std::vector<float> m_starts;  // FrameMeasureTextPens's starts
    bool m_measured = false;      // the vectors are m_text's
    bool m_complete = false;      // and were measured with every glyph at hand
};

// One single-line measure of the first count units of text in the frame's
// text style (no keeping).
float CtlEditMeasurePrefix(FrameId frameId, const std::u16string& text, uint32_t count);
