// Material programs: small precompiled shader programs (shader bytecode that
// water, terrain and post-processing carry) with the names of the shader
// constants they read, and program materials that draw textures through
// them, one pixel program (and optionally a vertex program) per pass.
// Programs with equal bytes and kind are one object; equal constant-name
// lists are one shared list. Game thread only.
#pragma once

#include "Engine/Gr/GrMaterial.h"

#include <cstdint>

HANDLE_DECLARE(HGrMaterialProgram);  // 'grmp'
constexpr uint32_t GR_KEY_MATERIAL_PROGRAM = HandleKey("grmp");

enum : uint32_t {
    GR_MATERIAL_PROGRAM_PIXEL = 0,  // any other kind is a vertex program
    GR_MATERIAL_PROGRAM_VERTEX = 1,
};

// A program of `size` bytes; the constant names (constantCount of them, may
// be 0) are copied. A program equal to an existing one is that one, its
// constant names those of the first.
HGrMaterialProgram GrMaterialProgramCreate(uint32_t kind, uint32_t size, const void* data,
                                           uint32_t constantCount, const char* const constants[]);
void GrMaterialProgramClose(HGrMaterialProgram program);
uint32_t GrMaterialProgramGetId(HGrMaterialProgram program);

// passCount passes; pass p draws textureCount[p] textures (taken in order
// from texture[]) through pixelProgram[p] and, when vertexProgram is given
// and its entry not null, vertexProgram[p]; frameBlend[p] is the pass's
// blend with the frame. Per-texture tables may be null (zeros).
HGrMaterial GrMaterialCreateProgram(uint32_t passCount, const HGrMaterialProgram pixelProgram[],
                                    const HGrMaterialProgram vertexProgram[], const uint32_t textureCount[],
                                    const HGrTexture texture[], const uint32_t texFlags[],
                                    const int32_t texArray[], const int32_t texTransform[],
                                    const uint32_t frameBlend[], uint32_t flags, uint32_t sortOrder);

// Live programs, for leak checks in tests.
uint32_t GrMaterialProgramGetCount();

// Back-end callbacks 27 and 28: the program bytes of a pixel (id type 8) or
// vertex (id type 9) program.
const void* GrMaterialDdiGetPixelProgram(uint32_t programId, uint32_t* bytes);
const void* GrMaterialDdiGetVertexProgram(uint32_t programId, uint32_t* bytes);
// The names of the constants a program (id type 8 or 9) reads, in the order
// its creator gave them; 0 and null when it names none.
uint32_t GrMaterialProgramGetConstants(uint32_t type, uint32_t programId, const char* const** names);
