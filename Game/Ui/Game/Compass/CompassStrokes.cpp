// The strokes drawn on the compass (see CompassStrokes.h).
#include "Game/Ui/Game/Compass/CompassStrokes.h"

#include "Base/Rtl/Log.h"
#include "Game/Ui/Game/Compass/CompassGeom.h"

#include <algorithm>
#include <cmath>

namespace {

// Strokes of three sorts share one list and are told apart by owner: 0 for the player's own,
// COMPASS_STROKE_ROUTE for the route, other values for received ones. Press, Drag and Release grow
// the own stroke and queue its knots, which Update sends in batches under m_ownId and then clears.
// AddRemote and SetRoute add the other two sorts, and Update ages every point and deletes strokes
// left empty. Gather flattens the list into arrays of disc points and intensities, from which
// CompassRibbonBuild makes vertices and indices. Both count vertices with CompassRibbonVertices,
// so they stop at the same limit.
constexpr float kMapUnit = 96.0f;

// Milliseconds from now to a tick, on the wrapping millisecond clock.
int32_t Until(uint32_t tick, uint32_t now) {
    // The unsigned difference wraps and the cast gives it a sign: tick 5 seen from now 0xFFFFFFFB
    // is 10 ms ahead, not billions behind. This holds while the two lie less than 2^31 ms apart.
    return int32_t(tick - now);
}

MathVec2 OnDisc(const MathRect& disc, MathVec2 p, MathVec2 centre, MathVec2 rot) {
    bool inside = false;
    const MathVec2 q = CompassWorldToDisc(disc, p, centre, rot, COMPASS_STROKE_RIM, &inside);
    return inside ? q : CompassDiscClamp(disc, q, COMPASS_STROKE_RIM);
}

// One cubic piece, ((a t + b) t + c) t + d for t from 0 to 1. Tangent is its derivative and is not
// normalised; Ribbon::Pair does that.
struct Segment {
    MathVec2 a, b, c, d;
    MathVec2 At(float t) const {
        return {((a.x * t + b.x) * t + c.x) * t + d.x, ((a.y * t + b.y) * t + c.y) * t + d.y};
    }
    MathVec2 Tangent(float t) const {
        return {(3 * a.x * t + 2 * b.x) * t + c.x, (3 * a.y * t + 2 * b.y) * t + c.y};
    }
};

// The piece runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape it. The tangent at t = 0 is
// half of p2 - p0, so neighbouring pieces meet without a kink.
Segment CatmullRom(MathVec2 p0, MathVec2 p1, MathVec2 p2, MathVec2 p3) {
    return {{0.5f * (-p0.x + 3 * p1.x - 3 * p2.x + p3.x), 0.5f * (-p0.y + 3 * p1.y - 3 * p2.y + p3.y)},
            {p0.x - 2.5f * p1.x + 2 * p2.x - 0.5f * p3.x, p0.y - 2.5f * p1.y + 2 * p2.y - 0.5f * p3.y},
            {0.5f * (p2.x - p0.x), 0.5f * (p2.y - p0.y)},
            p1};
}

// Appends vertex pairs to the caller's vectors and joins each pair to the one before. Positions
// are relative to the disc's own corner, hence a middle of half the size: a 200 by 200 disc gives
// (100, 100) and a radius of 75.
class Ribbon {
public:
    Ribbon(std::vector<CompassRibbonVertex>* v, std::vector<uint16_t>* i, const MathRect& disc)
        : m_v(v), m_i(i), m_mid{(disc.x1 - disc.x0) / 2, (disc.y1 - disc.y0) / 2},
          m_radius(COMPASS_STROKE_RIM * (disc.x1 - disc.x0)) {}

    // The next pair starts a new strip, so no triangles bridge two strokes. The direction in m_n
    // is kept, as a fallback for a stroke whose first pair has none.
    void Begin() { m_first = true; }

    // A pair across the ribbon at p, along the direction t.
    void Pair(MathVec2 p, MathVec2 t, uint32_t argb, float v) {
        const float l2 = t.x * t.x + t.y * t.y;
        // Two points at the same place give no direction: the last one holds.
        if (l2 > 0 && std::isfinite(l2)) {
            const float inv = 1 / std::sqrt(l2);
            MathVec2 n{t.x * inv, t.y * inv};
            // A sharp reversal would swap the left and right edges and twist the quad; flipping
            // the direction keeps each edge on its side.
            if (!m_first && n.x * m_n.x + n.y * m_n.y < 0)
                n = {-n.x, -n.y};
            m_n = n;
        }
        const MathVec2 o{-m_n.y * COMPASS_RIBBON_HALF_WIDTH, m_n.x * COMPASS_RIBBON_HALF_WIDTH};
        const uint32_t base = uint32_t(m_v->size());
        m_v->push_back({p.x - o.x, p.y - o.y, 0, argb, 0, v});
        m_v->push_back({p.x + o.x, p.y + o.y, 0, argb, 0.5f, v});
        if (!m_first) {
            // The previous pair sits at base - 2 and base - 1, this one at base and base + 1. With
            // at most 65536 vertices the highest index is 65535, which still fits.
            const uint16_t b = uint16_t(base - 2);
            for (const int k : {0, 2, 1, 1, 2, 3})
                m_i->push_back(uint16_t(b + k));
        }
        m_first = false;
    }

    // The spline can bulge past the rim between knots that lie on it; such a sample is pulled back
    // along its radius. The negated test also returns a NaN point unchanged instead of scaling it.
    MathVec2 Clamp(MathVec2 p) const {
        const float dx = p.x - m_mid.x, dy = p.y - m_mid.y, d2 = dx * dx + dy * dy;
        if (!(d2 > m_radius * m_radius))
            return p;
        const float k = m_radius / std::sqrt(d2);
        return {m_mid.x + dx * k, m_mid.y + dy * k};
    }

private:
    std::vector<CompassRibbonVertex>* m_v;
    std::vector<uint16_t>* m_i;
    MathVec2 m_mid;
    float m_radius;
    MathVec2 m_n{1, 0};
    bool m_first = true;
};

}  // namespace

CompassKnot CompassKnotOf(MathVec2 world) {
    const auto unit = [](float v) {
        const double r = std::round(double(v) / kMapUnit);  // halves away from zero
        // Both bounds are tested before the cast, since converting an out-of-range double to an
        // integer is undefined. Written this way round, the test also catches NaN, which becomes
        // -32768.
        if (!(r > -32768))
            return int32_t(-32768);
        return r < 32767 ? int32_t(r) : int32_t(32767);
    };
    return {unit(world.x), unit(world.y)};
}

// n knots plus 3 samples in each of the n - 1 segments make 4n - 3 pairs: 2 points take 10
// vertices, 512 points take 4090.
uint32_t CompassRibbonVertices(uint32_t n) {
    return n >= 2 ? (4 * n - 3) * 2 : 0;
}

void CompassRibbonBuild(const CompassStrokeDraw& draw, const MathRect& disc, std::vector<CompassRibbonVertex>* vertices,
                        std::vector<uint16_t>* indices) {
    vertices->clear();
    indices->clear();
    Ribbon ribbon{vertices, indices, disc};
    size_t first = 0;
    for (size_t s = 0; s < draw.counts.size() && first < draw.points.size(); ++s) {
        const uint32_t n = draw.counts[s];
        // A count that does not fit the arrays ends the build rather than skipping one stroke, as
        // later offsets depend on it. The colours are not checked here: there must be one for each
        // count.
        if (n < 2 || first + n > draw.points.size() || first + n > draw.intensities.size() ||
            vertices->size() + CompassRibbonVertices(n) > COMPASS_RIBBON_VERTICES_MAX)
            break;
        const MathVec2* p = &draw.points[first];
        // Past either end the end point stands in for the missing neighbour, so the first and last
        // knots still get a tangent from their one real neighbour.
        const auto at = [p, n](int64_t i) { return p[std::clamp<int64_t>(i, 0, n - 1)]; };
        ribbon.Begin();
        for (uint32_t i = 0; i < n; ++i) {
            const float intensity = std::clamp(draw.intensities[first + i], 0.0f, 1.0f);
            // The intensity replaces the colour's own alpha: 0.5 gives floor(127.5) = 127, or
            // 0x7F. The three samples after a knot share its alpha.
            const uint32_t argb = (draw.colours[s] & 0xFFFFFFu) | uint32_t(std::floor(255 * intensity)) << 24;
            const Segment seg = CatmullRom(at(int64_t(i) - 1), at(i), at(i + 1), at(int64_t(i) + 2));
            ribbon.Pair(p[i], seg.Tangent(0), argb, i == 0 ? 0 : i + 1 == n ? 0.5f : 0.25f);
            if (i + 1 == n)
                break;
            for (const float t : {0.25f, 0.5f, 0.75f})
                ribbon.Pair(ribbon.Clamp(seg.At(t)), seg.Tangent(t), argb, 0.25f);
        }
        first += n;
    }
}

// Ids 0 to 7 start out free and are taken from the front, 7 first; m_nextId goes on from 8 when
// none is free.
CompassStrokes::CompassStrokes() : m_freeIds{7, 6, 5, 4, 3, 2, 1, 0} {}

CompassStrokes::Stroke* CompassStrokes::Find(uint32_t owner, uint32_t id) {
    for (Stroke& s : m_strokes)
        if (s.owner == owner && s.id == id)
            return &s;
    return nullptr;
}

// An own id goes to the back of the free list, so it is reused as late as possible. The erase
// shifts later strokes down, so Stroke pointers and references must not be used afterwards.
void CompassStrokes::Delete(size_t index) {
    const Stroke& s = m_strokes[index];
    if (s.owner == 0)
        m_freeIds.push_back(s.id);
    m_strokes.erase(m_strokes.begin() + std::ptrdiff_t(index));
}

void CompassStrokes::Queue(MathVec2 world) {
    m_outKnots.push_back(CompassKnotOf(world));
}

bool CompassStrokes::Press(MathVec2 world, uint32_t now) {
    // Queued knots are sent under m_ownId; taking a new id now would send the old stroke's knots
    // under the wrong one.
    if (!m_outKnots.empty() || !std::isfinite(world.x) || !std::isfinite(world.y))
        return false;
    if (m_freeIds.empty()) {
        m_ownId = m_nextId++;
    } else {
        m_ownId = m_freeIds.front();
        m_freeIds.erase(m_freeIds.begin());
    }
    // The stroke starts with two points at the same place: the first stays as the start, the last
    // follows the pointer until a sample is taken.
    m_strokes.push_back({0, m_ownId, COMPASS_STROKE_COLOUR, {{0, 0, world}, {0, 0, world}}});
    m_lastSample = now;
    m_drawing = true;
    return true;
}

void CompassStrokes::Drag(MathVec2 world, uint32_t now) {
    // The stroke may have aged out in Update while the button was held, so it is looked up again
    // each time.
    Stroke* s = m_drawing ? Find(0, m_ownId) : nullptr;
    if (!s || s->points.empty() || !std::isfinite(world.x) || !std::isfinite(world.y))
        return;
    if (now - m_lastSample > COMPASS_STROKE_SAMPLE_MS) {
        m_lastSample = now;
        // The start is queued with the first sample, not at the press, so that a click sends a
        // single knot.
        if (m_outKnots.empty() && s->points.size() == 2)
            Queue(s->points.front().at);
        // An own stroke held for long keeps its newest points only.
        if (s->points.size() >= COMPASS_STROKE_POINTS_MAX)
            s->points.erase(s->points.begin());
        s->points.push_back({0, 0, world});
        Queue(world);
    } else {
        s->points.back() = {0, 0, world};
    }
}

bool CompassStrokes::Release(MathVec2 world, uint32_t, MathVec2* ping) {
    Stroke* s = m_drawing ? Find(0, m_ownId) : nullptr;
    m_drawing = false;
    if (!s || s->points.empty() || !std::isfinite(world.x) || !std::isfinite(world.y))
        return false;
    s->points.back() = {0, 0, world};
    Queue(world);
    // Two points and a queue holding just the release knot mean no sample was taken. The local
    // stroke then goes, but the knot stays queued for the other members.
    if (s->points.size() > 2 || m_outKnots.size() != 1)
        return false;
    *ping = world;
    Delete(size_t(s - m_strokes.data()));
    return true;
}

bool CompassStrokes::AddRemote(uint32_t owner, uint32_t id, const CompassKnot* knots, uint32_t count, uint32_t now,
                               MathVec2* ping) {
    // Owner 0 is the player's own strokes and the route's is the client's:
    // the server names neither.
    if (!count || !knots || owner == 0 || owner == COMPASS_STROKE_ROUTE)
        return false;
    Stroke* s = Find(owner, id);
    if (!s) {
        // A lone knot for a known stroke is appended below instead, as the tail of a longer one.
        if (count == 1) {
            *ping = {float(knots[0].x) * kMapUnit, float(knots[0].y) * kMapUnit};
            return true;
        }
        size_t mine = 0, received = 0;
        for (const Stroke& t : m_strokes) {
            mine += t.owner == owner;
            received += t.owner != 0 && t.owner != COMPASS_STROKE_ROUTE;
        }
        if (mine >= COMPASS_STROKES_PER_SENDER || received >= COMPASS_RECEIVED_STROKES_MAX) {
            LOG_ONCE(LOG_ERROR, "Compass: a stroke of party member %u is dropped: too many strokes show", owner);
            return false;
        }
        m_strokes.push_back({owner, id, COMPASS_STROKE_COLOUR, {}});
        s = &m_strokes.back();
    }
    // Knots already waiting to show: the new ones follow them.
    uint32_t start = now;
    // Knots arriving at 1000 get ticks 1025, 1050 and so on. If the last waits for 1250, two more
    // arriving at 1100 get 1275 and 1300, which keeps the pace even across batches.
    if (!s->points.empty() && Until(s->points.back().tick, now) > 0)
        start = s->points.back().tick;
    for (uint32_t k = 0; k < count && s->points.size() < COMPASS_STROKE_POINTS_MAX; ++k)
        s->points.push_back({start + COMPASS_STROKE_SAMPLE_MS * (k + 1), 0,
                             {float(knots[k].x) * kMapUnit, float(knots[k].y) * kMapUnit}});
    return false;
}

// The old route goes first, so null points or a count of 0 simply clear it. The new one ages like
// any stroke and has to be set again to stay visible beyond 5 s.
void CompassStrokes::SetRoute(const MathVec2* points, uint32_t count, uint32_t now) {
    for (size_t i = 0; i < m_strokes.size(); ++i)
        if (m_strokes[i].owner == COMPASS_STROKE_ROUTE && m_strokes[i].id == COMPASS_STROKE_ROUTE) {
            Delete(i);
            break;
        }
    Stroke route{COMPASS_STROKE_ROUTE, COMPASS_STROKE_ROUTE, COMPASS_ROUTE_COLOUR, {}};
    for (uint32_t i = 0; points && i < count && route.points.size() < COMPASS_STROKE_POINTS_MAX; ++i)
        if (std::isfinite(points[i].x) && std::isfinite(points[i].y))
            route.points.push_back({now, 0, points[i]});
    if (!route.points.empty())
        m_strokes.push_back(std::move(route));
}

void CompassStrokes::Update(uint32_t elapsedMs, const SendKnots& send) {
    if (m_sendCountdown > elapsedMs) {
        m_sendCountdown -= elapsedMs;
    } else {
        // With 10 ms left and 16 elapsed the next countdown is 240. What is left lies between 0
        // and 250, so the subtraction cannot wrap.
        m_sendCountdown = COMPASS_STROKE_SEND_MS - m_sendCountdown;
        // A request carries 16 knots at most: more go in further batches.
        for (size_t at = 0; send && at < m_outKnots.size(); at += COMPASS_STROKE_BATCH)
            send(m_ownId, &m_outKnots[at], uint32_t(std::min<size_t>(COMPASS_STROKE_BATCH, m_outKnots.size() - at)));
        // The queue empties even without a send function, which lets Press start a new stroke
        // again.
        m_outKnots.clear();
    }
    const float dt = float(elapsedMs) / 1000;
    for (size_t i = 0; i < m_strokes.size();) {
        std::vector<Point>& pts = m_strokes[i].points;
        for (Point& p : pts)
            p.age += dt;
        pts.erase(std::remove_if(pts.begin(), pts.end(), [](const Point& p) { return p.age > COMPASS_STROKE_SECONDS; }),
                  pts.end());
        // After Delete the next stroke has moved to index i, so i must not advance.
        if (pts.empty())
            Delete(i);
        else
            ++i;
    }
}

void CompassStrokes::Gather(const MathRect& disc, MathVec2 centre, MathVec2 rot, uint32_t now,
                            CompassStrokeDraw* out) const {
    out->points.clear();
    out->intensities.clear();
    out->colours.clear();
    out->counts.clear();
    uint32_t vertices = 0;
    for (const Stroke& s : m_strokes) {
        const uint32_t n = uint32_t(s.points.size());
        // One point draws nothing; the ribbon's indices are 16 bits.
        if (n < 2)
            continue;
        // Strokes are taken in the order they began, so when the ribbon is full the later ones are
        // left out.
        if (vertices + CompassRibbonVertices(n) > COMPASS_RIBBON_VERTICES_MAX)
            break;
        vertices += CompassRibbonVertices(n);
        for (const Point& p : s.points) {
            out->points.push_back(OnDisc(disc, p.at, centre, rot));
            const int32_t ahead = Until(p.tick, now);
            float intensity;
            // Own points carry tick 0, which means nothing on the clock, so they skip this branch.
            // A knot due at 1025 has intensity 1 - 13/25 = 0.48 at 1012, and 0 when more than 25
            // ms ahead.
            if (s.owner != 0 && ahead > 0) {
                intensity = std::max(0.0f, 1 - float(ahead) / float(COMPASS_STROKE_SAMPLE_MS));
            } else {
                // The fade is slow at first: at 2.5 s the intensity is still 0.75, and it reaches
                // 0 at 5 s, when Update is about to remove the point.
                const float a = p.age / COMPASS_STROKE_SECONDS;
                intensity = std::max(0.0f, 1 - a * a);
            }
            out->intensities.push_back(intensity);
        }
        out->colours.push_back(s.colour);
        out->counts.push_back(n);
    }
}
