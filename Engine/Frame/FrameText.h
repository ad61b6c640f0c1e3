// Frame text: the table of text styles (font style, effect flags, colour,
// markup tag), the layout of a text into lines inside a rectangle (word
// wrapping with the line-breaking rules of Chinese, Japanese and Korean,
// alignment, continuation of a text flow), one renderer text model per
// line, and decoding coded strings on behalf of frames. Game thread only.
#pragma once

#include "Base/Rtl/TArray.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Gr/Font/GrFont.h"
#include "Engine/Text/Text.h"

#include <cstdint>

// {u32 cookie, const char16_t* text}: the text is valid only during the message.
constexpr uint32_t FRAME_MSG_TEXT_DECODED = 58;
struct FrameTextDecodedRec {
    uint32_t cookie;
    const char16_t* text;
};

constexpr uint32_t FRAME_TEXT_STYLE_DEFAULT = 0xFFFFFFFF;  // the frame's own text style

struct FrameTextStyle {
    uint32_t font;   // font style of FrameFontGet
    uint32_t flags;  // renderer text flags
    uint32_t color;  // ARGB; alpha never 0 in a registered style
    const char16_t* tag;
};

// Layout options.
enum : uint32_t {
    FRAME_TEXT_CENTER = 0x1,
    FRAME_TEXT_RIGHT = 0x2,
    FRAME_TEXT_VCENTER = 0x4,
    FRAME_TEXT_BOTTOM = 0x8,
    FRAME_TEXT_SINGLE_LINE = 0x10,
};

// Layout record flags: which outputs (and the pen input) are present.
enum : uint32_t {
    FRAME_TEXT_PARAM_BOUNDS = 0x1,
    FRAME_TEXT_PARAM_CHARS = 0x2,
    FRAME_TEXT_PARAM_LINES = 0x4,
    FRAME_TEXT_PARAM_PEN = 0x8,
    FRAME_TEXT_PARAM_PENS = 0x10,
    FRAME_TEXT_PARAM_KNOWN_LINES = 0x20,
};

struct FrameTextLine {
    const char16_t* start;
    uint32_t charsDrawn;
    uint32_t charsConsumed;  // with the white space or line feed that ended it
    float x0, y0, x1, y1;
    float width = 0;  // of the characters drawn, as measured
};

struct FrameTextLayoutParams {
    uint32_t flags;
    float* bounds;                    // out: {x0, y0, x1, y1}, the union of the lines
    uint32_t* chars;                  // out: characters consumed in total
    TArray<FrameTextLine>* lineData;  // out: one record appended per line
    float* pen;                       // in and out: {x, y}, the continuation of a text flow
    // In, for a single-line layout: the text's pens, as FrameTextMeasurePens
    // gave them in the same style and flags for a line in which the text
    // begins at x = pensBase (a start it gave, or 0). The line's fit is
    // taken from them (GrFontMeasureFromPens) instead of measured.
    const float* pens = nullptr;
    float pensBase = 0;
    // In: the lines a layout of the same text in the same width, style and
    // flags gave (FRAME_TEXT_PARAM_LINES): the first knownLineCount lines
    // take their characters drawn and consumed and their width from them
    // instead of being fitted again.
    const FrameTextLine* knownLines = nullptr;
    uint32_t knownLineCount = 0;
};

// Installs the frames' text part (style word, decode cancelling) and the
// fonts' hooks; once, when the frame system starts.
void FrameTextInstall();
// Text in frame drawing (FrameAddTextModels, FrameMeasureText): the text
// laid out in the frame's text style, each page of each line a quad model
// drawn with the material the function gives for its font-sheet rectangle.
// Until a function is set, text is measured but adds no models. The id the
// function returns carries one reference (GrModelMaterialAdd), which the
// text drawing lets go of once the quad model holds its own.
using FrameTextSheetMaterialFunc = uint32_t (*)(CIGrSheetTexture* page);
void FrameTextSetSheetMaterialFunc(FrameTextSheetMaterialFunc func);
// Installed by FrameTextInstall.
void FrameTextInstallDrawing();

// A frame's text-style word (copied from its parent at creation).
void FrameSetTextStyle(FrameId frameId, uint32_t style);
uint32_t FrameGetTextStyle(FrameId frameId);

void FrameTextStyleRegister(uint32_t style, uint32_t font, uint32_t flags, uint32_t color,
                            const char16_t tag[]);
const FrameTextStyle& FrameTextStyleGet(uint32_t style);
// The first style whose tag equals the tag ignoring case, or -1.
int32_t FrameTextStyleFromTag(const char16_t tag[]);
void FrameTextStyleReset();

// Only the first present of 0x01, 0x08, 0x40 and 0x10 is kept.
uint32_t FrameTextExclusiveFlags(uint32_t flags);
// May a line break before p (text begins at start)?
bool FrameTextCanBreak(const char16_t* start, const char16_t* p);
bool FrameTextIsIdeographic(char16_t c);

// Lays the text out in rect {x0, y0, x1, y1} (y up). style
// FRAME_TEXT_STYLE_DEFAULT takes frameStyle; a colour with alpha 0 takes the
// style's. models, when given, receives one new text model per line (the
// caller closes them). At least one of params and models must be given.
void FrameTextLayout(uint32_t frameStyle, const char16_t text[], uint32_t length, const float rect[4],
                     uint32_t options, uint32_t style, uint32_t textFlags, uint32_t color,
                     FrameTextLayoutParams* params, TArray<HGrTextModel>* models);

// Pen positions along one line of text in the font of a text style
// (GrFontMeasurePens), style and textFlags taken as FrameTextLayout takes
// them: widths[i] is the width a one-line layout of the first i + 1 units
// measures; starts, when given, as GrFontMeasurePens gives them. base and
// everyStart as GrFontMeasurePens takes them.
void FrameTextMeasurePens(uint32_t frameStyle, const char16_t text[], uint32_t length, uint32_t style,
                          uint32_t textFlags, float base, bool everyStart, float widths[], float starts[]);
// GrFontShiftPens in the font of a text style.
void FrameTextShiftPens(uint32_t frameStyle, uint32_t style, uint32_t textFlags, float pens[], uint32_t count,
                        float from, float to);

// Decodes a coded string for a frame, which receives FRAME_MSG_TEXT_DECODED
// with the cookie; a newer request with the same cookie replaces an older.
void FrameDecodeText(FrameId frameId, TextCodedString coded, uint32_t cookie);
void FrameTextCancelDecodes(FrameId frameId);
uint32_t FrameTextPendingDecodes();
