// Particle clouds as the renderer's dynamic geometry: a handle ('grgm',
// device-object type 2) over the simulation core, which a graphics model
// holds as a submodel and a back-end draws through the geometry callbacks
// (format 265: position, ARGB colour, one texture set). The model layer
// creates one per cloud record of a model file, feeds its emitters'
// transforms and advances it with the model clock.
//
// Game thread only.
#pragma once

#include <cstdint>

#include "Base/Rtl/Handle.h"
#include "Engine/Gr/GrTypes.h"
#include "Engine/Gr/Particle/GrCloudCore.h"

HANDLE_DECLARE(HGrCloud);  // 'grgm', id type 2

class IGrGeometry;

// The rebirth probability and cloud are accepted for the callers' sake; no
// step of the simulation reads them, so they are not kept.
HGrCloud GrCloudCreate(uint32_t transformIndex, float scale, const float force[3], const float acceleration[3],
                       float drag, const GrRange* lifetime, float rebirthProbability, HGrCloud rebirthCloud,
                       uint32_t flags);
void GrCloudClose(HGrCloud cloud);
IGrGeometry* GrCloudLookup(HGrCloud cloud);
// The core behind a handle, for the model layer's queries and for tests.
GrCloudCore* GrCloudGetCore(HGrCloud cloud);

uint32_t GrCloudAddEmitter(HGrCloud cloud, uint32_t shape, float period, const GrRange* size, const float velocity[3],
                           const GrRange* followSpeed, const GrRange* radialSpeed, const GrRange* randomSpeed,
                           const GrRange* mass);
// Gives a model-shaped emitter the surface it emits from: each update takes
// one of the submodels at random and births its particles on that
// submodel's vertices (geosets only), placed by the submodel's transforms.
// The cloud keeps a reference to the model; null (or no submodels) stops
// surface emission. Past the emitter count it is ignored.
void GrCloudSetEmitterModel(HGrCloud cloud, uint32_t emitter, HGrModel model, uint32_t submodelCount,
                            const uint32_t* submodels);
// Takes the current matrix of the world transform stack. Past the emitter
// count it is ignored.
void GrCloudSetEmitterTransform(HGrCloud cloud, uint32_t emitter);
void GrCloudSetObstacles(HGrCloud cloud, uint32_t count, const float* planes, const uint32_t* types,
                         const float* dampings);
void GrCloudSetFlipbook(HGrCloud cloud, uint32_t columns, uint32_t rows, uint32_t startCell, uint32_t cellCount,
                        float framesPerSecond);
void GrCloudSetColorRamp(HGrCloud cloud, uint32_t keyCount, const float* times, const uint32_t* colors);
void GrCloudSetScaleRamp(HGrCloud cloud, uint32_t keyCount, const float* times, const float* scales);
// Returns whether live particles remain; the vector is not read.
bool GrCloudUpdate(HGrCloud cloud, float seconds, const float* unused, uint32_t flagCount, const uint32_t* flags);
float GrCloudStopEmitters(HGrCloud cloud);
