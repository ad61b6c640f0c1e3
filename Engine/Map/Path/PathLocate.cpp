// Point location: the exact walk of a map's location graph, the tolerant
// walk that also accepts trapezoids up to 50 units away, and PathLocate,
// which moves a point lying just outside onto the nearest trapezoid.
#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathData.h"
#include "Engine/Map/Path/PathInt.h"

#include "Base/Rtl/Log.h"

#include <algorithm>
#include <limits>

namespace {

// Finds the trapezoid that holds a point, or one near it, by descending a map's graph of Y nodes
// (horizontal lines), X nodes (edges) and sinks (trapezoids). PathLocate tries the exact walk
// first, falls back to the tolerant one, and then moves the point onto the border of what that
// found. Both walks use the nodeStack of the PathState as working space, and the tolerant walk
// also uses its nodeCache, so two walks on one state must not overlap.
constexpr float INF = std::numeric_limits<float>::infinity();

// Cross product of a-b with a-p: positive when p is left of the direction from a to b, 0 on the
// line. For the downward edge (0, 10) to (0, 0) and p = (5, 5) it is 50, so positive means larger
// x there.
float Side(float px, float py, float ax, float ay, float bx, float by) {
    return (py - ay) * (bx - ax) - (by - ay) * (px - ax);
}

struct Closest {
    float x, y, distSq;
};

// The closest point of the segment a-b to p, with the fast reciprocal for
// the projection.
Closest ClosestOnSegment(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    float cx = ax, cy = ay;
    // A segment of no length, such as the collapsed edge of a triangle, keeps its first end and
    // avoids the reciprocal of 0.
    if (len2 > 0) {
        const float t = ((px - ax) * dx + (py - ay) * dy) * PathFastRecip(len2);
        // Past either end the corner itself is used, free of the reciprocal's rounding. For a =
        // (0, 0), b = (10, 0), p = (4, 3), t is about 0.4 and the squared distance about 9.
        if (t >= 1) {
            cx = bx;
            cy = by;
        } else if (t > 0) {
            cx = ax + t * dx;
            cy = ay + t * dy;
        }
    }
    return Closest{cx, cy, (px - cx) * (px - cx) + (py - cy) * (py - cy)};
}

// A plane past the maps gives null, which the walks turn into "nothing found".
const PathMap* MapOf(const PathState* path, uint32_t plane) {
    const auto& maps = path->staticData->map;
    return plane < maps.size() ? &maps[plane] : nullptr;
}

// Drops null children, so a branch that leads nowhere simply ends and the walk goes on with what
// is left on the stack.
void Push(std::vector<const PathLocNode*>& stack, const PathLocNode* node) {
    if (node)
        stack.push_back(node);
}

}  // namespace

// The top and bottom edges are excluded but the slanted sides are included. Both sides are taken
// from top to bottom, so >= 0 means right of the left side and <= 0 left of the right side. A
// point on an edge shared by two stacked trapezoids is in neither.
bool PathTrapezoidContains(const PathTrapezoid& t, float x, float y) {
    return t.yLow < y && y < t.yHigh && Side(x, y, t.xHighLeft, t.yHigh, t.xLowLeft, t.yLow) >= 0 &&
           Side(x, y, t.xHighRight, t.yHigh, t.xLowRight, t.yLow) <= 0;
}

// Squared distance to the border, 0 inside. A point on the top or bottom edge fails the
// containment test and gets its distance from the edge loop.
float PathTrapezoidDistSq(const PathTrapezoid& t, float x, float y) {
    if (PathTrapezoidContains(t, x, y))
        return 0;
    const float seg[4][4] = {{t.xHighLeft, t.yHigh, t.xHighRight, t.yHigh},
                             {t.xHighRight, t.yHigh, t.xLowRight, t.yLow},
                             {t.xLowRight, t.yLow, t.xLowLeft, t.yLow},
                             {t.xLowLeft, t.yLow, t.xHighLeft, t.yHigh}};
    float best = INF;
    for (const auto& s : seg)
        best = std::min(best, ClosestOnSegment(x, y, s[0], s[1], s[2], s[3]).distSq);
    return best;
}

// Depth-first walk that returns the first sink it reaches, without testing the trapezoid again.
// Null means a bad plane, branches that all ended in null children, or the pop limit.
const PathTrapezoid* FindTrapezoid(PathState* path, float x, float y, uint32_t plane) {
    const PathMap* map = MapOf(path, plane);
    if (!map)
        return nullptr;
    auto& stack = path->nodeStack;
    stack.clear();
    Push(stack, map->root);
    unsigned pops = 0;
    while (!stack.empty()) {
        // Nodes are not marked as visited here, so this limit is what bounds the walk.
        if (++pops > PATH_LOCATE_POP_LIMIT) {
            LogWrite(1, "Path: FindTrapezoid loop count exceeded");
            stack.clear();
            return nullptr;
        }
        const PathLocNode* node = stack.back();
        stack.pop_back();
        switch (node->kind) {
        case SINK_NODE:
            stack.clear();
            return static_cast<const PathSinkNode*>(node)->trapezoid;
        case Y_NODE: {
            const auto* n = static_cast<const PathYNode*>(node);
            // A point level with the node is decided by x. For a node at (50, 100), (60, 100) goes
            // above, (40, 100) goes below, and (50, 100) itself tries both.
            if (y > n->y || (y == n->y && x > n->x)) {
                Push(stack, n->above);
            } else if (y < n->y || x < n->x) {
                Push(stack, n->below);
            } else {
                // The last one pushed is popped first, so above is tried before below; below
                // matters only if above ends without a sink.
                Push(stack, n->below);
                Push(stack, n->above);
            }
            break;
        }
        default: {
            const auto* n = static_cast<const PathXNode*>(node);
            // Only the sign counts: positive is left of the edge's direction. On the edge itself
            // both children are pushed and left is tried first.
            const float c = n->dx * (y - n->y) - n->dy * (x - n->x);
            if (c > 0) {
                Push(stack, n->left);
            } else if (c < 0) {
                Push(stack, n->right);
            } else {
                Push(stack, n->right);
                Push(stack, n->left);
            }
            break;
        }
        }
    }
    return nullptr;
}

// Follows both children wherever the point is within PATH_BUFFER of the dividing line, since a
// trapezoid across the line may still be near enough. It stops at the first trapezoid that holds
// the point, otherwise returns the nearest one within the buffer.
const PathTrapezoid* FindBufferTrapezoid(PathState* path, float x, float y, uint32_t plane) {
    const PathMap* map = MapOf(path, plane);
    if (!map)
        return nullptr;
    // Ids left over from another walk would make this one skip nodes it has not visited.
    ASSERTMSG(!path->nodeCache.count, "nodeCache.IsEmpty()");
    auto& stack = path->nodeStack;
    stack.clear();
    Push(stack, map->root);
    float best = INF;
    const PathTrapezoid* candidate = nullptr;
    const PathTrapezoid* inside = nullptr;
    unsigned pops = 0;
    while (!stack.empty() && !inside) {
        if (++pops > PATH_LOCATE_POP_LIMIT) {
            LogWrite(1, "Path: FindBufferTrapezoid loop count exceeded");
            stack.clear();
            // The cache must be emptied on this exit too, or the next call would start with stale
            // ids.
            IdCacheClear(&path->nodeCache);
            return nullptr;
        }
        const PathLocNode* node = stack.back();
        stack.pop_back();
        // A node can be reached through several parents; one whose id is already in the cache is
        // not expanded again.
        if (!IdCacheAddMany(&path->nodeCache, 1, &node->id))
            continue;
        switch (node->kind) {
        case Y_NODE: {
            const auto* n = static_cast<const PathYNode*>(node);
            // With the buffer of 50, d = 60 goes above only, d = -60 below only, and d = 30
            // follows both.
            const float d = y - n->y;
            if (d > PATH_BUFFER) {
                Push(stack, n->above);
            } else {
                Push(stack, n->below);
                if (d >= -PATH_BUFFER)
                    Push(stack, n->above);
            }
            break;
        }
        case X_NODE: {
            const auto* n = static_cast<const PathXNode*>(node);
            // Dividing by the edge length turns the cross product into a signed distance that can
            // be compared with PATH_BUFFER. An edge (0, 10) with the point 30 to its left gives
            // 300 / 10 = 30.
            const float s = (n->dx * (y - n->y) - n->dy * (x - n->x)) * PathFastRsqrt(n->dx * n->dx + n->dy * n->dy);
            if (s > PATH_BUFFER) {
                Push(stack, n->left);
            } else {
                Push(stack, n->right);
                if (s >= -PATH_BUFFER)
                    Push(stack, n->left);
            }
            break;
        }
        default: {
            const PathTrapezoid* t = static_cast<const PathSinkNode*>(node)->trapezoid;
            const float q = PathTrapezoidDistSq(*t, x, y);
            if (q == 0) {
                // The limit is strict and compares squares: 49 units away gives 2401 and passes,
                // 51 gives 2601 and fails. On a tie the first one found stays.
                inside = t;
            } else if (q < best && q < PATH_BUFFER * PATH_BUFFER) {
                candidate = t;
                best = q;
            }
            break;
        }
        }
    }
    stack.clear();
    IdCacheClear(&path->nodeCache);
    return inside ? inside : candidate;
}

const PathTrapezoid* PathLocate(PathState* path, const AgentPoint& p, AgentPoint* located) {
    *located = p;
    // On failure the caller gets its own point back with a null surface.
    located->surface = nullptr;
    if (const PathTrapezoid* t = FindTrapezoid(path, p.x, p.y, p.plane)) {
        located->surface = t;
        return t;
    }
    const PathTrapezoid* t = FindBufferTrapezoid(path, p.x, p.y, p.plane);
    if (!t)
        return nullptr;
    float bestX = p.x, bestY = p.y, best = INF;
    // The nearest point of the high and then the low edge.
    const float edges[2][3] = {{t->xHighLeft, t->xHighRight, t->yHigh}, {t->xLowLeft, t->xLowRight, t->yLow}};
    for (const auto& e : edges) {
        const float left = e[0], right = e[1];
        float x = left;
        // An edge collapsed to a point keeps its left end, which avoids a division by 0.
        if (right > left) {
            const float g = (p.x - left) / (right - left);
            x = g <= 0 ? left : g >= 1 ? right : left + (right - left) * g;
            // Rounding in the interpolation could land just beyond an end.
            x = std::clamp(x, left, right);
        }
        const float d = (p.x - x) * (p.x - x) + (p.y - e[2]) * (p.y - e[2]);
        if (d < best) {
            best = d;
            bestX = x;
            bestY = e[2];
        }
    }
    // The sides, between ends moved 0.01 inside the corners, so that the
    // point does not land on a corner shared with a neighbour.
    float hl = t->xHighLeft, hr = t->xHighRight, ll = t->xLowLeft, lr = t->xLowRight;
    // Edges shorter than 0.02 stay as they are, since moving both ends would make them cross.
    if (hr - hl >= 0.02f) {
        hl += 0.01f;
        hr -= 0.01f;
    }
    if (lr - ll >= 0.02f) {
        ll += 0.01f;
        lr -= 0.01f;
    }
    const float sides[2][4] = {{hr, t->yHigh, lr, t->yLow}, {hl, t->yHigh, ll, t->yLow}};
    for (const auto& s : sides) {
        const Closest c = ClosestOnSegment(p.x, p.y, s[0], s[1], s[2], s[3]);
        // Strictly less, so on a tie the point from the high or low edge stays.
        if (c.distSq < best) {
            best = c.distSq;
            bestX = c.x;
            // The fast reciprocal can carry the projected y slightly beyond the side, so it is
            // held between the side's ends.
            bestY = std::clamp(c.y, std::min(s[1], s[3]), std::max(s[1], s[3]));
        }
    }
    located->x = bestX;
    located->y = bestY;
    located->surface = t;
    return t;
}
