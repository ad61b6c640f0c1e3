// Frame fonts: the table of font definitions the UI registers at start
// (font set by language x size step x font style), the choice among them by
// the current language, UI size and text size, one renderer font per font
// style created on first use and cached, and the scale factor by which the
// UI's text is enlarged. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Gr/Font/GrFont.h"

#include <cstdint>

// The character ranges every definition's glyph files cover, in order.
constexpr uint32_t FRAME_FONT_RANGES = 13;

struct FrameFontRange {
    uint32_t first;
    uint32_t last;  // inclusive
};

// A font definition (28 bytes in the table, stored by value).
struct FontData {
    uint32_t flags;      // text-effect flags ORed into every text drawn with it
    int32_t width;       // the renderer font's first extent (maximum glyph width)
    int32_t height;      // its nominal height in pixels; never 0 once registered
    uint32_t fileCount;  // 0: the renderer's built-in font
    uint32_t firstFile;  // in the file-name pool
    uint32_t firstRange;
    int32_t yOffset;  // pixels added to the first line's position
};
static_assert(sizeof(FontData) == 28);

void FrameFontRegister(uint32_t set, uint32_t sizeStep, uint32_t style, uint32_t flags,
                       const int32_t extents[2], uint32_t fileCount, const char16_t* const fileNames[],
                       const FrameFontRange ranges[], int32_t yOffset);
// The font of a style for the current settings, created when needed. Every
// output is optional; the handle is a new reference the caller closes, the
// height is in UI units.
void FrameFontGet(uint32_t style, HGrFont* font, float* height, uint32_t* flags, float* yOffset);
float FrameFontGetScale();
// The scale factor the fonts would have at that UI size step (with the
// current language and display scale).
float FrameFontGetScaleOfUiSize(int32_t uiSize);
void FrameFontSetDpiScale(float scale);
void FrameFontSetLanguage(uint32_t set);
void FrameFontSetUiSize(int32_t step);
int32_t FrameFontGetUiSize();
void FrameFontSetTextSize(int32_t step);
// The line height, in UI units, of the frame's text style.
float FrameGetFontHeight(FrameId frameId);
// The fonts' current scale factor (FrameFontGetScale).
float FrameGetFontScale();

// Closes every cached font.
void FrameFontFlush();
// Changes whenever the fonts are flushed (a size, language or scale change,
// a reset): widths measured before are stale once it has changed.
uint32_t FrameFontGetGeneration();
// Forgets every definition and setting (tests and shut-down).
void FrameFontReset();
// The size step chosen for the display scale.
int32_t FrameFontGetScaleBias();
// Installs the fonts' hooks into the frame system's geometry.
void FrameFontInstall();
