// Footprint cutting (see AvFootprintCut.h).
#include "Game/AgentView/AvFootprintCut.h"

#include <algorithm>
#include <cmath>

namespace {

// Pieces thinner than this (in the cut's own measure) are dropped: a corner
// on a line gives no sliver.
constexpr float kEpsilon = 1e-4f;

// One family of cut lines: n . p = k x 96 for every integer k.
struct Family {
    MathVec2 n;
};
constexpr Family kFamilies[] = {{{1, 0}}, {{0, 1}}, {{1, 1}}};

float Dot(MathVec2 n, MathVec2 p) {
    return n.x * p.x + n.y * p.y;
}

AvFootprintCorner Between(const AvFootprintCorner& a, const AvFootprintCorner& b, float t) {
    return {{a.p.x + (b.p.x - a.p.x) * t, a.p.y + (b.p.y - a.p.y) * t},
            {a.uv.x + (b.uv.x - a.uv.x) * t, a.uv.y + (b.uv.y - a.uv.y) * t}};
}

// Splits the convex piece by the line n . p = c into its two sides (either
// may come out empty).
void Split(const AvFootprintPiece& piece, MathVec2 n, float c, AvFootprintPiece* below,
           AvFootprintPiece* above) {
    below->clear();
    above->clear();
    const size_t count = piece.size();
    for (size_t i = 0; i < count; ++i) {
        const AvFootprintCorner& a = piece[i];
        const AvFootprintCorner& b = piece[(i + 1) % count];
        const float da = Dot(n, a.p) - c, db = Dot(n, b.p) - c;
        if (da <= 0)
            below->push_back(a);
        if (da >= 0)
            above->push_back(a);
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
            const AvFootprintCorner x = Between(a, b, da / (da - db));
            below->push_back(x);
            above->push_back(x);
        }
    }
}

// Twice the signed area, taken about the first corner: products of world
// coordinates thousands of units out would lose a thin piece's whole area to
// rounding, dropping it and leaving a gap along the line.
float Area(const AvFootprintPiece& piece) {
    const MathVec2 o = piece[0].p;
    float a = 0;
    for (size_t i = 1; i + 1 < piece.size(); ++i) {
        const float px = piece[i].p.x - o.x, py = piece[i].p.y - o.y;
        const float qx = piece[i + 1].p.x - o.x, qy = piece[i + 1].p.y - o.y;
        a += px * qy - qx * py;
    }
    return a;
}

bool Usable(const AvFootprintPiece& piece) {
    return piece.size() >= 3 && std::fabs(Area(piece)) > kEpsilon;
}

}  // namespace

bool AvFootprintCut(const AvFootprintPiece& polygon, std::vector<AvFootprintPiece>* pieces) {
    if (polygon.size() < 3)
        return false;
    for (const AvFootprintCorner& c : polygon)
        if (!std::isfinite(c.p.x) || !std::isfinite(c.p.y) || !std::isfinite(c.uv.x) ||
            !std::isfinite(c.uv.y))
            return false;
    std::vector<AvFootprintPiece> work = {polygon}, next;
    AvFootprintPiece below, above;
    for (const Family& f : kFamilies) {
        next.clear();
        for (AvFootprintPiece& piece : work) {
            float lo = INFINITY, hi = -INFINITY;
            for (const AvFootprintCorner& c : piece) {
                lo = std::min(lo, Dot(f.n, c.p));
                hi = std::max(hi, Dot(f.n, c.p));
            }
            if ((hi - lo) / AV_FOOTPRINT_TERRAIN_CELL > AV_FOOTPRINT_MAX_CELLS)
                return false;
            // Every line strictly inside the piece's reach, lowest first:
            // what lies below one line is finished for this family.
            for (float k = std::floor(lo / AV_FOOTPRINT_TERRAIN_CELL) + 1; k * AV_FOOTPRINT_TERRAIN_CELL < hi;
                 ++k) {
                Split(piece, f.n, k * AV_FOOTPRINT_TERRAIN_CELL, &below, &above);
                if (Usable(below))
                    next.push_back(below);
                piece.swap(above);
                if (!Usable(piece))
                    break;
            }
            if (Usable(piece))
                next.push_back(std::move(piece));
        }
        work.swap(next);
    }
    pieces->insert(pieces->end(), std::make_move_iterator(work.begin()), std::make_move_iterator(work.end()));
    return true;
}

void AvFootprintFan(uint32_t corners, uint16_t first, std::vector<uint16_t>* indices) {
    for (uint32_t i = 1; i + 1 < corners; ++i) {
        indices->push_back(first);
        indices->push_back(uint16_t(first + i));
        indices->push_back(uint16_t(first + i + 1));
    }
}
