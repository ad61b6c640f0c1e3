// The full-screen world map the game view opens (its child 145): the last
// played map's continent through the map view, in an overview that fits the
// continent into the frame and a detail level of one map unit per frame unit.
// A press on the overview zooms in there (0.4 s); in detail a drag pans, and
// a press held still for 0.2 s zooms back out. Every location the player
// may see has a tag; a pick opens the map information popup beside it
// (child 5), whose Travel sends the travel broadcast; half a second later
// the world map presses its own close button (child 0), whose notification
// 7 tells the game view to close it.
//
// The player's arrow (GmMapArrow.h) stands on the character's place over a
// map with a rectangle once that place is known, turned to the game camera's
// heading; it fades out over 0.08 s as the map zooms out and back in near the
// end of a zoom in.
//
// A map lying south of the continent picture (its rectangle starts below the
// continent's) that has a point gets a button (child 2) and key 182 that
// toggle an inset (child 7): a map window (GmMapWindow.h) with the inset
// camera over the map's own size beside its point, its callout toward the
// point, in place of the arrow. Preference flag 70 keeps whether it is
// open, so it opens with the world map again; it hides while the map zooms
// out and shows again at the detail level.
//
// A continent no larger than 2048 map units either way only has the detail
// level. On a continent that zooms, gamepad button 8 is key 314 while the
// map has the gamepad focus. The continent comes from the last played map; one past the
// continents' table shows the title and the buttons only.
//
// A game master may press key 84 with modifiers 0x2 and 0x4 to ask the
// server to lead the character to the point under the pointer; the server
// decides whether it does.
//
// Logged for walks: "World map: continent C, state S" at creation, "World
// map: state S" at each change of state, and the travel requests. Game
// thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"
#include "Game/Const/ConstMission.h"

#include <cstdint>

// Child codes.
enum : uint32_t {
    GM_MAP_WORLD_CODE_CLOSE = 0,
    GM_MAP_WORLD_CODE_RETURN = 1,
    GM_MAP_WORLD_CODE_INSET_BUTTON = 2,
    GM_MAP_WORLD_CODE_POPUP = 5,
    GM_MAP_WORLD_CODE_INSET = 7,
    GM_MAP_WORLD_CODE_TITLE = 8,
    GM_MAP_WORLD_CODE_TAG_FIRST = 9,  // + map id
};
// Timers.
constexpr uint32_t GM_MAP_WORLD_TIMER_CLOSE = 0;
constexpr uint32_t GM_MAP_WORLD_TIMER_HOLD = 1;

int32_t GmMapWorldProc(const FrameMsgHdr& hdr, void* data, void* out);
// Registers the procedure as the game view's full-screen world map.
void GmMapWorldInstall();

// What the world map reads of the game beyond the map helpers; null members:
// the mission client's last played map, the focused agent's position, the
// constant table's maps of the continent, the guild client's hall, the
// loaded map's rectangle, the mission client's game-master flag and the
// character client's point request.
struct GmMapWorldHooks {
    MapId (*lastPlayedMap)();
    bool (*focusPosition)(MathVec2* worldPoint);  // world units of the current map
    const uint32_t* (*continentMaps)(unsigned continent, unsigned* count);
    MapId (*guildHall)();
    // The game master's point request: the current map's rectangle in world
    // units (false when none is loaded) and the request itself.
    bool (*mapRect)(MathRect* rect);
    bool (*isGameMaster)();
    void (*goToPoint)(MathVec2 worldPoint);
    // The game camera's view direction, the arrow's heading; null: the map
    // window client's (GmMapWindowClient.h).
    bool (*viewVector)(MathVec3* look);
};
// Null restores the defaults; either way the last known focus point (kept
// while no agent answers) is forgotten.
void GmMapWorldSetHooks(const GmMapWorldHooks* hooks);

// State for tests and diagnostics; false for another frame.
struct GmMapWorldInfo {
    uint32_t continent;
    bool zoomable;
    uint32_t state;
    uint32_t phase;
    float amount;
    MathVec2 centre, target;
    MathVec2 size;
    MathRect visible;
    uint32_t mission[4];
    // The player's arrow: whether it draws, where (frame units), its
    // heading and opacity.
    bool arrowShown;
    MathVec2 arrowAt, arrowDir;
    float arrowAlpha;
};
bool GmMapWorldGetInfo(FrameId frame, GmMapWorldInfo* info);
