// Free functions the map windows, the map view and the compass share: where
// a map lies on its continent's map, how a world point becomes a map point,
// which maps may be travelled to or shown, the port maps for travel between
// continents, the side a town belongs to, and two geometry builders (the
// fading edge band around the shown area and a model made of picture
// tiles).
//
// Map records are the 124-byte constant map records; "word n" below is the
// n-th u32 of a record. Everything read of the running game comes through
// GmMapWorld, so that the rules can be tested on a made-up world.
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrTypes.h"
#include "Engine/Gr/Img/ImgTypes.h"
#include "Game/Const/ConstMission.h"

#include <cstdint>

// Travel flag bits.
constexpr uint32_t GM_MAP_TRAVEL_OPEN = 0x1;  // the popup opens and travel is offered
constexpr uint32_t GM_MAP_TRAVEL_ICON = 0x2;  // the map's icon is shown
constexpr uint32_t GM_MAP_TRAVEL_NAME = 0x4;  // the map's name is shown

// Flag word bits the helpers test.
constexpr uint32_t GM_MAP_FLAG_HIDDEN = 0x20;
constexpr uint32_t GM_MAP_FLAG_ALWAYS_UNLOCKED = 0x10000;
constexpr uint32_t GM_MAP_FLAG_NO_TRAIL = 0x40000;  // also: a local map's picture is shown

// The map of the world map's cross-continent travel that some port lists end
// with.
constexpr MapId GM_MAP_PORT_EXTRA = 857;
// Rows of the port table (the chapters' first maps).
constexpr unsigned GM_MAP_PORT_ROWS = 6;

// What the helpers read of the game. Null members answer: map kind 0,
// continent 0, not observing, no flag 11, every chapter allowed, every map
// unlocked, no quest map, faction value 0, no current map rectangle, and the
// records of the constant table.
struct GmMapWorld {
    uint32_t (*mapKind)();     // 0 outside a game map, else the kind of the current map
    uint32_t (*continent)();   // word 1 of the current map's record
    uint32_t (*isObserver)();
    uint32_t (*hasFlag11)();   // the player's character flag 11
    // The chapters the account may use (bit i for port table row i).
    uint32_t (*allowedMask)();
    // The unlocked-map bit set: map m is bit m mod 32 of word m / 32.
    bool (*unlockedMaps)(const uint32_t** words, uint32_t* count);
    MapId (*questMap)();       // the active quest's map, MAP_ID_NONE for none
    uint32_t (*factionValue)();
    // The current map's rectangle in world units; false when no map is loaded.
    bool (*mapRect)(MathRect* rect);
    const ConstMissionData* (*record)(MapId map);
    MapId (*currentMap)();     // the map the character is in
    // The character's explored-cell grid: cells of 32 x 32 map units.
    bool (*exploredGrid)(uint32_t* cols, uint32_t* rows, const uint32_t** words, uint32_t* wordCount);
};
// Null restores the running game's.
void GmMapSetWorld(const GmMapWorld* world);

// The map record, or null for MAP_ID_NONE and beyond.
const ConstMissionData* GmMapGetRecord(MapId map);
// Whether the map is in the unlocked-map bit set (false past its words).
bool GmMapIsUnlocked(MapId map);

// The map's rectangle on its continent's map: the game map's rectangle in a
// game map, else the other; the other one when all four words of the
// preferred one are 0. Zeros for an unknown map.
void GmMapGetMissionRect(uint32_t rect[4], MapId map);
// A world point of the current map in map units placed on the map rectangle;
// (x0, y0) of the rectangle when it is empty.
MathVec2 GmMapWorldToMap(const uint32_t rect[4], MathVec2 point);
// The map's marker point on the current continent: its point raised by 35
// map units, or its rectangle's middle; (+inf, +inf) when there is none.
MathVec2 GmMapGetMapCenter(const uint32_t rect[4], MapId map);
uint32_t GmMapGetTravelFlags(MapId map);
MapId GmMapGetQuestMap();
bool GmMapUsesTrail(uint32_t mapKind, uint32_t mapFlags);
// 0 or 1 for a town of a side, 4 for none.
uint32_t GmMapGetFaction(MapId map);
// The team colour id of a faction.
uint32_t GmMapFactionColor(uint32_t faction);
// The port maps the player may travel to from the source continent; empty
// for an observer and for a continent past the table (logged).
void GmMapGetPortList(uint32_t sourceContinent, TArray<uint32_t>* list);

// The map the character is in (MAP_ID_NONE outside one).
MapId GmMapGetCurrentMap();
// Whether the map windows show the current map's own picture instead of the
// continent: always for an observer; otherwise for a game map whose record
// names a picture file (word 26) and carries flag 0x40000.
bool GmMapUsesLocalMap();
// Whether the explored-cell grid counts the map point as explored: every
// point while no grid has arrived (0 columns); a point outside the grid, or
// past its words, is unexplored (the grid and the points come from the
// server).
bool GmMapIsBlockExplored(MathVec2 point);

// The edge band: a frame that is opaque outside the inner bounds and fades
// over width units inside them. Rectangles are {x0, y0, x1, y1} in drawing
// space (y upward); B the bounds, V the visible outer rectangle.
constexpr uint32_t GM_MAP_EDGE_VERTICES = 16;
constexpr uint32_t GM_MAP_EDGE_INDICES = 48;
struct GmMapVertexUv {
    float x, y, z, u, v;
};
void GmMapEdgeBandGeometry(const MathRect& bounds, float width, const MathRect& visible,
                           GmMapVertexUv vertices[GM_MAP_EDGE_VERTICES], uint16_t indices[GM_MAP_EDGE_INDICES]);
HGrModel GmMapEdgeBandCreate(const MathRect& bounds, float width, const MathRect& visible);
void GmMapEdgeBandUpdate(HGrModel model, const MathRect& bounds, float width, const MathRect& visible);

// The four vertices of tile (col, row) of a tiled picture over rect (y
// upward, rows from the top), texture coordinates inset by half a texel.
void GmMapTiledQuad(const MathRect& rect, Coord2u grid, Coord2u tileSize, uint32_t trim, uint32_t col,
                    uint32_t row, GmMapVertexUv vertices[4]);
// One submodel per tile, row-major, each with its tile's material.
HGrModel GmMapTiledModelCreate(const MathRect& rect, Coord2u grid, Coord2u tileSize, uint32_t trim,
                               const HGrMaterial materials[]);
