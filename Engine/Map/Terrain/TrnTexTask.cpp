// The decimated chunks' texture task.
#include "Engine/Map/Terrain/TrnTexTask.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Map/Terrain/TrnConst.h"
#include "Engine/Map/Terrain/TrnGeo.h"
#include "Engine/Map/Terrain/TrnTask.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Terrain/TrnTexMaterial.h"
#include "Engine/Map/Terrain/TrnUpdate.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t COST_SHADOW = 300;
constexpr uint32_t COST_MIPS = 265;
constexpr uint32_t COST_STEP_MAX = 1000;
constexpr uint32_t kShadeSteps[TRN_TEX_LEVELS] = {2, 1, 1, 1};
constexpr uint32_t kShadeCost[TRN_TEX_LEVELS] = {1500, 1300, 210, 125};
constexpr uint32_t kEncodeCost[TRN_TEX_LEVELS] = {1000, 601, 151, 38};
constexpr uint32_t kBlendRowsPerStep[TRN_TEX_LEVELS] = {1, 4, 16, 32};
constexpr uint32_t kBlendBlocksPerRow[TRN_TEX_LEVELS] = {2048, 512, 128, 32};
constexpr uint32_t kBlendCostPer1024[TRN_TEX_LEVELS] = {700, 748, 983, 1147};
constexpr uint32_t kFinishCost[TRN_TEX_LEVELS] = {1300, 900, 90, 50};
constexpr uint32_t LIGHT_STEP_ENCODE = 0x10000;

bool Pay(int64_t* units, uint32_t cost) {
    cost = std::min(cost, COST_STEP_MAX);
    if (*units < int64_t(cost))
        return false;
    *units -= cost;
    return true;
}

TrnTexWork& Work(TrnTerrain* t) {
    TrnTexMgr& tex = t->texMgr;
    if (!tex.work)
        tex.work = std::make_shared<TrnTexWork>();
    TrnTexWork& w = *tex.work;
    if (!w.tilesLoaded) {
        TrnTexTilesSet(&w.tiles, tex.tiles, tex.tileFileIdsOnly);
        w.tilesLoaded = true;
    }
    return w;
}

uint32_t ChunkIndex(const TrnTerrain* t, TrnCoord c) {
    return c.y * uint32_t(t->gridDims[0]) + c.x;
}

void CloseSlot(TrnChunk* chunk, uint32_t slot) {
    if (chunk->handles[slot])
        HandleClose(chunk->handles[slot]);
    chunk->handles[slot] = nullptr;
}

HGrTexture AtlasTexture(TrnTexWork& w) {
    if (!w.atlas && w.tiles.atlasImage) {
        w.atlas = GrTextureCreate(w.tiles.atlasImage, GR_FORMAT_DXT3, TrnTexTilesAtlasDims(w.tiles),
                                  TRN_ATLAS_LEVELS, GR_TEXTURE_TRANSFER_OWNERSHIP);
        w.tiles.atlasImage = nullptr;
    }
    return w.atlas;
}

void FinishHighDetail(TrnTerrain* t, TrnChunk* c, TrnTexWork& w) {
    HGrTexture light = GrTextureCreate(w.m_lightMap, GR_FORMAT_DXT5, {256, 256}, GrImageCalcLevels({256, 256}),
                                       GR_TEXTURE_TRANSFER_OWNERSHIP);
    w.m_lightMap = nullptr;
    const TrnTexMgr& tex = t->texMgr;
    HGrTexture atlas = AtlasTexture(w);
    HGrMaterial material = nullptr;
    const uint32_t lit = GR_TEXFLAG_MODULATE_ARG | GR_TEXFLAG_ARG_COLOR_VERTEX;
    if (!atlas) {
    } else if (tex.m_displayMode == TRN_DISPLAY_OVERLAY && tex.m_overlayTexture) {
        material = TrnTexCellLayerMaterial(atlas, lit, HandleFromRec<HGrTexture>(tex.m_overlayTexture), GR_TEXOP_ADD,
                                     GR_TEXFLAG_TEXTURE_TRANSFORM);
    } else if (tex.m_displayMode == TRN_DISPLAY_UNLIT) {
        // The blank texture's transparent black leaves the layers as they are.
        const HGrTexture textures[3] = {atlas, atlas, atlas};
        const uint32_t ops[3] = {GR_TEXOP_LOAD, GR_TEXOP_BLEND, GR_TEXOP_BLEND};
        const uint32_t flags[3] = {0, 0, 0};
        const int32_t sets[3] = {0, 1, 2};
        material = GrMaterialCreate(3, textures, ops, flags, sets, nullptr, 0, 1);
    } else {
        material = TrnTexHighBaseMaterial(&t->texMgr, atlas, light);
    }
    if (!material) {
        TrnChunkGiveStandInMaterial(c);
    } else {
        CloseSlot(c, CHUNK_MATERIAL_PENDING);
        c->handles[CHUNK_MATERIAL_PENDING] = HandleRecOf(material);
        c->flags |= CHUNK_FLAG_MATERIAL_HIGH_DETAIL;
    }
    CloseSlot(c, CHUNK_TEXTURE);
    c->handles[CHUNK_TEXTURE] = HandleRecOf(light);
}

void Finish(TrnTerrain* t, TrnChunk* c, TrnTexWork& w, uint32_t L) {
    const uint32_t loSide = TRN_LORES_TEXELS >> L, lightSide = 256u >> L;
    HGrTexture lo = GrTextureCreate(w.m_loResBuffer, GR_FORMAT_DXT1, {loSide, loSide},
                                    GrImageCalcLevels({loSide, loSide}),
                                    GR_TEXTURE_TRANSFER_OWNERSHIP | GR_TEXTURE_NO_LOD_SKIP);
    HGrTexture light = GrTextureCreate(w.m_lightMap, GR_FORMAT_DXT5, {lightSide, lightSide},
                                       GrImageCalcLevels({lightSide, lightSide}), GR_TEXTURE_TRANSFER_OWNERSHIP);
    w.m_loResBuffer = nullptr;
    w.m_lightMap = nullptr;
    const TrnTexMgr& tex = t->texMgr;
    HGrMaterial material = nullptr;
    const uint32_t lit = GR_TEXFLAG_MODULATE_ARG | GR_TEXFLAG_ARG_COLOR_VERTEX;
    if (tex.m_displayMode == TRN_DISPLAY_OVERLAY && tex.m_overlayTexture) {
        // The overlay added over the ground through texture matrix 0.
        const HGrTexture textures[2] = {lo, HandleFromRec<HGrTexture>(tex.m_overlayTexture)};
        const uint32_t ops[2] = {GR_TEXOP_LOAD, GR_TEXOP_ADD};
        const uint32_t layerFlags[2] = {lit, GR_TEXFLAG_TEXTURE_TRANSFORM};
        const int32_t transforms[2] = {0, 0};
        material = GrMaterialCreate(2, textures, ops, layerFlags, nullptr, transforms, 0, 1);
    } else if (tex.m_displayMode == TRN_DISPLAY_UNLIT) {
        const uint32_t op = GR_TEXOP_LOAD, flags = 0;
        material = GrMaterialCreate(1, &lo, &op, &flags, nullptr, nullptr, 0, 1);
    } else {
        // Without a shine or built-in data materials the other modes draw
        // the base material too.
        material = TrnTexLowBaseMaterial(&t->texMgr, lo, light);
    }
    CloseSlot(c, CHUNK_MATERIAL_PENDING);
    c->handles[CHUNK_MATERIAL_PENDING] = HandleRecOf(material);
    c->flags &= ~CHUNK_FLAG_MATERIAL_HIGH_DETAIL;
    CloseSlot(c, CHUNK_TEXTURE);
    c->handles[CHUNK_TEXTURE] = HandleRecOf(light);
    if (lo)
        GrTextureClose(lo);
    (void)t;
}

}  // namespace

TrnTexWork::~TrnTexWork() {
    if (atlas)
        GrTextureClose(atlas);
    GrImageFree(m_lightMap);
    GrImageFree(m_loResBuffer);
    TrnTexTilesFree(&tiles);
}

uint32_t TrnTexTaskStep(TrnTerrain* t, TrnChunk* c, TrnTask* task, int64_t* units) {
    TrnTexWork& w = Work(t);
    const bool high = c->FlagTest(CHUNK_FLAG_HIGH_DETAIL);
    const uint32_t L = high ? 0 : uint32_t(std::clamp(c->textureLevelCurrent, 0, int32_t(TRN_TEX_LEVELS - 1)));
    const TrnCoord coord = task->coord;
    switch (task->phase) {
    case TRN_TEX_PHASE_BEGIN:
        TrnTexBegin(&w.blend, t, coord);
        GrImageFree(w.m_lightMap);
        GrImageFree(w.m_loResBuffer);
        w.m_lightMap = w.m_loResBuffer = nullptr;
        task->phase = TRN_TEX_PHASE_SHADOW;
        task->step = 0;
        return 1;
    case TRN_TEX_PHASE_SHADOW:
        if (!Pay(units, COST_SHADOW))
            return 0;
        if (!TrnShadowStoreDecode(t->mapMgr.shadows, ChunkIndex(t, coord), w.shadow.data())) {
            std::fill(w.shadow.begin(), w.shadow.end(), uint8_t(0));
            LogWrite(LOG_ERROR, "Shadow decompression failure");
        }
        task->phase = TRN_TEX_PHASE_LIGHT;
        task->step = 0;
        return 1;
    case TRN_TEX_PHASE_LIGHT: {
        if (task->step < LIGHT_STEP_ENCODE) {
            if (!Pay(units, kShadeCost[L]))
                return 0;
            uint8_t corners[33 * 33];
            for (uint32_t y = 0; y < 33; ++y)
                for (uint32_t x = 0; x < 33; ++x)
                    corners[y * 33 + x] = *t->mapMgr.intensity.At(coord.x * CHUNK_SIZE + x, coord.y * CHUNK_SIZE + y);
            const uint32_t rows = CHUNK_SIZE / kShadeSteps[L];
            const uint8_t* mask = t->mapMgr.shadows.cellMasks.data() + size_t(ChunkIndex(t, coord)) * TRN_CELL_MASK_BYTES;
            TrnLightShadeRows(L, corners, w.shadow.data(), mask, task->step * rows, (task->step + 1) * rows,
                              w.light.data());
            if (++task->step == kShadeSteps[L])
                task->step = LIGHT_STEP_ENCODE;
            return 1;
        }
        if (!Pay(units, kEncodeCost[L]))
            return 0;
        ASSERTMSG(!w.m_lightMap, "!m_lightMap");
        w.m_lightMap = TrnLightEncode(L, w.light.data(), t->texMgr.shadowColor);
        // A high-detail chunk draws the atlas, not a low-detail image.
        task->phase = high ? TRN_TEX_PHASE_FINISH : TRN_TEX_PHASE_BLEND;
        task->step = 0;
        return 1;
    }
    case TRN_TEX_PHASE_BLEND: {
        // The step value: rows done | level offset << 16.
        const uint32_t rowsDone = task->step & 0xFFFF, b = L + (task->step >> 16);
        ASSERTMSG(b < LTILE_LEVELS, "level < TILE_LEVELS");
        if (!Pay(units, (kBlendBlocksPerRow[b] * kBlendCostPer1024[b] * kBlendRowsPerStep[b]) >> 10))
            return 0;
        if (task->step == 0) {
            TrnTexSeedChunk(&w.blend, coord);
            ASSERTMSG(!w.m_loResBuffer, "!m_loResBuffer");
            const uint32_t side = TRN_LORES_TEXELS >> L;
            w.m_loResBuffer = GrImageAlloc(GR_FORMAT_DXT1, {side, side}, 0, nullptr);
        }
        const uint32_t rowsEnd = std::min(CHUNK_SIZE, rowsDone + kBlendRowsPerStep[b]);
        TrnTexBlendLoRows(&w.blend, t, w.tiles, coord, b, rowsDone, rowsEnd, w.m_loResBuffer[b - L]);
        if (rowsEnd < CHUNK_SIZE) {
            task->step = rowsEnd | (b - L) << 16;
            return 1;
        }
        // Every level repeats the chunk's sequence.
        TrnTexSeedChunk(&w.blend, coord);
        if (b == LTILE_LEVELS - 1) {
            task->phase = TRN_TEX_PHASE_MIPS;
            task->step = 0;
        } else {
            task->step = (b - L + 1) << 16;
        }
        return 1;
    }
    case TRN_TEX_PHASE_MIPS:
        if (!Pay(units, COST_MIPS))
            return 0;
        TrnTexBlendLoMips(w.m_loResBuffer, L);
        task->phase = TRN_TEX_PHASE_FINISH;
        return 1;
    case TRN_TEX_PHASE_FINISH:
        if (!Pay(units, high ? 500 : kFinishCost[L]))
            return 0;
        if (high)
            FinishHighDetail(t, c, w);
        else
            Finish(t, c, w, L);
        task->phase = TRN_TEX_PHASE_DONE;
        return 1;
    default: FATAL("No valid case for switch variable 'phase'"); return 0;
    }
}

void TrnTexFillCellLayers(TrnTerrain* terrain, TrnCoord chunk, TrnHighVertex* vertices) {
    TrnTexWork& w = Work(terrain);
    // A generator of its own, seeded as the chunk's texture task seeds
    // its: the same walk draws the same variations.
    TrnTexBlend blend;
    TrnTexBegin(&blend, terrain, chunk);
    TrnTexSeedChunk(&blend, chunk);
    for (uint32_t row = 0; row < CHUNK_SIZE; ++row)
        for (uint32_t col = 0; col < CHUNK_SIZE; ++col) {
            TrnCellRuns runs;
            TrnTexCellRuns(&blend, terrain, chunk, col, row, &runs);
            uint32_t entries[TRN_CELL_LAYERS];
            TrnCellLayerEntries(runs, entries);
            TrnHighVertex* cell = vertices + 4 * (row * CHUNK_SIZE + col);
            for (uint32_t i = 0; i < TRN_CELL_LAYERS; ++i) {
                const TrnTexTile* tile = TrnTexTilesGet(w.tiles, entries[i] & 0xFFFF);
                const float origin[2] = {tile->atlasU, tile->atlasV};
                float uv[4][2];
                TrnTexAtlasLayerUv(w.tiles.atlas, entries[i], origin, uv);
                for (uint32_t k = 0; k < 4; ++k) {
                    cell[k].tile[i][0] = uv[k][0];
                    cell[k].tile[i][1] = uv[k][1];
                }
            }
        }
}

namespace {

// Every chunk of the visible rectangle textured again, with no half-done
// work of the old setting left between.
void Retexture(TrnTerrain* terrain) {
    TrnRequeue(terrain, terrain->updater.visible, 1);
    TrnFlushTasks(&terrain->updater, terrain);
}

}  // namespace

void TrnTexSetDisplayMode(TrnTerrain* terrain, uint32_t mode) {
    ASSERTMSG(mode < TRN_DISPLAY_MODES, "mode < TRN_DISPLAY_MODES");
    if (mode == terrain->texMgr.m_displayMode)
        return;
    TrnFlushTasks(&terrain->updater, terrain);
    terrain->texMgr.m_displayMode = mode;
    Retexture(terrain);
}

void TrnTexSetOverlay(TrnTerrain* terrain, HGrTexture overlay) {
    TrnTexMgr& tex = terrain->texMgr;
    if (tex.m_overlayTexture)
        HandleClose(tex.m_overlayTexture);
    tex.m_overlayTexture = overlay ? HandleDuplicate(HandleRecOf(overlay)) : nullptr;
    Retexture(terrain);
}

void TrnSetLightAngle(TrnTerrain* terrain, float a) {
    TrnTexSetLightAngle(&terrain->texMgr, a);
    TrnRequeue(terrain, terrain->updater.visible, 2);
}

void TrnSetShadowColorRgb(TrnTerrain* terrain, uint32_t bgr) {
    TrnTexSetShadowColorRgb(&terrain->texMgr, bgr);
    TrnRequeue(terrain, terrain->updater.visible, 2);
}

void TrnSetShadowColor565(TrnTerrain* terrain, uint16_t c565) {
    TrnTexSetShadowColor565(&terrain->texMgr, c565);
    TrnRequeue(terrain, terrain->updater.visible, 2);
}

const uint16_t* TrnTexGetTileColors(TrnTerrain* terrain, uint32_t* count) {
    const TrnTexWork& w = Work(terrain);
    *count = uint32_t(w.tiles.colors.size());
    return w.tiles.colors.data();
}

void TrnTexDropWork(TrnTerrain* terrain) {
    if (TrnTexWork* w = terrain->texMgr.work.get()) {
        GrImageFree(w->m_lightMap);
        GrImageFree(w->m_loResBuffer);
        w->m_lightMap = w->m_loResBuffer = nullptr;
    }
}
