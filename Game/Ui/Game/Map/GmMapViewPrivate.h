// The map view's record, shared by its drawing half (GmMapView.cpp) and its
// chunk cache and explored coverage (GmMapChunks.cpp).
#pragma once

#include "Base/Rtl/Exe/File.h"
#include "Game/Const/ConstMission.h"
#include "Game/Ui/Game/Map/GmMapFrontier.h"
#include "Game/Ui/Game/Map/GmMapView.h"

#include <memory>
#include <unordered_map>
#include <vector>

struct GmMapChunk {
    uint32_t x = 0, y = 0;
    float fade = 0.25f;      // seconds of fade-in left
    HFile file = nullptr;    // null: no picture, or it did not decode
    float lastSeen = 0;
    HGrModel model = nullptr;
    bool inLoadList = false;
    bool inFadeList = false;
};

struct GmMapChunkCache {
    HGrTexture coverage = nullptr;
    std::unordered_map<uint64_t, std::unique_ptr<GmMapChunk>> table;
    std::vector<GmMapChunk*> loadList, fadeList;
    // 1 until the device was asked about the chunk material, 2 once it took
    // it, 0 when it refused (no chunks for the life of the view).
    uint32_t materialFlags = 1;
    uint32_t world = 0;
};

struct GmMapMarker {
    MathVec2 position;
    float angle = 0;
    HGrModel model = nullptr;
};

struct GmMapView {
    bool valid = false;  // false for a world past the table: nothing is drawn
    HGrDevice device = nullptr;
    uint32_t world = 0;
    uint32_t flags = 0;
    ConstWorldData record = {};
    uint32_t tileSize = 0;
    GmMapChunkCache cache;
    HGrModel overlayA[2] = {}, overlayB = nullptr, detail = nullptr;
    bool firstPass = true;
    HGrModel edgeBand = nullptr;
    float edgeWidth = 0;
    MathRect outerRect = {};
    GmMapFrontier* frontier = nullptr;
    std::vector<HGrModel> frontierModels;
    uint32_t visibleCols = 0, visibleRows = 0;
    HGrDynaset trailDynaset = nullptr;
    bool trailVisible = false;
    HGrModel trailModel = nullptr;
    uint32_t lastTrailCol = 0, lastTrailRow = 0;
    bool trailBuilt = false;
    uint32_t trailRebuilds = 0;
    HGrModel parchment = nullptr;
    MathVec2 player = {0, 0};
    int32_t questId = -1;
    GmMapMarker markers[2];
    uint32_t markerToDraw = 2;
    uint32_t markerAlpha = 0;
    std::vector<MathVec2> trailPoints;
    float time = 0;
    float transparency = 0;
    MathVec2 lastVisibleSize = {0, 0};
    MathRect viewRect = {};
    std::vector<HGrTexture> satelliteTiles;
    HGrModel satellite = nullptr;
    int32_t visibleChunkX = 0, visibleChunkY = 0;
    MathVec2 visibleOrigin = {0, 0};
    uint32_t missionRect[4] = {};
    MathRect boundsRect = {};
    float amount = 1.0f;
    float markerScale = 1.0f;
    GmMapDrawBatches lastDraw;
    GmMapDrawEntry lastMarker = {GM_MAP_LAYER_MARKER, 0, 2, 0};
};

// The explored bitmap of the current continent (empty when none).
GmMapExplored GmMapViewExplored();

// The chunk cache (GmMapChunks.cpp).
void GmMapChunksInit(GmMapView* view);
void GmMapChunksDestroy(GmMapView* view);
void GmMapChunksStep(GmMapView* view, float seconds);
void GmMapChunksTouch(GmMapView* view);
void GmMapChunksEvict(GmMapView* view);
// Chunks waiting in the load list whose files have arrived.
uint32_t GmMapChunksReadyCount(GmMapView* view);
GmMapChunk* GmMapChunksFind(GmMapView* view, uint32_t x, uint32_t y);
// Appends the visible chunks that have models, coloured by base alpha.
void GmMapChunksQueue(GmMapView* view, float baseAlpha, std::vector<HGrModel>* list,
                      std::vector<GmMapDrawEntry>* entries);
void GmMapChunksRefreshCoverage(GmMapView* view, int64_t x0, int64_t y0, int64_t x1, int64_t y1);
// Texel rectangle of the whole satellite picture.
void GmMapSatelliteUpdateAlpha(GmMapView* view, int64_t x0, int64_t y0, int64_t x1, int64_t y1);

// A model's colour and alpha from one ARGB word.
void GmMapSetArgb(HGrModel model, uint32_t argb);
