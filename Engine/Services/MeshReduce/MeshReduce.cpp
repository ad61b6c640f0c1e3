// Mesh reduction by half-edge collapse (see MeshReduce.h). Costs are the
// quadric error of the plane set around both ends (with border and seam
// constraint planes) plus a texture-coordinate term; vertices that share a
// position move together so that the surface does not tear. A collapse that
// would flip or crush a face, or lose texture area, costs four times as
// much; since that test only ever raises a cost, it is made when the edge
// comes first in the queue, against the mesh as it is then, rather than
// for every edge each time a neighbour changes.
#include "Engine/Services/MeshReduce/MeshReduce.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/GrFvf.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {

constexpr float kInfinite = std::numeric_limits<float>::infinity();
constexpr uint32_t kNone = UINT32_MAX;

struct Quadric {
    double c[10] = {};  // aa ab ac ad bb bc bd cc cd dd
    double weight = 0;

    void AddPlane(double a, double b, double cc, double d, double w) {
        const double p[4] = {a, b, cc, d};
        int k = 0;
        for (int i = 0; i < 4; ++i)
            for (int j = i; j < 4; ++j)
                c[k++] += w * p[i] * p[j];
        weight += w;
    }
    void Add(const Quadric& q) {
        for (int i = 0; i < 10; ++i)
            c[i] += q.c[i];
        weight += q.weight;
    }
    // p^T Q p with p = (x, y, z, 1).
    double Eval(const float* p) const {
        const double x = p[0], y = p[1], z = p[2];
        return c[0] * x * x + 2 * c[1] * x * y + 2 * c[2] * x * z + 2 * c[3] * x + c[4] * y * y + 2 * c[5] * y * z +
               2 * c[6] * y + c[7] * z * z + 2 * c[8] * z + c[9];
    }
};

struct TexRecord {
    double w = 0, wu = 0, wv = 0, wuv2 = 0;
    void Add(const TexRecord& t) {
        w += t.w;
        wu += t.wu;
        wv += t.wv;
        wuv2 += t.wuv2;
    }
};

struct Vertex {
    float pos[3];
    float uv[2] = {0, 0};
    Quadric q;
    TexRecord tex;
    bool locked = false;
    uint32_t group = kNone;
    std::vector<uint32_t> faces;  // may hold faces that no longer use it
};

struct Face {
    uint32_t v[3];
    bool alive = true;
    double normal[3];  // the cross product of its edges, kept while its corners stay
    double normalLength = 0;  // the length of normal
};

struct Edge {
    uint16_t p, r;  // p: start of the edge's first use
    uint16_t collapse = 0;  // the end that goes, once costed
    bool validated = false;  // the cost includes the validity test
    bool present = false;    // in the table (else removed)
    uint32_t key = 0;
    float cost = 0;
    uint32_t heapPos = kNone;  // its place in the queue, kNone when not queued
    uint32_t touched = 0;      // the collapse that last listed it for a new cost
};

// The edges, numbered in the order they were first added, and an
// open-addressing table from key to number: the reducer looks an edge up
// for every cost it computes, far more often than it adds one. The table
// holds only keys and numbers, so it stays small; numbers never change. A
// removed edge keeps its number, marked gone, and counts as absent; adding
// it again starts it afresh.
class EdgeTable {
public:
    void Reserve(size_t edges) {
        size_t capacity = 16;
        while (capacity < edges * 2)
            capacity <<= 1;
        if (capacity > m_slots.size())
            Rehash(capacity);
        m_edges.reserve(edges);
    }
    Edge* Find(uint32_t key) {
        const uint32_t index = IndexOf(key);
        return index == kNone ? nullptr : &m_edges[index];
    }
    // The number of a present edge, or kNone.
    uint32_t IndexOf(uint32_t key) const {
        const Slot& slot = m_slots[Probe(key)];
        return slot.key == key && m_edges[slot.index].present ? slot.index : kNone;
    }
    Edge& At(uint32_t index) { return m_edges[index]; }
    // Adds the edge unless one with the key is present.
    void Add(uint32_t key, const Edge& edge) {
        size_t at = Probe(key);
        if (m_slots[at].key == key) {
            Edge& old = m_edges[m_slots[at].index];
            if (!old.present) {
                old = edge;
                old.key = key;
                old.present = true;
            }
            return;
        }
        if ((m_edges.size() + 1) * 2 > m_slots.size()) {
            Rehash(m_slots.size() * 2);
            at = Probe(key);
        }
        m_slots[at] = {key, uint32_t(m_edges.size())};
        m_edges.push_back(edge);
        m_edges.back().key = key;
        m_edges.back().present = true;
    }
    void Remove(uint32_t key) {
        const uint32_t index = IndexOf(key);
        if (index != kNone)
            m_edges[index].present = false;
    }
    template <typename F>
    void ForEachEdge(F&& f) const {
        for (size_t index = 0; index < m_edges.size(); ++index)
            if (m_edges[index].present)
                f(m_edges[index].key, uint32_t(index));
    }

private:
    // No edge has this key: the two vertex numbers of an edge differ.
    static constexpr uint32_t kEmpty = UINT32_MAX;
    struct Slot {
        uint32_t key = kEmpty;
        uint32_t index = 0;
    };
    size_t Probe(uint32_t key) const {
        const size_t mask = m_slots.size() - 1;
        size_t at = (key * 0x9E3779B1u) & mask;
        while (m_slots[at].key != kEmpty && m_slots[at].key != key)
            at = (at + 1) & mask;
        return at;
    }
    void Rehash(size_t capacity) {
        std::vector<Slot> old(capacity);
        old.swap(m_slots);
        for (const Slot& slot : old)
            if (slot.key != kEmpty)
                m_slots[Probe(slot.key)] = slot;
    }
    std::vector<Slot> m_slots = std::vector<Slot>(16);
    std::vector<Edge> m_edges;
};

struct QueueItem {
    float cost;
    uint32_t key;
    uint32_t edge;  // the edge's number
    bool operator>(const QueueItem& o) const { return cost != o.cost ? cost > o.cost : key > o.key; }
};

// The queue of edges by cost (then key), cheapest first: a four-way heap
// holding each queued edge once, which knows its place, so that a new cost
// moves it rather than leaving a stale copy behind.
class CostHeap {
public:
    explicit CostHeap(EdgeTable* edges) : m_edges(edges) {}
    bool empty() const { return m_items.empty(); }
    const QueueItem& top() const { return m_items.front(); }
    // Queues the edge, or moves it to its new cost.
    void Set(uint32_t edge, uint32_t key, float cost) {
        const QueueItem item{cost, key, edge};
        const uint32_t at = m_edges->At(edge).heapPos;
        if (at == kNone) {
            m_items.push_back(item);
            SiftUp(m_items.size() - 1, item);
        } else if (m_items[at] > item) {
            SiftUp(at, item);
        } else {
            SiftDown(at, item);
        }
    }
    void Remove(uint32_t edge) {
        const uint32_t at = m_edges->At(edge).heapPos;
        if (at == kNone)
            return;
        m_edges->At(edge).heapPos = kNone;
        const QueueItem last = m_items.back();
        m_items.pop_back();
        if (at == m_items.size())
            return;
        if (m_items[at] > last)
            SiftUp(at, last);
        else
            SiftDown(at, last);
    }
    // Filling the queue at once: items added in any order, then put in
    // heap order from the last parent up.
    void Append(uint32_t edge, uint32_t key, float cost) { m_items.push_back({cost, key, edge}); }
    void Heapify() {
        for (size_t at = m_items.size() / 4 + 1; at-- > 0;)
            if (at < m_items.size())
                SiftDown(at, m_items[at]);
        for (size_t at = 0; at < m_items.size(); ++at)
            m_edges->At(m_items[at].edge).heapPos = uint32_t(at);
    }

private:
    void Place(size_t at, const QueueItem& item) {
        m_items[at] = item;
        m_edges->At(item.edge).heapPos = uint32_t(at);
    }
    void SiftUp(size_t at, const QueueItem item) {
        while (at > 0) {
            const size_t parent = (at - 1) / 4;
            if (!(m_items[parent] > item))
                break;
            Place(at, m_items[parent]);
            at = parent;
        }
        Place(at, item);
    }
    void SiftDown(size_t at, const QueueItem item) {
        const size_t n = m_items.size();
        for (;;) {
            const size_t first = 4 * at + 1;
            if (first >= n)
                break;
            size_t best = first;
            const size_t end = std::min(first + 4, n);
            for (size_t c = first + 1; c < end; ++c)
                if (m_items[best] > m_items[c])
                    best = c;
            if (!(item > m_items[best]))
                break;
            Place(at, m_items[best]);
            at = best;
        }
        Place(at, item);
    }

    EdgeTable* m_edges;
    std::vector<QueueItem> m_items;
};

void Cross(const float* a, const float* b, const float* c, double n[3]) {
    const double e1[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
    const double e2[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
    n[0] = e1[1] * e2[2] - e1[2] * e2[1];
    n[1] = e1[2] * e2[0] - e1[0] * e2[2];
    n[2] = e1[0] * e2[1] - e1[1] * e2[0];
}

double Length(const double n[3]) {
    return std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
}

uint32_t EdgeKey(uint32_t a, uint32_t b) {
    return a < b ? (a << 16) | b : (b << 16) | a;
}

class Reducer {
public:
    explicit Reducer(const MeshReduceInput& in) {
        const uint32_t stride = GrFvfStride(in.vertexFormat);
        ASSERT(stride >= 12 && in.indexCount % 3 == 0);
        const bool hasTex = (in.vertexFormat & GR_VERTEX_TEXCOORD0) != 0;
        const uint32_t texOffset = GrFvfStride(in.vertexFormat & 0xFF);
        m_hasTex = hasTex;
        const uint8_t* base = static_cast<const uint8_t*>(in.vertices);
        m_v.resize(in.vertexCount);
        m_gone.assign(in.vertexCount, 0);
        for (uint32_t i = 0; i < in.vertexCount; ++i) {
            memcpy(m_v[i].pos, base + size_t(i) * stride, 12);
            if (hasTex)
                memcpy(m_v[i].uv, base + size_t(i) * stride + texOffset, 8);
        }
        const std::vector<uint16_t>& groups = in.adjacency->sharedGroups;
        for (size_t at = 0; at < groups.size();) {
            const uint32_t n = groups[at++];
            std::vector<uint32_t> members;
            for (uint32_t k = 0; k < n && at < groups.size(); ++k, ++at)
                if (groups[at] < in.vertexCount && m_v[groups[at]].group == kNone) {
                    m_v[groups[at]].group = uint32_t(m_groups.size());
                    members.push_back(groups[at]);
                }
            m_groups.push_back(std::move(members));
        }
        const uint32_t triCount = in.indexCount / 3;
        m_f.resize(triCount);
        {
            std::vector<uint32_t> uses(in.vertexCount);
            for (uint32_t i = 0; i < in.indexCount; ++i)
                ++uses[in.indices[i]];
            for (uint32_t i = 0; i < in.vertexCount; ++i)
                m_v[i].faces.reserve(uses[i]);
        }
        m_edges.Reserve(size_t(triCount) * 2);
        std::vector<uint32_t> flagged;
        std::unordered_map<uint32_t, uint8_t> flags;
        for (uint32_t t = 0; t < triCount; ++t) {
            Face& f = m_f[t];
            for (int k = 0; k < 3; ++k) {
                f.v[k] = in.indices[3 * t + k];
                m_v[f.v[k]].faces.push_back(t);
            }
            for (int k = 0; k < 3; ++k) {
                const uint32_t a = f.v[k], b = f.v[(k + 1) % 3];
                const uint32_t key = EdgeKey(a, b);
                m_edges.Add(key, Edge{uint16_t(a), uint16_t(b)});
                const int32_t welded = in.adjacency->weldedNeighbours[3 * t + k];
                const int32_t exact = in.adjacency->exactNeighbours[3 * t + k];
                uint8_t flag = 0;
                if (welded < 0)
                    flag |= 0x2;
                if (exact != welded)
                    flag |= 0x4;
                if (flag) {
                    auto [it, added] = flags.emplace(key, flag);
                    if (added)
                        flagged.push_back(key);
                    else
                        it->second |= flag;
                }
            }
            double* n = f.normal;
            Cross(m_v[f.v[0]].pos, m_v[f.v[1]].pos, m_v[f.v[2]].pos, n);
            const double len = Length(n);
            f.normalLength = len;
            if (len > 0) {
                const double a = n[0] / len, b = n[1] / len, c = n[2] / len;
                const float* p0 = m_v[f.v[0]].pos;
                const double d = -(a * p0[0] + b * p0[1] + c * p0[2]);
                Quadric plane;
                plane.AddPlane(a, b, c, d, len * 0.5);
                for (int k = 0; k < 3; ++k)
                    m_v[f.v[k]].q.Add(plane);
            }
        }
        if (hasTex)
            for (Vertex& v : m_v) {
                const double w = v.q.weight, u = v.uv[0], vv = v.uv[1];
                v.tex = {w, w * u, w * vv, w * (u * u + vv * vv)};
            }
        // Planes through border and seam edges, perpendicular to the faces
        // on them, keep those edges where they are.
        std::sort(flagged.begin(), flagged.end());
        for (uint32_t key : flagged) {
            const Edge& e = *m_edges.Find(key);
            const uint8_t flag = flags[key];
            const double scale = ((flag & 0x2) ? in.borderWeight : 0.0) + ((flag & 0x4) ? in.seamWeight : 0.0);
            const float* s = m_v[e.p].pos;
            const float* en = m_v[e.r].pos;
            const double t[3] = {double(en[0]) - s[0], double(en[1]) - s[1], double(en[2]) - s[2]};
            for (uint32_t fi : m_v[e.p].faces) {
                const Face& f = m_f[fi];
                if (f.v[0] != e.r && f.v[1] != e.r && f.v[2] != e.r)
                    continue;
                const double* n = f.normal;
                const double area = Length(n);
                if (!(area > 0))
                    continue;
                const double nn[3] = {n[0] / area, n[1] / area, n[2] / area};
                double m[3] = {nn[1] * t[2] - nn[2] * t[1], nn[2] * t[0] - nn[0] * t[2], nn[0] * t[1] - nn[1] * t[0]};
                const double ml = Length(m);
                if (ml > 0)
                    for (double& c : m)
                        c /= ml;
                const double d = -(m[0] * s[0] + m[1] * s[1] + m[2] * s[2]);
                Quadric plane;
                plane.AddPlane(m[0], m[1], m[2], d, area * 0.5);
                for (double& c : plane.c)
                    c *= scale;
                m_v[e.p].q.Add(plane);
                m_v[e.r].q.Add(plane);
            }
        }
        // A shared position acts as one vertex.
        for (const std::vector<uint32_t>& members : m_groups) {
            Quadric q;
            TexRecord tex;
            for (uint32_t m : members) {
                q.Add(m_v[m].q);
                tex.Add(m_v[m].tex);
            }
            for (uint32_t m : members) {
                m_v[m].q = q;
                m_v[m].tex = tex;
            }
        }
        for (uint32_t i = 0; i < in.lockCount; ++i)
            if (in.locks[i] < in.vertexCount)
                m_v[in.locks[i]].locked = true;
    }

    void Run(float maxCost, uint64_t steps) {
        // The order edges are queued in does not matter: the queue orders
        // by cost, then key.
        m_filling = true;
        // Every edge lies on a face yet.
        m_edges.ForEachEdge([&](uint32_t key, uint32_t index) { Requeue(key, index, true); });
        m_filling = false;
        m_queue.Heapify();
        uint64_t done = 0;
        while (!m_queue.empty()) {
            const QueueItem item = m_queue.top();
            Edge& e = m_edges.At(item.edge);
            if (m_gone[e.p] || m_gone[e.r] || !EdgeAlive(e.p, e.r)) {
                Drop(item.key, item.edge);
                continue;
            }
            if (!e.validated && e.cost < kInfinite && done < steps && e.cost < maxCost) {
                // Neither end has changed since the edge was costed, so
                // its raw cost is what it was then.
                const uint32_t kept = e.collapse == e.p ? e.r : e.p;
                const float cost = DirectedCost(e.collapse, kept);
                e.validated = true;
                if (cost != e.cost) {
                    e.cost = cost;
                    m_queue.Set(item.edge, item.key, cost);
                    continue;
                }
            }
            if (!(e.cost < kInfinite) || done >= steps || !(e.cost < maxCost))
                break;
            m_queue.Remove(item.edge);
            // The edges joining the two positions (several where vertices
            // share a position) collapse together at the highest of their costs.
            const uint32_t keep = e.collapse == e.p ? e.r : e.p;
            const uint32_t gone = e.collapse;
            std::vector<std::pair<uint32_t, uint32_t>>& twins = m_twins;  // {vanishing, kept}
            twins.clear();
            float worst = e.cost;
            for (uint32_t a : Members(gone))
                for (uint32_t b : Members(keep)) {
                    if (!EdgeAlive(a, b))
                        continue;
                    twins.push_back({a, b});
                    if (m_edges.Find(EdgeKey(a, b)))
                        worst = std::max(worst, DirectedCost(a, b));
                }
            if (worst > e.cost) {
                e.cost = worst;
                m_queue.Set(item.edge, item.key, worst);
                continue;
            }
            bool lockedTwin = false;
            for (const auto& twin : twins)
                lockedTwin |= m_v[twin.first].locked;
            if (lockedTwin || m_v[gone].locked)
                continue;  // never collapsible in this direction; the other is already costed
            m_moves = 0;
            std::vector<uint32_t>& touched = m_touched;
            std::vector<uint32_t>& moved = m_moved;
            touched.clear();
            moved.clear();
            for (const auto& twin : twins) {
                Move(twin.first, twin.second, &touched);
                moved.push_back(twin.first);
            }
            // The other copies of the vanishing position follow onto the copy
            // of the kept position with the nearest texture coordinates.
            for (uint32_t b : Members(gone)) {
                if (std::find(moved.begin(), moved.end(), b) != moved.end())
                    continue;
                uint32_t target = keep;
                double best = kInfinite;
                for (uint32_t c : Members(keep)) {
                    const double du = double(m_v[b].uv[0]) - m_v[c].uv[0], dv = double(m_v[b].uv[1]) - m_v[c].uv[1];
                    if (du * du + dv * dv < best) {
                        best = du * du + dv * dv;
                        target = c;
                    }
                }
                if (!m_v[b].locked)
                    Move(b, target, &touched);
            }
            ++done;
            // After a single move the touched edges lie on the kept vertex's
            // live faces; a later move could have ended some of them.
            const bool alive = m_moves == 1;
            for (uint32_t key : touched) {
                const uint32_t index = m_edges.IndexOf(key);
                if (index != kNone && m_edges.At(index).touched != done) {
                    m_edges.At(index).touched = uint32_t(done);
                    Requeue(key, index, alive);
                }
            }
        }
    }

    void Output(std::vector<uint16_t>* out) const {
        out->clear();
        for (const Face& f : m_f)
            if (f.alive)
                for (uint32_t v : f.v)
                    out->push_back(uint16_t(v));
    }

private:
    // The vertices sharing v's position (v alone when none do).
    struct Span {
        const uint32_t* first;
        const uint32_t* last;
        const uint32_t* begin() const { return first; }
        const uint32_t* end() const { return last; }
    };
    Span Members(const uint32_t& v) const {
        if (m_v[v].group == kNone)
            return {&v, &v + 1};
        const std::vector<uint32_t>& g = m_groups[m_v[v].group];
        return {g.data(), g.data() + g.size()};
    }

    bool EdgeAlive(uint32_t a, uint32_t b) const {
        if (a == b)
            return false;
        for (uint32_t fi : m_v[a].faces) {
            const Face& f = m_f[fi];
            if (!f.alive)
                continue;
            const bool hasA = f.v[0] == a || f.v[1] == a || f.v[2] == a;
            const bool hasB = f.v[0] == b || f.v[1] == b || f.v[2] == b;
            if (hasA && hasB)
                return true;
        }
        return false;
    }

    static double FastSqrt(double x) { return std::sqrt(std::fabs(x)); }

    // Cost of moving v onto k, before the validity penalty.
    double RawCost(uint32_t v, uint32_t k) const {
        if (m_v[v].locked)
            return kInfinite;
        Quadric q = m_v[v].q;
        q.Add(m_v[k].q);
        TexRecord t = m_v[v].tex;
        t.Add(m_v[k].tex);
        return MergedCost(q, t, k);
    }
    // Both directions of an edge: the merged records are the same sums.
    void RawCosts(uint32_t a, uint32_t b, double* ab, double* ba) const {
        Quadric q = m_v[a].q;
        q.Add(m_v[b].q);
        TexRecord t = m_v[a].tex;
        t.Add(m_v[b].tex);
        *ab = m_v[a].locked ? double(kInfinite) : MergedCost(q, t, b);
        *ba = m_v[b].locked ? double(kInfinite) : MergedCost(q, t, a);
    }
    // The cost of the merged records at k's place.
    double MergedCost(const Quadric& q, const TexRecord& t, uint32_t k) const {
        double cost = q.weight > 0 ? FastSqrt(q.Eval(m_v[k].pos) / q.weight) * q.weight : 0.0;
        if (m_hasTex && t.w > 0) {
            const double u = m_v[k].uv[0], vv = m_v[k].uv[1];
            const double inner = (t.w * (u * u + vv * vv) - 2 * (u * t.wu + vv * t.wv) + t.wuv2) / t.w;
            cost += FastSqrt(t.w * FastSqrt(inner) * 1.4142135 / 6.2831855) * t.w;
        }
        const double div = t.w + q.weight;
        return div > 0 ? cost / div : cost;
    }

    double TexArea(const uint32_t v[3], uint32_t from, uint32_t to) const {
        if (!m_hasTex)
            return 0;
        const float* uv[3];
        for (int i = 0; i < 3; ++i)
            uv[i] = m_v[v[i] == from ? to : v[i]].uv;
        const double ax = double(uv[1][0]) - uv[0][0], ay = double(uv[1][1]) - uv[0][1];
        const double bx = double(uv[2][0]) - uv[0][0], by = double(uv[2][1]) - uv[0][1];
        return 0.5 * std::fabs(ax * by - ay * bx);
    }

    // Whether moving v onto k keeps every face around v the same way up and
    // not degenerate, and keeps most of their texture area.
    bool Valid(uint32_t v, uint32_t k) const {
        double s = 0, u0 = 0, u1 = 0;
        for (uint32_t fi : m_v[v].faces) {
            const Face& f = m_f[fi];
            if (!f.alive || (f.v[0] != v && f.v[1] != v && f.v[2] != v))
                continue;
            const double* before = f.normal;
            double after[3];
            s += f.normalLength;
            u0 += TexArea(f.v, v, v);
            uint32_t moved[3];
            for (int i = 0; i < 3; ++i)
                moved[i] = f.v[i] == v ? k : f.v[i];
            if (moved[0] == moved[1] || moved[1] == moved[2] || moved[0] == moved[2])
                continue;
            Cross(m_v[moved[0]].pos, m_v[moved[1]].pos, m_v[moved[2]].pos, after);
            if ((Length(after) < 0.001 && s >= 0.001) ||
                before[0] * after[0] + before[1] * after[1] + before[2] * after[2] < 0.001)
                return false;
            u1 += TexArea(f.v, v, k);
        }
        return !(u0 * 0.6 > u1);
    }

    float DirectedCost(uint32_t v, uint32_t k) const { return DirectedCost(v, k, RawCost(v, k)); }
    // The same when the raw cost is known already.
    float DirectedCost(uint32_t v, uint32_t k, double cost) const {
        if (!(cost < kInfinite))
            return kInfinite;
        bool valid = Valid(v, k);
        for (uint32_t b : Members(v))
            if (valid && b != v)
                valid = Valid(b, k);
        return float(valid ? cost : 4 * cost);
    }

    // alive: the edge is known to lie on a live face.
    void Requeue(uint32_t key, uint32_t index, bool alive = false) {
        Edge& e = m_edges.At(index);
        if (!alive && !EdgeAlive(e.p, e.r)) {
            Drop(key, index);
            return;
        }
        // The cheaper direction; the validity test waits until the edge
        // comes first in the queue (Run).
        double pr, rp;
        RawCosts(e.p, e.r, &pr, &rp);
        const bool keepP = !(rp > pr);
        e.collapse = keepP ? e.r : e.p;
        const double raw = keepP ? rp : pr;
        e.cost = raw < kInfinite ? float(raw) : kInfinite;
        e.validated = false;
        if (m_filling)
            m_queue.Append(index, key, e.cost);
        else
            m_queue.Set(index, key, e.cost);
    }

    // A dead edge leaves the queue and the table.
    void Drop(uint32_t key, uint32_t index) {
        m_queue.Remove(index);
        m_edges.Remove(key);
    }

    // Moves every face of v onto k; faces that collapse go.
    void Move(uint32_t v, uint32_t k, std::vector<uint32_t>* touched) {
        // Copies of one position that weld onto each other stay where they are.
        if (v == k)
            return;
        ++m_moves;
        for (uint32_t fi : m_v[v].faces) {
            Face& f = m_f[fi];
            if (!f.alive || (f.v[0] != v && f.v[1] != v && f.v[2] != v))
                continue;
            for (uint32_t& c : f.v)
                if (c == v)
                    c = k;
            if (f.v[0] == f.v[1] || f.v[1] == f.v[2] || f.v[0] == f.v[2]) {
                f.alive = false;
                continue;
            }
            Cross(m_v[f.v[0]].pos, m_v[f.v[1]].pos, m_v[f.v[2]].pos, f.normal);
            f.normalLength = Length(f.normal);
            m_v[k].faces.push_back(fi);
            // The face's third edge was there before and stays.
            for (int i = 0; i < 3; ++i) {
                const uint32_t a = f.v[i], b = f.v[(i + 1) % 3];
                if (a == k || b == k)
                    m_edges.Add(EdgeKey(a, b), Edge{uint16_t(a), uint16_t(b)});
            }
        }
        m_v[v].faces.clear();
        m_gone[v] = 1;
        m_gone[k] = 0;
        // Keep k's list to the faces that still use it, each once, so that
        // walks around a vertex that has taken many collapses stay short.
        std::vector<uint32_t>& faces = m_v[k].faces;
        faces.erase(std::remove_if(faces.begin(), faces.end(),
                                   [&](uint32_t fi) {
                                       const Face& f = m_f[fi];
                                       return !f.alive || (f.v[0] != k && f.v[1] != k && f.v[2] != k);
                                   }),
                    faces.end());
        std::sort(faces.begin(), faces.end());
        faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
        m_v[k].q.Add(m_v[v].q);
        m_v[k].tex.Add(m_v[v].tex);
        // The edges around k: its quadric changed, so their costs did.
        for (uint32_t fi : m_v[k].faces) {
            const Face& f = m_f[fi];
            for (int i = 0; i < 3; ++i)
                if (f.v[i] != k)
                    touched->push_back(EdgeKey(k, f.v[i]));
        }
    }

    bool m_hasTex = false;
    std::vector<Vertex> m_v;
    std::vector<Face> m_f;
    std::vector<std::vector<uint32_t>> m_groups;
    EdgeTable m_edges;
    std::vector<std::pair<uint32_t, uint32_t>> m_twins;
    std::vector<uint32_t> m_touched, m_moved;
    CostHeap m_queue{&m_edges};
    bool m_filling = false;
    // Vertices moved away, with no faces: every edge of theirs is gone (a
    // cheap test before walking faces).
    std::vector<uint8_t> m_gone;
    unsigned m_moves = 0;  // of the current collapse
};

}  // namespace

void MeshReduceToError(const MeshReduceInput& input, float maxCost, std::vector<uint16_t>* out) {
    Reducer reducer(input);
    reducer.Run(maxCost, UINT64_MAX);
    reducer.Output(out);
}

void MeshReduceToCount(const MeshReduceInput& input, uint32_t targetTriangles, std::vector<uint16_t>* out) {
    const uint32_t triangles = input.indexCount / 3;
    ASSERT(targetTriangles <= triangles);
    Reducer reducer(input);
    reducer.Run(kInfinite, (triangles - targetTriangles) >> 1);
    reducer.Output(out);
}
