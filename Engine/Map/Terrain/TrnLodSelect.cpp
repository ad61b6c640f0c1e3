// Chunk detail selection (see TrnLodSelect.h).
#include "Engine/Map/Terrain/TrnLodSelect.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Map/Terrain/TrnPrefs.h"
#include "Engine/Map/Terrain/TrnTerrain.h"

#include <algorithm>

namespace {

float g_detailRecip = 1.0f;

uint32_t HighBits(uint32_t m) {
    return 1u << MathHighBitPos(2 * m + 1);
}

}  // namespace

void TrnSetDetailScale(TrnTerrain* terrain, float scale) {
    float s = std::max(scale, 0.1f);
    MathFastRecip(&s);
    g_detailRecip = s;
    if (terrain) {
        ASSERTMSG(terrain->type == TERRAIN_TYPE_CLIENT, "terrainPtr->type == TERRAIN_TYPE_CLIENT");
        terrain->updater.flags |= TRN_UPDATE_DETAIL_DUE;
    }
}

float TrnDetailRecip() {
    return g_detailRecip;
}

float TrnDetailMetric(const MathVec3& v, const MathVec3& p) {
    const float dx = v.x - p.x, dy = v.y - p.y, dz = v.z - p.z;
    const float d2 = dx * dx + dy * dy + dz * dz;
    float d = d2;
    if (d > 0)
        MathFastSqrt(&d);
    float k = g_detailRecip * 5000.0f;
    MathFastRecip(&k);
    return (d2 * d2 * 1e-13f + d) * k;
}

TrnDetailChange TrnChunkUpdateDetail(TrnChunk* chunk, const MathVec3& v, uint32_t quality) {
    const float x = chunk->origin.x, y = chunk->origin.y;
    float dx = 0, dy = 0;
    if (v.x > x + CHUNK_WORLD_SIZE)
        dx = v.x - (x + CHUNK_WORLD_SIZE);
    else if (v.x < x)
        dx = x - v.x;
    if (v.y > y)
        dy = v.y - y;
    else if (v.y < y - CHUNK_WORLD_SIZE)
        dy = (y - CHUNK_WORLD_SIZE) - v.y;
    const float dist = std::max(dx, dy) * g_detailRecip;
    chunk->detailDistance = dist;

    int32_t level = 0;
    if (dist != 0) {
        const float threshold = quality < 2 ? TRN_LEVEL_THRESHOLD_LOW : TRN_LEVEL_THRESHOLD_HIGH;
        // Far-off or non-finite distances are the coarsest level.
        const float over = std::max(0.0f, dist - threshold) / CHUNK_WORLD_SIZE;
        level = over < 3.0f ? int32_t(MathCeilToUnsigned(over)) : 3;
    }
    const int32_t old = chunk->textureLevel;
    chunk->textureLevel = level;
    const uint32_t detailFlags = CHUNK_FLAG_FULL_DETAIL | CHUNK_FLAG_HIGH_DETAIL | CHUNK_FLAG_HIGH_DETAIL_PENDING;
    const bool wasFull = chunk->FlagTest(CHUNK_FLAG_FULL_DETAIL);
    if (quality < 2) {
        chunk->flags &= ~detailFlags;
        if (level == 0)
            chunk->flags |= CHUNK_FLAG_FULL_DETAIL;
        return level != old ? TRN_DETAIL_RETEXTURE : TRN_DETAIL_SAME;
    }
    if (level == 0) {
        if (!chunk->FlagTest(CHUNK_FLAG_HIGH_DETAIL))
            chunk->flags |= CHUNK_FLAG_HIGH_DETAIL_PENDING;
        chunk->flags |= CHUNK_FLAG_FULL_DETAIL | CHUNK_FLAG_HIGH_DETAIL;
        return wasFull ? TRN_DETAIL_SAME : TRN_DETAIL_REBUILD;
    }
    chunk->flags &= ~detailFlags;
    if (wasFull)
        return TRN_DETAIL_REBUILD;
    return level != old ? TRN_DETAIL_RETEXTURE : TRN_DETAIL_SAME;
}

void TrnChunkSelectBoxes(TrnChunk* chunk, const MathVec3& v, uint32_t* neighbourMask, bool* changed) {
    const TrnTables& t = TrnTab();
    const float x = chunk->origin.x, y = chunk->origin.y, w = CHUNK_WORLD_SIZE;
    const float mTL = TrnDetailMetric(v, {x, y, chunk->corners[0]});
    const float mTR = TrnDetailMetric(v, {x + w, y, chunk->corners[1]});
    const float mBR = TrnDetailMetric(v, {x + w, y - w, chunk->corners[3]});
    const float mBL = TrnDetailMetric(v, {x, y - w, chunk->corners[2]});
    const uint8_t* err = chunk->m_errorField;

    TrnBoxSet& cur = chunk->current;
    TrnBoxSet& prev = chunk->previous;
    cur.leafCount = 1;
    cur.hash = 0;
    std::fill(cur.BoxMap(), cur.BoxMap() + TRN_BOX_MAP_BYTES, uint8_t(0));
    cur.BoxMap()[0] = 0xFF;
    *neighbourMask = 0;

    auto isSplit = [](const TrnBoxSet& set, uint32_t b) { return set.BoxExists(b) && set.BoxExists(4 * b + 1); };

    uint16_t stack[TRN_SPLIT_BOXES];
    uint32_t depth = 0;
    stack[depth++] = 0;
    while (depth) {
        const uint32_t b = stack[--depth];
        const uint32_t s = t.s_boxSize[b];
        ASSERTMSG(s >= 2, "boxSize >= 2");
        const float u = float(t.s_boxOrigin[b].x) / CHUNK_SIZE, vv = float(t.s_boxOrigin[b].y) / CHUNK_SIZE;
        const float top = mTL + u * (mTR - mTL), bottom = mBL + u * (mBR - mBL);
        float m = (top + vv * (bottom - top)) * 0.6666667f;
        // Beyond every box size (or not finite): the coarsest.
        if (!(m < 64.0f))
            m = 64.0f;
        uint32_t f = HighBits(MathFloorToUnsigned(std::max(m, 0.0f)));
        if (f >= s) {
            f = s;
        } else {
            uint32_t c = b;
            for (uint32_t size = s; size > f; size /= 2)
                c = 4 * c + 1;
            while (f < s) {
                const uint32_t p = (c - 1) / 4;
                bool merge = true;
                for (uint32_t k = 0; k < 4; ++k) {
                    const uint32_t childErr = (f == 1 || c + k >= TRN_SPLIT_BOXES) ? 0 : err[c + k];
                    if (uint32_t(err[p]) - childErr > TRN_ERROR_MERGE)
                        merge = false;
                }
                if (!merge)
                    break;
                c = p;
                f *= 2;
            }
        }
        const bool split = f < s || err[b] > TRN_ERROR_SPLIT;
        if (split) {
            if (isSplit(cur, b))
                continue;
            TrnBoxSetSplit(&cur, b);
            if (!isSplit(prev, b))
                *neighbourMask |= t.s_boxBorderMask[b];
            if (s > 2)
                for (uint32_t k = 4; k >= 1; --k)
                    stack[depth++] = uint16_t(4 * b + k);
        } else if (isSplit(prev, b)) {
            *neighbourMask |= t.s_boxBorderMask[b];
        }
    }
    *changed = !(cur.leafCount == prev.leafCount && cur.hash == prev.hash);
}

void TrnChunkPredecimate(TrnChunk* chunk, const MathVec3& v, std::vector<TrnCoord>* decimateList) {
    TrnBoxSetCopy(&chunk->previous, &chunk->current);
    bool changed = false;
    uint32_t mask = 0;
    if (chunk->FlagTest(CHUNK_FLAG_FULL_DETAIL)) {
        const bool wasFull = chunk->current.hash == 0xFFFFFFFF;
        TrnBoxSetFill(&chunk->current);
        changed = !wasFull;
        mask = wasFull ? 0 : 15;
    } else {
        TrnChunkSelectBoxes(chunk, v, &mask, &changed);
    }
    ASSERTMSG(!chunk->m_splitsToBeSent, "!m_splitsToBeSent");
    if (chunk->FlagTest(CHUNK_FLAG_GEOMETRY_CHANGED)) {
        changed = true;
        chunk->flags &= ~CHUNK_FLAG_GEOMETRY_CHANGED;
    }
    if (chunk->FlagTest(CHUNK_FLAG_FIRST_TRIANGULATION))
        mask = 15;
    if (changed) {
        chunk->drawing = &chunk->previous;
        if (!chunk->FlagTest(CHUNK_FLAG_AWAITING_TRIANGULATION)) {
            chunk->flags |= CHUNK_FLAG_AWAITING_TRIANGULATION;
            decimateList->push_back(chunk->coord);
        }
    } else {
        TrnBoxSetMoveLeaves(&chunk->current, &chunk->previous);
    }
    for (uint32_t d = 0; d < DIRECTIONS; ++d) {
        TrnChunk* n = chunk->neighbours[d];
        if ((mask >> d) & 1 && n && n->FlagTest(CHUNK_FLAG_BUILT) &&
            !n->FlagTest(CHUNK_FLAG_AWAITING_TRIANGULATION)) {
            n->flags |= CHUNK_FLAG_AWAITING_TRIANGULATION;
            decimateList->push_back(n->coord);
        }
    }
}
