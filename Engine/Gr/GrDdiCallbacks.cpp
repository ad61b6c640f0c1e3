// The renderer's callback table. Entries of modules that are not built yet
// answer "nothing there".
#include "Engine/Gr/GrDdiCallbacks.h"

#include "Engine/Gr/GrDevPrivate.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeometry.h"
#include "Engine/Gr/GrId.h"
#include "Engine/Gr/GrMatConst.h"
#include "Engine/Gr/GrMatProgram.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrMaterialFile.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrPerf.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureCube.h"
#include "Engine/Gr/GrTransform.h"

namespace {

const void* NoModelValue(uint32_t) {
    return nullptr;
}
// Leaves the caller's matrix as it was.
void NoRelative(uint32_t, uint32_t, uint32_t, GrMatrix*) {}
uint32_t NoMatrixArray(uint32_t, uint32_t, const GrMatrix** matrices) {
    *matrices = nullptr;
    return 0;
}

// Entries are matched by position alone, so their order must follow GrDdiCallbacks. Swapping two
// of the same signature, such as the dynaset index and vertex counts, would still compile.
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
    GrGeometryDdiGetVertexFvf,
    GrGeometryDdiGetIndexCount,
    GrGeometryDdiGetVertexCount,
    GrGeometryDdiFill,
    GrFvfDdiComputeDepths,
    GrFvfConvert,
    GrModelDdiGeosetIndices,
    GrModelDdiGeosetVertices,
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
    GrTransDdiGetCamera,
    NoRelative,
    NoMatrixArray,
    GrModelDdiMatrixRows,
    GrTransDdiGetPerturbMatrices,
    GrTransDdiGetTexTransforms,
};

}  // namespace

// The table is constant and has static storage, so the pointer stays valid while a back-end copies
// from it.
const GrDdiCallbacks* GrDdiGetCallbacks() {
    return &kCallbacks;
}
