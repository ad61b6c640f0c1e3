// What the agent views read of the world around them: the agents of the
// client's simulation, the map's ground, ray cast, rectangle, visibility and
// water, the ground overlays they draw rings with, the screen's projection,
// the sounds they play and the few messages they send (UI broadcasts, the
// shown target to the game server). The program fills the table from the agent simulation, the
// map, the renderer and the character client (Game/Main/Program); tests fill
// it with the double of AvWorldTestUtil.h. A null member answers "no".
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrTypes.h"
#include "Engine/Model/MdlInst.h"

#include <cstdint>
#include <vector>

// An agent's place: ground coordinates, its plane and the surface under it.
struct AvAgentPoint {
    float x = 0, y = 0;
    uint32_t plane = 0;
    uint32_t surface = 0;
};

struct AvShadowLight;
struct AvScriptValue;

// A ground overlay made by the world for a ring; 0 is none.
using AvOverlay = uintptr_t;

struct AvWorld {
    // Agents. A point is read only for an agent that exists.
    bool (*agentPoint)(uint32_t agent, AvAgentPoint* point) = nullptr;
    MathVec2 (*agentVelocity)(uint32_t agent) = nullptr;
    MathVec2 (*agentDirection)(uint32_t agent) = nullptr;  // unit, or (0, 0)
    bool (*agentValid)(uint32_t agent) = nullptr;           // exists and is not being destroyed
    uint32_t (*agentDefinition)(uint32_t agent) = nullptr;
    void (*agentClear)() = nullptr;  // every agent goes (the views' shut-down)
    // The largest agent id the simulation hands out; views of larger ids are
    // refused (the view table is indexed by id).
    uint32_t maxAgentId = 0;
    // The player's own agent (0: none yet).
    uint32_t (*playerAgent)() = nullptr;

    // The map. The altitude query answers the ground height (the world's up
    // is -z) and its normal within radius of the point; false: no ground.
    bool (*queryAltitude)(const AvAgentPoint& point, float radius, float* altitude, MathVec3* normal) = nullptr;
    // The distance along the unit direction to the first map geometry hit,
    // at most maxDist.
    float (*rayCast)(const MathVec3& origin, const MathVec3& dir, float maxDist) = nullptr;
    bool (*mapRect)(MathRect* rect) = nullptr;
    // The ground's points along the line from one ground point to another
    // (their z the terrain's height, the last one at the end); false: none.
    bool (*terrainLine)(MathVec2 from, MathVec2 to, std::vector<MathVec3>* samples) = nullptr;
    // The visibility words of array 0 or 1 at a level of the map's grid,
    // laid out as the partition's viewpoint gather reads them; null: every
    // cell within the views' reach of the eye counts as seen.
    const uint32_t* (*visBits)(uint32_t array, uint32_t level) = nullptr;
    float (*waterLevel)(float x, float y) = nullptr;  // +inf without water
    // A marker's ground point (the character client's record); false: unknown.
    bool (*markerPoint)(uint32_t marker, AvAgentPoint* point) = nullptr;

    // Ground overlays of the selection art (0 plain, 1 pulse, 2 dashed
    // numbering of the selection, see AvSelect.h) and of the shadows' blob
    // (AV_OVERLAY_ART_SHADOW).
    AvOverlay (*overlayCreate)(float size, uint32_t art) = nullptr;
    void (*overlaySetPosition)(AvOverlay overlay, const AvAgentPoint& point, MathVec2 dir) = nullptr;
    bool (*overlaySetColor)(AvOverlay overlay, uint32_t argb) = nullptr;
    void (*overlayClose)(AvOverlay overlay) = nullptr;
    // The decals' phases: opacity 0..255, texture scale (at most 1), shown.
    void (*overlaySetAlpha)(AvOverlay overlay, uint8_t alpha) = nullptr;
    void (*overlaySetScale)(AvOverlay overlay, float scale) = nullptr;
    void (*overlayShow)(AvOverlay overlay, bool on) = nullptr;
    // A shadow's overlay: the silhouette texture it shows (null: its blob
    // art again) and the rectangle around its point it covers.
    void (*overlaySetTexture)(AvOverlay overlay, HGrTexture texture) = nullptr;
    void (*overlaySetRect)(AvOverlay overlay, const MathRect& rect) = nullptr;

    // The screen: the world points under a projection point (-1..1) on the
    // near and the far plane; a world point to (x, y) on the screen and its
    // depth (false behind the eye).
    bool (*screenRay)(MathVec2 screen, MathVec3* nearPoint, MathVec3* farPoint) = nullptr;
    bool (*projectPoint)(const MathVec3& point, MathVec3* screen) = nullptr;
    // Whether the player plays with a gamepad now (the target pointer is
    // then left out); null: no.
    bool (*gamepadActive)() = nullptr;
    // Whether the character views draw their health bars and the target's
    // pointer (they still keep what a bar would show).
    bool overheadBars = true;

    // Messages: a UI broadcast of 32-bit words (the parameter points at
    // them, a single word too), and the targets the player looks at, to the
    // game server.
    void (*broadcast)(uint32_t code, const uint32_t words[], uint32_t count) = nullptr;
    void (*sendTargets)(uint32_t shown, uint32_t secondary) = nullptr;

    // A sound file played once at a world point; the file id of a model's
    // own sound of an index (0: none; AvSoundModelFile in the program).
    void (*playSound)(uint32_t fileId, const MathVec3& pos, bool important) = nullptr;
    uint32_t (*modelSound)(HModel model, uint32_t index) = nullptr;
    // A sound script started at a point with its own values (AvSound.h).
    void (*playScript)(uint32_t fileId, const MathVec3& pos, bool important, const AvScriptValue values[],
                       uint32_t count) = nullptr;
    uint32_t (*soundQuality)() = nullptr;  // 0 low .. 2 high

    // The map's light as the shadows take it (AvShadow.h); null: white.
    void (*mapLight)(AvShadowLight* light) = nullptr;
    // The sun's elevation over the horizon in radians; null: 40 degrees.
    float (*sunElevation)() = nullptr;
};

void AvSetWorld(const AvWorld& world);
const AvWorld& AvGetWorld();
