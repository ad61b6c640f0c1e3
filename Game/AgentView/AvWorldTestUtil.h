// The agent views' world double for tests: agents in arrays, flat or
// sloped ground, a camera for picking, and records of the overlays,
// broadcasts and target messages the views send. Install() makes it the
// views' world; the destructor leaves an empty world.
#pragma once

#include "Game/AgentView/AvSound.h"
#include "Game/AgentView/AvWorld.h"

#include <cstdint>
#include <map>
#include <vector>

struct AvFakeAgent {
    AvAgentPoint point;
    MathVec2 velocity = {0, 0};
    MathVec2 direction = {1, 0};
    bool valid = true;
};

struct AvFakeOverlay {
    float size = 0;
    uint32_t art = 0;
    uint32_t color = 0;
    AvAgentPoint point;
    bool open = true;
    uint32_t alpha = 255;
    float scale = 1;
    bool shown = false;
    HGrTexture texture = nullptr;  // a shadow's silhouette; null: its art
    MathRect rect{};               // as last set (none at creation)
};

struct AvFakeBroadcast {
    uint32_t code;
    std::vector<uint32_t> words;
};

class AvFakeWorld {
public:
    AvFakeWorld();
    ~AvFakeWorld();
    void Install();

    std::map<uint32_t, AvFakeAgent> agents;
    std::map<uint32_t, AvAgentPoint> markers;
    // Ground height z = ground + slope.x * x + slope.y * y (up is -z);
    // noGround: every altitude query fails.
    float ground = 0;
    MathVec2 slope = {0, 0};
    bool noGround = false;
    MathRect rect = {-8192, -8192, 8192, 8192};
    uint32_t maxAgentId = 1u << 20;
    uint32_t player = 0;
    // A map hit along every ray at this distance (infinity: none).
    float rayHit = 1e30f;
    // The pick camera: rays start at eye; a screen point (x, y) goes along
    // forward + x * right + y * up (the up of the screen).
    MathVec3 eye = {0, 0, -100};
    MathVec3 forward = {1, 0, 0};
    MathVec3 right = {0, 1, 0};
    MathVec3 screenUp = {0, 0, -1};

    std::vector<AvFakeOverlay> overlays;  // handle = index + 1
    std::vector<AvFakeBroadcast> broadcasts;
    std::vector<std::pair<uint32_t, uint32_t>> sentTargets;
    std::vector<std::pair<uint32_t, MathVec3>> sounds;  // {file id, point}
    struct Script {
        uint32_t fileId;
        MathVec3 pos;
        bool important;
        std::vector<AvScriptValue> values;
    };
    std::vector<Script> scripts;
    uint32_t modelSound = 0;  // every model's sound 0
    uint32_t soundQuality = 2;
    bool gamepad = false;  // the player plays with a gamepad
    bool overheadBars = true;  // the views draw their bars (read by Install)
    uint32_t altitudeQueries = 0;
    uint32_t clears = 0;

    uint32_t OpenOverlays() const;
    // The broadcasts of a code.
    std::vector<AvFakeBroadcast> Broadcasts(uint32_t code) const;
};
