// The frustum's footprint on a grid (see GrCullGrid.h).
#include "Engine/Gr/GrCullGrid.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrTransform.h"

#include <algorithm>
#include <cmath>

namespace {

// Projects the view frustum onto the x-y plane and turns its outline into ranges of cells.
// GrCullGrid reads the current camera's planes and corners, takes a bounding box from the corners
// and has Lines pick the edges that form the outline; a row inside the box then starts at the
// box's full width and is narrowed by the lines. The plane normals must point out of the frustum,
// since Lines takes each line's outside from them.
constexpr uint32_t kMaxLines = 5;
constexpr float kTolerance = 0.1f;

struct Line {
    float a, b, c;  // a x + b y + c > 0 is outside
};

// Per edge: planes A and B, its corners, and the other corners of the faces
// of A and of B.
struct Edge {
    int a, b, p0, p1, q0, q1, r0, r1;
};
// Corner 0 is shared by planes 0 to 3, and corners 1 to 4 lie on plane 4. The first four edges
// start at corner 0, where both faces are triangles with one corner left over, so that corner is
// entered twice.
constexpr Edge kEdges[8] = {
    {0, 1, 0, 1, 4, 4, 2, 2}, {1, 2, 0, 2, 1, 1, 3, 3}, {2, 3, 0, 3, 2, 2, 4, 4}, {3, 0, 0, 4, 3, 3, 1, 1},
    {0, 4, 1, 4, 0, 0, 3, 2}, {1, 4, 2, 1, 0, 0, 4, 4}, {2, 4, 3, 2, 0, 0, 1, 4}, {3, 4, 4, 3, 0, 0, 2, 1},
};

float DistSq2(const MathVec3& u, const MathVec3& v) {
    return (u.x - v.x) * (u.x - v.x) + (u.y - v.y) * (u.y - v.y) + (u.z - v.z) * (u.z - v.z);
}

// Of a vertical face only its longest edge bounds the footprint.
bool LongestOfFace(const MathVec3& p0, const MathVec3& p1, const MathVec3& q0, const MathVec3& q1) {
    const float l = DistSq2(p0, p1);
    return DistSq2(p0, q0) <= l && DistSq2(p1, q0) <= l && DistSq2(p0, q1) <= l && DistSq2(p1, q1) <= l;
}

uint32_t Lines(const GrPlane* planes, const MathVec3* corners, Line out[kMaxLines]) {
    uint32_t count = 0;
    for (const Edge& e : kEdges) {
        const MathVec3 &p0 = corners[e.p0], &p1 = corners[e.p1];
        if (p0.x == p1.x && p0.y == p1.y)
            continue;
        const MathVec3 &na = planes[e.a].normal, &nb = planes[e.b].normal;
        // When both faces tilt the same way, the edge projects inside the outline and bounds
        // nothing.
        if ((na.z < 0 && nb.z < 0) || (na.z > 0 && nb.z > 0))
            continue;
        if (na.z == 0 && !LongestOfFace(p0, p1, corners[e.q0], corners[e.q1]))
            continue;
        if (nb.z == 0 && !LongestOfFace(p0, p1, corners[e.r0], corners[e.r1]))
            continue;
        // The edge turned by a quarter: from (0, 0) to (3, 4) it gives (-4, 3) and k = 25.
        float a = p0.y - p1.y, b = p1.x - p0.x;
        float k = a * a + b * b;
        MathFastRsqrt(&k);
        a *= k, b *= k;
        float c = -(a * p0.x + b * p0.y);
        // A line of constant y limits rows, not x, which minY and maxY already do; GrCullGrid also
        // divides by a.
        if (a == 0)
            continue;
        const float sx = na.x + nb.x, sy = na.y + nb.y, ex = p1.x - p0.x, ey = p1.y - p0.y;
        const float s = sx * ey - sy * ex, l = a * ey - b * ex;
        // s and l tell on which side of the edge the summed face normals and (a, b) lie; if they
        // differ, the line is turned round so that positive means outside.
        if ((s < 0) != (l < 0))
            a = -a, b = -b, c = -c;
        bool known = false;
        for (uint32_t i = 0; i < count; ++i)
            known = known || (out[i].a == a && out[i].b == b && out[i].c == c);
        if (known)
            continue;
        if (count == kMaxLines) {
            LOG_ONCE(LOG_ERROR, "GrCullGrid: more than %u footprint lines; the rest are left out", kMaxLines);
            continue;
        }
        out[count++] = {a, b, c};
    }
    return count;
}

}  // namespace

void GrCullGrid(MathVec2 gridStep, GrCullRange rows, GrCullRange* rowData, MathRectI* bounds) {
    ASSERTMSG(gridStep.x > 0, "gridStep.x > 0");
    ASSERTMSG(gridStep.y > 0, "gridStep.y > 0");
    ASSERTMSG(rowData || rows.min == rows.max, "horzLineData || (horzLineRange.min == horzLineRange.max)");
    ASSERTMSG(rowData || bounds, "horzLineData || overallBounds");
    const GrPlane* planes;
    const MathVec3* corners;
    GrTransGetFrustum(GrTransGetCurrent(), &planes, &corners);
    float xmin = corners[0].x, xmax = xmin, ymin = corners[0].y, ymax = ymin;
    for (int i = 1; i < 5; ++i) {
        xmin = std::min(xmin, corners[i].x), xmax = std::max(xmax, corners[i].x);
        ymin = std::min(ymin, corners[i].y), ymax = std::max(ymax, corners[i].y);
    }
    const float kx = 1 / gridStep.x, ky = 1 / gridStep.y;
    // Floor and ceil keep partly covered cells, also below zero: -10 with a step of 64 gives cell
    // -1, where a plain cast would give 0.
    const int32_t minX = int32_t(std::floor(xmin * kx)), minY = int32_t(std::floor(ymin * ky));
    const int32_t maxX = int32_t(std::ceil(xmax * kx)), maxY = int32_t(std::ceil(ymax * ky));
    Line lines[kMaxLines];
    const uint32_t lineCount = Lines(planes, corners, lines);
    if (rowData) {
        int32_t j = rows.min;
        for (; j < std::min(rows.max, minY); ++j)
            rowData[j - rows.min] = {0, 0};
        for (j = std::max(j, minY); j < std::min(rows.max, maxY); ++j) {
            const float y0 = float(j) * gridStep.y, y1 = y0 + gridStep.y;
            float x0 = xmin, x1 = xmax;
            for (uint32_t i = 0; i < lineCount; ++i) {
                const Line& l = lines[i];
                // Takes the row's edge where the line leaves the most room in x, so a cell touched
                // only at that edge stays in.
                const float y = l.b > 0 ? y0 : y1;
                const float x = (-l.b * y - l.c) / l.a;
                if (l.a < 0)
                    x0 = std::max(x0, x);
                else
                    x1 = std::min(x1, x);
            }
            // Rounding can leave a sliver row inverted: it covers no cell.
            if (x1 + kTolerance < x0)
                x1 = x0;
            // With a step of 64, x0 = 70 and x1 = 200 give {1, 4}: cells 1, 2 and 3.
            rowData[j - rows.min] = {int32_t(std::floor(x0 * kx)), int32_t(std::ceil(x1 * kx))};
        }
        for (; j < rows.max; ++j)
            rowData[j - rows.min] = {0, 0};
    }
    // The rectangle does not depend on rows, so a caller can ask for it first with an empty range
    // and size rowData from it.
    if (bounds)
        *bounds = {minX, minY, maxX, maxY};
}
