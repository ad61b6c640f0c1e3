// Drawing pictures, images and patterns.
#include "Game/Download/Window/DnDlgPicture.h"
#include "Game/Download/Window/DnDlgText.h"

#include <algorithm>
#include <cmath>

namespace {

// The picture's colour at a fractional position, each channel interpolated.
uint32_t Sample(const DnPixels& p, double u, double v) {
    // The picture must have at least one pixel, since the unsigned width - 1 would wrap at 0; the
    // callers check this. Positions outside it take the nearest edge pixel.
    u = std::clamp(u, 0.0, double(p.width - 1));
    v = std::clamp(v, 0.0, double(p.height - 1));
    const uint32_t x0 = uint32_t(u), y0 = uint32_t(v);
    const uint32_t x1 = std::min(x0 + 1, p.width - 1), y1 = std::min(y0 + 1, p.height - 1);
    const double fx = u - x0, fy = v - y0;
    const uint32_t c00 = p.argb[size_t(y0) * p.width + x0], c10 = p.argb[size_t(y0) * p.width + x1];
    const uint32_t c01 = p.argb[size_t(y1) * p.width + x0], c11 = p.argb[size_t(y1) * p.width + x1];
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        auto ch = [shift](uint32_t c) { return double((c >> shift) & 0xFF); };
        const double top = ch(c00) + (ch(c10) - ch(c00)) * fx;
        const double bottom = ch(c01) + (ch(c11) - ch(c01)) * fx;
        out |= uint32_t(std::lround(top + (bottom - top) * fy)) << shift;
    }
    return out;
}

}  // namespace

void DnDrawPicture(const DnSurface& s, const DnRect& r, const DnPixels& p) {
    const int32_t rw = r.right - r.left, rh = r.bottom - r.top;
    if (rw <= 0 || rh <= 0 || !p.width || !p.height)
        return;
    // The larger ratio covers the rectangle with proportions kept, and the loop crops the excess:
    // a 100 by 50 picture in a 100 by 100 rectangle becomes 200 by 100 and loses 50 pixels on each
    // side.
    const double scale = std::max(double(rw) / p.width, double(rh) / p.height);
    const double ox = r.left + (rw - p.width * scale) / 2, oy = r.top + (rh - p.height * scale) / 2;
    // The 0.5 terms sample at pixel centres, so at scale 1 with whole offsets the picture is
    // copied exactly.
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            DnBlendPixel(s, x, y, Sample(p, (x + 0.5 - ox) / scale - 0.5, (y + 0.5 - oy) / scale - 0.5));
}

void DnDrawPictureBar(const DnSurface& s, const DnRect& r, const DnPixels& p, uint32_t percent,
                      uint32_t argb) {
    const int32_t rw = r.right - r.left, rh = r.bottom - r.top;
    if (rw <= 0 || rh <= 0 || !p.width || !p.height)
        return;
    const int32_t filled = (rw * int32_t(std::min(percent, 100u)) + 50) / 100;
    // Each axis is stretched to the full rectangle, not to the filled part, so a growing
    // percentage uncovers a picture that stands still.
    const double sx = double(p.width) / rw, sy = double(p.height) / rh;
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) {
            if (x - r.left < filled)
                DnBlendPixel(s, x, y, Sample(p, (x - r.left + 0.5) * sx - 0.5, (y - r.top + 0.5) * sy - 0.5));
            else
                DnBlendPixel(s, x, y, argb);
        }
}

void DnDrawImage(const DnSurface& s, const DnRect& r, const DnPixels& image) {
    const int32_t rw = r.right - r.left, rh = r.bottom - r.top;
    if (rw <= 0 || rh <= 0 || !image.width || !image.height)
        return;
    // The largest whole scale that fits; an image larger than the rectangle stays at 1 and extends
    // beyond it.
    const int32_t scale =
        std::max<int32_t>(1, std::min(rw / int32_t(image.width), rh / int32_t(image.height)));
    const int32_t align = 4 * scale;
    int32_t left = r.left + (rw - int32_t(image.width) * scale) / 2;
    int32_t top = r.top + (rh - int32_t(image.height) * scale) / 2;
    // Moves the image left to a multiple of align, counted in window pixels. The remainder of a
    // negative number is negative, so align is added before the second %: with align 8, -3 becomes
    // -8.
    left -= ((left % align) + align) % align;
    top -= ((top % align) + align) % align;
    for (uint32_t y = 0; y < image.height; ++y)
        for (uint32_t x = 0; x < image.width; ++x) {
            const uint32_t c = image.argb[size_t(y) * image.width + x];
            // Alpha is all or nothing: any value above zero is drawn opaque.
            if (!(c >> 24))
                continue;  // transparent
            for (int32_t dy = 0; dy < scale; ++dy)
                for (int32_t dx = 0; dx < scale; ++dx)
                    DnBlendPixel(s, left + int32_t(x) * scale + dx, top + int32_t(y) * scale + dy,
                                 c | 0xFF000000);
        }
}

void DnDrawPattern(const DnSurface& s, const DnRect& r, const std::vector<uint32_t>& colours,
                   uint32_t scale) {
    // Without this the modulo below would divide by zero.
    if (colours.empty())
        return;
    scale = std::max(scale, 1u);
    // Columns count from the rectangle's left edge: with scale 2 and three colours, columns 0 and
    // 1 take the first colour and column 6 starts over.
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            DnBlendPixel(s, x, y, colours[(uint32_t(x - r.left) / scale) % colours.size()]);
}
