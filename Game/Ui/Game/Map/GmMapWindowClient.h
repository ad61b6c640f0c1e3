// What the map window and its layers read of the rest of the client and
// what they ask of it: the followed agent or marker, the agents and their
// points, colours and names, observer mode, the game-master flag, the
// character client's markers, the player's heroes in their hero order and
// the party's flag, the game camera, and the requests a click sends. A null
// member answers "none" (and sends nothing); GmMapWindowSetClient(nullptr)
// installs the running client's. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Game/Char/CharQuest.h"

#include <cstdint>
#include <vector>

struct GmMapHero {
    uint32_t agent;
    float x, y;  // +infinity: no flag
};

struct GmMapWindowClient {
    uint32_t (*focusAgent)();
    uint32_t (*focusMarker)();
    bool (*agentValid)(uint32_t agent);
    bool (*agentPos)(uint32_t agent, MathVec3* out);  // the view position, world units
    void (*enumAgents)(uint32_t filter, std::vector<uint32_t>* out);
    uint32_t (*mapColor)(uint32_t agent);  // ARGB
    const char16_t* (*agentName)(uint32_t agent);  // coded; null or empty: none
    bool (*observing)();
    uint32_t (*mapKind)();  // 0 outside a game map
    // The current map's rectangle in world units; false when none is loaded.
    bool (*mapRect)(MathRect* out);
    bool (*gameMaster)();   // the mission client's flag 2
    uint32_t (*markerGet)(uint32_t marker, CharMarkerInfo* out);
    uint32_t (*markerEnum)(uint32_t* cursor, CharMarkerInfo* out);
    // The player's heroes in the hero order, with their commanded points.
    void (*heroes)(std::vector<GmMapHero>* out);
    // Whether the own party has heroes and the party client's flag 7 is set.
    bool (*partyHeroes)();
    void (*partyFlag)(CharPoint* out);
    bool (*viewVector)(MathVec3* out);  // the game camera's view direction
    bool (*eyePos)(MathVec3* out);      // the game camera's eye, world units
    bool (*activeQuest)(uint32_t* quest, CharPoint* point);
    // Requests: the map point (0x48) and the observed marker (0x43).
    void (*goToPoint)(const CharPoint& point);
    void (*observeMarker)(uint32_t marker);
};

void GmMapWindowSetClient(const GmMapWindowClient* client);
const GmMapWindowClient& GmMapWindowGetClient();
