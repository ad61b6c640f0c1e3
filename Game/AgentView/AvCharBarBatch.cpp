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
    if (m_model)
        GrModelClose(m_model);
    if (m_dynaset)
        GrDynasetClose(m_dynaset);
    m_model = nullptr;
    m_dynaset = nullptr;
    m_indexedQuads = 0;
    m_written = 0;
    Begin();
}

void AvCharBarBatch::Begin() {
    m_items.clear();
    m_staged.clear();
    m_lo = {HUGE_VALF, HUGE_VALF, HUGE_VALF};
    m_hi = {-HUGE_VALF, -HUGE_VALF, -HUGE_VALF};
}

bool AvCharBarBatch::Add(uint32_t agent, bool pointer, const AvCharBarVertex* vertices, uint32_t count,
                         const AvCharOverhead& at, uint32_t color, float depth) {
    const float s = at.scale, cx = at.cameraDir.x, cy = at.cameraDir.y;
    if (!std::isfinite(at.origin.x) || !std::isfinite(at.origin.y) || !std::isfinite(at.origin.z) ||
        !std::isfinite(s) || !std::isfinite(cx) || !std::isfinite(cy))
        return false;
    const size_t first = m_staged.size();
    if (first + count > size_t(m_maxQuads) * 4) {
        LOG_ONCE(LOG_ERROR, "AgentView: more than %u bar quads in one frame; the rest are not drawn", m_maxQuads);
        return false;
    }
    m_staged.resize(first + count);
    AvCharBarBatchVertex* out = &m_staged[first];
    // The rows (-cx, cy, 0), (-cy, -cx, 0), (0, 0, -1) turn the strip to
    // face the camera and stand it upright (z grows downwards).
    MathVec3 lo = at.origin, hi = at.origin;
    for (uint32_t i = 0; i < count; ++i) {
        const AvCharBarVertex& v = vertices[i];
        AvCharBarBatchVertex& o = out[i];
        o = {at.origin.x + s * (-cx * v.x + cy * v.y), at.origin.y + s * (-cy * v.x - cx * v.y), at.origin.z - s * v.z,
             color, v.u0, v.v0, v.u1, v.v1};
        lo = {std::min(lo.x, o.x), std::min(lo.y, o.y), std::min(lo.z, o.z)};
        hi = {std::max(hi.x, o.x), std::max(hi.y, o.y), std::max(hi.z, o.z)};
    }
    m_items.push_back({agent, pointer, color, std::isfinite(depth) ? depth : 0.0f, uint32_t(first), count});
    m_lo = {std::min(lo.x, m_lo.x), std::min(lo.y, m_lo.y), std::min(lo.z, m_lo.z)};
    m_hi = {std::max(hi.x, m_hi.x), std::max(hi.y, m_hi.y), std::max(hi.z, m_hi.z)};
    return true;
}

bool AvCharBarBatch::AddBar(uint32_t agent, const AvCharBarVertex vertices[AV_CHAR_BAR_VERTICES],
                            const AvCharOverhead& at, uint32_t color, float depth) {
    return Add(agent, false, vertices, AV_CHAR_BAR_VERTICES, at, color, depth);
}

bool AvCharBarBatch::AddPointer(uint32_t agent, const AvCharOverhead& at, uint32_t color, float depth) {
    return Add(agent, true, AvCharPointerVertices(), AV_CHAR_POINTER_VERTICES, at, color, depth);
}

void AvCharBarBatch::Finish(std::vector<HGrModel>* drawList) {
    m_written = 0;
    if (m_items.empty() || !m_dynaset || !m_model)
        return;
    // Farthest first; a view's bar before its pointer.
    m_order.resize(m_items.size());
    for (uint32_t i = 0; i < m_order.size(); ++i)
        m_order[i] = i;
    std::stable_sort(m_order.begin(), m_order.end(),
                     [this](uint32_t a, uint32_t b) { return m_items[a].depth > m_items[b].depth; });
    const uint32_t vertices = uint32_t(m_staged.size()), quads = vertices / 4;
    if (quads != m_indexedQuads) {
        // Two triangles a quad, (4q, 4q + 2, 4q + 1) and (4q + 1, 4q + 2, 4q + 3).
        if (uint16_t* index = GrDynasetLockIndices(m_dynaset, quads * 6)) {
            for (uint32_t q = 0; q < quads; ++q) {
                const uint16_t b = uint16_t(4 * q);
                const uint16_t six[6] = {b, uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 1), uint16_t(b + 2),
                                         uint16_t(b + 3)};
                memcpy(index + 6 * q, six, sizeof six);
            }
            GrDynasetUnlockIndices(m_dynaset);
            m_indexedQuads = quads;
        }
    }
    auto* dst = static_cast<AvCharBarBatchVertex*>(GrDynasetLockVertices(m_dynaset, vertices));
    if (!dst)
        return;
    for (uint32_t i : m_order) {
        const AvCharBarBatchItem& item = m_items[i];
        memcpy(dst, &m_staged[item.firstVertex], item.vertexCount * sizeof(AvCharBarBatchVertex));
        dst += item.vertexCount;
    }
    GrDynasetUnlockVertices(m_dynaset, m_lo, m_hi);
    m_written = vertices;
    if (drawList) {
        GrModelCaptureTransform(m_model);
        drawList->push_back(m_model);
    }
}

AvCharBarBatch& AvCharBarBatchGet() {
    // Never destroyed: its handles are closed by AvCharBarShutdown while the
    // graphics still run, not at the program's exit.
    static AvCharBarBatch& batch = *new AvCharBarBatch;
    return batch;
}
