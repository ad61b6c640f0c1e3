// The footprints of one 3072-unit square of the world: at most 512
// vertices. Footprints are appended while they fit; once one does not, the
// square's vertices become a ring of the count then in use, and each new
// footprint overwrites the oldest whole footprints from the write position
// on, wrapping at the ring's end. The index list always holds the
// triangles of the footprints kept, oldest first.
//
// Pure bookkeeping; no renderer.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

constexpr uint32_t AV_FOOTPRINT_CHUNK_VERTICES = 512;

// Every mode's vertex data; the plain mode uploads position and uv only.
struct AvFootprintVertex {
    MathVec3 pos;
    MathVec3 normal, side, forward;  // the lit mode's frame, scaled by the surface
    float u, v;
};

class AvFootprintRing {
public:
    // Adds one footprint: its vertices and its triangles as indices into
    // them. False (nothing changed) when it has no triangles, an index
    // outside its vertices, or more vertices than a square holds.
    bool Add(std::span<const AvFootprintVertex> vertices, std::span<const uint16_t> indices);

    const std::vector<AvFootprintVertex>& Vertices() const { return m_vertices; }
    const std::vector<uint16_t>& Indices() const { return m_indices; }
    uint32_t Footprints() const { return uint32_t(m_footprints.size()); }
    bool IsRing() const { return m_ring; }
    uint32_t WritePosition() const { return m_write; }

private:
    struct Footprint {
        uint32_t start;  // its first vertex
        uint32_t vertexCount;
        std::vector<uint16_t> local;  // its triangles, by its own vertices
    };
    void RebuildIndices();

    std::vector<AvFootprintVertex> m_vertices;  // in use: the ring's size once it is one
    std::vector<uint16_t> m_indices;
    std::deque<Footprint> m_footprints;  // oldest first
    bool m_ring = false;
    uint32_t m_write = 0;  // the ring's next vertex
    uint32_t m_gap = 0;    // free vertices from the write position to the oldest footprint
};
