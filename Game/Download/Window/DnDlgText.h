// Text of the download windows, drawn with the program's built-in font
// (Latin-1; other characters show as "?"). Sizes above the font's own are
// drawn at whole multiples of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Download/Window/DnDlg.h"

// A 24-bit picture (blue, green, red) to draw into, clipped to clip.
struct DnSurface {
    uint8_t* bits;
    uint32_t width, height;
    DnRect clip;
};

// Blends an ARGB colour onto one pixel by its alpha scaled by coverage.
void DnBlendPixel(const DnSurface& surface, int32_t x, int32_t y, uint32_t argb, uint32_t coverage = 255);
// The channel blend: (c·a + d·(255 − a) + 128) / 255.
inline uint8_t DnBlend(uint32_t c, uint32_t a, uint32_t d) {
    return uint8_t((c * a + d * (255 - a) + 128) / 255);
}

// The line height and the pixel size multiple of a text-flag size.
uint32_t DnTextScale(uint32_t textFlags);
uint32_t DnTextLineHeight(uint32_t textFlags);
uint32_t DnTextWidth(const std::u16string& text, uint32_t textFlags);
// Draws text in rect (pixels) with its alignment, wrap, bold and underline.
void DnDrawText(const DnSurface& surface, const DnRect& rect, const std::u16string& text, uint32_t argb,
                uint32_t textFlags, int32_t offset = 0);
