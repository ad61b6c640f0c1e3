// The game camera's world in the running client: the current map's terrain
// (ground, profiles, sight lines and the vertex height grid), the agent
// simulation's agents and the controlled character's movement controller.
// What the agents' figures decide (height, the low-figure flag, the own
// model's fade) comes through MainAgentViewHooks once the agent views exist;
// until then every figure has the default height and nothing fades. A map
// without terrain answers "no surface" and flat ground at z = 0. Game
// thread only.
#pragma once

#include "Game/Ui/Game/Camera/CamWorldClient.h"

// The height of a figure the agent views do not (yet) describe.
constexpr float MAIN_AGENT_DEFAULT_HEIGHT = 100.0f;

struct MainAgentViewHooks {
    float (*height)(uint32_t agent) = nullptr;
    uint32_t (*charFlags)(uint32_t agent) = nullptr;
    void (*setFadeAlpha)(uint32_t agent, uint8_t alpha) = nullptr;
};

class MainCamWorld : public CamWorldClient {
public:
    MainAgentViewHooks views;

    void QueryTerrainLine(const MathVec2& from, const MathVec2& to, TArray<MathVec3>* points) override;
    bool SightTest(const MathVec3& from, const MathVec3& to, unsigned flags, float* fraction) override;
    bool GetAltitude(float x, float y, float* z) override;
    MathRect GetMapRect() override;
    bool GetHeightGridInfo(CamHeightGridInfo* info) override;
    void SetTerrainBudget(unsigned budget) override;
    bool GetMarker(uint32_t markerId, MathVec2* point) override;

    bool AgentIsValid(uint32_t agentId) override;
    MathVec3 AgentGetPos(uint32_t agentId) override;
    MathVec2 AgentGetFacing(uint32_t agentId) override;
    float AgentGetHeight(uint32_t agentId) override;
    uint32_t AgentGetCharFlags(uint32_t agentId) override;
    uint32_t AgentGetStatus(uint32_t agentId) override;
    uint32_t AgentGetTeamToken(uint32_t agentId) override;
    uint32_t AgentGetFocus() override;
    void AgentSetFadeAlpha(uint32_t agentId, uint8_t alpha) override;
    void AgentEnum(uint32_t filter, TArray<uint32_t>* agents) override;
    void AgentEnumInRect(const MathRect& rect, uint32_t filter, TArray<uint32_t>* agents) override;

    MathVec2 GetCameraDirection() override;
    void SetCameraDirection(const MathVec2& direction) override;
    bool MoveOrderIsRecent() override;
    void SetCameraHidesPlayer(bool hides) override;

private:
    CamTiledGrid m_grid;
};

// The client's camera world (one for the program).
MainCamWorld* MainCamWorldGet();
