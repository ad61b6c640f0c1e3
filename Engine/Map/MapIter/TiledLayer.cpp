// Tiled layers and their row-major iterator.
#include "Engine/Map/MapIter/TiledLayer.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps a grid of dimsX + 1 by dimsY + 1 elements in square tiles of one allocation and walks
// rectangles of it row by row. Full tiles come first; the extra column and row are packed behind
// them, placed so that the in-tile offset (line times TILED_SIZE plus column) holds for them too.
// The iterator moves in runs that end at a tile's edge or at x1. It holds raw pointers into the
// layer, so freeing or initialising the layer again invalidates it.
constexpr uint32_t kTileElems = TILED_SIZE * TILED_SIZE;

uint32_t CeilDiv(uint32_t a, uint32_t b) {
    return (a + b - 1) / b;
}

}  // namespace

template <class T>
void TiledLayerInit(TiledLayer<T>* layer, uint32_t dimsX, uint32_t dimsY) {
    ASSERT(dimsX % TILED_SIZE == 0 && dimsY % TILED_SIZE == 0);
    const uint32_t fullX = dimsX / TILED_SIZE, fullY = dimsY / TILED_SIZE;
    layer->dimsX = dimsX;
    layer->dimsY = dimsY;
    layer->tilesX = fullX + 1;
    layer->tilesY = fullY + 1;
    // The extra column of every 32 tile rows shares one tile; the extra row
    // needs room for tilesX slots of 32 elements, which is one tile more than
    // fullX / 32 rounded up exactly when fullX is a multiple of 32.
    const uint32_t columnTiles = CeilDiv(fullY, TILED_SIZE);
    // With fullX = 32 the row needs 33 slots and gets 1 + 1 tiles; with fullX = 33 its 34 slots
    // fit the two tiles of the rounding.
    const uint32_t rowTiles = CeilDiv(fullX, TILED_SIZE) + (dimsX % (TILED_SIZE * TILED_SIZE) == 0 ? 1 : 0);
    const size_t fullElems = size_t(fullX) * fullY * kTileElems;
    const size_t extraElems = size_t(columnTiles + rowTiles) * kTileElems;
    layer->storageCount = fullElems + extraElems;
    layer->storage.reset(new T[layer->storageCount]);
    T* base = layer->storage.get();
    // Only the extra column and row start at zero; the full tiles are indeterminate until written.
    std::memset(base + fullElems, 0, extraElems * sizeof(T));
    layer->tiles.assign(size_t(layer->tilesX) * layer->tilesY, nullptr);
    for (uint32_t ty = 0; ty < fullY; ++ty)
        for (uint32_t tx = 0; tx < fullX; ++tx)
            layer->tiles[size_t(ty) * layer->tilesX + tx] = base + (size_t(ty) * fullX + tx) * kTileElems;
    T* column = base + fullElems;
    // Tile rows sharing a tile take one column of it each: tile row 33 starts at element 1 of the
    // second tile. Only in-tile column 0 is valid here, as column 1 belongs to another tile row.
    for (uint32_t ty = 0; ty < fullY; ++ty)
        layer->tiles[size_t(ty) * layer->tilesX + fullX] = column + (ty / TILED_SIZE) * kTileElems + ty % TILED_SIZE;
    // The extra row owns the corner slot (fullX, fullY).
    T* row = column + size_t(columnTiles) * kTileElems;
    for (uint32_t tx = 0; tx <= fullX; ++tx)
        layer->tiles[size_t(fullY) * layer->tilesX + tx] = row + size_t(tx) * TILED_SIZE;
}

template <class T>
void TiledLayerFree(TiledLayer<T>* layer) {
    layer->storage.reset();
    layer->storageCount = 0;
    layer->tiles.clear();
    layer->tiles.shrink_to_fit();
    layer->dimsX = layer->dimsY = layer->tilesX = layer->tilesY = 0;
}

template <class T>
void TiledLayerFillTiles(TiledLayer<T>* layer, T v) {
    // The full tiles lie first in storage; the extra column and row keep their values.
    const size_t fullElems = size_t(layer->dimsX) * layer->dimsY;
    std::fill(layer->storage.get(), layer->storage.get() + fullElems, v);
}

template <class T>
void TiledIterInit(TiledIter<T>* iter, const TiledLayer<T>* layer, uint32_t x0, uint32_t y0, uint32_t x1,
                   uint32_t y1) {
    // The ends are exclusive, so dimsX + 1 takes in the extra column. Stepping does not stop at
    // y1: the caller must end the walk.
    ASSERT(x1 <= layer->dimsX + 1 && y1 <= layer->dimsY + 1);
    ASSERT(x0 <= x1 && y0 <= y1);
    iter->layer = layer;
    iter->x0 = x0;
    iter->y0 = y0;
    iter->x1 = x1;
    iter->y1 = y1;
    TiledIterBegin(iter, x0, y0);
}

template <class T>
void TiledIterBegin(TiledIter<T>* iter, uint32_t x, uint32_t y) {
    const TiledLayer<T>* layer = iter->layer;
    size_t slot = size_t(y >> TILED_SIZE_LOG2) * layer->tilesX + (x >> TILED_SIZE_LOG2);
    // The column needs its own check: with tilesX = 3, column 3 of tile row 0 would pass as slot
    // 3, the start of the next tile row.
    if ((x >> TILED_SIZE_LOG2) >= layer->tilesX || slot >= layer->tiles.size()) {
        x = y = 0;
        slot = 0;
    }
    const uint32_t inTile = x & (TILED_SIZE - 1);
    iter->x = x;
    iter->y = y;
    iter->slot = uint32_t(slot);
    // From x = 30 to x1 = 70 the runs are 2, 32 and 6 long. The floor of 1 keeps the inclusive
    // runEnd from falling before cur when the range is empty.
    iter->runLength = std::min(iter->x1 > x ? iter->x1 - x : 1u, TILED_SIZE - inTile);
    iter->cur = layer->tiles[slot] + ((y & (TILED_SIZE - 1)) << TILED_SIZE_LOG2) + inTile;
    iter->runEnd = iter->cur + iter->runLength - 1;
}

template <class T>
void TiledIterNext(TiledIter<T>* iter) {
    if (iter->cur != iter->runEnd) {
        ++iter->cur;
        return;
    }
    // iter->x is the run's start, not the current position, so the run length leads to the next
    // run.
    const uint32_t x = iter->x + iter->runLength;
    if (x < iter->x1) {
        const uint32_t slot = iter->slot + 1;
        iter->x = x;
        iter->slot = slot;
        iter->runLength = std::min(iter->x1 - x, TILED_SIZE);
        iter->cur = iter->layer->tiles[slot] + ((iter->y & (TILED_SIZE - 1)) << TILED_SIZE_LOG2);
        iter->runEnd = iter->cur + iter->runLength - 1;
        return;
    }
    TiledIterBegin(iter, iter->x0, iter->y + 1);
}

template <class T>
void TiledIterSkip(TiledIter<T>* iter, uint32_t n) {
    // Whole runs first, then the remainder inside the run that holds it.
    for (;;) {
        // Skipping 5 from x = 30 with one element left uses 2 to reach 32, then adds the remaining
        // 3 for 35.
        const uint32_t left = uint32_t(iter->runEnd - iter->cur);
        if (n <= left)
            break;
        n -= left + 1;
        iter->cur = iter->runEnd;
        TiledIterNext(iter);
    }
    iter->cur += n;
}

template <class T>
T* TiledIterUp(const TiledIter<T>* iter) {
    const TiledLayer<T>* layer = iter->layer;
    if (iter->y & (TILED_SIZE - 1))
        return iter->cur - TILED_SIZE;
    ASSERT(iter->slot >= layer->tilesX);
    return layer->tiles[iter->slot - layer->tilesX] + (TILED_SIZE - 1) * TILED_SIZE + (iter->CurX() & (TILED_SIZE - 1));
}

template <class T>
T* TiledIterLeft(const TiledIter<T>* iter) {
    const TiledLayer<T>* layer = iter->layer;
    const uint32_t x = iter->CurX();
    if (x & (TILED_SIZE - 1))
        return iter->cur - 1;
    // Only the layer's edge is checked, so at x0 the result lies outside the iterator's rectangle.
    ASSERT(x > 0);
    return layer->tiles[iter->slot - 1] + ((iter->y & (TILED_SIZE - 1)) << TILED_SIZE_LOG2) + (TILED_SIZE - 1);
}

// The templates are defined in this unit, so a further element type needs its own line below.
#define HM_TILED_INSTANTIATE(T)                                                                        \
    template void TiledLayerInit<T>(TiledLayer<T>*, uint32_t, uint32_t);                                \
    template void TiledLayerFree<T>(TiledLayer<T>*);                                                   \
    template void TiledLayerFillTiles<T>(TiledLayer<T>*, T);                                           \
    template void TiledIterInit<T>(TiledIter<T>*, const TiledLayer<T>*, uint32_t, uint32_t, uint32_t, \
                                   uint32_t);                                                          \
    template void TiledIterBegin<T>(TiledIter<T>*, uint32_t, uint32_t);                                 \
    template void TiledIterNext<T>(TiledIter<T>*);                                                     \
    template void TiledIterSkip<T>(TiledIter<T>*, uint32_t);                                           \
    template T* TiledIterUp<T>(const TiledIter<T>*);                                                   \
    template T* TiledIterLeft<T>(const TiledIter<T>*);

HM_TILED_INSTANTIATE(uint8_t)
HM_TILED_INSTANTIATE(float)
