// The map's spatial partition: a grid of square cells laid over a rectangle
// of the world, each holding the items that overlap it. Items are tagged in
// every cell their square footprint covers; a query selects the cells under
// a rectangle and collects their items once each (a stamp per item replaces
// a set). Light zones keep their attenuated omni lights here; the map and
// the agent view use it for their own items.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>
#include <vector>

// The part of an item the partition keeps: the cells it is tagged in.
struct PartitionItem {
    void* owner = nullptr;       // what the item stands for
    std::vector<uint32_t> cells;  // cell indices it is tagged in
    MathRectI cellRect = {-1, -1, -1, -1};
    uint32_t stamp = UINT32_MAX;  // the collect pass that last took it
};

struct Partition {
    bool created = false;
    MathRect rect = {0, 0, 0, 0};
    float cellSize = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    std::vector<std::vector<PartitionItem*>> cells;
    std::vector<uint32_t> selected;  // non-empty cells of the last selection
    uint32_t stamp = 0;
};

constexpr float MAP_TILE_SIZE = 96.0f;  // world units of one map tile

void PartitionInit(Partition* partition);
// Clears the partition if it was set up, then lays cells of chunkTiles x 96
// units over the rect. chunkTiles is a power of two from 2 to 32.
void PartitionSetup(Partition* partition, const MathRect& rect, uint32_t chunkTiles);
// Removes every item from every cell.
void PartitionClear(Partition* partition);
// Clears and frees the cells; the partition is as after PartitionInit.
void PartitionDestroy(Partition* partition);
// Inserts or moves an item so that it is tagged in every cell the square
// centre +- radius overlaps (none outside the partition).
void PartitionUpdateCircle(Partition* partition, PartitionItem* item, float x, float y, float radius);
void PartitionRemove(Partition* partition, PartitionItem* item);
// The clamped cell rectangle {x0, y0, x1, y1} (x1, y1 exclusive) that
// covers the world rect; all zeros when the rect misses the partition.
void PartitionRectToCells(const Partition* partition, MathRectI* cells, const MathRect& world);
// Makes the non-empty cells of the cell rect the current selection.
void PartitionSelectCells(Partition* partition, const MathRectI& cells);
// Appends the items of the selected cells, each once.
void PartitionCollect(Partition* partition, std::vector<PartitionItem*>* out);
