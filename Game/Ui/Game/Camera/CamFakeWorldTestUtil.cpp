// The camera's stand-in world.
#include "Game/Ui/Game/Camera/CamFakeWorldTestUtil.h"

#include <algorithm>
#include <cmath>

// Answers the camera's world queries from fields the owner sets, and records what the camera
// writes back. Heights come from the ground function until SetHeightGrid installs a grid; from
// then on QueryTerrainLine and GetAltitude go straight to GridGround. The grid is held twice, as
// plain rows for GridGround and as tiles for GetHeightGridInfo, whose tile pointers lead into this
// object's own vectors and so last no longer than it does.
CamFakeWorld::CamFakeWorld() : ground([](float, float) { return 0.0f; }) {}
CamFakeWorld::~CamFakeWorld() = default;

// Row 0 lies on the y1 edge and later rows run toward smaller y. Needs two columns and two rows at
// least, because GridGround reads whole cells.
void CamFakeWorld::SetHeightGrid(int columns, int rows, const std::vector<float>& heights, float x0, float y1,
                                 const std::vector<unsigned>& missingTiles) {
    m_columns = columns;
    m_rows = rows;
    m_heights = heights;
    // Rounds up: one column more than a tile holds gives two tiles per row, and the unused cells
    // stay 0.
    unsigned tilesPerRow = (unsigned(columns) + CAM_GRID_TILE - 1) / CAM_GRID_TILE;
    unsigned tileRows = (unsigned(rows) + CAM_GRID_TILE - 1) / CAM_GRID_TILE;
    m_tileStore.assign(size_t(tilesPerRow) * tileRows, std::vector<float>(CAM_GRID_TILE * CAM_GRID_TILE, 0.0f));
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            unsigned tile = (unsigned(j) / CAM_GRID_TILE) * tilesPerRow + unsigned(i) / CAM_GRID_TILE;
            m_tileStore[tile][(unsigned(j) % CAM_GRID_TILE) * CAM_GRID_TILE + unsigned(i) % CAM_GRID_TILE] =
                heights[size_t(j) * size_t(columns) + size_t(i)];
        }
    m_tilePointers.clear();
    // A missing tile loses just its pointer; GridGround still answers there from m_heights. The
    // list is complete before m_grid takes its address, as push_back can move it.
    for (size_t t = 0; t < m_tileStore.size(); ++t) {
        bool missing = false;
        for (unsigned m : missingTiles)
            missing = missing || m == t;
        m_tilePointers.push_back(missing ? nullptr : m_tileStore[t].data());
    }
    m_grid = {tilesPerRow, m_tilePointers.data(), unsigned(m_tilePointers.size())};
    float width = CAM_GRID_SPACING * float(columns - 1);
    float height = CAM_GRID_SPACING * float(rows - 1);
    rect = {x0, y1 - height, x0 + width, y1};
    // The ground between the vertices, split as the clearance splits cells.
    ground = [this](float x, float y) { return GridGround(x, y); };
}

float CamFakeWorld::GridGround(float x, float y) const {
    constexpr float kInverse = 1.0f / CAM_GRID_SPACING;
    float u = (x - rect.x0) * kInverse;
    float v = (rect.y1 - y) * kInverse;
    if (!(u >= 0.0f))
        u = 0.0f;  // NaN too
    if (!(v >= 0.0f))
        v = 0.0f;
    float umax = float(m_columns - 1), vmax = float(m_rows - 1);
    u = u < umax ? u : umax;
    v = v < vmax ? v : vmax;
    // On the last vertex int(u) is m_columns - 1, which starts no cell; the min picks the last
    // cell and leaves fu at 1.
    int i = std::min(m_columns - 2, int(u));
    int j = std::min(m_rows - 2, int(v));
    float fu = u - float(i), fv = v - float(j);
    const float* row0 = &m_heights[size_t(j) * size_t(m_columns) + size_t(i)];
    const float* row1 = row0 + m_columns;
    // Each half is a plane through three corners. With row0 = 0, 10 and row1 = 20, 40, fu = fv =
    // 0.25 gives 2.5 + 5 = 7.5, and fu = fv = 0.75 gives 40 - 5 - 7.5 = 27.5.
    if (fu + fv <= 1.0f)
        return row0[0] + (row0[1] - row0[0]) * fu + (row1[0] - row0[0]) * fv;
    return row1[1] + (row1[0] - row1[1]) * (1.0f - fu) + (row0[1] - row1[1]) * (1.0f - fv);
}

bool CamFakeWorld::GetHeightGridInfo(CamHeightGridInfo* info) {
    if (!m_columns)
        return false;
    *info = {0, 0, m_columns, m_rows, &m_grid};
    return true;
}

void CamFakeWorld::QueryTerrainLine(const MathVec2& from, const MathVec2& to, TArray<MathVec3>* points) {
    // At least two points, so n - 1 is never zero and both ends are sampled.
    unsigned n = profilePoints < 2 ? 2 : profilePoints;
    for (unsigned i = 0; i < n; ++i) {
        float t = float(i) / float(n - 1);
        float x = from.x + (to.x - from.x) * t;
        float y = from.y + (to.y - from.y) * t;
        points->Add({x, y, m_columns ? GridGround(x, y) : ground(x, y)});
    }
}

bool CamFakeWorld::SightTest(const MathVec3&, const MathVec3&, unsigned, float* fraction) {
    if (sightFraction < 0.0f)
        return false;
    *fraction = sightFraction;
    return true;
}

bool CamFakeWorld::GetAltitude(float x, float y, float* z) {
    if (!hasSurface)
        return false;
    *z = m_columns ? GridGround(x, y) : ground(x, y);
    return true;
}

bool CamFakeWorld::GetMarker(uint32_t markerId, MathVec2* point) {
    auto found = markers.find(markerId);
    if (found == markers.end())
        return false;
    *point = found->second;
    return true;
}

// One shared bit admits an agent, so a filter of 0 hides it. Ids come out ascending, in map order.
void CamFakeWorld::AgentEnum(uint32_t filter, TArray<uint32_t>* out) {
    for (const auto& [id, agent] : agents)
        if (agent.filter & filter)
            out->Add(id);
}

void CamFakeWorld::AgentEnumInRect(const MathRect& r, uint32_t filter, TArray<uint32_t>* out) {
    for (const auto& [id, agent] : agents)
        if ((agent.filter & filter) && agent.pos.x >= r.x0 && agent.pos.x <= r.x1 && agent.pos.y >= r.y0 &&
            agent.pos.y <= r.y1)
            out->Add(id);
}

// While no cinematic runs, the outputs keep the caller's values.
void CamFakeWorld::CinematicUpdate(float, MathVec3* position, MathVec3* target, float* fov, uint32_t* flags) {
    if (!cinematicRuns)
        return;
    *position = cinePosition;
    *target = cineTarget;
    *fov = cineFov;
    *flags = cineFlags;
}
