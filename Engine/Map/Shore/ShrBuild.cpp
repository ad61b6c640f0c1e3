// The surf strips' geometry (see ShrBuild.h).
#include "Engine/Map/Shore/ShrBuild.h"

#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"

#include "Base/Rtl/Log.h"

#include <cmath>

namespace {

// These flags must describe ShrVertex field for field: three floats of position, one packed colour
// and one coordinate pair. If one changes without the other, the geoset reads its vertices
// wrongly.
constexpr uint32_t kStripFvf = GR_FVF_POSITION | GR_FVF_DIFFUSE | GR_FVF_TEXCOORDS(1);
// White under zero alpha, so that between shoreline and edge the interpolated colour changes in
// alpha alone.
constexpr uint32_t kEdgeColor = 0x00FFFFFF;
// World units per 112 texels along and across the strip.
constexpr float kUnitsPerTexels = 96.0f / 112.0f;
// With this many vertices the highest index is 65535, the last a uint16_t can hold.
constexpr uint32_t kMaxVertices = 65536;

// Half-open, so a point on the edge shared by two neighbouring chunks belongs to just one of them
// and its segment is not built twice.
bool Inside(const float rect[4], const MathVec2& p) {
    return p.x >= rect[0] && p.x < rect[2] && p.y >= rect[1] && p.y < rect[3];
}

}  // namespace

MathVec2 ShrChainNormal(const MathVec2 points[], uint32_t count, bool loop, uint32_t index) {
    if (loop)
        index %= count;
    const int64_t n = count, b = index;
    const int64_t c = loop && count < 8 ? 1 : 2;
    MathVec2 sum = {0, 0};
    // The perpendiculars are summed at full length, so a longer segment pulls the normal more than
    // a short one. In a loop of 8 points, index 0 takes segments 6, 7, 0 and 1; an open chain
    // drops those beyond its ends.
    for (int64_t s = b - c; s <= b + c - 1; ++s) {
        int64_t from = s, to = s + 1;
        if (loop) {
            // The remainder keeps the sign of its left side: with 4 points, -1 % 4 is -1, and
            // adding n before the second remainder gives 3.
            from = ((from % n) + n) % n;
            to = ((to % n) + n) % n;
        } else if (s < 0 || s + 1 >= n) {
            continue;
        }
        sum.x += -(points[to].y - points[from].y);
        sum.y += points[to].x - points[from].x;
    }
    const float length = std::sqrt(sum.x * sum.x + sum.y * sum.y);
    // Written as a negation so that a NaN length also ends here instead of spreading into the
    // vertices.
    if (!(length > 0.0f) || !std::isfinite(length))
        return {0, 0};
    return {sum.x / length, sum.y / length};
}

float ShrStripWidth(uint32_t textureHeight) {
    return float(textureHeight) * kUnitsPerTexels;
}

bool ShrBuildStripData(const float rect[4], const MathVec2 points[], uint32_t count, float zOffset, bool loop,
                       const uint32_t textureSize[2], float alpha, std::vector<ShrVertex>* vertices,
                       std::vector<uint16_t>* indices) {
    if (!points || count < 2)
        return false;
    // The vectors may already hold data: indices count from firstVertex, and a failure cuts both
    // back to these sizes.
    const size_t firstVertex = vertices->size(), firstIndex = indices->size();
    const float width = ShrStripWidth(textureSize[1]);
    const float texWidth = textureSize[0] ? float(textureSize[0]) : 1.0f;
    // z grows downwards: the shoreline a unit above the water, the outer
    // edge half as high.
    const float zIn = zOffset - 1.0f, zOut = zIn * 0.5f;
    // Expects alpha from 0 to 1: 0.75 gives floor(191.25) = 191, so the colour is 0xBFFFFFFF.
    const uint32_t shoreColor = uint32_t(std::floor(alpha * 255.0f)) << 24 | 0xFFFFFFu;
    const auto pair = [&](const MathVec2& p, const MathVec2& n, uint32_t color, float u) {
        vertices->push_back({p.x + width * n.x, p.y + width * n.y, zOut, kEdgeColor, u, 1});
        vertices->push_back({p.x, p.y, zIn, color, u, 0});
    };
    const uint32_t segments = loop ? count : count - 1;
    float u = 0;
    for (uint32_t i = 0; i < segments; ++i) {
        const uint32_t next = loop ? (i + 1) % count : i + 1;
        const MathVec2& p = points[i];
        const MathVec2& q = points[next];
        // A skipped segment does not advance u, so a piece that starts after a gap carries on from
        // the coordinate where the last one ended.
        if (!Inside(rect, p))
            continue;
        const MathVec2 n = ShrChainNormal(points, count, loop, i);
        const size_t b = vertices->size() - firstVertex;
        pair(p, n, !loop && i == 0 ? kEdgeColor : shoreColor, u);
        // b and b + 1 are the outer and shoreline vertices of p; b + 2 and b + 3 are those of q,
        // not pushed yet. They come from the closing pair below or, when q is inside, from the
        // next segment's own first pair.
        for (size_t k : {b, b + 3, b + 1, b, b + 2, b + 3})
            indices->push_back(uint16_t(firstVertex + k));
        float length = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
        MathFastSqrt(&length);
        // A segment 96 units long covers 112 texels, which on a texture 128 wide adds 0.875 to u.
        u += length / kUnitsPerTexels / texWidth;
        const bool last = i + 1 == segments;
        // Where the piece merely leaves the rectangle its end stays opaque, since the chain goes
        // on from q; just the true end of an open chain fades out.
        if (last || !Inside(rect, q))
            pair(q, next == i ? n : ShrChainNormal(points, count, loop, next), !loop && last ? kEdgeColor : shoreColor,
                 u);
        if (vertices->size() > kMaxVertices) {
            LogWrite(LOG_ERROR, "Shore: a strip of %u points passes %u vertices in one chunk", count, kMaxVertices);
            vertices->resize(firstVertex);
            indices->resize(firstIndex);
            return false;
        }
    }
    if (vertices->size() == firstVertex)
        return false;
    // Untwisting: where the second triangle of a quad faces down or lies
    // edge-on, its two outer vertices crossed at a sharp bend; exchanging
    // them opens the quad again.
    for (size_t k = firstIndex; k + 6 <= indices->size(); k += 6) {
        // The exchange changes the shared vertices, not the indices, so the following quad already
        // sees the result; the quads must be handled in chain order. A quad along +x gives a
        // negative n.z here and is left alone.
        ShrVertex& a = (*vertices)[(*indices)[k + 3]];
        ShrVertex& b = (*vertices)[(*indices)[k + 4]];
        const ShrVertex& c = (*vertices)[(*indices)[k + 5]];
        const MathVec3 e1 = {c.x - b.x, c.y - b.y, c.z - b.z}, e2 = {a.x - b.x, a.y - b.y, a.z - b.z};
        const MathVec3 n = {e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (length > 0.0f && n.z / length >= 0.0f)
            std::swap(a, b);
    }
    return true;
}

HGrGeoset ShrBuildStrip(const float rect[4], const MathVec2 points[], uint32_t count, float zOffset, bool loop,
                        const uint32_t textureSize[2], float alpha) {
    std::vector<ShrVertex> vertices;
    std::vector<uint16_t> indices;
    if (!ShrBuildStripData(rect, points, count, zOffset, loop, textureSize, alpha, &vertices, &indices))
        return nullptr;
    return GrGeosetCreate(uint32_t(vertices.size()), kStripFvf, vertices.data(), uint32_t(indices.size()),
                          indices.data(), 0);
}
