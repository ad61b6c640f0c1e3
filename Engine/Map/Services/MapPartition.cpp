// The spatial partition (see MapPartition.h).
#include "Engine/Map/Services/MapPartition.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps a two-way link between items and grid cells: a cell lists its items and an item lists its
// cell indices, so it can be moved or removed without searching the grid. Setup has to come before
// updating and selecting. A query takes two steps, PartitionSelectCells and then PartitionCollect,
// with the chosen cells held in the partition between them. Cells hold plain item pointers, so an
// item must be removed, or the partition cleared, before the item goes away.
constexpr uint32_t kMinChunkTiles = 2;
constexpr uint32_t kMaxChunkTiles = 64;  // exclusive

void Untag(Partition* p, PartitionItem* item) {
    for (uint32_t cell : item->cells) {
        std::vector<PartitionItem*>& list = p->cells[cell];
        auto at = std::find(list.begin(), list.end(), item);
        // The last entry fills the gap, so the order inside a cell changes.
        if (at != list.end()) {
            *at = list.back();
            list.pop_back();
        }
    }
    item->cells.clear();
    item->cellRect = {-1, -1, -1, -1};
}

}  // namespace

void PartitionInit(Partition* partition) {
    *partition = Partition{};
}

void PartitionSetup(Partition* p, const MathRect& rect, uint32_t chunkTiles) {
    ASSERTMSG(MathIsPow2(chunkTiles), "MathIsPow2(chunkTilesXy)");
    ASSERTMSG(chunkTiles >= kMinChunkTiles, "chunkTilesXy >= MAP_VIS_TILES_PER_BIT_XY");
    ASSERTMSG(chunkTiles < kMaxChunkTiles,
              "chunkTilesXy < (1 << (MAP_VIS_TILES_PER_BIT_XY_LOG2 + MAP_VIS_MIP_LEVELS))");
    if (p->created)
        PartitionClear(p);
    p->rect = rect;
    p->cellSize = float(chunkTiles) * MAP_TILE_SIZE;
    // Rounded up so the grid covers the whole rect: a width of 1000 with cells of 384 gives 3
    // columns, the last reaching past the edge.
    p->columns = std::max(1, int32_t(std::ceil((rect.x1 - rect.x0) / p->cellSize)));
    p->rows = std::max(1, int32_t(std::ceil((rect.y1 - rect.y0) / p->cellSize)));
    p->cells.assign(size_t(p->columns) * p->rows, {});
    p->selected.clear();
    p->created = true;
}

void PartitionClear(Partition* p) {
    for (std::vector<PartitionItem*>& list : p->cells) {
        for (PartitionItem* item : list) {
            item->cells.clear();
            item->cellRect = {-1, -1, -1, -1};
        }
        list.clear();
    }
    p->selected.clear();
}

void PartitionDestroy(Partition* p) {
    // Clearing first resets the items, which would otherwise keep indices into cells that are
    // gone.
    PartitionClear(p);
    PartitionInit(p);
}

void PartitionRectToCells(const Partition* p, MathRectI* out, const MathRect& w) {
    *out = {0, 0, 0, 0};
    // Written as a negated test so that a NaN coordinate also gives the all-zero rectangle.
    if (!p->created || !(w.x1 >= p->rect.x0 && w.x0 <= p->rect.x1 && w.y1 >= p->rect.y0 && w.y0 <= p->rect.y1))
        return;
    auto cell = [&](float v, float origin, int32_t limit) {
        const float c = std::floor((v - origin) / p->cellSize);
        // Clamped while still a float, so a far-off coordinate cannot overflow the cast.
        return int32_t(std::clamp(c, 0.0f, float(limit - 1)));
    };
    *out = {cell(w.x0, p->rect.x0, p->columns), cell(w.y0, p->rect.y0, p->rows),
            cell(w.x1, p->rect.x0, p->columns) + 1, cell(w.y1, p->rect.y0, p->rows) + 1};
}

void PartitionUpdateCircle(Partition* p, PartitionItem* item, float x, float y, float radius) {
    ASSERTMSG(p->created, "m_created");
    MathRectI r;
    PartitionRectToCells(p, &r, {x - radius, y - radius, x + radius, y + radius});
    // With cells of 384, an item of radius 10 moving from x 100 to 200 stays in column 0, so
    // nothing is retagged.
    if (r.x0 == item->cellRect.x0 && r.y0 == item->cellRect.y0 && r.x1 == item->cellRect.x1 &&
        r.y1 == item->cellRect.y1 && !item->cells.empty())
        return;
    // Untag also resets cellRect, so the new rectangle is stored after it.
    Untag(p, item);
    item->cellRect = r;
    for (int32_t cy = r.y0; cy < r.y1; ++cy) {
        for (int32_t cx = r.x0; cx < r.x1; ++cx) {
            const uint32_t cell = uint32_t(cy * p->columns + cx);
            p->cells[cell].push_back(item);
            item->cells.push_back(cell);
        }
    }
}

void PartitionRemove(Partition* p, PartitionItem* item) {
    if (item->cells.empty())
        return;
    Untag(p, item);
}

void PartitionSelectCells(Partition* p, const MathRectI& r) {
    ASSERTMSG(p->created, "m_created");
    p->selected.clear();
    const int32_t x0 = std::max(r.x0, 0), y0 = std::max(r.y0, 0);
    const int32_t x1 = std::min(r.x1, p->columns), y1 = std::min(r.y1, p->rows);
    for (int32_t cy = y0; cy < y1; ++cy)
        for (int32_t cx = x0; cx < x1; ++cx) {
            const uint32_t cell = uint32_t(cy * p->columns + cx);
            // Emptiness is judged now; an item that enters a skipped cell before PartitionCollect
            // is missed.
            if (!p->cells[cell].empty())
                p->selected.push_back(cell);
        }
}

void PartitionCollect(Partition* p, std::vector<PartitionItem*>* out) {
    ++p->stamp;
    for (uint32_t cell : p->selected) {
        for (PartitionItem* item : p->cells[cell]) {
            // An item in two selected cells gets the new stamp at the first and is skipped at the
            // second.
            if (item->stamp == p->stamp)
                continue;
            item->stamp = p->stamp;
            out->push_back(item);
        }
    }
}
