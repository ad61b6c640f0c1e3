// The renderer operations a back-end calls: 44 entries handed over by address
// with DDI_CMD_CREATE. A back-end copies the table once and calls through its
// copy. Objects are named by their DDI ids, never by address.
//
// Entries whose module is not built yet point to stand-ins that answer
// "nothing there" (0, false, null); the module replaces them in
// GrDdiCallbacks.cpp when it lands.
#pragma once

#include "Engine/Gr/GrMatrix.h"

#include <cstdint>

// What the performance display needs of a graph (entry 21).
struct GrPerfGraphDesc {
    const char16_t* title;
    uint32_t seriesCount;  // 0 for an id that names no live graph
    const char16_t* const* seriesNames;
    const uint32_t* seriesColors;  // ARGB
    float rangeMin;
    float rangeMax;
    uint32_t toggleCount;  // at most 32
    const char16_t* const* toggleNames;
    uintptr_t backEndHandle;  // UINTPTR_MAX until the back-end stores one
};

struct GrDdiCallbacks {
    // 0: the device texture ids of a collage; returns their count.
    uint32_t (*collageGetTextures)(uint32_t collageId, const uint32_t** textureIds);
    // 1: the performance-warning sink (does nothing).
    void (*perfWarning)(const char file[], int line, const char text[]);
    // 2: the device's shader-constant table, four floats per entry.
    uint32_t (*devGetConstants)(uint32_t deviceId, const float (**constants)[4]);
    // 3: a metric of the device's current mode; false (value untouched) when unset.
    bool (*devQueryMetric)(uint32_t deviceId, uint32_t metric, uint32_t* value);
    // 4: the current mode; false when none is set.
    bool (*devGetMode)(uint32_t deviceId, uint32_t* mode);
    // 5: the window option word (always 0).
    uint32_t (*devGetWindowOption)(uint32_t deviceId);
    // 6: the title (UTF-8), "Untitled" when none.
    const char* (*devGetTitle)(uint32_t deviceId);
    // 7: sets a metric of a mode; with markPending and the current mode the
    // metric's pending bit is set.
    void (*devSetModeMetric)(uint32_t deviceId, uint32_t mode, uint32_t metric, uint32_t value, bool markPending);
    // 8: makes a mode current; a change with markAllPending marks every pending bit but 0x80000.
    void (*devSetMode)(uint32_t deviceId, uint32_t mode, bool markAllPending);
    // 9: the back-end reset the device.
    void (*devNoteReset)(uint32_t deviceId);
    // 10 - 13: dynasets.
    uint32_t (*dynasetGetFormat)(uint32_t dynasetId);
    uint32_t (*dynasetGetIndexCount)(uint32_t dynasetId);
    uint32_t (*dynasetGetVertexCount)(uint32_t dynasetId);
    // Returns 1 when the positions are already in world space, 0 when they
    // lie in the object's own space (drawn through the item's transform).
    uint32_t (*dynasetFill)(uint32_t dynasetId, uint32_t transformId, uint32_t vertexCount, void* vertices,
                            uint32_t vertexFormat, uint32_t indexCount, uint16_t* indices, const void* drawTable,
                            uint32_t drawTableCount);
    // 14: one depth per vertex: the position through one transform row.
    void (*fvfComputeDepths)(float* depths, const void* vertices, uint32_t vertexFormat, uint32_t count,
                             const float row[4]);
    // 15: converts vertices, skinning grouped ones with the transforms.
    // A vertex group at or past transformCount is an error (answered false).
    bool (*fvfConvert)(void* dest, uint32_t destFormat, const void* source, uint32_t sourceFormat,
                       uint32_t count, const GrMatrix* transforms, uint32_t transformCount);
    // 16, 17: geosets.
    void (*geosetGetIndexData)(uint32_t geosetId, uint32_t* indexCount, const uint16_t** indices,
                               uint32_t* vertexRange);
    void (*geosetGetVertexData)(uint32_t geosetId, uint32_t* vertexCount, const void** vertices,
                                uint32_t* vertexFormat);
    // 18: the back-end holds a resource for an id (GrIdMarkPresent).
    void (*idMarkPresent)(uint32_t deviceId, uint32_t type, uint32_t id);
    // 19: a model's value by id.
    const void* (*modelGetValue)(uint32_t modelId);
    // 20 - 22: performance counters and graphs.
    void (*perfAddCounter)(uint32_t counter, uint32_t amount);
    void (*perfGraphDescribe)(uint32_t graphId, GrPerfGraphDesc* desc);
    void (*perfGraphSetBackEndHandle)(uint32_t graphId, uintptr_t handle);
    // 23: the stage entries (9 words each, GrStage) of one pass of a shader
    // within the budget in stageCounts[pass], which it replaces by the
    // entries written. When the pass does not fit the budget (or the shader
    // has no such pass) it writes the fallback pass instead, two entries that
    // draw the vertex colour opaque, and answers false.
    bool (*materialGetStages)(uint32_t shaderId, uint32_t pass, uint32_t stageCounts[], uint32_t entries[][9],
                              uint32_t* materialFlags, uint32_t* layerMask, bool* lastPass);
    // 24, 25: named shader constants.
    uint32_t (*matConstRegister)(const char name[], uint32_t registers);
    const char* (*matConstGetName)(uint32_t constId);
    // 26: the chunk with the tag (such as "DX9S"), id and size words
    // included, of a stored material's shader, or null; with the shader's
    // flags, its render-target mask and its texture-transform list.
    const void* (*materialGetBinary)(uint32_t shaderId, uint32_t tag, uint32_t* bytes, uint32_t* flags,
                                     uint32_t* flipMask, uint32_t* remapCount, const uint32_t** remap);
    // 27, 28: program data of pixel (id type 8) and vertex (id type 9)
    // programs; the names of the constants a program reads come from
    // GrMaterialProgramGetConstants (GrMatProgram.h).
    const void* (*materialGetPixelProgram)(uint32_t programId, uint32_t* bytes);
    const void* (*materialGetVertexProgram)(uint32_t programId, uint32_t* bytes);
    // 29: whether a shader carries precompiled program data.
    bool (*materialIsBinary)(uint32_t shaderId);
    // 30 - 37: textures.
    void (*textureReleaseBits)(uint32_t textureId);
    bool (*textureBlt)(uint32_t textureId, void* destBits, uint32_t destFormat, uint32_t destPitch, uint32_t level);
    bool (*textureBltRect)(uint32_t textureId, void* const destBits[], uint32_t destFormat, const uint32_t destPitch[],
                           const uint32_t rect[4], uint32_t levels);
    bool (*textureCubeBlt)(uint32_t textureId, uint32_t face, void* destBits, uint32_t destFormat,
                           uint32_t destPitch, uint32_t level);
    void (*textureGetInfo)(uint32_t textureId, uint32_t* width, uint32_t* height, uint32_t* levels,
                           uint32_t* flags);
    bool (*textureGetFormat)(uint32_t textureId, uint32_t index, uint32_t* format, uint32_t* bitsPerPixel);
    uint32_t (*textureGetType)(uint32_t textureId);  // 0 2-D, 1 volume, 2 cube
    bool (*textureExists)(uint32_t textureId);
    // 38 - 43: transforms and model matrices.
    void (*transGetView)(uint32_t transformId, float view[16], float projection[16], float position[3]);
    void (*transGetRelative)(uint32_t transformId, uint32_t modelId, uint32_t submodel, GrMatrix* out);
    uint32_t (*modelGetMatrixArray)(uint32_t modelId, uint32_t submodel, const GrMatrix** matrices);
    uint32_t (*modelGetMatrixRows)(uint32_t modelId, uint32_t submodel, const float (**rows)[4]);
    // 42, 43: a model's stored texture matrices for a pass's coordinate
    // sets: for each stage value other than -1 (its low byte names the
    // matrix), the 2 x 2 perturbation matrix as (00, 01, 10, 11), or the
    // texture matrix as 4 x 4 (full where flags[i] is set, else in the 2-D
    // form for coordinates (u, v, 1)). Sets with value -1, and sets naming a
    // matrix the model does not have, keep their entries; the answer is
    // false in that second case.
    bool (*modelGetTexPerturb)(uint32_t modelId, uint32_t count, const int32_t values[], float (*out)[4]);
    bool (*modelGetTexMatrices)(uint32_t modelId, uint32_t count, const int32_t values[], const int32_t flags[],
                                float (*out)[16]);
};
static_assert(sizeof(GrDdiCallbacks) == 44 * sizeof(void*));

// The renderer's table, handed to every back-end with DDI_CMD_CREATE.
const GrDdiCallbacks* GrDdiGetCallbacks();
