// Lights, light zones and the device light slots (see GrLight.h).
#include "Engine/Gr/GrLight.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Prop.h"
#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/GrDevQueue.h"
#include "Engine/Gr/GrPerf.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Services/Partition.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <list>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kKeyLight = HandleKey("grlt");
constexpr uint32_t kKeyZone = HandleKey("grlz");
// Infinity marks a light without falloff. It compares equal to itself, so the tests against it are
// exact.
constexpr float kUnattenuated = std::numeric_limits<float>::infinity();

uint32_t s_liveLights, s_liveZones;

class CGrLight;

// A zone lives as long as a handle or a light made by NewLight refers to it. An enabled light is
// either in m_lights or in the partition, never in both; a disabled one is in neither.
class CGrLightZone : public CHandleObject {
public:
    CGrLightZone() { ++s_liveZones; }
    ~CGrLightZone() override;

    std::list<CGrLight*> m_lights;  // directional at the front, omni at the back
    uint32_t m_flags = 0;
    // Kept with m_rect so that GrLightZoneClone can build an equal partition.
    uint32_t m_chunkTiles = 0;
    std::unique_ptr<Partition> m_partition;
    MathRect m_rect = {0, 0, 0, 0};
    std::vector<CGrLight*> m_owned;  // copies made by cloning, which have no handles
};

// A light's values reach the device only when Bind gives it a slot. A setter that changes them
// must therefore call ReleaseSlot, and one that changes position, range or enabled state must also
// call Place or Unplace.
class CGrLight : public CHandleObject {
public:
    CGrLight() {
        ++s_liveLights;
        // The partition hands this pointer back as void*, and the selection code casts it to
        // CGrLight*.
        m_entry.item = this;
    }
    ~CGrLight() override;

    bool IsOmni() const { return m_type == GR_LIGHT_OMNI; }

    CGrLightZone* m_zone = nullptr;
    // The payload a device slot receives: type, colour, secondary colour,
    // vector, near and far distance (twelve words in this order).
    uint32_t m_type = 0;
    float m_color[3] = {};
    float m_secondary[3] = {};
    float m_vector[3] = {};
    float m_near = kUnattenuated;
    float m_far = kUnattenuated;
    bool m_enabled = true;
    // The slot last used, or 0 for a new light. It is only a hint: the light holds the slot only
    // while Slots::owner at that index points back to it.
    uint32_t m_slot = 0;
    bool m_inList = false;
    bool m_ownedByZone = false;  // a clone's copy: freed with its zone, holds no reference on it
    // Valid only while m_inList is set. List iterators survive insertion and removal of other
    // lights, so it can be stored.
    std::list<CGrLight*>::iterator m_listPos;
    PartitionEntry m_entry;
};

// The 32 device slots, in least-recently-used order (front: reused first).
struct Slots {
    CGrLight* owner[GR_LIGHT_SLOTS] = {};
    // Holds each slot number once. Unowned slots come before all owned ones: ReleaseSlot moves a
    // slot to the front as it clears the owner, and Bind moves one to the back as it sets it. Bind
    // and GrLightForgetSlots rely on this.
    std::vector<uint32_t> order;
    uint32_t frameMax = 0;
    CGrLightZone* defaultZone = nullptr;
    // Not a counted reference; the zone's destructor resets it.
    CGrLightZone* selected = nullptr;
    // Scratch list for SelectZone, kept between draws so its storage can be reused.
    TArray<void*> collected;
};

Slots& State() {
    // Allocated once and never deleted, so lights and zones destroyed during program exit can
    // still reach it.
    static Slots* const s_state = [] {
        auto* s = new Slots;
        for (uint32_t i = 0; i < GR_LIGHT_SLOTS; ++i)
            s->order.push_back(i);
        return s;
    }();
    return *s_state;
}

void ZoneAddRef(CGrLightZone* zone) {
    zone->m_refCount.fetch_add(1);
}

void ZoneRelease(CGrLightZone* zone) {
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    if (zone && zone->m_refCount.fetch_sub(1) == 1)
        delete zone;
}

void MoveToTail(Slots& s, uint32_t slot) {
    s.order.erase(std::find(s.order.begin(), s.order.end(), slot));
    s.order.push_back(slot);
}

void ReleaseSlot(CGrLight* light) {
    ASSERTMSG(light->m_slot < GR_LIGHT_SLOTS, "bit < BIT_COUNT");
    Slots& s = State();
    // Another light may have taken the slot since this one was last bound; its binding must stay.
    if (s.owner[light->m_slot] != light)
        return;
    // With no owner recorded, the next Bind sends the light's values again. m_slot is kept, so the
    // light gets the same slot back if it is still unowned by then.
    s.owner[light->m_slot] = nullptr;
    s.order.erase(std::find(s.order.begin(), s.order.end(), light->m_slot));
    s.order.insert(s.order.begin(), light->m_slot);
}

// Takes the light out of its zone's list and partition.
void Unplace(CGrLight* light) {
    CGrLightZone* zone = light->m_zone;
    if (light->m_inList) {
        zone->m_lights.erase(light->m_listPos);
        light->m_inList = false;
    }
    // Runs whether or not the light was in the list, since nothing on the light records that it is
    // in the partition.
    if (zone->m_partition)
        PartitionRemove(zone->m_partition.get(), &light->m_entry);
}

void Place(CGrLight* light) {
    // Removing first makes Place repeatable; otherwise a moved light would be entered in the list
    // twice.
    Unplace(light);
    if (!light->m_enabled)
        return;
    CGrLightZone* zone = light->m_zone;
    // Only omni lights with a finite far distance have a circle to file. The partition works in x
    // and y alone; height is tested later by Reaches.
    if (light->IsOmni() && light->m_far != kUnattenuated && zone->m_partition) {
        PartitionUpdateCircle(zone->m_partition.get(), &light->m_entry, {light->m_vector[0], light->m_vector[1]},
                              light->m_far);
        return;
    }
    // Directional lights go in front so that they get slots before the listed omni lights.
    // Creating D1, O1, D2, O2 gives the order D2, D1, O1, O2.
    light->m_listPos = light->IsOmni() ? zone->m_lights.insert(zone->m_lights.end(), light)
                                       : zone->m_lights.insert(zone->m_lights.begin(), light);
    light->m_inList = true;
}

CGrLightZone::~CGrLightZone() {
    Slots& s = State();
    if (s.defaultZone == this)
        s.defaultZone = nullptr;
    // If this was the default zone, defaultZone is already null here, so the selection becomes
    // null too.
    if (s.selected == this)
        s.selected = s.defaultZone;
    // Each copy's destructor takes it out of this zone's list and partition, so this must come
    // before both are torn down.
    for (CGrLight* light : m_owned)
        delete light;
    for (CGrLight* light : m_lights)
        light->m_inList = false;
    m_lights.clear();
    if (m_partition)
        PartitionDestroy(m_partition.get());
    --s_liveZones;
}

CGrLight::~CGrLight() {
    ASSERTMSG(!m_refCount, "!m_refCount");
    if (m_zone) {
        Unplace(this);
        ReleaseSlot(this);
        // Must come last, as it may delete the zone that Unplace has just used. A clone's copy
        // took no reference and gives none back.
        if (!m_ownedByZone)
            ZoneRelease(m_zone);
    }
    --s_liveLights;
}

CGrLight* LookupLight(HGrLight light) {
    CHandleObject* object = HandleLookup(HandleRecOf(light), kKeyLight);
    ASSERTMSG(object, "ptr");
    return static_cast<CGrLight*>(object);
}

CGrLightZone* LookupZone(HGrLightZone zone) {
    CHandleObject* object = HandleLookup(HandleRecOf(zone), kKeyZone);
    ASSERTMSG(object, "ptr");
    return static_cast<CGrLightZone*>(object);
}

// Creates the zone on first use. Once it exists something is always selected, because it fills an
// empty selection.
CGrLightZone* DefaultZone() {
    Slots& s = State();
    if (!s.defaultZone) {
        s.defaultZone = new CGrLightZone;
        // Keeps the zone alive when its handles and lights have all gone.
        ZoneAddRef(s.defaultZone);  // the module's own reference
        if (!s.selected)
            s.selected = s.defaultZone;
    }
    return s.defaultZone;
}

HGrLightZone WrapZone(CGrLightZone* zone) {
    ASSERTMSG(PropIsInteractive(), "PropIsInteractive()");
    return HandleFromRec<HGrLightZone>(HandleCreate(zone, "HGrLightZone", kKeyZone));
}

CGrLight* NewLight(CGrLightZone* zone, uint32_t type) {
    ASSERTMSG(type < GR_LIGHTTYPES, "type < GR_LIGHTTYPES");
    auto* light = new CGrLight;
    light->m_zone = zone;
    light->m_type = type;
    // The light keeps its zone alive even after the caller closes the zone's handle.
    ZoneAddRef(zone);
    return light;
}

void SetColor(float out[3], const uint8_t rgb[3], float intensity) {
    // There is no clamping: rgb 255 at intensity 2 gives 2.0, and at 0.5 gives 0.5.
    for (int i = 0; i < 3; ++i)
        out[i] = intensity * float(rgb[i]) / 255.0f;
}

// Binds one light for the draw; GR_LIGHT_SLOTS when no slot is free.
uint32_t Bind(CGrLight* light, uint32_t deviceId, uint32_t usedMask) {
    Slots& s = State();
    uint32_t slot = light->m_slot;
    // The slot still holds this light's current values, so no command is queued; it only becomes
    // the most recently used.
    if (s.owner[slot] == light) {
        MoveToTail(s, slot);
        return slot;
    }
    // An unowned slot is taken back directly. Otherwise the search runs from the least recently
    // used slot, passing over those in usedMask, whose lights this draw still needs. Three new
    // lights, all starting with m_slot 0, get slots 0, 1 and 2.
    if (s.owner[slot]) {
        slot = GR_LIGHT_SLOTS;
        for (uint32_t candidate : s.order) {
            if (!(usedMask & (1u << candidate))) {
                slot = candidate;
                break;
            }
        }
        if (slot == GR_LIGHT_SLOTS)
            return slot;
    }
    // This also evicts the previous owner. Its m_slot is left stale, and its next Bind notices the
    // different owner and looks for another slot.
    s.owner[slot] = light;
    MoveToTail(s, slot);
    light->m_slot = slot;
    auto* cmd = GrDevQueueRecordById<DdiCmdSetLight>(deviceId, GR_QUEUE_FRAME, DDI_CMD_SET_LIGHT);
    cmd->slot = slot;
    uint32_t* w = cmd->words;
    // Word offsets are type 0, colour 1 to 3, secondary colour 4 to 6, vector 7 to 9, near 10 and
    // far 11. memcpy keeps the float bits unchanged.
    w[0] = light->m_type;
    memcpy(w + 1, light->m_color, 12);
    memcpy(w + 4, light->m_secondary, 12);
    memcpy(w + 7, light->m_vector, 12);
    memcpy(w + 10, &light->m_near, 4);
    memcpy(w + 11, &light->m_far, 4);
    return slot;
}

bool Reaches(const CGrLight* light, const GrBound& bound) {
    // Directional lights take this path, since their near distance stays infinite.
    if (light->m_near == kUnattenuated)
        return true;
    const float* v = light->m_vector;
    const float f = light->m_far;
    // Tests the cube around the light's sphere, so a light just beyond reach at a corner may still
    // be chosen.
    return GrBoundOverlapsBox(bound, {v[0] - f, v[1] - f, v[2] - f}, {v[0] + f, v[1] + f, v[2] + f});
}

// Returns false only when no slot is left. A light skipped for its type or its distance counts as
// success.
bool Offer(CGrLight* light, uint32_t deviceId, const GrBound& bound, bool includeOmni, uint32_t* outMask,
           uint32_t* usedMask, uint32_t* count) {
    if (light->IsOmni() && !includeOmni)
        return true;
    if (!Reaches(light, bound))
        return true;
    const uint32_t slot = Bind(light, deviceId, *usedMask);
    if (slot == GR_LIGHT_SLOTS)
        return false;
    *outMask |= 1u << slot;
    *usedMask |= 1u << slot;
    ++*count;
    return true;
}

// Offers listed lights first and partitioned ones after them. It stops at the first light without
// a slot, leaving the masks with what was bound so far.
bool SelectZone(CGrLightZone* zone, uint32_t deviceId, const GrBound& bound, bool includeOmni, uint32_t* outMask,
                uint32_t* usedMask, bool usePartition) {
    uint32_t count = 0;
    for (CGrLight* light : zone->m_lights) {
        ASSERTMSG(!zone->m_partition || !light->IsOmni() || light->m_far == kUnattenuated,
                  "!light->IsOmni() || light->GetFarDist() == UNATTENUATING_NEAR_DIST");
        if (!Offer(light, deviceId, bound, includeOmni, outMask, usedMask, &count))
            return false;
    }
    // The partition holds omni lights alone, so there is nothing to gather without includeOmni.
    if (zone->m_partition && includeOmni) {
        Partition* p = zone->m_partition.get();
        TArray<void*>& items = State().collected;
        items.Clear();
        // The whole grid is the brute-force range. With usePartition it is narrowed to the cells
        // under the square around the bound's sphere.
        PartitionRange cells = {0, 0, p->dims[0], p->dims[1]};
        if (usePartition) {
            const float r = bound.m_sphereRadius;
            cells = PartitionGetCellRange(p, {bound.m_center.x - r, bound.m_center.y - r, bound.m_center.x + r,
                                              bound.m_center.y + r});
        }
        // An empty range would keep the previous gather: it selects nothing.
        if (cells.x1 > cells.x0 && cells.y1 > cells.y0) {
            PartitionGatherCells(p, cells);
            PartitionCollectItems(p, &items);
        }
        for (unsigned i = 0; i < items.Count(); ++i)
            if (!Offer(static_cast<CGrLight*>(items[i]), deviceId, bound, includeOmni, outMask, usedMask, &count))
                return false;
    }
    // The count restarts for each zone, so frameMax is the largest number of lights a single zone
    // gave, not a draw's total.
    State().frameMax = std::max(State().frameMax, count);
    return true;
}

bool Select(uint32_t deviceId, HGrLightZone modelZone, HGrLightZone extraZone, const GrBound& bound,
            bool includeOmni, uint32_t* outMask, uint32_t* usedMask, bool usePartition) {
    *outMask = 0;
    // Only outMask is cleared. Slots already set in usedMask stay protected from reuse, so lights
    // bound by earlier calls with the same mask survive. A light offered twice, as when extraZone
    // is also the selected zone, finds its own slot again and leaves the masks unchanged.
    Slots& s = State();
    if (extraZone && !SelectZone(LookupZone(extraZone), deviceId, bound, includeOmni, outMask, usedMask,
                                 usePartition))
        return false;
    // A model's zone replaces the selected one; it does not add to it.
    CGrLightZone* zone = modelZone ? LookupZone(modelZone) : s.selected;
    if (!zone)
        return true;
    if (!SelectZone(zone, deviceId, bound, includeOmni, outMask, usedMask, usePartition))
        return false;
    // The default zone is added to other zones unless they opt out, and it is not repeated when it
    // was the zone just processed.
    if (zone != s.defaultZone && !(zone->m_flags & GR_LIGHTZONE_NO_DEFAULT) && s.defaultZone)
        return SelectZone(s.defaultZone, deviceId, bound, includeOmni, outMask, usedMask, usePartition);
    return true;
}

// Appends every light of the partition, each once.
void PartitionedLights(Partition* p, std::vector<CGrLight*>* out) {
    // A grid without cells gives an empty range, which would leave an earlier gather to be
    // collected.
    if (!p->dims[0] || !p->dims[1])
        return;
    TArray<void*> items;
    PartitionGatherCells(p, {0, 0, p->dims[0], p->dims[1]});
    PartitionCollectItems(p, &items);
    for (unsigned i = 0; i < items.Count(); ++i)
        out->push_back(static_cast<CGrLight*>(items[i]));
}

void SetPartition(CGrLightZone* zone, const MathRect& rect, uint32_t chunkTiles) {
    std::vector<CGrLight*> partitioned;
    if (zone->m_partition) {
        Partition* old = zone->m_partition.get();
        // The lights must be read out before the old partition is destroyed, since m_lights does
        // not hold them.
        PartitionedLights(old, &partitioned);
        PartitionDestroy(old);
    }
    zone->m_partition = std::make_unique<Partition>();
    PartitionInit(zone->m_partition.get());
    PartitionCreate(zone->m_partition.get(), rect, chunkTiles);
    zone->m_rect = rect;
    zone->m_chunkTiles = chunkTiles;
    // A copy is needed because Place edits m_lights during the loop.
    std::vector<CGrLight*> all(zone->m_lights.begin(), zone->m_lights.end());
    all.insert(all.end(), partitioned.begin(), partitioned.end());
    for (CGrLight* light : all)
        if (light->IsOmni())
            Place(light);
}

}  // namespace

HGrLightZone GrLightZoneCreate(uint32_t flags) {
    auto* zone = new CGrLightZone;
    zone->m_flags = flags;
    return WrapZone(zone);
}

void GrLightZoneClose(HGrLightZone zone) {
    if (zone)
        HandleClose(HandleRecOf(zone));
}

void GrLightZoneSetPartition(HGrLightZone zone, const MathRect& rect, uint32_t chunkTiles) {
    // A null handle means the default zone, created here if need be.
    SetPartition(zone ? LookupZone(zone) : DefaultZone(), rect, chunkTiles);
}

void GrLightZoneSelect(HGrLightZone zone) {
    // Takes no reference: closing the zone's last handle while no light refers to it destroys it,
    // and the selection falls back to the default zone.
    State().selected = LookupZone(zone);
}

HGrLightZone GrLightZoneSelectDefault() {
    CGrLightZone* zone = DefaultZone();
    State().selected = zone;
    return WrapZone(zone);
}

HGrLightZone GrLightZoneGetSelected() {
    CGrLightZone* zone = State().selected;
    return zone ? WrapZone(zone) : HGrLightZone{};
}

HGrLightZone GrLightZoneClone(HGrLightZone source) {
    CGrLightZone* from = LookupZone(source);
    auto* zone = new CGrLightZone;
    zone->m_flags = from->m_flags;
    // Disabled lights are in neither list nor partition, so they are not copied.
    std::vector<CGrLight*> lights(from->m_lights.begin(), from->m_lights.end());
    if (from->m_partition) {
        PartitionedLights(from->m_partition.get(), &lights);
        // The partition is set up while the new zone is empty, so Place can file each copy
        // straight into it.
        SetPartition(zone, from->m_rect, from->m_chunkTiles);
    }
    HGrLightZone handle = WrapZone(zone);
    for (const CGrLight* light : lights) {
        ASSERTMSG(light->m_type < GR_LIGHTTYPES, "type < GR_LIGHTTYPES");
        auto* copy = new CGrLight;
        copy->m_zone = zone;
        copy->m_type = light->m_type;
        // A reference from the copy to the zone that owns it would be a cycle, and neither would
        // ever be freed.
        copy->m_ownedByZone = true;
        zone->m_owned.push_back(copy);
        memcpy(copy->m_color, light->m_color, sizeof copy->m_color);
        memcpy(copy->m_secondary, light->m_secondary, sizeof copy->m_secondary);
        memcpy(copy->m_vector, light->m_vector, sizeof copy->m_vector);
        copy->m_near = light->m_near;
        copy->m_far = light->m_far;
        copy->m_enabled = light->m_enabled;
        // Only the slot hint is copied. While the source owns that slot, Bind finds the copy
        // another.
        copy->m_slot = light->m_slot;
        // Each directional copy goes to the front, so the directional lights end up in the reverse
        // of the source's order.
        Place(copy);
    }
    return handle;
}

HGrLight GrLightCreate(HGrLightZone zone, uint32_t type, const uint8_t rgb[3], float intensity) {
    ASSERTMSG(zone, "zonePtr");
    CGrLight* light = NewLight(LookupZone(zone), type);
    SetColor(light->m_color, rgb, intensity);
    // A new light has an infinite range, so it goes to the list even in a partitioned zone. A
    // later GrLightSetRange with a finite far distance moves an omni light into the grid.
    Place(light);
    ASSERTMSG(PropIsInteractive(), "PropIsInteractive()");
    return HandleFromRec<HGrLight>(HandleCreate(light, "HGrLight", kKeyLight));
}

HGrLight GrLightCreateGlobal(uint32_t type, const uint8_t rgb[3], float intensity) {
    CGrLight* light = NewLight(DefaultZone(), type);
    SetColor(light->m_color, rgb, intensity);
    Place(light);
    ASSERTMSG(PropIsInteractive(), "PropIsInteractive()");
    return HandleFromRec<HGrLight>(HandleCreate(light, "HGrLight", kKeyLight));
}

void GrLightClose(HGrLight light) {
    if (light)
        HandleClose(HandleRecOf(light));
}

void GrLightSetColor(HGrLight handle, const uint8_t rgb[3], float intensity) {
    CGrLight* light = LookupLight(handle);
    SetColor(light->m_color, rgb, intensity);
    // Colour does not affect where a light is filed, so releasing the slot is enough.
    ReleaseSlot(light);
}

void GrLightSetSecondaryColor(HGrLight handle, const uint8_t rgb[3], float intensity) {
    CGrLight* light = LookupLight(handle);
    SetColor(light->m_secondary, rgb, intensity);
    ReleaseSlot(light);
}

void GrLightSetDirection(HGrLight handle, MathVec3 d, bool useWorld) {
    CGrLight* light = LookupLight(handle);
    ASSERTMSG(light->m_type == GR_LIGHT_DIRECTIONAL, "m_type == GR_LIGHT_DIRECTIONAL");
    float v[3] = {d.x, d.y, d.z};
    // The world matrix is applied once, now; later changes to it do not turn the light.
    if (useWorld)
        GrMatrixTransformVector(*GrTransformGetMatrix(GR_TRANSFORM_WORLD), v, v);
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // The stored direction has unit length, or is zero for a zero input, which avoids dividing by
    // zero. For example, (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
    for (int i = 0; i < 3; ++i)
        light->m_vector[i] = length > 0 ? v[i] / length : 0.0f;
    ReleaseSlot(light);
}

void GrLightGetColors(HGrLight handle, float color[3], float secondary[3]) {
    const CGrLight* light = LookupLight(handle);
    memcpy(color, light->m_color, sizeof light->m_color);
    memcpy(secondary, light->m_secondary, sizeof light->m_secondary);
}

MathVec3 GrLightGetVector(HGrLight handle) {
    const CGrLight* light = LookupLight(handle);
    return {light->m_vector[0], light->m_vector[1], light->m_vector[2]};
}

void GrLightSetPosition(HGrLight handle, MathVec3 p, bool useWorld) {
    CGrLight* light = LookupLight(handle);
    ASSERTMSG(light->m_type != GR_LIGHT_DIRECTIONAL, "m_type != GR_LIGHT_DIRECTIONAL");
    float v[3] = {p.x, p.y, p.z};
    if (useWorld)
        GrMatrixTransformPoint(*GrTransformGetMatrix(GR_TRANSFORM_WORLD), v, v);
    // An unchanged position, compared bit by bit after the transform, keeps the slot and saves a
    // new command.
    if (memcmp(v, light->m_vector, sizeof v) == 0)
        return;
    memcpy(light->m_vector, v, sizeof v);
    ReleaseSlot(light);
    // Files the light under its new position. A disabled light only stores the position and is
    // filed when enabled.
    Place(light);
}

void GrLightSetRange(HGrLight handle, float nearDistance, float farDistance) {
    CGrLight* light = LookupLight(handle);
    ASSERTMSG(light->m_type != GR_LIGHT_DIRECTIONAL, "m_type != GR_LIGHT_DIRECTIONAL");
    if (light->m_near == nearDistance && light->m_far == farDistance)
        return;
    light->m_near = nearDistance;
    light->m_far = farDistance;
    ReleaseSlot(light);
    // A far distance that turns finite or infinite can move the light between list and partition.
    Place(light);
}

void GrLightEnable(HGrLight handle) {
    CGrLight* light = LookupLight(handle);
    if (light->m_enabled)
        return;
    light->m_enabled = true;
    ReleaseSlot(light);
    Place(light);
}

void GrLightDisable(HGrLight handle) {
    CGrLight* light = LookupLight(handle);
    if (!light->m_enabled)
        return;
    light->m_enabled = false;
    // Frees the slot at once, so Bind can hand it out before it has to evict a light in use.
    ReleaseSlot(light);
    Unplace(light);
}

bool GrLightSelectForDraw(uint32_t deviceId, HGrLightZone modelZone, HGrLightZone extraZone, const GrBound& bound,
                          bool includeOmni, uint32_t* outMask, uint32_t* usedMask) {
    return Select(deviceId, modelZone, extraZone, bound, includeOmni, outMask, usedMask, true);
}

bool GrLightSelectForDrawBruteForce(uint32_t deviceId, HGrLightZone modelZone, HGrLightZone extraZone,
                                    const GrBound& bound, bool includeOmni, uint32_t* outMask, uint32_t* usedMask) {
    return Select(deviceId, modelZone, extraZone, bound, includeOmni, outMask, usedMask, false);
}

// Clears all ownership, so each light's next Bind sends its values again. The walk goes from the
// most recently used slot and can stop at the first unowned one, because those in front of it are
// unowned too.
void GrLightForgetSlots() {
    Slots& s = State();
    for (auto it = s.order.rbegin(); it != s.order.rend() && s.owner[*it]; ++it)
        s.owner[*it] = nullptr;
}

void GrLightEndFrame() {
    Slots& s = State();
    GrPerfAdd(GR_COUNTER_LIGHTS, s.frameMax);
    // Restarts the maximum, so each report covers only the selections since the last call.
    s.frameMax = 0;
}

uint32_t GrLightGetBatchValue() {
    return 0;
}

// Includes the copies made by GrLightZoneClone, which have no handles.
uint32_t GrLightLiveCount() {
    return s_liveLights;
}

// Includes the default zone once it has been created.
uint32_t GrLightZoneLiveCount() {
    return s_liveZones;
}
