// Mouse pointer shapes (see ContentArtPointer.h).
#include "Tools/Content/ContentArtPointer.h"

#include "Tools/Content/ContentPolygon.h"

#include <utility>

namespace {

// A polygon's points as x, y pairs, in 32 x 32 pixel units.
using Polygon = std::vector<float>;

// The arrow, tip at the origin.
const Polygon kArrow = {0, 0, 0, 21, 5, 16, 9, 25, 12, 24, 8, 15, 15, 15};
// A double-headed arrow from top to bottom through the centre.
const Polygon kUpDown = {16, 2, 23, 9, 18, 9, 18, 23, 23, 23, 16, 30, 9, 23, 14, 23, 14, 9, 9, 9};

Polygon Shifted(const Polygon& p, float dx) {
    Polygon out = p;
    for (size_t i = 0; i < out.size(); i += 2)
        out[i] += dx;
    return out;
}

Polygon Transposed(const Polygon& p) {
    Polygon out = p;
    for (size_t i = 0; i < out.size(); i += 2)
        std::swap(out[i], out[i + 1]);
    return out;
}

// The polygon shrunk about the picture's centre by a factor, then moved so
// that the centre lands on (cx, cy).
Polygon ScaledAbout(const Polygon& p, float factor, float cx, float cy) {
    Polygon out = p;
    for (size_t i = 0; i < out.size(); i += 2) {
        out[i] = (out[i] - 16) * factor + cx;
        out[i + 1] = (out[i + 1] - 16) * factor + cy;
    }
    return out;
}

Polygon Rect(float x0, float y0, float x1, float y1) {
    return {x0, y0, x1, y0, x1, y1, x0, y1};
}

bool ShapeOf(const std::string& name, std::vector<Polygon>* parts) {
    if (name == "arrow")
        *parts = {kArrow};
    else if (name == "hand")
        *parts = {Shifted(kArrow, 8)};
    else if (name == "updown")
        *parts = {kUpDown};
    else if (name == "leftright")
        *parts = {Transposed(kUpDown)};
    else if (name == "move")
        *parts = {kUpDown, Transposed(kUpDown)};
    else if (name == "grab")  // a small move sign centred on (6, 6), where a dragging pointer is held
        *parts = {ScaledAbout(kUpDown, 0.45f, 6, 6), ScaledAbout(Transposed(kUpDown), 0.45f, 6, 6)};
    else if (name == "cross")
        *parts = {Rect(14, 3, 18, 29), Rect(3, 14, 29, 18)};
    else
        return false;
    return true;
}

}  // namespace

bool ContentDrawPointer(uint32_t width, uint32_t height, std::vector<uint32_t>* pixels, const std::string& shape,
                        uint32_t ink, uint32_t edge) {
    std::vector<Polygon> parts;
    if (width < 32 || height < 32 || !ShapeOf(shape, &parts))
        return false;
    // The shape's pixels (by their centres), then a ring of edge pixels
    // round them.
    std::vector<uint8_t> in(size_t(width) * height, 0);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            for (const Polygon& p : parts)
                if (ContentPolygonInside(p, float(x) + 0.5f, float(y) + 0.5f))
                    in[size_t(y) * width + x] = 1;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = size_t(y) * width + x;
            if (in[at]) {
                (*pixels)[at] = ink;
                continue;
            }
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int nx = int(x) + dx, ny = int(y) + dy;
                    near = nx >= 0 && ny >= 0 && nx < int(width) && ny < int(height) &&
                           in[size_t(ny) * width + size_t(nx)];
                }
            if (near)
                (*pixels)[at] = edge;
        }
    return true;
}
