// Every health bar and target pointer the character views show in a frame,
// drawn as one dynamic model: the views hand in their quads while they
// draw, placed in the world and coloured per vertex, and the collection
// writes them into one dynaset at its end, farthest first so the blended
// edges fall right, and appends the one model to the draw list. A frame
// without a bar appends nothing. The buffer holds at most the quads one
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

    // Makes the dynaset and the model over the material (null: the batch
    // draws nothing). False where the device made none.
    bool Create(HGrMaterial material);
    void Close();

    // Forgets the last frame's quads.
    void Begin();
    // A view's bar (its 16 vertices) and its pointer (one triangle), placed
    // and coloured; false when the batch is full or the placement is no
    // number (nothing is added).
    bool AddBar(uint32_t agent, const AvCharBarVertex vertices[AV_CHAR_BAR_VERTICES], const AvCharOverhead& at,
                uint32_t color, float depth);
    bool AddPointer(uint32_t agent, const AvCharOverhead& at, uint32_t color, float depth);
    // Writes the frame's quads into the dynaset, farthest first, and
    // appends the model when there are any.
    void Finish(std::vector<HGrModel>* drawList);

    // This frame's items and their vertices in the order they were handed
    // in, and the vertices the last Finish wrote into the dynaset (drawing
    // order, farthest first).
    const std::vector<AvCharBarBatchItem>& Items() const { return m_items; }
    const std::vector<AvCharBarBatchVertex>& Staged() const { return m_staged; }
    uint32_t Written() const { return m_written; }
    HGrModel Model() const { return m_model; }
    HGrDynaset Dynaset() const { return m_dynaset; }
    uint32_t MaxQuads() const { return m_maxQuads; }
    // The vertices and items the staging buffers have room for (they never
    // shrink).
    size_t Capacity() const { return m_staged.capacity() + m_items.capacity(); }

private:
    bool Add(uint32_t agent, bool pointer, const AvCharBarVertex* vertices, uint32_t count,
             const AvCharOverhead& at, uint32_t color, float depth);

    uint32_t m_maxQuads;
    std::vector<AvCharBarBatchItem> m_items;
    std::vector<AvCharBarBatchVertex> m_staged;  // as handed in
    std::vector<uint32_t> m_order;               // the items farthest first
    MathVec3 m_lo = {}, m_hi = {};                // the staged vertices' bounds
    uint32_t m_written = 0;
    uint32_t m_indexedQuads = 0;
    HGrDynaset m_dynaset = nullptr;
    HGrModel m_model = nullptr;
};

// The views' batch, made by AvCharBarInit over the bar material and closed
// by AvCharBarShutdown; the draw collection begins and finishes it.
AvCharBarBatch& AvCharBarBatchGet();
