// Building text models: the string laid out once, drawn band by band into
// coverage buffers, converted into A4R4G4B4 pages through the colour ramp
// and the effect converter, the pages packed into the font sheets, and one
// quad per band mapped into its page's sheet rectangle.
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Prop.h"
#include "Engine/Gr/Font/FntConvert.h"
#include "Engine/Gr/Font/FntFont.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMem.h"

#include <algorithm>
#include <cstring>

// The vector comes back by reference because GrFontBuildModel appends a new sheet to it when no
// existing one has room.
std::vector<CIGrRectangleSheet*>& FntFontSheets();
void FntFontCountModel();

namespace {

constexpr uint32_t FONT_SHEET_FLAGS = GrSheetFlag::NO_MIP_LEVELS;

// Decodes a glyph's runs into the band buffer at (left, top) relative to
// the buffer's column 0 and row 0, keeping the larger coverage, inside
// columns [0, cols) and rows [0, rows).
void DrawGlyph(const uint8_t* record, int left, int top, uint8_t* buffer, uint32_t stride, int cols,
               int rows) {
    // Runs follow the glyph's rows without regard to row ends, so a run is split wherever it
    // crosses one. With width 5, a run of 7 starting at x = 3 gives a span of 2, then a full row
    // of 5, and leaves x at 0 two rows down. Rows above the buffer are still decoded to keep x and
    // y in step; they are just not written.
    CFntGlyphReader reader;
    if (!reader.Begin(record, 1u << 30))  // records were checked when their range loaded
        return;
    const FntGlyphHeader& header = reader.Header();
    const int width = int(header.width);
    int x = 0, y = 0;
    uint8_t coverage;
    uint32_t length;
    while (reader.NextRun(&coverage, &length)) {
        while (length) {
            const int span = std::min(int(length), width - x);
            const int row = top + y;
            if (coverage && row >= 0 && row < rows) {
                // Columns are clipped on both sides here: left = -3 with a span of 5 at x = 0
                // writes columns 0 and 1 only.
                const int from = std::max(0, left + x), to = std::min(cols, left + x + span);
                uint8_t* out = buffer + size_t(row) * stride;
                for (int col = from; col < to; ++col)
                    out[col] = std::max(out[col], coverage);
            }
            length -= uint32_t(span);
            x += span;
            if (x == width) {
                x = 0;
                // Rows only grow, so once one falls below the buffer nothing later in the glyph
                // can be seen.
                if (++y + top >= rows)
                    return;
            }
        }
    }
}

// Sets full coverage in columns [from, to) of one row. Callers pass unclipped values: a row
// outside [0, rows) or an empty column range writes nothing.
void FillRow(uint8_t* buffer, uint32_t stride, int row, int rows, int from, int to, int cols) {
    if (row < 0 || row >= rows)
        return;
    from = std::max(from, 0);
    to = std::min(to, cols);
    if (from < to)
        memset(buffer + size_t(row) * stride + from, 255, size_t(to - from));
}

}  // namespace

// Gives back the one texture reference per page that GrFontBuildModel stored, which returns the
// rectangles to their sheets.
CGrTextModel::~CGrTextModel() {
    for (GrTextPage& page : m_pages)
        IGrTextureSheetRelease(page.texture);
}

// Returns a handle even when the clip leaves nothing to draw; such a model has no pages, vertices
// or indices. The steps depend on each other: all bands are converted before any page goes into a
// sheet, and the quads come last because they need the sheet rectangles.
HGrTextModel GrFontBuildModel(HGrFont font, const char16_t text[], uint32_t length, float height,
                              const float pos[3], const float clip[4], uint32_t color, uint32_t flags) {
    CGrFont* object = FntFontFrom(font);
    ASSERT(text);
    ASSERTMSG(height > 0, "height > 0");
    ASSERT(PropIsInteractive());
    FntFontCountModel();

    std::vector<FntPlaced> placed;
    uint32_t chars, W;
    // The whole string is laid out with no width limit, and only the low eight flag bits reach the
    // layout. W, the width it covers, is what the bands are cut from.
    FntLayout(object, text, length, flags & 0xFF, UINT64_MAX, &chars, &W, &placed);
    const uint32_t H = object->m_metrics.cellHeight;
    FntBandLayout layout;
    FntBandLayoutMake(height, pos, clip, W, H, &layout);

    CGrTextModel* model = new CGrTextModel;
    model->m_color = color;
    model->m_flags = flags;
    if (!layout.empty) {
        std::vector<uint8_t**> pages(layout.pageCount);
        for (uint32_t page = 0; page < layout.pageCount; ++page) {
            uint32_t pw, ph;
            FntBandGetPageDims(layout, page, &pw, &ph);
            pages[page] = ImgMemAlloc(GR_FORMAT_A4R4G4B4, {pw, ph}, 1, nullptr);
            // Two bytes a pixel. Zero is fully transparent, so the parts of a page that no band
            // fills stay invisible.
            memset(pages[page][0], 0, size_t(pw) * ph * 2);
        }
        const uint8_t* t = object->m_shade;
        // The four shading bytes are passed as two little-endian 16-bit values: 0, 255, 255, 255
        // becomes 0xFF00 and 0xFFFF.
        const FntRamp* ramp =
            FntColorGetRamp(GR_FORMAT_A4R4G4B4, color, t[0] | (t[1] << 8), t[2] | (t[3] << 8));
        // One buffer serves every band, which is why it is cleared at the top of each pass.
        std::vector<uint8_t> buffer(size_t(layout.bandWidth) * layout.bandHeight);
        // The row just past the last one drawn, never below the cell. Underline and strike rows
        // are measured from it.
        const int d = int(std::min(layout.y1, H));
        uint32_t bandsDrawn = 0;
        FntBandClip band;
        for (uint32_t i = 0; FntBandGetClip(layout, i, &band); ++i) {
            const uint32_t stride = band.bufferWidth;
            std::fill(buffer.begin(), buffer.end(), 0);
            // The cast comes before the subtraction so that a first column of 0 gives -1 instead
            // of wrapping.
            const int origin = int(band.first) - 1;  // image column of buffer column 0
            const int cols = std::min(int(band.x1 - band.first + 1), int(stride));
            const int rows = std::min(int(band.y1 - band.y0 + 1), int(layout.bandHeight));
            for (const FntPlaced& p : placed) {
                const int left = int(p.left) - origin;
                // A glyph crossing a band border is drawn in both bands, each clipping its own
                // part. The underline is tested apart from the glyph, so a unit without one can
                // still be underlined.
                if (p.glyph && left < cols && left + int(p.glyph->width) > 0)
                    DrawGlyph(p.record, left, int(p.glyph->top) - int(band.y0), buffer.data(), stride, cols,
                              rows);
                // Skipped when the whole line is underlined, since that fills the same row from
                // edge to edge. With y0 = 0 and d = 21 the row is 20.
                if (p.underline && !(flags & GR_TEXT_UNDERLINE))
                    FillRow(buffer.data(), stride, d - 1 - int(band.y0), rows, left,
                            left + int(p.underlineWidth), cols);
            }
            if (flags & GR_TEXT_UNDERLINE)
                FillRow(buffer.data(), stride, d - 1 - int(band.y0), rows, 0, cols, cols);
            // Halfway down the visible rows: with y0 = 0 and d = 21 this is row 10.
            if (flags & GR_TEXT_STRIKE)
                FillRow(buffer.data(), stride, (d - int(band.y0)) / 2, rows, 0, cols, cols);
            uint32_t page, row, pw, ph;
            FntBandGetPlace(layout, i, &page, &row);
            FntBandGetPageDims(layout, page, &pw, &ph);
            const uint8_t* const bandBits[] = {buffer.data()};
            // Applies the effects in flags and the colour ramp while writing the band at its own
            // row of the page.
            FontConvert(pages[page], 0, row, pw, bandBits, stride, layout.bandHeight, 1, flags, ramp, 2);
            ++bandsDrawn;
        }

        // Pages into the sheets; a single band reserves only the rows it uses.
        const uint32_t rowsUsed = uint32_t(std::max(0, d - int(layout.y0)));
        std::vector<CIGrRectangleSheet*>& sheets = FntFontSheets();
        std::vector<GrSheetRect> rects(layout.pageCount);
        for (uint32_t page = 0; page < layout.pageCount; ++page) {
            uint32_t pw, ph;
            FntBandGetPageDims(layout, page, &pw, &ph);
            Coord2u dims = {pw, ph};
            // Rounds up past the next multiple of 4 and stays within the page: 21 rows used of a
            // 32-row page reserve 24, 20 also reserve 24, and 32 reserve 32.
            if (bandsDrawn == 1)
                dims.y = std::max(4u, std::min(ph, 4 * (rowsUsed / 4) + 4));
            CIGrSheetTexture* texture = nullptr;
            for (CIGrRectangleSheet* sheet : sheets)
                if ((texture = IGrTextureSheetAllocBits(sheet, dims, pages[page], GR_FORMAT_A4R4G4B4,
                                                        {pw, ph}, 1, &rects[page])))
                    break;
            // Reached with null only when every existing sheet refused the page. The new sheet
            // joins the shared list, so later models try it too.
            if (!texture) {
                sheets.push_back(IGrTextureSheetCreate({GR_FONT_SHEET_DIM, GR_FONT_SHEET_DIM},
                                                       GR_FORMAT_A4R4G4B4, FONT_SHEET_FLAGS));
                texture = IGrTextureSheetAllocBits(sheets.back(), dims, pages[page], GR_FORMAT_A4R4G4B4,
                                                   {pw, ph}, 1, &rects[page]);
                ASSERT(texture);
            }
            // Pages are added in page order, so m_pages[page] and rects[page] describe the same
            // page in the quad loop below.
            model->m_pages.Add({texture, 0, 0, 0, 0});
            ImgMemFree(pages[page]);
        }

        // One quad per band, grouped by page.
        float x = std::max(pos[0], clip[0]);
        const float y = std::max(pos[1], clip[1]);
        // Half a texel in sheet coordinates, used below to move sampling onto texel centres.
        const float half = 0.5f / float(GR_FONT_SHEET_DIM);
        uint32_t lastPage = 0;
        for (uint32_t i = 0; i < layout.bandCount; ++i) {
            uint32_t page, row, pw, ph;
            FntBandGetPlace(layout, i, &page, &row);
            FntBandGetPageDims(layout, page, &pw, &ph);
            // Each page records one start and one count, so its quads must be contiguous. A band
            // returning to an earlier page would put foreign vertices inside that page's range.
            ASSERTMSG(page >= lastPage, "page >= lastPage");
            lastPage = page;
            GrTextPage& entry = model->m_pages[page];
            if (!entry.vertexCount) {
                entry.firstVertex = model->m_vertices.Count();
                entry.firstIndex = model->m_indices.Count();
            }
            FntVertex quad[4];
            FntBandGetQuad(layout, i, height, H, &x, y, pos[2], quad);
            const GrSheetRect& rect = rects[page];
            for (uint32_t v = 0; v < 4; ++v) {
                // Page coordinates become sheet coordinates. With pw = 128, rect.x0 = 64 and a
                // sheet 256 wide, u = 1 maps to 192 / 256 = 0.75. Odd vertices are the right-hand
                // ones and move half a texel inwards, so filtering does not reach into the
                // neighbouring rectangle.
                quad[v].u = (quad[v].u * float(pw) + float(rect.x0)) / float(GR_FONT_SHEET_DIM) +
                            ((v & 1) ? -half : half);
                quad[v].v = (quad[v].v * float(ph) + float(rect.y0)) / float(GR_FONT_SHEET_DIM) + half;
                model->m_vertices.Add(quad[v]);
            }
            // Indices count from the page's first vertex, not the model's: the second quad on any
            // page starts at 4. A draw must therefore add firstVertex.
            const uint16_t base = uint16_t(entry.vertexCount);
            const uint16_t indices[6] = {base,
                                         uint16_t(base + 1),
                                         uint16_t(base + 2),
                                         uint16_t(base + 2),
                                         uint16_t(base + 1),
                                         uint16_t(base + 3)};
            model->m_indices.Add(indices, 6);
            entry.vertexCount += 4;
            entry.indexCount += 6;
        }
    }
    return HandleFromRec<HGrTextModel>(HandleCreate(model, "HGrTextModel", GR_KEY_TEXT_MODEL));
}

CGrTextModel* GrTextModelGet(HGrTextModel model) {
    return static_cast<CGrTextModel*>(HandleLookup(HandleRecOf(model), GR_KEY_TEXT_MODEL));
}

// Returns how many quads the page has even when capacity is smaller, so a caller can compare the
// two and ask again with more room. At most capacity entries of out are written; a page past the
// end gives 0.
uint32_t GrTextModelGetQuads(const CGrTextModel* model, uint32_t page, GrTextQuad out[], uint32_t capacity) {
    if (page >= model->m_pages.Count())
        return 0;
    const GrTextPage& entry = model->m_pages[page];
    const uint32_t count = entry.vertexCount / 4;
    for (uint32_t q = 0; q < count && q < capacity; ++q) {
        // Vertices: top left, top right, bottom left, bottom right.
        const FntVertex* v = &model->m_vertices[entry.firstVertex + q * 4];
        // Position and texture run opposite ways vertically. The low corner (x0, y0) is the bottom
        // left vertex and (x1, y1) the top right, while (s0, t0) belongs to the top left and (s1,
        // t1) to the bottom right, so t0 goes with y1.
        out[q] = {v[2].x, v[2].y, v[1].x, v[1].y, v[0].u, v[0].v, v[3].u, v[3].v};
    }
    return count;
}

void GrTextModelClose(HGrTextModel model) {
    HandleClose(HandleRecOf(model));
}
