// Chunk triangulation and index lists (see TrnLodTri.h).
#include "Engine/Map/Terrain/TrnLodTri.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns a chunk's leaf boxes into triangles whose vertices match those of finer leaves, inside the
// chunk and across its edges. Triangulation rebuilds the leaf chain, points drawing at it and
// stores the leaf corners of each side in splitLists. Emission marks those corners plus the facing
// lists of built neighbours, then walks each leaf's outline and yields two halves or a fan. The
// index builder, the visitor and the triangle query share that path, so they agree on the mesh.
// Triangulation has to come first, because emission reads drawing and its leaf chain.
constexpr uint32_t kSide = CHUNK_SIZE + 1;

// Marks of the grid points that are vertices of the chunk's mesh: the
// corners of its leaves and the neighbours' profile points on its edges.
struct VertexMarks {
    // Row-major with a stride of 33, so point (32, 32) is element 1088, the last.
    uint8_t at[kSide * kSide];
    bool Get(uint32_t x, uint32_t y) const { return at[y * kSide + x] != 0; }
};

// Game thread only: one chunk is modelled at a time.
VertexMarks s_marks;
// A leaf of size s has at most 4s outline points, so its fan needs at most 4s triangles against 2s
// * s at full detail; at s = 2 both are 8.
uint16_t s_indices[TRN_MAX_INDICES];

// Scans both ends of the edge in rising order, so equal profiles compare equal element by element.
// A single leaf of 32 gives {0, 32}.
void ProfileFromMask(const uint8_t* line, std::vector<uint32_t>* positions) {
    positions->clear();
    for (uint32_t i = 0; i <= CHUNK_SIZE; ++i)
        if (line[i])
            positions->push_back(i);
}

// Needs chunk.drawing set and its leaf chain built. Neighbouring leaves may set the same corner
// twice, which changes nothing.
void MarkLeaves(const TrnChunk& chunk, VertexMarks* marks) {
    const TrnTables& t = TrnTab();
    std::memset(marks->at, 0, sizeof(marks->at));
    const TrnBoxSet& set = *chunk.drawing;
    for (uint32_t i = 0; i < set.leaves.count; ++i) {
        const uint32_t b = TrnChainLeaf(set.leaves, i);
        const uint32_t s = t.s_boxSize[b], x = t.s_boxOrigin[b].x, y = t.s_boxOrigin[b].y;
        marks->at[y * kSide + x] = marks->at[y * kSide + x + s] = 1;
        marks->at[(y + s) * kSide + x] = marks->at[(y + s) * kSide + x + s] = 1;
    }
}

void MarkNeighbourProfiles(const TrnChunk& chunk, VertexMarks* marks) {
    for (uint32_t d = 0; d < DIRECTIONS; ++d) {
        const TrnChunk* n = chunk.neighbours[d];
        if (!n || !n->FlagTest(CHUNK_FLAG_BUILT))
            continue;
        // d ^ 1 swaps left with right and up with down, which picks the neighbour's side that
        // faces this chunk. With d = DIR_LEFT, a 4 in the neighbour's right-hand list marks column
        // 0, row 4 here.
        for (uint32_t p : n->splitLists[d ^ 1]) {
            if (p > CHUNK_SIZE)
                continue;
            switch (d) {
            case DIR_LEFT: marks->at[p * kSide] = 1; break;
            case DIR_RIGHT: marks->at[p * kSide + CHUNK_SIZE] = 1; break;
            case DIR_UP: marks->at[p] = 1; break;
            default: marks->at[CHUNK_SIZE * kSide + p] = 1; break;
            }
        }
    }
}

// Emits a leaf's triangles as grid points, winding as the subdivision
// tables do (clockwise with rows growing downward).
template <typename Emit>
void EmitLeaf(const VertexMarks& marks, uint32_t x, uint32_t y, uint32_t s, Emit emit) {
    // The outline from the top-left corner clockwise: top, right, bottom, left.
    TrnCoord ring[4 * CHUNK_SIZE];
    // Each side adds its starting corner and stops short of the next one, so no corner enters
    // twice. A size 8 leaf at (0, 0) with marks at (8, 2), (8, 4) and (8, 6) gives seven points,
    // hence a fan of seven triangles.
    uint32_t n = 0;
    for (uint32_t i = 0; i < s; ++i)
        if (i == 0 || marks.Get(x + i, y))
            ring[n++] = {x + i, y};
    for (uint32_t i = 0; i < s; ++i)
        if (i == 0 || marks.Get(x + s, y + i))
            ring[n++] = {x + s, y + i};
    for (uint32_t i = 0; i < s; ++i)
        if (i == 0 || marks.Get(x + s - i, y + s))
            ring[n++] = {x + s - i, y + s};
    for (uint32_t i = 0; i < s; ++i)
        if (i == 0 || marks.Get(x, y + s - i))
            ring[n++] = {x, y + s - i};
    if (n == 4) {
        // The two halves across the diagonal from bottom-left to top-right.
        emit({x, y}, {x + s, y}, {x, y + s});
        emit({x + s, y + s}, {x, y + s}, {x + s, y});
        return;
    }
    // A side of length 1 has no point between its corners, so a size 1 leaf always returns above.
    // From size 2 up, the halved size gives a centre strictly inside the leaf.
    ASSERT(s >= 2);
    const TrnCoord centre = {x + s / 2, y + s / 2};
    // The modulo joins the last outline point back to the first and closes the fan.
    for (uint32_t i = 0; i < n; ++i)
        emit(centre, ring[i], ring[(i + 1) % n]);
}

template <typename Want, typename Emit>
void EmitChunkLeaves(const TrnChunk& chunk, Want want, Emit emit) {
    // The marks are rebuilt on every call, so a visitor may call in again.
    VertexMarks marks;
    // Marks come from all leaves, before want filters them; a leaf visited alone therefore still
    // gets the fan it has in the full mesh.
    MarkLeaves(chunk, &marks);
    MarkNeighbourProfiles(chunk, &marks);
    const TrnTables& t = TrnTab();
    const TrnBoxSet& set = *chunk.drawing;
    for (uint32_t i = 0; i < set.leaves.count; ++i) {
        const uint32_t b = TrnChainLeaf(set.leaves, i);
        if (want(b))
            EmitLeaf(marks, t.s_boxOrigin[b].x, t.s_boxOrigin[b].y, t.s_boxSize[b],
                     [&](TrnCoord p, TrnCoord q, TrnCoord r) { emit(b, p, q, r); });
    }
}

template <typename Emit>
void EmitChunk(const TrnChunk& chunk, Emit emit) {
    EmitChunkLeaves(
        chunk, [](uint32_t) { return true; }, [&](uint32_t, TrnCoord a, TrnCoord b, TrnCoord c) { emit(a, b, c); });
}

}  // namespace

// Uses the chunk's own leaves and leaves out the neighbours' points. If those were included, a
// point received from a neighbour would be published back to it and could outlive the leaf that
// caused it.
void TrnChunkEdgeProfile(const TrnChunk& chunk, uint32_t direction, std::vector<uint32_t>* positions) {
    ASSERTMSG(direction < DIRECTIONS, "direction < DIRECTIONS");
    VertexMarks& marks = s_marks;
    MarkLeaves(chunk, &marks);
    uint8_t line[kSide];
    for (uint32_t i = 0; i <= CHUNK_SIZE; ++i) {
        switch (direction) {
        case DIR_LEFT: line[i] = marks.at[i * kSide]; break;
        case DIR_RIGHT: line[i] = marks.at[i * kSide + CHUNK_SIZE]; break;
        case DIR_UP: line[i] = marks.at[i]; break;
        default: line[i] = marks.at[CHUNK_SIZE * kSide + i]; break;
        }
    }
    ProfileFromMask(line, positions);
}

void TrnChunkTriangulate(TrnChunkMgr* mgr, TrnChunk* chunk, std::vector<TrnSend>* sendList) {
    ASSERTMSG(chunk->FlagTest(CHUNK_FLAG_AWAITING_TRIANGULATION), "FlagTest(CHUNK_FLAG_AWAITING_TRIANGULATION)");
    TrnBoxSetBuildLeaves(&chunk->current);
    // Must precede the profile calls below, which read their leaves through drawing.
    chunk->drawing = &chunk->current;
    const uint32_t gx = mgr->m_gridDims[0], gy = mgr->m_gridDims[1];
    // In direction order: left, right, up, down. In a grid 4 chunks wide, x = 3 is on the right
    // edge because 3 + 1 >= 4.
    const bool mapEdge[DIRECTIONS] = {chunk->coord.x == 0, chunk->coord.x + 1 >= gx, chunk->coord.y == 0,
                                      chunk->coord.y + 1 >= gy};
    std::vector<uint32_t> profile;
    for (uint32_t d = 0; d < DIRECTIONS; ++d) {
        if (mapEdge[d]) {
            chunk->splitLists[d].clear();
            continue;
        }
        TrnChunkEdgeProfile(*chunk, d, &profile);
        if (profile == chunk->splitLists[d])
            continue;
        // The list is stored even when no send follows, so a neighbour built later finds it when
        // it marks its own edges.
        chunk->splitLists[d].swap(profile);
        const TrnChunk* n = chunk->neighbours[d];
        // The bit in m_splitsToBeSent shows that a send for this side is already pending. It stops
        // a second one from being queued until the bit is cleared.
        if (n && n->FlagTest(CHUNK_FLAG_BUILT) && !(chunk->m_splitsToBeSent & (1u << d))) {
            chunk->m_splitsToBeSent |= uint8_t(1u << d);
            sendList->push_back({chunk->coord.x, chunk->coord.y, d});
        }
    }
    chunk->flags &= ~(CHUNK_FLAG_AWAITING_TRIANGULATION | CHUNK_FLAG_FIRST_TRIANGULATION);
    TrnChainClear(&chunk->previous.leaves);
}

void TrnChunkBuildIndices(TrnChunk* chunk) {
    ASSERTMSG(chunk->FlagTest(CHUNK_FLAG_AWAITING_MODELING), "FlagTest(CHUNK_FLAG_AWAITING_MODELING)");
    chunk->flags &= ~CHUNK_FLAG_AWAITING_MODELING;
    chunk->m_indexBuffer.indices.reset();
    // A high-detail chunk gets counts but no array of its own: indices stays null, so check the
    // flag before reading it.
    if (chunk->FlagTest(CHUNK_FLAG_HIGH_DETAIL)) {
        chunk->m_indexBuffer.indexCount = TRN_MAX_INDICES;
        chunk->m_indexBuffer.vertexCount = 4096;
        return;
    }
    const TrnTables& t = TrnTab();
    uint32_t count = 0, highest = 0;
    EmitChunk(*chunk, [&](TrnCoord a, TrnCoord b, TrnCoord c) {
        for (TrnCoord p : {a, b, c}) {
            const uint32_t v = t.s_vertIndex[p.y * kSide + p.x];
            highest = std::max(highest, v);
            // A fan can hold more triangles than two a cell only where
            // leaves are coarse, so the full-detail count bounds it.
            if (count < TRN_MAX_INDICES)
                s_indices[count++] = uint16_t(v);
        }
    });
    // A chunk without leaves still gets a one-element array, with an index count of 0 and a vertex
    // count of 1.
    chunk->m_indexBuffer.indices.reset(new uint16_t[count ? count : 1]);
    std::copy(s_indices, s_indices + count, chunk->m_indexBuffer.indices.get());
    chunk->m_indexBuffer.indexCount = count;
    // Vertex numbers start at 0, so the highest one used plus one covers the range the indices
    // reach: 24 gives 25.
    chunk->m_indexBuffer.vertexCount = count ? highest + 1 : 1;
}

// A null wantBox accepts every leaf, but visit must be set. The box number passed on is the leaf's
// index in the terrain tables.
void TrnChunkVisitTriangles(const TrnChunk& chunk, const TrnLeafVisitor& v) {
    EmitChunkLeaves(
        chunk, [&](uint32_t box) { return !v.wantBox || v.wantBox(v.user, box); },
        [&](uint32_t box, TrnCoord a, TrnCoord b, TrnCoord c) { v.visit(v.user, box, a, b, c); });
}

// Yields grid points directly, without the vertex numbering or the index limit of
// TrnChunkBuildIndices.
void TrnChunkTriangles(const TrnChunk& chunk, std::vector<TrnCoord>* corners) {
    corners->clear();
    EmitChunk(chunk, [&](TrnCoord a, TrnCoord b, TrnCoord c) {
        corners->push_back(a);
        corners->push_back(b);
        corners->push_back(c);
    });
}
