// The model's own vertex format word and its mapping to the renderer's, the
// interleaving of separately stored vertex streams into renderer vertices
// (model expansion) and the texture-coordinate comparison of part combining.
#pragma once

#include <cstdint>

enum : uint32_t {
    MDL_FVF_POSITION = 0x1,
    MDL_FVF_GROUP = 0x2,
    MDL_FVF_NORMAL = 0x4,
    MDL_FVF_COLOUR = 0x8,
    MDL_FVF_TEXCOORD0 = 0x10,  // set n is 0x10 << n
    MDL_FVF_TANGENT = 0x1000,
    MDL_FVF_BITANGENT = 0x2000,
};

// The renderer format of a model format word (16 bits).
uint32_t MdlFvfToRenderer(uint32_t modelFormat);

void MdlFvfBuild(bool hasNormal, bool hasTangents, bool hasBitangents, bool forceGroup, uint32_t texSetCount,
                 uint32_t groupCount, uint32_t* modelFormat, uint32_t* vertexSize);

// Writes each present stream (null: absent) into count vertices of the
// renderer format; groupCount groups take the next verticesPerGroup[g]
// vertices each, never past count.
void MdlFvfInterleave(uint8_t* dest, uint32_t rendererFormat, uint32_t stride, uint32_t count, const float* positions,
                      const float* normals, const float* tangents, const float* bitangents,
                      const float* const texSets[], uint32_t groupCount, const uint16_t verticesPerGroup[]);

// Whether every texture coordinate of two vertices differs by at most 1/256.
bool MdlFvfTexCoordsMatch(uint32_t rendererFormat, uint32_t stride, const uint8_t* a, const uint8_t* b);
