// The content kit's polygons: points as x, y pairs in one flat list.
#pragma once

#include <cstddef>
#include <vector>

// Whether (x, y) lies inside the polygon by the even-odd rule.
inline bool ContentPolygonInside(const std::vector<float>& xy, float x, float y) {
    bool in = false;
    const size_t n = xy.size() / 2;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            in = !in;
    }
    return in;
}
