// The spatial partition (see Partition.h).
#include "Engine/Services/Partition.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>
#include <cmath>

namespace {

// Registers items in the grid cells they overlap, then finds them again by cell range or
// viewpoint. An update turns a world rectangle into a cell range and adds or drops pooled tags;
// each tag in use sits in two doubly linked lists, its item's and its cell's. A query takes two
// steps: a gather puts cell pointers in p->result, then PartitionCollectItems walks the tags of
// those cells. The steps share that list, so a collect reads whatever the latest gather left
// there.
constexpr uint32_t kTagBlock = 256;
constexpr uint32_t kMaxCells = 0xFFFF;  // cell coordinates are 16 bits

bool RangeEmpty(const uint16_t r[4]) {
    return r[2] <= r[0] || r[3] <= r[1];
}

bool Inside(const uint16_t r[4], uint32_t x, uint32_t y) {
    return x >= r[0] && x < r[2] && y >= r[1] && y < r[3];
}

// Tags never move once their block exists, so the raw pointers in both lists stay valid as the
// pool grows. The free list borrows itemNext as its link, and AddTag overwrites every field of a
// recycled tag.
PartitionTag* AllocTag(Partition* p) {
    if (!p->freeTags) {
        p->tagBlocks.push_back(std::make_unique<PartitionTag[]>(kTagBlock));
        PartitionTag* block = p->tagBlocks.back().get();
        for (uint32_t i = 0; i < kTagBlock; ++i) {
            block[i].itemNext = p->freeTags;
            p->freeTags = &block[i];
        }
    }
    PartitionTag* tag = p->freeTags;
    p->freeTags = tag->itemNext;
    ++p->tagsInUse;
    return tag;
}

void FreeTag(Partition* p, PartitionTag* tag) {
    tag->entry = nullptr;
    tag->itemNext = p->freeTags;
    p->freeTags = tag;
    --p->tagsInUse;
}

PartitionCell& CellAt(Partition* p, uint32_t x, uint32_t y) {
    ASSERT(x < p->dims[0] && y < p->dims[1]);
    return p->cells[size_t(y) * p->dims[0] + x];
}

void AddTag(Partition* p, PartitionEntry* e, uint32_t x, uint32_t y) {
    PartitionTag* tag = AllocTag(p);
    tag->entry = e;
    tag->x = uint16_t(x);
    tag->y = uint16_t(y);
    tag->itemNext = nullptr;
    tag->itemPrev = e->tail;
    if (e->tail)
        e->tail->itemNext = tag;
    else
        e->head = tag;
    e->tail = tag;
    PartitionCell& cell = CellAt(p, x, y);
    tag->cellNext = nullptr;
    tag->cellPrev = cell.tail;
    if (cell.tail)
        cell.tail->cellNext = tag;
    else
        cell.head = tag;
    cell.tail = tag;
}

// Where the tag has no neighbour, the list's own head or tail is patched instead. FreeTag comes
// last because it reuses itemNext, so a caller walking the item's list must read the next tag
// before calling this.
void UnlinkTag(Partition* p, PartitionTag* tag) {
    PartitionEntry* e = tag->entry;
    (tag->itemPrev ? tag->itemPrev->itemNext : e->head) = tag->itemNext;
    (tag->itemNext ? tag->itemNext->itemPrev : e->tail) = tag->itemPrev;
    PartitionCell& cell = CellAt(p, tag->x, tag->y);
    (tag->cellPrev ? tag->cellPrev->cellNext : cell.head) = tag->cellNext;
    (tag->cellNext ? tag->cellNext->cellPrev : cell.tail) = tag->cellPrev;
    FreeTag(p, tag);
}

void ResetEntry(PartitionEntry* e) {
    std::fill(std::begin(e->range), std::end(e->range), uint16_t(0));
    e->stamp[0] = e->stamp[1] = -1;
}

// The negated test sends NaN to 0 as well. The limit is checked before the cast because converting
// a float too large for uint32_t is undefined.
uint32_t ToCell(float v, uint32_t limit) {
    if (!(v > 0))
        return 0;
    return v >= float(limit) ? limit : uint32_t(v);
}

}  // namespace

void PartitionInit(Partition* partition) {
    *partition = Partition{};
}

bool PartitionIsCreated(const Partition* partition) {
    return partition->created;
}

void PartitionCreate(Partition* p, const MathRect& rect, uint32_t chunkTilesXy) {
    ASSERTMSG(MathIsPow2(chunkTilesXy), "MathIsPow2(chunkTilesXy)");
    ASSERTMSG(chunkTilesXy >= MAP_VIS_TILES_PER_BIT_XY, "chunkTilesXy >= MAP_VIS_TILES_PER_BIT_XY");
    // The limit works out to 1 << 6 = 64, exclusive, so 32 tiles is the largest cell, matching one
    // bit of visibility level 4.
    ASSERTMSG(chunkTilesXy < (1u << (MAP_VIS_TILES_PER_BIT_XY_LOG2 + MAP_VIS_MIP_LEVELS)),
              "chunkTilesXy < (1 << (MAP_VIS_TILES_PER_BIT_XY_LOG2 + MAP_VIS_MIP_LEVELS))");
    // Has to run while dims and cells still describe the old grid, because UnlinkTag finds a tag's
    // cell through them.
    if (p->created)
        PartitionClear(p);
    p->created = true;
    p->rect = rect;
    p->cellSize = float(chunkTilesXy) * MAP_TILE_SIZE;
    p->invCellSize = 1.0f / p->cellSize;
    const float dx = std::round((rect.x1 - rect.x0) / p->cellSize);
    const float dy = std::round((rect.y1 - rect.y0) / p->cellSize);
    ASSERTMSG(dx >= 0 && dx <= float(kMaxCells), "m_dims.x < 65536");
    ASSERTMSG(dy >= 0 && dy <= float(kMaxCells), "m_dims.y < 65536");
    p->dims[0] = uint32_t(dx);
    p->dims[1] = uint32_t(dy);
    p->window = {0, 0, p->dims[0], p->dims[1]};
    p->cells.assign(size_t(p->dims[0]) * p->dims[1], PartitionCell{});
    for (uint32_t r = 0; r < p->dims[1]; ++r)
        for (uint32_t c = 0; c < p->dims[0]; ++c) {
            const float y1 = rect.y1 - float(r) * p->cellSize;
            p->cells[size_t(r) * p->dims[0] + c].rect = {rect.x0 + float(c) * p->cellSize, y1 - p->cellSize,
                                                         rect.x0 + float(c + 1) * p->cellSize, y1};
        }
    p->result.Clear();
}

// Writes to the entry of each registered item, so those items must still be alive here, and
// likewise in PartitionDestroy or a repeated PartitionCreate. An item in several cells is simply
// reset once per tag.
void PartitionClear(Partition* p) {
    for (PartitionCell& cell : p->cells) {
        while (cell.head) {
            PartitionEntry* e = cell.head->entry;
            ResetEntry(e);
            UnlinkTag(p, cell.head);
        }
    }
    p->result.Clear();
}

void PartitionDestroy(Partition* p) {
    PartitionClear(p);
    p->result.Clear();
    p->cells.clear();
    p->cells.shrink_to_fit();
    p->tagBlocks.clear();
    p->freeTags = nullptr;
    p->created = false;
}

PartitionRange PartitionGetCellRange(const Partition* p, const MathRect& rect) {
    // The caller's bound goes first in each max and min: a comparison with NaN is false and
    // returns the first argument, so NaN survives to be rejected below. An infinite outer bound is
    // merely cut to the partition's edge.
    const MathRect r = {std::max(rect.x0, p->rect.x0), std::max(rect.y0, p->rect.y0), std::min(rect.x1, p->rect.x1),
                        std::min(rect.y1, p->rect.y1)};
    if (!(r.x1 > r.x0) || !(r.y1 > r.y0) || !std::isfinite(r.x0) || !std::isfinite(r.y0) || !std::isfinite(r.x1) ||
        !std::isfinite(r.y1))
        return {0, 0, 0, 0};
    // Rows count down from the top, so y1 gives the first row. On a map 1536 units high with
    // 384-unit cells, y 400 to 1100 gives floor(436 / 384) = 1 and ceil(1136 / 384) = 3: rows 1
    // and 2.
    const float inv = p->invCellSize;
    // Ceilings can pass the last cell of a grid that is not a whole number
    // of cells: every bound is clamped to the dimensions.
    return {ToCell(std::floor((r.x0 - p->rect.x0) * inv), p->dims[0]),
            ToCell(std::floor((p->rect.y1 - r.y1) * inv), p->dims[1]),
            ToCell(std::ceil((r.x1 - p->rect.x0) * inv), p->dims[0]),
            ToCell(std::ceil((p->rect.y1 - r.y0) * inv), p->dims[1])};
}

void PartitionRemove(Partition* p, PartitionEntry* e) {
    ASSERTMSG(p->created, "m_created");
    ResetEntry(e);
    while (e->head)
        UnlinkTag(p, e->head);
}

void PartitionUpdateRect(Partition* p, PartitionEntry* e, const MathRect& rect) {
    ASSERTMSG(p->created, "m_created");
    const PartitionRange range = PartitionGetCellRange(p, rect);
    const uint16_t next[4] = {uint16_t(range.x0), uint16_t(range.y0), uint16_t(range.x1), uint16_t(range.y1)};
    if (RangeEmpty(next)) {
        PartitionRemove(p, e);
        return;
    }
    if (std::equal(std::begin(next), std::end(next), std::begin(e->range)))
        return;
    const bool hadCells = !RangeEmpty(e->range);
    // Tags of the cells both ranges share stay; the others go (at most two
    // strips), and the new range's cells outside the old one get tags.
    for (PartitionTag* tag = e->head; tag;) {
        PartitionTag* following = tag->itemNext;
        if (!Inside(next, tag->x, tag->y))
            UnlinkTag(p, tag);
        tag = following;
    }
    // Moving from {1, 1, 3, 3} to {2, 1, 4, 3} adds just (3, 1) and (3, 2). The test needs the old
    // range, so e->range is replaced after the loop.
    for (uint32_t y = next[1]; y < next[3]; ++y)
        for (uint32_t x = next[0]; x < next[2]; ++x)
            if (!hadCells || !Inside(e->range, x, y))
                AddTag(p, e, x, y);
    std::copy(std::begin(next), std::end(next), std::begin(e->range));
}

void PartitionUpdateCircle(Partition* p, PartitionEntry* e, MathVec2 c, float radius) {
    PartitionUpdateRect(p, e, {c.x - radius, c.y - radius, c.x + radius, c.y + radius});
}

void PartitionGatherCells(Partition* p, const PartitionRange& range) {
    ASSERTMSG(p->created, "m_created");
    const uint32_t x0 = std::max(range.x0, p->window.x0), x1 = std::min(range.x1, p->window.x1);
    const uint32_t y0 = std::max(range.y0, p->window.y0), y1 = std::min(range.y1, p->window.y1);
    if (x1 <= x0 || y1 <= y0)
        return;
    p->result.Clear();
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x) {
            PartitionCell& cell = CellAt(p, x, y);
            if (cell.head)
                p->result.Add(&cell);
        }
}

uint32_t PartitionVisBitsPerRow(uint32_t level) {
    return (MAP_VIS_CHUNKS_XY * (MAP_VIS_CHUNK_TILES / MAP_VIS_TILES_PER_BIT_XY)) >> level;
}

uint32_t PartitionVisWordsPerRow(uint32_t level) {
    return (PartitionVisBitsPerRow(level) + 31) >> 5;
}

void PartitionGatherVisible(Partition* p, MathVec2 point, const uint32_t* visBits0, const uint32_t* visBits1) {
    ASSERTMSG(p->created, "this->IsCreated()");
    p->result.Clear();
    if (!p->dims[0] || !p->dims[1])
        return;
    const uint32_t level = p->visLevel;
    ASSERT(level < MAP_VIS_MIP_LEVELS);
    const float px = std::clamp(point.x, p->rect.x0, p->rect.x1 - 1.0f);
    const float py = std::clamp(point.y, p->rect.y0, p->rect.y1 - 1.0f);
    const uint32_t tx = std::isfinite(px) ? uint32_t(std::max(0.0f, std::floor((px - p->rect.x0) / MAP_TILE_SIZE))) : 0;
    const uint32_t ty = std::isfinite(py) ? uint32_t(std::max(0.0f, std::floor((p->rect.y1 - py) / MAP_TILE_SIZE))) : 0;
    // One bit covers 2 << level tiles, hence the shift by level + 1. The result is a cell index
    // only when the grid was created with that cell size, such as 16 tiles for visLevel 3. The min
    // pulls back a point on the bottom edge, which computes one row too many.
    const uint32_t cx = std::min(tx >> (level + 1), p->dims[0] - 1);
    const uint32_t cy = std::min(ty >> (level + 1), p->dims[1] - 1);
    const int64_t chunkX = tx / MAP_VIS_CHUNK_TILES, chunkY = ty / MAP_VIS_CHUNK_TILES;
    const uint32_t d = p->viewRadius;
    // The span includes cx - d but not cx + d: radius 1 around cell 4 takes cells 3 and 4, and
    // radius 0 takes none. Comparing before subtracting avoids unsigned wraparound.
    const uint32_t x0 = std::max(cx > d ? cx - d : 0, p->window.x0);
    const uint32_t y0 = std::max(cy > d ? cy - d : 0, p->window.y0);
    const uint32_t x1 = std::min({p->dims[0], cx + d, p->window.x1});
    const uint32_t y1 = std::min({p->dims[1], cy + d, p->window.y1});
    if (x1 <= x0 || y1 <= y0)
        return;
    // A cell is one bit of the level; the arrays start 12 chunks before the
    // point's chunk. Cells outside the arrays count as unseen.
    const uint32_t shift = 4 - level;
    // A chunk is 16 >> level bits wide. At level 3 with the point in chunk 2, offsetX is (12 - 2)
    // << 1 = 20, so cell 0 reads bit 20. Past chunk 12 the offset goes negative, hence the signed
    // type.
    const int64_t offsetX = (int64_t(MAP_VIS_CHUNKS_XY / 2) - chunkX) << shift;
    const int64_t offsetY = (int64_t(MAP_VIS_CHUNKS_XY / 2) - chunkY) << shift;
    const int64_t bits = PartitionVisBitsPerRow(level);
    const uint32_t words = PartitionVisWordsPerRow(level);
    const auto bitSet = [&](const uint32_t* array, int64_t bx, int64_t by) {
        return array && ((array[by * words + (bx >> 5)] >> (bx & 31)) & 1) != 0;
    };
    for (uint32_t y = y0; y < y1; ++y) {
        const int64_t by = int64_t(y) + offsetY;
        if (by < 0 || by >= bits)
            continue;
        for (uint32_t x = x0; x < x1; ++x) {
            const int64_t bx = int64_t(x) + offsetX;
            if (bx < 0 || bx >= bits)
                continue;
            PartitionCell& cell = CellAt(p, x, y);
            const uint32_t flags = (bitSet(visBits0, bx, by) ? 1u : 0u) | (bitSet(visBits1, bx, by) ? 2u : 0u);
            // Cells skipped above keep the flags of an earlier gather, so after this call the
            // field is current for the cells in result, not for the whole grid.
            cell.flags = flags;
            if (flags && cell.head)
                p->result.Add(&cell);
        }
    }
}

// Adds to out without emptying it. An item spanning three gathered cells is stamped at its first
// tag and skipped at the other two. The counter moves on with each call, so collecting the same
// result again returns the items again.
void PartitionCollectItems(Partition* p, TArray<void*>* out, uint32_t stampSlot) {
    ASSERT(stampSlot < 2);
    // -1 marks a fresh entry, so the counter skips it when it wraps.
    p->stamp = int32_t(uint32_t(p->stamp) + 1);
    if (p->stamp == -1)
        p->stamp = 0;
    for (unsigned i = 0; i < p->result.Count(); ++i)
        for (PartitionTag* tag = p->result[i]->head; tag; tag = tag->cellNext) {
            PartitionEntry* e = tag->entry;
            if (e->stamp[stampSlot] == p->stamp)
                continue;
            e->stamp[stampSlot] = p->stamp;
            out->Add(e->item);
        }
}
