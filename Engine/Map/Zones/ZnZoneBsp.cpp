// The zones' trees: built from the polygon's edges in a fixed shuffled order
// (the same tree on every machine), with iterative insert, point, disc and
// segment walks over the set's scratch stacks.
#include "Engine/Map/Zones/ZnZone.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Rand.h"

#include <utility>

namespace {

// Appending may move the node array, so references into it do not survive this call; callers keep
// indices or copies. Trees of all zones share the array.
int32_t NewNode(ZnZoneSet* set, const ZnSegment& s) {
    set->nodes.push_back({s.x, s.y, s.dx, s.dy, -1, -1});
    return int32_t(set->nodes.size() - 1);
}

// Positive on the right of the line's direction, which is the inside of a clockwise polygon. For a
// line from (0, 0) along (0, 1), the point (2, 5) gives 2. The value grows with the edge's length,
// so only its sign, or a ratio of two values for the same node, has meaning.
float Side(const ZnBspNode& n, float px, float py) {
    return n.dy * (px - n.x) - n.dx * (py - n.y);
}

// Hangs the part on the node as a new leaf, or, when that side already has a subtree, leaves it on
// the pending stack for Insert to carry further down.
void AttachOrPush(ZnZoneSet* set, int32_t node, bool front, const ZnSegment& part) {
    const int32_t child = front ? set->nodes[node].front : set->nodes[node].back;
    if (child >= 0) {
        set->pending.push_back({child, part});
        return;
    }
    // Made before the parent is indexed again, because the append may move the parent.
    const int32_t made = NewNode(set, part);
    if (front)
        set->nodes[node].front = made;
    else
        set->nodes[node].back = made;
}

void Insert(ZnZoneSet* set, int32_t root, const ZnSegment& segment) {
    set->pending.push_back({root, segment});
    while (!set->pending.empty()) {
        const auto [start, seg] = set->pending.back();
        set->pending.pop_back();
        int32_t node = start;
        for (;;) {
            // A copy, since AttachOrPush may grow the node array while n is still in use between
            // its two calls.
            const ZnBspNode n = set->nodes[node];
            float t = 0, u = 0;
            // Only t, the position along the segment, is limited; the node's line counts as
            // endless, so u is ignored. Cuts within 0.0001 of either end are not made, which
            // avoids sliver edges; such a segment goes down whole.
            if (MathIntersectLines2d({seg.x, seg.y}, {seg.dx, seg.dy}, {n.x, n.y}, {n.dx, n.dy}, &t, &u) &&
                t > 0.0001f && t < 0.9999f) {
                // For a node line through (4, 0) along (0, 1), a segment from (0, 2) along (8, 0)
                // has t = 0.5. The first half has a side value of -4 and goes back, the half from
                // (4, 2) goes front.
                const ZnSegment first = {seg.x, seg.y, seg.dx * t, seg.dy * t};
                const ZnSegment rest = {seg.x + seg.dx * t, seg.y + seg.dy * t, seg.dx * (1 - t), seg.dy * (1 - t)};
                // The part starting on the back side goes back; the rest
                // starts on the line itself.
                const bool firstFront = Side(n, seg.x, seg.y) > 0;
                AttachOrPush(set, node, firstFront, first);
                AttachOrPush(set, node, !firstFront, rest);
                break;
            }
            // The midpoint decides, as an endpoint may lie on the line itself. A segment lying
            // along the line gives 0 and goes back.
            const float s = Side(n, seg.x + seg.dx * 0.5f, seg.y + seg.dy * 0.5f);
            const int32_t child = s > 0 ? n.front : n.back;
            if (child < 0) {
                AttachOrPush(set, node, s > 0, seg);
                break;
            }
            node = child;
        }
    }
}

}  // namespace

int32_t ZnZoneBuildBsp(ZnZoneSet* set, uint32_t count, const MathVec2 p[]) {
    ASSERTMSG(count > 2, "zone->vertexCount > 2");
    // Holds every edge but the closing one, which is inserted last and takes no part in the
    // shuffle: four vertices give three shuffled edges and one fixed. Changing the seed or the
    // order of swaps changes the tree.
    std::vector<ZnSegment> edges(count - 1);
    for (uint32_t i = 0; i + 1 < count; ++i)
        edges[i] = {p[i].x, p[i].y, p[i + 1].x - p[i].x, p[i + 1].y - p[i].y};
    RandPm rand;
    RandPmSeed(&rand, 0);
    for (uint32_t i = 0; i + 1 < count; ++i)
        std::swap(edges[i], edges[RandPmNext(&rand) % (count - 1)]);
    const int32_t root = NewNode(set, edges[0]);
    for (uint32_t i = 1; i + 1 < count; ++i)
        Insert(set, root, edges[i]);
    const MathVec2& last = p[count - 1];
    Insert(set, root, {last.x, last.y, p[0].x - last.x, p[0].y - last.y});
    set->pending.clear();
    return root;
}

// Follows one path to a missing child; the side on which it is missing is the answer. A point
// exactly on a line counts as back. The zone must have a tree, as a root of -1 would index before
// the array.
bool ZnZoneContainsPoint(const ZnZoneSet* set, const ZnZone* zone, MathVec2 point) {
    int32_t node = zone->bspRoot;
    for (;;) {
        const ZnBspNode& n = set->nodes[node];
        const bool front = Side(n, point.x, point.y) > 0;
        const int32_t child = front ? n.front : n.back;
        if (child < 0)
            return front;
        node = child;
    }
}

bool ZnZoneContainsDisc(ZnZoneSet* set, const ZnZone* zone, MathVec2 centre, float radius) {
    std::vector<int32_t>& stack = set->nodeStack;
    stack.clear();
    stack.push_back(zone->bspRoot);
    const float r2 = radius * radius;
    while (!stack.empty()) {
        int32_t node = stack.back();
        stack.pop_back();
        for (;;) {
            const ZnBspNode& n = set->nodes[node];
            const float wx = centre.x - n.x;
            const float wy = centre.y - n.y;
            // Projects the centre onto the node's line; (ex, ey) is what remains at right angles
            // to it. With the centre 3 units away and a radius of 5, 9 < 25 and the disc reaches
            // the line.
            float inv = n.dx * n.dx + n.dy * n.dy;
            MathFastRecip(&inv);
            const float t = (wx * n.dx + wy * n.dy) * inv;
            const float ex = wx - t * n.dx;
            const float ey = wy - t * n.dy;
            if (ex * ex + ey * ey < r2) {
                if (n.front < 0 || n.back < 0) {
                    stack.clear();
                    return false;
                }
                // The disc reaches both sides, so both subtrees must accept it. Reaching the end
                // with an empty stack means that every path ended in an inside leaf.
                stack.push_back(n.front);
                stack.push_back(n.back);
                break;
            }
            if (Side(n, centre.x, centre.y) > 0) {
                if (n.front < 0)
                    break;
                node = n.front;
            } else {
                if (n.back < 0) {
                    stack.clear();
                    return false;
                }
                node = n.back;
            }
        }
    }
    return true;
}

// Uses the same pending stack as the tree build, so it must not run while Insert is working. The
// walk stops once it has met both an inside and an outside leaf, since more parts cannot change
// the result.
ZnSegmentClass ZnZoneClassifySegment(ZnZoneSet* set, const ZnZone* zone, const ZnSegment& segment) {
    bool inside = false, outside = false;
    set->pending.clear();
    set->pending.push_back({zone->bspRoot, segment});
    while (!set->pending.empty() && !(inside && outside)) {
        auto [node, seg] = set->pending.back();
        set->pending.pop_back();
        for (;;) {
            const ZnBspNode& n = set->nodes[node];
            const float s0 = Side(n, seg.x, seg.y);
            const float s1 = Side(n, seg.x + seg.dx, seg.y + seg.dy);
            if ((s0 > 0 && s1 < 0) || (s0 < 0 && s1 > 0)) {
                // Side values change linearly along the segment, so the crossing follows from the
                // two ends: 6 and -2 give t = 6 / 8 = 0.75.
                const float t = s0 / (s0 - s1);
                const ZnSegment a = {seg.x, seg.y, seg.dx * t, seg.dy * t};
                const ZnSegment b = {seg.x + seg.dx * t, seg.y + seg.dy * t, seg.dx * (1 - t), seg.dy * (1 - t)};
                const ZnSegment& frontPart = s0 > 0 ? a : b;
                const ZnSegment& backPart = s0 > 0 ? b : a;
                if (n.front < 0)
                    inside = true;
                else
                    set->pending.push_back({n.front, frontPart});
                if (n.back < 0)
                    outside = true;
                else
                    set->pending.push_back({n.back, backPart});
                break;
            }
            if (s0 <= 0) {
                if (n.back < 0) {
                    outside = true;
                    break;
                }
                node = n.back;
            } else {
                if (n.front < 0) {
                    inside = true;
                    break;
                }
                node = n.front;
            }
        }
    }
    set->pending.clear();
    // Both true means wholly inside, both false wholly outside, and someInside alone a segment
    // that crosses the boundary.
    return {inside, !outside};
}
