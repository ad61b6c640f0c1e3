// The game camera's world in the running client (see MainCamWorld.h).
#include "Game/Main/Program/MainCamWorld.h"

#include <algorithm>
#include <cmath>

#include "Engine/Agent/Agent.h"
#include "Engine/Map/Map.h"
#include "Engine/Map/Terrain/TrnPrefs.h"
#include "Engine/Map/Terrain/TrnQuery.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharObj.h"
#include "Game/Main/Program/MainView.h"

namespace {

// The profile's samples: about two a height-grid cell, at least the two
// ends, at most this many.
constexpr float kProfileStep = 48.0f;
constexpr unsigned kProfileMaxPoints = 129;

const TrnTerrain* Terrain() {
    const MapData* map = MapGetCurrent();
    return map ? map->terrain : nullptr;
}

bool Finite(const MathVec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void MainCamWorld::QueryTerrainLine(const MathVec2& from, const MathVec2& to, TArray<MathVec3>* points) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    unsigned steps = 1;
    if (std::isfinite(length) && length > kProfileStep)
        steps = std::min(unsigned(std::ceil(length / kProfileStep)), kProfileMaxPoints - 1);
    for (unsigned i = 0; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        const float x = from.x + dx * t, y = from.y + dy * t;
        float z = 0.0f;
        if (!GetAltitude(x, y, &z))
            z = 0.0f;
        points->Add({x, y, z});
    }
}

bool MainCamWorld::SightTest(const MathVec3& from, const MathVec3& to, unsigned, float* fraction) {
    // Hills block the line; the map's other obstacles have no query yet.
    const TrnTerrain* terrain = Terrain();
    if (!terrain || !Finite(from) || !Finite(to))
        return false;
    float t = 0.0f;
    if (!TrnQuerySegment(terrain, from, to, &t))
        return false;
    *fraction = std::clamp(t, 0.0f, 1.0f);
    return true;
}

bool MainCamWorld::GetAltitude(float x, float y, float* z) {
    const TrnTerrain* terrain = Terrain();
    if (!terrain)
        return false;
    // The smallest disc the query takes: the ground right under the point.
    float ground = 0.0f;
    if (!TrnQueryAltitude(terrain, MathCircle{x, y, 0.0f}, &ground, nullptr))
        return false;
    *z = ground;
    return true;
}

MathRect MainCamWorld::GetMapRect() {
    const MapData* map = MapGetCurrent();
    if (!map)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    // The height grid is laid from the terrain's own rectangle (the map's
    // top-left corner, whole chunks).
    if (map->terrain)
        return map->terrain->mapRect;
    return {map->params.x0, map->params.y0, map->params.x1, map->params.y1};
}

bool MainCamWorld::GetHeightGridInfo(CamHeightGridInfo* info) {
    const TrnTerrain* terrain = Terrain();
    if (!terrain)
        return false;
    const TiledLayer32& heights = terrain->mapMgr.heights;
    if (heights.dimsX < 2 || heights.dimsY < 2 || heights.tiles.empty())
        return false;
    // The full tiles only: the layer's extra column and row share tiles of
    // another layout, so the last vertex column and row are left out.
    m_grid = {heights.tilesX, heights.tiles.data(), unsigned(heights.tiles.size())};
    *info = {0, 0, int(heights.dimsX), int(heights.dimsY), &m_grid};
    return true;
}

void MainCamWorld::SetTerrainBudget(unsigned budget) {
    TrnSetBudget(budget);
}

bool MainCamWorld::GetMarker(uint32_t, MathVec2*) {
    return false;  // the map's markers have no lookup by id yet
}

bool MainCamWorld::AgentIsValid(uint32_t agentId) {
    return agentId && ::AgentIsValid(agentId);
}

MathVec3 MainCamWorld::AgentGetPos(uint32_t agentId) {
    if (!::AgentIsValid(agentId))
        return {0.0f, 0.0f, 0.0f};
    AgentVec2 pos;
    ::AgentGetPos(&pos, agentId);
    float z = 0.0f;
    if (!GetAltitude(pos.x, pos.y, &z))
        z = 0.0f;
    return {pos.x, pos.y, z};
}

MathVec2 MainCamWorld::AgentGetFacing(uint32_t agentId) {
    if (!::AgentIsValid(agentId))
        return {1.0f, 0.0f};
    AgentVec2 d;
    AgentGetDirection(&d, agentId);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (!(length > 1e-6f) || !std::isfinite(length))
        return {1.0f, 0.0f};
    return {d.x / length, d.y / length};
}

float MainCamWorld::AgentGetHeight(uint32_t agentId) {
    return views.height ? views.height(agentId) : MAIN_AGENT_DEFAULT_HEIGHT;
}

uint32_t MainCamWorld::AgentGetCharFlags(uint32_t agentId) {
    return views.charFlags ? views.charFlags(agentId) : 0;
}

uint32_t MainCamWorld::AgentGetStatus(uint32_t agentId) {
    const CharObject* object = CharCliObjectFind(agentId);
    return object ? object->status : 0;
}

uint32_t MainCamWorld::AgentGetTeamToken(uint32_t agentId) {
    return AgentExists(agentId) ? ::AgentGetTeamToken(agentId) : 0;
}

uint32_t MainCamWorld::AgentGetFocus() {
    return MainControlledAgent();
}

void MainCamWorld::AgentSetFadeAlpha(uint32_t agentId, uint8_t alpha) {
    if (views.setFadeAlpha)
        views.setFadeAlpha(agentId, alpha);
}

void MainCamWorld::AgentEnum(uint32_t, TArray<uint32_t>*) {
    // The agent views' enumeration (partners, the observed ring) comes
    // with them; until then no agent is enumerated.
}

void MainCamWorld::AgentEnumInRect(const MathRect&, uint32_t, TArray<uint32_t>*) {}

MathVec2 MainCamWorld::GetCameraDirection() {
    float dir[2];
    CharCliGetCameraDirection(dir);
    return {dir[0], dir[1]};
}

void MainCamWorld::SetCameraDirection(const MathVec2& direction) {
    const float dir[2] = {direction.x, direction.y};
    CharCliSetCameraDirection(dir);
}

bool MainCamWorld::MoveOrderIsRecent() {
    return CharCliMoveOrderIsRecent();
}

void MainCamWorld::SetCameraHidesPlayer(bool hides) {
    CharCliSetCameraHidesPlayer(hides);
}

MainCamWorld* MainCamWorldGet() {
    static MainCamWorld s_world;
    return &s_world;
}
