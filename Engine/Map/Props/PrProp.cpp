// The props object: creation and destruction, props and their model data,
// and the key, colour and callback tables the game reaches props through.
#include "Engine/Map/Props/PrInt.h"

#include "Engine/Gr/GrTexture.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Mem.h"

#include <algorithm>
#include <cstring>

namespace {

float s_distanceScale = 1.0f;

constexpr float PR_DEFAULT_RADIUS = 200.0f;
constexpr uint32_t PR_CELL_TILES = 16;

PrProp* PropAt(const MapProps* props, uint32_t index) {
    ASSERT(props);
    ASSERTMSG(index < props->propArray.Count(), "index < props->propArray.Count()");
    return props->propArray[index];
}

uint32_t ColorCheck(const float params[5]) {
    uint32_t check = 0;
    for (int i = 0; i < 5; ++i) {
        uint32_t bits;
        memcpy(&bits, &params[i], 4);
        check ^= bits;
    }
    return check;
}

}  // namespace

void PrSetDistanceScale(float scale) {
    s_distanceScale = scale == 0 ? 1.0f : scale;
}

MapProps* PrCreate(const MathRect& mapRect) {
    auto* props = new MapProps;
    props->colors.Add(PrColorEntry{});
    props->callbacks.Add(PrCallbackEntry{0, nullptr});
    props->maxDistance = std::min(s_distanceScale * 21504.0f, 36864.0f);
    PartitionInit(&props->partition);
    PartitionCreate(&props->partition, mapRect, PR_CELL_TILES);
    props->partition.visLevel = PR_VIS_LEVEL;
    return props;
}

void PrDestroy(MapProps* props) {
    ASSERTMSG(props, "props");
    PartitionClear(&props->partition);
    for (PrProp* prop : props->propArray) {
        if (prop->model)
            ModelClose(prop->model);
        MemFree(prop->textureName);
        props->propPool.Delete(prop);
    }
    if (props->sharedTexture)
        GrTextureClose(props->sharedTexture);
    props->keyTable.HashDestroy();
    while (PrModelData* data = props->modelTable.Head()) {
        props->modelTable.Remove(data);
        delete data;
    }
    PartitionDestroy(&props->partition);
    delete props;
}

void PrNamesIndex(const char16_t names[], TArray<const char16_t*>* index) {
    if (!names)
        return;
    for (const char16_t* name = names; *name; name += StrLen(name) + 1)
        index->Add(name);
}

PrModelData* PrModelDataFind(MapProps* props, const char16_t name[]) {
    if (PrModelData* data = props->modelTable.Find(CHashKeyStrIW(name)))
        return data;
    auto* data = new PrModelData(name);
    props->modelTable.Add(data);
    return data;
}

float PrPropRadius(const PrProp& prop, float recordRadius) {
    if (recordRadius != 0)
        return recordRadius;
    const PrModelData* data = prop.modelData;
    if (data && (data->flags & PR_MODEL_BOUNDS_KNOWN) && data->radius != 0)
        return data->radius * prop.scale;
    return PR_DEFAULT_RADIUS;
}

PrProp* PrPropCreate(MapProps* props) {
    PrProp* prop = props->propPool.New();
    prop->entry.item = prop;
    prop->index = props->propArray.Count();
    props->propArray.Add(prop);
    return prop;
}

void PrPropPlace(MapProps* props, PrProp* prop) {
    if (prop->flags & PR_FLAG_GLOBAL)
        props->globalProps.Add(prop);
    else
        PartitionUpdateCircle(&props->partition, &prop->entry, {prop->position.x, prop->position.y}, prop->radius);
}

uint32_t PrGetCount(const MapProps* props) {
    ASSERTMSG(props, "props");
    return props->propArray.Count();
}

const char16_t* PrGetModelName(const MapProps* props, uint32_t index) {
    const PrProp* prop = PropAt(props, index);
    return prop->model ? prop->modelData->GetName() : nullptr;
}

HModel PrGetModel(const MapProps* props, uint32_t index) {
    const PrProp* prop = PropAt(props, index);
    return prop->model ? ModelDuplicate(prop->model) : nullptr;
}

int32_t PrFindByKey(const MapProps* props, uint32_t key) {
    ASSERTMSG(props, "props");
    PrKey search;
    search.key = key;
    const PrKeyRecord* record = props->keyTable.Find(search);
    return record ? int32_t(record->propIndex) : -1;
}

void PrSetSequence(MapProps* props, uint32_t index, uint32_t sequenceId, uint32_t flags) {
    PrProp* prop = PropAt(props, index);
    prop->sequenceId = sequenceId;
    prop->sequenceFlags = flags;
    if (prop->model)
        ModelPlaySequenceById(prop->model, sequenceId, flags);
}

void PrResetTexture(MapProps* props, uint32_t index, uint32_t blitSlot) {
    PrProp* prop = PropAt(props, index);
    if (prop->model)
        PrModelResetBlitTexture(prop->model, blitSlot);
}

void PrSetColor(MapProps* props, uint32_t index, const float params[5]) {
    PrProp* prop = PropAt(props, index);
    ASSERTMSG(params, "params");
    const uint32_t check = ColorCheck(params);
    uint32_t found = 0;
    // Entry 0 means "no adjustment" and is never matched: all-zero
    // parameters append an entry of their own.
    for (uint32_t i = 1; i < props->colors.Count() && !found; ++i) {
        const PrColorEntry& entry = props->colors[i];
        if (entry.check == check && std::equal(entry.params, entry.params + 5, params))
            found = i;
    }
    if (!found) {
        PrColorEntry entry = {check, {}};
        std::copy(params, params + 5, entry.params);
        found = props->colors.Count();
        props->colors.Add(entry);
    }
    if (prop->colorIndex != found) {
        prop->colorIndex = uint16_t(found);
        if (prop->model)
            PrPropApplyTexture(props, prop, PR_APPLY_COLOR);
    }
}

void PrSetCallback(MapProps* props, uint32_t index, uint32_t param, PrTextureCallback callback) {
    PrProp* prop = PropAt(props, index);
    uint32_t found = 0;
    if (param) {
        for (uint32_t i = 1; i < props->callbacks.Count() && !found; ++i)
            if (props->callbacks[i].param == param)
                found = i;
        if (!found) {
            found = props->callbacks.Count();
            props->callbacks.Add({param, callback});
        }
    }
    prop->callbackIndex = uint16_t(found);
    if (prop->model)
        PrPropApplyTexture(props, prop, PR_APPLY_CALLBACK);
}

void PrExportPlacements(const MapProps* props, TArray<PrPlacement>* out) {
    ASSERTMSG(props, "props");
    ASSERTMSG(out, "out");
    for (const PrProp* prop : props->propArray) {
        out->Add({prop->modelData->GetName(), prop->position, prop->forward, prop->up, prop->scale,
                  prop->keyRecord ? prop->keyRecord->key : 0xFFFFFFFFu, prop->flags, prop->index});
    }
}

const uint16_t* PrGetCollisionGroups(const MapProps* props, uint32_t* count) {
    ASSERTMSG(props, "props");
    ASSERTMSG(count, "count");
    *count = props->collisionGroups.Count();
    return props->collisionGroups.Ptr();
}

void PrGetCollisionPoints(const MapProps* props, TArray<PrCollisionPoint>* collisionPoints,
                          TArray<MathVec2>* portalPoints) {
    ASSERTMSG(props, "props");
    ASSERTMSG(collisionPoints, "collisionPoints");
    ASSERTMSG(portalPoints, "portalPoints");
    collisionPoints->Add(props->collisionPoints.Ptr(), props->collisionPoints.Count());
    portalPoints->Add(props->portalPoints.Ptr(), props->portalPoints.Count());
}
