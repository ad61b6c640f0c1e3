// Every health bar and target pointer the character views show in a frame,
// drawn as one dynamic model: while they draw, the views write their quads
// into one dynaset, placed in the world and coloured per vertex; at the
// collection's end the batch writes the index list that draws them
// farthest first, so the blended edges fall right, and appends the one
// model to the draw list. A frame without a bar appends nothing. The buffer holds at most the quads one
// 16-bit index list can reach; what would go past it is dropped, logged
// once, so the buffer never grows without bound.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrTypes.h"
#include "Game/AgentView/AvCharBar.h"

#include <cstdint>
#include <vector>

// A vertex of the batch: the bar's vertex placed in the world, with the
// colour it is drawn in (ARGB).
struct AvCharBarBatchVertex {
    float x, y, z;
    uint32_t color;
    float u0, v0;  // the bar picture
    float u1, v1;  // the emphasis picture
};

constexpr uint32_t AV_CHAR_BAR_BATCH_FVF = GR_FVF_POSITION | GR_FVF_DIFFUSE | GR_FVF_TEXCOORDS(2);
static_assert(GrFvfSize(AV_CHAR_BAR_BATCH_FVF) == sizeof(AvCharBarBatchVertex));
static_assert(GrFvfOffset(AV_CHAR_BAR_BATCH_FVF, GR_FVF_DIFFUSE) == 12);
// Four vertices a quad; the 16-bit indices reach 65,536 vertices.
constexpr uint32_t AV_CHAR_BAR_BATCH_MAX_QUADS = 65536 / 4;

// Where a bar or pointer hangs: upright at the origin, its strip along the
// camera's ground direction turned a quarter, scaled uniformly.
struct AvCharOverhead {
    MathVec3 origin;
    MathVec2 cameraDir;
    float scale = 1.0f;
};

// A view's bar as last placed, kept by the view so that a bar standing
// where it stood is copied, not placed again; serial names the bar's
// vertices (the view counts it up whenever it rewrites them, 0: none yet).
struct AvCharBarPlaced {
    uint32_t serial = 0;
    uint32_t color = 0;
    AvCharOverhead at;
    AvCharBarBatchVertex vertices[AV_CHAR_BAR_VERTICES];
};

// What one view handed in: its agent, whether it is the pointer, its
// colour, its distance from the camera and its quads' place in the frame.
struct AvCharBarBatchItem {
    uint32_t agent;
    bool pointer;
    uint32_t color;
    float depth;
    uint32_t firstVertex;
    uint32_t vertexCount;
};

class AvCharBarBatch {
public:
    explicit AvCharBarBatch(uint32_t maxQuads = AV_CHAR_BAR_BATCH_MAX_QUADS);
    ~AvCharBarBatch();
    AvCharBarBatch(const AvCharBarBatch&) = delete;
    AvCharBarBatch& operator=(const AvCharBarBatch&) = delete;

    // Makes the dynaset and the model over the material. False where the
    // device made none: the batch then keeps its items but draws nothing.
    bool Create(HGrMaterial material);
    void Close();

    // Forgets the last frame's quads.
    void Begin();
    // A view's bar (its 16 vertices, named by serial) and its pointer (one
    // triangle), placed and coloured, written straight into the dynaset;
    // false when the batch is full or the placement is no number (nothing
    // is added). With placed the bar is copied from there when nothing
    // changed, and placed keeps it otherwise.
    bool AddBar(uint32_t agent, const AvCharBarVertex vertices[AV_CHAR_BAR_VERTICES], uint32_t serial,
                const AvCharOverhead& at, uint32_t color, float depth, AvCharBarPlaced* placed = nullptr);
    bool AddPointer(uint32_t agent, const AvCharOverhead& at, uint32_t color, float depth);
    // Closes the frame's vertices, writes the indices that draw them
    // farthest first and appends the model when there are any.
    void Finish(std::vector<HGrModel>* drawList);

    // This frame's items in the order they were handed in (their vertices
    // lie in the dynaset in that order), and the vertices the last Finish
    // gave the dynaset (0 when it is not drawn).
    const std::vector<AvCharBarBatchItem>& Items() const { return m_items; }
    uint32_t Written() const { return m_written; }
    HGrModel Model() const { return m_model; }
    HGrDynaset Dynaset() const { return m_dynaset; }
    uint32_t MaxQuads() const { return m_maxQuads; }
    // The most vertices the dynaset was asked to hold, and the items' room
    // (neither shrinks).
    size_t Capacity() const { return m_room + m_items.capacity(); }

private:
    // The item's room in the dynaset (null without one, or when *added is
    // false: the batch is full or the placement is no number).
    AvCharBarBatchVertex* Reserve(uint32_t agent, bool pointer, uint32_t count, const AvCharOverhead& at,
                                  float extent, uint32_t color, float depth, bool* added);
    AvCharBarBatchVertex* Room(uint32_t count);
    void Unlock();
    void WriteIndices();

    uint32_t m_maxQuads;
    std::vector<AvCharBarBatchItem> m_items;
    std::vector<uint64_t> m_order;  // the items farthest first
    uint32_t m_count = 0;           // the frame's vertices
    AvCharBarBatchVertex* m_vertices = nullptr;  // the dynaset's, while locked
    uint32_t m_locked = 0;                       // the vertices it was locked for
    uint32_t m_room = 0;
    MathVec3 m_lo = {}, m_hi = {};  // the frame's bounds
    uint32_t m_written = 0;
    std::vector<uint32_t> m_drawnFirst;  // the index list's items' first vertices, in drawing order
    uint32_t m_indexedCount = 0;         // the vertices the index list was written for
    HGrDynaset m_dynaset = nullptr;
    HGrModel m_model = nullptr;
};

// The views' batch, made by AvCharBarInit over the bar material and closed
// by AvCharBarShutdown; the draw collection begins and finishes it.
AvCharBarBatch& AvCharBarBatchGet();
