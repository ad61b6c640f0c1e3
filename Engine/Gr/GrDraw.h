// Model draw lists: GrDevDrawModels hands a device's models to the model
// module, which queues one render item per visible submodel into the list of
// its sort group; the lists are then ordered by the rule of each group, lit
// in batches that fit the back-end's light slots, and written as draw
// batches into the device's stream.
//
// The model and light modules are reached through GrDrawSceneHooks until
// they exist; tests install fakes.
#pragma once

#include "Engine/Gr/GrFvf.h"
#include "Base/Rtl/TArray.h"
#include "Engine/Gr/GrId.h"
#include "Engine/Gr/GrTypes.h"

#include <cstdint>

constexpr uint32_t GR_SORTS = 17;
constexpr uint32_t GR_SORT_DEFAULT = 0;  // never holds an item when sorting

// How each sort group is ordered.
enum : uint32_t {
    GR_SORT_TYPE_NONE = 0,
    GR_SORT_TYPE_NEAR_STATE = 1,     // shader depth, shader, collage depth, collage, transform
    GR_SORT_TYPE_BACK_TO_FRONT = 2,  // depth (largest first), shader, collage, transform
    GR_SORT_TYPE_STATE = 3,          // shader, collage, transform
};
uint32_t GrDrawGetSortType(uint32_t sortGroup);

// GrDevDrawModels flags.
enum : uint32_t {
    GR_DRAW_KEEP_DEPTHS = 0x1,     // keep the nearest-depth tables of the previous call
    GR_DRAW_ONLY_GROUP_16 = 0x2,   // applied by the model module
    GR_DRAW_SKIP_GROUPS_0_4_16 = 0x4,
    GR_DRAW_SKIP_GROUPS_1_3 = 0x8,
};

constexpr uint32_t GR_SHADER_LIT = 0x80000;
constexpr uint32_t GR_RENDER_HALF_COLOR = 0x2000;

// One visible submodel, owned by the model module.
struct GrRenderItem {
    uint32_t modelId;
    uint32_t submodel;
    uint32_t dynasetId;  // DDI_INVALID_ID: the geometry is the geoset
    uint32_t geosetId;
    uint32_t sortGroup;
    float depth;  // never negative; the model module stores bad depths as 0
    uint32_t shaderId;
    uint32_t shaderFlags;
    uint32_t collageId;
    uint32_t renderFlags;
    uint32_t transformId;
    uint32_t color;
    const void* lightZones[2];  // for the light module
    const void* bounds;
    uint32_t lightMask;  // written here (or by the light module)
    const void* drawTable;
    uint32_t drawTableCount;
};

using GrDrawList = TArray<GrRenderItem*>;

struct GrDrawSceneHooks {
    // Appends one item per visible submodel of the model to lists[its group].
    void (*queueModel)(uint32_t deviceId, CGrIdObject* model, float triangleTally[9], uint32_t layerMask,
                       uint32_t flags, GrDrawList lists[GR_SORTS]);
    // The ambient colour of the current light state.
    uint32_t (*getAmbient)();
    // Places the item's lights into the batch's slots (slotMask in and out)
    // and writes its light mask; false when the slots cannot take them.
    bool (*placeItem)(uint32_t deviceId, GrRenderItem* item, uint32_t* slotMask);
    uint32_t (*dynasetGetFormat)(uint32_t dynasetId);
};
void GrDrawSetSceneHooks(const GrDrawSceneHooks* hooks);  // null: none

// Draws the models' visible submodels on the device (null: the default).
void GrDevDrawModels(HGrDevice device, uint32_t count, const HGrModel models[], uint32_t flags);
