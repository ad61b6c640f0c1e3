// The funnel: pulls a string through the search's chain of trapezoids and
// keeps only the corners where the walker must turn, plus the points where
// a straight leg crosses a portal (carrying the plane beyond it), so that
// the walker changes plane at the right place.
#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathData.h"
#include "Engine/Map/Path/PathInt.h"

#include "Base/Rtl/Log.h"

#include <bit>
#include <cmath>
#include <limits>

namespace {

using IPath::PathNode;

// Counts every pass of Run's loop, both crossings and apex moves, so crossings replayed after the
// cursor goes back count again.
constexpr unsigned FUNNEL_STEP_LIMIT = 3000;
constexpr float INF = std::numeric_limits<float>::infinity();

struct Vec {
    float x, y;
};

// One side of the funnel, or its apex: a corner together with what is needed to restart from it.
// The trapezoid and plane are those beyond the crossing that gave the corner.
struct Side {
    float x, y;
    uint32_t plane;
    const PathTrapezoid* trapezoid;
    // Length of the portal log once this corner's crossing was in it; MoveApex cuts the log back
    // to this length.
    size_t logIndex;
    // From the apex to the corner as it was when the side was set. Zero means the side sets no
    // bound yet, as PathCrossTolerant then gives 0 and passes every test.
    Vec dir;
};

bool IsZero(Vec v) {
    return v.x == 0 && v.y == 0;
}

bool RunHolds(const PathPortal& portal, const PathTrapezoid* t) {
    for (uint32_t i = 0; i < portal.trapezoidCount; ++i)
        if (portal.trapezoids[i] == t)
            return true;
    return false;
}

// Walks the search's parent links from the start's node to the end's. Add narrows a left and a
// right side seen from the apex; when they cross, or the end lies outside them, one side's corner
// is written as a turn and becomes the new apex. The start itself is not written. Both points'
// surfaces must be non-null trapezoids.
class Funnel {
public:
    Funnel(PathState& path, const AgentPoint& start, unsigned maxCount, AgentPoint out[])
        : m_path(path), m_out(out), m_max(maxCount) {
        m_apex = Side{start.x, start.y, start.plane, static_cast<const PathTrapezoid*>(start.surface), 0, {0, 0}};
        m_left = m_right = m_apex;
        m_plane = start.plane;
        // The log lives in the path state and outlasts this object, so crossings left from an
        // earlier call would otherwise be written into this path.
        m_path.portalLog.clear();
    }

    unsigned Count() const { return m_count; }

    void Run(const AgentPoint& start, const AgentPoint& end) {
        const auto* endT = static_cast<const PathTrapezoid*>(end.surface);
        PathNode* endNode = m_path.nodeTable[endT->id];
        m_cursor = m_path.nodeTable[m_apex.trapezoid->id];
        for (unsigned step = 0;; ++step) {
            if (step >= FUNNEL_STEP_LIMIT) {
                // Valid data never needs this many; keep what was found.
                if (!PathLogQuiet())
                    LogWrite(1, "PathFind: map=%d (0x%x,0x%x,%d) (0x%08x,0x%08x,%d)", int(PathLogMissionId()),
                             std::bit_cast<uint32_t>(start.x), std::bit_cast<uint32_t>(start.y), int(start.plane),
                             std::bit_cast<uint32_t>(end.x), std::bit_cast<uint32_t>(end.y), int(end.plane));
                return;
            }
            // A null or parentless cursor goes to Final as the end's node does. Final may send the
            // cursor back, and the loop then crosses the same part of the chain again from the new
            // apex.
            if (m_cursor && m_cursor->parent && m_cursor != endNode) {
                if (!Cross())
                    return;
            } else if (Final(end)) {
                return;
            }
        }
    }

private:
    // The next crossing of the chain, added to the funnel; false when the
    // chain is broken.
    bool Cross() {
        const PathTrapezoid& c = *m_cursor->Trapezoid();
        const PathTrapezoid& d = *m_cursor->parent->Trapezoid();
        Vec l, r;
        // The opening is the overlap of the two edges: a top edge from 0 to 100 under a bottom
        // edge from 40 to 160 gives 40 to 100. Left and right are the walker's, so the downward
        // case below takes the greater x as left.
        if (&d == c.highLeft || &d == c.highRight) {
            l = Vec{std::max(c.xHighLeft, d.xLowLeft), c.yHigh};
            r = Vec{std::min(c.xHighRight, d.xLowRight), c.yHigh};
        } else if (&d == c.lowLeft || &d == c.lowRight) {
            l = Vec{std::min(c.xLowRight, d.xHighRight), c.yLow};
            r = Vec{std::max(c.xLowLeft, d.xHighLeft), c.yLow};
        } else if (const PathPortal* portal = Portal(c.portalRight, &d)) {
            // q is the upper end of the shared stretch and p the lower: with c from 0 to 400 and d
            // from 100 to 300 in y, they lie at 300 and 100. Going right the upper end is on the
            // walker's left; going left, the lower one is.
            const Vec q = d.yHigh > c.yHigh ? Vec{c.xHighRight, c.yHigh} : Vec{d.xHighLeft, d.yHigh};
            const Vec p = d.yLow < c.yLow ? Vec{c.xLowRight, c.yLow} : Vec{d.xLowLeft, d.yLow};
            // Must come before Add, which stamps the new sides with the plane beyond the portal
            // and a log length that includes this crossing.
            Log(portal, q, p, &d);
            l = q;
            r = p;
        } else if (const PathPortal* portalL = Portal(c.portalLeft, &d)) {
            const Vec q = d.yHigh > c.yHigh ? Vec{c.xHighLeft, c.yHigh} : Vec{d.xHighRight, d.yHigh};
            const Vec p = d.yLow < c.yLow ? Vec{c.xLowLeft, c.yLow} : Vec{d.xLowRight, d.yLow};
            Log(portalL, q, p, &d);
            l = p;
            r = q;
        } else {
            if (!PathLogQuiet())
                LogWrite(1, "Next pathing trapezoid not found");
            return false;
        }
        Add(l, r, &d);
        return true;
    }

    const PathPortal* Portal(uint16_t index, const PathTrapezoid* d) const {
        // The index is looked up in the current plane, so m_plane has to follow the cursor through
        // every crossing and every move back.
        const PathPortal* portal = PathPortalAt(m_path, m_plane, index);
        return portal && portal->pair && RunHolds(*portal->pair, d) ? portal : nullptr;
    }

    void Log(const PathPortal* portal, Vec q, Vec p, const PathTrapezoid* d) {
        m_plane = portal->targetMap;
        m_path.portalLog.push_back(PathPortalCrossing{q.x, q.y, p.x - q.x, p.y - q.y, m_plane, d});
    }

    void Add(Vec l, Vec r, const PathTrapezoid* d) {
        const Vec vl{l.x - m_apex.x, l.y - m_apex.y};
        const Vec vr{r.x - m_apex.x, r.y - m_apex.y};
        const size_t logLength = m_path.portalLog.size();
        // A corner is taken only if it narrows the funnel or lies along the old side. With the
        // left side at (-2, 4), a new corner at (-1, 8) gives -1*4 - -2*8 = 12 and is taken; one
        // at (-6, 8) gives -8 and the old side stays.
        const Side leftCand = PathCrossTolerant(vl.x, vl.y, m_left.dir.x, m_left.dir.y) >= 0
                                  ? Side{l.x, l.y, m_plane, d, logLength, vl}
                                  : m_left;
        const Side rightCand = PathCrossTolerant(vr.x, vr.y, m_right.dir.x, m_right.dir.y) <= 0
                                   ? Side{r.x, r.y, m_plane, d, logLength, vr}
                                   : m_right;
        // Right after an apex move the sides have no direction, so the first opening is taken as
        // it is. Otherwise the sides may touch but not cross.
        if (IsZero(m_left.dir) ||
            PathCrossTolerant(leftCand.dir.x, leftCand.dir.y, rightCand.dir.x, rightCand.dir.y) <= 0) {
            m_left = leftCand;
            m_right = rightCand;
            m_cursor = m_cursor->parent;
            return;
        }
        // The funnel crossed over: its apex moves to one of its sides.
        const bool leftMoved = leftCand.x != m_left.x || leftCand.y != m_left.y;
        // Compared by position, so a corner shared by two successive openings counts as not moved.
        const bool rightMoved = rightCand.x != m_right.x || rightCand.y != m_right.y;
        // Both sides moved: the new corner nearer the apex picks the side to turn at, the right
        // one on a tie. The cursor stays, and the same crossing is tried again from the new apex.
        if (leftMoved && rightMoved) {
            const float dr = Dist2(rightCand), dl = Dist2(leftCand);
            MoveApex(dr <= dl ? m_right : m_left, false);
        } else if (leftMoved) {
            // Only the left side moved, past the right one, so the turn is at the right corner.
            // The cursor returns to that corner's trapezoid, since the openings after it must be
            // measured again from there.
            m_left = m_right;
            MoveApex(m_right, true);
        } else {
            m_right = m_left;
            MoveApex(m_left, true);
        }
    }

    float Dist2(const Side& s) const {
        return (s.x - m_apex.x) * (s.x - m_apex.x) + (s.y - m_apex.y) * (s.y - m_apex.y);
    }

    void MoveApex(Side to, bool cursorBack) {
        if (cursorBack)
            m_cursor = m_path.nodeTable[to.trapezoid->id];
        // Crossings logged after the corner was set lie beyond the turn; they are logged again as
        // the cursor passes them anew. This must precede Emit, which writes whatever the log
        // holds, and Emit must precede the new apex, as it starts the leg from the old one.
        if (m_path.portalLog.size() > to.logIndex)
            m_path.portalLog.resize(to.logIndex);
        Emit(to.x, to.y, to.plane, to.trapezoid);
        m_apex = Side{to.x, to.y, to.plane, to.trapezoid, 0, {0, 0}};
        m_left.dir = m_right.dir = Vec{0, 0};
        m_plane = m_apex.plane;
    }

    bool Final(const AgentPoint& e) {
        const Vec ve{e.x - m_apex.x, e.y - m_apex.y};
        // A negative value puts the end to the left of the left side, so the path has to turn at
        // that corner first. When start and end share a trapezoid both sides are still zero and
        // the end is written at once.
        if (PathCrossTolerant(ve.x, ve.y, m_left.dir.x, m_left.dir.y) < 0) {
            m_right = m_left;
            MoveApex(m_left, true);
            return false;
        }
        if (PathCrossTolerant(ve.x, ve.y, m_right.dir.x, m_right.dir.y) > 0) {
            m_left = m_right;
            MoveApex(m_right, true);
            return false;
        }
        Emit(e.x, e.y, e.plane, static_cast<const PathTrapezoid*>(e.surface));
        return true;
    }

    // The leg from the apex to the target: its portal crossings, then the
    // target itself.
    void Emit(float x, float y, uint32_t plane, const PathTrapezoid* t) {
        for (const PathPortalCrossing& c : m_path.portalLog) {
            if (m_count >= m_max)
                break;
            float s = 0, u = 0;
            // The portal is q + s * v, and s is taken where the leg's line meets it. A portal of
            // no length, or lines that do not meet, give s = 0, the end q.
            if ((c.vx != 0 || c.vy != 0) &&
                MathIntersectLines2d(MathVec2{m_apex.x, m_apex.y}, MathVec2{x - m_apex.x, y - m_apex.y},
                                     MathVec2{c.qx, c.qy}, MathVec2{c.vx, c.vy}, &s, &u))
                s = u;
            else
                s = 0;
            // Only values more than 0.01 outside 0 to 1 are pulled to the nearer end: 1.02 becomes
            // 1, while 1.005 stays.
            if (s < -0.01f)
                s = 0;
            else if (s > 1.01f)
                s = 1;
            Write(c.qx + s * c.vx, c.qy + s * c.vy, c.plane, c.trapezoid);
        }
        m_path.portalLog.clear();
        Write(x, y, plane, t);
    }

    void Write(float x, float y, uint32_t plane, const PathTrapezoid* t) {
        // Compares with the last point offered, which is remembered even when the array is full
        // and the point is dropped.
        if (x == m_lastX && y == m_lastY && plane == m_lastPlane)
            return;
        m_lastX = x;
        m_lastY = y;
        m_lastPlane = plane;
        if (m_count >= m_max)
            return;
        if (m_count && m_out[m_count - 1].x == x && m_out[m_count - 1].y == y)
            --m_count;  // a plane change in place keeps only the later plane
        AgentPoint& p = m_out[m_count++];
        p = AgentPointMake(x, y, plane);
        p.surface = t;
    }

    PathState& m_path;
    AgentPoint* m_out;
    unsigned m_max;
    unsigned m_count = 0;
    Side m_apex, m_left, m_right;
    uint32_t m_plane = 0;
    PathNode* m_cursor = nullptr;
    // Infinity equals no finite coordinate, so the first point is not taken for a repeat.
    float m_lastX = INF, m_lastY = INF;
    uint32_t m_lastPlane = PATH_NONE;
};

}  // namespace

float PathCrossTolerant(float ax, float ay, float bx, float by) {
    if ((ax == 0 && ay == 0) || (bx == 0 && by == 0))
        return 0;
    const float c = ax * by - bx * ay;
    if (-0.01f < c && c < 0.01f)
        return 0;
    // Short vectors give small products even at wide angles, so the angle decides here: (0.2, 0)
    // and (0, 0.2) give 0.04 but 1 at unit length, and 0.04 is returned; (1, 0) and (100, 0.5)
    // give 0.5 but about 0.005, and count as parallel. From 1 up the angle is not looked at.
    if (std::fabs(c) < 1) {
        const float la = std::sqrt(ax * ax + ay * ay), lb = std::sqrt(bx * bx + by * by);
        const float unit = (ax / la) * (by / lb) - (bx / lb) * (ay / la);
        if (-0.01f < unit && unit < 0.01f)
            return 0;
    }
    return c;
}

// Writes at most maxCount points, keeping the earliest; if the chain breaks or the step limit is
// hit, the count covers the points found so far and the end may not be among them.
void PathFunnel(PathState* path, const AgentPoint& start, const AgentPoint& end, unsigned maxCount,
                unsigned* pathCount, AgentPoint pathArray[]) {
    Funnel funnel(*path, start, maxCount, pathArray);
    funnel.Run(start, end);
    *pathCount = funnel.Count();
}
