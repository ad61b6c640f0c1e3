// A square's footprint ring (see AvFootprintRing.h).
#include "Game/AgentView/AvFootprintRing.h"

#include <algorithm>

// Keeps a square's vertices in a fixed store and rebuilds the index list after every accepted
// footprint. Add appends while there is room, then turns the vertices in use into a ring, freeing
// whole footprints from the front of the queue, which is also the order they lie in after the
// write position. Bad input is refused before anything changes.
bool AvFootprintRing::Add(std::span<const AvFootprintVertex> vertices, std::span<const uint16_t> indices) {
    const uint32_t n = uint32_t(vertices.size());
    if (n == 0 || n > AV_FOOTPRINT_CHUNK_VERTICES || indices.size() < 3 || indices.size() % 3 ||
        std::any_of(indices.begin(), indices.end(), [&](uint16_t i) { return i >= n; }))
        return false;
    Footprint f{0, n, std::vector<uint16_t>(indices.begin(), indices.end())};
    if (!m_ring && m_vertices.size() + n <= AV_FOOTPRINT_CHUNK_VERTICES) {
        f.start = uint32_t(m_vertices.size());
        m_vertices.insert(m_vertices.end(), vertices.begin(), vertices.end());
    } else {
        if (!m_ring) {
            m_ring = true;
            m_write = 0;
            m_gap = 0;
        }
        // The oldest footprints go, whole, until the new one fits after
        // the write position.
        while (m_gap < n && !m_footprints.empty()) {
            m_gap += m_footprints.front().vertexCount;
            m_footprints.pop_front();
        }
        const uint32_t size = uint32_t(m_vertices.size());
        if (m_gap < n) {
            // Even an empty ring is smaller than this footprint: the square
            // starts again with it alone.
            m_ring = false;
            m_vertices.assign(vertices.begin(), vertices.end());
            m_footprints.clear();
            m_write = m_gap = 0;
            f.start = 0;
        } else {
            f.start = m_write;
            for (uint32_t i = 0; i < n; ++i)
                m_vertices[(m_write + i) % size] = vertices[i];
            // With a size of 510 and a write position of 508, 4 vertices land at 508, 509, 0 and
            // 1, and the next write is at 2.
            m_write = (m_write + n) % size;
            m_gap -= n;
        }
    }
    m_footprints.push_back(std::move(f));
    RebuildIndices();
    return true;
}

void AvFootprintRing::RebuildIndices() {
    m_indices.clear();
    const uint32_t size = uint32_t(m_vertices.size());
    // Local indices are wrapped here, so a footprint across the ring's end keeps its triangles.
    for (const Footprint& f : m_footprints)
        for (uint16_t i : f.local)
            m_indices.push_back(uint16_t((f.start + i) % size));
}
