// Stage records of materials that give their passes explicitly: pass lists
// of stages, and material programs (one pixel program, an optional vertex
// program and its textures per pass). Both hand their records to the
// back-ends as built here, and derive their shader's ranges and flags.
#pragma once

#include "Base/Rtl/TArray.h"
#include "Engine/Gr/GrTexOp.h"

#include <cstdint>

struct GrPassShaderInfo {
    uint32_t texArrayRange;
    uint32_t texTransformRange;
    uint32_t shaderFlags;  // the flags the records add
    bool translucent;
};

// Explicit passes: stageCount[p] stages for pass p (terminator not
// counted), their arguments, operations and per-stage tables (null tables
// mean zeros), then each pass's frame-buffer blend. texLayer[s] is the
// stage's place in the material's texture list, -1 for none. Returns false
// when the stages' coordinate arrays are not exactly 0 to texArrayRange - 1.
bool GrMaterialBuildPasses(uint32_t passCount, const uint32_t bufferOp[], const uint32_t stageCount[],
                           const uint32_t stageArgs[], const int32_t texLayer[], const uint32_t texColorOp[],
                           const uint32_t texAlphaOp[], const uint32_t texFlags[], const int32_t texArray[],
                           const int32_t texTransform[], TArray<GrStage>* records, GrPassShaderInfo* info);

// Program passes: textureCount[p] texture stages for pass p (their texture
// indices run on over all passes), then the terminator with the pass's
// frame blend and program ids (vertexProgram -1 for none). A pass without a
// vertex program whose textures take the vertex colour (the texture flags'
// vertex arguments) makes the shader lit, as such stages do.
void GrMaterialBuildProgramPasses(uint32_t passCount, const uint32_t textureCount[], const uint32_t texFlags[],
                                  const int32_t texArray[], const int32_t texTransform[], const uint32_t frameBlend[],
                                  const int32_t pixelProgram[], const int32_t vertexProgram[],
                                  TArray<GrStage>* records, GrPassShaderInfo* info);
