/*
 * Derives font measurements from glyph records by walking their runs, without decoding whole
 * images. One part sums coverage into a 256-entry histogram, which the percentile and mode
 * functions then search within a range of values. The other finds how far a glyph reaches in each
 * quarter of the cell height, or fills in a plain box profile.
 */
#include "Engine/Gr/Font/FntHist.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/Font/FntGlyph.h"

#include <algorithm>

// Counts are added to what is there, so the caller clears them first. Runs read before a malformed
// spot stay counted.
void FntHistogramAdd(const uint8_t* data, size_t bytes, uint32_t counts[256]) {
    size_t offset = 0;
    while (offset < bytes) {
        CFntGlyphReader reader;
        if (!reader.Begin(data + offset, bytes - offset))
            return;
        uint8_t coverage;
        uint32_t length;
        while (reader.NextRun(&coverage, &length))
            counts[coverage] += length;
        if (reader.Failed())
            return;
        offset += reader.BytesUsed();
    }
}

uint32_t FntPercentile(const uint32_t counts[256], uint32_t first, uint32_t last, uint32_t percent) {
    uint64_t total = 0;
    for (uint32_t v = first; v <= last; ++v)
        total += counts[v];
    if (!total)
        return first;
    // The 32-bit form: above 42949672 the count is divided first.
    uint64_t target = total >= 42949672 ? percent * (total / 100) : percent * total / 100;
    uint32_t v = first;
    // Counts of 10, 30 and 60 at 50 percent start with target 50, drop to 40 and then 10, and stop
    // at the third value. At 100 percent the loop runs past last, hence the clamp.
    while (v <= last && target >= counts[v]) {
        target -= counts[v];
        ++v;
    }
    return std::min(v, last);
}

uint32_t FntMode(const uint32_t counts[256], uint32_t first, uint32_t last) {
    ASSERT(first <= last);
    uint32_t best = first;
    for (uint32_t v = first + 1; v <= last; ++v)
        if (counts[v] > counts[best])
            best = v;
    return best;
}

void FntKernProfileCompute(const uint8_t* record, size_t bytes, uint32_t cellHeight, uint32_t threshold,
                           FntKernProfile* profile) {
    uint32_t left[FNT_QUARTERS], right[FNT_QUARTERS];
    bool any[FNT_QUARTERS] = {};
    CFntGlyphReader reader;
    if (!reader.Begin(record, bytes) || !cellHeight) {
        FntKernProfilePlain(1, profile);
        return;
    }
    const FntGlyphHeader header = reader.Header();
    uint32_t x = 0, y = 0;
    uint8_t coverage;
    uint32_t length;
    while (reader.NextRun(&coverage, &length)) {
        while (length) {
            // A run may cross rows, so it is cut at the row's end: at x 3 of width 5, a run of 4
            // becomes 2 and 2.
            const uint32_t span = std::min(length, header.width - x);
            if (coverage >= threshold) {
                // With a cell height of 16, top 2 and y 5 give 28 / 16 = quarter 1. Rows below the
                // cell count towards the last quarter.
                const uint32_t q = std::min<uint32_t>(3, 4 * (header.top + y) / cellHeight);
                if (!any[q]) {
                    any[q] = true;
                    left[q] = x;
                    right[q] = x + span - 1;
                } else {
                    left[q] = std::min(left[q], x);
                    right[q] = std::max(right[q], x + span - 1);
                }
            }
            length -= span;
            x += span;
            if (x == header.width) {
                x = 0;
                ++y;
            }
        }
    }
    // An empty quarter has inset 0 and width 0, so that it adds nothing to
    // the extent of the glyph's quarters when the pen places it.
    for (uint32_t q = 0; q < FNT_QUARTERS; ++q) {
        profile->inset[q] = any[q] ? left[q] : 0;
        profile->width[q] = any[q] ? right[q] - left[q] + 1 : 0;
    }
    profile->flag = 1;
}

void FntKernProfilePlain(uint32_t glyphWidth, FntKernProfile* profile) {
    for (uint32_t q = 0; q < FNT_QUARTERS; ++q) {
        profile->inset[q] = 0;
        profile->width[q] = glyphWidth;
    }
    profile->flag = 0;
}
