// The font object behind HGrFont, shared by the units of the font module:
// ranges and their glyph tables, the description derived from the glyphs,
// and the pen that places glyphs with letter spacing and kerning.
#pragma once

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Handle.h"
#include "Engine/Gr/Font/FntGlyph.h"
#include "Engine/Gr/Font/FntHist.h"
#include "Engine/Gr/Font/GrFont.h"

#include <string>
#include <vector>

enum : uint32_t {
    FNT_RANGE_LOADED = 0,
    FNT_RANGE_FAILED = 1,
    FNT_RANGE_NOT_LOADED = 2,
    FNT_RANGE_BUILTIN = 3,
    FNT_RANGE_EVICTED = 4,
};

// Description flags: which values are derived from the glyphs.
enum : uint32_t {
    FNT_DERIVE_T0 = 0x1,
    FNT_DERIVE_T1 = 0x2,
    FNT_DERIVE_T2 = 0x4,
    FNT_DERIVE_T3 = 0x8,
    FNT_DERIVE_SPACING = 0x10,
    FNT_DERIVE_SPACE_WIDTH = 0x20,
    FNT_DERIVE_ALL = 0x3F,
};

struct FntGlyphEntry {
    uint32_t offset;  // of the record in the range's data
    FntKernProfile profile;
    uint32_t range;
    uint16_t ch;    // 0: an empty slot
    uint32_t next;  // the next entry of the chain; 0 ends it
    uint16_t top, width, height;
};

struct FntRange {
    uint32_t state;
    std::u16string path;
    uint32_t first, end;
    uint32_t lastUse;
    std::vector<uint8_t> data;  // the file's bytes; the built-in range points at the program's
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    std::vector<FntGlyphEntry> glyphs;
    uint32_t mask = 0;
    // While the range file is being fetched or read: whether it has been
    // asked for, the open file whose read is in flight, and the frame time
    // of the last attempt (one attempt per frame).
    bool requested = false;
    bool tried = false;
    uint32_t triedAt = 0;
    HFile pending = nullptr;
};

class CGrFont : public CHandleObject {
public:
    ~CGrFont() override;

    bool m_dirty = true;
    uint32_t m_id = 0;
    int m_rangeA = -1, m_rangeB = -1;
    GrFontMetrics m_metrics{};
    uint32_t m_descFlags = 0;
    uint8_t m_shade[4] = {0, 255, 255, 255};
    uint32_t m_spacing = 0;
    uint32_t m_spaceWidth = 0;
    std::vector<FntRange> m_ranges;
};

CGrFont* FntFontFrom(HGrFont font);  // asserts "fontPtr"
// The glyph of a character, bringing its range in; null for a space or a
// character without a glyph.
const FntGlyphEntry* FntFontFindGlyph(CGrFont* font, uint32_t ch, const uint8_t** record);
// Recomputes the derived description when the font is dirty.
void FntFontUpdateMetrics(CGrFont* font);
// Takes a copy of a range's file content: loaded, or failed with a log line
// when malformed.
bool FntFontLoadRangeData(CGrFont* font, uint32_t index, const uint8_t* data, size_t bytes);
// Parses a range's data into its glyph table; false when malformed.
bool FntRangeParse(FntRange* range);
uint32_t FntFontFrameTime();

// Pen: places glyphs with letter spacing and, for glyphs with a kerning
// profile, per-quarter kerning.
struct FntPen {
    uint32_t pos;
    uint32_t edge[FNT_QUARTERS];

    uint32_t Place(const FntKernProfile& profile, uint32_t extra, bool flag);
    uint32_t Advance(const FntKernProfile& profile, uint32_t amount);
    uint32_t Space(uint32_t width);
};

// One character as laid out.
struct FntPlaced {
    const FntGlyphEntry* glyph;  // null: a space or a missing glyph
    const uint8_t* record;
    uint32_t left;
    bool underline;  // marked by a hotkey underscore
    uint32_t underlineWidth;
};

// What a layout reports per unit of its text, when asked: reach[i], the
// width covered once units 0..i are laid out (a unit after a terminator
// keeps the last); start, when given, for every startStep-th unit i the
// x at which a layout of the text from unit i on must begin to place every
// unit exactly where this one does (the pen state after unit i is the same
// up to that shift), FNT_NO_START for the other units and where no such x
// exists.
constexpr uint32_t FNT_START_STEP = 8;
constexpr uint32_t FNT_NO_START = 0xFFFFFFFF;
struct FntPens {
    uint32_t* reach;
    uint32_t* start;
    uint32_t startStep = FNT_START_STEP;  // 1: a start for every unit where one exists
};

// Lays out up to length characters (or to a terminator) within limit
// pixels: the characters counted and their width in pixels. placed, when
// given, receives every character that takes room; pens, every unit's
// reach and start.
void FntLayout(CGrFont* font, const char16_t text[], uint32_t length, uint32_t flags, uint64_t limit,
               uint32_t* chars, uint32_t* width, std::vector<FntPlaced>* placed, FntPens* pens = nullptr);
