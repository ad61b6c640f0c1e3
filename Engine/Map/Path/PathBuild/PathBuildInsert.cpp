// The trapezoid builder's insertion of one segment: the BSP cuts it at its
// meetings with earlier segments, and each piece splits the trapezoids at its
// ends, divides every trapezoid it crosses into a left and a right part,
// threads the parts' neighbour links and merges parts that the piece alone
// separated from their upper neighbours. The comparisons and their order
// decide the map's bytes, which the servers' checksum covers.
#include "Engine/Map/Path/PathBuild/PathBuilder.h"

#include "Base/Rtl/Hash.h"
#include "Base/Rtl/Log.h"

#include <cmath>
#include <cstring>
#include <limits>

using IPath::IBuild::ChainEntry;
using IPath::IBuild::Point;
using Trapezoid = PathBuilder::Trapezoid;
using Node = PathBuilder::Node;

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double TOL = PATH_BUILD_TOLERANCE;

// Two equal infinities are not near, since their difference is NaN and the comparison fails. An
// infinite bound is therefore not near a finite one or another infinite one.
bool Near(double a, double b) {
    return std::fabs(a - b) <= TOL;
}
// P above Q: higher by more than the tolerance, or as high and to the right.
bool Above(Point p, Point q) {
    const double d = std::fabs(p.y - q.y);
    return (d > TOL && p.y > q.y) || (d <= TOL && p.x > q.x);
}
Point Start(const PathSegment& s) {
    return Point{s.x0, s.y0};
}
Point End(const PathSegment& s) {
    return Point{s.x1, s.y1};
}
// Positive to the right of a segment that runs downward, negative to its left. For (0,10) to
// (0,0), dy is -10 and the point (3,5) gives 30.
double Side(const PathSegment& s, Point p) {
    return s.dx * (p.y - s.y0) - s.dy * (p.x - s.x0);
}

// The x range at the heights of the two vertices, infinite where a side is missing. A nearly level
// side has no usable x at a height, so the vertices' own x stand in. The crossing tests and
// ThreadEnd depend on these four values.
void SetBounds(Trapezoid* t) {
    if (!t->left) {
        t->xTopLeft = t->xBottomLeft = -INF;
    } else if (Near(t->left->y0, t->left->y1)) {
        t->xTopLeft = t->top.x;
        t->xBottomLeft = t->bottom.x;
    } else {
        t->xTopLeft = PathBuildXAtY(*t->left, t->top.y);
        t->xBottomLeft = PathBuildXAtY(*t->left, t->bottom.y);
    }
    if (!t->right) {
        t->xTopRight = t->xBottomRight = INF;
    } else if (Near(t->right->y0, t->right->y1)) {
        t->xTopRight = t->top.x;
        t->xBottomRight = t->bottom.x;
    } else {
        t->xTopRight = PathBuildXAtY(*t->right, t->top.y);
        t->xBottomRight = PathBuildXAtY(*t->right, t->bottom.y);
    }
}

// The sides are kept as pointers, so the segments must stay at their addresses as long as the
// trapezoid lives. The cleared memory leaves all links null; callers thread them. The count raised
// here also limits the neighbour walks.
Trapezoid* NewTrapezoid(PathBuilder* b, const PathSegment* left, const PathSegment* right, Point top, Point bottom) {
    Trapezoid* t = b->trapezoidPool.Alloc();
    std::memset(static_cast<void*>(t), 0, sizeof *t);
    t->serial = ++b->serial;
    t->portalLeft = t->portalRight = 0xFFFF;
    t->left = left;
    t->right = right;
    t->top = top;
    t->bottom = bottom;
    SetBounds(t);
    t->prev = b->last;
    if (b->last)
        b->last->next = t;
    else
        b->first = t;
    b->last = t;
    ++b->trapezoidCount;
    return t;
}

// Ties trapezoid and node to each other. No parent names the node yet; the caller hangs it into
// the graph.
Node* NewSink(PathBuilder* b, Trapezoid* t) {
    Node* n = b->nodePool.Alloc();
    std::memset(static_cast<void*>(n), 0, sizeof *n);
    n->type = IPath::IBuild::SINK_NODE;
    n->id = ++b->nodeId;
    n->trapezoid = t;
    t->sink = n;
    ++b->nodeCount;
    return n;
}

void Replace(Trapezoid* list[2], const Trapezoid* from, Trapezoid* to) {
    for (unsigned i = 0; i < 2; ++i)
        if (list[i] == from)
            list[i] = to;
}

// The bottom vertex must lie strictly between the piece's ends in the order of Above, and the
// piece's x at that height within the bottom edge, give or take the tolerance.
bool CrossesBottom(const PathSegment& s, const Trapezoid* t) {
    if (Near(s.y0, s.y1) || !Above(Start(s), t->bottom) || !Above(t->bottom, End(s)))
        return false;
    const double x = PathBuildXAtY(s, t->bottom.y);
    if (x > t->xBottomRight && !Near(x, t->xBottomRight))
        return false;
    if (x < t->xBottomLeft && !Near(x, t->xBottomLeft))
        return false;
    return true;
}

bool CrossesTop(const PathSegment& s, const Trapezoid* t) {
    if (Near(s.y0, s.y1))
        return false;
    if (Near(s.y1, t->top.y) ? !(t->top.x > s.x1) : !(s.y0 >= t->top.y))
        return false;
    if (Near(s.y0, t->top.y) ? !(t->top.x < s.x0) : !(t->top.y >= s.y1))
        return false;
    const double x = PathBuildXAtY(s, t->top.y);
    return (x >= t->xTopLeft || Near(x, t->xTopLeft)) && (x <= t->xTopRight || Near(x, t->xTopRight));
}

// The top height is outside and the bottom inside, with a tie at the bottom decided by x. Both
// sides are inclusive, so a point on a shared segment can be held by the trapezoids on either
// side.
bool Contains(const Trapezoid* t, Point p) {
    if (!(p.y < t->top.y))
        return false;
    if (Near(t->bottom.y, p.y) ? !(t->bottom.x <= p.x) : !(t->bottom.y <= p.y))
        return false;
    if (t->left && !(Side(*t->left, p) >= 0))
        return false;
    if (t->right && !(Side(*t->right, p) <= 0))
        return false;
    return true;
}

// The trapezoid where the piece starts, from the one below its start.
Trapezoid* FindStart(PathBuilder* b, const PathSegment& s) {
    // Looks a tenth of the way along the piece, since the start itself may be a vertex shared by
    // several trapezoids. For (0,10) to (0,0) the probe is (0,9); the loop then climbs the links
    // towards the start.
    Trapezoid* t = PathBuildLocate(b, s.x0 + 0.1 * s.dx, s.y0 + 0.1 * s.dy);
    for (uint32_t steps = 0; t && steps <= b->trapezoidCount; ++steps) {
        Trapezoid* a0 = t->above[0];
        Trapezoid* a1 = t->above[1];
        Trapezoid* next = nullptr;
        if (!a1) {
            if (a0 && (CrossesTop(s, a0) || CrossesBottom(s, a0) || Contains(a0, Start(s))))
                next = a0;
        } else if (a0 && CrossesBottom(s, a0)) {
            next = a0;
        } else if (CrossesBottom(s, a1)) {
            next = a1;
        } else if (a0 && CrossesTop(s, a0)) {
            next = a0;
        } else if (CrossesTop(s, a1)) {
            next = a1;
        } else if (a0 && Contains(a0, Start(s))) {
            next = a0;
        } else if (Contains(a1, Start(s))) {
            next = a1;
        }
        if (!next)
            return t;
        // The climb goes on only while the next trapezoid's bottom vertex does not lie above the
        // start. At nearly equal heights x decides.
        const bool notBelow = Near(next->bottom.y, s.y0) ? s.x0 > next->bottom.x : next->bottom.y <= s.y0;
        if (!notBelow)
            return t;
        t = next;
    }
    return nullptr;
}

// The trapezoid where the piece ends, from the one above its end.
Trapezoid* FindEnd(PathBuilder* b, const PathSegment& s) {
    // Probes a tenth of the way back from the end, (0,1) for (0,10) to (0,0), and then descends
    // through the below links.
    Trapezoid* t = PathBuildLocate(b, s.x1 - 0.1 * s.dx, s.y1 - 0.1 * s.dy);
    for (uint32_t steps = 0; t && steps <= b->trapezoidCount; ++steps) {
        Trapezoid* b0 = t->below[0];
        Trapezoid* b1 = t->below[1];
        Trapezoid* next = nullptr;
        if (!b1) {
            if (b0 && (CrossesTop(s, b0) || CrossesBottom(s, b0) || Contains(b0, Start(s))))
                next = b0;
        } else if (b0 && CrossesTop(s, b0)) {
            next = b0;
        } else if (CrossesTop(s, b1)) {
            next = b1;
        } else if (b0 && CrossesBottom(s, b0)) {
            next = b0;
        } else if (CrossesBottom(s, b1)) {
            next = b1;
        } else if (b0 && Contains(b0, Start(s))) {
            next = b0;
        } else if (Contains(b1, Start(s))) {
            next = b1;
        }
        if (!next)
            return t;
        // A trapezoid whose top vertex is under the end lies beyond the piece, so the descent
        // stops before it.
        const bool stop = Near(next->top.y, s.y1) ? s.x1 >= next->top.x : next->top.y < s.y1;
        if (stop)
            return t;
        t = next;
    }
    return nullptr;
}

// Climbs from the trapezoid at the piece's end to the one whose top is its start, so chain[0] is
// the lowest. Each one passed gets a left and a right part of the same height, not linked yet. The
// originals keep their links and sinks, which Thread and UpdateNodes read.
bool CollectChain(PathBuilder* b, const PathSegment& s, Trapezoid* t) {
    b->chain.clear();
    for (uint32_t steps = 0; steps <= b->trapezoidCount; ++steps) {
        Trapezoid* left = NewTrapezoid(b, t->left, &s, t->top, t->bottom);
        Trapezoid* right = NewTrapezoid(b, &s, t->right, t->top, t->bottom);
        b->chain.push_back(ChainEntry{t, left, right});
        // InsertPiece has put a vertex at the start, so the last trapezoid is recognised by its
        // top.
        if (Near(t->top.y, s.y0) && t->top.x >= s.x0)
            return true;
        if (!t->above[0])
            return PathBuildFail(b, "trapezoid->above[0]");
        t = CrossesBottom(s, t->above[0]) ? t->above[0] : t->above[1];
        if (!t)
            return PathBuildFail(b, "trapezoid->above[1]");
    }
    return PathBuildFail(b, "chain does not reach the start");
}

bool Flat(double a, double b) {
    return std::fabs(a - b) <= TOL;
}

// The top entry's above links (up = true) or the bottom entry's below links.
bool ThreadEnd(PathBuilder* b, const ChainEntry& e, bool up) {
    Trapezoid* r = e.orig;
    Trapezoid* s = e.left;
    Trapezoid* q = e.right;
    Trapezoid** rn = up ? r->above : r->below;
    Trapezoid** sn = up ? s->above : s->below;
    Trapezoid** qn = up ? q->above : q->below;
    const bool sFlat = up ? Flat(s->xTopLeft, s->xTopRight) : Flat(s->xBottomLeft, s->xBottomRight);
    const bool qFlat = up ? Flat(q->xTopLeft, q->xTopRight) : Flat(q->xBottomLeft, q->xBottomRight);
    Trapezoid* n0 = rn[0];
    Trapezoid* n1 = rn[1];
    sn[0] = sn[1] = qn[0] = qn[1] = nullptr;
    // A part of no width at this edge touches no neighbour there, and the other part takes them
    // all. If both have width, a lone neighbour serves both; with two, the left part takes the
    // first and the right part the second. A top edge from 0 to 10 cut at 4 gives both parts
    // width; cut at 0, only the right one.
    if (sFlat && !qFlat) {
        qn[0] = n0;
        qn[1] = n1;
    } else if (!sFlat && qFlat) {
        sn[0] = n0;
        sn[1] = n1;
    } else if (!sFlat && !qFlat) {
        sn[0] = n0;
        qn[0] = n1 ? n1 : n0;
    }
    // The neighbours' links back towards this trapezoid, which still name the original.
    auto back = [up](Trapezoid* t) { return up ? t->below : t->above; };
    if (n1) {
        for (unsigned i = 0; i < 2; ++i)
            if (sn[i])
                back(sn[i])[0] = s;
        for (unsigned i = 0; i < 2; ++i)
            if (qn[i])
                back(qn[i])[0] = q;
    } else if (n0) {
        Trapezoid** a = back(n0);
        if (!a[0])
            return PathBuildFail(b, up ? "above->below[0]" : "below->above[0]");
        Trapezoid* qKept = qFlat ? nullptr : q;
        // The lone neighbour knew only the original, so both its slots are free for the two parts,
        // left one first. A part of no width is left out and the list stays packed.
        if (!a[1]) {
            if (up && a[0] != r)
                return PathBuildFail(b, "above->below[0] == orig");
            if (sFlat) {
                a[0] = qKept;
                a[1] = nullptr;
            } else {
                a[0] = s;
                a[1] = qKept;
            }
        } else if (a[0] == r) {
            if (sFlat) {
                a[0] = a[1];
                a[1] = nullptr;
            } else {
                a[0] = s;
            }
        } else if (a[1] == r) {
            a[1] = qKept;
        } else {
            return PathBuildFail(b, up ? "above->below[1] == orig" : "below->above[1] == orig");
        }
    }
    return true;
}

// Links the parts up the chain: left to left and right to right between neighbours in it, with
// ThreadEnd for the outer edges of the lowest and the highest. It must run before UpdateNodes,
// which frees the originals whose links are read here.
bool Thread(PathBuilder* b) {
    const size_t count = b->chain.size();
    for (size_t i = 0; i < count; ++i) {
        const ChainEntry& e = b->chain[i];
        Trapezoid* r = e.orig;
        Trapezoid* s = e.left;
        Trapezoid* q = e.right;
        NewSink(b, s);
        NewSink(b, q);
        if (i + 1 == count) {
            if (!ThreadEnd(b, e, true))
                return false;
        } else {
            const ChainEntry& n = b->chain[i + 1];
            // The piece continues into the first upper neighbour, so the second one lies wholly to
            // its right and belongs to the right part alone. The branch for above[1] is the mirror
            // of this, with the first neighbour going to the left part.
            if (n.orig == r->above[0]) {
                s->above[0] = n.left;
                s->above[1] = nullptr;
                q->above[0] = n.right;
                q->above[1] = r->above[1];
                if (r->above[1])
                    r->above[1]->below[0] = q;
            } else if (n.orig == r->above[1]) {
                s->above[0] = r->above[0];
                s->above[1] = n.left;
                q->above[0] = n.right;
                q->above[1] = nullptr;
                if (r->above[0])
                    r->above[0]->below[0] = s;
            } else {
                return PathBuildFail(b, "orig->above[1] == next.orig");
            }
        }
        if (i == 0) {
            if (!ThreadEnd(b, e, false))
                return false;
        } else {
            // The same division downwards, now matched against the previous entry of the chain.
            const ChainEntry& p = b->chain[i - 1];
            if (p.orig == r->below[0]) {
                s->below[0] = p.left;
                s->below[1] = nullptr;
                q->below[0] = p.right;
                q->below[1] = r->below[1];
                if (r->below[1])
                    r->below[1]->above[0] = q;
            } else if (p.orig == r->below[1]) {
                s->below[0] = r->below[0];
                s->below[1] = p.left;
                q->below[0] = p.right;
                q->below[1] = nullptr;
                if (r->below[0])
                    r->below[0]->above[0] = s;
            } else {
                return PathBuildFail(b, "orig->below[1] == prev.orig");
            }
        }
    }
    return true;
}

// The upper part joins the lower one: same sides, so one trapezoid.
void Merge(PathBuilder* b, Trapezoid* lower, Trapezoid* upper) {
    lower->above[0] = upper->above[0];
    lower->above[1] = upper->above[1];
    lower->xTopLeft = upper->xTopLeft;
    lower->xTopRight = upper->xTopRight;
    lower->top = upper->top;
    for (unsigned i = 0; i < 2; ++i)
        if (upper->above[i])
            Replace(upper->above[i]->below, upper, lower);
    // Nothing but the lower part should lie below the upper one; a link
    // left to it would dangle.
    for (unsigned i = 0; i < 2; ++i)
        if (upper->below[i] && upper->below[i] != lower)
            Replace(upper->below[i]->above, upper, lower);
    // The upper part's sink can be freed because no X node names it yet. UpdateNodes merges before
    // it writes the next node's children, and those then take the lower part's sink.
    PathBuildFreeNode(b, upper->sink);
    PathBuildFreeTrapezoid(b, upper);
}

// Each original's sink turns into an X node in place, so all parents that name it now lead to the
// new parts. l and r are the parts being grown upwards. If three trapezoids share one left wall,
// their left parts become one, and three X nodes share a single sink.
void UpdateNodes(PathBuilder* b, const PathSegment& s) {
    const size_t count = b->chain.size();
    Trapezoid* l = b->chain[0].left;
    Trapezoid* r = b->chain[0].right;
    for (size_t i = 0; i < count; ++i) {
        Trapezoid* orig = b->chain[i].orig;
        Node* n = orig->sink;
        PathBuildFreeTrapezoid(b, orig);
        n->type = IPath::IBuild::X_NODE;
        n->trapezoid = nullptr;
        n->segment = s;
        n->child[0] = l->sink;
        n->child[1] = r->sink;
        if (i + 1 == count)
            break;
        const ChainEntry& next = b->chain[i + 1];
        // Sides are compared by address, so two pieces of one segment count as different walls and
        // the parts between them stay apart.
        if (l->left == next.left->left && l->right == next.left->right)
            Merge(b, l, next.left);
        else
            l = next.left;
        if (r->left == next.right->left && r->right == next.right->right)
            Merge(b, r, next.right);
        else
            r = next.right;
    }
}

bool InsertPiece(PathBuilder* b, const PathSegment& s) {
    Trapezoid* t = FindStart(b, s);
    if (!t)
        return PathBuildFail(b, "no trapezoid holds the start");
    // The start must become a vertex before the end is sought: this split frees t, and
    // CollectChain ends only at a trapezoid whose top is the start. FindEnd searches the graph
    // afresh, so the result is not needed.
    if (!(t->top.x == s.x0 && t->top.y == s.y0))
        PathBuildSplitAtPoint(b, Start(s), t);
    t = FindEnd(b, s);
    if (!t)
        return PathBuildFail(b, "no trapezoid holds the end");
    // The piece lies above its end, and the split returns the upper part, which is where the chain
    // begins.
    if (!(t->bottom.x == s.x1 && t->bottom.y == s.y1))
        t = PathBuildSplitAtPoint(b, End(s), t);
    if (!CollectChain(b, s, t) || !Thread(b))
        return false;
    UpdateNodes(b, s);
    return true;
}

}  // namespace

// Hashes the raw bytes, in which -0 and +0 differ although they compare equal. Callers add 0.0 to
// the key's coordinates to turn -0 into +0.
size_t PathBuilder::VertexKeyHash::operator()(const VertexKey& k) const {
    HashState h{PATH_BUILD_VERTEX_SEED};
    const double xy[2] = {k.x, k.y};
    HashBytes(&h, xy, sizeof xy);
    return h.value;
}

PathBuilder::~PathBuilder() {
    PathBspFree(bsp);
}

// The failure is sticky and only the first one is logged. It returns false so that callers can
// pass the result straight on.
bool PathBuildFail(PathBuilder* b, const char what[]) {
    if (!b->failed)
        LogWrite(2, "Path build: map %u broke the builder's rule \"%s\"", unsigned(b->map), what);
    b->failed = true;
    return false;
}

double PathBuildXAtY(const PathSegment& s, double y) {
    // At either end the stored x is returned without arithmetic, so rounding cannot move a vertex.
    // In between, (0,10) to (10,0) at y 7.5 gives -2.5 / -10 * 10 = 2.5.
    if (y == s.y0)
        return s.x0;
    if (y == s.y1)
        return s.x1;
    if (s.dy == 0)
        return s.x0;  // callers ask only of segments that are not level
    return s.x0 + (y - s.y0) / s.dy * s.dx;
}

// Takes the trapezoid off the builder's list only. Neighbour links and the sink are untouched, so
// callers must redirect whatever still points to it.
void PathBuildFreeTrapezoid(PathBuilder* b, Trapezoid* t) {
    if (t->prev)
        t->prev->next = t->next;
    else
        b->first = t->next;
    if (t->next)
        t->next->prev = t->prev;
    else
        b->last = t->prev;
    --b->trapezoidCount;
    b->trapezoidPool.Free(t);
}

void PathBuildFreeNode(PathBuilder* b, Node* n) {
    --b->nodeCount;
    b->nodePool.Free(n);
}

namespace {
PathBuilder::VertexKey Snap(double x, double y) {
    // Truncation is towards zero. With a tolerance of 0.25, 1.3 would become 1.25 and -1.3 become
    // -1.25, while 0.2 and -0.2 would both fall on zero.
    return PathBuilder::VertexKey{std::trunc(x / TOL) * TOL, std::trunc(y / TOL) * TOL};
}
}  // namespace

uint32_t PathBuildAddVertex(PathBuilder* b, double x, double y) {
    const PathBuilder::VertexKey snapped = Snap(x, y);
    // -0 and +0 are one coordinate.
    const PathBuilder::VertexKey key{snapped.x + 0.0, snapped.y + 0.0};
    // A coordinate already known keeps its index. A new one gets the current size, which is the
    // position the vertex is then pushed to.
    const auto [it, added] = b->vertexIndex.try_emplace(key, uint32_t(b->vertices.size()));
    if (added)
        b->vertices.push_back(IPath::IBuild::Vertex{snapped.x, snapped.y, it->second,
                                                    uint32_t(PathBuilder::VertexKeyHash{}(key))});
    return it->second;
}

int64_t PathBuildFindVertex(const PathBuilder* b, double x, double y) {
    const PathBuilder::VertexKey snapped = Snap(x, y);
    const auto it = b->vertexIndex.find(PathBuilder::VertexKey{snapped.x + 0.0, snapped.y + 0.0});
    return it == b->vertexIndex.end() ? -1 : int64_t(it->second);
}

// Cuts t at P's height into an upper and a lower part between the same sides. The sink of t
// becomes the Y node in place, so its parents stay valid, with the upper part as child[0]. The
// caller's t is freed, and the upper part is returned.
Trapezoid* PathBuildSplitAtPoint(PathBuilder* b, Point p, Trapezoid* t) {
    Trapezoid* u = NewTrapezoid(b, t->left, t->right, t->top, p);
    Trapezoid* l = NewTrapezoid(b, t->left, t->right, p, t->bottom);
    u->above[0] = t->above[0];
    u->above[1] = t->above[1];
    u->below[0] = l;
    l->above[0] = u;
    l->below[0] = t->below[0];
    l->below[1] = t->below[1];
    for (unsigned i = 0; i < 2; ++i) {
        if (t->above[i])
            Replace(t->above[i]->below, t, u);
        if (t->below[i])
            Replace(t->below[i]->above, t, l);
    }
    NewSink(b, u);
    NewSink(b, l);
    Node* n = t->sink;
    PathBuildFreeTrapezoid(b, t);
    n->type = IPath::IBuild::Y_NODE;
    n->trapezoid = nullptr;
    n->vertex = p;
    n->child[0] = u->sink;
    n->child[1] = l->sink;
    return u;
}

Trapezoid* PathBuildLocate(const PathBuilder* b, double x, double y) {
    const Node* n = b->root;
    // The depth limit ends the search if the nodes should form a loop. A point on the vertex goes
    // to the upper child and a point on a segment to the left one; an empty child gives null.
    for (uint32_t depth = 0; n && depth <= b->nodeCount; ++depth) {
        switch (n->type) {
        case IPath::IBuild::SINK_NODE:
            return n->trapezoid;
        case IPath::IBuild::Y_NODE:
            n = (y > n->vertex.y || (y == n->vertex.y && x >= n->vertex.x)) ? n->child[0] : n->child[1];
            break;
        default:
            n = Side(n->segment, Point{x, y}) <= 0 ? n->child[0] : n->child[1];
            break;
        }
    }
    return nullptr;
}

bool PathBuildInsertSegment(PathBuilder* b, const PathSegment& segment) {
    if (b->failed)
        return false;
    PathSegment stored{};
    if (!PathBspInsert(b->bsp, segment, &stored, &b->params))
        return PathBuildFail(b, "index < m_count");
    if (b->params.empty())
        return true;  // wholly on earlier segments
    const std::vector<PathBspParam> params = b->params;
    std::vector<Point> points;
    points.reserve(params.size());
    for (const PathBspParam& p : params) {
        // Meetings are computed along the original segment. Only new ones are added as vertices,
        // as the others are ends of segments inserted earlier.
        const Point q{segment.x0 + p.t * segment.dx, segment.y0 + p.t * segment.dy};
        if (p.isNew)
            PathBuildAddVertex(b, q.x, q.y);
        points.push_back(q);
    }
    // Neighbouring parameters bound one piece, so 0, 0.3, 0.5 and 1 make three, inserted from the
    // start downwards.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Point a = points[i], c = points[i + 1];
        // Trapezoids keep the address of this element as their side, so the container must not
        // move its elements when it grows.
        b->subsegments.push_back(PathSegment{a.x, a.y, c.x, c.y, c.x - a.x, c.y - a.y, segment.map, segment.portal});
        if (!InsertPiece(b, b->subsegments.back()))
            return false;
    }
    return true;
}

bool PathBuildInsertAll(PathBuilder* b, unsigned count, const PathSegment segments[]) {
    b->trapezoidCount = 0;
    b->nodeCount = 0;
    b->nodeId = 0;
    // The graph begins as one sink for the whole plane. Its infinite corners and missing sides let
    // it hold any finite point.
    Trapezoid* t = NewTrapezoid(b, nullptr, nullptr, Point{INF, INF}, Point{-INF, -INF});
    b->root = NewSink(b, t);
    b->bsp = PathBspCreate(b->map);
    for (unsigned i = 0; i < count && !b->failed; ++i)
        PathBuildInsertSegment(b, segments[i]);
    // The BSP serves only the insertions. Setting the pointer to null keeps the destructor from
    // freeing it again.
    PathBspFree(b->bsp);
    b->bsp = nullptr;
    return !b->failed;
}
