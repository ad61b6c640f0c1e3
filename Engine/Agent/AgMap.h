// An agent world's coarse grid: cells of 2048 units in two layers, each cell
// holding the agents whose circles touch it (layer 0 the contact circles,
// layer 1 the visibility circles). Agents look up their neighbours here
// instead of testing every pair. Cell rectangles are signed bytes, the upper
// bounds exclusive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Engine/Agent/Agent.h"

struct AgCellRect {
    int8_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const AgCellRect&) const = default;
    bool IsEmpty() const { return x1 <= x0 || y1 <= y0; }
};

constexpr unsigned AG_MAP_LINKS = 2;

class AgMap {
public:
    // Empties every cell and sizes both layers to the rectangle.
    void SetDims(const AgCellRect& dims);
    const AgCellRect& GetDims() const { return m_dims; }

    // The cells a circle of radius r at (x, y) may touch, one cell of margin
    // on each side; bounds beyond the byte range are held at its ends.
    static AgCellRect CellRect(float x, float y, float r);
    AgCellRect ClipRect(AgCellRect rect) const;

    void Add(unsigned layer, AgentId id, const AgCellRect& rect);
    void Remove(unsigned layer, AgentId id, const AgCellRect& rect);
    // Moves the agent from *rect to the clipped newRect; true when it moved.
    bool Move(unsigned layer, AgentId id, AgCellRect* rect, AgCellRect newRect);
    // The ids under the clipped rectangle, ascending, each once.
    void Query(std::vector<AgentId>* out, unsigned layer, AgCellRect rect) const;
    // Where the clipped rectangle covers one cell at most, that cell's ids in
    // place (what Query would copy out) and their count; otherwise null. The
    // ids stand until the grid next changes.
    const AgentId* SingleCell(unsigned layer, AgCellRect rect, size_t* count) const;
    // Whether the point lies inside the grid's bounds (in world units).
    bool InBounds(float x, float y) const;
    // Total ids held in one layer's cells (tests).
    size_t CountEntries(unsigned layer) const;
    // Counts every change of the cells: a query's answer stands while it is
    // the same.
    uint64_t GetChanges() const { return m_changes; }

private:
    std::vector<AgentId>& Cell(unsigned layer, int x, int y) {
        return m_cells[layer][size_t(y - m_dims.y0) * size_t(m_dims.x1 - m_dims.x0) + size_t(x - m_dims.x0)];
    }
    const std::vector<AgentId>& Cell(unsigned layer, int x, int y) const {
        return m_cells[layer][size_t(y - m_dims.y0) * size_t(m_dims.x1 - m_dims.x0) + size_t(x - m_dims.x0)];
    }
    void CheckRect(unsigned layer, const AgCellRect& rect) const;

    AgCellRect m_dims;
    std::vector<std::vector<AgentId>> m_cells[AG_MAP_LINKS];
    uint64_t m_changes = 0;
};
