// Placed props of a map: trees, rocks, walls, doors. One props object per
// map, made from the map's Props chunk: every prop's placement, flags and
// shared model data, the key table the game reaches doors by, the colour and
// callback tables of props whose textures are adjusted, and, only while a
// map is being bloated, the collision outlines the path bloat builds from.
//
// Game thread only (the bloat runs wherever the archive work runs, touching
// only its own buffers).
#pragma once

#include "Engine/Gr/GrTypes.h"
#include "Engine/Map/Services/MsProgress.h"
#include "Engine/Model/MdlInst.h"

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"

#include <cstdint>
#include <vector>

struct MapProps;

// The payload's flag byte (plus 0x10, set on load for keyed props).
enum : uint32_t {
    PR_FLAG_NO_OUTLINE = 0x01,     // the model's collision outline is not used
    PR_FLAG_GLOBAL = 0x02,         // outside the partition, always drawn
    PR_FLAG_KEY_REDUCED = 0x04,    // keyed, but still reduced with distance
    PR_FLAG_DARK = 0x08,           // its model stands in the dark
    PR_FLAG_FULL_DETAIL = 0x10,    // never reduced with distance
    PR_FLAG_CUBE_TEXTURE = 0x20,   // texture slot 4: the nearest cube map
    PR_FLAG_SHARED_TEXTURE = 0x40, // texture slot 5: the shared post-processing target
    PR_FLAG_NO_SIGHT = 0x80,       // never blocks line of sight
};

constexpr uint32_t PR_SIGNATURE = 0x39583392;
constexpr uint8_t PR_VERSION = 17;  // what the bloat writes; 18 is read too

// A world-space collision point of the path bloat's input (24 bytes on disk).
struct PrCollisionPoint {
    float x, y, z;          // x and y whole numbers
    uint32_t group;         // global collision group id, 0 = none
    uint32_t flags;         // outline flags (1 kept, 2 ends an outline), +4 on a portal point
    uint16_t portal;        // global portal id
    uint16_t otherGroup;    // global id of the group beyond the portal
};
constexpr uint32_t PR_COLLISION_POINT_BYTES = 24;

// One prop as the sight build reads it.
struct PrPlacement {
    const char16_t* modelName;
    MathVec3 position, forward, up;
    float scale;
    uint32_t key;  // 0xFFFFFFFF without a key
    uint32_t flags;
    uint32_t index;
};

// Adjusts a prop's modifiable texture (param as given to PrSetCallback;
// slotFlag 1 for blit slot 2, 0 for slot 1).
using PrTextureCallback = void (*)(HGrTexture texture, uint32_t param, uint32_t slotFlag);

// Process-wide; 0 counts as 1. Props objects made afterwards see at most
// min(scale x 21504, 36864) units.
void PrSetDistanceScale(float scale);

// An empty props object over the map rectangle.
MapProps* PrCreate(const MathRect& mapRect);
void PrDestroy(MapProps* props);

// The bloated payload; names is the chunk's dependency list (model file
// names, double-zero-terminated) or null. keepCollision keeps tags 1 to 3.
// Null, with a log line, when the payload is malformed.
MapProps* PrDataImport(const MathRect& mapRect, uint32_t dataBytes, const uint8_t data[], const char16_t names[],
                       bool keepCollision);
// Converts the stripped payload into the bloated one, appended to buffer;
// the collision outlines are built from the props' model files. False,
// with a log line, when the payload is malformed or a model file is
// missing.
bool PrDataBloat(uint32_t dataBytes, const uint8_t data[], const char16_t names[], MsProgress* progress,
                 TArray<uint8_t>* buffer);

uint32_t PrGetCount(const MapProps* props);
// The prop's model file name once its model exists, else null.
const char16_t* PrGetModelName(const MapProps* props, uint32_t index);
// A duplicate of the prop's model handle (the caller closes it), or null.
HModel PrGetModel(const MapProps* props, uint32_t index);
// The index of the prop with that key, or -1.
int32_t PrFindByKey(const MapProps* props, uint32_t key);
void PrSetSequence(MapProps* props, uint32_t index, uint32_t sequenceId, uint32_t flags);
void PrResetTexture(MapProps* props, uint32_t index, uint32_t blitSlot);
// brightness, contrast, hue, saturation, lightness (all 0: no adjustment).
void PrSetColor(MapProps* props, uint32_t index, const float params[5]);
void PrSetCallback(MapProps* props, uint32_t index, uint32_t param, PrTextureCallback callback);
// One record per prop in index order; the names belong to the props object.
void PrExportPlacements(const MapProps* props, TArray<PrPlacement>* out);
// Collision groups (prop index by global group id) of a keepCollision
// import.
const uint16_t* PrGetCollisionGroups(const MapProps* props, uint32_t* count);
void PrGetCollisionPoints(const MapProps* props, TArray<PrCollisionPoint>* collisionPoints,
                          TArray<MathVec2>* portalPoints);

// Rays and heights (the map's ray and altitude queries). A cheap test
// against the prop's bounding cylinder: on a hit *dist becomes the
// horizontal distance to where the ray enters it.
bool PrIntersectCylinder(const MapProps* props, uint32_t index, const MathVec3& origin, const MathVec3& direction,
                         float* dist);
// The exact test against the prop's renderer models of the latest draw.
bool PrIntersectModel(const MapProps* props, uint32_t index, const MathVec3& origin, const MathVec3& direction,
                      float* dist);
// The nearest collision layer hit among the props drawn this frame:
// *propIndex and *propLayer (1-based), both 0 without a hit.
bool PrIntersectVisible(const MapProps* props, const MathVec3& origin, const MathVec3& direction, float* dist,
                        uint32_t* propIndex, uint32_t* propLayer);
// The height of the prop's collision layer (0-based) under the point.
bool PrQueryAltitude(const MapProps* props, uint32_t index, uint32_t layer, const MathVec3& point,
                     float maxDistance, float* altitude);

// The visibility level props gather by: cells of 16 tiles, bits of 2.
constexpr uint32_t PR_VIS_LEVEL = 3;

// Drawing. The frame's view: eye, target and the view distance; visTerrain
// and visWater are the level-3 rows of the map's visibility grid (the
// MAP_VIS_TYPE_TERRAIN and _WATER kinds) around the eye. Builds draw list 0
// (props in cells whose ground is seen) and list 1 (cells whose water is
// seen); global props are in both.
void PrSetView(MapProps* props, const MathVec3& eye, const MathVec3& target, float maxDistance,
               const uint32_t* visTerrain, const uint32_t* visWater);
// Animates list 0 (list 1 on the second pass, the water's reflection),
// creating models on first sight, and appends the renderer models; props
// with flag 0x40 also go to secondModels (may be null). A frame id met
// again advances nothing.
void PrUpdate(MapProps* props, bool secondPass, float dt, uint32_t frameId, std::vector<HGrModel>* models,
              std::vector<HGrModel>* secondModels);
// Props between the camera and its target fade to 0.2 (on by default).
void PrSetFadeEnabled(MapProps* props, bool enable);
// Steps the debug view mode 0..6 (6: off) and applies it to every model.
void PrCycleVisMode(MapProps* props);

// Where props find the textures of flags 0x20 and 0x40: the cube texture
// nearest a point and the shared post-processing target (each a new handle
// or null). Installed by the map.
struct PrTextureSources {
    HGrTexture (*cubeMapFind)(const MathVec3& point) = nullptr;
    HGrTexture (*sharedTarget)() = nullptr;
};
void PrSetTextureSources(const PrTextureSources& sources);
