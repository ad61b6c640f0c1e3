// The map view: the picture of one continent for the world map windows. A
// parchment painting of the whole continent; a low-resolution satellite
// picture whose alpha shows only what the character has explored; detailed
// map chunks streamed in around the visible area and faded in; drifting
// overlay layers, a detail texture, the trail walked, a fading border round
// the shown area and the quest markers. It draws with its own orthographic
// projection into whatever target and viewport the caller has set.
//
// Coordinates are map units (x right, y down; one chunk is 512 x 512, one
// map unit 96 world units); models are built in view space (y negated) at
// their final places. The explored bitmap and the trail grid come through
// GmMapViewWorld. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrTypes.h"
#include "Game/Ui/Game/Map/GmMapCoverage.h"

#include <cstdint>
#include <vector>

struct GmMapView;

// Flag bits of the view.
constexpr uint32_t GM_MAP_VIEW_OVERLAYS = 0x1;  // the two drifting overlay layers

// File ids of the view's art.
constexpr uint32_t GM_MAP_FILE_COVERAGE_RAMP = 52024;
constexpr uint32_t GM_MAP_FILE_OVERLAY_A0 = 78881;
constexpr uint32_t GM_MAP_FILE_OVERLAY_A1 = 78880;
constexpr uint32_t GM_MAP_FILE_OVERLAY_B = 72304;
constexpr uint32_t GM_MAP_FILE_DETAIL = 72168;
constexpr uint32_t GM_MAP_FILE_TRAIL = 66630;
constexpr uint32_t GM_MAP_FILE_MARKERS = 111829;

// What the view reads of the game; null members: the character client's
// explored bitmap, and no trail.
struct GmMapViewWorld {
    // The current continent's explored bitmap; false when none has arrived.
    bool (*explored)(GmMapExplored* out);
    // The walked-path grid: cells of 1152 world units, one u16 a cell (0
    // empty, else bits 0-5 and 6-11 the point inside the cell in 63rds).
    bool (*trailGrid)(uint32_t* cols, uint32_t* rows, const uint16_t** cells);
};
void GmMapViewSetWorld(const GmMapViewWorld* world);  // null: the defaults

// device: the one the view draws on (asked once whether it can draw the
// chunks' two-stage material); null skips that question. A world past the
// table gives a view that logs once and draws nothing.
GmMapView* GmMapViewCreate(uint32_t world, uint32_t flags, HGrDevice device);
void GmMapViewDestroy(GmMapView* view);  // null is ignored

void GmMapViewUpdate(GmMapView* view, float seconds);
void GmMapViewSetVisibleRect(GmMapView* view, const MathRect& rect);
void GmMapViewSetViewRect(GmMapView* view, const MathRect& rect);
void GmMapViewSetBoundsRect(GmMapView* view, const MathRect& rect);
void GmMapViewSetMissionRect(GmMapView* view, const uint32_t rect[4]);
void GmMapViewSetPlayerPosition(GmMapView* view, MathVec2 position);
// Points of +infinity in both coordinates hide a marker.
void GmMapViewSetQuestMarker(GmMapView* view, int32_t questId, MathVec2 arrow, MathVec2 target);
void GmMapViewClearQuestMarker(GmMapView* view);
// Both are clamped to 0 .. 1 (NaN counts as 0).
void GmMapViewSetAmount(GmMapView* view, float amount);
void GmMapViewSetTransparency(GmMapView* view, float transparency);
void GmMapViewSetMarkerScale(GmMapView* view, float scale);
void GmMapViewSetTrailVisible(GmMapView* view, bool visible);
void GmMapViewRebuildFrontier(GmMapView* view);
// Refreshes the explored coverage of a rectangle of map units.
void GmMapViewUpdateExplored(GmMapView* view, const MathRect& rect);
void GmMapViewDraw(GmMapView* view, HGrDevice device);
void GmMapViewDrawQuestMarker(GmMapView* view, HGrDevice device);

// What the last draw queued, batch by batch, for tests and diagnostics.
enum GmMapLayer : uint32_t {
    GM_MAP_LAYER_PARCHMENT,
    GM_MAP_LAYER_SATELLITE,
    GM_MAP_LAYER_CHUNK,
    GM_MAP_LAYER_FRONTIER,
    GM_MAP_LAYER_DETAIL,
    GM_MAP_LAYER_OVERLAY_B,
    GM_MAP_LAYER_OVERLAY_A,
    GM_MAP_LAYER_TRAIL,
    GM_MAP_LAYER_EDGE,
    GM_MAP_LAYER_MARKER,
};
struct GmMapDrawEntry {
    GmMapLayer layer;
    uint32_t argb;
    uint32_t chunkX, chunkY;  // chunks only
};
using GmMapDrawBatches = std::vector<std::vector<GmMapDrawEntry>>;
const GmMapDrawBatches& GmMapViewGetLastDraw(const GmMapView* view);
// The marker the last GmMapViewDrawQuestMarker drew (layer GM_MAP_LAYER_MARKER
// and its colour), or none (argb 0 and chunkX 2).
GmMapDrawEntry GmMapViewGetLastMarker(const GmMapView* view);

// State for tests.
struct GmMapChunkState {
    bool exists, hasFile, hasModel, loading;
    float fade, lastSeen;
};
GmMapChunkState GmMapViewGetChunk(const GmMapView* view, uint32_t x, uint32_t y);
uint32_t GmMapViewGetChunkCount(const GmMapView* view);
uint32_t GmMapViewGetReadyChunkCount(const GmMapView* view);
uint32_t GmMapViewGetMaterialFlags(const GmMapView* view);
uint32_t GmMapViewGetTrailPointCount(const GmMapView* view);
uint32_t GmMapViewGetTrailRebuilds(const GmMapView* view);
float GmMapViewGetMarkerAngle(const GmMapView* view, uint32_t marker);
HGrTexture GmMapViewGetSatelliteTile(const GmMapView* view, uint32_t index);
MathRect GmMapViewGetOuterRect(const GmMapView* view);
struct GmMapFrontier* GmMapViewGetFrontier(const GmMapView* view);
uint32_t GmMapViewGetFrontierModelCount(const GmMapView* view);
float GmMapViewGetEdgeWidth(const GmMapView* view);
