// Mesh reduction by half-edge collapse (see MeshReduce.h). Costs are the
// quadric error of the plane set around both ends (with border and seam
// constraint planes) plus a texture-coordinate term; vertices that share a
// position move together so that the surface does not tear.
#include "Engine/Services/MeshReduce/MeshReduce.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/GrFvf.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <queue>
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
};

struct Edge {
    uint32_t p, r;  // p: start of the edge's first use
    uint32_t collapse = kNone;
    float cost = 0;
    uint32_t version = 0;
};

// The edges by key in one open-addressing table: the reducer looks an edge
// up for every cost it computes, far more often than it adds one. A removed
// edge stays in its slot, marked gone, and counts as absent; adding it again
// starts it afresh.
class EdgeTable {
public:
    void Reserve(size_t edges) {
        size_t capacity = 16;
        while (capacity < edges * 2)
            capacity <<= 1;
        if (capacity > m_slots.size())
            Rehash(capacity);
    }
    Edge* Find(uint32_t key) {
        Slot& slot = m_slots[Probe(key)];
        return slot.key == key && slot.present ? &slot.edge : nullptr;
    }
    // Adds the edge unless one with the key is present.
    void Add(uint32_t key, const Edge& edge) {
        size_t at = Probe(key);
        if (m_slots[at].key == key) {
            if (!m_slots[at].present) {
                m_slots[at].edge = edge;
                m_slots[at].present = true;
            }
            return;
        }
        if ((m_used + 1) * 2 > m_slots.size()) {
            Rehash(m_slots.size() * 2);
            at = Probe(key);
        }
        m_slots[at] = {key, true, edge};
        ++m_used;
    }
    void Remove(uint32_t key) {
        Slot& slot = m_slots[Probe(key)];
        if (slot.key == key)
            slot.present = false;
    }
    template <typename F>
    void ForEachKey(F&& f) const {
        for (const Slot& slot : m_slots)
            if (slot.key != kEmpty && slot.present)
                f(slot.key);
    }

private:
    // No edge has this key: the two vertex numbers of an edge differ.
    static constexpr uint32_t kEmpty = UINT32_MAX;
    struct Slot {
        uint32_t key = kEmpty;
        bool present = false;
        Edge edge{0, 0};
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
        m_used = 0;
        for (const Slot& slot : old)
            if (slot.key != kEmpty && slot.present) {
                m_slots[Probe(slot.key)] = slot;
                ++m_used;
            }
    }
    std::vector<Slot> m_slots = std::vector<Slot>(16);
    size_t m_used = 0;
};

struct QueueItem {
    float cost;
    uint32_t key;
    uint32_t version;
    bool operator>(const QueueItem& o) const { return cost != o.cost ? cost > o.cost : key > o.key; }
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
                m_edges.Add(key, Edge{a, b});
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
            if (len > 0) {
                const double a = n[0] / len, b = n[1] / len, c = n[2] / len;
                const float* p0 = m_v[f.v[0]].pos;
                const double d = -(a * p0[0] + b * p0[1] + c * p0[2]);
                for (int k = 0; k < 3; ++k)
                    m_v[f.v[k]].q.AddPlane(a, b, c, d, len * 0.5);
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
        std::vector<uint32_t> keys;
        m_edges.ForEachKey([&](uint32_t key) { keys.push_back(key); });
        std::sort(keys.begin(), keys.end());
        for (uint32_t key : keys)
            Requeue(key);
        uint64_t done = 0;
        while (!m_queue.empty()) {
            const QueueItem item = m_queue.top();
            Edge* found = m_edges.Find(item.key);
            if (!found || found->version != item.version) {
                m_queue.pop();
                continue;
            }
            Edge& e = *found;
            if (!EdgeAlive(e.p, e.r)) {
                m_queue.pop();
                m_edges.Remove(item.key);
                continue;
            }
            if (!(e.cost < kInfinite) || done >= steps || !(e.cost < maxCost))
                break;
            m_queue.pop();
            // The edges joining the two positions (several where vertices
            // share a position) collapse together at the highest of their costs.
            const uint32_t keep = e.collapse == e.p ? e.r : e.p;
            const uint32_t gone = e.collapse;
            std::vector<std::pair<uint32_t, uint32_t>> twins;  // {vanishing, kept}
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
                ++e.version;
                m_queue.push({e.cost, item.key, e.version});
                continue;
            }
            bool lockedTwin = false;
            for (const auto& twin : twins)
                lockedTwin |= m_v[twin.first].locked;
            if (lockedTwin || m_v[gone].locked) {
                ++e.version;  // never collapsible in this direction; the other is already costed
                continue;
            }
            std::vector<uint32_t> touched;
            std::vector<uint32_t> moved;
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
            std::sort(touched.begin(), touched.end());
            touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
            for (uint32_t key : touched)
                Requeue(key);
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
            s += Length(before);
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

    void Requeue(uint32_t key) {
        Edge* found = m_edges.Find(key);
        if (!found)
            return;
        Edge& e = *found;
        if (!EdgeAlive(e.p, e.r)) {
            m_edges.Remove(key);
            return;
        }
        const double pr = RawCost(e.p, e.r), rp = RawCost(e.r, e.p);
        uint32_t collapse, kept;
        if (rp > pr) {
            collapse = e.p;
            kept = e.r;
        } else {
            collapse = e.r;
            kept = e.p;
        }
        e.collapse = collapse;
        e.cost = DirectedCost(collapse, kept, collapse == e.p ? pr : rp);
        ++e.version;
        m_queue.push({e.cost, key, e.version});
    }

    // Moves every face of v onto k; faces that collapse go.
    void Move(uint32_t v, uint32_t k, std::vector<uint32_t>* touched) {
        // Copies of one position that weld onto each other stay where they are.
        if (v == k)
            return;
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
            m_v[k].faces.push_back(fi);
            for (int i = 0; i < 3; ++i) {
                const uint32_t a = f.v[i], b = f.v[(i + 1) % 3];
                m_edges.Add(EdgeKey(a, b), Edge{a, b});
            }
        }
        m_v[v].faces.clear();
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
    std::priority_queue<QueueItem, std::vector<QueueItem>, std::greater<QueueItem>> m_queue;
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
