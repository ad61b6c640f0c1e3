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
#include <cstdlib>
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

// A triangle: its corners, and whether it is still there. Its normal is
// computed from the corners' positions when needed: positions never move,
// so it only changes when a corner does.
struct Face {
    uint16_t v[3];
    bool alive = true;
};

// Every vertex's list of faces in one array, each list sorted and holding
// only faces that use it. A list that outgrows its place after a collapse
// moves to the end of the array with half as much room again; places left
// behind are not reused (a vertex that keeps growing moves a few times).
class FaceLists {
public:
    // uses: each vertex's number of triangle corners; the lists start empty.
    void Init(const std::vector<uint32_t>& uses) {
        m_first.resize(uses.size());
        m_count.assign(uses.size(), 0);
        m_capacity.resize(uses.size());
        uint32_t at = 0;
        for (size_t v = 0; v < uses.size(); ++v) {
            m_first[v] = at;
            m_capacity[v] = uses[v];
            at += uses[v];
        }
        m_faces.reserve(size_t(at) * 2 + 64);
        m_faces.resize(at);
    }
    const uint32_t* begin(uint32_t v) const { return m_faces.data() + m_first[v]; }
    const uint32_t* end(uint32_t v) const { return m_faces.data() + m_first[v] + m_count[v]; }
    // Appends while the lists are first filled (in face order).
    void Push(uint32_t v, uint32_t face) { m_faces[m_first[v] + m_count[v]++] = face; }
    void Clear(uint32_t v) { m_count[v] = 0; }
    // Replaces v's list.
    void Set(uint32_t v, const uint32_t* faces, uint32_t n) {
        if (n > m_capacity[v]) {
            m_first[v] = uint32_t(m_faces.size());
            m_capacity[v] = n + n / 2 + 2;
            m_faces.resize(m_faces.size() + m_capacity[v]);
        }
        std::copy(faces, faces + n, m_faces.begin() + m_first[v]);
        m_count[v] = n;
    }

private:
    std::vector<uint32_t> m_faces;
    std::vector<uint32_t> m_first, m_count, m_capacity;
};

uint32_t EdgeKey(uint32_t a, uint32_t b) {
    return a < b ? (a << 16) | b : (b << 16) | a;
}

// 16 bytes: the reducer reads an edge for every cost it computes.
struct Edge {
    uint16_t p, r;  // p: start of the edge's first use
    float cost = 0;
    uint32_t heapPos = kNone;  // its place in the queue, kNone when not queued
    bool collapseP = false;    // the end that goes, once costed: p, else r
    bool validated = false;    // the cost includes the validity test
    bool present = false;      // in the table (else removed)
    bool renamed = false;      // took a gone edge's record and place in the queue; not yet costed
    uint32_t Key() const { return EdgeKey(p, r); }
    uint32_t Collapse() const { return collapseP ? p : r; }
    uint32_t Kept() const { return collapseP ? r : p; }
};

// The edges by number, and an open-addressing table from key to number:
// the reducer looks an edge up for every cost it computes, far more often
// than it adds one. The table holds only keys and numbers, so it stays
// small. A removed edge leaves the table and its number is given to the
// next edge added, so both stay the size of the live edges; adding a
// removed edge again starts it afresh.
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
        return slot.key == key ? slot.index : kNone;
    }
    Edge& At(uint32_t index) { return m_edges[index]; }
    // Adds the edge unless one with the key is present.
    void Add(uint32_t key, const Edge& edge) {
        size_t at = Probe(key);
        if (m_slots[at].key == key)
            return;
        if ((m_live + 1) * 2 > m_slots.size()) {
            Rehash(m_slots.size() * 2);
            at = Probe(key);
        }
        uint32_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
            m_edges[index] = edge;
        } else {
            index = uint32_t(m_edges.size());
            m_edges.push_back(edge);
        }
        m_edges[index].present = true;
        m_slots[at] = {key, index};
        ++m_live;
    }
    // Adds the edge under a number that left the table (Detach), keeping
    // its place in the queue. False when the key is present.
    bool AddReusing(uint32_t key, const Edge& edge, uint32_t index) {
        size_t at = Probe(key);
        if (m_slots[at].key == key)
            return false;
        if ((m_live + 1) * 2 > m_slots.size()) {
            Rehash(m_slots.size() * 2);
            at = Probe(key);
        }
        const uint32_t heapPos = m_edges[index].heapPos;
        m_edges[index] = edge;
        m_edges[index].heapPos = heapPos;
        m_edges[index].present = true;
        m_slots[at] = {key, index};
        ++m_live;
        return true;
    }
    // Removes a present edge (one that is not queued).
    void Remove(uint32_t key) {
        const uint32_t index = Detach(key);
        if (index != kNone)
            Release(index);
    }
    // Takes the edge out of the table but keeps its number (and its place
    // in the queue) for AddReusing or Release. kNone when absent.
    uint32_t Detach(uint32_t key) {
        size_t at = Probe(key);
        if (m_slots[at].key != key)
            return kNone;
        const uint32_t index = m_slots[at].index;
        m_edges[index].present = false;
        --m_live;
        // Later keys of the probe run move back into the gap, so that every
        // key stays reachable from its home slot without tombstones.
        const size_t mask = m_slots.size() - 1;
        size_t next = at;
        for (;;) {
            next = (next + 1) & mask;
            if (m_slots[next].key == kEmpty)
                break;
            const size_t home = Home(m_slots[next].key);
            // The key at next may fill the gap unless its home lies in (at, next].
            const bool stays = at <= next ? (home > at && home <= next) : (home > at || home <= next);
            if (!stays) {
                m_slots[at] = m_slots[next];
                at = next;
            }
        }
        m_slots[at] = Slot{};
        return index;
    }
    // Gives a detached number (out of the queue) to the next edge added.
    void Release(uint32_t index) { m_free.push_back(index); }
    template <typename F>
    void ForEachEdge(F&& f) const {
        for (size_t index = 0; index < m_edges.size(); ++index)
            if (m_edges[index].present)
                f(m_edges[index].Key(), uint32_t(index));
    }

private:
    // No edge has this key: the two vertex numbers of an edge differ.
    static constexpr uint32_t kEmpty = UINT32_MAX;
    struct Slot {
        uint32_t key = kEmpty;
        uint32_t index = 0;
    };
    size_t Home(uint32_t key) const { return (key * 0x9E3779B1u) & (m_slots.size() - 1); }
    size_t Probe(uint32_t key) const {
        const size_t mask = m_slots.size() - 1;
        size_t at = Home(key);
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
    std::vector<uint32_t> m_free;  // numbers of removed edges
    size_t m_live = 0;
};

// An edge in the queue: its cost and key in one number whose order is
// theirs (a cost is never negative, and the bits of floats that are not
// negative order as the floats do; a cost that is not a number comes after
// every other), and the edge's number.
struct QueueItem {
    uint64_t order;
    uint32_t edge;
    uint32_t Key() const { return uint32_t(order); }
    static uint64_t Order(float cost, uint32_t key) {
        uint32_t bits;
        memcpy(&bits, &cost, 4);
        return (uint64_t(bits) << 32) | key;
    }
};

// The queue of edges by cost (then key), cheapest first: a four-way heap
// holding each queued edge once, which knows its place, so that a new cost
// moves it rather than leaving a stale copy behind. The four children of an
// item share one cache line.
class CostHeap {
public:
    explicit CostHeap(EdgeTable* edges) : m_edges(edges) {}
    ~CostHeap() { free(m_block); }
    CostHeap(const CostHeap&) = delete;
    CostHeap& operator=(const CostHeap&) = delete;
    bool empty() const { return m_count == 0; }
    const QueueItem& top() const { return m_items[0]; }
    // Queues the edge, or moves it to its new cost.
    void Set(uint32_t edge, uint32_t key, float cost) {
        const QueueItem item{QueueItem::Order(cost, key), edge};
        const uint32_t at = m_edges->At(edge).heapPos;
        if (at == kNone) {
            Grow(m_count + 1);
            SiftUp(m_count++, item);
        } else if (m_items[at].order > item.order) {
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
        const QueueItem last = m_items[--m_count];
        if (at == m_count)
            return;
        if (m_items[at].order > last.order)
            SiftUp(at, last);
        else
            SiftDown(at, last);
    }
    // Filling the queue at once: items added in any order, then put in
    // heap order from the last parent up.
    void Append(uint32_t edge, uint32_t key, float cost) {
        Grow(m_count + 1);
        m_items[m_count++] = {QueueItem::Order(cost, key), edge};
    }
    void Heapify() {
        for (size_t at = m_count / 4 + 1; at-- > 0;)
            if (at < m_count)
                SiftDown(at, m_items[at]);
        for (size_t at = 0; at < m_count; ++at)
            m_edges->At(m_items[at].edge).heapPos = uint32_t(at);
    }

private:
    // Room for n items, the children of every item (4i + 1 .. 4i + 4) in
    // one 64-byte line.
    void Grow(size_t n) {
        if (n <= m_capacity)
            return;
        const size_t capacity = std::max<size_t>(n, m_capacity * 2 + 64);
        const size_t bytes = ((capacity + 3) * sizeof(QueueItem) + 63) / 64 * 64;
        auto* block = static_cast<QueueItem*>(aligned_alloc(64, bytes));
        ASSERT(block);
        if (m_count)
            memcpy(block + 3, m_items, m_count * sizeof(QueueItem));
        free(m_block);
        m_block = block;
        m_items = block + 3;
        m_capacity = capacity;
    }
    void Place(size_t at, const QueueItem& item) {
        m_items[at] = item;
        m_edges->At(item.edge).heapPos = uint32_t(at);
    }
    void SiftUp(size_t at, const QueueItem item) {
        while (at > 0) {
            const size_t parent = (at - 1) / 4;
            if (!(m_items[parent].order > item.order))
                break;
            Place(at, m_items[parent]);
            at = parent;
        }
        Place(at, item);
    }
    void SiftDown(size_t at, const QueueItem item) {
        const size_t n = m_count;
        for (;;) {
            const size_t first = 4 * at + 1;
            if (first >= n)
                break;
            size_t best = first;
            const size_t end = std::min(first + 4, n);
            for (size_t c = first + 1; c < end; ++c)
                if (m_items[best].order > m_items[c].order)
                    best = c;
            if (!(item.order > m_items[best].order))
                break;
            Place(at, m_items[best]);
            at = best;
        }
        Place(at, item);
    }

    EdgeTable* m_edges;
    QueueItem* m_block = nullptr;  // m_items - 3
    QueueItem* m_items = nullptr;
    size_t m_count = 0, m_capacity = 0;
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

class Reducer {
public:
    explicit Reducer(const MeshReduceInput& in) {
        const uint32_t stride = GrFvfStride(in.vertexFormat);
        ASSERT(stride >= 12 && in.indexCount % 3 == 0);
        const bool hasTex = (in.vertexFormat & GR_VERTEX_TEXCOORD0) != 0;
        const uint32_t texOffset = GrFvfStride(in.vertexFormat & 0xFF);
        m_hasTex = hasTex;
        const uint8_t* base = static_cast<const uint8_t*>(in.vertices);
        const uint32_t vertexCount = in.vertexCount;
        m_pos.resize(vertexCount);
        m_q.resize(vertexCount);
        if (hasTex) {
            m_uv.resize(vertexCount);
            m_tex.resize(vertexCount);
        }
        m_locked.assign(vertexCount, 0);
        m_gone.assign(vertexCount, 0);
        m_group.assign(vertexCount, kNone);
        for (uint32_t i = 0; i < vertexCount; ++i) {
            memcpy(m_pos[i].p, base + size_t(i) * stride, 12);
            if (hasTex)
                memcpy(m_uv[i].p, base + size_t(i) * stride + texOffset, 8);
        }
        const std::vector<uint16_t>& groups = in.adjacency->sharedGroups;
        for (size_t at = 0; at < groups.size();) {
            const uint32_t n = groups[at++];
            const uint32_t first = uint32_t(m_members.size());
            for (uint32_t k = 0; k < n && at < groups.size(); ++k, ++at)
                if (groups[at] < vertexCount && m_group[groups[at]] == kNone) {
                    m_group[groups[at]] = uint32_t(m_groupFirst.size());
                    m_members.push_back(groups[at]);
                }
            m_groupFirst.push_back(first);
        }
        m_groupFirst.push_back(uint32_t(m_members.size()));
        const uint32_t triCount = in.indexCount / 3;
        m_f.resize(triCount);
        m_liveFaces = triCount;
        {
            std::vector<uint32_t> uses(vertexCount);
            for (uint32_t i = 0; i < in.indexCount; ++i)
                ++uses[in.indices[i]];
            m_faces.Init(uses);
        }
        // A closed surface has one and a half edges per triangle.
        m_edges.Reserve(size_t(triCount) * 3 / 2 + 16);
        std::vector<uint32_t> flagged;
        std::unordered_map<uint32_t, uint8_t> flags;
        for (uint32_t t = 0; t < triCount; ++t) {
            Face& f = m_f[t];
            for (int k = 0; k < 3; ++k) {
                f.v[k] = in.indices[3 * t + k];
                m_faces.Push(f.v[k], t);
            }
            for (int k = 0; k < 3; ++k) {
                const uint32_t a = f.v[k], b = f.v[(k + 1) % 3];
                const uint32_t key = EdgeKey(a, b);
                const int32_t welded = in.adjacency->weldedNeighbours[3 * t + k];
                const int32_t exact = in.adjacency->exactNeighbours[3 * t + k];
                // An edge shared with an earlier triangle is in the table
                // already, in that triangle's direction.
                if (!(exact >= 0 && uint32_t(exact) < t && Has(in.indices + 3 * size_t(exact), a, b)))
                    m_edges.Add(key, Edge{uint16_t(a), uint16_t(b)});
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
            double n[3];
            Normal(f, n);
            const double len = Length(n);
            if (len > 0) {
                const double a = n[0] / len, b = n[1] / len, c = n[2] / len;
                const float* p0 = m_pos[f.v[0]].p;
                const double d = -(a * p0[0] + b * p0[1] + c * p0[2]);
                Quadric plane;
                plane.AddPlane(a, b, c, d, len * 0.5);
                for (int k = 0; k < 3; ++k)
                    m_q[f.v[k]].Add(plane);
            }
        }
        if (hasTex)
            for (uint32_t i = 0; i < vertexCount; ++i) {
                const double w = m_q[i].weight, u = m_uv[i].p[0], vv = m_uv[i].p[1];
                m_tex[i] = {w, w * u, w * vv, w * (u * u + vv * vv)};
            }
        // Planes through border and seam edges, perpendicular to the faces
        // on them, keep those edges where they are.
        std::sort(flagged.begin(), flagged.end());
        for (uint32_t key : flagged) {
            const Edge& e = *m_edges.Find(key);
            const uint8_t flag = flags[key];
            const double scale = ((flag & 0x2) ? in.borderWeight : 0.0) + ((flag & 0x4) ? in.seamWeight : 0.0);
            const float* s = m_pos[e.p].p;
            const float* en = m_pos[e.r].p;
            const double t[3] = {double(en[0]) - s[0], double(en[1]) - s[1], double(en[2]) - s[2]};
            for (const uint32_t* fi = m_faces.begin(e.p); fi != m_faces.end(e.p); ++fi) {
                const Face& f = m_f[*fi];
                if (f.v[0] != e.r && f.v[1] != e.r && f.v[2] != e.r)
                    continue;
                double n[3];
                Normal(f, n);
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
                m_q[e.p].Add(plane);
                m_q[e.r].Add(plane);
            }
        }
        // A shared position acts as one vertex.
        for (size_t g = 0; g + 1 < m_groupFirst.size(); ++g) {
            const uint32_t* first = m_members.data() + m_groupFirst[g];
            const uint32_t* last = m_members.data() + m_groupFirst[g + 1];
            Quadric q;
            TexRecord tex;
            for (const uint32_t* m = first; m != last; ++m) {
                q.Add(m_q[*m]);
                if (hasTex)
                    tex.Add(m_tex[*m]);
            }
            for (const uint32_t* m = first; m != last; ++m) {
                m_q[*m] = q;
                if (hasTex)
                    m_tex[*m] = tex;
            }
        }
        for (uint32_t i = 0; i < in.lockCount; ++i)
            if (in.locks[i] < vertexCount)
                m_locked[in.locks[i]] = 1;
    }

    // Collapses the cheapest edges while they cost less than maxCost, for at
    // most `steps` collapses, and never takes the mesh below `floor` triangles.
    void Run(float maxCost, uint64_t steps, uint32_t floor) {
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
                Drop(item.Key(), item.edge);
                continue;
            }
            // The edge's own cost is known in full when it was tested just now.
            bool testedNow = false;
            if (!e.validated && e.cost < kInfinite && done < steps && e.cost < maxCost) {
                // Neither end has changed since the edge was costed, so
                // its raw cost is what it was then.
                const float cost = DirectedCost(e.Collapse(), e.Kept());
                e.validated = true;
                testedNow = true;
                if (cost != e.cost) {
                    e.cost = cost;
                    m_queue.Set(item.edge, item.Key(), cost);
                    continue;
                }
            }
            if (!(e.cost < kInfinite) || done >= steps || !(e.cost < maxCost))
                break;
            m_queue.Remove(item.edge);
            // The edges joining the two positions (several where vertices
            // share a position) collapse together at the highest of their costs.
            const uint32_t keep = e.Kept();
            const uint32_t gone = e.Collapse();
            std::vector<std::pair<uint32_t, uint32_t>>& twins = m_twins;  // {vanishing, kept}
            twins.clear();
            float worst = e.cost;
            for (uint32_t a : Members(gone))
                for (uint32_t b : Members(keep)) {
                    if (!EdgeAlive(a, b))
                        continue;
                    twins.push_back({a, b});
                    if (!(testedNow && a == gone && b == keep) && m_edges.Find(EdgeKey(a, b)))
                        worst = std::max(worst, DirectedCost(a, b));
                }
            if (worst > e.cost) {
                e.cost = worst;
                m_queue.Set(item.edge, item.Key(), worst);
                continue;
            }
            bool lockedTwin = false;
            for (const auto& twin : twins)
                lockedTwin |= m_locked[twin.first] != 0;
            if (lockedTwin || m_locked[gone])
                continue;  // never collapsible in this direction; the other is already costed
            // Copies of one position collapse together, so one collapse can
            // take many triangles: one that would take the mesh below the
            // floor is left out (a cheaper-to-lose edge may still fit).
            if (floor && m_liveFaces < floor + FacesLost(gone, keep, twins))
                continue;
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
                if (std::find(moved.begin(), moved.end(), b) != moved.end() || m_locked[b])
                    continue;
                Move(b, Destination(b, keep), &touched);
            }
            ++done;
            // After a single move the touched edges lie on the kept vertex's
            // live faces; a later move could have ended some of them.
            const bool alive = m_moves == 1;
            std::sort(touched.begin(), touched.end());
            touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
            for (uint32_t key : touched) {
                const uint32_t index = m_edges.IndexOf(key);
                if (index != kNone)
                    Requeue(key, index, alive);
            }
            // A new edge whose face went in a later move of this collapse
            // was not costed: it waits outside the queue like any new edge.
            for (uint32_t index : m_renamed)
                if (m_edges.At(index).renamed) {
                    m_queue.Remove(index);
                    m_edges.At(index).renamed = false;
                }
            m_renamed.clear();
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
    struct Vec3 {
        float p[3];
    };
    struct Vec2 {
        float p[2] = {0, 0};
    };

    // The vertices sharing v's position (v alone when none do).
    struct Span {
        const uint32_t* first;
        const uint32_t* last;
        const uint32_t* begin() const { return first; }
        const uint32_t* end() const { return last; }
    };
    Span Members(const uint32_t& v) const {
        const uint32_t g = m_group[v];
        if (g == kNone)
            return {&v, &v + 1};
        return {m_members.data() + m_groupFirst[g], m_members.data() + m_groupFirst[g + 1]};
    }

    const float* Uv(uint32_t v) const {
        static const float kZero[2] = {0, 0};
        return m_hasTex ? m_uv[v].p : kZero;
    }

    // The copy of the kept position that another copy of the vanishing one
    // follows onto: the one nearest in texture coordinates.
    uint32_t Destination(uint32_t b, uint32_t keep) const {
        uint32_t target = keep;
        double best = kInfinite;
        for (uint32_t c : Members(keep)) {
            const float* ub = Uv(b);
            const float* uc = Uv(c);
            const double du = double(ub[0]) - uc[0], dv = double(ub[1]) - uc[1];
            if (du * du + dv * dv < best) {
                best = du * du + dv * dv;
                target = c;
            }
        }
        return target;
    }

    // The faces a collapse will remove, found by playing its moves (as the
    // collapse makes them, in order) on the corners of every face of the
    // vanishing position: a face goes when two of its corners meet.
    uint32_t FacesLost(uint32_t gone, uint32_t keep, const std::vector<std::pair<uint32_t, uint32_t>>& twins) {
        const Span goneSide = Members(gone);
        std::vector<std::pair<uint32_t, uint32_t>>& moves = m_moveTo;
        moves.assign(twins.begin(), twins.end());
        for (uint32_t b : goneSide) {
            const bool twin = std::any_of(twins.begin(), twins.end(), [&](const auto& t) { return t.first == b; });
            if (!twin && !m_locked[b])
                moves.push_back({b, Destination(b, keep)});
        }
        std::vector<uint32_t>& faces = m_lost;
        faces.clear();
        for (uint32_t b : goneSide)
            for (const uint32_t* fi = m_faces.begin(b); fi != m_faces.end(b); ++fi)
                if (m_f[*fi].alive && Uses(m_f[*fi], b))
                    faces.push_back(*fi);
        std::sort(faces.begin(), faces.end());
        faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
        uint32_t lost = 0;
        for (uint32_t fi : faces) {
            uint32_t c[3] = {m_f[fi].v[0], m_f[fi].v[1], m_f[fi].v[2]};
            for (const auto& [v, k] : moves) {
                for (uint32_t& corner : c)
                    if (corner == v)
                        corner = k;
                if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) {
                    ++lost;
                    break;
                }
            }
        }
        return lost;
    }

    static bool Uses(const Face& f, uint32_t v) { return f.v[0] == v || f.v[1] == v || f.v[2] == v; }
    static bool Has(const uint16_t* tri, uint32_t a, uint32_t b) {
        return (tri[0] == a || tri[1] == a || tri[2] == a) && (tri[0] == b || tri[1] == b || tri[2] == b);
    }

    // The cross product of the face's edges.
    void Normal(const Face& f, double n[3]) const { Cross(m_pos[f.v[0]].p, m_pos[f.v[1]].p, m_pos[f.v[2]].p, n); }

    bool EdgeAlive(uint32_t a, uint32_t b) const {
        if (a == b)
            return false;
        for (const uint32_t* fi = m_faces.begin(a); fi != m_faces.end(a); ++fi) {
            const Face& f = m_f[*fi];
            if (f.alive && Uses(f, a) && Uses(f, b))
                return true;
        }
        return false;
    }

    static double FastSqrt(double x) { return std::sqrt(std::fabs(x)); }

    // Cost of moving v onto k, before the validity penalty.
    double RawCost(uint32_t v, uint32_t k) const {
        if (m_locked[v])
            return kInfinite;
        Quadric q = m_q[v];
        q.Add(m_q[k]);
        TexRecord t;
        if (m_hasTex) {
            t = m_tex[v];
            t.Add(m_tex[k]);
        }
        return MergedCost(q, t, k);
    }
    // Both directions of an edge: the merged records are the same sums.
    void RawCosts(uint32_t a, uint32_t b, double* ab, double* ba) const {
        Quadric q = m_q[a];
        q.Add(m_q[b]);
        TexRecord t;
        if (m_hasTex) {
            t = m_tex[a];
            t.Add(m_tex[b]);
        }
        *ab = m_locked[a] ? double(kInfinite) : MergedCost(q, t, b);
        *ba = m_locked[b] ? double(kInfinite) : MergedCost(q, t, a);
    }
    // The cost of the merged records at k's place.
    [[gnu::always_inline]] double MergedCost(const Quadric& q, const TexRecord& t, uint32_t k) const {
        double cost = q.weight > 0 ? FastSqrt(q.Eval(m_pos[k].p) / q.weight) * q.weight : 0.0;
        if (m_hasTex && t.w > 0) {
            const double u = m_uv[k].p[0], vv = m_uv[k].p[1];
            const double inner = (t.w * (u * u + vv * vv) - 2 * (u * t.wu + vv * t.wv) + t.wuv2) / t.w;
            cost += FastSqrt(t.w * FastSqrt(inner) * 1.4142135 / 6.2831855) * t.w;
        }
        const double div = t.w + q.weight;
        return div > 0 ? cost / div : cost;
    }

    double TexArea(const uint16_t v[3], uint32_t from, uint32_t to) const {
        if (!m_hasTex)
            return 0;
        const float* uv[3];
        for (int i = 0; i < 3; ++i)
            uv[i] = m_uv[v[i] == from ? to : v[i]].p;
        const double ax = double(uv[1][0]) - uv[0][0], ay = double(uv[1][1]) - uv[0][1];
        const double bx = double(uv[2][0]) - uv[0][0], by = double(uv[2][1]) - uv[0][1];
        return 0.5 * std::fabs(ax * by - ay * bx);
    }

    // Whether moving v onto k keeps every face around v the same way up and
    // not degenerate, and keeps most of their texture area.
    bool Valid(uint32_t v, uint32_t k) const {
        double s = 0, u0 = 0, u1 = 0;
        for (const uint32_t* fi = m_faces.begin(v); fi != m_faces.end(v); ++fi) {
            const Face& f = m_f[*fi];
            if (!f.alive || !Uses(f, v))
                continue;
            double before[3], after[3];
            Normal(f, before);
            s += Length(before);
            u0 += TexArea(f.v, v, v);
            uint32_t moved[3];
            for (int i = 0; i < 3; ++i)
                moved[i] = f.v[i] == v ? k : f.v[i];
            if (moved[0] == moved[1] || moved[1] == moved[2] || moved[0] == moved[2])
                continue;
            Cross(m_pos[moved[0]].p, m_pos[moved[1]].p, m_pos[moved[2]].p, after);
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
        e.renamed = false;
        if (!alive && !EdgeAlive(e.p, e.r)) {
            Drop(key, index);
            return;
        }
        // The cheaper direction; the validity test waits until the edge
        // comes first in the queue (Run).
        double pr, rp;
        RawCosts(e.p, e.r, &pr, &rp);
        const bool keepP = !(rp > pr);
        e.collapseP = !keepP;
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
        // k's new list: its faces and v's, less those that no longer use k,
        // each once and in order, so that walks around a vertex that has
        // taken many collapses stay short.
        std::vector<uint32_t>& list = m_list;
        list.assign(m_faces.begin(k), m_faces.end(k));
        for (const uint32_t* fi = m_faces.begin(v); fi != m_faces.end(v); ++fi) {
            Face& f = m_f[*fi];
            if (!f.alive || !Uses(f, v))
                continue;
            // v's edges end here. Their records and places in the queue go
            // to k's new edges (which are costed again before the next
            // collapse), the rest leave the queue at the end of the move,
            // rather than when they come first.
            for (uint16_t c : f.v)
                if (c != v) {
                    const uint32_t index = m_edges.Detach(EdgeKey(v, c));
                    if (index != kNone)
                        m_spare.push_back(index);
                }
            for (uint16_t& c : f.v)
                if (c == v)
                    c = uint16_t(k);
            if (f.v[0] == f.v[1] || f.v[1] == f.v[2] || f.v[0] == f.v[2]) {
                f.alive = false;
                --m_liveFaces;
                continue;
            }
            list.push_back(*fi);
            // The face's third edge was there before and stays.
            for (int i = 0; i < 3; ++i) {
                const uint32_t a = f.v[i], b = f.v[(i + 1) % 3];
                if (a != k && b != k)
                    continue;
                const Edge edge{uint16_t(a), uint16_t(b)};
                if (m_spare.empty()) {
                    m_edges.Add(EdgeKey(a, b), edge);
                } else if (m_edges.AddReusing(EdgeKey(a, b), edge, m_spare.back())) {
                    m_edges.At(m_spare.back()).renamed = true;
                    m_renamed.push_back(m_spare.back());
                    m_spare.pop_back();
                }
            }
        }
        for (uint32_t index : m_spare) {
            m_queue.Remove(index);
            m_edges.Release(index);
        }
        m_spare.clear();
        m_faces.Clear(v);
        m_gone[v] = 1;
        m_gone[k] = 0;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](uint32_t fi) { return !m_f[fi].alive || !Uses(m_f[fi], k); }),
                   list.end());
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        m_faces.Set(k, list.data(), uint32_t(list.size()));
        m_q[k].Add(m_q[v]);
        if (m_hasTex)
            m_tex[k].Add(m_tex[v]);
        // The edges around k: its quadric changed, so their costs did.
        for (uint32_t fi : list) {
            const Face& f = m_f[fi];
            for (int i = 0; i < 3; ++i)
                if (f.v[i] != k) {
                    touched->push_back(EdgeKey(k, f.v[i]));
                    // Their new costs read the other end's quadric soon.
                    const char* q = reinterpret_cast<const char*>(&m_q[f.v[i]]);
                    __builtin_prefetch(q);
                    __builtin_prefetch(q + 64);
                }
        }
    }

    bool m_hasTex = false;
    // Per vertex: position, texture coordinates and their record (only with
    // texture coordinates), quadric, flags, and its group of vertices
    // sharing the position (kNone when alone).
    std::vector<Vec3> m_pos;
    std::vector<Vec2> m_uv;
    std::vector<Quadric> m_q;
    std::vector<TexRecord> m_tex;
    std::vector<uint8_t> m_locked;
    // Vertices moved away, with no faces: every edge of theirs is gone (a
    // cheap test before walking faces).
    std::vector<uint8_t> m_gone;
    std::vector<uint32_t> m_group;
    // The groups' members one after another; group g's are from
    // m_groupFirst[g] to m_groupFirst[g + 1].
    std::vector<uint32_t> m_members, m_groupFirst;
    std::vector<Face> m_f;
    FaceLists m_faces;
    EdgeTable m_edges;
    std::vector<std::pair<uint32_t, uint32_t>> m_twins;
    std::vector<uint32_t> m_touched, m_moved, m_list, m_lost;
    std::vector<std::pair<uint32_t, uint32_t>> m_moveTo;  // {copy, destination} of a planned collapse
    // Records of edges gone in the current move, and those given to new edges.
    std::vector<uint32_t> m_spare, m_renamed;
    CostHeap m_queue{&m_edges};
    bool m_filling = false;
    unsigned m_moves = 0;  // of the current collapse
    uint32_t m_liveFaces = 0;
};

}  // namespace

void MeshReduceToError(const MeshReduceInput& input, float maxCost, std::vector<uint16_t>* out) {
    Reducer reducer(input);
    reducer.Run(maxCost, UINT64_MAX, 0);
    reducer.Output(out);
}

void MeshReduceToCount(const MeshReduceInput& input, uint32_t targetTriangles, std::vector<uint16_t>* out) {
    const uint32_t triangles = input.indexCount / 3;
    ASSERT(targetTriangles <= triangles);
    Reducer reducer(input);
    reducer.Run(kInfinite, (triangles - targetTriangles) >> 1, targetTriangles);
    reducer.Output(out);
}
