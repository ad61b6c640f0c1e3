// Font range files: the glyph files the game's font table names for the
// default font set, rendered from DejaVu Sans (Debian's fonts-dejavu-core)
// with the font builder. Each definition's files cover the table's
// character ranges at the definition's extents; a file is rendered once per
// (extents, range) and stored under every id that names it. The scripts the
// font lacks (CJK, Hangul) and the symbols past the currency signs (arrows,
// maths, shapes) are left out: their characters draw as missing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ContentFontFile {
    uint32_t fileId;
    uint32_t first;  // characters first .. end - 1
    uint32_t end;
    uint32_t maxWidth;
    uint32_t cellHeight;
};

// The range files of font set 0, in table order; an id named twice keeps
// its first meaning.
std::vector<ContentFontFile> ContentFontFiles();
// The glyph records of one file; false with a reason when the font cannot
// be rendered (the font file missing).
bool ContentMakeFontRange(const ContentFontFile& file, std::vector<uint8_t>* records, std::string* error);
