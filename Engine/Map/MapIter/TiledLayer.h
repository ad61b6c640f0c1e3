// Tiled layers: two-dimensional grids of 1-byte or 4-byte elements kept in
// tiles of 32 x 32, so that one terrain chunk's samples lie together and a
// rectangle is walked with a pointer increment inside each tile row. A
// layer of W x H samples (multiples of 32) also holds the column x = W and
// the row y = H; those extra elements live in shared tiles: the extra
// column of 32 tile rows shares one tile (each tile row uses one of its
// columns) and the extra row, corner included, is stored contiguously.
//
// The terrain keeps its heights, tile ids and light intensity in them; the
// terrain queries and the map's zone and cloud code read them through the
// iterator. Game thread only.
#pragma once

#include "Base/Rtl/Assert.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

constexpr uint32_t TILED_SIZE = 32;
constexpr uint32_t TILED_SIZE_LOG2 = 5;

template <class T>
struct TiledLayer {
    uint32_t dimsX = 0, dimsY = 0;
    uint32_t tilesX = 0, tilesY = 0;  // dims / 32 + 1 each
    std::vector<T*> tiles;            // tilesX x tilesY slots, row-major
    std::unique_ptr<T[]> storage;
    size_t storageCount = 0;          // elements in storage

    // Element (x, y) for 0 <= x <= dimsX, 0 <= y <= dimsY.
    T* At(uint32_t x, uint32_t y) const {
        return tiles[(y >> TILED_SIZE_LOG2) * tilesX + (x >> TILED_SIZE_LOG2)] +
               ((y & (TILED_SIZE - 1)) << TILED_SIZE_LOG2) + (x & (TILED_SIZE - 1));
    }
    // The first element of the full tile (tx, ty), tx < dims / 32.
    T* Tile(uint32_t tx, uint32_t ty) const { return tiles[ty * tilesX + tx]; }
};

using TiledLayer8 = TiledLayer<uint8_t>;
using TiledLayer32 = TiledLayer<float>;

// Builds the layer for dims (multiples of 32). The full tiles are left as
// allocated; the extra column and row are zero.
template <class T>
void TiledLayerInit(TiledLayer<T>* layer, uint32_t dimsX, uint32_t dimsY);
template <class T>
void TiledLayerFree(TiledLayer<T>* layer);
// Every element of the full tiles (not the extra column and row) set to v.
template <class T>
void TiledLayerFillTiles(TiledLayer<T>* layer, T v);

// A row-major walk over the rectangle [x0, x1) x [y0, y1) of a layer.
template <class T>
struct TiledIter {
    const TiledLayer<T>* layer = nullptr;
    uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    uint32_t x = 0, y = 0;  // position of the current run's first element
    uint32_t slot = 0;      // tile slot of the current run
    uint32_t runLength = 0;
    T* cur = nullptr;      // current element
    T* runEnd = nullptr;   // last element of the current run

    // Column and row of the current element.
    uint32_t CurX() const { return x + uint32_t(cur - (runEnd + 1 - runLength)); }
    uint32_t CurY() const { return y; }
};

// Sets the rectangle (x1 <= dimsX + 1, y1 <= dimsY + 1) and begins at its
// top-left corner.
template <class T>
void TiledIterInit(TiledIter<T>* iter, const TiledLayer<T>* layer, uint32_t x0, uint32_t y0, uint32_t x1,
                   uint32_t y1);
// Positions the iterator at (x, y); a position whose tile slot lies outside
// the table falls back to (0, 0).
template <class T>
void TiledIterBegin(TiledIter<T>* iter, uint32_t x, uint32_t y);
// One element on, row-major over the rectangle.
template <class T>
void TiledIterNext(TiledIter<T>* iter);
// n elements on.
template <class T>
void TiledIterSkip(TiledIter<T>* iter, uint32_t n);
// The element in the row above the current one (the current row is not 0).
template <class T>
T* TiledIterUp(const TiledIter<T>* iter);
// The element to the left of the current one (the current column is not 0).
template <class T>
T* TiledIterLeft(const TiledIter<T>* iter);
