// CamWorld: everything the game camera reads from or tells the rest of the
// client: the map's terrain and obstacles, the agents' views, the player's
// movement controller, the running cinematic and the chat. The camera holds
// one world at a time (GmCamSetWorld); the game view gives it the client's
// world, the tests a fake. Game thread only.
#pragma once

#include <cstdint>

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"

// The terrain's vertex heights, kept in tiles of 32 x 32 values row after
// row; a null tile pointer is a tile that is not loaded.
constexpr unsigned CAM_GRID_TILE = 32;
struct CamTiledGrid {
    unsigned tilesPerRow = 0;
    const float* const* tiles = nullptr;
    unsigned tileCount = 0;
};

// The vertex rectangle of the height grid: vertex column i lies at
// x = rect.x0 + 96 i and vertex row j at y = rect.y1 - 96 j.
constexpr float CAM_GRID_SPACING = 96.0f;
struct CamHeightGridInfo {
    int firstColumn = 0;
    int firstRow = 0;
    int columns = 0;  // vertex counts
    int rows = 0;
    const CamTiledGrid* grid = nullptr;
};

// Flags of the agent enumerations.
enum : uint32_t {
    CAM_AGENT_FILTER_OTHERS = 0x8,
    CAM_AGENT_FILTER_PARTNER = 0x80,
    CAM_AGENT_FILTER_RING = 0x88,
};
// Character flag: a low figure, looked at from lower down.
constexpr uint32_t CAM_CHAR_FLAG_LOW = 0x2000;
// Agent status flag: dead.
constexpr uint32_t CAM_AGENT_STATUS_DEAD = 0x10;

class CamWorld {
public:
    virtual ~CamWorld() = default;

    // The map ------------------------------------------------------------
    // The terrain profile under the horizontal segment from -> to: at least
    // two points, ordered outward from `from` with growing distance.
    virtual void QueryTerrainLine(const MathVec2& from, const MathVec2& to, TArray<MathVec3>* points) = 0;
    // True with the hit fraction in [0, 1] when the segment meets an obstacle.
    virtual bool SightTest(const MathVec3& from, const MathVec3& to, unsigned flags, float* fraction) = 0;
    // The ground's z under (x, y); false where the map has no surface.
    virtual bool GetAltitude(float x, float y, float* z) = 0;
    // The map's bounding rectangle {x0, y0, x1, y1}.
    virtual MathRect GetMapRect() = 0;
    // False without a height grid.
    virtual bool GetHeightGridInfo(CamHeightGridInfo* info) = 0;
    virtual void SetTerrainBudget(unsigned budget) = 0;
    // The map the player is on.
    virtual uint32_t GetCurrentMap() = 0;
    // A map marker's ground point; false when the marker is unknown.
    virtual bool GetMarker(uint32_t markerId, MathVec2* point) = 0;

    // The agents' views ----------------------------------------------------
    virtual bool AgentIsValid(uint32_t agentId) = 0;
    // Position, facing (a unit 2-D direction) and height of a valid agent.
    virtual MathVec3 AgentGetPos(uint32_t agentId) = 0;
    virtual MathVec2 AgentGetFacing(uint32_t agentId) = 0;
    virtual float AgentGetHeight(uint32_t agentId) = 0;
    virtual uint32_t AgentGetCharFlags(uint32_t agentId) = 0;
    virtual uint32_t AgentGetStatus(uint32_t agentId) = 0;
    virtual uint32_t AgentGetTeamToken(uint32_t agentId) = 0;
    // The agent the player controls; 0 for none.
    virtual uint32_t AgentGetFocus() = 0;
    virtual void AgentSetFadeAlpha(uint32_t agentId, uint8_t alpha) = 0;
    // Appends the ids of the agent views the filter admits.
    virtual void AgentEnum(uint32_t filter, TArray<uint32_t>* agents) = 0;
    virtual void AgentEnumInRect(const MathRect& rect, uint32_t filter, TArray<uint32_t>* agents) = 0;

    // The player's movement controller ------------------------------------------
    virtual MathVec2 GetCameraDirection() = 0;
    virtual void SetCameraDirection(const MathVec2& direction) = 0;
    // The last move order is less than 2500 ms old.
    virtual bool MoveOrderIsRecent() = 0;
    virtual void SetCameraHidesPlayer(bool hides) = 0;

    // The rest of the client -------------------------------------------------
    // The client feature "camera follows player".
    virtual bool CameraFollowsPlayer() = 0;
    // Advances the running cinematic and gives its camera; leaves the
    // outputs alone when none runs.
    virtual void CinematicUpdate(float elapsed, MathVec3* position, MathVec3* target, float* fov,
                                 uint32_t* flags) = 0;
    // Shows the free-flying camera's one-line report in the chat.
    virtual void ShowFlyReport(const char text[]) = 0;
};

// The world the camera uses until one is set, and after GmCamSetWorld(null):
// no map, no agents.
CamWorld* CamWorldGetNull();
// The world the camera reads now (never null).
CamWorld* CamGetWorld();
