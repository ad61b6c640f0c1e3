// Cloth records of a model geometry: each compact record expanded with the
// edge constraints of the cloth, a coarse second level reduced to half the
// triangles (its vertices a prefix of the full level's, with transition
// weights for the others) and a check that the coarse level hangs from its
// locked vertices. Malformed records are refused with a log line.
#include "Engine/Model/MdlExpandInt.h"

#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Model/MdlBytes.h"
#include "Engine/Model/MdlCloth.h"
#include "Engine/Services/MeshReduce/MeshReduce.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// Turns compact cloth records into the expanded layout, one after another. ExpandRecord reads and
// checks a whole record, builds and numbers the coarse level, and has BuildEdges make the
// constraints of each level; only then does it write. MdlClothValidate decides whether the coarse
// level is kept, and a refusal there yields a one-level cloth, not an error. MdlDecompCloth
// appends to the caller's vector only after the last record, so a failure leaves that vector
// unchanged. Throughout, the locked vertices are numbers 0 to lockCount - 1.
constexpr float kWeldDistance = 0.1f;

// Returns false so that a check can log and leave in one expression.
bool Fail(const char* what) {
    LogWrite(LOG_ERROR, "Model cloth: %s", what);
    return false;
}

// Edge i joins pairs[2i] and pairs[2i + 1] and has the rest length lengths[i].
struct Edges {
    std::vector<uint16_t> pairs;  // 2 per edge
    std::vector<float> lengths;
};

// The constraints of one level: every triangle edge once (and, with bend,
// an edge across each fold), those touching a free vertex, with their rest
// lengths.
bool BuildEdges(const std::vector<float>& vertices, uint32_t strideFloats, uint32_t vertexCount,
                const std::vector<uint16_t>& indices, uint32_t lockCount, bool bend, Edges* out) {
    MeshAdjacency adjacency;
    if (!indices.empty())
        MeshReduceAdjBuild(strideFloats * 4, vertexCount, vertices.data(), uint32_t(indices.size()), indices.data(),
                           kWeldDistance, &adjacency);
    // The edges are kept in the order they are first met; the map only answers whether an edge is
    // known, so its iteration order cannot affect the output.
    std::vector<std::pair<uint16_t, uint16_t>> order;
    std::unordered_map<uint32_t, bool> seen;
    // Ordering the two ends makes both directions one key: (7, 3) and (3, 7) both become
    // 0x00030007. Triangles that share an edge therefore add it once.
    auto insert = [&](uint16_t a, uint16_t b) {
        if (a > b)
            std::swap(a, b);
        if (seen.emplace((uint32_t(a) << 16) | b, true).second)
            order.push_back({a, b});
    };
    const uint32_t tris = uint32_t(indices.size() / 3);
    for (uint32_t t = 0; t < tris; ++t) {
        const uint16_t* f = &indices[3 * t];
        insert(f[0], f[1]);
        insert(f[1], f[2]);
        insert(f[2], f[0]);
        if (!bend)
            continue;
        for (int k = 0; k < 3; ++k) {
            // The neighbour across the edge from corner k to the next corner; a negative number
            // means a border edge, which has no fold.
            const int32_t n = adjacency.exactNeighbours[3 * t + k];
            if (n < 0 || uint32_t(n) >= tris)
                continue;
            const uint16_t v0 = f[k], v1 = f[(k + 1) % 3];
            const uint16_t* g = &indices[3 * size_t(n)];
            // Finds the corner of a face that is not on the shared edge. For triangles (0, 1, 2)
            // and (2, 1, 3), sharing 1-2, it gives 0 and 3, and the bend edge is 0-3. Each fold is
            // met from both sides, and insert drops the repeat.
            auto off = [&](const uint16_t* face) -> int {
                for (int i = 0; i < 3; ++i)
                    if (face[i] != v0 && face[i] != v1)
                        return face[i];
                return -1;
            };
            const int a = off(f), b = off(g);
            // Two faces on the same three vertices have the same far corner, which would make an
            // edge from a vertex to itself.
            if (a >= 0 && b >= 0 && a != b)
                insert(uint16_t(a), uint16_t(b));
        }
    }
    for (const auto& [a, b] : order) {
        // Comparing numbers is enough because locked vertices come first, an order that the
        // renumbering in ExpandRecord keeps.
        if (a < lockCount && b < lockCount)
            continue;
        const float* pa = &vertices[size_t(a) * strideFloats];
        const float* pb = &vertices[size_t(b) * strideFloats];
        const float dx = pa[0] - pb[0], dy = pa[1] - pb[1], dz = pa[2] - pb[2];
        const float dist = std::sqrt(dx * dx + dy * dy + dz * dz);
        // Written as a negated range so that NaN, which fails every comparison, is refused along
        // with near-zero and infinite lengths.
        if (!(dist > 1e-3f && dist < HUGE_VALF))
            return Fail("edge of no length");
        out->pairs.push_back(a);
        out->pairs.push_back(b);
        out->lengths.push_back(dist);
    }
    // The record stores the edge count in 16 bits, so 65535 is the most it can hold.
    return out->lengths.size() <= 0xFFFF || Fail("too many edges");
}

// Half the length of the cross product of two sides. The result has no sign, so it cannot tell on
// which side of an edge a point lies.
float Area(const float* x, const float* y, const float* z) {
    const float a[3] = {y[0] - x[0], y[1] - x[1], y[2] - x[2]}, b[3] = {z[0] - x[0], z[1] - x[1], z[2] - x[2]};
    const float c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    return 0.5f * std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

// Expands the next record of in. All the checks that can fail come before the first write, so a
// refused record adds nothing to out.
bool ExpandRecord(MdlIn* in, MdlOut* out) {
    const uint8_t* h;
    if (!in->Take(1, MODEL_CLOTH_COMPACT_HEADER_BYTES, &h))
        return Fail("record header runs past the section");
    const uint32_t groupCount = ByteGetLe32(h), transCount = ByteGetLe32(h + 4);
    // Not const: the one-level flag may be added further down, and the final value is what gets
    // written.
    uint8_t flags = h[12];
    const uint8_t sets = h[19], bend = h[18];
    const uint32_t vertexCount = ByteGetLe16(h + 20), indexCount = ByteGetLe32(h + 22);
    const uint32_t lockCount = ByteGetLe16(h + 26), colliders = h[28], softCount = ByteGetLe16(h + 29);
    // Later code relies on these limits: vertexCount - lockCount cannot wrap, the indices split
    // into whole triangles, and there is at least one triangle.
    if (sets < 1 || sets > 4 || lockCount > vertexCount || !indexCount || indexCount % 3)
        return Fail("record counts out of range");
    // With soft locks every vertex has a group entry; otherwise only the locked ones do.
    const uint32_t g = (flags & MODEL_CLOTH_SOFT_LOCK) ? vertexCount : lockCount;
    // Three position floats and two per texture set: two sets make 7 floats, or 28 bytes a vertex.
    const uint32_t strideFloats = 3 + 2 * sets;
    const uint8_t *groupTransforms, *transforms, *groups, *vertexBytes, *indexBytes, *colliderBytes, *softBytes;
    // The order of these calls is the order of the arrays in the record, so it must not change.
    if (!in->Take(groupCount, 4, &groupTransforms) || !in->Take(transCount, 4, &transforms) ||
        !in->Take(g, 4, &groups) || !in->Take(vertexCount, 4 * strideFloats, &vertexBytes) ||
        !in->Take(indexCount, 2, &indexBytes) || !in->Take(colliders, MODEL_CLOTH_COLLIDER_BYTES, &colliderBytes) ||
        !in->Take(softCount, 3, &softBytes))
        return Fail("record runs past the section");
    std::vector<float> vertices(size_t(vertexCount) * strideFloats);
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = MdlF32(vertexBytes + 4 * i);
    std::vector<uint16_t> level0(indexCount);
    for (uint32_t i = 0; i < indexCount; ++i) {
        level0[i] = ByteGetLe16(indexBytes + 2 * i);
        // BuildEdges uses these numbers as offsets into the vertices without checking them again.
        if (level0[i] >= vertexCount)
            return Fail("index past the vertices");
    }
    std::vector<uint32_t> vertexGroups(g);
    for (uint32_t i = 0; i < g; ++i)
        vertexGroups[i] = ByteGetLe32(groups + 4 * i);
    // With every vertex locked there is no free vertex to simulate, so no coarse level is built.
    if (lockCount == vertexCount)
        flags |= MODEL_CLOTH_ONE_LEVEL;
    // One bit per texture set from bit 8 up: two sets give 0x300 beside the position bit.
    const uint32_t format = GR_VERTEX_POSITION | (((1u << sets) - 1) << 8);

    std::vector<uint16_t> level1;
    // Starts as the identity, so the soft lock step below can map through it whether or not a
    // coarse level renumbers the vertices.
    std::vector<uint32_t> newNumber(vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v)
        newNumber[v] = v;
    uint32_t v1 = 0;
    std::vector<float> transitionWeights;
    std::vector<uint16_t> transitionVertices;
    if (!(flags & MODEL_CLOTH_ONE_LEVEL)) {
        MeshAdjacency adjacency;
        MeshReduceAdjBuild(strideFloats * 4, vertexCount, vertices.data(), indexCount, level0.data(), kWeldDistance,
                           &adjacency);
        std::vector<uint32_t> locks(lockCount);
        for (uint32_t i = 0; i < lockCount; ++i)
            locks[i] = i;
        MeshReduceInput input;
        input.vertexFormat = format;
        input.vertexCount = vertexCount;
        input.vertices = vertices.data();
        input.indexCount = indexCount;
        input.indices = level0.data();
        input.lockCount = lockCount;
        input.locks = locks.data();
        input.adjacency = &adjacency;
        // indexCount / 6 is half the number of triangles: 36 indices are 12 triangles, and the
        // target is 6.
        MeshReduceToCount(input, indexCount / 6, &level1);
        // Locked vertices keep their numbers; then the coarse level's vertices
        // in order of first use, then the rest: the coarse level's vertices
        // become a prefix of the full level's.
        const uint32_t kNone = UINT32_MAX;
        std::fill(newNumber.begin(), newNumber.end(), kNone);
        uint32_t next = 0;
        for (; next < lockCount; ++next)
            newNumber[next] = next;
        // Coarse list first, so that its vertices get the lowest free numbers. With vertex 0
        // locked, coarse indices 0, 3, 1 and a full list that also uses 2 and then 4, the new
        // numbers are 3 to 1, 1 to 2, 2 to 3 and 4 to 4.
        for (const std::vector<uint16_t>* list : {&level1, &level0})
            for (uint16_t v : *list)
                if (newNumber[v] == kNone)
                    newNumber[v] = next++;
        // A free vertex in neither list still has kNone, which would be a wild offset in the copy
        // below. Locked vertices already have numbers and may go unused here.
        if (next != vertexCount)
            return Fail("a free vertex belongs to no triangle");
        std::vector<float> moved(vertices.size());
        for (uint32_t v = 0; v < vertexCount; ++v)
            std::copy_n(&vertices[size_t(v) * strideFloats], strideFloats, &moved[size_t(newNumber[v]) * strideFloats]);
        vertices.swap(moved);
        for (uint16_t& i : level0)
            i = uint16_t(newNumber[i]);
        for (uint16_t& i : level1)
            i = uint16_t(newNumber[i]);
        // One past the highest coarse index, which is the length of the prefix. An empty coarse
        // level leaves it 0, and MdlClothValidate then refuses that level.
        for (uint16_t i : level1)
            v1 = std::max<uint32_t>(v1, i + 1u);
        // Groups given per vertex must move with their vertices. Groups given only for locked
        // vertices stay, because those keep their numbers.
        if (g == vertexCount) {
            std::vector<uint32_t> renumbered(g);
            for (uint32_t v = 0; v < g; ++v)
                renumbered[newNumber[v]] = vertexGroups[v];
            vertexGroups.swap(renumbered);
        }
        // Each vertex only the full level has follows its nearest coarse
        // triangle by barycentric weights.
        for (uint32_t p = v1; p < vertexCount; ++p) {
            const float* pp = &vertices[size_t(p) * strideFloats];
            float best = HUGE_VALF, weights[3] = {0, 0, 0};
            uint16_t corners[3] = {0, 0, 0};
            for (size_t t = 0; t + 2 < level1.size(); t += 3) {
                const float* a = &vertices[size_t(level1[t]) * strideFloats];
                const float* b = &vertices[size_t(level1[t + 1]) * strideFloats];
                const float* c = &vertices[size_t(level1[t + 2]) * strideFloats];
                // Each corner is weighted by the area of the triangle that the point forms with
                // the other two. For corners (0,0), (1,0), (0,1) and the point (0.25, 0.25) the
                // areas are 0.25, 0.125 and 0.125, so the weights are 0.5, 0.25 and 0.25.
                const float wa = Area(pp, b, c), wb = Area(pp, c, a), wc = Area(pp, a, b);
                const float s = wa + wb + wc;
                // A sum of zero would divide by zero below; the negated test skips NaN as well.
                if (!(s > 0))
                    continue;
                float q[3], d = 0;
                for (int i = 0; i < 3; ++i) {
                    // Inside the triangle this gives back the point itself and a distance of 0.
                    // Outside, the areas add up to more than the triangle, and the squared
                    // distance tells how badly it fits.
                    q[i] = (wa * a[i] + wb * b[i] + wc * c[i]) / s;
                    d += (q[i] - pp[i]) * (q[i] - pp[i]);
                }
                // Strictly less, so the first of several equally near triangles wins.
                if (d < best) {
                    best = d;
                    weights[0] = wa / s;
                    weights[1] = wb / s;
                    weights[2] = wc / s;
                    std::copy_n(&level1[t], 3, corners);
                }
            }
            // Every such vertex gets an entry, even when no triangle qualified, so the entry for
            // vertex p stays at 3 * (p - v1).
            transitionWeights.insert(transitionWeights.end(), weights, weights + 3);
            transitionVertices.insert(transitionVertices.end(), corners, corners + 3);
        }
    }
    // When the record has any soft lock, each free vertex gets a weight, 0 unless listed;
    // otherwise the array is left out altogether.
    const uint32_t softLockCount = softCount ? vertexCount - lockCount : 0;
    std::vector<float> softWeights(softLockCount, 0.0f);
    for (uint32_t s = 0; s < softCount; ++s) {
        const uint32_t v = ByteGetLe16(softBytes + 3 * s);
        if (v < lockCount || v >= vertexCount)
            return Fail("soft lock on a locked or missing vertex");
        // The file uses the old vertex numbers, hence the mapping. A free vertex always maps to
        // lockCount or above, so the subtraction cannot wrap. The byte scales to 0..1: 51 gives
        // 0.2 and 255 gives 1. A vertex listed twice keeps its last weight.
        softWeights[newNumber[v] - lockCount] = float(softBytes[3 * s + 2]) / 255.0f;
    }
    Edges edges0, edges1;
    if (!BuildEdges(vertices, strideFloats, vertexCount, level0, lockCount, bend != 0, &edges0))
        return false;
    if (!(flags & MODEL_CLOTH_ONE_LEVEL)) {
        // The coarse level can share the full vertex array because its vertices are the first v1
        // entries.
        if (!BuildEdges(vertices, strideFloats, v1, level1, lockCount, bend != 0, &edges1))
            return false;
        // Everything of the coarse level is dropped together with its counts, since the writer
        // below emits each list as it stands. The renumbered vertices stay, as the full level's
        // indices already refer to them.
        if (!MdlClothValidate(v1, uint32_t(level1.size()), level1.data(), lockCount)) {
            edges1 = Edges();
            level1.clear();
            transitionWeights.clear();
            transitionVertices.clear();
            v1 = 0;
            flags |= MODEL_CLOTH_ONE_LEVEL;
        }
    }
    // From here on the order and width of the writes are the expanded layout. Some counts grow:
    // lockCount goes from 16 to 32 bits and the collider count from 8 to 32.
    out->U32(groupCount);
    out->U32(transCount);
    out->Put(h + 8, 4);     // material
    out->U8(flags);
    out->Put(h + 13, 7);    // gravity, rigidness, bend, texture sets
    out->U16(uint16_t(vertexCount));
    out->U32(indexCount);
    out->U32(lockCount);
    out->U32(colliders);
    out->U16(uint16_t(softLockCount));
    out->U16(uint16_t(edges0.lengths.size()));
    out->U16(uint16_t(edges1.lengths.size()));
    out->U16(uint16_t(v1));
    out->U32(uint32_t(level1.size()));
    out->Put(groupTransforms, size_t(groupCount) * 4);
    out->Put(transforms, size_t(transCount) * 4);
    for (uint32_t group : vertexGroups)
        out->U32(group);
    for (float f : vertices)
        out->F32(f);
    for (uint16_t i : level0)
        out->U16(i);
    out->Put(colliderBytes, size_t(colliders) * MODEL_CLOTH_COLLIDER_BYTES);
    for (float w : softWeights)
        out->F32(w);
    // For each level all the pairs come first, then all the lengths. A one-level cloth has an
    // empty second set, which writes nothing.
    for (const Edges* e : {&edges0, &edges1}) {
        for (uint16_t v : e->pairs)
            out->U16(v);
        for (float l : e->lengths)
            out->F32(l);
    }
    for (uint16_t i : level1)
        out->U16(i);
    for (float w : transitionWeights)
        out->F32(w);
    for (uint16_t v : transitionVertices)
        out->U16(v);
    return true;
}

}  // namespace

// Expects exactly count records packed end to end in the payload.
bool MdlDecompCloth(const uint8_t* payload, uint32_t bytes, uint32_t count, std::vector<uint8_t>* result) {
    MdlIn in(payload, bytes);
    MdlOut out;
    for (uint32_t c = 0; c < count; ++c)
        if (!ExpandRecord(&in, &out))
            return false;
    // Leftover bytes mean that the count and the payload disagree, so the whole section is
    // refused.
    if (in.Left())
        return Fail("bytes after the last record");
    result->insert(result->end(), out.Bytes().begin(), out.Bytes().end());
    return true;
}

// Checks that every locked vertex belongs to a triangle and that every edge can be reached from a
// locked vertex, by walking the edges outward from the locks. A separate patch without a lock
// makes it false.
bool MdlClothValidate(uint32_t vertexCount, uint32_t indexCount, const uint16_t* index, uint32_t lockCount) {
    // Without a locked vertex the walk has nowhere to start, so a lock count of zero is refused at
    // once.
    if (!indexCount || !index || indexCount % 3 || !lockCount || lockCount > vertexCount)
        return false;
    std::vector<bool> used(vertexCount, false);
    for (uint32_t i = 0; i < indexCount; ++i) {
        // The range check has to come first, because the index is used as an offset in used here
        // and in edgesOf below.
        if (index[i] >= vertexCount)
            return false;
        used[index[i]] = true;
    }
    for (uint32_t v = 0; v < lockCount; ++v)
        if (!used[v])
            return false;
    struct Edge {
        uint16_t v0, v1;
        bool marked;
    };
    std::vector<Edge> table;
    std::unordered_map<uint32_t, uint32_t> find;
    // For each vertex, the positions in table of the edges that touch it.
    std::vector<std::vector<uint32_t>> edgesOf(vertexCount);
    for (uint32_t t = 0; t < indexCount; t += 3)
        for (int k = 0; k < 3; ++k) {
            uint16_t a = index[t + k], b = index[t + (k + 1) % 3];
            if (a > b)
                std::swap(a, b);
            // table.size() is the position the new edge is about to get. An edge shared by two
            // triangles is already in the map and is not added again.
            if (find.emplace((uint32_t(a) << 16) | b, uint32_t(table.size())).second) {
                edgesOf[a].push_back(uint32_t(table.size()));
                edgesOf[b].push_back(uint32_t(table.size()));
                table.push_back({a, b, false});
            }
        }
    std::vector<bool> visited(vertexCount, false);
    // An explicit stack, so a long strip of cloth cannot exhaust the call stack.
    std::vector<uint32_t> stack;
    for (uint32_t lock = 0; lock < lockCount; ++lock) {
        if (visited[lock])
            continue;
        visited[lock] = true;
        stack.push_back(lock);
        while (!stack.empty()) {
            const uint32_t v = stack.back();
            stack.pop_back();
            for (uint32_t e : edgesOf[v]) {
                if (table[e].marked)
                    continue;
                // Marked even when the far end was already visited. In triangle (0, 1, 2) with 0
                // locked, vertex 0 reaches both others, and edge 1-2 is marked only when the walk
                // goes on from 2.
                table[e].marked = true;
                const uint32_t other = table[e].v0 == v ? table[e].v1 : table[e].v0;
                if (!visited[other]) {
                    // Set when pushed and not when popped, so a vertex enters the stack only once.
                    visited[other] = true;
                    stack.push_back(other);
                }
            }
        }
    }
    // Stops at the first edge the walk did not reach, so at most one line is logged per call.
    for (const Edge& e : table)
        if (!e.marked) {
            LogWrite(LOG_ERROR, "Cloth edge (%u, %u) is not connected to a locked vertex.", unsigned(e.v0),
                     unsigned(e.v1));
            return false;
        }
    return true;
}
