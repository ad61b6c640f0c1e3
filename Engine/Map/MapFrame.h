// The current map's frame: once per frame the game view hands the map its
// camera (MapUpdate), lets it render the water's reflection
// (MapRenderReflection) and asks for the models to draw (MapGatherModels).
// The map passes the camera to each of its modules in a fixed order,
// places the sound listener and puts sky and water behind everything else.
// The same steps render a snapshot of the map from any camera
// (MapSnapshot), which the loading screen shows. Modules a map lacks are
// skipped. Game thread only.
#pragma once

#include "Engine/Gr/GrTypes.h"

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"

#include <cstdint>

// The map's up direction: heights grow towards negative z.
constexpr MathVec3 MAP_UP = {0.0f, 0.0f, -1.0f};
// The sound listener stays at most this far from the camera's target.
constexpr float MAP_LISTENER_RANGE = 360.0f;

// Per-frame camera step of every module; dir receives the unit view
// direction (the previous one when eye and target coincide).
void MapUpdate(float time, const MathVec3& eye, const MathVec3& target, const MathVec3& up, MathVec3* dir);
// Appends the map's models for this frame to models (and second, which may
// be null). With clear given: whether to clear with clearColor (ARGB).
void MapGatherModels(float time, TArray<HGrModel>* models, TArray<HGrModel>* second, bool* clear,
                     uint32_t* clearColor);
// Renders the water's reflection texture with the caller's models.
void MapRenderReflection(float time, uint32_t count, const HGrModel models[]);
// Renders the whole map from a camera: into target when given (cleared
// first), else through the post-processing chain onto the back buffer.
// The map's own camera is restored afterwards.
void MapSnapshot(const MathVec3& eye, const MathVec3& target, const MathVec3& up, HGrTexture renderTarget);

void MapCinematicBegin();
void MapCinematicEnd();

// The game view's side of the frame (its names for the steps above, with
// the map's up): the camera step, the bracket around its own gathering of
// the world's models, the map's gathering and reflection with those models,
// and the drawing through the post-processing chain, which answers whether
// post-processing applied.
void MapComputeView(float seconds, const MathVec3& eye, const MathVec3& target, MathVec3* dir);
void MapSetCollecting(bool on);
bool MapIsCollecting();
void MapRender(float seconds, const TArray<HGrModel>* worldModels);
bool MapRenderPost(const TArray<HGrModel>* overlayModels);
// MapRenderPost without the post-processing chain, for a frame in which the
// interface has drawn already (the chain cannot change render targets
// then): the gathered models straight onto the back buffer.
void MapRenderPlain(const TArray<HGrModel>* overlayModels);

// Which sources the water's reflection draws, from the reflections
// preference, the environment's water flags (bit 0 caller models, bit 1
// props and zones, bit 2 terrain) and the caller's model count. The sky
// always reflects.
struct MapReflectionSources {
    bool callerModels;
    bool propsAndZones;
    bool terrain;
};
MapReflectionSources MapReflectionChoose(uint32_t reflections, uint32_t waterFlags, uint32_t count);

// Where the sound listener goes for a camera: at the eye in cinematic mode
// or within MAP_LISTENER_RANGE of the target, else on the line to the eye
// that far from the target.
MathVec3 MapListenerPosition(const MathVec3& eye, const MathVec3& target, const MathVec3& dir, bool cinematic);

// What the frame does outside the map; the program's own calls by default.
struct MapFrameHooks {
    void (*setListener)(const MathVec3& position, const MathVec3& facing);
};
// Null puts the defaults back. For tests.
void MapSetFrameHooks(const MapFrameHooks* hooks);
