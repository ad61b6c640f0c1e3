// The world map's arithmetic and rules, kept apart from its frame so that
// they are tested without one: the camera's visible rectangle between the
// overview (the continent fitted into the frame) and the detail level (one
// map unit per frame unit), map points to frame points and back, where the
// centre may lie, the zoom animation's curve, which icons the map keeps,
// where the popup opens beside its icon, and how a travel request is sent.
//
// Map units: 96 world units each, x right, y down. Frame coordinates: the
// world map frame's client space, x right, y up. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Game/Const/ConstMission.h"

#include <cstdint>

// States of the world map.
enum GmMapWorldState : uint32_t {
    GM_MAP_WORLD_DRAGGING = 0,
    GM_MAP_WORLD_DETAIL = 2,
    GM_MAP_WORLD_OVERVIEW = 3,
    GM_MAP_WORLD_ZOOMING_IN = 4,
    GM_MAP_WORLD_ZOOMING_OUT = 5,
    GM_MAP_WORLD_CREATED = 6,
};

constexpr float GM_MAP_WORLD_ZOOM_SECONDS = 0.4f;
constexpr float GM_MAP_WORLD_FADE_LONG = 0.16f;   // icons fading out at a zoom-in, in at a zoom-out
constexpr float GM_MAP_WORLD_FADE_SHORT = 0.08f;  // the other way round
constexpr float GM_MAP_WORLD_HOLD_SECONDS = 0.2f;   // a press held still this long zooms out
constexpr float GM_MAP_WORLD_DRAG_DISTANCE = 3;     // frame units a press moves before it drags
constexpr float GM_MAP_WORLD_TRAVEL_SECONDS = 0.5f; // after a travel request the map closes
constexpr float GM_MAP_WORLD_CULL_X = 200, GM_MAP_WORLD_CULL_Y = 100;
constexpr float GM_MAP_WORLD_POPUP_GAP = 28;
constexpr uint32_t GM_MAP_WORLD_ZOOMABLE_SIZE = 2049;  // a continent this wide or tall zooms

// The camera: the current centre, the frame size, the zoom amount (0
// overview, 1 detail) and the continent rectangle {x0, y0, x1, y1}.
struct GmMapWorldCamera {
    MathVec2 centre;
    MathVec2 frame;
    float amount;
    uint32_t continent[4];
};

// The rectangle of map units the frame shows. A frame or a continent of no
// size gives the rectangle of no size at the centre.
MathRect GmMapWorldVisibleRect(const GmMapWorldCamera& camera);
// Map units to frame coordinates and back over the visible rectangle v; a
// rectangle of no size, or a frame of none, gives (0, 0).
MathVec2 GmMapWorldMapToFrame(const MathRect& v, MathVec2 frame, MathVec2 point);
MathVec2 GmMapWorldFrameToMap(const MathRect& v, MathVec2 frame, MathVec2 point);
// A pointer position normalised to -1 .. 1 to frame coordinates.
MathVec2 GmMapWorldPointerToFrame(MathVec2 normalised, MathVec2 frame);

// Whether overview and detail differ on this continent.
bool GmMapWorldIsZoomable(const uint32_t continent[4]);
// Per axis: the point kept so that a frame-sized extent stays within the
// continent, or the continent's middle when the extent covers it.
MathVec2 GmMapWorldClampCenter(MathVec2 point, MathVec2 frame, const uint32_t continent[4]);

// The zoom amount after progress p (0 .. 1) of a zoom: the smoothstep
// 3p² - 2p³ zooming in, the same of 1 - p zooming out.
float GmMapWorldZoomAmount(bool zoomingIn, float progress);
// Whether the icons are compact (names hidden) and enabled in a state; the
// phase is the step within a zoom animation (2, 1, 0 zooming in; 0, 1, 2
// zooming out).
bool GmMapWorldIconsCompact(uint32_t state, uint32_t phase);
bool GmMapWorldIconsEnabled(uint32_t state);

// The rectangle within which icons live while the detail map culls: the
// visible rectangle widened by 200 frame units left and right and 100 up and
// down. A point on or past its edge is outside.
MathRect GmMapWorldCullRect(const MathRect& visible, MathVec2 frame);
bool GmMapWorldInside(const MathRect& rect, MathVec2 point);

// The map's point on its continent: its record's point, or the middle of
// its rectangle when the point is (0, 0); (0, 0) for an unknown map.
MathVec2 GmMapWorldMapPoint(MapId map);

// What decides whether a map keeps its icon beyond its own record.
struct GmMapWorldIconContext {
    bool portsEmpty;   // the continent's port list is empty
    bool lonely;       // continent 3 without character flag 11 and without ports
    MapId guildHall;   // the player's guild hall, MAP_ID_NONE for none
    bool cull;
    MathRect cullRect;
};
bool GmMapWorldShowsIcon(MapId map, const GmMapWorldIconContext& context);

// The corner of least x and y (frame coordinates, y up) of a popup of that
// size opened beside an icon at the anchor, 28 units away toward the frame's
// middle, then moved inside the frame where it fits.
MathVec2 GmMapWorldPopupOrigin(MathVec2 anchor, MathVec2 size, MathVec2 frame);

// The map travelled to for a chosen map: its successor when its record says
// it stands for one; the map itself when the successor is missing (logged).
MapId GmMapWorldTravelTarget(MapId map);

// A travel request: a map whose record carries flag 0x10000 is not
// travelled to from the world map (false); a guild hall (type 4) sends the
// guild-hall broadcast with the player's guild key, any other map the
// district travel broadcast {map, territory, language, district}. True
// when a broadcast went out.
bool GmMapWorldSendTravel(MapId map, uint32_t territory, uint32_t language, uint32_t district);

// Where the quest marker goes for a quest point (world units) on a map: on
// the current map (or on no map) the marker is the point placed on the
// mission rectangle and there is no arrow; on another map the marker is that
// map's centre on the continent and the arrow points at the placed point.
// Infinite coordinates stay infinite.
struct GmMapWorldQuestPoints {
    MathVec2 arrow, marker;
};
GmMapWorldQuestPoints GmMapWorldQuestMarker(const uint32_t mission[4], MapId questMap, MathVec2 point);
