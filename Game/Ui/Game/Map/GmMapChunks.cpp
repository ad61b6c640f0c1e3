// The map view's chunk cache and explored coverage: detailed chunk pictures
// streamed in around the visible window (at most one decoded per step, after
// a first pass that loads what is visible at once), faded in over a quarter
// second, drawn through a coverage mesh that hides what is unexplored, and
// dropped ten seconds after they left the window; and the satellite
// picture's alpha, rewritten block by block where exploration changed.
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMem.h"
#include "Game/Ui/Game/Map/GmMapViewPrivate.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// Keeps a table of map chunks that owns each chunk, plus two lists of raw pointers into it, one
// for chunks waiting to decode and one for chunks fading in. Touch adds entries for the visible
// window and stamps them, Step moves them from the load list to the fade list, Queue hands their
// models to the draw lists, and Evict removes the stale ones. A chunk has to leave both lists
// before its table entry goes, or they would point at freed memory. The satellite update at the
// end uses none of this and works on the view's tiles alone.
constexpr float kFadeSeconds = 0.25f;
constexpr float kEvictSeconds = 10.0f;

// The row fills the high 32 bits and the column the low 32, so no two chunks share a key: column
// 3, row 2 gives 0x200000003.
uint64_t Key(uint32_t x, uint32_t y) {
    return uint64_t(y) << 32 | x;
}

// Clearing the pointer makes a second call harmless, which matters because LoadChunk and
// DestroyChunk both close the same file.
void CloseFile(GmMapChunk* chunk) {
    if (chunk->file) {
        HandleClose(HandleRecOf(chunk->file));
        chunk->file = nullptr;
    }
}

void Unlink(std::vector<GmMapChunk*>& list, GmMapChunk* chunk) {
    list.erase(std::remove(list.begin(), list.end(), chunk), list.end());
}

// Reads the explored map as it stands at the call. The result may be null, and the caller closes
// the handle.
HGrGeoset CoverageGeoset(uint32_t x, uint32_t y) {
    std::vector<GmMapCoverageVertex> vertices(GM_MAP_MESH_VERTICES);
    std::vector<uint16_t> indices(GM_MAP_MESH_INDICES);
    GmMapCoverageMesh(GmMapViewExplored(), x, y, vertices.data(), indices.data());
    return GrGeosetCreate(GM_MAP_MESH_VERTICES, GR_FVF_POSITION | GR_FVF_TEXCOORDS(2), vertices.data(),
                          GM_MAP_MESH_INDICES, indices.data(), 0);
}

// LOAD_DONE means only that the chunk is finished with the load list. Failed decodes return it
// too, so callers look at chunk->model to learn whether there is anything to draw.
enum LoadResult { LOAD_NOT_READY, LOAD_DONE };

// Decodes the chunk's picture and makes its model: the picture drawn
// through the coverage ramp by the corner coverage.
LoadResult LoadChunk(GmMapView* view, GmMapChunk* chunk, bool wait) {
    GmMapChunkCache& cache = view->cache;
    // materialFlags is 1 until the device has been asked about the material, 2 once it accepted
    // and 0 once it refused. After a refusal nothing more is decoded.
    if (cache.materialFlags == 0 || !chunk->file || chunk->model)
        return LOAD_NOT_READY;
    ImgLevelTable bits = nullptr;
    uint32_t format = 0, levels = 0;
    Coord2u dims = {};
    // A pending read leaves the file open and the chunk queued, so a later step simply asks again.
    const uint32_t read = GrImageReadOpenFile(chunk->file, wait, &bits, nullptr, &format, &dims, &levels);
    if (read == GR_IMAGE_READ_PENDING)
        return LOAD_NOT_READY;
    if (read == 0 || !bits) {
        LOG_ONCE(LOG_ERROR, "Map: the picture of chunk (%u, %u) of world %u does not decode", chunk->x, chunk->y,
                 cache.world);
        CloseFile(chunk);
        return LOAD_DONE;
    }
    // On success the texture takes over the decoded bits. On failure they still belong to this
    // function, hence the explicit free below.
    HGrTexture texture = GrTextureCreate(bits, format, dims, levels, GR_TEXTURE_TRANSFER_OWNERSHIP | 0x20);
    if (!texture) {
        GrImageFree(bits);
        CloseFile(chunk);
        return LOAD_DONE;
    }
    const uint32_t bufferOp = 7, stageCount = 2;
    const uint32_t stageArgs[2] = {9, 0x202};
    // The order matches the mesh's two texture coordinate sets: the picture goes with u, v and the
    // coverage ramp with the doubled corner coverage.
    const HGrTexture textures[2] = {texture, cache.coverage};
    const uint32_t colorOps[2] = {0, 0}, alphaOps[2] = {16, 13}, texFlags[2] = {0x180, 0x180};
    const int32_t arrays[2] = {0, 1}, transforms[2] = {-1, -1};
    HGrMaterial material = GrMaterialCreatePasses(1, &bufferOp, &stageCount, 2, stageArgs, textures, colorOps,
                                                  alphaOps, texFlags, arrays, transforms, 0x20003E0, 0);
    // Closed before the material is checked, so the failure path below has no texture left to
    // release.
    GrTextureClose(texture);
    if (!material) {
        CloseFile(chunk);
        return LOAD_DONE;
    }
    // The device is asked only while the flag is 1, so one accepted material stands for all later
    // chunks. Without a device the flag stays 1 and the question waits for a later load.
    if (cache.materialFlags == 1 && view->device) {
        if (!GrDevPrepareMaterial(view->device, material)) {
            LogWrite(LOG_ERROR, "Map: the device cannot draw the map chunks; the satellite picture stands in");
            cache.materialFlags = 0;
            GrMaterialClose(material);
            return LOAD_DONE;
        }
        cache.materialFlags = 2;
    }
    // The mesh is built at load time from the current explored map. That is why
    // GmMapChunksRefreshCoverage can skip chunks without a model: they pick up the change here.
    HGrGeoset mesh = CoverageGeoset(chunk->x, chunk->y);
    const HandleRec* geometry = HandleRecOf(mesh);
    chunk->model = mesh ? GrModelCreate(1, &geometry, &material, nullptr, nullptr) : nullptr;
    if (mesh)
        GrGeosetClose(mesh);
    GrMaterialClose(material);
    if (chunk->model) {
        // The vertices already carry the chunk's position on the map, so the model's transform is
        // set under an identity world matrix. The push and pop keep the caller's matrix intact.
        GrTransformPush(GR_TRANSFORM_WORLD);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrModelSetTransform(chunk->model, 0);
        GrTransformPop(GR_TRANSFORM_WORLD, 1);
    }
    // The picture stays in the texture; the file is no longer needed.
    CloseFile(chunk);
    return LOAD_DONE;
}

// Releases the file and model but does not touch the lists; callers unlink the chunk or clear the
// lists themselves. A file can still be open here if the chunk never finished loading.
void DestroyChunk(GmMapChunk* chunk) {
    CloseFile(chunk);
    if (chunk->model)
        GrModelClose(chunk->model);
    chunk->model = nullptr;
}

// The visible window's chunks inside the world, in row order.
template <class F>
void ForVisible(GmMapView* view, F f) {
    for (uint32_t r = 0; r < view->visibleRows; ++r) {
        // The sum is signed and 64 bits wide, so a window starting before the world yields
        // negative positions to skip, not wrapped ones. With a start of -1, three columns and a
        // world two chunks wide, columns 0 and 1 are visited.
        const int64_t y = int64_t(view->visibleChunkY) + r;
        if (y < 0 || y >= int64_t(view->record.chunkCY))
            continue;
        for (uint32_t c = 0; c < view->visibleCols; ++c) {
            const int64_t x = int64_t(view->visibleChunkX) + c;
            if (x < 0 || x >= int64_t(view->record.chunkCX))
                continue;
            f(uint32_t(x), uint32_t(y));
        }
    }
}

}  // namespace

void GmMapChunksInit(GmMapView* view) {
    GmMapChunkCache& cache = view->cache;
    cache.world = view->world;
    // 1 marks the device check as still to be done; LoadChunk settles it with the first material
    // it builds.
    cache.materialFlags = 1;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(GM_MAP_FILE_COVERAGE_RAMP, path);
    cache.coverage = GrTextureCreateFromFile(path, 0x10);
}

void GmMapChunksDestroy(GmMapView* view) {
    GmMapChunkCache& cache = view->cache;
    for (auto& [key, chunk] : cache.table)
        DestroyChunk(chunk.get());
    cache.table.clear();
    cache.loadList.clear();
    cache.fadeList.clear();
    if (cache.coverage)
        GrTextureClose(cache.coverage);
    cache.coverage = nullptr;
}

// Null means the chunk was never touched or has been evicted. A chunk that is found may still have
// no model, so callers test that separately. The pointer holds until the chunk is evicted or the
// cache destroyed.
GmMapChunk* GmMapChunksFind(GmMapView* view, uint32_t x, uint32_t y) {
    auto it = view->cache.table.find(Key(x, y));
    return it == view->cache.table.end() ? nullptr : it->second.get();
}

void GmMapChunksStep(GmMapView* view, float seconds) {
    GmMapChunkCache& cache = view->cache;
    for (size_t i = 0; i < cache.loadList.size(); ++i) {
        GmMapChunk* chunk = cache.loadList[i];
        // A chunk whose file is still pending is passed over, so one slow read does not hold up
        // those queued behind it. A failed decode also uses up the step.
        if (LoadChunk(view, chunk, false) == LOAD_NOT_READY)
            continue;
        cache.loadList.erase(cache.loadList.begin() + ptrdiff_t(i));
        chunk->inLoadList = false;
        if (chunk->model) {
            cache.fadeList.push_back(chunk);
            chunk->inFadeList = true;
        }
        break;  // at most one chunk a step
    }
    // A chunk added just above is aged in the same step. With steps of 0.1 s its fade runs 0.15,
    // 0.05, -0.05 and it leaves the list on the third. The index stays put after an erase because
    // the next chunk has moved into its place.
    for (size_t i = 0; i < cache.fadeList.size();) {
        GmMapChunk* chunk = cache.fadeList[i];
        chunk->fade -= seconds;
        if (chunk->fade <= 0) {
            chunk->inFadeList = false;
            cache.fadeList.erase(cache.fadeList.begin() + ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

void GmMapChunksTouch(GmMapView* view) {
    GmMapChunkCache& cache = view->cache;
    bool any = false;
    ForVisible(view, [&](uint32_t x, uint32_t y) {
        any = true;
        // Any known chunk is only stamped, even one whose picture is missing or broken, so a
        // failure is not tried again until the entry has been evicted.
        if (GmMapChunk* chunk = GmMapChunksFind(view, x, y)) {
            chunk->lastSeen = view->time;
            return;
        }
        if (cache.materialFlags == 0)
            return;
        auto owned = std::make_unique<GmMapChunk>();
        GmMapChunk* chunk = owned.get();
        chunk->x = x;
        chunk->y = y;
        chunk->fade = kFadeSeconds;
        chunk->lastSeen = view->time;
        // The entry is stored before the file is opened, so a chunk without a picture is
        // remembered and not looked up again on every call. The raw pointer stays good because
        // moving the unique_ptr does not move the chunk.
        cache.table.emplace(Key(x, y), std::move(owned));
        const char16_t* path = ConstWorldMapGetChunkFile(view->world, {x, y});
        if (path)
            chunk->file = FileOpen(path, FILE_OPEN_READ, nullptr);
        if (!chunk->file)
            return;
        // On the first pass the chunk is loaded on the spot with waiting on and its fade is
        // zeroed, so it shows at full alpha and enters neither list.
        if (view->firstPass) {
            LoadChunk(view, chunk, true);
            chunk->fade = 0;
        } else {
            cache.loadList.push_back(chunk);
            chunk->inLoadList = true;
        }
    });
    // The first window that shows any chunk ends the first pass (the view's
    // own update at construction has no window yet).
    if (any)
        view->firstPass = false;
}

// Counts the queued chunks whose file is ready to be decoded, without decoding any of them.
uint32_t GmMapChunksReadyCount(GmMapView* view) {
    uint32_t count = 0;
    for (GmMapChunk* chunk : view->cache.loadList)
        count += chunk->file && FileIsReady(chunk->file) ? 1 : 0;
    return count;
}

void GmMapChunksEvict(GmMapView* view) {
    GmMapChunkCache& cache = view->cache;
    for (auto it = cache.table.begin(); it != cache.table.end();) {
        GmMapChunk* chunk = it->second.get();
        // Age is measured from the last touch, so exactly ten seconds is already enough to evict.
        if (view->time - chunk->lastSeen < kEvictSeconds) {
            ++it;
            continue;
        }
        // The flags spare a search of lists the chunk is not in. Both unlinks must come before the
        // erase, which frees the chunk.
        if (chunk->inLoadList)
            Unlink(cache.loadList, chunk);
        if (chunk->inFadeList)
            Unlink(cache.fadeList, chunk);
        DestroyChunk(chunk);
        it = cache.table.erase(it);
    }
}

void GmMapChunksQueue(GmMapView* view, float baseAlpha, std::vector<HGrModel>* list,
                      std::vector<GmMapDrawEntry>* entries) {
    ForVisible(view, [&](uint32_t x, uint32_t y) {
        GmMapChunk* chunk = GmMapChunksFind(view, x, y);
        if (!chunk || !chunk->model)
            return;
        float alpha = baseAlpha;
        // The 4 is the inverse of kFadeSeconds and must change with it. A fade of 0.25 gives a
        // factor of 0 and 0.125 gives 0.5, which with a base alpha of 1 becomes 127 and the colour
        // 0x7FFFFFFF.
        if (chunk->fade > 0)
            alpha *= 1 - 4 * chunk->fade;
        const uint32_t argb = uint32_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f) << 24 | 0xFFFFFF;
        GmMapSetArgb(chunk->model, argb);
        list->push_back(chunk->model);
        entries->push_back({GM_MAP_LAYER_CHUNK, argb, x, y});
    });
}

// The range is in chunks, with x1 and y1 excluded. A cell's coverage also depends on its eight
// neighbours, so a change on a chunk's edge alters the adjoining chunk's mesh as well, and the
// range has to include it.
void GmMapChunksRefreshCoverage(GmMapView* view, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, view->record.chunkCX);
    y1 = std::min<int64_t>(y1, view->record.chunkCY);
    for (int64_t y = y0; y < y1; ++y)
        for (int64_t x = x0; x < x1; ++x) {
            GmMapChunk* chunk = GmMapChunksFind(view, uint32_t(x), uint32_t(y));
            if (!chunk || !chunk->model)
                continue;
            HGrGeoset mesh = CoverageGeoset(uint32_t(x), uint32_t(y));
            if (!mesh)
                continue;
            // Only the geometry is swapped, so picture and material stay. If the new mesh could
            // not be made, the chunk keeps its previous one.
            GrModelSetGeometry(chunk->model, 0, HandleRecOf(mesh));
            GrGeosetClose(mesh);
        }
}

void GmMapSatelliteUpdateAlpha(GmMapView* view, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    const uint32_t size = view->tileSize;
    const int64_t limitX = int64_t(view->record.satelliteCX) * size;
    const int64_t limitY = int64_t(view->record.satelliteCY) * size;
    GmMapExplored explored = GmMapViewExplored();
    // The bitmap must have one cell per 4 x 4 satellite block; a bitmap of
    // another width (the server's) leaves the satellite unexplored.
    if (explored.words && uint64_t(explored.width) * 4 != uint64_t(limitX)) {
        LOG_ONCE(LOG_ERROR, "Map: the explored map is %u cells wide, the satellite picture of world %u needs %u",
                 explored.width, view->world, uint32_t(limitX / 4));
        explored = {};
    }
    // Starts are rounded down to whole 4 x 4 blocks, for example 13 to 12, because DXT3 alpha can
    // only be replaced by the block.
    x0 = std::max<int64_t>(x0, 0) & ~int64_t(3);
    y0 = std::max<int64_t>(y0, 0) & ~int64_t(3);
    x1 = std::min(x1, limitX);
    y1 = std::min(y1, limitY);
    if (x0 >= x1 || y0 >= y1)
        return;
    for (uint32_t row = 0; row < view->record.satelliteCY; ++row)
        for (uint32_t col = 0; col < view->record.satelliteCX; ++col) {
            HGrTexture tile = view->satelliteTiles[size_t(row) * view->record.satelliteCX + col];
            const int64_t tx0 = int64_t(col) * size, ty0 = int64_t(row) * size;
            const int64_t tx1 = tx0 + size, ty1 = ty0 + size;
            int64_t ux0 = std::max(x0, tx0), uy0 = std::max(y0, ty0);
            const int64_t ux1 = std::min(x1, tx1), uy1 = std::min(y1, ty1);
            if (!tile || ux0 >= ux1 || uy0 >= uy1)
                continue;
            // Textures are powers of two: the patch grows to one (at most
            // the tile) and stays inside the tile, and so inside the picture.
            const int64_t width = std::min<int64_t>(std::bit_ceil(uint64_t(std::max<int64_t>(ux1 - ux0, 4))), size);
            const int64_t height = std::min<int64_t>(std::bit_ceil(uint64_t(std::max<int64_t>(uy1 - uy0, 4))), size);
            // With 256-texel tiles, a change from 244 to 256 is 12 wide and grows to 16, which
            // would end at 260, so the start moves back to 240. The extra blocks are recomputed
            // from the same explored map and come out right.
            if (ux0 + width > tx1)
                ux0 = tx1 - width;
            if (uy0 + height > ty1)
                uy0 = ty1 - height;
            const Coord2u dims = {uint32_t(width), uint32_t(height)};
            ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_DXT3, dims, 1, nullptr);
            auto* blocks = bits[0];
            // WriteBlocks fills only the alpha halves, so this gives the colour halves a defined
            // value. The blit below keeps the tile's own colours, so these zeros never reach the
            // picture.
            memset(blocks, 0, size_t(width / 4) * size_t(height / 4) * 16);
            GmMapCoverageWriteBlocks(explored, uint32_t(ux0), uint32_t(uy0), uint32_t(width), uint32_t(height),
                                     blocks);
            HGrTexture patch = GrTextureCreate(bits, GR_FORMAT_DXT3, dims, 1, 0x32);
            ImgMemFree(bits);
            if (!patch)
                continue;
            // The blocks were computed at picture-wide positions, but the blit wants tile
            // positions: in tile column 1 of size 256, ux0 = 260 reads from cell 65 and lands at x
            // = 4.
            GrTextureBltFull(tile, {uint32_t(ux0 - tx0), uint32_t(uy0 - ty0)}, patch, GR_BLT_PRESERVE_DEST_RGB);
            GrTextureClose(patch);
        }
}
