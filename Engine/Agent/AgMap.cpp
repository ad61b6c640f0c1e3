// The agent worlds' coarse grid. A cell keeps its agents as a short sorted
// list: cells hold a handful of agents, and ids may be large.
#include "Engine/Agent/AgMap.h"

#include <algorithm>
#include <cmath>

#include "Base/Rtl/Assert.h"

namespace {

// Keeps a row-major array of cells for each layer, every cell a sorted list of ids, and answers
// which ids lie under a rectangle. CellRect turns a circle into cells; Move clips the result and
// shifts an id from its old cells to the new. Add and Remove need rectangles already inside the
// grid, while Query and SingleCell clip their own. SetDims must come first because it allocates
// the cells, and it forgets earlier entries. Changes raise m_changes, which tells callers whether
// an earlier answer still stands.
int8_t ToCell(double v) {
    // The negated test also catches NaN, which fails every comparison; casting it to int8_t would
    // be undefined.
    if (!(v > -128.0))
        return -128;
    if (v > 127.0)
        return 127;
    return int8_t(v);
}

}  // namespace

void AgMap::SetDims(const AgCellRect& dims) {
    ASSERTMSG(dims.x1 >= dims.x0, "rect.x1 >= rect.x0");
    ASSERTMSG(dims.y1 >= dims.y0, "rect.y1 >= rect.y0");
    m_dims = dims;
    ++m_changes;
    const size_t count = size_t(dims.x1 - dims.x0) * size_t(dims.y1 - dims.y0);
    for (auto& layer : m_cells) {
        // Resizing alone would keep the old ids in the cells that survive, now under other
        // coordinates.
        layer.clear();
        layer.resize(count);
    }
}

AgCellRect AgMap::CellRect(float x, float y, float r) {
    const double size = AGENT_CELL_SIZE;
    AgCellRect rect;
    // An edge lying exactly on a border takes in the cell beyond it. With x = 3000 and r = 952 the
    // left edge is 2048, so x0 = ceil(1) - 1 = 0; the right edge 3952 gives x1 = floor(1.93) + 1 =
    // 2, covering cells 0 and 1.
    rect.x0 = ToCell(std::ceil((double(x) - r) / size) - 1.0);
    rect.y0 = ToCell(std::ceil((double(y) - r) / size) - 1.0);
    rect.x1 = ToCell(std::floor((double(x) + r) / size) + 1.0);
    rect.y1 = ToCell(std::floor((double(y) + r) / size) + 1.0);
    return rect;
}

AgCellRect AgMap::ClipRect(AgCellRect rect) const {
    ASSERTMSG(rect.x1 >= rect.x0, "rect->x1 >= rect->x0");
    ASSERTMSG(rect.y1 >= rect.y0, "rect->y1 >= rect->y0");
    // Clamping both ends to one range keeps their order, and a rectangle wholly outside becomes
    // empty: 6..8 in a grid of 0..4 turns into 4..4.
    rect.x0 = std::clamp(rect.x0, m_dims.x0, m_dims.x1);
    rect.x1 = std::clamp(rect.x1, m_dims.x0, m_dims.x1);
    rect.y0 = std::clamp(rect.y0, m_dims.y0, m_dims.y1);
    rect.y1 = std::clamp(rect.y1, m_dims.y0, m_dims.y1);
    return rect;
}

void AgMap::CheckRect(unsigned layer, const AgCellRect& rect) const {
    ASSERTMSG(layer < AG_MAP_LINKS, "link < LINKS");
    ASSERTMSG(rect.x1 >= rect.x0, "rect.x1 >= rect.x0");
    ASSERTMSG(rect.y1 >= rect.y0, "rect.y1 >= rect.y0");
    ASSERTMSG(rect.x0 >= m_dims.x0, "rect.x0 >= m_dims.x0");
    ASSERTMSG(rect.y0 >= m_dims.y0, "rect.y0 >= m_dims.y0");
    ASSERTMSG(rect.x1 <= m_dims.x1, "rect.x1 <= m_dims.x1");
    ASSERTMSG(rect.y1 <= m_dims.y1, "rect.y1 <= m_dims.y1");
}

void AgMap::Add(unsigned layer, AgentId id, const AgCellRect& rect) {
    CheckRect(layer, rect);
    ++m_changes;
    for (int y = rect.y0; y < rect.y1; ++y)
        for (int x = rect.x0; x < rect.x1; ++x) {
            std::vector<AgentId>& cell = Cell(layer, x, y);
            auto at = std::lower_bound(cell.begin(), cell.end(), id);
            // An id already in the cell is not added twice, so a single Remove takes it out.
            if (at == cell.end() || *at != id)
                cell.insert(at, id);
        }
}

void AgMap::Remove(unsigned layer, AgentId id, const AgCellRect& rect) {
    CheckRect(layer, rect);
    ++m_changes;
    for (int y = rect.y0; y < rect.y1; ++y)
        for (int x = rect.x0; x < rect.x1; ++x) {
            std::vector<AgentId>& cell = Cell(layer, x, y);
            auto at = std::lower_bound(cell.begin(), cell.end(), id);
            if (at != cell.end() && *at == id)
                cell.erase(at);
        }
}

bool AgMap::Move(unsigned layer, AgentId id, AgCellRect* rect, AgCellRect newRect) {
    newRect = ClipRect(newRect);
    // Movement within the same cells ends here without raising m_changes, so cached answers stay
    // usable.
    if (newRect == *rect)
        return false;
    // *rect must be the rectangle the id was last added under, or stale entries stay behind.
    // Removal comes first because the rectangles may overlap: the other order would wipe the id
    // from the shared cells.
    Remove(layer, id, *rect);
    Add(layer, id, newRect);
    *rect = newRect;
    return true;
}

void AgMap::Query(std::vector<AgentId>* out, unsigned layer, AgCellRect rect) const {
    ASSERTMSG(layer < AG_MAP_LINKS, "link < LINKS");
    rect = ClipRect(rect);
    out->clear();
    const int cells = (rect.x1 - rect.x0) * (rect.y1 - rect.y0);
    if (cells > 1 && cells <= 4) {
        // A circle near a cell's corner: its few cells' sorted lists merged,
        // each id once, without sorting the lot.
        // The merged list is written in place into room for all the cells
        // hold, and cut to what it took.
        const std::vector<AgentId>* lists[4];
        size_t at[4] = {};
        unsigned n = 0;
        size_t total = 0;
        for (int y = rect.y0; y < rect.y1; ++y)
            for (int x = rect.x0; x < rect.x1; ++x) {
                lists[n] = &Cell(layer, x, y);
                total += lists[n++]->size();
            }
        out->resize(total);
        AgentId* const begin = out->data();
        AgentId* o = begin;
        if (n == 2) {
            // Two cells (most such circles): the plain merge of two lists.
            const AgentId* a = lists[0]->data();
            const AgentId* const aEnd = a + lists[0]->size();
            const AgentId* b = lists[1]->data();
            const AgentId* const bEnd = b + lists[1]->size();
            while (a != aEnd && b != bEnd) {
                const AgentId x = *a, y = *b;
                *o++ = x < y ? x : y;
                // On equal ids both lists step on, so the id is written once: {3, 7} and {3, 9}
                // give 3, 7, 9.
                a += x <= y;
                b += y <= x;
            }
            while (a != aEnd)
                *o++ = *a++;
            while (b != bEnd)
                *o++ = *b++;
        } else {
            // Each round takes the smallest head among the three or four lists, then advances
            // every list that holds it.
            for (;;) {
                bool any = false;
                AgentId least = 0;
                for (unsigned i = 0; i < n; ++i)
                    if (at[i] < lists[i]->size() && (!any || (*lists[i])[at[i]] < least)) {
                        least = (*lists[i])[at[i]];
                        any = true;
                    }
                if (!any)
                    break;
                *o++ = least;
                for (unsigned i = 0; i < n; ++i)
                    if (at[i] < lists[i]->size() && (*lists[i])[at[i]] == least)
                        ++at[i];
            }
        }
        out->resize(size_t(o - begin));
        return;
    }
    for (int y = rect.y0; y < rect.y1; ++y)
        for (int x = rect.x0; x < rect.x1; ++x) {
            const std::vector<AgentId>& cell = Cell(layer, x, y);
            out->insert(out->end(), cell.begin(), cell.end());
        }
    // A single cell's list is already sorted and free of duplicates.
    if (rect.x1 - rect.x0 > 1 || rect.y1 - rect.y0 > 1) {
        std::sort(out->begin(), out->end());
        out->erase(std::unique(out->begin(), out->end()), out->end());
    }
}

const AgentId* AgMap::SingleCell(unsigned layer, AgCellRect rect, size_t* count) const {
    ASSERTMSG(layer < AG_MAP_LINKS, "link < LINKS");
    rect = ClipRect(rect);
    // Null is the answer for more than one cell, so an empty rectangle gets a valid address with a
    // count of 0.
    if (rect.IsEmpty()) {
        *count = 0;
        static const AgentId none = 0;
        return &none;
    }
    if (rect.x1 - rect.x0 != 1 || rect.y1 - rect.y0 != 1)
        return nullptr;
    const std::vector<AgentId>& cell = Cell(layer, rect.x0, rect.y0);
    *count = cell.size();
    return cell.data();
}

bool AgMap::InBounds(float x, float y) const {
    return x >= m_dims.x0 * AGENT_CELL_SIZE && x <= m_dims.x1 * AGENT_CELL_SIZE && y >= m_dims.y0 * AGENT_CELL_SIZE &&
           y <= m_dims.y1 * AGENT_CELL_SIZE;
}

// An id is counted once for each cell it lies in.
size_t AgMap::CountEntries(unsigned layer) const {
    size_t n = 0;
    for (const auto& cell : m_cells[layer])
        n += cell.size();
    return n;
}
