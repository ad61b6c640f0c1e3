// The terrain's per-frame updater: keeps the rectangle of chunks around the
// camera alive (creating chunks that come into range and releasing those
// that leave it), re-evaluates their detail as the camera moves and runs
// the queued chunk work within a per-frame budget of cost units. Work of
// one generation (a camera step into another half-chunk cell) is installed
// together when the scheduler moves past it, so a generation's geometry
// shows in one frame. It also hands the visible chunks' models to the map.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"
#include "Engine/Gr/GrTypes.h"
#include "Engine/Map/Terrain/TrnGeo.h"
#include "Engine/Map/Terrain/TrnLodTri.h"

#include <cstdint>
#include <memory>
#include <vector>

struct TrnTerrain;

constexpr uint32_t TRN_VIEW_RADIUS_MIN = 3;
constexpr uint32_t TRN_VIEW_RADIUS_MAX = 12;
constexpr float TRN_HALF_CHUNK = 1536.0f;
constexpr float TRN_JUMP2 = 2359296.0f;  // a horizontal move beyond half a chunk in one frame
constexpr uint32_t TRN_PACING_NORMAL = 3;
constexpr uint32_t TRN_PACING_HIGH_DETAIL = 10;
constexpr uint32_t TRN_PACING_JUMP = 5000;
constexpr uint32_t TRN_FLUSH_BUDGET = 5000;

enum TrnUpdateFlag : uint32_t {
    TRN_UPDATE_HIGH_DETAIL_NEAR = 1,  // a chunk at the camera waits for high detail
    TRN_UPDATE_SUSPENDED = 2,
    TRN_UPDATE_DETAIL_DUE = 4,
    TRN_UPDATE_NO_TASKS = 8,  // the last frame ran no tasks
};

// Cost units of the task steps.
enum TrnTaskCost : uint32_t {
    TRN_COST_BUILD1 = 120,
    TRN_COST_BUILD1_HIGH = 1000,
    TRN_COST_BUILD2 = 100,
    TRN_COST_BUILD2_HIGH = 130,
    TRN_COST_BUILD2_FIRST = 970,
    TRN_COST_BUILD2_FIRST_HIGH = 1000,
    TRN_COST_PREDECIMATE = 45,
    TRN_COST_SEND = 5,
    TRN_COST_LIGHT = 1000,
    TRN_COST_TEXTURE_STAND_IN = 150,  // one material: about what 150 units of building take
};

struct TrnRect {
    uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const TrnRect&) const = default;
};

struct TrnUpdater {
    uint32_t lastKey = 0;
    TrnRect visible;
    uint32_t generation = 0;
    uint32_t pacing = TRN_PACING_NORMAL;
    int32_t vertexChunk[2] = {-1, -1};
    MathVec3 camera = {-50000.0f, 50000.0f, 0.0f};
    MathVec3 view = {};
    int32_t cameraCell[2] = {INT32_MIN, INT32_MIN};
    int32_t halfCell[2] = {INT32_MIN, INT32_MIN};
    uint32_t flags = 0;
    uint32_t resumeModeling = 0, resumeSend = 0, resumeTri = 0;
    std::vector<TrnCoord> installList;
    std::vector<TrnCoord> modelingList;
    std::vector<TrnSend> sendList;
    std::vector<TrnCoord> triList;
    std::unique_ptr<TrnVertex[]> vertices = std::unique_ptr<TrnVertex[]>(new TrnVertex[CHUNK_VERTS]());
    std::unique_ptr<TrnHighVertex[]> pendingHigh;
    uint32_t viewRadius = 8;  // the nearest integer of 25000 / 3072
    bool bordersShown = false;
    uint64_t vertexBuilds = 0;  // times the decimated array was filled
    uint64_t unitsSpent = 0;    // cost units of every run, for measurements
};

void TrnUpdaterInit(TrnUpdater* updater);
void TrnUpdaterFree(TrnUpdater* updater);
// View radius = the nearest integer of distance / 3072, at least 3.
void TrnSetViewRadius(TrnUpdater* updater, float distance);

// The frame step: follows the camera, then runs the tasks when asked.
void TrnUpdateFrame(TrnTerrain* terrain, const MathVec3& camera, const MathVec3& view, bool runTasks);
// Appends the models of the visible chunks. visibleRows, when given, holds
// 25 rows of 25 bits (wordsPerRow words a row) around the camera's chunk
// (row 12, bit 12); null draws every chunk of the visible rectangle.
void TrnGetModels(TrnTerrain* terrain, const uint32_t* visibleRows, uint32_t wordsPerRow, TArray<HGrModel>* models);
// Runs queued work: budget 0 takes the frame's own budget.
void TrnRunTasks(TrnTerrain* terrain, uint32_t budget);
// Runs every queued task.
void TrnFlushTasks(TrnUpdater* updater, TrnTerrain* terrain);
// Runs the work a chunk still needs before a query reads its triangles.
void TrnWaitForChunk(TrnTerrain* terrain, TrnChunk* chunk, uint32_t budget);
// New generation, then the chunks of the rectangle are built again (flags
// bit 0: geometry of high-detail chunks, else textures; bit 1: light).
void TrnRequeue(TrnTerrain* terrain, const TrnRect& rect, uint32_t flags);
void TrnRequeueAll(TrnTerrain* terrain, const TrnRect& rect, uint32_t flags);
// Flags: clears TRN_UPDATE_SUSPENDED when enable, sets it otherwise.
uint32_t TrnEnableTerrainUpdates(TrnTerrain* terrain, bool enable);

// Internal steps, exposed for tests.
void TrnTrackCamera(TrnTerrain* terrain, const MathVec3& camera, const MathVec3& view, bool runTasks);
void TrnMoveVisibleRect(TrnTerrain* terrain, int32_t cx, int32_t cy);
void TrnRequeueDetail(TrnTerrain* terrain);

// Applies the terrain preferences (the texture quality).
void TrnPrefsApply(TrnTerrain* terrain);
