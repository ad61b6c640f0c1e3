// The rich-text markup of display strings: line breaks, paragraphs, coloured,
// bold, underlined and struck-out spans, text-style changes, indented blocks,
// bulleted items, links, literal passages and pictures floating beside the
// text. CtlTextMl::Markup walks one string once and hands every run of plain
// text to a snippet function and every picture to a picture function, which
// draw, measure or collect; the walk itself draws nothing. Used by the
// markup-text control and the game's URL text.
//
// Markup errors never stop the walk: each is one log line at severity 2 (the
// line ends right after the first ">" of its context, so it shows the text
// up to the end of the offending tag). Not re-entrant: the tag stack and the
// current style are process-wide, so a snippet or picture function must not
// start another pass.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrMaterial.h"

#include <cstdint>

namespace CtlTextMl {

enum Tag : uint32_t {
    TAG_BR = 0,
    TAG_BRX = 1,
    TAG_IMG = 2,
    TAG_P = 3,
    TAG_QUOTE = 4,
    TAG_A = 5,
    TAG_B = 6,
    TAG_C = 7,
    TAG_FONT = 8,
    TAG_INDENT = 9,
    TAG_LI = 10,
    TAG_U = 11,
    TAG_S = 12,
    TAGS = 13,  // an unrecognised name
};
constexpr uint32_t TAG_FLAG_OPEN = 0x40000000;
constexpr uint32_t TAG_FLAG_CLOSE = 0x80000000;

enum TagParam : uint32_t {
    TAG_PARAM_HALIGN = 0,
    TAG_PARAM_ART_SIZE = 1,
    TAG_PARAM_CONSUME_V = 2,
    TAG_PARAM_FILE_ID = 3,
    TAG_PARAM_COLOR = 4,
    TAG_PARAM_SIZE = 5,
    TAG_PARAM_HOVER_COLOR = 6,
    TAG_PARAM_TEXT_FLOW = 7,
    TAG_PARAM_VIEW_POS = 8,
    TAG_PARAM_VIEW_SIZE = 9,
    TAG_PARAM_VALUE = 10,
    TAG_PARAM_TEXT = 11,
    TAG_PARAMS = 12,
};

enum HAlign : uint32_t {
    HALIGN_CENTER = 1,
    HALIGN_LEFT = 2,
    HALIGN_RIGHT = 3,
};

constexpr uint32_t TEXT_CHARS = 128;  // terminator included
// The most stacking tags open at once. Deeper opening tags are ignored (and
// logged once per pass), so a hostile text cannot make the walk quadratic
// or its memory grow with the nesting.
constexpr uint32_t MAX_TAG_DEPTH = 256;

struct TagParams {
    uint32_t specifiedParams;  // bit n: parameter n given
    MathVec2 artSize;
    uint32_t halign;
    uint32_t consumeV;
    uint32_t fileId;
    uint32_t textFlow;
    uint32_t color;  // ARGB
    MathVec2 size;
    uint32_t hoverColor;  // ARGB
    MathVec2 viewPos;
    MathVec2 viewSize;
    uint32_t value;
    char16_t text[TEXT_CHARS];

    bool Has(uint32_t param) const { return (specifiedParams >> param) & 1; }
};

// The style of a run of text.
struct MarkupState {
    int32_t anchorId;  // the enclosing link's id, -1 for a link without one
    uint32_t linkColor;
    uint32_t linkTextFlags;
    uint32_t hoverColor;
    uint32_t textColor;  // alpha 0: the text style's own colour
    uint32_t textFlags;
    int32_t textStyle;  // -1: the frame's text style
    uint32_t indentLevel;
    uint32_t inAnchor;  // 1 inside a link
    char16_t anchorText[TEXT_CHARS];
};

struct FloatRegion {
    uint32_t textFlow;
    float x0, y0, x1, y1;
};

// Lays out at most *count characters of text in rect from the pen on,
// wrapping at the rect's width; sets *count to the characters consumed
// (never more than given), moves the pen to where text continues and writes
// the extent of what it placed to bounds.
using SnippetFunc = void (*)(const MarkupState& state, const MathRect& rect, MathVec2* pen, MathRect* bounds,
                             uint32_t* count, const char16_t* text, void* ctl);
// Shows a picture with its left bottom corner at pos.
using ImageFunc = void (*)(const MarkupState& state, HGrMaterial material, MathVec2 pos, MathVec2 size,
                           MathVec2 artSize, MathVec2 viewPos, MathVec2 viewSize, void* ctl);

struct MarkupArgs {
    const MarkupState* baseState;
    float baseHeight;  // h0, the font height of the control's frame
    MathRect rect;
    MathRect* boundsOut;  // null allowed
    const char16_t* text;  // null does nothing
    const HGrMaterial* images;
    uint32_t imageCount;
    ImageFunc imageFunc;  // null: pictures and bullets place nothing
    SnippetFunc snippetFunc;
    void* ctl;
    // Whether this pass writes its markup errors. A control lays out one text
    // several times (drawing, measuring, placing links); it logs on the first
    // pass after the text was set only.
    bool logErrors = true;
};

void Markup(const MarkupArgs& args);

// The parameter series after a tag name; returns the position of the closing
// ">" or of the terminator.
const char16_t* ConvertParamSeries(const char16_t* text, TagParams* params, bool log = true);
// Returns the position after the value, or null (value 0xffffffff).
const char16_t* ConvertParamUnsigned(const char16_t* text, uint32_t* value, bool separatorWarning,
                                     bool log = true);
// Returns the position after the coordinate, or null.
const char16_t* ConvertParamCoordinateFloat(const char16_t* text, uint32_t count, float* values, bool log = true);

// How the picture of a file id is found. The default looks in the data
// archive and makes a material of a file that holds a picture; tests and
// tools may install their own (null restores the default).
enum PictureResult : uint32_t {
    PICTURE_OK = 0,
    PICTURE_MISSING = 1,      // not in the archive
    PICTURE_NOT_IMAGE = 2,    // present, but no picture
};
using PictureSourceFunc = PictureResult (*)(uint32_t fileId, HGrMaterial* material);
void SetPictureSource(PictureSourceFunc func);

}  // namespace CtlTextMl

// The bullet of list items: closes the previous bullet material; with a file
// name makes a new one. A null name only releases it.
void CtlTextMlSetBullet(const char16_t fileName[], MathVec2 artSize, MathVec2 viewPos, MathVec2 size,
                        MathVec2 offset);
// Installs a bullet material as it is (one reference passes to the bullet);
// for tests and callers that make the material themselves.
void CtlTextMlSetBulletMaterial(HGrMaterial material, MathVec2 artSize, MathVec2 viewPos, MathVec2 size,
                                MathVec2 offset);

// Decides which layout pass of a text logs its markup errors: the first after
// each text set.
class CtlTextMlLogGate {
public:
    void TextSet() { m_logged = false; }
    bool TakeLog() {
        const bool log = !m_logged;
        m_logged = true;
        return log;
    }

private:
    bool m_logged = false;
};
