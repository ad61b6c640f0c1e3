// The renderer's callback table. Entries of modules that are not built yet
// answer "nothing there".
#include "Engine/Gr/GrDdiCallbacks.h"

#include "Engine/Gr/GrDevPrivate.h"
#include "Engine/Gr/GrId.h"
#include "Engine/Gr/GrMatConst.h"
#include "Engine/Gr/GrMatProgram.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrMaterialFile.h"
#include "Engine/Gr/GrPerf.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureCube.h"

namespace {

uint32_t NoDynasetValue(uint32_t) {
    return 0;
}
void NoDynasetFill(uint32_t, uint32_t, uint32_t, void*, uint32_t, uint32_t, uint16_t*, const void*, uint32_t) {}
void NoDepths(float*, const void*, uint32_t, uint32_t, const float*) {}
void NoConvert(void*, uint32_t, const void*, uint32_t, uint32_t, const GrMatrix*) {}
void NoGeosetIndices(uint32_t, uint32_t* indexCount, const uint16_t** indices, uint32_t* vertexRange) {
    *indexCount = 0;
    *indices = nullptr;
    *vertexRange = 0;
}
void NoGeosetVertices(uint32_t, uint32_t* vertexCount, const void** vertices, uint32_t* vertexFormat) {
    *vertexCount = 0;
    *vertices = nullptr;
    *vertexFormat = 0;
}
const void* NoModelValue(uint32_t) {
    return nullptr;
}
void NoView(uint32_t, float*, float*, float*) {}
void NoRelative(uint32_t, uint32_t, uint32_t, GrMatrix*) {}
uint32_t NoMatrixArray(uint32_t, uint32_t, const GrMatrix** matrices) {
    *matrices = nullptr;
    return 0;
}
uint32_t NoMatrixRows(uint32_t, uint32_t, const float (**rows)[4]) {
    *rows = nullptr;
    return 0;
}
void NoMatrixList(uint32_t, uint32_t, const uint32_t*, GrMatrix*) {}

const GrDdiCallbacks kCallbacks = {
    GrMaterialDdiGetTextures,
    GrPerfWarning,
    GrDevCbGetConstants,
    GrDevCbQueryMetric,
    GrDevCbGetMode,
    GrDevCbGetWindowOption,
    GrDevCbGetTitle,
    GrDevCbSetModeMetric,
    GrDevCbSetMode,
    GrDevCbNoteReset,
    NoDynasetValue,
    NoDynasetValue,
    NoDynasetValue,
    NoDynasetFill,
    NoDepths,
    NoConvert,
    NoGeosetIndices,
    NoGeosetVertices,
    GrIdMarkPresent,
    NoModelValue,
    GrPerfAddCounter,
    GrPerfGraphDescribe,
    GrPerfGraphSetBackEndHandle,
    GrMaterialDdiGetStages,
    GrMatConstRegister,
    GrMatConstGetName,
    GrMaterialDdiGetBinary,
    GrMaterialDdiGetPixelProgram,
    GrMaterialDdiGetVertexProgram,
    GrMaterialDdiIsBinary,
    GrTextureDdiReleaseBits,
    GrTextureDdiBlt,
    GrTextureDdiBltRect,
    GrTextureDdiCubeBlt,
    GrTextureDdiGetInfo,
    GrTextureDdiGetFormat,
    GrTextureDdiGetType,
    GrTextureDdiExists,
    NoView,
    NoRelative,
    NoMatrixArray,
    NoMatrixRows,
    NoMatrixList,
    NoMatrixList,
};

}  // namespace

const GrDdiCallbacks* GrDdiGetCallbacks() {
    return &kCallbacks;
}
