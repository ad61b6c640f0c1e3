// Fonts and text models. A font (HGrFont, key 'grfo') is a bitmap font whose
// glyphs are run-length coded coverage images in font range files of the
// archive, one file per block of characters, loaded when a character of
// the block is first needed; or the built-in font compiled into the
// program. Fonts measure strings for layout and build text models: the
// string laid out with the font's spacing and kerning, rasterised into
// coverage bands, coloured through a colour ramp and an effect converter,
// packed into 256 x 256 A4R4G4B4 font sheets and returned as textured quads,
// one group per sheet page.
//
// Units: heights, widths and positions are the caller's (the frame system's
// units, y up); the font works in its own pixels and scales by height / the
// font's cell height.
//
// Game thread only; fonts and text models are made in the interactive
// property context.
#pragma once

#include "Base/Rtl/Handle.h"
#include "Base/Rtl/TArray.h"
#include "Engine/Gr/Font/FntBand.h"
#include "Engine/Gr/Sheet/GrSheet.h"

#include <cstdint>

HANDLE_DECLARE(HGrFont);       // 'grfo'
HANDLE_DECLARE(HGrTextModel);  // 'grtm'

constexpr uint32_t GR_KEY_FONT = HandleKey("grfo");
constexpr uint32_t GR_KEY_TEXT_MODEL = HandleKey("grtm");

// Text-model flags (the low byte also steers measuring).
enum : uint32_t {
    GR_TEXT_BOLD = 0x1,
    GR_TEXT_HOTKEY = 0x2,  // an underscore marks the next character, which is underlined
    GR_TEXT_INVERT = 0x4,
    GR_TEXT_OUTLINE = 0x8,
    GR_TEXT_SHADOW = 0x10,
    GR_TEXT_SHADOW_UP = 0x20,
    GR_TEXT_GLOW = 0x40,
    GR_TEXT_STRIKE = 0x80,
    GR_TEXT_UNDERLINE = 0x100,
};

// How a text model is drawn: each page is one layer over its sheet texture
// with the blend operation, in the model's render layer.
constexpr uint32_t GR_TEXT_TEXOP = 7;  // GR_TEXOP_BLEND
constexpr uint32_t GR_TEXT_LAYER_FLAGS = 410;
constexpr uint32_t GR_TEXT_MATERIAL_FLAGS = 0x20003E0;
constexpr uint32_t GR_TEXT_SORT_ORDER = 0;
constexpr uint32_t GR_TEXT_RENDER_LAYER = 6;
constexpr uint32_t GR_TEXT_VERTEX_FORMAT = 257;  // position and one texture-coordinate pair
constexpr uint32_t GR_FONT_SHEET_DIM = 256;
constexpr uint32_t GR_FONT_FLUSH_MS = 300000;

struct GrFontMetrics {
    uint32_t maxGlyphWidth;
    uint32_t cellHeight;
};

// One page of a text model: quads over a rectangle of a font sheet.
struct GrTextPage {
    CIGrSheetTexture* texture;  // the model's reference to its sheet rectangle
    uint32_t firstVertex, vertexCount;
    uint32_t firstIndex, indexCount;  // indices count from the page's first vertex
};

// A text model: the vertices (x, y, z, u, v; u and v in the sheet) and
// indices of its quads, grouped by page. Whoever draws it makes one
// material per page (GR_TEXT_* above) over the page's sheet texture.
class CGrTextModel : public CHandleObject {
public:
    ~CGrTextModel() override;

    TArray<FntVertex> m_vertices;
    TArray<uint16_t> m_indices;
    TArray<GrTextPage> m_pages;
    uint32_t m_color = 0;
    uint32_t m_flags = 0;
};

HGrFont GrFontCreate(bool derive, const GrFontMetrics& metrics);
HGrFont GrFontCreateBuiltin();
void GrFontClose(HGrFont font);
// A range of characters first .. end - 1 read from a range file (a
// file-id path or a disk path) when one of them is first drawn.
void GrFontAddRange(HGrFont font, uint32_t first, uint32_t end, const char16_t path[]);
GrFontMetrics GrFontGetMetrics(HGrFont font);
// Asks the download layer for a data file by id; true once it has been
// asked. While one is installed, a range whose file-id path names a file
// that is not in the archive yet asks for it once, and a range whose file is
// missing or still being read stays not loaded (its characters drawn as
// missing) and is looked for again at every frame update, instead of
// failing for good. Null: missing files fail at once.
using GrFontDownloadFunc = bool (*)(uint32_t fileId);
void GrFontSetDownloadFunc(GrFontDownloadFunc func);
// How many ranges have arrived that way so far: text laid out while one was
// missing is laid out again when this changes.
uint32_t GrFontGetStreamedRanges();
// How many times text has asked for a range still on its way (its
// characters drawn as missing): a caller that reads it before and after
// laying out a text knows whether that text waits for a range.
uint32_t GrFontGetWaitingLookups();
// How many characters of text (up to length or a terminator) fit within
// widthLimit at this height, and their width (either output may be null,
// not both).
void GrFontMeasure(HGrFont font, const char16_t text[], uint32_t length, float widthLimit, float height,
                   uint32_t flags, uint32_t* chars, float* width);
// Pen positions along one line of text at this height, in one pass:
// widths[i] is the width GrFontMeasure gives (with no limit) for the first
// i + 1 units. starts, when given, receives for some units i the x (from
// the line's start) at which a line of the units from i on must begin to
// place each of them exactly where the whole line does, and a negative
// value for the others (kerning with the units before i would move them).
// The pens of a line in which text begins at x = base (a pen or start of
// the same line, or 0) are base plus those of text alone, added in the
// font's pixels so that they equal the whole line's exactly. everyStart:
// a start for every unit where one exists (else for every eighth).
void GrFontMeasurePens(HGrFont font, const char16_t text[], uint32_t length, float height, uint32_t flags,
                       float base, bool everyStart, float widths[], float starts[]);
// Moves count pens (and starts: negative ones stay) of a text measured as
// beginning at x = from to where they are when it begins at x = to, both
// pens of the same line, in the font's pixels.
void GrFontShiftPens(HGrFont font, float height, float pens[], uint32_t count, float from, float to);
// GrFontMeasure of text answered from its pens: pens[i] the width
// GrFontMeasurePens gave (at this height, with the flags the measure would
// take) for the first i + 1 units of a line in which text begins at x =
// base (a start GrFontMeasurePens gave, or 0 with pens of text itself).
// Gives what GrFontMeasure would give, without laying text out; false (and
// nothing) when the font cannot answer that way.
bool GrFontMeasureFromPens(HGrFont font, const char16_t text[], uint32_t length, const float pens[], float base,
                           float widthLimit, float height, uint32_t* chars, float* width);
// A text model of the characters at pos {x, y (bottom), z}, clipped to
// clip {x0, y0, x1, y1}, in colour (ARGB).
HGrTextModel GrFontBuildModel(HGrFont font, const char16_t text[], uint32_t length, float height,
                              const float pos[3], const float clip[4], uint32_t color, uint32_t flags);
CGrTextModel* GrTextModelGet(HGrTextModel model);

// A page's quads as rectangles: {x0, y0, x1, y1} (y up) with the sheet
// coordinates of the (x0, y1) corner (s0, t0) and of the (x1, y0) corner
// (s1, t1), for drawing code that keeps quads in that form. Returns the
// page's quad count; writes at most capacity.
struct GrTextQuad {
    float x0, y0, x1, y1;
    float s0, t0, s1, t1;
};
uint32_t GrTextModelGetQuads(const CGrTextModel* model, uint32_t page, GrTextQuad out[], uint32_t capacity);
void GrTextModelClose(HGrTextModel model);

// Frees the glyph data of ranges unused for GR_FONT_FLUSH_MS.
void GrFontFlushRanges();
// The fonts' per-frame step, run by the device at the end of each frame.
void GrFontFrameUpdate();

// The millisecond clock of the frame update; null restores the program's.
// For tests.
void GrFontSetClock(uint32_t (*msClock)());

// Font sheets (for uploading and for tests).
uint32_t GrFontSheetCount();
CIGrRectangleSheet* GrFontGetSheet(uint32_t index);
uint32_t GrFontModelsBuiltThisFrame();
