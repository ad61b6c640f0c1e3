// What the compass reads of the rest of the client: the agent views (the
// followed agent, positions, validity, the agents of a filter, their map
// colour, the target), the camera's viewing direction, the compass lock
// preference, observer mode and the clock; and where it places the command
// flags' markers in the world. Any member may be null and then answers
// "none" (or places nothing); the program installs the client's, tests
// their own.
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Game/Char/CharReq.h"
#include "Game/Ui/Game/Compass/CompassMarkers.h"
#include "Game/Ui/Game/Compass/CompassStrokes.h"

#include <cstdint>
#include <vector>

struct CompassWorld {
    uint32_t (*focusAgent)();
    bool (*agentValid)(uint32_t agent);
    // The agent's view position in the map plane (x, y) and its height (z).
    bool (*agentPos)(uint32_t agent, MathVec3* out);
    void (*enumAgents)(uint32_t filter, std::vector<uint32_t>* out);
    uint32_t (*mapColor)(uint32_t agent);  // ARGB
    uint32_t (*target)();
    // The camera's viewing direction; its x and y lie in the map plane.
    bool (*viewVector)(MathVec3* out);
    bool (*compassLock)();
    bool (*observing)();
    // The sound of a ping (played only while the compass is shown).
    void (*playPingSound)();
    // The party's command flag as the character client keeps it (x or y
    // +infinity: none placed).
    bool (*partyFlag)(CharPoint* out);
    // A command flag's marker standing on the ground at the point (flag 0
    // the party's); a point whose x or y is not finite removes it.
    void (*placeFlag)(uint32_t flag, const CharPoint& point);
    // The kind of the current map: 0 outside a game map, where no flag can
    // be used.
    uint32_t (*missionMap)();
    // The agent of the player's hero n (1 to 7, in the character client's
    // order); 0 when there is no such hero.
    uint32_t (*heroAgent)(uint32_t n);
    // A hero's commanded point (x or y +infinity: none placed).
    bool (*heroFlag)(uint32_t agent, CharPoint* out);
    // Whether the party's flag may be used without heroes of the player's
    // own: the party has henchmen or heroes to command.
    bool (*partyCommandable)();
    // Asks the server to move a flag: agent 0 the party's, else the hero's;
    // a point whose x and y are +infinity takes it away. The server answers
    // with the flag's new point.
    void (*sendFlag)(uint32_t agent, const CharPoint& point);
    // Sends knots of the player's own stroke to the party (at most 16).
    void (*sendKnots)(uint32_t strokeId, const CompassKnot* knots, uint32_t count);
    // The map markers: a marker's record (false when it is gone), the
    // markers in turn (cursor from 0; false at the end), and whether a
    // world point counts as explored for them (or the map shows whole).
    bool (*marker)(uint32_t id, CompassMarkerRecord* out);
    bool (*enumMarkers)(uint32_t* cursor, CompassMarkerRecord* out);
    bool (*markerVisibleHere)(MathVec2 point);
    // The ground point under a point of the screen (the 3-D view's ray);
    // false when the ray meets no ground.
    bool (*groundAt)(MathVec2 screen, CharPoint* out);
    // An agent's name as coded text (the flag buttons' tooltips name the
    // heroes); null when it is not known.
    const char16_t* (*agentName)(uint32_t agent);
    // A marker's text as coded text, shown while a flag is carried over the
    // marker; null or empty for none.
    const char16_t* (*markerText)(uint32_t id);
};

void CompassSetWorld(const CompassWorld* world);  // null: every member null
const CompassWorld& CompassGetWorld();
