// The directional walk: from a point in a fixed direction for a distance,
// across trapezoids and through portals; at a wall it either stops or slides
// along the wall, round corners, until the distance is used up or the wall
// turns back against the walking direction. It writes the points where the
// walk turns or changes plane, ending with its final position.
#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathData.h"
#include "Engine/Map/Path/PathInt.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

// Edges are numbered clockwise from the high one: 0 high, 1 right, 2 low, 3 left. The opposite
// edge is therefore (e + 2) % 4, and EDGE_NONE lies outside that range.
constexpr unsigned EDGES = 4;
constexpr unsigned EDGE_NONE = 4;
// Bounds three loops separately: trapezoids crossed in one straight walk, wall pieces in one
// slide, and changes from sliding back to walking.
constexpr unsigned WALK_LIMIT = 500;
constexpr unsigned CORNER_LIMIT = 20;
constexpr float INF = std::numeric_limits<float>::infinity();

// One line per process run for all the walk's limits.
bool g_limitLogged = false;

using Vec = MathVec2;

// The vector is not scaled to length 1, so a position along the edge runs from 0 at its start to 1
// at its end.
struct Edge {
    Vec start, vec;
};

// A stretch of wall belonging to one edge of a trapezoid. Start to end follows the clockwise
// direction of the edges, so the walkable side lies to its right; the turn test in Slide depends
// on this.
struct Piece {
    Vec start, end;
    unsigned edge;
    uint32_t plane;
    const PathTrapezoid* trapezoid;
    unsigned flag;  // 0: the walker slides toward the end, 1: toward the start
};

// Inside and Done end the walk with its distance used or given up. Wall means that m_barrier is
// set and Slide may run, LeftWall that Slide has set up the next straight walk. Failed makes
// PathDir return false with a count of 0.
enum class Step { Failed, Inside, Wall, LeftWall, Done };

bool Near(Vec a, Vec b) {
    return std::fabs(a.x - b.x) <= 0.01f && std::fabs(a.y - b.y) <= 0.01f;
}

// Carries out one walk: construct it, call Run once, then read Count. Run alternates between
// ToWall, which goes straight until something stops it, and Slide, which follows the wall. The two
// hand over through m_pos, m_plane, m_trap, m_barrier and m_remaining.
class Walker {
public:
    Walker(PathState& path, const AgentPoint& from, float dirX, float dirY, float distance, unsigned maxCount,
           AgentPoint out[])
        : m_path(path), m_out(out), m_max(maxCount), m_remaining(distance) {
        // The raw bits of the input, taken before the direction is tilted, so a log line gives
        // exactly the values the caller passed.
        m_log[0] = std::bit_cast<uint32_t>(from.x);
        m_log[1] = std::bit_cast<uint32_t>(from.y);
        m_log[2] = from.plane;
        m_log[3] = std::bit_cast<uint32_t>(dirX);
        m_log[4] = std::bit_cast<uint32_t>(dirY);
        PathTiltDirection(&dirX, &dirY);
        m_dir = Vec{dirX, dirY};
    }

    unsigned Count() const { return m_count; }

    // A start that lies in no trapezoid counts as success with no points. With stop set, the walk
    // ends at the first wall, whose point Cross has already written.
    bool Run(const AgentPoint& from, bool stop) {
        AgentPoint located;
        const PathTrapezoid* t = PathLocate(&m_path, from, &located);
        if (!t)
            return true;
        m_pos = Vec{located.x, located.y};
        m_plane = from.plane;
        // The walk begins inside the trapezoid, so no edge is ruled out as the way out.
        Enter(t, EDGE_NONE);
        Step s = ToWall();
        if (s != Step::Wall)
            return s != Step::Failed;
        if (stop)
            return true;
        const PathTrapezoid* lastWall = m_trap;
        for (unsigned walks = 0;; ++walks) {
            s = Slide();
            if (s != Step::LeftWall)
                return s != Step::Failed;
            if (walks >= WALK_LIMIT)
                return Limit(WALK_LIMIT);
            s = ToWall();
            if (s != Step::Wall)
                return s != Step::Failed;
            if (m_trap == lastWall)
                return true;  // back at the same wall: the walk is stuck there
            // Remembers where the straight walk was stopped, not where the following slide ended.
            lastWall = m_trap;
        }
    }

private:
    // Returns false whatever it logs, so a caller can return its result directly. A limit met
    // while logging is quiet does not use up the single line.
    bool Limit(unsigned limit) {
        if (!g_limitLogged && !PathLogQuiet()) {
            g_limitLogged = true;
            LogWrite(1, "PathDir: map=%d (0x%x,0x%x,%d) (0x%08x,0x%08x)  value < %d", int(PathLogMissionId()),
                     m_log[0], m_log[1], int(m_log[2]), m_log[3], m_log[4], int(limit));
        }
        return false;
    }

    // Entry is the number of the edge by which the previous trapezoid was left, not the one
    // entered here. Leaving through high edge 0 means coming in through low edge 2, which ExitEdge
    // works out as the opposite.
    void Enter(const PathTrapezoid* t, unsigned entry) {
        m_trap = t;
        m_entry = entry;
        const Vec hl{t->xHighLeft, t->yHigh}, hr{t->xHighRight, t->yHigh};
        const Vec lr{t->xLowRight, t->yLow}, ll{t->xLowLeft, t->yLow};
        m_edges[0] = Edge{hl, {hr.x - hl.x, 0}};
        m_edges[1] = Edge{hr, {lr.x - hr.x, lr.y - hr.y}};
        m_edges[2] = Edge{lr, {ll.x - lr.x, 0}};
        m_edges[3] = Edge{ll, {hl.x - ll.x, hl.y - ll.y}};
    }

    // Appends a point unless it equals the last one exactly; then just a changed plane and its
    // surface are updated, even when the array is full. Further points are dropped once m_max is
    // reached, without ending the walk. The surface comes from m_trap, so m_trap must be set
    // before the call.
    void Write(Vec p, uint32_t plane) {
        if (m_count) {
            AgentPoint& last = m_out[m_count - 1];
            if (last.x == p.x && last.y == p.y) {
                if (last.plane != plane) {
                    last.plane = plane;
                    last.surface = m_trap;
                }
                return;
            }
        }
        if (m_count >= m_max)
            return;
        AgentPoint& q = m_out[m_count++];
        q = AgentPointMake(p.x, p.y, plane);
        q.surface = m_trap;
    }

    // The edge through which the ray leaves the trapezoid, the point where
    // it does and whether that point is a corner.
    bool ExitEdge(unsigned* edge, Vec* exit, bool* corner, float* b) {
        // The edge just come through is left out, since the walker stands on it and would meet it
        // again at distance 0.
        const unsigned opposite = m_entry == EDGE_NONE ? EDGE_NONE : (m_entry + 2) % EDGES;
        // The tilt keeps m_dir.y away from zero, so one horizontal edge at most lies ahead and
        // there are three candidates.
        const unsigned order[3] = {m_dir.y > 0 ? 0u : 2u, 3u, 1u};
        const bool flat = m_trap->yHigh == m_trap->yLow;
        float best = -INF;
        unsigned tied[3];
        unsigned tiedCount = 0;
        float as[EDGES], bs[EDGES];
        bool met[EDGES] = {};
        for (unsigned e : order) {
            if (e == opposite || (flat && (e == 1 || e == 3)))
                continue;
            float a, bb;
            // a is the position along the edge, 0 to 1, and bb the distance along the ray in
            // lengths of m_dir.
            if (!MathIntersectLines2d(m_edges[e].start, m_edges[e].vec, m_pos, m_dir, &a, &bb))
                continue;
            met[e] = true;
            as[e] = a;
            bs[e] = bb;
            if (a < -0.001f || a > 1.001f)
                continue;
            // From inside, the line crosses the outline once behind and once ahead, so the largest
            // value is the way out. Values within 0.01 of the best count as a tie: after 10,
            // 10.005 ties while 10.02 replaces it.
            if (!tiedCount || bb > best + 0.01f) {
                best = bb;
                tied[0] = e;
                tiedCount = 1;
            } else if (bb >= best - 0.01f) {
                tied[tiedCount++] = e;
            }
        }
        // Rounding can carry the ray just past a corner, so that no edge is hit. The edge missed
        // by the smallest share of its length is taken: a = -0.02 beats a = 1.05. The call fails
        // if the ray met no edge's line.
        if (!tiedCount) {
            float miss = INF;
            for (unsigned e : order) {
                if (!met[e])
                    continue;
                const float m = as[e] < -0.001f ? -as[e] : as[e] > 1.001f ? as[e] - 1 : 0;
                if (m < miss) {
                    miss = m;
                    tied[0] = e;
                    best = bs[e];
                }
            }
            if (miss == INF)
                return false;
            tiedCount = 1;
        }
        unsigned chosen = tied[0];
        if (tiedCount > 1) {
            // The ray meets a corner: the edge leading away from it most
            // along the walk.
            const float yH = m_trap->yHigh, yL = m_trap->yLow;
            const bool high = std::fabs(m_pos.y - yH) < std::fabs(m_pos.y - yL);
            const float xl = high ? m_trap->xHighLeft : m_trap->xLowLeft;
            const float xr = high ? m_trap->xHighRight : m_trap->xLowRight;
            const Vec c{std::fabs(m_pos.x - xl) < std::fabs(m_pos.x - xr) ? xl : xr, high ? yH : yL};
            // At most three: sorted in place (std::sort on this array trips
            // GCC 12's array-bounds check at -O2, which fails the optimised build).
            for (unsigned i = 1; i < tiedCount; ++i) {
                for (unsigned j = i; j > 0 && tied[j - 1] > tied[j]; --j)
                    std::swap(tied[j - 1], tied[j]);
            }
            float score = -INF;
            for (unsigned i = 0; i < tiedCount; ++i) {
                const Edge& ed = m_edges[tied[i]];
                Vec v = ed.vec;
                // Edge vectors run clockwise, so one that does not start at c is reversed to lead
                // away from it.
                if (!Near(ed.start, c))
                    v = Vec{-v.x, -v.y};
                // Dividing by the length makes the score depend on direction alone, so a long edge
                // gains nothing.
                const float inv = PathFastRsqrt(v.x * v.x + v.y * v.y);
                const float s = (m_dir.x * v.x + m_dir.y * v.y) * inv;
                // The strict comparison keeps the lower edge number on equal scores, which is why
                // the ties are sorted first.
                if (s > score) {
                    score = s;
                    chosen = tied[i];
                }
            }
            best = bs[chosen];
        }
        *edge = chosen;
        *b = best;
        *corner = false;
        const Edge& ed = m_edges[chosen];
        if (chosen == 0 || chosen == 2) {
            // The exit is held to the edge and takes its exact y, so error does not build up from
            // one trapezoid to the next. On an edge from 0 to 500, x = 500.3 becomes 500 and is
            // reported as a corner.
            const float left = std::min(ed.start.x, ed.start.x + ed.vec.x);
            const float right = std::max(ed.start.x, ed.start.x + ed.vec.x);
            float x = m_pos.x + m_dir.x * best;
            if (x < left || x > right) {
                x = x < left ? left : right;
                *corner = true;
            }
            *exit = Vec{x, ed.start.y};
        } else {
            Vec p{m_pos.x + m_dir.x * best, m_pos.y + m_dir.y * best};
            // The right side runs from high to low and the left from low to high, so their ends
            // swap roles.
            const Vec hi = chosen == 1 ? ed.start : Vec{ed.start.x + ed.vec.x, ed.start.y + ed.vec.y};
            const Vec lo = chosen == 1 ? Vec{ed.start.x + ed.vec.x, ed.start.y + ed.vec.y} : ed.start;
            if (p.y > m_trap->yHigh) {
                p = hi;
                *corner = true;
            } else if (p.y < m_trap->yLow) {
                p = lo;
                *corner = true;
            }
            *exit = p;
        }
        return true;
    }

    // Goes straight on, trapezoid by trapezoid, until the distance is used up or Cross reports a
    // wall.
    Step ToWall() {
        for (unsigned changes = 0;; ++changes) {
            if (changes >= WALK_LIMIT)
                return Limit(WALK_LIMIT) ? Step::Failed : Step::Failed;
            unsigned edge;
            Vec exit;
            bool corner;
            float b;
            if (!ExitEdge(&edge, &exit, &corner, &b))
                return Step::Failed;
            const float dx = exit.x - m_pos.x, dy = exit.y - m_pos.y;
            // A corner exit was moved off the ray, so its distance is measured directly. Otherwise
            // b serves as the distance, which holds for a direction of length 1. A slightly
            // negative b is raised to 0, or it would give distance back.
            const float travelled = corner ? std::sqrt(dx * dx + dy * dy) : std::max(b, 0.0f);
            if (travelled > m_remaining) {
                m_pos = Vec{m_pos.x + m_dir.x * m_remaining, m_pos.y + m_dir.y * m_remaining};
                m_remaining = 0;
            } else {
                m_pos = exit;
                m_remaining -= travelled;
            }
            // This also catches a walk whose distance ends exactly on the edge, which then stops
            // without crossing.
            if (m_remaining <= 0) {
                // An end too far outside the map is not written, yet the walk still succeeds. The
                // default rectangle is infinite and lets any finite point through.
                const MathRect& r = m_path.mapRect;
                if (r.x0 - 1024 <= m_pos.x && m_pos.x < r.x1 + 1024 && r.y0 - 1024 <= m_pos.y &&
                    m_pos.y < r.y1 + 1024)
                    Write(m_pos, m_plane);
                return Step::Inside;
            }
            if (!Cross(edge))
                return Step::Wall;
        }
    }

    // Crosses the exit edge: true when the walker moved into the next
    // trapezoid, false when a wall stops it (the barrier is set and the
    // position written).
    bool Cross(unsigned edge) {
        // m_pos already lies on the exit edge here. High and low edges lead straight to neighbours
        // in the same map, while the sides lead on just through portals.
        const PathTrapezoid& t = *m_trap;
        if (edge == 0 || edge == 2) {
            const bool high = edge == 0;
            const PathTrapezoid* n1 = high ? t.highLeft : t.lowLeft;
            const PathTrapezoid* n2 = high ? t.highRight : t.lowRight;
            const float xl = high ? t.xHighLeft : t.xLowLeft, xr = high ? t.xHighRight : t.xLowRight;
            const float y = high ? t.yHigh : t.yLow;
            const float x = m_pos.x;
            if (!n1)
                return HitWall(edge, xl, xr, y);
            // The openings toward the two neighbours, with walls between and beside them. On an
            // edge 0 to 500 with openings 0 to 100 and 300 to 500, x = 50 enters n1, x = 400
            // enters n2, and x = 200 hits the wall from 100 to 300.
            float l1, r1, l2 = 0, r2 = 0;
            Overlap(t, *n1, high, &l1, &r1);
            if (n2)
                Overlap(t, *n2, high, &l2, &r2);
            const PathTrapezoid* into = nullptr;
            if (x < l1)
                return HitWall(edge, xl, l1, y);
            if (!n2) {
                if (x > r1)
                    return HitWall(edge, r1, xr, y);
                into = n1;
            } else if (x > r2) {
                return HitWall(edge, r2, xr, y);
            } else if (x == r1 && r1 == l2) {
                // The openings meet at this very point, so the walking direction decides between
                // them.
                into = m_dir.x > 0 ? n2 : n1;
            } else if (x <= r1) {
                into = n1;
            } else if (x >= l2) {
                into = n2;
            } else {
                return HitWall(edge, r1, l2, y);
            }
            Enter(into, edge);
            return true;
        }
        const bool left = edge == 3;
        const PathPortal* portal = PathPortalAt(m_path, m_plane, left ? t.portalLeft : t.portalRight);
        if (portal && portal->pair && !PathMapIsBlocked(m_path, portal->targetMap)) {
            const PathPortal& pair = *portal->pair;
            // Looks for the partner trapezoid whose facing side spans the position, allowing 1% of
            // its length beyond either end. Leaving by the left side, that is the other
            // trapezoid's right side. The first match wins.
            for (uint32_t i = 0; i < pair.trapezoidCount; ++i) {
                const PathTrapezoid& u = *pair.trapezoids[i];
                const Vec a = left ? Vec{u.xHighRight, u.yHigh} : Vec{u.xLowLeft, u.yLow};
                const Vec b = left ? Vec{u.xLowRight, u.yLow} : Vec{u.xHighLeft, u.yHigh};
                const float dx = b.x - a.x, dy = b.y - a.y;
                const float len2 = dx * dx + dy * dy;
                const float s = len2 > 0 ? ((m_pos.x - a.x) * dx + (m_pos.y - a.y) * dy) / len2 : 0;
                if (s >= -0.01f && s <= 1.01f) {
                    m_plane = pair.ownMap;
                    Enter(&u, edge);
                    // Must follow Enter, so that the point carries the new plane and the new
                    // trapezoid.
                    Write(m_pos, m_plane);
                    return true;
                }
            }
        }
        // No portal, a blocked layer, a portal without its partner, or no
        // trapezoid beyond: the whole side is the wall.
        const Edge& e = m_edges[edge];
        // The 0 is a placeholder: SetBarrier works out the flag from the walking direction.
        SetBarrier(Piece{e.start, {e.start.x + e.vec.x, e.start.y + e.vec.y}, edge, m_plane, m_trap, 0});
        Write(m_pos, m_plane);
        return false;
    }

    // The stretch shared by an edge of t and the facing edge of its neighbour n. The two should
    // lie at the same height; a difference of 0.01 or more is logged, but the overlap is still
    // returned.
    void Overlap(const PathTrapezoid& t, const PathTrapezoid& n, bool high, float* l, float* r) const {
        const float ny = high ? n.yLow : n.yHigh;
        if (std::fabs(ny - (high ? t.yHigh : t.yLow)) >= 0.01f && !PathLogQuiet())
            LogWrite(1, "PathDir: map=%d (0x%x,0x%x,%d) (0x%08x,0x%08x)", int(PathLogMissionId()), m_log[0],
                     m_log[1], int(m_log[2]), m_log[3], m_log[4]);
        *l = std::max(high ? t.xHighLeft : t.xLowLeft, high ? n.xLowLeft : n.xHighLeft);
        *r = std::min(high ? t.xHighRight : t.xLowRight, high ? n.xLowRight : n.xHighRight);
    }

    // A wall piece of a horizontal edge, from xa to xb (xa < xb), running
    // the way its edge runs.
    bool HitWall(unsigned edge, float xa, float xb, float y) {
        const Piece p = edge == 0 ? Piece{{xa, y}, {xb, y}, edge, m_plane, m_trap, 0}
                                  : Piece{{xb, y}, {xa, y}, edge, m_plane, m_trap, 0};
        SetBarrier(p);
        Write(m_pos, m_plane);
        return false;
    }

    void SetBarrier(Piece p) {
        const float along = m_dir.x * (p.end.x - p.start.x) + m_dir.y * (p.end.y - p.start.y);
        // Picks the end that lies more along the walk. For a wall from (0, 0) to (100, 0) and
        // direction (0.6, 0.8) the product is 60, so the walker goes to the end. A walk straight
        // against the wall gives 0 and goes to the start.
        p.flag = along > 0 ? 0 : 1;
        m_barrier = p;
    }

    // Follows the barrier to its end, finds the piece that continues there, and then walks off,
    // stops or goes on along it. Needs m_barrier from a preceding Cross and some distance left.
    Step Slide() {
        for (unsigned changes = 0;; ++changes) {
            if (changes >= WALK_LIMIT)
                return Limit(WALK_LIMIT) ? Step::Failed : Step::Failed;
            const Piece& b = m_barrier;
            const Vec target = b.flag ? b.start : b.end;
            const bool horizontal = b.edge == 0 || b.edge == 2;
            const float dx = target.x - m_pos.x, dy = target.y - m_pos.y;
            const float dist = horizontal ? std::fabs(dx) : std::sqrt(dx * dx + dy * dy);
            // Sliding costs the full length along the wall however steeply the walker meets it:
            // with 30 left on a piece of 100 it moves 30. Here dist is larger than a positive
            // m_remaining, so the divisions never meet zero.
            if (m_remaining < dist) {
                if (horizontal)
                    m_pos.x += dx > 0 ? m_remaining : -m_remaining;
                else
                    m_pos = Vec{m_pos.x + dx / dist * m_remaining, m_pos.y + dy / dist * m_remaining};
                m_remaining = 0;
            } else {
                m_pos = horizontal ? Vec{target.x, m_pos.y} : target;
                m_remaining -= dist;
            }
            if (m_remaining <= 0) {
                Write(m_pos, m_plane);
                return Step::Done;
            }
            Piece next;
            // NextPiece searches around m_pos, so the walker must already have been moved to the
            // corner.
            if (!NextPiece(&next))
                return Step::Failed;
            Vec u{next.end.x - next.start.x, next.end.y - next.start.y};
            const float len2 = u.x * u.x + u.y * u.y;
            // A piece shorter than 0.01 keeps its tiny vector, which avoids dividing by a length
            // near zero.
            if (len2 >= 0.0001f) {
                const float len = std::sqrt(len2);
                u = Vec{u.x / len, u.y / len};
            }
            // Negative means the walking direction points to the right of the piece, into walkable
            // ground. Along a high edge, u = (1, 0), direction (0.7, -0.7) gives -0.7 and leaves,
            // while (0.7, 0.7) stays. A piece on another plane also returns to straight walking.
            if (m_dir.y * u.x - u.y * m_dir.x < 0 || next.plane != m_plane) {
                // The wall turns away: walk on from the corner.
                m_plane = next.plane;
                Enter(next.trapezoid, EDGE_NONE);
                Write(m_pos, m_plane);
                return Step::LeftWall;
            }
            float s = m_dir.x * u.x + m_dir.y * u.y;
            if (next.flag)
                s = -s;
            // Following this piece would lead back against the walk. With direction (0.6, 0.8), a
            // right side going down, u = (0, -1), gives -0.8, so the walker stays in the corner
            // and gives up the remaining distance.
            if (s < 0) {
                m_plane = next.plane;
                m_trap = next.trapezoid;
                Write(m_pos, m_plane);
                m_remaining = 0;
                return Step::Done;
            }
            const Vec old{b.end.x - b.start.x, b.end.y - b.start.y};
            const float oldLen = std::sqrt(old.x * old.x + old.y * old.y);
            // The sine of the bend between the old and new piece. Walls that run straight on
            // through several trapezoids add no points; a bend or a reversal does. An old piece of
            // no length counts as a bend.
            const float turn = oldLen > 0 ? (old.x * u.y - old.y * u.x) / oldLen : 1;
            if (std::fabs(turn) > 1e-5f || old.x * u.x + old.y * u.y < 0) {
                m_trap = next.trapezoid;
                Write(m_pos, next.plane);
            }
            m_plane = next.plane;
            m_trap = next.trapezoid;
            // Assigned last, because b refers to m_barrier and its old ends are needed until here.
            m_barrier = next;
        }
    }

    // The wall piece that continues from the corner the walker stands at.
    bool NextPiece(Piece* out) {
        const unsigned f = m_barrier.flag;
        const PathTrapezoid* t = m_barrier.trapezoid;
        uint32_t plane = m_barrier.plane;
        const Vec c = m_pos;
        unsigned edge;
        // A horizontal edge shrunk to a point with no neighbour is the tip of a triangle. It
        // offers nothing to slide along, so the search goes straight to the opposite side.
        auto noFirstAndFlat = [](const PathTrapezoid& tr, bool high) {
            return high ? (!tr.highLeft && tr.xHighLeft == tr.xHighRight)
                        : (!tr.lowLeft && tr.xLowLeft == tr.xLowRight);
        };
        switch (m_barrier.edge) {
        case 0: edge = f ? 3 : 1; break;
        case 1: edge = f ? (noFirstAndFlat(*t, true) ? 3 : 0) : (noFirstAndFlat(*t, false) ? 3 : 2); break;
        case 2: edge = f ? 1 : 3; break;
        default: edge = f ? (noFirstAndFlat(*t, false) ? 1 : 2) : (noFirstAndFlat(*t, true) ? 1 : 0); break;
        }
        for (unsigned looks = 0; looks <= CORNER_LIMIT; ++looks) {
            if (Examine(c, f, &edge, &t, &plane, out))
                return true;
        }
        return Limit(CORNER_LIMIT);
    }

    // Examines one edge around the corner: true with the piece, or false
    // with the search moved on to another edge (and trapezoid).
    bool Examine(Vec c, unsigned f, unsigned* edge, const PathTrapezoid** tp, uint32_t* plane, Piece* out) {
        const PathTrapezoid& t = **tp;
        auto piece = [&](Vec a, Vec b) {
            *out = Piece{a, b, *edge, *plane, &t, f};
            return true;
        };
        if (*edge == 0 || *edge == 2) {
            const bool high = *edge == 0;
            const PathTrapezoid* n1 = high ? t.highLeft : t.lowLeft;
            const PathTrapezoid* n2 = high ? t.highRight : t.lowRight;
            const float xl = high ? t.xHighLeft : t.xLowLeft, xr = high ? t.xHighRight : t.xLowRight;
            const float y = high ? t.yHigh : t.yLow;
            // Along the low edge the ties go the other way and pieces run
            // from right to left.
            const unsigned tie0 = high ? 0 : 1, tie1 = high ? 1 : 0;
            auto run = [&](float a, float b) { return high ? piece({a, y}, {b, y}) : piece({b, y}, {a, y}); };
            if (!n1)
                return run(xl, xr);
            float l1, r1, l2 = 0, r2 = 0;
            // The same openings as in Cross, but seen from a corner, where landing exactly on the
            // end of one is the normal case.
            Overlap(t, *n1, high, &l1, &r1);
            if (n2)
                Overlap(t, *n2, high, &l2, &r2);
            // On a tie the sliding direction decides. With a high edge from 0 and an opening from
            // 100 to 200, standing at 100, flag 1 moves left and takes the wall 0 to 100, while
            // flag 0 moves right and goes on into the neighbour.
            if (l1 > c.x || (l1 == c.x && f == tie1 && xl < l1))
                return run(xl, l1);
            const float r = n2 ? r2 : r1;
            if (r < c.x || (r == c.x && f == tie0 && r < xr))
                return run(r, xr);
            const PathTrapezoid* into;
            if (!n2) {
                into = n1;
            } else if (c.x < r1 || (c.x == r1 && f == tie1)) {
                into = n1;
            } else if (c.x < l2 || (c.x == l2 && f == tie1)) {
                return run(r1, l2);
            } else {
                into = n2;
            }
            *tp = into;
            *edge = high ? (f ? 1 : 3) : (f ? 3 : 1);
            return false;
        }
        const bool left = *edge == 3;
        const Vec hi{left ? t.xHighLeft : t.xHighRight, t.yHigh};
        const Vec lo{left ? t.xLowLeft : t.xLowRight, t.yLow};
        // The corner is not an end of this side, as after moving into a wider neighbour. The
        // search turns to the horizontal edge it came through, where the wall beside the opening
        // is found.
        if (!Near(c, hi) && !Near(c, lo)) {
            *edge = left ? (f ? 0 : 2) : (f ? 2 : 0);
            return false;
        }
        const PathPortal* portal = PathPortalAt(m_path, *plane, left ? t.portalLeft : t.portalRight);
        if (portal && portal->pair && !PathMapIsBlocked(m_path, portal->targetMap)) {
            const PathPortal& pair = *portal->pair;
            const PathTrapezoid* taken = nullptr;
            // Decides a tie at the corner's height. With low ends at 300, 200 and 100 and c.y =
            // 200, the first is skipped and 200 is normally taken; with remember set the search
            // goes on to 100, keeping 200 if nothing follows. This relies on the list running from
            // high to low.
            const bool remember = (f == 0 && left) || (f == 1 && !left);
            for (uint32_t i = 0; i < pair.trapezoidCount; ++i) {
                const PathTrapezoid* u = pair.trapezoids[i];
                if (u->yLow > c.y)
                    continue;
                taken = u;
                if (!(remember && u->yLow == c.y))
                    break;
            }
            if (taken) {
                // The search goes on there with the same edge; away from the
                // corner it moves on to that trapezoid's horizontal edges.
                *tp = taken;
                *plane = pair.ownMap;
                return false;
            }
        }
        // No way through, so the whole side is wall, given in clockwise order: the left side
        // upward, the right side downward.
        return left ? piece(lo, hi) : piece(hi, lo);
    }

    PathState& m_path;
    AgentPoint* m_out;
    unsigned m_max;
    unsigned m_count = 0;
    // Distance still to go, shared by straight walking and sliding; the walk ends once it is 0.
    float m_remaining;
    Vec m_dir{};
    Vec m_pos{};
    uint32_t m_plane = 0;
    const PathTrapezoid* m_trap = nullptr;
    unsigned m_entry = EDGE_NONE;
    Edge m_edges[EDGES] = {};
    // Meaningful just after Cross has returned false; Slide replaces it at each continued corner.
    Piece m_barrier{};
    uint32_t m_log[5] = {};
};

}  // namespace

// Returns true with a count of 0 when there is nothing to walk or the start cannot be located. On
// false the count is also 0, though entries of pathArray may already have been overwritten.
bool PathDir(PathState* path, const AgentPoint& from, float dirX, float dirY, float distance, bool stop,
             unsigned maxCount, unsigned* pathCount, AgentPoint pathArray[]) {
    ASSERTMSG(pathCount, "pathCount");
    ASSERTMSG(pathArray, "pathArray");
    *pathCount = 0;
    // Written as a negation so that a NaN distance is refused along with a negative one. A
    // distance of 0 is allowed and goes on to the walk.
    if (!maxCount || !(distance >= 0) || !std::isfinite(dirX) || !std::isfinite(dirY))
        return true;
    Walker walker(*path, from, dirX, dirY, distance, maxCount, pathArray);
    if (!walker.Run(from, stop))
        return false;
    *pathCount = walker.Count();
    return true;
}

void PathSetMapRect(PathState* path, const MathRect& rect) {
    path->mapRect = rect;
}

// Replaces directions almost along an axis so that neither component is near zero and the ray
// cannot run parallel to a horizontal edge. (1, 0) becomes (0.99999899, 0.001), still about length
// 1. The small component becomes positive whatever its sign was, and dy is tested first, so a zero
// vector ends up pointing along -x.
void PathTiltDirection(float* dx, float* dy) {
    if (std::fabs(*dy) < 0.001f) {
        *dx = *dx > 0 ? 0.99999899f : -0.99999899f;
        *dy = 0.001f;
    } else if (std::fabs(*dx) < 0.001f) {
        *dx = 0.001f;
        *dy = *dy > 0 ? 0.99999899f : -0.99999899f;
    }
}
