/*
 * Breaks text into lines that fit a rectangle, places them by the alignment options and hands back
 * what the caller asked for: line records, bounds, consumed count, moved pen or text models. A
 * layout resolves its style into a font handle, height and flags, fits the lines, and then places
 * them, because vertical placement needs the line count. Styles live in one table shared by the
 * whole process, filled by registration and read by index or tag. A font handle got while
 * resolving a style is closed by the function that asked for it, after its last use.
 */
#include "Engine/Frame/FrameText.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Math.h"
#include "Base/Rtl/Str.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameRect.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Characters that may not begin a line, and that may not end one (sorted).
const char16_t kNoBegin[] = {
    0x0021, 0x0022, 0x0025, 0x0027, 0x0029, 0x002C, 0x002E, 0x003A, 0x003B, 0x003F, 0x005D, 0x007D,
    0x00B0, 0x00B7, 0x2013, 0x2014, 0x2019, 0x201D, 0x2022, 0x2025, 0x2026, 0x2027, 0x2032, 0x2033,
    0x3001, 0x3002, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x301E, 0x3041, 0x3043, 0x3045,
    0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30FB, 0x30FC, 0xFF01, 0xFF05, 0xFF09, 0xFF0C, 0xFF0E,
    0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF61, 0xFF64, 0xFF70, 0xFF9E, 0xFF9F, 0xFFE0,
};
const char16_t kNoEnd[] = {
    0x0028, 0x005B, 0x005C, 0x007B, 0x00A5, 0x2018, 0x2019, 0x201C, 0x2035, 0x3008, 0x300A, 0x300C,
    0x300E, 0x3010, 0x3014, 0x301D, 0xFF04, 0xFF08, 0xFF3B, 0xFF5B, 0xFFE1, 0xFFE5, 0xFFE6,
};
// Catches an entry added or lost by accident. The order is not checked here, so a new character
// must be put in its sorted place by hand.
static_assert(sizeof(kNoBegin) / sizeof(kNoBegin[0]) == 71 && sizeof(kNoEnd) / sizeof(kNoEnd[0]) == 23);

template <size_t N>
bool InTable(const char16_t (&table)[N], char16_t c) {
    // A binary search: an entry out of ascending order could make it miss characters that are in
    // the table.
    return std::binary_search(table, table + N, c);
}

// Indexed by style id. Growing it can move the entries, so a reference from FrameTextStyleGet must
// not be held across a registration or a reset.
std::vector<FrameTextStyle> s_styles;
// Answers lookups while the table is empty and fills the ids skipped when it grows. With no tag it
// cannot be found by tag.
const FrameTextStyle kDefaultStyle = {0, 0, 0xFFFFFFFF, nullptr};

// One line as fitted, not yet placed. The start points into the caller's text; drawn counts the
// characters shown, while consumed also counts white space or a line feed that is passed over.
struct FittedLine {
    const char16_t* start;
    uint32_t drawn;
    uint32_t consumed;
    float width;
};

// Fits one line of the remaining text into width (less the indent). A
// single line whose pens the caller knows takes its fit from them.
FittedLine FitLine(const char16_t* cursor, uint32_t remaining, float width, float indent, uint32_t options,
                   HGrFont font, float height, uint32_t flags, const FrameTextLayoutParams* known = nullptr) {
    FittedLine line = {cursor, 0, 0, 0.0f};
    uint32_t fit = 0;
    float fitWidth = 0;
    // An indent beyond the width leaves a limit of 0 rather than a negative one.
    const float limit = std::max(0.0f, width - indent);
    const bool fromPens = known && (options & FRAME_TEXT_SINGLE_LINE) &&
                          GrFontMeasureFromPens(font, cursor, remaining, known->pens, known->pensBase, limit,
                                                height, &fit, &fitWidth);
    // Also reached when measuring from the pens reports failure, so pens are a shortcut and not a
    // requirement.
    if (!fromPens)
        GrFontMeasure(font, cursor, remaining, limit, height, flags, &fit, &fitWidth);
    // No search for a line feed or a break here, so the cut may fall inside a word.
    if (options & FRAME_TEXT_SINGLE_LINE) {
        line.drawn = line.consumed = fit;
        line.width = fitWidth;
        return line;
    }
    uint32_t e = 0;
    while (e < fit && cursor[e] != u'\n')
        ++e;
    // Zero stands for the end of the text, which also keeps the read inside the remaining
    // characters.
    const char16_t atE = e < remaining ? cursor[e] : 0;
    // A line feed ends the line and is consumed; so does the text's end.
    if (e < fit || !atE || fit >= remaining) {
        // For "ab\ncd" in a wide box e stops at 2: two characters are drawn and three consumed, so
        // the next line starts at "cd".
        line.drawn = e;
        line.consumed = e + (atE == u'\n' ? 1 : 0);
        line.width = fitWidth;
        // The fitted width covers all characters that fit, including those after the line feed, so
        // a shorter line is measured again.
        if (line.drawn != fit)
            GrFontMeasure(font, cursor, line.drawn, width, height, flags, nullptr, &line.width);
        return line;
    }
    // Back from e to the first place a line may break (the start last).
    uint32_t r = e + 1;
    // Tries e first and 0 last. If no place is found, r stays at e + 1, which the test after the
    // loop reads as no break.
    for (uint32_t p = e + 1; p-- > 0;) {
        if (FrameTextCanBreak(cursor, cursor + p)) {
            r = p;
            break;
        }
    }
    if (r <= e) {
        // One white-space character at the break is swallowed, so that it does not open the next
        // line. A line feed just past the fit goes the same way and does not add an empty line.
        line.consumed = r + (r < remaining && cursor[r] && cursor[r] <= 0x20 ? 1 : 0);
        uint32_t end = r;
        // Further spaces before the break are consumed but not drawn: "ab  cd" cut inside "cd"
        // breaks at 3, consumes 4 and draws 2.
        while (end > 0 && cursor[end - 1] <= 0x20)
            --end;
        line.drawn = end;
    } else if (indent > 0) {
        // The word moves to the next line, which has the whole width.
        line.drawn = line.consumed = 0;
    } else {
        // A word longer than the line is cut where it stops fitting; at
        // least one character goes, so that a narrow box still progresses.
        line.drawn = line.consumed = std::max(e, remaining ? 1u : 0u);
    }
    // The width must match the drawn characters: an empty line has 0, an untrimmed one reuses the
    // fitted width, and the rest are measured again.
    line.width = 0;
    if (line.drawn == fit)
        line.width = fitWidth;
    else if (line.drawn)
        GrFontMeasure(font, cursor, line.drawn, width, height, flags, nullptr, &line.width);
    return line;
}

}  // namespace

// Sets or replaces the entry of a style id. The tag is kept as a pointer, so its string must
// outlive the entry.
void FrameTextStyleRegister(uint32_t style, uint32_t font, uint32_t flags, uint32_t color,
                            const char16_t tag[]) {
    ASSERTMSG(color >> 24, "color.a != 0");
    if (s_styles.size() <= style)
        s_styles.resize(style + 1, kDefaultStyle);
    s_styles[style] = {font, flags, color, tag};
}

const FrameTextStyle& FrameTextStyleGet(uint32_t style) {
    if (s_styles.empty())
        return kDefaultStyle;
    // An id past the end takes the last entry: with four entries, id 9 reads index 3.
    uint32_t index = std::min<uint32_t>(style, uint32_t(s_styles.size() - 1));
    while (index > 0 && !(s_styles[index].color >> 24))
        --index;
    ASSERTMSG(s_styles[index].color >> 24, "s_styleData[style].color.a != 0");
    return s_styles[index];
}

// Compares without regard to case and returns the lowest matching id, or -1 when no entry has the
// tag.
int32_t FrameTextStyleFromTag(const char16_t tag[]) {
    ASSERTMSG(tag, "textMlFontTag");
    for (size_t i = 0; i < s_styles.size(); ++i)
        if (s_styles[i].tag && !StrCmpI(s_styles[i].tag, tag))
            return int32_t(i);
    return -1;
}

void FrameTextStyleReset() {
    s_styles.clear();
}

// Keeps the first effect present in the order below and clears the other three; bits that are not
// effects pass through unchanged.
uint32_t FrameTextExclusiveFlags(uint32_t flags) {
    const uint32_t order[] = {GR_TEXT_BOLD, GR_TEXT_OUTLINE, GR_TEXT_GLOW, GR_TEXT_SHADOW};
    const uint32_t all = GR_TEXT_BOLD | GR_TEXT_OUTLINE | GR_TEXT_GLOW | GR_TEXT_SHADOW;
    for (uint32_t bit : order)
        if (flags & bit)
            return (flags & ~all) | bit;
    return flags;
}

// Wider than the name says: the ranges also take in kana, Hangul syllables, CJK punctuation and
// full-width forms.
bool FrameTextIsIdeographic(char16_t c) {
    return (c >= 0x3000 && c <= 0x9FAF) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFDC);
}

// Tells whether a line may end just before p. The character before p is read only when p is past
// the start.
bool FrameTextCanBreak(const char16_t* start, const char16_t* p) {
    const char16_t c = *p;
    // Breaking at the very start is allowed for white space alone; FitLine then consumes that
    // character, so the text still moves on.
    if (p == start)
        return c <= 0x20;
    const char16_t b = p[-1];
    // Between two non-ideographic characters only white space opens a break; one ideographic
    // neighbour is enough to allow it.
    if (c > 0x20 && !FrameTextIsIdeographic(c) && !FrameTextIsIdeographic(b))
        return false;
    // The tables have the last word, so even a space gives no break right after an opening
    // bracket.
    return !InTable(kNoBegin, c) && !InTable(kNoEnd, b);
}

namespace {

// The font, line height, text flags and y offset text in a style is drawn with.
struct StyleFont {
    HGrFont font = nullptr;
    float height = 0, yOffset = 0;
    uint32_t flags = 0;
    const FrameTextStyle* style = nullptr;
};

// Resolves a style id, or the frame's own style for FRAME_TEXT_STYLE_DEFAULT. The caller must
// close the returned font.
StyleFont GetStyleFont(uint32_t frameStyle, uint32_t style, uint32_t textFlags) {
    StyleFont f;
    f.style = &FrameTextStyleGet(style == FRAME_TEXT_STYLE_DEFAULT ? frameStyle : style);
    uint32_t fontFlags = 0;
    FrameFontGet(f.style->font, &f.font, &f.height, &fontFlags, &f.yOffset);
    ASSERTMSG(f.height != 0, "fontHeight");
    // The three flag sources are merged before the effects are reduced to one, so bold from a
    // style beats a shadow asked for by the caller.
    f.flags = FrameTextExclusiveFlags(textFlags | f.style->flags | fontFlags);
    return f;
}

}  // namespace

// Resolves the font just as FrameTextLayout does, so pens suit a layout given the same style and
// flags.
void FrameTextMeasurePens(uint32_t frameStyle, const char16_t text[], uint32_t length, uint32_t style,
                          uint32_t textFlags, float base, bool everyStart, float widths[], float starts[]) {
    ASSERT(text);
    if (!length)
        return;
    const StyleFont f = GetStyleFont(frameStyle, style, textFlags);
    GrFontMeasurePens(f.font, text, length, f.height, f.flags, base, everyStart, widths, starts);
    GrFontClose(f.font);
}

void FrameTextShiftPens(uint32_t frameStyle, uint32_t style, uint32_t textFlags, float pens[], uint32_t count,
                        float from, float to) {
    if (!count)
        return;
    const StyleFont f = GetStyleFont(frameStyle, style, textFlags);
    GrFontShiftPens(f.font, f.height, pens, count, from, to);
    GrFontClose(f.font);
}

void FrameTextLayout(uint32_t frameStyle, const char16_t text[], uint32_t length, const float rectIn[4],
                     uint32_t options, uint32_t style, uint32_t textFlags, uint32_t color,
                     FrameTextLayoutParams* params, TArray<HGrTextModel>* models) {
    ASSERT(text);
    ASSERTMSG(params || models, "params || models");
    // Stands in for absent params. Its flags are zero, so no optional output is written through
    // it.
    static FrameTextLayoutParams s_none = {};
    if (!params)
        params = &s_none;

    const StyleFont styleFont = GetStyleFont(frameStyle, style, textFlags);
    HGrFont font = styleFont.font;
    const float h = styleFont.height, yOffset = styleFont.yOffset;
    const uint32_t flags = styleFont.flags;
    // A colour with zero alpha means "use the style's colour".
    if (!(color >> 24))
        color = styleFont.style->color;
    ASSERTMSG(color >> 24, "color.a");

    float x0 = rectIn[0], y0 = rectIn[1], x1 = rectIn[2], y1 = rectIn[3];
    float* pen = (params->flags & FRAME_TEXT_PARAM_PEN) ? params->pen : nullptr;
    // The y axis points up and y1 is the top edge: a pen[1] of -16 lowers a top of 100 to 84,
    // though not below the bottom edge.
    if (pen)
        y1 = std::max(y0, y1 + pen[1]);
    const bool valid = x0 <= x1 && y0 <= y1;
    const float width = valid ? x1 - x0 : 0, height = valid ? y1 - y0 : 0;

    // n lines take n * (h + 2) - 2 units, so the height plus 2 is divided by h + 2: 30 units at h
    // 14 give 32 / 16 = 2 lines. At least one line is allowed, even in an empty rectangle.
    uint32_t lineLimit;
    if (options & FRAME_TEXT_SINGLE_LINE)
        lineLimit = 1;
    else if (height > 4194303.0f)
        lineLimit = 1000;
    else
        lineLimit = std::max(1, MathRoundToInt((height + 2) / (h + 2)));

    std::vector<FittedLine> lines;
    const char16_t* cursor = text;
    uint32_t remaining = length;
    uint32_t consumedTotal = 0;
    while (lines.size() < lineLimit && remaining && *cursor) {
        const float indent = pen && lines.empty() ? pen[0] : 0.0f;
        // The pens describe the text from its beginning, so they can serve the first line alone.
        const bool knownPens = lines.empty() && (params->flags & FRAME_TEXT_PARAM_PENS) && params->pens;
        // A line indented by the pen is fitted afresh, since the handed-over record may come from
        // a line with the full width.
        const bool knownLine = (params->flags & FRAME_TEXT_PARAM_KNOWN_LINES) && params->knownLines &&
                               lines.size() < params->knownLineCount && !(indent > 0);
        FittedLine line;
        if (knownLine) {
            const FrameTextLine& known = params->knownLines[lines.size()];
            // Clamping to the remaining characters keeps records from a longer text from running
            // past this one.
            line = {cursor, std::min(known.charsDrawn, remaining), std::min(known.charsConsumed, remaining),
                    known.width};
        } else {
            line = FitLine(cursor, remaining, width, indent, options, font, h, flags, knownPens ? params : nullptr);
        }
        lines.push_back(line);
        // An indented line that consumed nothing is kept as an empty line; the next round has no
        // indent and tries the same word in the full width.
        if (!line.consumed && !(indent > 0))
            break;  // nothing fits and nothing moves on
        cursor += line.consumed;
        remaining -= line.consumed;
        consumedTotal += line.consumed;
    }

    if ((params->flags & FRAME_TEXT_PARAM_LINES) && params->lineData)
        params->lineData->Reserve(params->lineData->Count() + uint32_t(lines.size()));
    if ((params->flags & FRAME_TEXT_PARAM_CHARS) && params->chars)
        *params->chars = consumedTotal;
    float* bounds = (params->flags & FRAME_TEXT_PARAM_BOUNDS) ? params->bounds : nullptr;
    // Starts inside out, so that the first line's edges replace all four values. Without lines the
    // bounds stay that way.
    if (bounds) {
        bounds[0] = x1;
        bounds[1] = y1;
        bounds[2] = x0;
        bounds[3] = y0;
    }

    const float n = float(lines.size());
    // The bottom edge of the first line. Centred, one line of 14 in 0 to 200 gives 100 + 7 - 14 =
    // 93.
    float y;
    if (options & FRAME_TEXT_BOTTOM)
        y = y0 + (n - 1) * (h + 2);
    else if (options & FRAME_TEXT_VCENTER)
        y = (y0 + y1) / 2 + ((h + 2) * n - 2) / 2 - h;
    else
        y = y1 - h;
    y = std::min(y + yOffset, y1);

    const float unit = FrameGetUiScale();
    const float gap = 2 * unit;
    for (size_t i = 0; i < lines.size(); ++i) {
        const FittedLine& line = lines[i];
        float x;
        if (options & FRAME_TEXT_RIGHT)
            x = x1 - line.width;
        else if (options & FRAME_TEXT_CENTER)
            x = (x0 + x1) / 2 - line.width / 2;
        else
            x = x0;
        if (pen) {
            if (i == 0) {
                if (bounds)
                    bounds[0] = x;
                // Indent and text are centred as one block, which moves the text right by half the
                // indent; the other alignments add all of it.
                x += (options & FRAME_TEXT_CENTER) && !(options & FRAME_TEXT_RIGHT) ? pen[0] / 2 : pen[0];
            } else {
                pen[1] -= h + gap;
            }
            // Taken before the rounding below and relative to the left edge, so rounding errors do
            // not build up along a flow.
            pen[0] = x + line.width - x0;
        }
        // Snaps the line to a whole multiple of the UI scale: at scale 1, 3.25 becomes 3.
        x = MathRound(x / unit) * unit;
        const float ly = MathRound(y / unit) * unit;
        const float lineRect[4] = {x, ly, x + line.width, ly + h};
        if (bounds) {
            bounds[0] = std::min(bounds[0], lineRect[0]);
            bounds[1] = std::min(bounds[1], lineRect[1]);
            bounds[2] = std::max(bounds[2], lineRect[2]);
            bounds[3] = std::max(bounds[3], lineRect[3]);
        }
        if ((params->flags & FRAME_TEXT_PARAM_LINES) && params->lineData)
            params->lineData->Add({line.start, line.drawn, line.consumed, lineRect[0], lineRect[1], lineRect[2],
                                   lineRect[3], line.width});
        if (models && h != 0) {
            const float pos[3] = {x, ly, 0.0f};
            models->Add(GrFontBuildModel(font, line.start, line.drawn, h, pos, lineRect, color, flags));
        }
        y -= h + gap;
    }
    GrFontClose(font);
}
