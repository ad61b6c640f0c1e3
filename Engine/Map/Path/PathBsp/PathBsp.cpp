// The segment-splitting BSP. Every comparison is exact: the builder that
// asks depends on the same answers the servers' build got, so the order of
// the arithmetic below is part of the map's checksum.
#include "Engine/Map/Path/PathBsp/PathBsp.h"

#include <algorithm>
#include <cmath>

using IPath::BspNode;
using IPath::RangeEntry;

PathBsp* PathBspCreate(uint16_t mapIndex) {
    return new PathBsp(mapIndex);
}

void PathBspFree(PathBsp* bsp) {
    // Nodes hold nothing of their own: the pool's blocks go with the BSP.
    delete bsp;
}

// The first loop skips ranges ending strictly before lo, so a range whose hi equals lo is widened,
// not left beside the new one. Adding 0.15..0.3 to 0.1..0.2, 0.3..0.4, 0.6..0.7 widens the first
// to 0.1..0.3, which then meets 0.3..0.4 and swallows it, leaving 0.1..0.4 and 0.6..0.7.
void PathBspRangeAdd(std::vector<RangeEntry>* ranges, double lo, double hi) {
    std::vector<RangeEntry>& r = *ranges;
    size_t i = 0;
    while (i < r.size() && r[i].hi < lo)
        ++i;
    if (i == r.size()) {
        r.push_back(RangeEntry{lo, hi});
        return;
    }
    if (r[i].lo > hi) {
        r.insert(r.begin() + ptrdiff_t(i), RangeEntry{lo, hi});
        return;
    }
    r[i].lo = std::min(r[i].lo, lo);
    r[i].hi = std::max(r[i].hi, hi);
    size_t j = i + 1;
    while (j < r.size() && r[j].lo <= r[i].hi) {
        r[i].hi = std::max(r[i].hi, r[j].hi);
        ++j;
    }
    r.erase(r.begin() + ptrdiff_t(i + 1), r.begin() + ptrdiff_t(j));
}

namespace {

BspNode* NewNode(PathBsp* bsp, const PathSegment& s) {
    ++bsp->nodeCount;
    BspNode* n = bsp->nodePool.Alloc();
    *n = BspNode{s.x0, s.y0, s.x1, s.y1, s.dx, s.dy, s.portal != -1 ? 1u : 0u, {nullptr, nullptr}};
    return n;
}

// Negative, zero or positive as the point lies on the child[0] side, on the node's line or on the
// child[1] side.
double SideValue(const BspNode& n, double x, double y) {
    return (x - n.x0) * n.dy - (y - n.y0) * n.dx;
}

void TakeChild(PathBsp* bsp, BspNode* node, unsigned which) {
    if (node->child[which])
        bsp->stack.push_back(node->child[which]);
    else
        bsp->slots.push_back(&node->child[which]);
}

void AddParam(PathBsp* bsp, double t, uint32_t isNew) {
    bsp->params.push_back(PathBspParam{t, isNew});
}

// S and N on one line: their shared ends and the span of S that N covers.
void MeetCollinear(PathBsp* bsp, const PathSegment& s, const BspNode& n) {
    // params[0] and params[1] are still the segment's two ends here, because PathBspInsert adds
    // them before the walk and sorts only after it.
    if ((n.x0 == s.x0 && n.y0 == s.y0) || (n.x1 == s.x0 && n.y1 == s.y0))
        bsp->params[0].isNew = 0;
    if ((n.x0 == s.x1 && n.y0 == s.y1) || (n.x1 == s.x1 && n.y1 == s.y1))
        bsp->params[1].isNew = 0;
    double a, b;
    // a and b are the node's ends as parameters of S. Dividing by the larger component avoids a
    // zero divisor, as S has length. For S from y 10 to 0 and a node from y 12 to 5, a = 2 / -10 =
    // -0.2 and b = 0.5, so 0.5 becomes a parameter and -0.2..0.5 a covered range.
    if (std::fabs(s.dx) <= std::fabs(s.dy)) {
        a = (n.y0 - s.y0) / s.dy;
        b = (n.y1 - s.y0) / s.dy;
    } else {
        a = (n.x0 - s.x0) / s.dx;
        b = (n.x1 - s.x0) / s.dx;
    }
    const double lo = std::min(a, b), hi = std::max(a, b);
    if (0 < lo && lo < 1)
        AddParam(bsp, lo, 0);
    if (hi > 0) {
        if (hi < 1)
            AddParam(bsp, hi, 0);
        if (lo < 1)
            PathBspRangeAdd(&bsp->ranges, lo, hi);
    }
}

// Walks down from one node until the walk splits or reaches an empty slot.
void Descend(PathBsp* bsp, const PathSegment& s, BspNode* n) {
    while (n) {
        // Zero for parallel lines. Otherwise u is the meeting's parameter along S and v its
        // parameter along the node's segment.
        const double denom = s.dx * n->dy - s.dy * n->dx;
        if (denom == 0) {
            if ((n->y1 - s.y0) * s.dx == s.dy * (n->x1 - s.x0))
                MeetCollinear(bsp, s, *n);
        } else {
            const double u = (n->dx * (s.y0 - n->y0) - n->dy * (s.x0 - n->x0)) / denom;
            const double v = (s.dx * (s.y0 - n->y0) - s.dy * (s.x0 - n->x0)) / denom;
            const bool vAtEnd = v == 0 || v == 1;
            if (u == 0 && vAtEnd)
                bsp->params[0].isNew = 0;
            if (u == 1 && vAtEnd)
                bsp->params[1].isNew = 0;
            // S crosses the node's line between its own ends, so both subtrees must be searched
            // even when v lies outside 0..1 and the stored segment itself is missed.
            if (0 < u && u < 1) {
                if (vAtEnd)
                    AddParam(bsp, u, 0);
                else if (0 < v && v < 1)
                    AddParam(bsp, u, 1);
                TakeChild(bsp, n, 0);
                TakeChild(bsp, n, 1);
                return;
            }
        }
        // An end exactly on the line gives 0, which fits neither strict test, so the walk takes
        // both children. A collinear segment gives 0 twice and does the same.
        const double a = SideValue(*n, s.x0, s.y0);
        const double b = SideValue(*n, s.x1, s.y1);
        unsigned which;
        if (a < 0 && b < 0)
            which = 0;
        else if (a > 0 && b > 0)
            which = 1;
        else {
            TakeChild(bsp, n, 0);
            TakeChild(bsp, n, 1);
            return;
        }
        if (!n->child[which]) {
            bsp->slots.push_back(&n->child[which]);
            return;
        }
        n = n->child[which];
    }
}

}  // namespace

uint32_t PathBspNodeBudget(uint32_t insertCount) {
    // Capping the count at 2^20 keeps the largest result at 65536 + 67108864 = 67174400, well
    // inside 32 bits. 120 insertions allow 73216 nodes.
    return 65536 + 64 * std::min(insertCount, 1u << 20);
}

bool PathBspInsert(PathBsp* bsp, const PathSegment& s, PathSegment* stored, std::vector<PathBspParam>* out) {
    out->clear();
    if (!(s.dx != 0 || s.dy != 0) || !std::isfinite(s.x0) || !std::isfinite(s.y0) || !std::isfinite(s.x1) ||
        !std::isfinite(s.y1))
        return false;
    // Counted before the budget test, so an insertion refused for its size still raises the budget
    // of later ones.
    ++bsp->insertCount;
    if (!bsp->root) {
        bsp->root = NewNode(bsp, s);
        *stored = s;
        out->push_back(PathBspParam{0, 1});
        out->push_back(PathBspParam{1, 1});
        return true;
    }
    bsp->ranges.clear();
    bsp->slots.clear();
    bsp->params.clear();
    AddParam(bsp, 0, 1);
    AddParam(bsp, 1, 1);
    bsp->stack.clear();
    bsp->stack.push_back(bsp->root);
    while (!bsp->stack.empty()) {
        BspNode* n = bsp->stack.back();
        bsp->stack.pop_back();
        Descend(bsp, s, n);
    }

    // Ranges are disjoint, sorted and end above 0, so one that covers 0..1 can only be the first.
    // This return leaves the parameter list empty and *stored unwritten.
    for (const RangeEntry& r : bsp->ranges) {
        if (r.hi < 0)
            continue;
        if (r.hi >= 1 && r.lo <= 0)
            return true;  // wholly on stored segments
        break;
    }

    std::stable_sort(bsp->params.begin(), bsp->params.end(),
                     [](const PathBspParam& a, const PathBspParam& b) { return a.t < b.t; });
    for (const PathBspParam& p : bsp->params) {
        const RangeEntry* range = nullptr;
        for (const RangeEntry& r : bsp->ranges) {
            // The first range ending beyond t is the only one that can hold t strictly inside.
            // With 0.3..0.6 covered, 0.3 and 0.6 both stay; with -0.2..0.5, the start 0 is dropped
            // and 0.5 comes first.
            if (r.hi > p.t) {
                range = &r;
                break;
            }
        }
        if (range && range->lo < p.t)
            continue;  // inside a covered span
        if (!out->empty() && out->back().t == p.t) {
            // Copies of one stored segment report the same meeting repeatedly. Equal parameters
            // become one, and a single report of an existing vertex makes it existing.
            out->back().isNew &= p.isNew;
            continue;
        }
        out->push_back(p);
    }
    // Tested before the slots are filled, since each slot costs one node and a refusal must leave
    // the tree as it was.
    if (out->empty() || bsp->nodeCount + bsp->slots.size() > PathBspNodeBudget(bsp->insertCount)) {
        out->clear();
        return false;
    }

    const double t0 = out->front().t, t1 = out->back().t;
    const double x0 = s.x0 + t0 * s.dx, y0 = s.y0 + t0 * s.dy;
    const double x1 = s.x0 + t1 * s.dx, y1 = s.y0 + t1 * s.dy;
    *stored = PathSegment{x0, y0, x1, y1, x1 - x0, y1 - y0, s.map, s.portal};
    // Each slot gets its own node, so one segment may sit in several subtrees. The slots point
    // into existing nodes and are cleared at the next walk.
    for (BspNode** slot : bsp->slots)
        *slot = NewNode(bsp, *stored);
    return true;
}
