// The font builder: renders a TrueType font (DejaVu Sans from the system's
// fonts) with FreeType into the program's own glyph records, for the
// built-in font compiled into the client and for the font range files the
// content kit puts into the archive. Only tools link it; the client reads
// the records and never FreeType.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Where Debian's fonts-dejavu-core puts the font the kit renders.
constexpr const char* FONT_BUILD_DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class CFontBuilder {
public:
    CFontBuilder();
    ~CFontBuilder();
    CFontBuilder(const CFontBuilder&) = delete;
    CFontBuilder& operator=(const CFontBuilder&) = delete;

    // Loads the font and picks the largest pixel size whose ascent and
    // descent fit the cell height. False with a reason when it cannot.
    bool Open(const std::string& fontPath, uint32_t cellHeight, uint32_t maxGlyphWidth, std::string* error);

    // The records of characters first .. end - 1, one per character, in
    // order. A character the font lacks gets the font's missing-glyph box;
    // a blank one (a space) a record of empty coverage as wide as its
    // advance. Glyphs are cropped to the cell and the maximum glyph width.
    bool BuildRange(uint32_t first, uint32_t end, std::vector<uint8_t>* out, std::string* error);

    uint32_t PixelSize() const { return m_pixelSize; }

private:
    struct Impl;
    Impl* m_impl;
    uint32_t m_cellHeight = 0;
    uint32_t m_maxWidth = 0;
    uint32_t m_pixelSize = 0;
    int m_baseline = 0;
};

// The C++ source of the built-in font: the records of firstChar .. endChar-1
// as a byte array, with the file's comment naming how it was made.
std::string FontBuildBuiltinSource(const std::vector<uint8_t>& records, uint32_t firstChar, uint32_t endChar,
                                   const std::string& madeFrom);
