// Debug draw modes. Mode 1 switches on the back-end's performance display;
// modes 2 to 5 give the device a debug object: a counted set of substitute
// materials built on tiny one-colour textures, which also changes how the
// device clears (modes 2 and 3) and makes every item with normals lit.
#pragma once

#include <cstdint>

// One substitute: the draw values of a material the debug object holds.
struct GrDebugEntry {
    uint32_t collageId;
    uint32_t shaderId;
    uint32_t shaderFlags;
    uint32_t materialFlags;
    void* material;  // the builder's counted reference
};

// Builds a material of layerCount layers on 4 x 4 one-colour DXT1 textures
// of the given colours, with material flags (default sort group), and fills
// the entry; false when it cannot. Installed by the material module; without
// one the debug objects hold no substitutes.
using GrDebugMaterialBuilder = bool (*)(uint32_t layerCount, const uint32_t colors[], uint32_t materialFlags,
                                        GrDebugEntry* entry);
using GrDebugMaterialRelease = void (*)(void* material);
void GrDebugSetMaterialBuilder(GrDebugMaterialBuilder build, GrDebugMaterialRelease release);

struct GrDebug;

// The object of a mode (null for 0 and 1) with one reference taken; queues
// DDI_CMD_SET_PERF_HUD {mode == 1} on queue 1 of the device.
GrDebug* GrDebugCreate(uint32_t mode, uint32_t deviceId);
void GrDebugAddRef(GrDebug* debug);
void GrDebugRelease(GrDebug* debug);  // null is ignored
// With the clear override on: adds the colour bit and clears to 0x00000080.
void GrDebugAdjustClear(const GrDebug* debug, uint32_t* flags, uint32_t* color);
// Replaces the draw values by the matching substitute (when there is one).
void GrDebugSubstitute(const GrDebug* debug, uint32_t* shaderId, uint32_t* shaderFlags, uint32_t* collageId,
                       uint32_t* materialFlags);
uint32_t GrDebugEntryCount(const GrDebug* debug);
