// Builds fixture trapezoid maps from walkable rectangles: the area is cut
// into horizontal slabs at every rectangle and portal y; each slab's merged
// x intervals become rectangles (trapezoids with vertical sides). Where one
// trapezoid meets more than two across an edge, zero-height trapezoids on
// that edge fan the crossing out, two at a time, as the map's builder does.
#include "Engine/Map/Path/PathTestUtil.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathInt.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>

namespace {

// A graph reference is an index plus an offset naming its kind: X nodes start at 0, Y nodes at
// FIRST_Y, sinks at FIRST_SINK. So 0x40000002 is Y node 2.
constexpr uint32_t FIRST_Y = 0x40000000;
constexpr uint32_t FIRST_SINK = 0x80000000;

// One merged stretch of x within a slab, and the index of the trapezoid made from it.
struct Interval {
    float x0, x1;
    uint32_t trap;
};

// Builds one map in three stages that depend on each other: slabs and their trapezoids, then the
// links between adjacent slabs, then the location graph, whose sinks name the trapezoids. An
// instance serves a single Build.
class MapBuilder {
public:
    explicit MapBuilder(PathRecMap& out) : m_out(out) {}

    void Build(const PathFixtureMap& map, const std::vector<float>& extraYs) {
        // The portals' y values cut the slabs too, so that a trapezoid's side ends where a portal
        // does.
        std::vector<float> ys = extraYs;
        for (const auto& r : map.rects) {
            ys.push_back(r.y0);
            ys.push_back(r.y1);
        }
        std::sort(ys.begin(), ys.end());
        ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
        // Fewer than two distinct heights enclose no area, and the map stays empty.
        if (ys.size() < 2)
            return;
        m_ys = ys;
        m_slabs.resize(ys.size() - 1);
        // Rectangles with y from 0 to 10 and from 5 to 20 give the heights 0, 5, 10, 20 and three
        // slabs, the middle one covered by both.
        for (size_t s = 0; s + 1 < ys.size(); ++s) {
            std::vector<std::pair<float, float>> cover;
            // Every rectangle's own edges are among the cuts, so it spans a slab fully or not at
            // all. Rectangles without width are dropped.
            for (const auto& r : map.rects)
                if (r.y0 <= ys[s] && r.y1 >= ys[s + 1] && r.x1 > r.x0)
                    cover.emplace_back(r.x0, r.x1);
            std::sort(cover.begin(), cover.end());
            for (const auto& c : cover) {
                // The intervals come sorted by x0, so only the last one can be extended. Touching
                // counts: 0 to 4 and 4 to 9 become 0 to 9.
                if (!m_slabs[s].empty() && c.first <= m_slabs[s].back().x1)
                    m_slabs[s].back().x1 = std::max(m_slabs[s].back().x1, c.second);
                else
                    m_slabs[s].push_back(Interval{c.first, c.second, 0});
            }
            // Trapezoids are added only once merging is finished, as an interval may still grow
            // until then.
            for (Interval& in : m_slabs[s])
                in.trap = AddTrap(in.x0, in.x1, ys[s + 1], ys[s]);
        }
        // Linking needs the trapezoid indices of both slabs, so it waits until all slabs have
        // theirs.
        for (size_t s = 0; s + 1 < m_slabs.size(); ++s)
            Join(m_slabs[s], m_slabs[s + 1], ys[s + 1]);
        BuildGraph();
    }

private:
    // Neighbour slots 0 and 1 are those above, 2 and 3 those below. Callers get an index, since a
    // pointer could dangle when the vector grows.
    uint32_t AddTrap(float x0, float x1, float yHigh, float yLow) {
        PathRecTrapezoid t{};
        for (uint32_t& n : t.neighbour)
            n = PATH_NONE;
        t.portalLeft = t.portalRight = PATH_NO_PORTAL;
        t.yHigh = yHigh;
        t.yLow = yLow;
        t.xHighLeft = t.xLowLeft = x0;
        t.xHighRight = t.xLowRight = x1;
        m_out.trapezoids.push_back(t);
        return uint32_t(m_out.trapezoids.size() - 1);
    }

    // Links lower's high edge to the uppers (sorted by x) and their low
    // edges back to it, fanning out through zero-height trapezoids.
    void FanUp(uint32_t lower, std::vector<Interval> uppers, float x0, float x1, float y) {
        // A trapezoid has two slots above, so up to two uppers are linked directly, which also
        // ends the recursion.
        if (uppers.size() <= 2) {
            for (size_t i = 0; i < uppers.size(); ++i) {
                m_out.trapezoids[lower].neighbour[i] = uppers[i].trap;
                AddLow(uppers[i].trap, lower);
            }
            return;
        }
        // Three uppers split into one for a and two for b. Both parts hold at least one, so each
        // call gets a shorter list.
        const size_t half = uppers.size() / 2;
        // The cut lies midway in the gap between the two groups: with uppers 0 to 2, 4 to 6 and 8
        // to 10 it falls at x = 3.
        const float m = (uppers[half - 1].x1 + uppers[half].x0) / 2;
        // The pair has the same high and low y, so it adds links but no area.
        const uint32_t a = AddTrap(x0, m, y, y), b = AddTrap(m, x1, y, y);
        m_out.trapezoids[lower].neighbour[0] = a;
        m_out.trapezoids[lower].neighbour[1] = b;
        m_out.trapezoids[a].neighbour[2] = lower;
        m_out.trapezoids[b].neighbour[2] = lower;
        FanUp(a, std::vector<Interval>(uppers.begin(), uppers.begin() + half), x0, m, y);
        FanUp(b, std::vector<Interval>(uppers.begin() + half, uppers.end()), m, x1, y);
    }
    // The mirror of FanUp: the upper's low slots 2 and 3 lead to the pair, and the pair's high
    // slots lead back.
    void FanDown(uint32_t upper, std::vector<Interval> lowers, float x0, float x1, float y) {
        if (lowers.size() <= 2) {
            for (size_t i = 0; i < lowers.size(); ++i) {
                m_out.trapezoids[upper].neighbour[2 + i] = lowers[i].trap;
                AddHigh(lowers[i].trap, upper);
            }
            return;
        }
        const size_t half = lowers.size() / 2;
        const float m = (lowers[half - 1].x1 + lowers[half].x0) / 2;
        const uint32_t a = AddTrap(x0, m, y, y), b = AddTrap(m, x1, y, y);
        m_out.trapezoids[upper].neighbour[2] = a;
        m_out.trapezoids[upper].neighbour[3] = b;
        m_out.trapezoids[a].neighbour[0] = upper;
        m_out.trapezoids[b].neighbour[0] = upper;
        FanDown(a, std::vector<Interval>(lowers.begin(), lowers.begin() + half), x0, m, y);
        FanDown(b, std::vector<Interval>(lowers.begin() + half, lowers.end()), m, x1, y);
    }
    // Takes the first free low slot. The assertion catches a third neighbour before it would
    // overwrite a link.
    void AddLow(uint32_t t, uint32_t n) {
        uint32_t* slot = m_out.trapezoids[t].neighbour;
        ASSERTMSG(slot[3] == PATH_NONE, "fixture: more than two neighbours below");
        (slot[2] == PATH_NONE ? slot[2] : slot[3]) = n;
    }
    void AddHigh(uint32_t t, uint32_t n) {
        uint32_t* slot = m_out.trapezoids[t].neighbour;
        ASSERTMSG(slot[1] == PATH_NONE, "fixture: more than two neighbours above");
        (slot[0] == PATH_NONE ? slot[0] : slot[1]) = n;
    }

    // Links two adjacent slabs along their common height y. Intervals that share only an end point
    // do not overlap and stay unlinked, as there is no width to walk through.
    void Join(const std::vector<Interval>& lower, const std::vector<Interval>& upper, float y) {
        auto overlaps = [](const Interval& a, const Interval& b) {
            return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > 0;
        };
        // Both directions are counted before any link is made, because the choice between direct
        // links and a fan depends on the full counts.
        std::vector<std::vector<Interval>> ups(lower.size()), downs(upper.size());
        for (size_t i = 0; i < lower.size(); ++i)
            for (size_t j = 0; j < upper.size(); ++j)
                if (overlaps(lower[i], upper[j])) {
                    ups[i].push_back(upper[j]);
                    downs[j].push_back(lower[i]);
                }
        std::vector<bool> upperDone(upper.size());
        for (size_t i = 0; i < lower.size(); ++i) {
            if (ups[i].size() <= 2)
                continue;
            FanUp(lower[i].trap, ups[i], lower[i].x0, lower[i].x1, y);
            for (size_t j = 0; j < upper.size(); ++j)
                if (overlaps(lower[i], upper[j])) {
                    // An upper reached through a fan must have this lower as its only neighbour
                    // below, otherwise it would need fans on both sides of one edge.
                    ASSERTMSG(downs[j].size() == 1, "fixture: crossing too tangled");
                    // FanUp has written these links in both directions; linking them again below
                    // would use up a second slot.
                    upperDone[j] = true;
                }
        }
        for (size_t j = 0; j < upper.size(); ++j) {
            if (upperDone[j])
                continue;
            // The opposite case, one upper over three or more lowers. Each of those lowers must
            // then have only this upper.
            if (downs[j].size() > 2) {
                for (size_t i = 0; i < lower.size(); ++i)
                    if (overlaps(lower[i], upper[j]))
                        ASSERTMSG(ups[i].size() == 1, "fixture: crossing too tangled");
                FanDown(upper[j].trap, downs[j], upper[j].x0, upper[j].x1, y);
                continue;
            }
            // At most two remain on either side here, so they fit the slots directly.
            for (const Interval& l : downs[j]) {
                AddHigh(l.trap, upper[j].trap);
                AddLow(upper[j].trap, l.trap);
            }
        }
    }

    // Returns the index of a vertex, adding it on first use. Coordinates are compared exactly, so
    // equal points from different nodes share one entry.
    uint32_t Vertex(float x, float y) {
        const auto key = std::make_pair(x, y);
        const auto found = m_vertexIndex.find(key);
        if (found != m_vertexIndex.end())
            return found->second;
        m_out.vertices.push_back(PathSeed{x, y});
        const uint32_t index = uint32_t(m_out.vertices.size() - 1);
        m_vertexIndex.emplace(key, index);
        return index;
    }

    // An upward segment at x through the slab: points left of it (smaller x)
    // go to the left child.
    uint32_t AddX(float x, size_t slab) {
        // The lower end comes first, which makes the segment point upwards. Both children start as
        // PATH_NONE, the answer for a point outside, until BuildX links them.
        m_out.xNodes.push_back(PathRecXNode{Vertex(x, m_ys[slab]), Vertex(x, m_ys[slab + 1]), PATH_NONE, PATH_NONE});
        return uint32_t(m_out.xNodes.size() - 1);
    }

    // Returns a graph reference rather than the trapezoid's index; the sink entry holds the index.
    uint32_t Sink(uint32_t trap) {
        m_out.sinks.push_back(trap);
        return FIRST_SINK + uint32_t(m_out.sinks.size() - 1);
    }

    uint32_t BuildX(size_t slab, size_t k0, size_t k1) {
        const auto& in = m_slabs[slab];
        // A single interval needs both of its sides: right of x0 leads to the second node, and
        // left of x1 from there to the sink. The two children left unset are the outside.
        if (k0 == k1) {
            const uint32_t a = AddX(in[k0].x0, slab);
            const uint32_t b = AddX(in[k0].x1, slab);
            m_out.xNodes[a].right = b;
            m_out.xNodes[b].left = Sink(in[k0].trap);
            return a;
        }
        // Rounding up keeps mid above k0, so both halves hold something and mid - 1 cannot wrap.
        // For intervals 0 to 2 mid is 1: interval 0 goes left, 1 and 2 go right.
        const size_t mid = (k0 + k1 + 1) / 2;
        const uint32_t n = AddX(in[mid].x0, slab);
        // The recursion adds to xNodes and may move it, so the node is reached again by its index
        // instead of through a kept reference.
        const uint32_t left = BuildX(slab, k0, mid - 1);
        m_out.xNodes[n].left = left;
        const uint32_t right = BuildX(slab, mid, k1);
        m_out.xNodes[n].right = right;
        return n;
    }

    // Returns the graph for slabs s0 to s1, both included. A slab with no interval gives
    // PATH_NONE, since no point in it is on the map.
    uint32_t BuildY(size_t s0, size_t s1) {
        if (s0 == s1)
            return m_slabs[s0].empty() ? PATH_NONE : BuildX(s0, 0, m_slabs[s0].size() - 1);
        // The split height is the low edge of slab mid. For slabs 0 to 2 mid is 1, so slabs 1 and
        // 2 are above and slab 0 below.
        const size_t mid = (s0 + s1 + 1) / 2;
        // The vertex lies one unit left of the leftmost interval; its y is the height that divides
        // the slabs.
        m_out.yNodes.push_back(PathRecYNode{Vertex(m_minX - 1, m_ys[mid]), PATH_NONE, PATH_NONE});
        const uint32_t n = uint32_t(m_out.yNodes.size() - 1);
        const uint32_t above = BuildY(mid, s1);
        m_out.yNodes[n].above = above;
        const uint32_t below = BuildY(s0, mid - 1);
        m_out.yNodes[n].below = below;
        return FIRST_Y + n;
    }

    void BuildGraph() {
        m_minX = 0;
        bool any = false;
        for (const auto& slab : m_slabs)
            for (const Interval& in : slab) {
                // The first interval sets the minimum, so that the starting 0 cannot win over a
                // map lying wholly at positive x.
                m_minX = any ? std::min(m_minX, in.x0) : in.x0;
                any = true;
            }
        // Without any interval no nodes are made and rootKind keeps its value.
        if (!any)
            return;
        // Two Y nodes close the graph above the highest and below the lowest
        // edge; the slabs' own graph hangs between them.
        m_out.yNodes.push_back(PathRecYNode{Vertex(m_minX - 1, m_ys.back()), PATH_NONE, FIRST_Y + 1});
        // This has to be the second node added, as the root above already refers to it as FIRST_Y
        // + 1. BuildY adds its nodes after the two.
        m_out.yNodes.push_back(PathRecYNode{Vertex(m_minX - 1, m_ys.front()), PATH_NONE, PATH_NONE});
        const uint32_t inner = BuildY(0, m_slabs.size() - 1);
        // The inner graph is known only now, so the lower closing node is completed afterwards.
        m_out.yNodes[1].above = inner;
        m_out.rootKind = Y_NODE;
    }

    PathRecMap& m_out;
    // The sorted cut heights; slab s runs from m_ys[s] to m_ys[s + 1].
    std::vector<float> m_ys;
    std::vector<std::vector<Interval>> m_slabs;
    std::map<std::pair<float, float>, uint32_t> m_vertexIndex;
    float m_minX = 0;
};

// Adds one side of a portal to a map: the trapezoids whose right or left side lies on x along y0
// to y1 are listed together in portalList, and each is marked with the portal's index.
void AddPortalSide(PathRecMap& map, bool rightSide, float x, float y0, float y1, uint16_t target, uint16_t pairId,
                   uint8_t flags) {
    // The count starts at 0, and first is the list's present end, so the entries appended below
    // form one unbroken run.
    PathRecPortal portal{0, uint16_t(map.portalList.size()), target, pairId, flags};
    for (uint32_t i = 0; i < map.trapezoids.size(); ++i) {
        PathRecTrapezoid& t = map.trapezoids[i];
        // Trapezoids of zero height from the fans have no side to cross, and one that meets the
        // portal's range only at an end point does not count.
        if (t.yHigh == t.yLow || std::min(t.yHigh, y1) - std::max(t.yLow, y0) <= 0)
            continue;
        // The comparison is exact, so a portal's x must equal the rectangles' edge to the last
        // bit.
        if ((rightSide ? t.xHighRight : t.xHighLeft) != x)
            continue;
        (rightSide ? t.portalRight : t.portalLeft) = uint16_t(map.portals.size());
        map.portalList.push_back(i);
        ++portal.count;
    }
    // Added after the loop, once the count is complete; until then portals.size() was the index
    // this entry was going to get.
    map.portals.push_back(portal);
}

void Put8(std::vector<uint8_t>& out, uint8_t v) {
    out.push_back(v);
}
// Grows the buffer first and then writes the low byte first into the new space.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.resize(out.size() + 2);
    BytePutLe16(&out[out.size() - 2], v);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    out.resize(out.size() + 4);
    BytePutLe32(&out[out.size() - 4], v);
}
void PutF(std::vector<uint8_t>& out, float v) {
    // Stores the float's bits unchanged, so the value reads back exactly.
    Put32(out, std::bit_cast<uint32_t>(v));
}

// Writes {tag, byte count} and returns where the count goes.
size_t Begin(std::vector<uint8_t>& out, uint8_t tag) {
    Put8(out, tag);
    Put32(out, 0);
    return out.size();
}
// Fills in the count left open by Begin, in the four bytes just before at. The count covers the
// contents without the tag and the count itself.
void End(std::vector<uint8_t>& out, size_t at, uint32_t bytes = PATH_NONE) {
    BytePutLe32(&out[at - 4], bytes != PATH_NONE ? bytes : uint32_t(out.size() - at));
}

}  // namespace

// Turns a fixture into the records of a path map. Trapezoids come first, since the portals are
// then attached by searching them.
PathRecData PathFixtureBuild(const PathFixture& fixture) {
    PathRecData data;
    data.mismatch = fixture.mismatch;
    data.maps.resize(fixture.maps.size());
    for (uint32_t m = 0; m < fixture.maps.size(); ++m) {
        std::vector<float> ys;
        for (const auto& p : fixture.portals)
            if (p.leftMap == m || p.rightMap == m) {
                ys.push_back(p.y0);
                ys.push_back(p.y1);
            }
        // Only portals that touch this map cut it; the cuts of others would split its slabs for
        // nothing.
        MapBuilder(data.maps[m]).Build(fixture.maps[m], ys);
        // Each map gets an entry so that the list lines up with the map indices; map 0, the
        // ground, is given 0.
        data.props.push_back(m ? fixture.maps[m].prop : 0);
    }
    for (uint16_t i = 0; i < fixture.portals.size(); ++i) {
        const PathFixturePortal& p = fixture.portals[i];
        // The portal lies on the right side of the left map's trapezoids and on the left side of
        // the right map's. Both records carry the same pair number i, and each names the other map
        // as its target.
        AddPortalSide(data.maps[p.leftMap], true, p.x, p.y0, p.y1, uint16_t(p.rightMap), i, p.leftFlags);
        AddPortalSide(data.maps[p.rightMap], false, p.x, p.y0, p.y1, uint16_t(p.leftMap), i, p.rightFlags);
    }
    PathObstacleBuild(fixture.rect, unsigned(fixture.obstacles.size()), fixture.obstacles.data(), &data.obstacles);
    return data;
}

// Lays the records out as chunk bytes: a 12-byte header, then sub-chunks of a tag, a byte count
// and contents.
std::vector<uint8_t> PathFixtureWrite(const PathRecData& data) {
    std::vector<uint8_t> out;
    Put32(out, PATH_CHUNK_MAGIC);
    Put32(out, 12);
    Put32(out, data.sequence);
    size_t at = Begin(out, 7);
    Put16(out, 0);
    End(out, at);
    // This sub-chunk encloses those of all the maps, so its position is kept apart from at, which
    // is reused for each inner one. Its count is filled in after the last map.
    const size_t maps = Begin(out, 8);
    Put32(out, uint32_t(data.maps.size()));
    for (const PathRecMap& m : data.maps) {
        at = Begin(out, 0);
        // The element counts go ahead of the arrays they describe.
        for (size_t n : {m.seeds.size(), m.vertices.size(), m.trapezoids.size(), m.xNodes.size(), m.yNodes.size(),
                         m.sinks.size(), m.portals.size(), m.portalList.size()})
            Put32(out, uint32_t(n));
        End(out, at);
        at = Begin(out, 11);
        for (const PathSeed& s : m.seeds) {
            PutF(out, s.x);
            PutF(out, s.y);
        }
        End(out, at, uint32_t(16 * m.seeds.size()));
        at = Begin(out, 1);
        for (const PathSeed& v : m.vertices) {
            PutF(out, v.x);
            PutF(out, v.y);
        }
        End(out, at);
        at = Begin(out, 2);
        for (const PathRecTrapezoid& t : m.trapezoids) {
            // PATH_NONE marks an empty neighbour slot and is written like an index, so every
            // trapezoid takes the same number of bytes.
            for (uint32_t n : t.neighbour)
                Put32(out, n);
            Put16(out, t.portalLeft);
            Put16(out, t.portalRight);
            for (float f : {t.yHigh, t.yLow, t.xHighLeft, t.xHighRight, t.xLowLeft, t.xLowRight})
                PutF(out, f);
        }
        End(out, at);
        at = Begin(out, 3);
        Put8(out, m.rootKind);
        End(out, at);
        at = Begin(out, 4);
        // The right child is written ahead of the left one; swapping them would send points to the
        // wrong side of each segment.
        for (const PathRecXNode& n : m.xNodes)
            for (uint32_t v : {n.a, n.b, n.right, n.left})
                Put32(out, v);
        End(out, at);
        at = Begin(out, 5);
        for (const PathRecYNode& n : m.yNodes)
            for (uint32_t v : {n.vertex, n.above, n.below})
                Put32(out, v);
        End(out, at);
        at = Begin(out, 6);
        for (uint32_t s : m.sinks)
            Put32(out, s);
        End(out, at);
        at = Begin(out, 10);
        for (uint32_t s : m.portalList)
            Put32(out, s);
        End(out, at);
        at = Begin(out, 9);
        // A portal takes 9 bytes, four 16-bit values and one byte of flags, with no padding.
        for (const PathRecPortal& p : m.portals) {
            Put16(out, p.count);
            Put16(out, p.first);
            Put16(out, p.target);
            Put16(out, p.pair);
            Put8(out, p.flags);
        }
        End(out, at);
    }
    End(out, maps);
    at = Begin(out, 12);
    Put16(out, uint16_t(data.props.size()));
    for (uint16_t p : data.props)
        Put16(out, p);
    End(out, at);
    at = Begin(out, 13);
    const PathObstacleSet& set = data.obstacles;
    Put16(out, uint16_t(set.columns));
    Put16(out, uint16_t(set.rows));
    Put16(out, uint16_t(set.obstacles.size()));
    // Each cell's pointer becomes an index into the circle list, and an empty cell, whose pointer
    // is null, stores 0. PathObstacleWrite uses the same layout, which lets a test compare the two
    // byte for byte.
    for (const PathObstacleCell& c : set.cells) {
        Put8(out, uint8_t(c.count));
        Put16(out, uint16_t(c.first ? c.first - set.obstacles.data() : 0));
    }
    for (const PathObstacle& o : set.obstacles) {
        PutF(out, o.x);
        PutF(out, o.y);
        PutF(out, o.radius);
    }
    End(out, at);
    at = Begin(out, 14);
    Put32(out, 0x5eed);
    Put8(out, data.mismatch);
    End(out, at);
    // An empty sub-chunk, just five header bytes, closes the data.
    at = Begin(out, 255);
    End(out, at);
    return out;
}

// Builds, writes and loads in one go, so tests run on a map that has been through the loader.
// Release the result with PathDestroy.
PathState* PathFixtureLoad(const PathFixture& fixture) {
    const std::vector<uint8_t> bytes = PathFixtureWrite(PathFixtureBuild(fixture));
    const uint32_t guid[4] = {1, 2, 3, 4};
    PathState* path = PathLoad(guid, bytes.size(), bytes.data(), nullptr);
    ASSERTMSG(path, "fixture loads");
    return path;
}

// Makes a maze of cols by rows rooms that depends only on the arguments. Both sizes must be at
// least 1, and cell must exceed twice wall for the rooms to have an inside.
PathFixture PathFixtureMaze(uint32_t seed, unsigned cols, unsigned rows, float cell, float wall, unsigned loops) {
    uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    auto next = [&state](uint32_t n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Takes the high bits, because the low bits of such a generator repeat after short
        // periods. Adding, removing or reordering calls to next changes the maze that a seed
        // gives.
        return uint32_t((state >> 33) % n);
    };
    // Openings: east[c][r] joins (c, r) and (c + 1, r); north[c][r] joins
    // (c, r) and (c, r + 1).
    std::vector<uint8_t> east(size_t(cols) * rows), north(size_t(cols) * rows), seen(size_t(cols) * rows);
    // A depth-first walk from room 0 with its own stack. It opens a wall only into a room not yet
    // seen, so the openings form a tree that joins all the rooms.
    std::vector<uint32_t> stack{0};
    seen[0] = 1;
    while (!stack.empty()) {
        const uint32_t at = stack.back();
        // Rooms are numbered row by row: with 5 columns, room 13 is column 3, row 2.
        const unsigned c = at % cols, r = at / cols;
        uint32_t options[4];
        unsigned n = 0;
        if (c + 1 < cols && !seen[at + 1])
            options[n++] = at + 1;
        if (c > 0 && !seen[at - 1])
            options[n++] = at - 1;
        if (r + 1 < rows && !seen[at + cols])
            options[n++] = at + cols;
        if (r > 0 && !seen[at - cols])
            options[n++] = at - cols;
        // A dead end: go back one room and try its other neighbours. The walk is over when room 0
        // has none left.
        if (!n) {
            stack.pop_back();
            continue;
        }
        const uint32_t to = options[next(n)];
        seen[to] = 1;
        // An opening is stored with the room of the lower number, whichever way the walk went, so
        // the rectangles below need to look at only one place.
        if (to == at + 1)
            east[at] = 1;
        else if (to + 1 == at)
            east[to] = 1;
        else if (to == at + cols)
            north[at] = 1;
        else
            north[to] = 1;
        stack.push_back(to);
    }
    // loops is the percentage chance of opening each entry in addition; 0 keeps the plain tree.
    // Entries at the outer edge may be set as well, and the bounds tests below ignore them.
    for (size_t i = 0; i < east.size(); ++i) {
        if (next(100) < loops)
            east[i] = 1;
        if (next(100) < loops)
            north[i] = 1;
    }
    PathFixture f;
    f.maps.resize(1);
    // The map's rectangle leaves one cell of room around the maze.
    f.rect = MathRect{-cell, -cell, cell * float(cols + 1), cell * float(rows + 1)};
    auto& rects = f.maps[0].rects;
    for (unsigned r = 0; r < rows; ++r)
        for (unsigned c = 0; c < cols; ++c) {
            const float x0 = float(c) * cell, y0 = float(r) * cell;
            // With cell 100 and wall 10 the first room spans 10 to 90 and the next starts at 110.
            // The opening between them fills 90 to 110, sharing an edge with both so that the
            // slabs merge.
            rects.push_back({x0 + wall, y0 + wall, x0 + cell - wall, y0 + cell - wall});
            const size_t at = size_t(r) * cols + c;
            if (c + 1 < cols && east[at])
                rects.push_back({x0 + cell - wall, y0 + wall, x0 + cell + wall, y0 + cell - wall});
            if (r + 1 < rows && north[at]) {
                // Openings to the north take 2 to 8 tenths of the inner width at a random offset.
                // With inner 80 and a draw of 3, width is 40; a draw of 500 then puts left 20 past
                // the room's side. Rounding keeps the edges on whole numbers.
                const float inner = cell - 2 * wall;
                const float width = inner * float(2 + next(7)) / 10;
                const float left = x0 + wall + float(next(1000)) / 1000 * (inner - width);
                rects.push_back({std::round(left), y0 + cell - wall, std::round(left + width), y0 + cell + wall});
            }
        }
    return f;
}

// The parameters along p + t d (t in [0, 1]) covered by the union of the
// closed rectangles, as sorted, merged intervals.
std::vector<std::pair<double, double>> PathFixtureCovered(const std::vector<PathFixtureRect>& rects, double px, double py,
                                               double dx, double dy, double tMax) {
    std::vector<std::pair<double, double>> spans;
    for (const PathFixtureRect& r : rects) {
        // Clips the line to the rectangle side by side, narrowing lo and hi from the full range of
        // 0 to tMax.
        double lo = 0, hi = tMax;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {px - r.x0, r.x1 - px, py - r.y0, r.y1 - py};
        bool in = true;
        for (int i = 0; i < 4 && in; ++i) {
            if (p[i] == 0) {
                in = q[i] >= 0;
                continue;
            }
            const double t = q[i] / p[i];
            if (p[i] < 0)
                lo = std::max(lo, t);
            else
                hi = std::min(hi, t);
        }
        // A line that only touches a corner gives a span of no length, which is kept because the
        // rectangles are closed.
        if (in && lo <= hi)
            spans.emplace_back(lo, hi);
    }
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<double, double>> merged;
    for (const auto& s : spans) {
        // The spans are sorted by start, so only the last merged one can join the next. The small
        // tolerance closes rounding gaps between rectangles that share an edge.
        if (!merged.empty() && s.first <= merged.back().second + 1e-9)
            merged.back().second = std::max(merged.back().second, s.second);
        else
            merged.push_back(s);
    }
    return merged;
}

bool PathFixtureWalkable(const std::vector<PathFixtureRect>& rects, double ax, double ay, double bx, double by,
                     double slack) {
    const double len = std::hypot(bx - ax, by - ay);
    // A walk of no length is accepted without asking whether the point lies on a rectangle, and
    // this also avoids the division below.
    if (len == 0)
        return true;
    const auto spans = PathFixtureCovered(rects, ax, ay, bx - ax, by - ay, 1);
    // There must be a single span, so a gap on the way fails. slack is in map units: at length 200
    // a slack of 1 lets up to 0.005 of t be uncovered at each end.
    return spans.size() == 1 && spans[0].first <= slack / len && spans[0].second >= 1 - slack / len;
}

// Shortest walkable length over the rectangles' corners.
double PathFixtureShortest(const std::vector<PathFixtureRect>& rects, double ax, double ay, double bx, double by) {
    // Node 0 is the start and node 1 the goal; the rectangles' corners follow, as a shortest path
    // can bend only there.
    std::vector<std::pair<double, double>> v{{ax, ay}, {bx, by}};
    for (const PathFixtureRect& r : rects)
        for (auto c : {std::make_pair(r.x0, r.y0), std::make_pair(r.x1, r.y0), std::make_pair(r.x0, r.y1),
                       std::make_pair(r.x1, r.y1)})
            v.emplace_back(c.first, c.second);
    std::vector<double> dist(v.size(), std::numeric_limits<double>::infinity());
    std::vector<bool> done(v.size());
    dist[0] = 0;
    // Dijkstra with a plain scan for the nearest open node. u stays at v.size() when no reachable
    // node is left, and the loop also ends once the goal is nearest, as its distance is then
    // final.
    for (;;) {
        size_t u = v.size();
        for (size_t i = 0; i < v.size(); ++i)
            if (!done[i] && dist[i] < std::numeric_limits<double>::infinity() && (u == v.size() || dist[i] < dist[u]))
                u = i;
        if (u == v.size() || u == 1)
            break;
        done[u] = true;
        for (size_t i = 0; i < v.size(); ++i) {
            if (done[i])
                continue;
            const double d = std::hypot(v[i].first - v[u].first, v[i].second - v[u].second);
            // The length is compared first, so the costly coverage test runs only for steps that
            // would improve a distance.
            if (dist[u] + d < dist[i] && PathFixtureWalkable(rects, v[u].first, v[u].second, v[i].first, v[i].second, 0))
                dist[i] = dist[u] + d;
        }
    }
    // Still infinity when the goal was not reached.
    return dist[1];
}

