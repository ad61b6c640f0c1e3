// Fonts of the download windows, one per line height: made from the
// program's own glyph records (the built-in font's 21-pixel cell, and a
// 42-pixel cell of the same face for larger text) by resampling their
// coverage to the height, so that text drawn at the display's scale is
// larger text, not larger pixels. Latin-1; other characters show as "?".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DnSurface;

extern const uint8_t kDnFontLargeGlyphs[];
extern const size_t kDnFontLargeGlyphBytes;

// The cell heights of the glyph records the fonts are made from.
constexpr uint32_t DN_FONT_SMALL_CELL = 21;
constexpr uint32_t DN_FONT_LARGE_CELL = 42;
// The height of the characters in the small cell.
constexpr uint32_t DN_FONT_CHARACTER_HEIGHT = 17;
// Heights are kept within these bounds.
constexpr uint32_t DN_FONT_MIN_CELL = 6;
constexpr uint32_t DN_FONT_MAX_CELL = 256;

class CDnFont {
public:
    // The font of the line height (pixels), made at its first use and kept
    // for the program's life. Game thread.
    static const CDnFont& Get(uint32_t cellHeight, bool bold);

    uint32_t CellHeight() const { return m_cell; }
    // The pen's step after the character.
    uint32_t Advance(char16_t ch) const;
    uint32_t Width(const std::u16string& text) const;
    // The thickness of an underline and of a bold stroke's extra width.
    uint32_t Stroke() const { return m_stroke; }
    // Draws the character with its cell's top left at x, y.
    void Draw(const DnSurface& surface, int32_t x, int32_t y, char16_t ch, uint32_t argb) const;

    struct Glyph {
        uint32_t top = 0;  // empty rows above it in the cell
        uint32_t width = 0, height = 0;
        uint32_t advance = 0;
        std::vector<uint8_t> coverage;  // width × height, rows top first
    };
    const Glyph* GlyphOf(char16_t ch) const;

    CDnFont(uint32_t cellHeight, bool bold);

private:
    uint32_t m_cell;
    bool m_bold;
    uint32_t m_stroke;
    uint32_t m_space;
    std::vector<Glyph> m_glyphs;  // characters 33 to 255
};

// Resamples a coverage image to a new size: averages the covered area when
// shrinking, interpolates between pixel centres when growing.
std::vector<uint8_t> DnFontResample(const std::vector<uint8_t>& coverage, uint32_t width, uint32_t height,
                                    uint32_t newWidth, uint32_t newHeight);
