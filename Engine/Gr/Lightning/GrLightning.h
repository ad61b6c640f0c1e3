// Lightning as the renderer's dynamic geometry: a handle ('grgm', device
// object type 2) over the lightning core, which a graphics model holds as a
// submodel and a back-end draws through the geometry callbacks (format 265,
// in the effect's own space, placed by the model's part transform). The
// model layer creates one per lightning system of a model file, moves its
// sources and targets to their action points every frame and updates it.
//
// Game thread only.
#pragma once

#include <cstdint>

#include "Base/Rtl/Handle.h"
#include "Engine/Gr/Lightning/GrLightningCore.h"

HANDLE_DECLARE(HGrLightning);  // 'grgm', id type 2

class IGrGeometry;

HGrLightning GrLightningCreate(uint32_t transformIndex, const GrRange* lifetime, float regenerationRate,
                               uint32_t numSegments, float scrollSpeed, float textureLength, float halfWidth,
                               float jitter, uint32_t flags);
void GrLightningClose(HGrLightning lightning);
IGrGeometry* GrLightningLookup(HGrLightning lightning);
GrLightningCore* GrLightningGetCore(HGrLightning lightning);

// Past 31 sources or targets these return -1 (logged) and add nothing.
uint32_t GrLightningAddSource(HGrLightning lightning, uint32_t shape, float period, const GrRange* size,
                              const float position[3], uint32_t targetMask);
uint32_t GrLightningAddTarget(HGrLightning lightning, uint32_t shape, const GrRange* size, const float position[3]);
// Live bolts move with their source or target; indexes past the count are
// ignored (logged).
void GrLightningSetSource(HGrLightning lightning, uint32_t index, uint32_t shape, float period, const GrRange* size,
                          const float position[3], uint32_t targetMask);
void GrLightningSetTarget(HGrLightning lightning, uint32_t index, uint32_t shape, const GrRange* size,
                          const float position[3]);
void GrLightningSetColorRamp(HGrLightning lightning, uint32_t keyCount, const float* times, const uint32_t* colors);
// The viewer in the bolts' own space: the back-end fills the bolts without
// their object's transform, so an owner whose effect space is not the world
// gives the eye there, for the ribbons to face it rather than lie edge-on.
void GrLightningSetEye(HGrLightning lightning, const float eye[3]);
// Returns whether live bolts remain.
bool GrLightningUpdate(HGrLightning lightning, float seconds, uint32_t sourceMask, uint32_t targetMask);
