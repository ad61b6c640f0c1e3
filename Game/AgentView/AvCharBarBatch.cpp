// The character views' bars and pointers in one model (see AvCharBarBatch.h).
#include "Game/AgentView/AvCharBarBatch.h"

#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrDynaset.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

AvCharBarBatch::AvCharBarBatch(uint32_t maxQuads)
    : m_maxQuads(std::min(maxQuads, AV_CHAR_BAR_BATCH_MAX_QUADS)) {}

AvCharBarBatch::~AvCharBarBatch() {
    Close();
}

bool AvCharBarBatch::Create(HGrMaterial material) {
    Close();
    if (!material || !(m_dynaset = GrDynasetCreate(AV_CHAR_BAR_BATCH_FVF, 0)))
        return false;
    const HandleRec* geometry = HandleRecOf(m_dynaset);
    m_model = GrModelCreate(1, &geometry, &material, nullptr, nullptr);
    if (!m_model) {
        Close();
        return false;
    }
    // The vertices are placed in the world already.
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrModelSetTransform(m_model, 0);
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
    return true;
}

void AvCharBarBatch::Close() {
    Unlock();
    if (m_model)
        GrModelClose(m_model);
    if (m_dynaset)
        GrDynasetClose(m_dynaset);
    m_model = nullptr;
    m_dynaset = nullptr;
    m_written = 0;
    m_indexedCount = 0;
    m_drawnFirst.clear();
    Begin();
}

void AvCharBarBatch::Begin() {
    Unlock();
    m_items.clear();
    m_count = 0;
    m_lo = {HUGE_VALF, HUGE_VALF, HUGE_VALF};
    m_hi = {-HUGE_VALF, -HUGE_VALF, -HUGE_VALF};
}

void AvCharBarBatch::Unlock() {
    if (m_vertices)
        GrDynasetUnlockVertices(m_dynaset, m_lo, m_hi);
    m_vertices = nullptr;
    m_locked = 0;
}

// Room for count more vertices in the dynaset, which keeps what it held
// when it grows; null without a dynaset.
AvCharBarBatchVertex* AvCharBarBatch::Room(uint32_t count) {
    if (!m_dynaset)
        return nullptr;
    if (!m_vertices || m_count + count > m_locked) {
        Unlock();
        const uint32_t want = std::max({m_count + count, 2 * m_count, 64u});
        m_locked = std::min(want, m_maxQuads * 4);
        m_room = std::max(m_room, m_locked);
        m_vertices = static_cast<AvCharBarBatchVertex*>(GrDynasetLockVertices(m_dynaset, m_locked));
        if (!m_vertices)
            return nullptr;
    }
    return m_vertices + m_count;
}

namespace {

bool Placeable(const AvCharOverhead& at) {
    return std::isfinite(at.origin.x) && std::isfinite(at.origin.y) && std::isfinite(at.origin.z) &&
           std::isfinite(at.scale) && std::isfinite(at.cameraDir.x) && std::isfinite(at.cameraDir.y);
}

bool SamePlace(const AvCharOverhead& a, const AvCharOverhead& b) {
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.origin.z == b.origin.z && a.scale == b.scale &&
           a.cameraDir.x == b.cameraDir.x && a.cameraDir.y == b.cameraDir.y;
}

// The rows (-cx, cy, 0), (-cy, -cx, 0), (0, 0, -1) turn the strip to face
// the camera and stand it upright (z grows downwards).
void Place(const AvCharBarVertex* vertices, uint32_t count, const AvCharOverhead& at, uint32_t color,
           AvCharBarBatchVertex* out) {
    const float s = at.scale, cx = at.cameraDir.x, cy = at.cameraDir.y;
    const float xx = -s * cx, xy = s * cy, yx = -s * cy, yy = -s * cx;
    for (uint32_t i = 0; i < count; ++i) {
        const AvCharBarVertex& v = vertices[i];
        out[i] = {at.origin.x + xx * v.x + xy * v.y, at.origin.y + yx * v.x + yy * v.y, at.origin.z - s * v.z, color,
                  v.u0, v.v0, v.u1, v.v1};
    }
}

}  // namespace

AvCharBarBatchVertex* AvCharBarBatch::Reserve(uint32_t agent, bool pointer, uint32_t count, const AvCharOverhead& at,
                                              float extent, uint32_t color, float depth, bool* added) {
    *added = false;
    if (!Placeable(at))
        return nullptr;
    if (size_t(m_count) + count > size_t(m_maxQuads) * 4) {
        LOG_ONCE(LOG_ERROR, "AgentView: more than %u bar quads in one frame; the rest are not drawn", m_maxQuads);
        return nullptr;
    }
    AvCharBarBatchVertex* out = Room(count);
    if (m_dynaset && !out) {
        // The vertices could not be locked: the item is left out rather
        // than drawn from whatever the buffer held.
        LOG_ONCE(LOG_ERROR, "AgentView: the bars' vertices could not be locked; a bar is not drawn");
        return nullptr;
    }
    if (out) {
        // Bounds from the farthest a vertex reaches from the origin (the
        // camera direction's length is at most |cx| + |cy|).
        const float r = extent * std::fabs(at.scale) *
                        std::max(1.0f, std::fabs(at.cameraDir.x) + std::fabs(at.cameraDir.y));
        m_lo = {std::min(m_lo.x, at.origin.x - r), std::min(m_lo.y, at.origin.y - r),
                std::min(m_lo.z, at.origin.z - r)};
        m_hi = {std::max(m_hi.x, at.origin.x + r), std::max(m_hi.y, at.origin.y + r),
                std::max(m_hi.z, at.origin.z + r)};
    }
    m_items.push_back({agent, pointer, color, depth > 0 && depth < HUGE_VALF ? depth : 0.0f, m_count, count});
    m_count += count;
    *added = true;
    return out;
}

bool AvCharBarBatch::AddBar(uint32_t agent, const AvCharBarVertex vertices[AV_CHAR_BAR_VERTICES], uint32_t serial,
                            const AvCharOverhead& at, uint32_t color, float depth, AvCharBarPlaced* placed) {
    bool added = false;
    AvCharBarBatchVertex* out =
        Reserve(agent, false, AV_CHAR_BAR_VERTICES, at, AV_CHAR_BAR_EXTENT, color, depth, &added);
    if (!out)
        return added;
    // A bar that stands where it stood, unchanged, is copied as placed.
    if (placed && placed->serial == serial && placed->color == color && SamePlace(placed->at, at)) {
        memcpy(out, placed->vertices, sizeof placed->vertices);
        return true;
    }
    Place(vertices, AV_CHAR_BAR_VERTICES, at, color, out);
    if (placed) {
        memcpy(placed->vertices, out, sizeof placed->vertices);
        placed->serial = serial;
        placed->color = color;
        placed->at = at;
    }
    return true;
}

bool AvCharBarBatch::AddPointer(uint32_t agent, const AvCharOverhead& at, uint32_t color, float depth) {
    bool added = false;
    AvCharBarBatchVertex* out =
        Reserve(agent, true, AV_CHAR_POINTER_VERTICES, at, AV_CHAR_POINTER_EXTENT, color, depth, &added);
    if (out)
        Place(AvCharPointerVertices(), AV_CHAR_POINTER_VERTICES, at, color, out);
    return added;
}

void AvCharBarBatch::Finish(std::vector<HGrModel>* drawList) {
    m_written = 0;
    if (!m_vertices || m_items.empty()) {
        Unlock();
        return;
    }
    // The dynaset holds exactly the frame's vertices.
    const bool exact = m_locked == m_count;
    Unlock();
    if (!exact) {
        GrDynasetLockVertices(m_dynaset, m_count);
        GrDynasetUnlockVertices(m_dynaset, m_lo, m_hi);
    }
    // The vertices stay as the views handed them in; the indices draw the
    // items farthest first, a view's bar before its pointer, each quad as
    // (4q, 4q + 2, 4q + 1) and (4q + 1, 4q + 2, 4q + 3).
    // A key an item: its depth's bits inverted (a depth is never below 0,
    // so the bits order as the depths do) above its place in the frame,
    // which keeps a view's bar before its pointer.
    m_order.resize(m_items.size());
    for (uint32_t i = 0; i < m_order.size(); ++i) {
        uint32_t bits;
        memcpy(&bits, &m_items[i].depth, sizeof bits);
        m_order[i] = uint64_t(~bits) << 32 | i;
    }
    std::sort(m_order.begin(), m_order.end());
    // The index list depends only on where each item's vertices start, in
    // drawing order: while that stays, the last frame's list serves.
    bool same = m_indexedCount == m_count && m_drawnFirst.size() == m_order.size();
    for (size_t k = 0; same && k < m_order.size(); ++k)
        same = m_drawnFirst[k] == m_items[uint32_t(m_order[k])].firstVertex;
    if (!same)
        WriteIndices();
    m_written = m_count;
    if (drawList) {
        GrModelCaptureTransform(m_model);
        drawList->push_back(m_model);
    }
}

void AvCharBarBatch::WriteIndices() {
    m_indexedCount = 0;
    m_drawnFirst.clear();
    uint16_t* index = GrDynasetLockIndices(m_dynaset, m_count / 4 * 6);
    if (!index)
        return;
    for (uint64_t key : m_order) {
        const AvCharBarBatchItem& item = m_items[uint32_t(key)];
        for (uint32_t q = item.firstVertex; q < item.firstVertex + item.vertexCount; q += 4) {
            const uint16_t b = uint16_t(q);
            index[0] = b;
            index[1] = index[4] = uint16_t(b + 2);
            index[2] = index[3] = uint16_t(b + 1);
            index[5] = uint16_t(b + 3);
            index += 6;
        }
        m_drawnFirst.push_back(item.firstVertex);
    }
    GrDynasetUnlockIndices(m_dynaset);
    m_indexedCount = m_count;
}

AvCharBarBatch& AvCharBarBatchGet() {
    // Never destroyed: its handles are closed by AvCharBarShutdown while the
    // graphics still run, not at the program's exit.
    static AvCharBarBatch& batch = *new AvCharBarBatch;
    return batch;
}
