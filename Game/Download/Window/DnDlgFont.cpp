// Fonts per line height, resampled from the program's glyph records.
#include "Game/Download/Window/DnDlgFont.h"

#include "Engine/Gr/Font/FntBuiltin.h"
#include "Engine/Gr/Font/FntGlyph.h"
#include "Game/Download/Window/DnDlgText.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

// Turns packed glyph records into fonts of a requested line height and draws their characters.
// Records are decoded once into two shared sources, a small and a large cell; the constructor
// picks one, scales its measures and resamples its coverage. Get keeps one font per clamped height
// and weight, and the text methods then only read it. Empty coverage marks a missing character the
// whole way through: it is carried from source to font, returned as null by GlyphOf, and shown as
// a blank step.
struct Source {
    uint32_t cell;
    std::vector<CDnFont::Glyph> glyphs;  // characters 33 to 255; empty coverage: missing
};

// The glyph records of one cell height, decoded once. A record that does
// not decode leaves its character missing.
Source Decode(const uint8_t* records, size_t bytes, uint32_t cell) {
    // One slot per character, so a character's index is its code less FNT_BUILTIN_FIRST. The fonts
    // keep the same indexing.
    Source source{cell, std::vector<CDnFont::Glyph>(FNT_BUILTIN_END - FNT_BUILTIN_FIRST)};
    size_t offset = 0;
    for (CDnFont::Glyph& g : source.glyphs) {
        const size_t size = FntGlyphMeasure(records + offset, bytes - offset);
        // The next record's offset is known only from this one's size, so a size of 0 ends the
        // decoding and leaves all later characters missing.
        if (!size)
            break;
        FntGlyphHeader header{};
        if (FntGlyphDecode(records + offset, size, &header, &g.coverage)) {
            g.top = header.top;
            g.width = header.width;
            g.height = header.height;
        } else {
            // A failed decode must leave no partial coverage, since emptiness is the mark of a
            // missing glyph. The offset still moves on, so later characters stay in step.
            g.coverage.clear();
        }
        offset += size;
    }
    return source;
}

const Source& Small() {
    static const Source s_small = Decode(kFntBuiltinGlyphs, kFntBuiltinGlyphBytes, DN_FONT_SMALL_CELL);
    return s_small;
}

const Source& Large() {
    static const Source s_large = Decode(kDnFontLargeGlyphs, kDnFontLargeGlyphBytes, DN_FONT_LARGE_CELL);
    return s_large;
}

// Scales a measure between cell heights, rounding to nearest in whole numbers: 5 from cell 21 to
// 42 gives (210 + 10) / 21 = 10.
uint32_t Scaled(uint32_t value, uint32_t cell, uint32_t sourceCell) {
    return (value * cell + sourceCell / 2) / sourceCell;
}

}  // namespace

std::vector<uint8_t> DnFontResample(const std::vector<uint8_t>& coverage, uint32_t width, uint32_t height,
                                    uint32_t newWidth, uint32_t newHeight) {
    std::vector<uint8_t> out(size_t(newWidth) * newHeight);
    // Too little coverage yields an all-zero image of the new size. An empty result also leaves
    // here, before the divisions by the new sides.
    if (!width || !height || coverage.size() < size_t(width) * height || out.empty())
        return out;
    if (newWidth == width && newHeight == height)
        return std::vector<uint8_t>(coverage.begin(), coverage.begin() + ptrdiff_t(out.size()));
    const double sx = double(width) / newWidth, sy = double(height) / newHeight;
    // Reads outside the image repeat its edge pixels, which the interpolation needs at the
    // borders.
    auto at = [&](int64_t x, int64_t y) {
        x = std::clamp<int64_t>(x, 0, width - 1);
        y = std::clamp<int64_t>(y, 0, height - 1);
        return double(coverage[size_t(y) * width + size_t(x)]);
    };
    for (uint32_t y = 0; y < newHeight; ++y)
        for (uint32_t x = 0; x < newWidth; ++x) {
            double value = 0;
            // Averaging needs both axes to shrink or stay; if either one grows, both are
            // interpolated.
            if (sx >= 1 && sy >= 1) {
                // The source area under the new pixel, partly covered
                // pixels counting by the part covered.
                const double x0 = x * sx, x1 = x0 + sx, y0 = y * sy, y1 = y0 + sy;
                for (int64_t py = int64_t(y0); double(py) < y1 && py < int64_t(height); ++py) {
                    const double wy = std::min(y1, double(py + 1)) - std::max(y0, double(py));
                    for (int64_t px = int64_t(x0); double(px) < x1 && px < int64_t(width); ++px) {
                        const double wx = std::min(x1, double(px + 1)) - std::max(x0, double(px));
                        value += at(px, py) * wx * wy;
                    }
                }
                // Dividing by the source area gives the mean. For rows 0 0 255 and 255 255 255
                // shrunk to 2 × 1, the first pixel is (255 + 127.5) / 3 = 127.5, stored as 128.
                value /= sx * sy;
            } else {
                // Between the four nearest pixel centres.
                const double fx = (x + 0.5) * sx - 0.5, fy = (y + 0.5) * sy - 0.5;
                // Floor, not truncation, keeps the weights within 0 to 1 left of the first centre:
                // from width 2 to 4, x = 0 gives fx = -0.25, so ix = -1 and tx = 0.75.
                const int64_t ix = int64_t(std::floor(fx)), iy = int64_t(std::floor(fy));
                const double tx = fx - double(ix), ty = fy - double(iy);
                value = (at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx) * (1 - ty) +
                        (at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx) * ty;
            }
            out[size_t(y) * newWidth + x] = uint8_t(std::clamp(std::lround(value), 0L, 255L));
        }
    return out;
}

CDnFont::CDnFont(uint32_t cellHeight, bool bold)
    : m_cell(std::clamp(cellHeight, DN_FONT_MIN_CELL, DN_FONT_MAX_CELL)), m_bold(bold) {
    // The built-in glyphs at their own height; every other height from the
    // large cell, which shrinks into smooth glyphs and grows least.
    const Source& source = m_cell == DN_FONT_SMALL_CELL || m_cell < DN_FONT_SMALL_CELL / 2 ? Small() : Large();
    const uint32_t sc = source.cell;
    // Grows in whole pixels and never vanishes: 1 up to height 31, 2 from height 32.
    m_stroke = std::max(1u, Scaled(1, m_cell, DN_FONT_SMALL_CELL));
    m_space = std::max(1u, Scaled(5, m_cell, DN_FONT_SMALL_CELL));
    // One pixel between characters in the small cell, as much again in
    // proportion in others.
    const uint32_t gap = sc / DN_FONT_SMALL_CELL;
    m_glyphs.resize(source.glyphs.size());
    for (size_t i = 0; i < source.glyphs.size(); ++i) {
        const Glyph& from = source.glyphs[i];
        Glyph& g = m_glyphs[i];
        if (from.coverage.empty())
            continue;
        g.top = Scaled(from.top, m_cell, sc);
        // A thin glyph such as a bar could round to no width at small heights and would then count
        // as missing, hence at least one pixel.
        g.width = std::max(1u, Scaled(from.width, m_cell, sc));
        g.height = std::max(1u, Scaled(from.height, m_cell, sc));
        // Width and gap are scaled as one sum, so only one rounding enters each step. Bold adds
        // room for its shifted second pass.
        g.advance = std::max(1u, Scaled(from.width + gap, m_cell, sc)) + (bold ? m_stroke : 0);
        g.coverage = DnFontResample(from.coverage, from.width, from.height, g.width, g.height);
    }
}

const CDnFont& CDnFont::Get(uint32_t cellHeight, bool bold) {
    static std::map<uint32_t, std::unique_ptr<CDnFont>> s_fonts;
    const uint32_t cell = std::clamp(cellHeight, DN_FONT_MIN_CELL, DN_FONT_MAX_CELL);
    // Clamping before the key is made lets heights 0 and 6 share one font. Doubling the height
    // leaves the lowest bit for bold: 21 bold is 43, 22 regular is 44.
    std::unique_ptr<CDnFont>& font = s_fonts[cell * 2 + (bold ? 1 : 0)];
    if (!font)
        font = std::make_unique<CDnFont>(cell, bold);
    return *font;
}

// Characters out of range become "?", but one in range whose record is missing gives null. A space
// is below the range too, so Advance and Draw test for it first.
const CDnFont::Glyph* CDnFont::GlyphOf(char16_t ch) const {
    if (ch < FNT_BUILTIN_FIRST || ch >= FNT_BUILTIN_END)
        ch = u'?';
    const Glyph& g = m_glyphs[ch - FNT_BUILTIN_FIRST];
    return g.coverage.empty() ? nullptr : &g;
}

uint32_t CDnFont::Advance(char16_t ch) const {
    if (ch == u' ')
        return m_space;
    const Glyph* g = GlyphOf(ch);
    return g ? g->advance : m_space + (m_bold ? m_stroke : 0);
}

// The gap after the last character is included, so widths of joined texts add up.
uint32_t CDnFont::Width(const std::u16string& text) const {
    uint32_t width = 0;
    for (char16_t ch : text)
        width += Advance(ch);
    return width;
}

void CDnFont::Draw(const DnSurface& surface, int32_t x, int32_t y, char16_t ch, uint32_t argb) const {
    const Glyph* g = ch == u' ' ? nullptr : GlyphOf(ch);
    if (!g)
        return;
    // Bold: the glyph again, a stroke's width to the right.
    for (uint32_t pass = 0; pass < (m_bold ? 2u : 1u); ++pass) {
        const int32_t left = x + int32_t(pass * m_stroke);
        // Pixels without coverage are skipped and keep what lies beneath.
        for (uint32_t row = 0; row < g->height; ++row)
            for (uint32_t col = 0; col < g->width; ++col)
                if (const uint8_t coverage = g->coverage[size_t(row) * g->width + col])
                    DnBlendPixel(surface, left + int32_t(col), y + int32_t(g->top + row), argb, coverage);
    }
}
