// A stand-in world for the camera's tests, fuzz target and benchmark: a map
// with a ground function or a vertex height grid, a few agents, the movement
// controller's camera direction and a scripted cinematic.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Game/Ui/Game/Camera/CamWorld.h"

struct CamFakeAgent {
    MathVec3 pos = {0.0f, 0.0f, 0.0f};
    MathVec2 facing = {1.0f, 0.0f};
    float height = 100.0f;
    uint32_t charFlags = 0;
    uint32_t status = 0;
    uint32_t team = 0;
    uint32_t filter = 0;  // the enumeration filters that admit it
    uint8_t alpha = 255;
};

class CamFakeWorld : public CamWorld {
public:
    CamFakeWorld();
    ~CamFakeWorld() override;

    // The ground (z of x, y); flat at 0 unless set. The terrain profile
    // samples it `profilePoints` times along the segment.
    std::function<float(float, float)> ground;
    unsigned profilePoints = 33;
    bool hasSurface = true;
    // The sight test's hit fraction; negative: no hit.
    float sightFraction = -1.0f;
    MathRect rect = {0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t currentMap = 0;
    unsigned terrainBudget = 0;
    std::map<uint32_t, MathVec2> markers;

    std::map<uint32_t, CamFakeAgent> agents;
    uint32_t focusAgent = 0;

    MathVec2 cameraDirection = {1.0f, 0.0f};
    unsigned cameraDirectionWrites = 0;
    bool moveOrderRecent = false;
    bool hidesPlayer = false;
    unsigned hidesCalls = 0;
    bool followsPlayer = false;

    // The cinematic's next camera, as a script would give it.
    bool cinematicRuns = false;
    MathVec3 cinePosition = {0.0f, 0.0f, 0.0f};
    MathVec3 cineTarget = {0.0f, 0.0f, 0.0f};
    float cineFov = 1.0f;
    uint32_t cineFlags = 0;

    std::vector<std::string> reports;

    // A vertex height grid of columns x rows values (row after row) over
    // the map rectangle with corner (x0, y1); tiles listed in
    // `missingTiles` are not loaded.
    void SetHeightGrid(int columns, int rows, const std::vector<float>& heights, float x0, float y1,
                       const std::vector<unsigned>& missingTiles = {});
    float GridHeight(int column, int row) const { return m_heights[size_t(row) * size_t(m_columns) + size_t(column)]; }
    bool HasHeightGrid() const { return m_columns > 0; }
    // The grid's ground under (x, y), clamped to the grid.
    float GridGround(float x, float y) const;

    void QueryTerrainLine(const MathVec2& from, const MathVec2& to, TArray<MathVec3>* points) override;
    bool SightTest(const MathVec3& from, const MathVec3& to, unsigned flags, float* fraction) override;
    bool GetAltitude(float x, float y, float* z) override;
    MathRect GetMapRect() override { return rect; }
    bool GetHeightGridInfo(CamHeightGridInfo* info) override;
    void SetTerrainBudget(unsigned budget) override { terrainBudget = budget; }
    uint32_t GetCurrentMap() override { return currentMap; }
    bool GetMarker(uint32_t markerId, MathVec2* point) override;
    bool AgentIsValid(uint32_t agentId) override { return agentId && agents.count(agentId); }
    MathVec3 AgentGetPos(uint32_t agentId) override { return agents.at(agentId).pos; }
    MathVec2 AgentGetFacing(uint32_t agentId) override { return agents.at(agentId).facing; }
    float AgentGetHeight(uint32_t agentId) override { return agents.at(agentId).height; }
    uint32_t AgentGetCharFlags(uint32_t agentId) override { return agents.at(agentId).charFlags; }
    uint32_t AgentGetStatus(uint32_t agentId) override { return agents.at(agentId).status; }
    uint32_t AgentGetTeamToken(uint32_t agentId) override { return agents.at(agentId).team; }
    uint32_t AgentGetFocus() override { return focusAgent; }
    void AgentSetFadeAlpha(uint32_t agentId, uint8_t alpha) override { agents.at(agentId).alpha = alpha; }
    void AgentEnum(uint32_t filter, TArray<uint32_t>* out) override;
    void AgentEnumInRect(const MathRect& r, uint32_t filter, TArray<uint32_t>* out) override;
    MathVec2 GetCameraDirection() override { return cameraDirection; }
    void SetCameraDirection(const MathVec2& direction) override {
        cameraDirection = direction;
        ++cameraDirectionWrites;
    }
    bool MoveOrderIsRecent() override { return moveOrderRecent; }
    void SetCameraHidesPlayer(bool hides) override {
        hidesPlayer = hides;
        ++hidesCalls;
    }
    bool CameraFollowsPlayer() override { return followsPlayer; }
    void CinematicUpdate(float elapsed, MathVec3* position, MathVec3* target, float* fov, uint32_t* flags) override;
    void ShowFlyReport(const char text[]) override { reports.emplace_back(text); }

private:
    int m_columns = 0;
    int m_rows = 0;
    std::vector<float> m_heights;
    std::vector<std::vector<float>> m_tileStore;
    std::vector<const float*> m_tilePointers;
    CamTiledGrid m_grid;
};
