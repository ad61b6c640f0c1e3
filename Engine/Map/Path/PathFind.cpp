// The path search: best-first over trapezoids entered at a point, across
// shared horizontal edges and through portals to other planes. The chain of
// trapezoids that reaches the goal goes to the funnel; an unreachable goal
// leads to the best reached point or to a straight walk toward it. Crossing
// points and costs use the fast approximations where the servers' own
// search does, so both find the same paths.
#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathData.h"
#include "Engine/Map/Path/PathInt.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>
#include <limits>

namespace {

using IPath::PathNode;

// Start value for the best distance in PathFind, so that the first trapezoid expanded replaces it.
constexpr float INF = std::numeric_limits<float>::infinity();

// State of one search. The path's node table holds at most one node per trapezoid, indexed by its
// id, and the node list names the same nodes for CleanUp. Both belong to the path, so a search has
// to leave them empty for the next one.
struct Search {
    PathState& path;
    AgentPoint goal;  // located goal; surface = the goal trapezoid
    float maxCost;

    PathNode* NodeOf(const PathTrapezoid* t) const { return path.nodeTable[t->id]; }

    // Opens or improves the node of the crossing's trapezoid.
    void Push(PathNode* parent, const AgentPoint& c, float g, float f) {
        const PathTrapezoid* u = static_cast<const PathTrapezoid*>(c.surface);
        PathNode* node = path.nodeTable[u->id];
        if (node) {
            // The estimate from Cost depends on the trapezoid and the goal alone, so comparing f
            // compares the costs of two ways into the same trapezoid. An equal f replaces the
            // older entry.
            if (f > node->f)
                return;
            // A queued node is taken out before its key changes and goes back in below under the
            // new one.
            if (node->IsLinked())
                path.openQueue.PriQRemove(node);
        } else {
            node = path.nodePool.New();
            path.nodeTable[u->id] = node;
            path.nodeList.push_back(node);
        }
        node->closed = 0;
        node->g = g;
        node->parent = parent;
        node->position = c;
        node->SetF(f);
        path.openQueue.PriQAdd(node);
    }

    // Prices the entry into u at c. g adds the straight leg from n's entry point, and h is the
    // distance from the goal to the nearer horizontal edge of u. With u spanning 0 to 100 both
    // ways and the goal at (250, 150), the nearest edge point is (100, 100) and h is about 158.
    void Cost(PathNode* n, const AgentPoint& c) {
        const PathTrapezoid& u = *static_cast<const PathTrapezoid*>(c.surface);
        const float px = n->position.x - c.x, py = n->position.y - c.y;
        const float g = n->g + PathFastSqrt(px * px + py * py);
        const float bx = std::max(u.xLowLeft, std::min(u.xLowRight, goal.x));
        const float cx = std::max(u.xHighLeft, std::min(u.xHighRight, goal.x));
        const float lowSq = (goal.x - bx) * (goal.x - bx) + (goal.y - u.yLow) * (goal.y - u.yLow);
        const float highSq = (goal.x - cx) * (goal.x - cx) + (goal.y - u.yHigh) * (goal.y - u.yHigh);
        float h = std::min(PathFastSqrt(lowSq), PathFastSqrt(highSq));
        // Lowers f slightly for a trapezoid level with the goal, which decides near ties in its
        // favour.
        if (u.yLow <= goal.y && goal.y <= u.yHigh)
            h -= 0.01f;
        // The limit covers the cost up to the entry point; the last leg inside the goal's
        // trapezoid is not counted.
        if (g < maxCost)
            Push(n, c, g, g + h);
    }

    void AcrossEdge(PathNode* n, const PathTrapezoid& t, const PathTrapezoid* u, bool high) {
        if (!u)
            return;
        const PathNode* existing = NodeOf(u);
        // A closed trapezoid is not opened again, so each is expanded at most once and the parent
        // chain cannot form a loop.
        if (existing && existing->closed)
            return;
        // The opening is the overlap of t's edge with the facing edge of u: spans of 0 to 100 and
        // 60 to 300 leave 60 to 100.
        const float left = high ? std::max(t.xHighLeft, u->xLowLeft) : std::max(t.xLowLeft, u->xHighLeft);
        const float right = high ? std::min(t.xHighRight, u->xLowRight) : std::min(t.xLowRight, u->xHighRight);
        const float y = high ? u->yLow : u->yHigh;
        const AgentPoint& p = n->position;
        AgentPoint c = AgentPointMake(PathEdgeCrossingX(p.x, p.y, goal.x, goal.y, left, right, y), y, p.plane);
        c.surface = u;
        Cost(n, c);
    }

    void ThroughPortal(PathNode* n, const PathTrapezoid& t, bool leftSide) {
        const PathPortal* portal = PathPortalAt(path, n->position.plane, leftSide ? t.portalLeft : t.portalRight);
        if (!portal || (portal->flags & PATH_PORTAL_CLOSED) || !portal->pair)
            return;  // a portal without its partner is a wall
        if (PathMapIsBlocked(path, portal->targetMap))
            return;
        const PathPortal& pair = *portal->pair;
        const AgentPoint& p = n->position;
        for (uint32_t i = 0; i < pair.trapezoidCount; ++i) {
            const PathTrapezoid& u = *pair.trapezoids[i];
            const PathNode* existing = NodeOf(&u);
            if (existing && existing->closed)
                continue;
            MathVec2 a, b;
            if (leftSide) {
                // The opening runs down from a, the lower of the two tops, to b, the higher of the
                // two bottoms. A side from y 0 to 400 against one from 100 to 300 gives a at 300
                // and b at 100.
                a = u.yHigh <= t.yHigh ? MathVec2{u.xHighRight, u.yHigh} : MathVec2{t.xHighLeft, t.yHigh};
                b = u.yLow >= t.yLow ? MathVec2{u.xLowRight, u.yLow} : MathVec2{t.xLowLeft, t.yLow};
            } else {
                a = u.yHigh <= t.yHigh ? MathVec2{u.xHighLeft, u.yHigh} : MathVec2{t.xHighRight, t.yHigh};
                b = u.yLow >= t.yLow ? MathVec2{u.xLowLeft, u.yLow} : MathVec2{t.xLowRight, t.yLow};
            }
            if (b.y > a.y)
                continue;  // the sides do not overlap
            const MathVec2 d{b.x - a.x, b.y - a.y};
            float s = 0, u0 = 0;
            const unsigned meets = MathIntersectLines2d(MathVec2{p.x, p.y}, MathVec2{goal.x - p.x, goal.y - p.y}, a,
                                                        d, &s, &u0);
            // With no crossing, or one above a, the walker and the goal are projected onto the
            // opening and blended 9 to 1, as in PathEdgeCrossingX. A crossing below b is held at b
            // instead.
            if (!(meets && u0 >= 0)) {
                const float inv = PathFastRecip(d.x * d.x + d.y * d.y);
                const float up = std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) * inv, 0.0f, 1.0f);
                const float ug = std::clamp(((goal.x - a.x) * d.x + (goal.y - a.y) * d.y) * inv, 0.0f, 1.0f);
                u0 = 0.9f * up + 0.1f * ug;
            } else {
                u0 = std::min(u0, 1.0f);
            }
            AgentPoint c = AgentPointMake(a.x + u0 * d.x, a.y + u0 * d.y, pair.ownMap);
            c.surface = &u;
            Cost(n, c);
        }
    }

    // Reverses the parent chain so that each node leads toward the end.
    void ReadOut(PathNode* end) {
        // Links that ran goal, B, start now run start, B, goal, the direction in which PathFunnel
        // needs them. They no longer lead back, so the search cannot continue after this.
        PathNode* next = nullptr;
        for (PathNode* n = end; n;) {
            PathNode* parent = n->parent;
            n->parent = next;
            next = n;
            n = parent;
        }
    }

    // Empties the queue first so that it keeps no pointer to a deleted node. Each table slot is
    // cleared while its node can still name the trapezoid.
    void CleanUp() {
        path.openQueue.PriQClear();
        for (PathNode* n : path.nodeList) {
            path.nodeTable[n->Trapezoid()->id] = nullptr;
            path.nodePool.Delete(n);
        }
        path.nodeList.clear();
    }
};

}  // namespace

float PathEdgeCrossingX(float px, float py, float gx, float gy, float left, float right, float y) {
    // Fraction of the way from walker to goal at which the line meets y. Equal heights would
    // divide by zero, so they get a negative value and take the blend below.
    const float t = py == gy ? -1.0f : (y - py) * PathFastRecip(gy - py);
    if (t >= 0)
        return std::min(std::max(px + (gx - px) * t, left), right);
    // The goal lies behind the edge as seen from the walker: cross near the
    // walker, leaning a tenth toward the goal.
    const float cg = std::min(std::max(gx, left), right);
    const float cp = std::min(std::max(px, left), right);
    return 0.1f * cg + 0.9f * cp;
}

void PathFind(PathState* path, const AgentPoint& from, const AgentPoint& to, float maxCost, unsigned maxCount,
              unsigned* pathCount, AgentPoint pathArray[]) {
    ASSERTMSG(pathCount, "pathCount");
    ASSERTMSG(pathArray, "pathArray");
    ASSERTMSG(maxCount, "maxCount");
    *pathCount = 0;
    const PathTrapezoid* s = FindBufferTrapezoid(path, from.x, from.y, from.plane);
    if (!s)
        return;
    AgentPoint goal;
    // The goal may be moved onto the map here. If gt is null it matches no trapezoid, and the
    // search runs until the queue is empty.
    const PathTrapezoid* gt = PathLocate(path, to, &goal);
    if (s == gt) {
        // Both points share one convex trapezoid, so a single straight leg is enough; maxCost is
        // not applied.
        pathArray[0] = goal;
        *pathCount = 1;
        return;
    }
    Search search{*path, goal, maxCost};
    AgentPoint start = AgentPointMake(from.x, from.y, from.plane);
    start.surface = s;
    search.Push(nullptr, start, 0, 0);
    float best = INF;
    const PathTrapezoid* bestT = nullptr;
    uint32_t bestPlane = 0;
    bool done = false;
    while (PathNode* n = path->openQueue.PriQPop()) {
        n->closed = 1;
        const PathTrapezoid& t = *n->Trapezoid();
        // The goal is tested when popped, not when pushed, so a cheaper way into it can still
        // replace the first one found.
        if (&t == gt) {
            search.ReadOut(n);
            PathFunnel(path, start, goal, maxCount, pathCount, pathArray);
            done = true;
            break;
        }
        const float q = PathTrapezoidDistSq(t, goal.x, goal.y);
        if (best > q) {
            best = q;
            bestT = &t;
            bestPlane = n->position.plane;
        }
        search.AcrossEdge(n, t, t.highLeft, true);
        search.AcrossEdge(n, t, t.highRight, true);
        search.AcrossEdge(n, t, t.lowLeft, false);
        search.AcrossEdge(n, t, t.lowRight, false);
        search.ThroughPortal(n, t, true);
        search.ThroughPortal(n, t, false);
    }
    bool walk = false;
    if (!done) {
        // The goal's x and y can lie in a reached trapezoid of another plane, such as the ground
        // under a blocked bridge. The path then ends there, on the plane where that trapezoid was
        // entered.
        if (bestT && PathTrapezoidContains(*bestT, goal.x, goal.y)) {
            AgentPoint end = AgentPointMake(goal.x, goal.y, bestPlane);
            end.surface = bestT;
            search.ReadOut(path->nodeTable[bestT->id]);
            PathFunnel(path, start, end, maxCount, pathCount, pathArray);
        } else {
            walk = true;
        }
    }
    // Has to follow PathFunnel, which is handed no nodes and depends on the chain still being in
    // the path's table.
    search.CleanUp();
    if (walk) {
        // Aims at the requested point, not the moved goal, and uses maxCost as the length of the
        // walk.
        const float dx = to.x - from.x, dy = to.y - from.y;
        const float inv = PathFastRsqrt(dx * dx + dy * dy);
        PathDir(path, from, dx * inv, dy * inv, maxCost, true, maxCount, pathCount, pathArray);
    }
}
