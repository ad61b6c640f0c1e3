// The post-processing chain: draws a frame's world models through
// full-screen passes (motion blur, bloom as a blurred copy or a pyramid,
// colour grading with saturation and tint, a screen distortion, FXAA) and
// then its overlay models, as the settings of PostProcSettings.h ask and the
// device allows. Passes run between render-target textures made from the
// back buffer's size; whatever cannot run falls back to plain drawing.
//
// Game thread only, on the default device.
#pragma once

#include "Base/Rtl/TArray.h"
#include "Engine/Gr/GrTypes.h"

#include <cstdint>

enum : uint32_t {
    POST_SURFACE_BACK_BUFFER = 0,
    POST_SURFACE_BACK_BUFFER_DEPTH = 1,
    POST_SURFACE_HALF_A = 2,
    POST_SURFACE_HALF_B = 3,
    POST_SURFACE_QUARTER_A = 4,
    POST_SURFACE_QUARTER_B = 5,
    POST_SURFACE_FRAME = 6,
    POST_SURFACE_FRAME_B = 7,
    POST_SURFACE_DEPTH = 8,
    POST_SURFACE_KEPT = 9,  // the kept frame (PostProcKeepFrame)
    POST_SURFACES = 10,
};

// The features (POST_FEATURE_*) the device offers the chain: 127 with
// render targets, enough video memory and material programs; 29 (bloom,
// overlay, motion blur, colour) without programs; SSAO only with readable
// depth. From device metrics 19 and 25.
uint32_t PostProcSupportedFeatures(uint32_t caps, uint32_t videoMemory);

// Grants the requested features the device supports and makes the surfaces
// they need.
void PostProcEnable(uint32_t features);
// Releases every surface and pass model and resets the settings.
void PostProcDisable();
bool PostProcIsEnabled();

// One frame: the world models (cleared first; with clearColor the colour
// ARGB too) through the active passes, then the overlay models (may be null).
void PostProcManagerRender(const TArray<HGrModel>& world, const TArray<HGrModel>* overlay, bool clearColor,
                           const uint32_t* clearArgb);

// A frame kept for a scene that stands still, so that its passes need not
// run again: PostProcKeepFrame copies what the back buffer holds now (the
// frame the chain just drew, before anything is drawn over it);
// PostProcDrawKeptFrame draws that copy into the back buffer instead of the
// scene, false when there is none or it no longer fits (another back
// buffer size, a device reset); PostProcDropKeptFrame lets it go. Either
// of the first two is false when the chain has no surfaces.
bool PostProcKeepFrame();
bool PostProcDrawKeptFrame();
void PostProcDropKeptFrame();

// The texture of a surface (null for the back buffer and its depth, and for
// surfaces not made): surface 6 holds the copy of the frame.
HGrTexture PostProcGetSurface(uint32_t number);

// For tests: what the last frame did.
struct PostProcFrameStats {
    bool plain;           // drawn without the chain
    uint32_t passes;      // full-screen passes drawn
    uint32_t targetSets;  // render-target changes
    uint32_t bloomOverlayColor;  // plain drawing's bloom overlay colour, 0 without
};
const PostProcFrameStats& PostProcGetFrameStats();
// The pyramid's level count for a back buffer size.
uint32_t PostProcPyramidLevels(uint32_t width, uint32_t height);
