// Cutting a text image into bands and pages. A text is rasterised one band
// at a time (at most 256 x 256 coverage pixels, bands overlapping by one
// column), each band converted into a row of a 256-wide page, and pages are
// packed into the font sheets. The quads that show the bands are computed
// here too: positions are in the caller's units with y up, the position's
// y the bottom of the text.
#pragma once

#include <cstdint>

constexpr uint32_t FONT_MAX_CY = 256;  // the page height
constexpr uint32_t FONT_MAX_CX = 256;

struct FntBandLayout {
    // The visible part of the text image, in pixels: columns x0 .. x1 and
    // rows y0 .. y1 counted from the top of the cell.
    uint32_t x0, y0, x1, y1;
    bool empty;
    uint32_t bandWidth, bandHeight, levels;
    uint32_t bandCount, bandsPerPage, pageCount;
    uint32_t pageWidth, pageHeight;          // pages before the last
    uint32_t lastPageWidth, lastPageHeight;  // the last (or only) page
};

struct FntBandClip {
    uint32_t first;  // the band's first column
    uint32_t x0;     // first - 1: buffer column 0
    uint32_t x1;     // end column
    uint32_t y0, y1;
    uint32_t bufferWidth;
};

// Lays out the bands of a text of height h (units) drawn at pos (x, y) and
// clipped to clip {x0, y0, x1, y1}, measured W x H pixels.
void FntBandLayoutMake(float h, const float pos[3], const float clip[4], uint32_t W, uint32_t H,
                       FntBandLayout* out);
// False after the last band.
bool FntBandGetClip(const FntBandLayout& layout, uint32_t band, FntBandClip* clip);
void FntBandGetPlace(const FntBandLayout& layout, uint32_t band, uint32_t* page, uint32_t* row);
void FntBandGetPageDims(const FntBandLayout& layout, uint32_t page, uint32_t* width, uint32_t* height);

struct FntVertex {
    float x, y, z, u, v;
};

// The quad of one band: four vertices (top left, top right, bottom left,
// bottom right) with texture coordinates in its page; *x is where the band
// starts and moves on to where the next one starts.
void FntBandGetQuad(const FntBandLayout& layout, uint32_t band, float h, uint32_t H, float* x, float y,
                    float z, FntVertex quad[4]);

uint32_t FntPow2AtLeast(uint32_t value);
uint32_t FntLog2(uint32_t pow2);
