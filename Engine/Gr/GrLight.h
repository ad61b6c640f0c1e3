// Lights and light zones. A light is directional or omni (a point light
// with an attenuation range); every light lives in a zone. A zone keeps its
// directional and unattenuated lights in an ordered list and, once the map
// gives it a spatial partition, its attenuated omni lights in the partition,
// so that only the omni lights near a model are looked at. When a graphics
// model is drawn, GrLightSelectForDraw picks the lights that reach its bound
// and binds each to one of 32 device light slots (least recently used
// first), sending a light to the device only when its binding is new or the
// light changed.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrBound.h"

#include <cstdint>

HANDLE_DECLARE(HGrLight);      // 'grlt'
HANDLE_DECLARE(HGrLightZone);  // 'grlz'

enum : uint32_t {
    GR_LIGHT_DIRECTIONAL = 0,
    GR_LIGHT_OMNI = 1,
    GR_LIGHTTYPES = 2,
};

constexpr uint32_t GR_LIGHT_SLOTS = 32;
// Zone flag: models of the zone do not also take the default zone's lights.
constexpr uint32_t GR_LIGHTZONE_NO_DEFAULT = 0x1;

HGrLightZone GrLightZoneCreate(uint32_t flags);
void GrLightZoneClose(HGrLightZone zone);
// Gives the zone (null: the default zone) a partition over the rect with
// cells of chunkTiles x 96 units, and moves its attenuated omni lights in.
void GrLightZoneSetPartition(HGrLightZone zone, const MathRect& rect, uint32_t chunkTiles);
void GrLightZoneSelect(HGrLightZone zone);
HGrLightZone GrLightZoneSelectDefault();
// The zones as handles of their own (close them).
HGrLightZone GrLightZoneGetSelected();
HGrLightZone GrLightZoneClone(HGrLightZone zone);

// Colours are intensity x byte / 255 per channel.
HGrLight GrLightCreate(HGrLightZone zone, uint32_t type, const uint8_t rgb[3], float intensity);
HGrLight GrLightCreateGlobal(uint32_t type, const uint8_t rgb[3], float intensity);
void GrLightClose(HGrLight light);
void GrLightSetColor(HGrLight light, const uint8_t rgb[3], float intensity);
void GrLightSetSecondaryColor(HGrLight light, const uint8_t rgb[3], float intensity);
// Directional lights: the unit direction, rotated by the world stack's top
// when useWorld is set.
void GrLightSetDirection(HGrLight light, MathVec3 direction, bool useWorld);
// Omni lights: the position (through the world top when useWorld is set)
// and the attenuation range; a far distance of +infinity reaches everything.
void GrLightSetPosition(HGrLight light, MathVec3 position, bool useWorld);
void GrLightSetRange(HGrLight light, float nearDistance, float farDistance);
// What a light holds: its colours (intensity applied) and its direction or
// position.
void GrLightGetColors(HGrLight light, float color[3], float secondary[3]);
MathVec3 GrLightGetVector(HGrLight light);
void GrLightEnable(HGrLight light);
void GrLightDisable(HGrLight light);

// Binds the lights of the extra zone, then of the model's zone (or the
// selected zone), then of the default zone, that reach the bound; omni
// lights only with includeOmni. Sets a bit per slot bound in *outMask and in
// *usedMask (slots already used by this draw are not taken again). False
// when a reaching light found no free slot.
bool GrLightSelectForDraw(uint32_t deviceId, HGrLightZone modelZone, HGrLightZone extraZone, const GrBound& bound,
                          bool includeOmni, uint32_t* outMask, uint32_t* usedMask);
// Every light will be sent again.
void GrLightForgetSlots();
// Adds the frame's largest lights-per-draw count to the performance counter.
void GrLightEndFrame();
uint32_t GrLightGetBatchValue();

// The same selection without the partition, every omni light of the zones
// tested (for benchmarks and tests).
bool GrLightSelectForDrawBruteForce(uint32_t deviceId, HGrLightZone modelZone, HGrLightZone extraZone,
                                    const GrBound& bound, bool includeOmni, uint32_t* outMask, uint32_t* usedMask);

uint32_t GrLightLiveCount();
uint32_t GrLightZoneLiveCount();
