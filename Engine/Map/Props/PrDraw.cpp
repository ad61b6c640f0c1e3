// Drawing props: the frame's draw lists from the partition and the
// visibility grid, models made on first sight, animation slightly out of
// step between neighbours, the fade of props between the camera and its
// target, and the debug view modes.
#include "Engine/Map/Props/PrInt.h"
#include "Engine/Map/Services/MapSeeThrough.h"

#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Model/MdlOverlay.h"
#include "Engine/Model/MdlTexture.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float CELL_SIZE = 1536.0f;  // 16 tiles
// Neighbouring props of one model advance at slightly different rates so
// that their animations drift apart.
constexpr float RATE[7] = {1.0f, 1.04f, 1.01f, 1.05f, 1.02f, 1.06f, 1.03f};
constexpr uint32_t VIS_MODE_OFF = 6;
constexpr uint32_t PROP_MODEL_LAYER = 3;
constexpr uint32_t PREFETCH_STEP = 3;
constexpr uint32_t PREFETCH_AHEAD = PREFETCH_STEP * (MODEL_PREFETCH_PARTS + 2);
constexpr uint32_t CHAINS = PR_VIEW_CHAINS;

PrTextureSources s_sources;

// The debug view marks a prop through its model's overlay: its collision
// geometry, hulls, light markers or sound emitters by the mode and flags.
void ApplyEffectMode(const MapProps* props, PrProp* prop) {
    const uint32_t mode = PrVisModeEffect(props->visMode, prop->flags);
    if (mode != prop->effectMode)
        ModelSetOverlayKind(prop->model, mode);
    prop->effectMode = mode;
}

HGrTexture Duplicate(HGrTexture texture) {
    return texture ? GrTextureClone(texture) : nullptr;
}

// Models are made outside the device's sub-frames: a model's materials are
// prepared as it is made, which the device refuses inside one. The map's
// frame runs inside the sub-frame that the frame's first clear opened, so
// what the frame queued so far is sent first, which closes it; the frame's
// later drawing opens the next.
void LeaveSubFrame() {
    if (GrDevIsCreated() && GrDevInSubFrame(nullptr))
        GrDevFlush(nullptr);
}

void CreateModel(MapProps* props, PrProp* prop) {
    ASSERTMSG(prop->modelData, "prop->modelData");
    HGrTexture slots[6] = {};
    if (prop->textureName)
        slots[3] = ModelTexLoad(prop->modelData->GetName(), prop->textureName, false, 0);
    if ((prop->flags & PR_FLAG_CUBE_TEXTURE) && s_sources.cubeMapFind)
        slots[4] = s_sources.cubeMapFind(prop->position);
    if ((prop->flags & PR_FLAG_SHARED_TEXTURE) && props->sharedTexture)
        slots[5] = Duplicate(props->sharedTexture);
    prop->model = ModelCreate(prop->modelData->GetName(), prop->position, (prop->flags & PR_FLAG_DARK) << 3, slots);
    ModelPlaySequenceById(prop->model, prop->sequenceId, prop->sequenceFlags);
    if (prop->callbackIndex)
        PrPropApplyTexture(props, prop, PR_APPLY_CALLBACK);
    else if (prop->colorIndex)
        PrPropApplyTexture(props, prop, PR_APPLY_COLOR);
    if (prop->flags & (PR_FLAG_GLOBAL | PR_FLAG_FULL_DETAIL))
        ModelSetImpostorDistance(prop->model, INFINITY);
    for (HGrTexture slot : slots)
        if (slot)
            GrTextureClose(slot);
    PrModelData* data = prop->modelData;
    if (!(data->flags & PR_MODEL_BOUNDS_KNOWN)) {
        data->flags |= PR_MODEL_BOUNDS_KNOWN;
        ModelGetBoundsAxis(prop->model, 0, &data->radius, &data->bound1, &data->bound2);
        if (ModelGetFileFlags(prop->model) & 0x40)
            data->flags |= PR_MODEL_NO_FADE;
    }
    ModelSetPosition(prop->model, prop->position, prop->forward, prop->up);
    if (prop->scale != 1.0f)
        ModelSetScale(prop->model, prop->scale);
    // Global props stay out of the partition: they are in every draw list
    // already, and would enter list 0 a second time from their cells.
    if (!(prop->flags & PR_FLAG_GLOBAL)) {
        prop->radius = data->radius * prop->scale;
        PartitionUpdateCircle(&props->partition, &prop->entry, {prop->position.x, prop->position.y}, prop->radius);
    }
    ModelSetLayer(prop->model, PROP_MODEL_LAYER);
    ApplyEffectMode(props, prop);
}

}  // namespace

void PrSetTextureSources(const PrTextureSources& sources) {
    s_sources = sources;
}

uint32_t PrVisModeEffect(uint32_t visMode, uint32_t flags) {
    switch (visMode) {
    case 0:
        return (flags & PR_FLAG_NO_OUTLINE) ? 0 : 2;
    case 1:
        return (flags & PR_FLAG_NO_SIGHT) ? 0 : 1;
    case 2:
        return (flags & (PR_FLAG_NO_OUTLINE | PR_FLAG_NO_SIGHT)) ? 0 : 3;
    case 3:
        return 9;
    case 4:
        return 10;
    case 5:
    case 6:
        return 0;
    default:
        ASSERTMSG(false, "No valid case for switch variable 'props->visMode'");
        return 0;
    }
}

void PrSetView(MapProps* props, const MathVec3& eye, const MathVec3& target, float maxDistance,
               const uint32_t* visTerrain, const uint32_t* visWater) {
    ASSERTMSG(props, "props");
    props->eye = eye;
    props->delta = {target.x - eye.x, target.y - eye.y, target.z - eye.z};
    props->viewLength =
        std::sqrt(props->delta.x * props->delta.x + props->delta.y * props->delta.y + props->delta.z * props->delta.z);
    // With the eye on the target there is no direction: the previous one
    // stays, and nothing fades while the length is 0.
    if (props->viewLength > 0)
        props->viewDir = {props->delta.x / props->viewLength, props->delta.y / props->viewLength,
                          props->delta.z / props->viewLength};
    props->partition.viewRadius = uint32_t(std::ceil(std::min(props->maxDistance, maxDistance) / CELL_SIZE));
    for (TArray<PrProp*>& list : props->drawLists)
        list.SetCount(0);
    Partition* partition = &props->partition;
    PartitionGatherVisible(partition, {eye.x, eye.y}, visTerrain, visWater);
    ++partition->stamp;
    // The cells' tag chains are walked CHAINS at a time, one step of each in
    // turn, so that their tags are fetched together; then each cell's props
    // join the lists in the cells' order, as one walk after another gives.
    PartitionCell* const* cells = partition->result.Ptr();
    const uint32_t cellCount = partition->result.Count();
    for (uint32_t first = 0; first < cellCount; first += CHAINS) {
        const uint32_t group = std::min(CHAINS, cellCount - first);
        PartitionTag* tags[CHAINS] = {};
        for (uint32_t g = 0; g < group; ++g) {
            props->cellTags[g].SetCount(0);
            if (cells[first + g]->flags & 3)
                tags[g] = cells[first + g]->head;
        }
        for (bool walking = true; walking;) {
            walking = false;
            for (uint32_t g = 0; g < group; ++g) {
                if (PartitionTag* tag = tags[g]) {
                    // A prop in this one cell alone cannot have been seen
                    // from another: it joins without its stamps, and the
                    // prop itself stays out of the cache until its update.
                    const uintptr_t shared = (tag->itemPrev || tag->itemNext) ? 1 : 0;
                    props->cellTags[g].Add(reinterpret_cast<uintptr_t>(tag->entry) | shared);
                    tags[g] = tag->cellNext;
                    walking = true;
                }
            }
        }
        for (uint32_t g = 0; g < group; ++g) {
            const uint32_t lists = cells[first + g]->flags & 3;
            for (uintptr_t word : props->cellTags[g]) {
                PartitionEntry* entry = reinterpret_cast<PartitionEntry*>(word & ~uintptr_t(1));
                PrProp* prop = PrPropOfEntry(entry);
                for (uint32_t list = 0; list < 2; ++list) {
                    if (!(lists & (1u << list)))
                        continue;
                    if (word & 1) {
                        if (entry->stamp[list] == partition->stamp)
                            continue;
                        entry->stamp[list] = partition->stamp;
                    }
                    props->drawLists[list].Add(prop);
                }
            }
        }
    }
    for (PrProp* prop : props->globalProps) {
        props->drawLists[0].Add(prop);
        props->drawLists[1].Add(prop);
    }
}

bool PrFadeStep(PrProp* prop, float dt, bool occluding) {
    return MapSeeThroughStep(&prop->opacity, &prop->fadeTimer, dt, occluding);
}

bool PrMayFade(const MapProps* props, const PrProp* prop) {
    const PrModelData* data = prop->modelData;
    return !props->fadeDisabled && !(data->flags & PR_MODEL_NO_FADE) && data->bound1 > MAP_SEE_THROUGH_MIN_HEIGHT &&
           props->viewLength > 0;
}

void PrUpdateOpacity(MapProps* props, float dt, PrProp* prop) {
    bool occluding = false;
    const PrModelData* data = prop->modelData;
    if (PrMayFade(props, prop)) {
        const MathCircle circle = {prop->position.x, prop->position.y, data->radius};
        float t0 = 0, t1 = 0;
        if (MathSegmentTouchesCircle2d(circle, {props->eye.x, props->eye.y}, {props->delta.x, props->delta.y}, &t0,
                                       &t1)) {
            for (uint32_t i = 0; i < prop->grCount && !occluding; ++i) {
                float dist = props->viewLength;
                occluding = GrModelIntersectRay(props->grModels[prop->grIndex + i], props->eye, props->viewDir, 0,
                                                &dist, 0);
            }
        }
    }
    if (PrFadeStep(prop, dt, occluding) && prop->model)
        ModelSetAlpha(prop->model, uint32_t(MathRoundToUnsigned(prop->opacity * 255.0f)));
}

void PrUpdate(MapProps* props, bool secondPass, float dt, uint32_t frameId, std::vector<HGrModel>* models,
              std::vector<HGrModel>* secondModels) {
    ASSERTMSG(props, "props");
    ASSERTMSG(models, "models");
    if (s_sources.sharedTarget) {
        HGrTexture target = s_sources.sharedTarget();
        if (target != props->sharedTexture) {
            if (props->sharedTexture)
                GrTextureClose(props->sharedTexture);
            props->sharedTexture = target;
            for (PrProp* prop : props->propArray)
                if (prop->model && (prop->flags & PR_FLAG_SHARED_TEXTURE))
                    ModelSetBlitTexture(prop->model, 5, target);
        } else if (target) {
            GrTextureClose(target);
        }
    }
    if (secondPass) {
        for (PrProp* prop : props->drawLists[1]) {
            if (!prop->model) {
                LeaveSubFrame();
                CreateModel(props, prop);
            }
            ModelUpdateRender(prop->model, frameId == prop->lastFrame ? 0 : dt, models, 2);
            prop->lastFrame = frameId;
        }
        return;
    }
    ++props->drawStamp;
    props->grModels.clear();
    uint32_t phase = frameId % 7;
    const TArray<PrProp*>& list = props->drawLists[0];
    const uint32_t count = list.Count();
    for (uint32_t i = 0; i < count; ++i) {
        // The list is in cell order, the props in the order of their records:
        // while this one updates, the props some steps ahead are fetched,
        // and the models of nearer ones step by step, each step reading
        // what the one before fetched.
        if (i + PREFETCH_AHEAD < count)
            PrPropPrefetch(list[i + PREFETCH_AHEAD]);
        for (uint32_t step = 0; step <= MODEL_PREFETCH_PARTS; ++step) {
            const uint32_t ahead = PREFETCH_AHEAD - PREFETCH_STEP * (step + 1);
            if (i + ahead < count)
                ModelPrefetch(list[i + ahead]->model, step);
        }
        PrProp* prop = list[i];
        if (!prop->model) {
            LeaveSubFrame();
            CreateModel(props, prop);
        }
        prop->grIndex = uint32_t(props->grModels.size());
        ModelUpdateRender(prop->model, frameId != prop->lastFrame ? dt * RATE[phase] : 0, &props->grModels, 0);
        prop->grCount = uint32_t(props->grModels.size()) - prop->grIndex;
        prop->lastFrame = frameId;
        prop->drawStamp = props->drawStamp;
        PrUpdateOpacity(props, dt, prop);
        phase = phase == 6 ? 0 : phase + 1;
        const auto first = props->grModels.begin() + prop->grIndex;
        models->insert(models->end(), first, first + prop->grCount);
        if (secondModels && (prop->flags & PR_FLAG_SHARED_TEXTURE))
            secondModels->insert(secondModels->end(), first, first + prop->grCount);
    }
}

void PrSetFadeEnabled(MapProps* props, bool enable) {
    ASSERTMSG(props, "props");
    props->fadeDisabled = !enable;
}

void PrCycleVisMode(MapProps* props) {
    ASSERTMSG(props, "props");
    ASSERTMSG(props->visMode <= VIS_MODE_OFF, "No valid case for switch variable 'props->visMode'");
    const uint32_t old = props->visMode;
    props->visMode = old == VIS_MODE_OFF ? 0 : old + 1;
    for (PrProp* prop : props->propArray) {
        if (!prop->model)
            continue;
        // Mode 5 draws with the complexity display; other modes the normal one.
        if (old == 5 || props->visMode == 5)
            ModelSetDisplayMode(prop->model, props->visMode == 5 ? 2 : 0);
        ApplyEffectMode(props, prop);
    }
}
