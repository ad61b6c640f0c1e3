// Zone prop drawing: visible lists, distance limits, jittered animation and
// the fades.
#include "Engine/Map/Zones/ZnDraw.h"

#include "Engine/Map/Services/MapSeeThrough.h"
#include "Engine/Map/Zones/ZnApi.h"

#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Model/MdlInst.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>
#include <cmath>

namespace {

// Neighbouring props of one kind advance at slightly different rates, so
// that their animations drift apart.
constexpr float JITTER[4] = {1.0f, 1.01f, 0.99f, 1.005f};
constexpr uint32_t PROP_MODEL_LAYER = 3;
constexpr uint32_t MAP_CHUNK_CELLS = 32;  // level-0 chunks a map chunk side

// Models are made outside the device's sub-frames, since a model's
// materials are prepared as it is made: what the frame queued so far is
// sent first, which closes the sub-frame the frame is in.
void LeaveSubFrame() {
    if (GrDevIsCreated() && GrDevInSubFrame(nullptr))
        GrDevFlush(nullptr);
}

// The model gets its full placement here, before it is first updated or drawn.
HModel Create(const char16_t fileName[], const ZnProp& prop) {
    LeaveSubFrame();
    HModel model = ModelCreate(fileName, prop.position, 0, nullptr);
    ModelSetPosition(model, prop.position, prop.forward, prop.up);
    if (prop.scale != 1.0f)
        ModelSetScale(model, prop.scale);
    ModelSetLayer(model, PROP_MODEL_LAYER);
    return model;
}

void UpdateRender(HModel model, float seconds, bool reflection, std::vector<HGrModel>* out) {
    ModelUpdateRender(model, seconds, out, reflection ? 2 : 0);
}

// The distance is a copy, so what the intersection call may write through the pointer does not
// shorten the caller's limit for its next model.
bool Hits(HGrModel model, const MathVec3& origin, const MathVec3& direction, float distance) {
    return GrModelIntersectRay(model, origin, direction, 0, &distance, 0);
}

constexpr ZnDrawOps kModelOps = {Create, UpdateRender, ModelSetAlpha, ModelClose, Hits};
// The table through which prop models are made, updated, faded, closed and hit-tested.
// ZnSetDrawOps replaces it.
ZnDrawOps s_ops = kModelOps;

// Height is left out, so fades and limits depend on the ground distance alone.
float Horizontal(const MathVec3& a, const MathVec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// A prop's variant counts from the start of its entry: first variant 5 and variant 2 read element
// 7 of the definition's names.
const std::u16string& VariantName(const ZnProp& prop) {
    return prop.def->variantNames[prop.entry->firstVariant + prop.variant];
}

// A missing bitmap or a cell outside it reads as not visible. The coordinates are signed because
// the caller's subtraction can go below zero. With 3 words a row, column 37 of row 2 is bit 5 of
// word 2 * 3 + 1 = 7.
bool Bit(const uint32_t* bits, uint32_t wordsPerRow, uint32_t side, int64_t col, int64_t row) {
    if (!bits || col < 0 || row < 0 || col >= side || row >= side)
        return false;
    return (bits[size_t(row) * wordsPerRow + size_t(col >> 5)] >> (col & 31)) & 1;
}

// Whether a large prop within its start distance stands between the eye
// and the look-at point.
bool Occludes(IZones* zones, const ZnProp& prop, const HGrModel* models, size_t count) {
    const ZnMap& map = zones->map;
    // The tests run from cheap to costly: settings, the model's height, the sight line against the
    // prop's circle seen from above, and last the ray against each model.
    if (!count || !map.occlusionFade || !(map.distance > 0))
        return false;
    const ZnModelInfo& info = ZnRegistryGetModelInfo(&zones->registry, VariantName(prop));
    if (info.seeThroughOff || !(info.height > MAP_SEE_THROUGH_MIN_HEIGHT))
        return false;
    const MathCircle circle = {prop.position.x, prop.position.y, prop.entry->size};
    float t0 = 0, t1 = 0;
    if (!MathSegmentTouchesCircle2d(circle, {map.eye.x, map.eye.y},
                                    {map.target.x - map.eye.x, map.target.y - map.eye.y}, &t0, &t1))
        return false;
    for (size_t i = 0; i < count; ++i)
        if (s_ops.hits(models[i], map.eye, map.direction, map.distance))
            return true;
    return false;
}

// Beyond the start distance, and for level 1 at any distance, opacity follows the distance
// directly. Nearer props of level 2 and up change over time instead, depending on whether they
// block the view. The alpha is sent only when the value changed and a model exists.
void UpdateOpacity(IZones* zones, ZnProp* prop, float elapsed, const HGrModel* models, size_t count) {
    ASSERTMSG(prop->level > 0, "level > 0");
    const float d = Horizontal(zones->map.eye, prop->position);
    const float end = ZnPropEndDistance(prop->level, zones->map.detail);
    const float start = ZnPropStartDistance(*prop);
    const float before = prop->opacity;
    if (d >= end || d > start || prop->level == 1) {
        prop->opacity = ZnDistanceOpacity(d, start, end);
    } else {
        MapSeeThroughStep(&prop->opacity, &prop->fadeTimer, elapsed, Occludes(zones, *prop, models, count));
    }
    ASSERTMSG(prop->opacity <= 1.0f, "prop->opacity <= 1.0f");
    ASSERTMSG(prop->opacity >= 0.0f, "prop->opacity >= 0.0f");
    if (prop->opacity != before && prop->model)
        s_ops.setAlpha(prop->model, uint32_t(std::lround(prop->opacity * 255)));
}

}  // namespace

// The table is copied, so the caller's need not outlive the call; null restores the real model
// calls. A model is closed through the table in force at that moment, so switch only while no prop
// holds a model.
void ZnSetDrawOps(const ZnDrawOps* ops) {
    s_ops = ops ? *ops : kModelOps;
}

float ZnJitter(uint32_t c) {
    return JITTER[c % 4];
}

// A level's chunk is 96 << level units wide and the range is K - 1 of them: K = 11 at level 2
// gives 10 * 96 * 4 = 3840.
float ZnPropEndDistance(uint32_t level, uint32_t detail) {
    return float(ZnMapLevelK(level, detail) - 1) * 96.0f * float(1u << level);
}

// An infinite variant distance means that the entry's own value stands. Otherwise the larger
// counts: entry 3916 and variant 5000 give 5000.
float ZnPropStartDistance(const ZnProp& prop) {
    const float variant = prop.def->variantFadeDistance[prop.entry->firstVariant + prop.variant];
    const float entry = float(prop.entry->fadeStart);
    return std::isinf(variant) ? entry : std::max(entry, variant);
}

// Falls linearly from 1 at start to 0 at end: 3250 between 3000 and 4000 gives 0.75. The division
// is reached only when start < distance < end, so it never divides by zero, even if start is not
// below end. A NaN distance gives 0.
float ZnDistanceOpacity(float distance, float start, float end) {
    if (!(distance < end))
        return 0;
    if (!(distance > start))
        return 1;
    return std::clamp((end - distance) / (end - start), 0.0f, 1.0f);
}

// The lists hold pointers into the chunks' prop arrays, so they are good only until the props
// move; both are emptied first, even when there are no levels.
void ZnMapRebuildVisibleLists(IZones* zones, const ZnVisLevels* vis) {
    ZnMap* map = &zones->map;
    map->visible[0].clear();
    map->visible[1].clear();
    if (!map->hasLevels)
        return;
    const MathRect& r = map->mapRect;
    // An eye outside the map is treated as standing at the nearest point of its edge, which keeps
    // the chunk numbers within the map's range.
    const float ex = std::clamp(map->eye.x, r.x0, r.x1), ey = std::clamp(map->eye.y, r.y0, r.y1);
    // Counts 96-unit cells, then 32 of them to a map chunk: 7000 units from the left edge is cell
    // 72, chunk 2. Rows count downwards from the top edge.
    const int64_t gx = int64_t(std::floor((ex - r.x0) / 96.0f)) >> 5;
    const int64_t gy = int64_t(std::floor((r.y1 - ey) / 96.0f)) >> 5;
    ZnBuildGroundCoverAtlas(zones);
    ZnClustersRebuildVisible(zones, vis, gx, gy);
    for (uint32_t level = 1; level < ZONE_LEVEL_COUNT; ++level) {
        const ZnLevel& l = map->levels[level];
        const uint32_t visLevel = level - 1;
        // 16 chunks a side at level 1, down to 2 at level 4.
        const int64_t perMapChunk = MAP_CHUNK_CELLS >> level;
        for (int32_t y = l.active.y1 - 1; y >= l.active.y0; --y)
            for (int32_t x = l.active.x0; x < l.active.x1; ++x) {
                uint32_t count = 0;
                ZnProp* props = ZnMapChunkPropsForDraw(zones, level, x, y, &count);
                if (!props)
                    continue;
                // Without visibility data every active chunk goes into both lists.
                bool seen[2] = {true, true};
                if (vis) {
                    // The bitmap moves with the camera, whose map chunk sits at
                    // ZN_VIS_CAMERA_CHUNK. A chunk in the first column of the camera's map chunk
                    // thus gets column perMapChunk * ZN_VIS_CAMERA_CHUNK. Rows are turned over
                    // first, since y grows upwards and rows run down.
                    const int64_t col = int64_t(x) - l.bounds.x0 - perMapChunk * (gx - ZN_VIS_CAMERA_CHUNK);
                    const int64_t row = int64_t(l.bounds.y1) - 1 - y - perMapChunk * (gy - ZN_VIS_CAMERA_CHUNK);
                    for (uint32_t kind = 0; kind < 2; ++kind)
                        seen[kind] = Bit(vis->bits[kind][visLevel], vis->wordsPerRow[visLevel], vis->side[visLevel],
                                         col, row);
                }
                for (uint32_t kind = 0; kind < 2; ++kind)
                    if (seen[kind])
                        for (uint32_t i = 0; i < count; ++i)
                            map->visible[kind].push_back(&props[i]);
            }
    }
}

// Collects one view's models into out, with view 1 as the reflection. Models are created the first
// time a prop is gathered, and opacity steps in view 0 only, so a reflection does not make fades
// run twice as fast.
void ZnGatherModels(IZones* zones, uint32_t view, float elapsed, float windSway, uint32_t frame,
                    std::vector<HGrModel>* out) {
    ASSERTMSG(zones, "zones");
    ASSERTMSG(view < 2, "view < 2");
    ASSERTMSG(out, "drawList");
    ZnMap* map = &zones->map;
    // A placement query or a fresh import since the last view update moved
    // the props: nothing is drawn until the view is updated again.
    if (map->propsInvalid)
        return;
    // Counts on from the frame number, and only for props that advance: in frame 8 the first four
    // get the rates for 9, 10, 11 and 12, which are 1.01, 0.99, 1.005 and 1.
    uint32_t c = frame;
    for (ZnProp* prop : map->visible[view]) {
        ASSERTMSG(prop->level > 0, "prop->mipLevel > 0");
        const float end = ZnPropEndDistance(prop->level, map->detail);
        // The limit holds for the main view alone; the reflection takes its list as it stands.
        if (view == 0 && !(Horizontal(map->eye, prop->position) < end))
            continue;
        float seconds = 0;
        // A prop already gathered this frame for the other view is updated with 0 seconds, so its
        // animation advances once a frame.
        if (prop->drawFrame != frame)
            seconds = elapsed * ZnJitter(++c);
        if (!prop->model) {
            prop->model = s_ops.create(VariantName(*prop).c_str(), *prop);
            prop->fadeTimer = MAP_SEE_THROUGH_DELAY;
            // A new model starts at the opacity its distance calls for, so a far one does not
            // flash up at full strength.
            prop->opacity = ZnDistanceOpacity(Horizontal(map->eye, prop->position), ZnPropStartDistance(*prop), end);
            if (prop->opacity != 1.0f && prop->model)
                s_ops.setAlpha(prop->model, uint32_t(std::lround(prop->opacity * 255)));
        }
        // Marks where this prop's models begin in out, so the occlusion test gets these and no
        // other prop's. The pointer is formed after the update because appending may move the
        // vector's storage.
        const size_t first = out->size();
        if (prop->model)
            s_ops.updateRender(prop->model, seconds, view == 1, out);
        if (view == 0)
            UpdateOpacity(zones, prop, elapsed, out->data() + first, out->size() - first);
        prop->drawFrame = frame;
    }
    ZnClustersGather(zones, view, out);
    // The grass sways once a frame, whether or not the water reflects it.
    if (view == 0) {
        map->groundCover.swayPhase = ZnAdvanceSway(map->groundCover.swayPhase, elapsed, windSway);
        ZnClustersSetSway(map->groundCover.swayPhase);
    }
}

void ZnSetOcclusionFade(IZones* zones, bool enable) {
    ASSERTMSG(zones, "zones");
    zones->map.occlusionFade = enable;
}

// Clearing the pointer makes a second call harmless and lets the next gather create the model
// anew. Resetting the frame mark makes the prop count as not yet drawn.
void ZnPropReleaseModel(ZnProp* prop) {
    if (prop->model)
        s_ops.close(prop->model);
    prop->model = nullptr;
    prop->drawFrame = 0xFFFFFFFF;
}
