// Mesh adjacency: positions welded within a distance, exact and welded
// triangle neighbours across every edge, and the groups of vertices that
// share a position (see MeshReduce.h).
#include "Engine/Services/MeshReduce/MeshReduce.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct Shared {
    float pos[3];
    uint32_t lastUse;  // the vertex most recently welded to it; each vertex names the one before
    uint32_t uses;
};

// The cell of a position in a grid wider than twice the weld distance:
// positions within the distance of each other lie in the same or
// neighbouring cells.
struct Cell {
    int64_t x, y, z;
    bool operator==(const Cell& o) const { return x == o.x && y == o.y && z == o.z; }
};
uint64_t CellHash(const Cell& c) {
    return uint64_t(c.x) * 0x9E3779B97F4A7C15ull ^ uint64_t(c.y) * 0xC2B2AE3D27D4EB4Full ^
           uint64_t(c.z) * 0x165667B19E3779F9ull;
}

// The shared positions of each cell, in one open-addressing table of cells
// (never more than the vertices, the table at most two thirds full) whose
// lists are chained through `next` in the order the positions were made.
class CellTable {
public:
    explicit CellTable(uint32_t positions) {
        size_t capacity = 16;
        while (capacity * 2 < size_t(positions) * 3)
            capacity <<= 1;
        m_slots.resize(capacity);
        m_next.reserve(positions);
    }
    // The first shared position of the cell, or UINT32_MAX.
    uint32_t First(const Cell& cell) const { return m_slots[Probe(cell)].head; }
    uint32_t Next(uint32_t position) const { return m_next[position]; }
    // Appends a new shared position (numbered in order) to its cell.
    void Append(const Cell& cell, uint32_t position) {
        Slot& slot = m_slots[Probe(cell)];
        m_next.push_back(UINT32_MAX);
        if (slot.head == UINT32_MAX) {
            slot = {cell, position, position};
            return;
        }
        m_next[slot.tail] = position;
        slot.tail = position;
    }

private:
    // 32 bytes; an unused slot has no head.
    struct Slot {
        Cell cell{0, 0, 0};
        uint32_t head = UINT32_MAX, tail = UINT32_MAX;
    };
    size_t Probe(const Cell& cell) const {
        const size_t mask = m_slots.size() - 1;
        size_t at = size_t(CellHash(cell) >> 17) & mask;
        while (m_slots[at].head != UINT32_MAX && !(m_slots[at].cell == cell))
            at = (at + 1) & mask;
        return at;
    }
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_next;
};

// Cells are centred on the multiples of their size, so positions on a
// regular grid of that spacing (or a multiple of it) lie in the middle of
// their cells and need look in no neighbouring cell.
int64_t CellOf(float v, float size) {
    const double c = std::floor(double(v) / double(size) + 0.5);
    // Positions far out or not numbers share the outermost cells; the
    // distance test still keeps them apart.
    if (!(c > -1e15 && c < 1e15))
        return 0;
    return int64_t(c);
}


}  // namespace

bool MeshReduceAdjBuild(uint32_t vertexSize, uint32_t vertexCount, const void* vertices, uint32_t indexCount,
                        const uint16_t* indices, float weldDistance, MeshAdjacency* result) {
    ASSERT(vertexSize >= 12);
    ASSERT(indexCount % 3 == 0);
    ASSERT(vertexCount && vertices);
    ASSERT(indexCount && indices);
    ASSERT(result);
    const uint8_t* base = static_cast<const uint8_t*>(vertices);
    const float weldSq = weldDistance * weldDistance;
    // Cells four times the weld distance wide: a position in the middle half
    // of its cell along an axis has no neighbour to look for across that
    // axis's cell sides, so most positions look in one to four cells.
    const float size = weldDistance > 0.0f ? 4.0f * weldDistance : 1.0f;

    std::vector<Shared> shared;
    CellTable cells(vertexCount);
    std::vector<uint32_t> indexMap(vertexCount);
    std::vector<uint32_t> previousUse(vertexCount);
    shared.reserve(vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v) {
        float p[3];
        memcpy(p, base + size_t(v) * vertexSize, 12);
        const Cell cell{CellOf(p[0], size), CellOf(p[1], size), CellOf(p[2], size)};
        // The earliest shared position within the weld distance takes the
        // vertex, whichever neighbouring cell it lies in. A neighbouring
        // cell farther than the distance along an axis cannot hold one.
        int64_t lo[3], hi[3];
        const int64_t at[3] = {cell.x, cell.y, cell.z};
        for (int axis = 0; axis < 3; ++axis) {
            const double from = double(p[axis]) - (double(at[axis]) - 0.5) * size;
            const double margin = double(weldDistance) * 1.0001 + 1e-6 * std::fabs(double(p[axis]));
            lo[axis] = from > margin ? 0 : -1;
            hi[axis] = double(size) - from > margin ? 0 : 1;
        }
        uint32_t found = UINT32_MAX;
        for (int64_t dx = lo[0]; dx <= hi[0]; ++dx)
            for (int64_t dy = lo[1]; dy <= hi[1]; ++dy)
                for (int64_t dz = lo[2]; dz <= hi[2]; ++dz)
                    for (uint32_t s = cells.First(Cell{cell.x + dx, cell.y + dy, cell.z + dz}); s < found;
                         s = cells.Next(s)) {
                        const float ex = shared[s].pos[0] - p[0], ey = shared[s].pos[1] - p[1],
                                    ez = shared[s].pos[2] - p[2];
                        if (ex * ex + ey * ey + ez * ez <= weldSq)
                            found = s;
                    }
        if (found == UINT32_MAX) {
            found = uint32_t(shared.size());
            shared.push_back(Shared{{p[0], p[1], p[2]}, UINT32_MAX, 0});
            cells.Append(cell, found);
        }
        previousUse[v] = shared[found].lastUse;
        shared[found].lastUse = v;
        ++shared[found].uses;
        indexMap[v] = found;
    }

    // Directed edges grouped by their start (welded: by shared position), in
    // triangle order within a start, so that the first triangle of an edge
    // is the first entry with its end.
    const uint32_t triCount = indexCount / 3;
    struct Outgoing {
        std::vector<uint32_t> first;  // per start: index of its first entry, then the total
        std::vector<uint32_t> end;
        std::vector<int32_t> tri;
        void Build(uint32_t starts, uint32_t triCount, const uint16_t* indices, const uint32_t* map) {
            first.assign(size_t(starts) + 1, 0);
            const uint32_t n = triCount * 3;
            for (uint32_t i = 0; i < n; ++i)
                ++first[(map ? map[indices[i]] : indices[i]) + 1];
            for (uint32_t s = 0; s < starts; ++s)
                first[s + 1] += first[s];
            std::vector<uint32_t> fill(first.begin(), first.end() - 1);
            end.resize(n);
            tri.resize(n);
            for (uint32_t t = 0; t < triCount; ++t)
                for (uint32_t k = 0; k < 3; ++k) {
                    uint32_t a = indices[3 * t + k], b = indices[3 * t + (k + 1) % 3];
                    if (map) {
                        a = map[a];
                        b = map[b];
                    }
                    const uint32_t at = fill[a]++;
                    end[at] = b;
                    tri[at] = int32_t(t);
                }
        }
        int32_t Find(uint32_t a, uint32_t b) const {
            for (uint32_t i = first[a]; i < first[a + 1]; ++i)
                if (end[i] == b)
                    return tri[i];
            return -1;
        }
        bool HasTwice() const {
            for (size_t s = 0; s + 1 < first.size(); ++s)
                for (uint32_t i = first[s]; i < first[s + 1]; ++i)
                    for (uint32_t j = i + 1; j < first[s + 1]; ++j)
                        if (end[i] == end[j])
                            return true;
            return false;
        }
    };
    for (uint32_t i = 0; i < indexCount; ++i)
        ASSERT(indices[i] < vertexCount);
    Outgoing welded, exact;
    welded.Build(uint32_t(shared.size()), triCount, indices, indexMap.data());
    const bool doubled = welded.HasTwice();
    result->weldedNeighbours.resize(indexCount);
    for (uint32_t t = 0; t < triCount; ++t)
        for (uint32_t k = 0; k < 3; ++k) {
            const uint32_t a = indices[3 * t + k], b = indices[3 * t + (k + 1) % 3];
            result->weldedNeighbours[3 * t + k] = welded.Find(indexMap[b], indexMap[a]);
        }
    if (shared.size() == vertexCount) {
        // Nothing welded: every vertex made its own position, in order, so
        // the welded neighbours are the exact ones.
        result->exactNeighbours = result->weldedNeighbours;
    } else {
        exact.Build(vertexCount, triCount, indices, nullptr);
        result->exactNeighbours.resize(indexCount);
        for (uint32_t t = 0; t < triCount; ++t)
            for (uint32_t k = 0; k < 3; ++k) {
                const uint32_t a = indices[3 * t + k], b = indices[3 * t + (k + 1) % 3];
                result->exactNeighbours[3 * t + k] = exact.Find(b, a);
            }
    }
    result->sharedGroups.clear();
    for (const Shared& s : shared) {
        if (s.uses < 2 || s.uses > 0xFFFF)
            continue;
        // Most recently welded first.
        result->sharedGroups.push_back(uint16_t(s.uses));
        for (uint32_t v = s.lastUse; v != UINT32_MAX; v = previousUse[v])
            result->sharedGroups.push_back(uint16_t(v));
    }
    return doubled;
}
