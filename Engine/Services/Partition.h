// The spatial partition: a uniform grid of square cells over a map
// rectangle. Items (props, omni lights, agent views, zone placements,
// environment effects) register by a bounding rectangle or circle; each cell
// lists the items that overlap it. Queries gather the cells under a
// rectangle, or the cells around a viewpoint that the map's visibility bits
// mark as seen, and then collect their items once each.
//
// The partition is intrusive: every item embeds a PartitionEntry, and the
// partition keeps one pooled tag per (item, cell) pair, linked both into
// the item's list and the cell's. A cell lists its items in the order they
// entered it. Cell coordinates are 16 bits wide, so grids up to 65,535
// cells a side work (a 128-chunk map with cells of 16 tiles has 256).
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"

#include <cstdint>
#include <memory>
#include <vector>

constexpr float MAP_TILE_SIZE = 96.0f;  // world units of one map tile
constexpr uint32_t MAP_VIS_TILES_PER_BIT_XY = 2;
constexpr uint32_t MAP_VIS_TILES_PER_BIT_XY_LOG2 = 1;
constexpr uint32_t MAP_VIS_MIP_LEVELS = 5;
constexpr uint32_t MAP_VIS_CHUNK_TILES = 32;
// The visibility arrays cover this many chunks a side around the viewer.
constexpr uint32_t MAP_VIS_CHUNKS_XY = 25;

struct PartitionTag;

// What an item embeds. `item` is what the partition's collects hand back.
struct PartitionEntry {
    void* item = nullptr;
    PartitionTag* head = nullptr;  // the item's tags
    PartitionTag* tail = nullptr;
    uint16_t range[4] = {};  // cells {x0, y0, x1, y1}, upper bounds exclusive; all 0 in none
    int32_t stamp[2] = {-1, -1};
};

struct PartitionTag {
    PartitionEntry* entry;
    uint16_t x, y;
    PartitionTag* itemPrev;
    PartitionTag* itemNext;
    PartitionTag* cellPrev;
    PartitionTag* cellNext;
};

struct PartitionCell {
    PartitionTag* head = nullptr;
    PartitionTag* tail = nullptr;
    MathRect rect = {};
    uint32_t flags = 0;  // the viewpoint gather's: bit 0 seen in array 0, bit 1 in array 1
};

struct PartitionRange {
    uint32_t x0, y0, x1, y1;
};

struct Partition {
    bool created = false;
    uint32_t dims[2] = {};
    float cellSize = 0;
    float invCellSize = 0;
    PartitionRange window = {};
    MathRect rect = {};
    std::vector<PartitionCell> cells;  // row-major, row 0 at the top (largest y)
    // The tag pool: blocks never move; freed tags wait on a list.
    std::vector<std::unique_ptr<PartitionTag[]>> tagBlocks;
    PartitionTag* freeTags = nullptr;
    uint32_t tagsInUse = 0;
    TArray<PartitionCell*> result{64};
    int32_t stamp = 0;
    // Set by the owner of a partition that serves viewpoint gathers.
    uint32_t viewRadius = 0;  // in cells
    uint32_t visLevel = 0;
};

void PartitionInit(Partition* partition);
// Lays cells of chunkTilesXy tiles (a power of two from 2 to 32) over rect,
// first removing every item when already created.
void PartitionCreate(Partition* partition, const MathRect& rect, uint32_t chunkTilesXy);
bool PartitionIsCreated(const Partition* partition);
// Removes every item (their entries are reset).
void PartitionClear(Partition* partition);
// Removes every item and frees the cells and the pool.
void PartitionDestroy(Partition* partition);
// Moves the item to the cells rect overlaps; a rect that misses the
// partition, meets it only along an edge or is not finite removes it.
void PartitionUpdateRect(Partition* partition, PartitionEntry* entry, const MathRect& rect);
void PartitionUpdateCircle(Partition* partition, PartitionEntry* entry, MathVec2 centre, float radius);
void PartitionRemove(Partition* partition, PartitionEntry* entry);
// The cells rect overlaps (clamped to the grid); all 0 when it misses.
PartitionRange PartitionGetCellRange(const Partition* partition, const MathRect& rect);
// The non-empty cells of the range (clamped to the window), row by row. An
// empty range leaves the previous result.
void PartitionGatherCells(Partition* partition, const PartitionRange& range);
// The non-empty cells within the view radius of the point whose bit is set
// in either visibility array (the level's rows of the 25 x 25 chunks around
// the point's chunk); sets each gathered cell's flags.
void PartitionGatherVisible(Partition* partition, MathVec2 point, const uint32_t* visBits0,
                            const uint32_t* visBits1);
// Appends the items of the gathered cells, each once (stamp slot 0 or 1).
void PartitionCollectItems(Partition* partition, TArray<void*>* out, uint32_t stampSlot = 0);

// Bits per row of a visibility level's arrays, and words per row.
uint32_t PartitionVisBitsPerRow(uint32_t level);
uint32_t PartitionVisWordsPerRow(uint32_t level);
