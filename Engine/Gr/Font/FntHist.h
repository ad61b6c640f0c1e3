// What a font derives from its glyph data: the coverage histogram from
// which the shading bytes come, and the kerning profiles that let Latin
// letters tuck into each other quarter by quarter of the cell height.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t FNT_QUARTERS = 4;

struct FntKernProfile {
    uint32_t inset[FNT_QUARTERS];  // leftmost column reaching the threshold
    uint32_t width[FNT_QUARTERS];  // 0: the quarter is empty
    uint32_t flag;                 // 0: a plain profile (inset 0, the glyph's width)
};

// Adds the coverage counts of every record from data to data + bytes (runs
// weighted by their length) to counts. Stops at the first malformed record.
void FntHistogramAdd(const uint8_t* data, size_t bytes, uint32_t counts[256]);

// The coverage value at percent of the counts in [first, last]; first when
// they are all 0.
uint32_t FntPercentile(const uint32_t counts[256], uint32_t first, uint32_t last, uint32_t percent);
// The most frequent value in [first, last]; on equal counts the lowest.
uint32_t FntMode(const uint32_t counts[256], uint32_t first, uint32_t last);

// The profile of a glyph record against a kerning threshold.
void FntKernProfileCompute(const uint8_t* record, size_t bytes, uint32_t cellHeight, uint32_t threshold,
                           FntKernProfile* profile);
void FntKernProfilePlain(uint32_t glyphWidth, FntKernProfile* profile);
