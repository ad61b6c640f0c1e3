// Decals on the ground: circles and rectangles of one or more texture
// layers laid over the drawn ground (or a prop's surface) that can pulse,
// breathe and spin. Agent views create and move them through the map's
// entry points, which wrap each in an "HMapOverlay" handle; the map's frame
// asks the overlay manager for the overlay models every frame.
//
// Overlays belong to the map they were made on. When that map is freed
// while handles are still open (agent views keep their decals across a map
// change), the overlays lose their models and geometry and leave the
// manager: their handles stay valid but draw nothing and their calls do
// nothing. Game thread only.
#pragma once

#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrMatrix.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTypes.h"

#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"

#include <cstdint>

HANDLE_DECLARE(HMapOverlay);

constexpr uint32_t MAP_OVERLAY_PARAMS = 7;

// Layer flags.
constexpr uint32_t MAP_OVERLAY_LAYER_ALPHA_PULSE = 0x1;  // params 0 amplitude, 1 phase (s), 2 frequency (Hz)
constexpr uint32_t MAP_OVERLAY_LAYER_WRAP = 0x2;         // the other sampler flags
constexpr uint32_t MAP_OVERLAY_LAYER_SIZE_PULSE = 0x4;   // params 3 amplitude, 4 phase (s), 5 frequency (Hz)
constexpr uint32_t MAP_OVERLAY_LAYER_ADD = 0x8;          // the other texture op
constexpr uint32_t MAP_OVERLAY_LAYER_SPIN = 0x10;        // param 6 angular speed (radians a second)

// Overlay flags.
constexpr uint32_t MAP_OVERLAY_CIRCLE = 0x1;
constexpr uint32_t MAP_OVERLAY_REBUILD = 0x2;
constexpr uint32_t MAP_OVERLAY_HIDDEN = 0x4;

struct MapOverlayPosition {
    float x, y;
    uint32_t surfaceId;  // 0 the ground, else a path-map prop id
    uint32_t user;       // kept for the caller, not read
};

struct MapOverlayLayerParam {
    uint32_t layerIndex;
    uint32_t param;
    float value;
};

struct MapOverlayLayer {
    HGrTexture texture;
    uint32_t flags;
    float params[MAP_OVERLAY_PARAMS];
};

struct MapOverlays;

struct MapOverlay : CHandleObject {
    ~MapOverlay() override;
    uint32_t changeKey = 0;
    uint32_t color = 0xFFFFFFFF;
    MathVec2 rotation = {0, 1};  // (sine, cosine)
    uint32_t flags = 0;
    HGrGeoset geoset = nullptr;
    TArray<MapOverlayLayer> layers;
    HGrMaterial material = nullptr;
    HGrModel model = nullptr;
    MapOverlayPosition position = {};
    float radius = 0;
    MathRect local = {};
    MathVec2 textureScale = {};
    float inverseSize = 1.0f;
    MapOverlays* manager = nullptr;  // null once the map is gone
    MapOverlay* prev = nullptr;
    MapOverlay* next = nullptr;
    uint32_t rebuilds = 0;  // geometry rebuilds, for tests
};

struct MapOverlays {
    double elapsed = 0;
    MapOverlay* head = nullptr;
    MapOverlay* tail = nullptr;
    bool rebuildAll = false;
};

// The map's entry points (the current map's manager).
HMapOverlay MapOverlayCreate(const MathRect& rect, uint32_t layerCount, const HGrTexture textures[],
                             const uint32_t layerFlags[]);
HMapOverlay MapOverlayCreateRadius(float radius, uint32_t layerCount, const HGrTexture textures[],
                                   const uint32_t layerFlags[]);
void MapOverlayClose(HMapOverlay overlay);
HGrTexture MapOverlayGetPart(HMapOverlay overlay, uint32_t index);
void MapOverlayHide(HMapOverlay overlay);
void MapOverlayShow(HMapOverlay overlay);
void MapOverlaySetColor(HMapOverlay overlay, uint32_t argb);
void MapOverlaySetAlpha(HMapOverlay overlay, uint8_t alpha);
void MapOverlaySetLayerParams(HMapOverlay overlay, uint32_t count, const MapOverlayLayerParam params[]);
void MapOverlaySetPosition(HMapOverlay overlay, const MapOverlayPosition& position, MathVec2 rotation);
void MapOverlaySetScale(HMapOverlay overlay, float scale);
void MapOverlaySetRect(HMapOverlay overlay, const MathRect& rect);
void MapOverlaySetRadius(HMapOverlay overlay, float radius);
void MapOverlaySetLayerTexture(HMapOverlay overlay, uint32_t layerIndex, HGrTexture texture);
// The object behind a handle (for tests and the map's frame).
MapOverlay* MapOverlayLookup(HMapOverlay overlay);

// The manager: the map's frame gathers the visible overlays' models (dt
// seconds on), and a moved camera asks every overlay to rebuild.
void MapOverlaysGather(MapOverlays* manager, float dt, TArray<HGrModel>* models);
void MapOverlaysRebuildAll(MapOverlays* manager);
// The map is going: open overlays are emptied and unlinked.
void MapOverlaysDestroy(MapOverlays* manager);

// A layer parameter set is usable: pulsing layers have amplitudes in (0,
// 1] and frequencies >= 0, and all alpha-pulsing layers pulse alike.
bool MapOverlayLayersValid(const TArray<MapOverlayLayer>& layers);

// What one layer shows at time t: alpha factor (0..1), the texture's
// rotation (u, v) and its scale.
struct MapOverlayLayerState {
    float alpha;
    float u, v;
    float sx, sy;
};
MapOverlayLayerState MapOverlayAnimate(const MapOverlay& overlay, const MapOverlayLayer& layer, double t);
// The texture matrix of a layer in that state under the current view: a
// view-space point p at world point w gets (0.5, 0.5) + scale x rotation x
// (w - the decal's centre), so the texture spans [0, 1] across the decal.
GrMatrix MapOverlayTextureMatrix(const MapOverlay& overlay, const MapOverlayLayerState& state);

// Where decal triangles come from: the ground under a circle or a
// quadrilateral. Each answers false when nothing is there, else the
// geometry (or null when unchanged) and a key that changes with it.
struct MapOverlayGeometrySource {
    bool (*circle)(MathVec2 centre, float radius, uint32_t* changeKey, HGrGeoset* geoset);
    bool (*quad)(const MathVec2 corners[4], uint32_t* changeKey, HGrGeoset* geoset);
};
// Null puts the default back: a map without terrain is flat ground at
// height 0, and decals lie on it as one quad; a terrain's own triangles
// are the terrain's to give.
void MapOverlaySetGeometrySource(const MapOverlayGeometrySource* source);
