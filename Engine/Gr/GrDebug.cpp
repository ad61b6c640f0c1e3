// Debug objects of the debug draw modes.
#include "Engine/Gr/GrDebug.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDevQueue.h"

#include <atomic>

// Replaces the materials of draws, and in some modes the clear colour, with debug versions.
// Creation fills entries in pairs, one-sided then two-sided, through a material builder installed
// from outside; each draw then picks an entry by its flags and overwrites its ids. The object is
// reference counted, and the last release gives the materials back. Modes 0 and 1 have no object,
// so the functions used while drawing accept null.
struct GrDebug {
    std::atomic<uint32_t> refCount{1};
    // Set in modes 2 and 3 only; the other modes keep the caller's clear.
    bool clearOverride = false;
    uint32_t entryCount = 0;  // 2 or 6
    GrDebugEntry entries[6] = {};
};

namespace {

// Shared by all debug objects. While it is null, entries stay zeroed and GrDebugSubstitute leaves
// draws as they are, so it has to be installed before GrDebugCreate.
GrDebugMaterialBuilder s_build;
GrDebugMaterialRelease s_release;


void BuildPair(GrDebug* debug, unsigned first, uint32_t layers, const uint32_t colors[]) {
    static constexpr uint32_t kFlags[2] = {0x100, 0x180};  // 0x80: two-sided
    for (unsigned i = 0; i < 2; ++i) {
        GrDebugEntry& entry = debug->entries[first + i];
        if (s_build) {
            const bool built = s_build(layers, colors, kFlags[i], &entry);
            ASSERTMSG(built, "material");
        }
    }
}

}  // namespace

void GrDebugSetMaterialBuilder(GrDebugMaterialBuilder build, GrDebugMaterialRelease release) {
    s_build = build;
    s_release = release;
}

// Returns null for modes 0 and 1. The caller owns the single reference of a new object.
GrDebug* GrDebugCreate(uint32_t mode, uint32_t deviceId) {
    ASSERTMSG(mode < GR_DEBUGS, "debugMode < GR_DEBUGS");
    GrDebug* debug = nullptr;
    if (mode >= 2) {
        debug = new GrDebug;
        switch (mode) {
            case 2: {
                const uint32_t colors[1] = {0xff202020};
                debug->clearOverride = true;
                debug->entryCount = 2;
                BuildPair(debug, 0, 1, colors);
                break;
            }
            case 3: {
                const uint32_t colors[2] = {0xff202020, 0xff202020};
                debug->clearOverride = true;
                debug->entryCount = 2;
                BuildPair(debug, 0, 2, colors);
                break;
            }
            case 4: {
                const uint32_t colors[2] = {0xffe0e0ff, 0xff303040};
                debug->entryCount = 2;
                BuildPair(debug, 0, 2, colors);
                break;
            }
            default: {
                // One material per pair of entries' colours, entries in order.
                static constexpr uint32_t kColors[6] = {0xffe0e0e0, 0xff00a0ff, 0xffff0000,
                                                        0xffff0000, 0xffe000e0, 0xffe000e0};
                debug->entryCount = 6;
                // The index 2 * pair + i must match the one GrDebugSubstitute computes.
                for (unsigned pair = 0; pair < 3; ++pair) {
                    for (unsigned i = 0; i < 2; ++i) {
                        if (s_build) {
                            const uint32_t color = kColors[2 * pair + i];
                            const bool built =
                                s_build(1, &color, i ? 0x180 : 0x100, &debug->entries[2 * pair + i]);
                            ASSERTMSG(built, "material");
                        }
                    }
                }
                break;
            }
        }
    }
    // Queued in every mode, so that leaving mode 1 turns the display off again.
    DdiCmdSetPerfHud* hud = GrDevQueueRecordById<DdiCmdSetPerfHud>(deviceId, GR_QUEUE_TEXTURES, DDI_CMD_SET_PERF_HUD);
    hud->on = mode == 1;
    return debug;
}

void GrDebugAddRef(GrDebug* debug) {
    debug->refCount.fetch_add(1);
}

void GrDebugRelease(GrDebug* debug) {
    // fetch_sub returns the count before the subtraction, so exactly one caller sees 1 and goes on
    // to delete.
    if (!debug || debug->refCount.fetch_sub(1) != 1)
        return;
    for (unsigned i = 0; i < debug->entryCount; ++i) {
        if (debug->entries[i].material && s_release)
            s_release(debug->entries[i].material);
    }
    delete debug;
}

void GrDebugAdjustClear(const GrDebug* debug, uint32_t* flags, uint32_t* color) {
    if (!debug || !debug->clearOverride)
        return;
    *flags |= DDI_CLEAR_COLOR;
    *color = 0x00000080;
}

void GrDebugSubstitute(const GrDebug* debug, uint32_t* shaderId, uint32_t* shaderFlags, uint32_t* collageId,
                       uint32_t* materialFlags) {
    if (!debug)
        return;
    unsigned index;
    // Bit 7 is the two-sided flag 0x80, the same bit that sets the second entry of a pair apart.
    const uint32_t twoSided = (*materialFlags >> 7) & 1;
    if (debug->entryCount == 2) {
        index = twoSided;
    } else {
        // The material bits are tested first and win over the shader bit. A two-sided draw with
        // only the shader bit set takes entry 2 * 1 + 1 = 3.
        const unsigned p = (*materialFlags & 0xe0000) ? 2 : (*shaderFlags & 0x4000000) ? 1 : 0;
        index = 2 * p + twoSided;
    }
    const GrDebugEntry& entry = debug->entries[index];
    // An entry that was never built changes nothing, so the draw keeps its own material instead of
    // getting zero ids.
    if (!entry.material)
        return;
    *shaderId = entry.shaderId;
    *shaderFlags = entry.shaderFlags;
    *collageId = entry.collageId;
    *materialFlags = entry.materialFlags;
}

uint32_t GrDebugEntryCount(const GrDebug* debug) {
    return debug ? debug->entryCount : 0;
}
