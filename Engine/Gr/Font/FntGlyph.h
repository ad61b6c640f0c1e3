// Glyph records: the run-length coded coverage images that font range files
// and the built-in font are made of. A range file is nothing but the records
// of consecutive characters, each starting on a byte boundary.
//
// A record is a stream of 4-bit nibbles (low nibble of a byte first): a
// header of three numbers (top offset in the cell, width - 1, height - 1), a
// run-type nibble (0 or 15: two-level runs starting with coverage 0 or 255;
// 1: multi-level runs) and the runs covering width x height pixels row by
// row. Range files come from the archive, so every read here is bounded and
// a malformed record is reported, never trusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The coverage of each of the sixteen nibble levels.
extern const uint8_t kFntLevels[16];

// The largest glyph side a record may state. Larger ones are refused as
// malformed: no font the program draws comes near it.
constexpr uint32_t FNT_GLYPH_MAX_DIM = 512;

enum : uint32_t {
    FNT_RLE_TWO_LEVEL = 0,      // runs alternate 0, 255, ...
    FNT_RLE_MULTI_LEVEL = 1,    // each run starts with its level
    FNT_RLE_TWO_LEVEL_ON = 15,  // runs alternate 255, 0, ...
};

struct FntGlyphHeader {
    uint32_t top;  // empty rows above the glyph in the cell
    uint32_t width;
    uint32_t height;
    uint32_t rleType;
};

// Reads nibbles of a byte range, low nibble first; reading past the end
// fails (and keeps failing).
class CFntNibbleReader {
public:
    CFntNibbleReader(const uint8_t* data, size_t bytes) : m_data(data), m_nibbles(bytes * 2) {}

    bool Read(uint32_t* nibble);
    bool ReadNumber(uint32_t* number);
    bool ReadRunLength(uint32_t* length);
    // Bytes touched so far, a half-used last byte counting whole.
    size_t BytesUsed() const { return (m_pos + 1) / 2; }

private:
    const uint8_t* m_data;
    size_t m_nibbles;
    size_t m_pos = 0;
};

// Walks one record run by run.
class CFntGlyphReader {
public:
    // False when the header is malformed (bad type, a side above
    // FNT_GLYPH_MAX_DIM, truncated).
    bool Begin(const uint8_t* data, size_t bytes);
    const FntGlyphHeader& Header() const { return m_header; }
    // The next run: its coverage and length in pixels. False at the end of
    // the glyph or on malformed data (then Failed() is true).
    bool NextRun(uint8_t* coverage, uint32_t* length);
    bool Failed() const { return m_failed; }
    uint32_t Remaining() const { return m_remaining; }
    size_t BytesUsed() const { return m_reader.BytesUsed(); }

private:
    CFntNibbleReader m_reader{nullptr, 0};
    FntGlyphHeader m_header{};
    uint32_t m_remaining = 0;
    bool m_nextOn = false;  // two-level: the coverage of the next run
    bool m_failed = false;
};

// Checks a whole record and returns its length in bytes; 0 when malformed
// (a run beyond the glyph, truncated data, a bad header).
size_t FntGlyphMeasure(const uint8_t* data, size_t bytes, FntGlyphHeader* header = nullptr);

// Decodes a record into width x height coverage bytes (rows from the top);
// false when malformed.
bool FntGlyphDecode(const uint8_t* data, size_t bytes, FntGlyphHeader* header,
                    std::vector<uint8_t>* coverage);

// Encodes coverage (width x height bytes, each one of kFntLevels) as a
// record; values between the levels take the nearest level. Two-level runs
// when every value is 0 or 255, multi-level otherwise. Appends to out.
void FntGlyphEncode(uint32_t top, uint32_t width, uint32_t height, const uint8_t* coverage,
                    std::vector<uint8_t>* out);

// The level nearest to a coverage value.
uint32_t FntLevelOf(uint8_t coverage);
