// Text of the download windows, drawn with fonts made per line height from
// the program's own glyphs (DnDlgFont.h): a text flag's size is a line
// height in design units, drawn at the surface's scale (Latin-1; other
// characters show as "?").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Download/Window/DnDlg.h"

// A 24-bit picture (blue, green, red) to draw into, clipped to clip; text
// is drawn textScale times its design size (the window's pixels per design
// unit).
struct DnSurface {
    uint8_t* bits;
    uint32_t width, height;
    DnRect clip;
    float textScale = 1;
};

// Blends an ARGB colour onto one pixel by its alpha scaled by coverage.
void DnBlendPixel(const DnSurface& surface, int32_t x, int32_t y, uint32_t argb, uint32_t coverage = 255);
// The channel blend: (c·a + d·(255 − a) + 128) / 255.
inline uint8_t DnBlend(uint32_t c, uint32_t a, uint32_t d) {
    return uint8_t((c * a + d * (255 - a) + 128) / 255);
}

// The line height of a text-flag size in design units.
uint32_t DnTextDesignHeight(uint32_t textFlags);
// The line height and a line's width in pixels at the scale.
uint32_t DnTextLineHeight(uint32_t textFlags, float scale = 1);
uint32_t DnTextWidth(const std::u16string& text, uint32_t textFlags, float scale = 1);
// The lines DnDrawText makes of text in a rectangle width wide (the text
// itself without DN_TEXT_WRAP): wrapped text breaks at line feeds and at
// the last blank that fits; a word wider than the rectangle (a long path)
// breaks after its last path separator, else after its last character
// that fits.
std::vector<std::u16string> DnTextLines(const std::u16string& text, uint32_t width, uint32_t textFlags,
                                        float scale = 1);
uint32_t DnTextLineCount(const std::u16string& text, uint32_t width, uint32_t textFlags, float scale = 1);
// Draws text in rect (pixels) with its alignment, wrap, bold and underline,
// clipped to rect; wrapped lines that start inside it are drawn whole.
void DnDrawText(const DnSurface& surface, const DnRect& rect, const std::u16string& text, uint32_t argb,
                uint32_t textFlags, int32_t offset = 0);
