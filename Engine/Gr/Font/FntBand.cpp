/*
 * Turns a measured text and its clip rectangle into visible pixels, then into bands, pages and
 * quads. FntBandLayoutMake fills the layout once, and the other band functions derive their
 * answers from it without keeping state. An empty layout must go no further than FntBandGetClip,
 * because its bandsPerPage is 0 and FntBandGetPlace divides by it. Quads are made in band order,
 * since each one moves the pen on for the next.
 */
#include "Engine/Gr/Font/FntBand.h"

#include <algorithm>
#include <cmath>

// 0 gives 1 and 100 gives 128. The second condition stops at the top bit; one more shift would
// give 0 and the loop would never end.
uint32_t FntPow2AtLeast(uint32_t value) {
    uint32_t pow2 = 1;
    while (pow2 < value && pow2 < 0x80000000u)
        pow2 <<= 1;
    return pow2;
}

uint32_t FntLog2(uint32_t pow2) {
    uint32_t log = 0;
    while (pow2 > 1) {
        pow2 >>= 1;
        ++log;
    }
    return log;
}

namespace {

uint32_t BandSide(uint32_t value) {
    return std::clamp(FntPow2AtLeast(value), 4u, 256u);
}

}  // namespace

void FntBandLayoutMake(float h, const float pos[3], const float clip[4], uint32_t W, uint32_t H,
                       FntBandLayout* out) {
    *out = {};
    // The text's width in units, from the pixel aspect ratio; 0 when nothing was measured.
    const double d = W && H ? double(h) * W / H : 0.0;
    out->bandWidth = out->bandHeight = 4;
    out->levels = 3;
    out->empty = true;
    if (!W || !H || d <= 0.0 || !(h > 0.0f))
        return;
    double x0 = 0, y0 = 0, x1 = W, y1 = H;
    const double px = pos[0], py = pos[1];
    // Starts round down and ends round up, so a pixel that is only partly inside the clip is kept.
    if (px < clip[0])
        x0 = std::floor((clip[0] - px) * W / d);
    if (clip[2] < d + px)
        x1 = std::ceil(W * std::max(0.0, clip[2] - px) / d);
    // Units run up but rows run down, so the lower clip edge cuts y1 and the upper one cuts y0.
    // With h 10, H 20, py 0 and clip[1] 2.5, y1 is 20 - 5 = 15.
    if (py < clip[1])
        y1 = H - std::floor(H * (clip[1] - py) / h);
    if (py + h > clip[3])
        y0 = std::floor((py + h - clip[3]) * H / h);
    // Clamped while still double, because a clip outside the text gives values that do not fit the
    // unsigned fields.
    x0 = std::clamp(x0, 0.0, double(W));
    x1 = std::clamp(x1, 0.0, double(W));
    y0 = std::clamp(y0, 0.0, double(H));
    y1 = std::clamp(y1, 0.0, double(H));
    if (x0 >= x1 || y0 >= y1)
        return;
    out->x0 = uint32_t(x0);
    out->x1 = uint32_t(x1);
    out->y0 = uint32_t(y0);
    out->y1 = uint32_t(y1);
    // A band holds at most 256 rows: a taller cell shows its top 255.
    out->y1 = std::min(out->y1, out->y0 + FONT_MAX_CY - 1);
    out->empty = false;
    // Two extra columns: the one before the first and the end column. 100 visible columns need
    // 102, so the band is 128 wide.
    out->bandWidth = BandSide(out->x1 - out->x0 + 2);
    out->bandHeight = BandSide(out->y1 - out->y0 + 1);
    out->levels = std::max(FntLog2(out->bandWidth), FntLog2(out->bandHeight)) + 1;
    out->bandsPerPage = FONT_MAX_CY / out->bandHeight;
    // More than one band needs over 255 columns, and bandWidth is then 256, so 255 matches the
    // bandWidth - 1 step in FntBandGetClip. 600 columns give 3 bands.
    out->bandCount = (out->x1 - out->x0 + 255) / 255;
    out->pageCount = (out->bandCount + out->bandsPerPage - 1) / out->bandsPerPage;

    const uint32_t lastBands = out->bandCount - (out->pageCount - 1) * out->bandsPerPage;
    uint32_t width, height;
    if (lastBands > 1) {
        width = FONT_MAX_CX;
        height = FntPow2AtLeast(lastBands * out->bandHeight);
    } else {
        FntBandClip last;
        FntBandGetClip(*out, out->bandCount - 1, &last);
        width = std::max({FntPow2AtLeast(last.bufferWidth), out->bandHeight, 4u});
        height = out->bandHeight;
    }
    // Keeps the page at most eight times as wide as high: 256 x 16 grows to 256 x 32.
    while (FntLog2(width) > FntLog2(height) + 3)
        height *= 2;
    out->lastPageWidth = width;
    out->lastPageHeight = height;
    out->pageWidth = out->pageCount > 1 ? FONT_MAX_CX : width;
    out->pageHeight = out->pageCount > 1 ? FONT_MAX_CY : height;
}

bool FntBandGetClip(const FntBandLayout& layout, uint32_t band, FntBandClip* clip) {
    if (layout.empty)
        return false;
    // Computed in 64 bits so that a large band number cannot wrap back into the text.
    const uint64_t first = uint64_t(layout.x0) + uint64_t(band) * (layout.bandWidth - 1);
    if (first > layout.x1 || band >= layout.bandCount)
        return false;
    clip->first = uint32_t(first);
    clip->x0 = uint32_t(first) - 1;  // may wrap to all ones for column -1; only differences are used
    clip->y0 = layout.y0;
    clip->y1 = layout.y1;
    if (band + 1 == layout.bandCount) {
        clip->x1 = layout.x1 + 1;
        clip->bufferWidth = BandSide(layout.x1 - clip->first + 2);
    } else {
        // This end is the next band's first column: from x0 10 with bandWidth 256, band 0 ends at
        // 265 and band 1 starts there.
        clip->x1 = clip->first + layout.bandWidth - 1;
        clip->bufferWidth = layout.bandWidth;
    }
    return true;
}

// With bands 64 high, four fit a page, so band 5 goes to page 1 at row 64.
void FntBandGetPlace(const FntBandLayout& layout, uint32_t band, uint32_t* page, uint32_t* row) {
    *page = band / layout.bandsPerPage;
    *row = (band % layout.bandsPerPage) * layout.bandHeight;
}

void FntBandGetPageDims(const FntBandLayout& layout, uint32_t page, uint32_t* width, uint32_t* height) {
    const bool last = page + 1 == layout.pageCount;
    *width = last ? layout.lastPageWidth : layout.pageWidth;
    *height = last ? layout.lastPageHeight : layout.pageHeight;
}

void FntBandGetQuad(const FntBandLayout& layout, uint32_t band, float h, uint32_t H, float* x, float y,
                    float z, FntVertex quad[4]) {
    FntBandClip clip;
    // The result is not looked at, so the band must be a valid one.
    FntBandGetClip(layout, band, &clip);
    uint32_t page, row, pageWidth, pageHeight;
    FntBandGetPlace(layout, band, &page, &row);
    FntBandGetPageDims(layout, page, &pageWidth, &pageHeight);
    // Units per pixel, used for both axes.
    const float k = h / float(H);
    const uint32_t w = clip.x1 - clip.first + 1;
    const uint32_t r = clip.y1 - clip.y0;
    const float left = *x, right = *x + float(w - 1) * k, top = y + float(r) * k;
    const float u1 = float(w) / float(pageWidth);
    const float v0 = float(row) / float(pageHeight), v1 = float(row + r) / float(pageHeight);
    quad[0] = {left, top, z, 0.0f, v0};
    quad[1] = {right, top, z, u1, v0};
    quad[2] = {left, y, z, 0.0f, v1};
    quad[3] = {right, y, z, u1, v1};
    *x = right;
}
