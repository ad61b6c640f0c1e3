// Vertex formats: one 32-bit word says which components a vertex has, and
// the size of a vertex and the offset of every component follow from it with
// no padding. Components lie in bit order: position (12 bytes), skinning
// group (u32, only its first byte is read), normal (12), ARGB colour (4),
// tangent (12), bitangent (12), packed tangent frame (3 x u32), then the
// texture-coordinate sets (8 bytes each, one bit per set). Bit 0x80 is no
// component.
//
// ConvertFvf converts vertex arrays between formats and can skin them by an
// array of matrices at the same time. Frequent conversions have fast paths
// registered before main; every other goes through one general converter
// with the same results. Geosets, dynasets, the model loader and the
// back-ends (through the callback table) convert with it.
//
// Any thread: the fast-path table is only read after start-up.
#pragma once

#include "Engine/Gr/GrMatrix.h"

#include <cstdint>

constexpr uint32_t GR_FVF_POSITION = 0x1;
constexpr uint32_t GR_FVF_GROUP = 0x2;
constexpr uint32_t GR_FVF_NORMAL = 0x4;
constexpr uint32_t GR_FVF_DIFFUSE = 0x8;
constexpr uint32_t GR_FVF_TANGENT = 0x10;
constexpr uint32_t GR_FVF_BITANGENT = 0x20;
constexpr uint32_t GR_FVF_TANGENT_FRAME = 0x40;
constexpr uint32_t GR_FVF_TEXCOORD0 = 0x100;  // set n is bit 8 + n
constexpr uint32_t GR_FVF_TEXCOORD_MASK = 0xFF00;

// The bits of texture-coordinate sets 0 .. count - 1.
constexpr uint32_t GR_FVF_TEXCOORDS(uint32_t count) {
    return ((1u << count) - 1) << 8;
}
// 1 + the highest texture-coordinate set present; 0 without any.
constexpr uint32_t GR_FVF_TEXCOORD_COUNT(uint32_t fvf) {
    return (fvf & GR_FVF_TEXCOORD_MASK) ? 32 - uint32_t(__builtin_clz(fvf & GR_FVF_TEXCOORD_MASK)) - 8 : 0;
}

constexpr uint32_t GrFvfSize(uint32_t fvf) {
    return ((fvf & GR_FVF_POSITION) ? 12 : 0) + ((fvf & GR_FVF_GROUP) ? 4 : 0) + ((fvf & GR_FVF_NORMAL) ? 12 : 0) +
           ((fvf & GR_FVF_DIFFUSE) ? 4 : 0) + ((fvf & GR_FVF_TANGENT) ? 12 : 0) +
           ((fvf & GR_FVF_BITANGENT) ? 12 : 0) + ((fvf & GR_FVF_TANGENT_FRAME) ? 12 : 0) +
           8 * uint32_t(__builtin_popcount(fvf & GR_FVF_TEXCOORD_MASK));
}
// The byte offset of a component (one format bit) within a vertex.
constexpr uint32_t GrFvfOffset(uint32_t fvf, uint32_t bit) {
    return GrFvfSize(fvf & (bit - 1));
}

uint32_t GrFvfGetVertexSize(uint32_t fvf);

// A unit vector packed into one word: each component v in [-1, 1] becomes a
// byte (-1 -> 0, 0 -> 128, 1 -> 255); x << 16 | y << 8 | z.
uint32_t GrFvfPackUnitVector(float x, float y, float z);

// Converts count vertices of sourceFvf into destFvf, written from vertex
// destStart of dest. With transform (or when the source has groups the
// destination lacks, which forces skinning) each vertex is placed by
// matrices[its group byte], or matrices[0] without groups: positions with
// translation, normals, tangents and bitangents by the 3 x 3 part. A group
// at or past matrixCount is an error: that vertex is written as zeros, the
// rest are converted, and the call logs and answers false. A destination
// with groups under transform is an assertion.
bool ConvertFvf(void* dest, uint32_t destStart, uint32_t destFvf, const void* source, uint32_t sourceFvf,
                uint32_t count, const GrMatrix* matrices, uint32_t matrixCount, bool transform);
// The same through the general converter only (no fast path).
bool ConvertFvfGeneral(void* dest, uint32_t destStart, uint32_t destFvf, const void* source, uint32_t sourceFvf,
                       uint32_t count, const GrMatrix* matrices, uint32_t matrixCount, bool transform);
// The public entry: ConvertFvf from vertex 0, transforming when matrices
// are given.
bool GrFvfConvert(void* dest, uint32_t destFvf, const void* source, uint32_t sourceFvf, uint32_t count,
                  const GrMatrix* matrices, uint32_t matrixCount);
// ConvertFvf from vertex 0 without transform (skinning may still be forced).
bool GrFvfConvertBasic(void* dest, uint32_t destFvf, const void* source, uint32_t sourceFvf, uint32_t count,
                       const GrMatrix* matrices, uint32_t matrixCount);

// The fast paths, in registration order, for tests: destination, source and
// transform of each.
struct GrFvfFastPathKey {
    uint32_t destFvf;
    uint32_t sourceFvf;
    bool transform;
};
uint32_t GrFvfFastPathCount();
GrFvfFastPathKey GrFvfFastPathGet(uint32_t index);
bool GrFvfHasFastPath(uint32_t destFvf, uint32_t sourceFvf, bool transform);

// Position, texture sets and normal of a simple format.
void GrFvfBuild(bool hasNormal, uint32_t texCoordCount, uint32_t groupCount, uint32_t* fvf, uint32_t* vertexSize);

// Transforms texture-coordinate set `set` of count vertices in place by the
// 2-D part of the matrix (the set must exist in the format).
void GrFvfTransformTexCoords(void* vertices, uint32_t startIndex, uint32_t fvf, uint32_t set, uint32_t count,
                             const GrMatrix& matrix);

// out[i] = plane . (position of vertex i, 1), the plane planes[group] with
// groups (a group at or past planeCount gives 0 and the call answers
// false), else planes[0].
bool GrFvfComputeDepths(float* out, const void* vertices, uint32_t fvf, uint32_t count, const float (*planes)[4],
                        uint32_t planeCount);
// Back-end form: one plane for every vertex.
void GrFvfDdiComputeDepths(float* out, const void* vertices, uint32_t fvf, uint32_t count, const float plane[4]);

// Earlier names of the same sizes and bits, kept while callers move over.
inline uint32_t GrFvfStride(uint32_t fvf) {
    return GrFvfSize(fvf);
}
constexpr uint32_t GR_VERTEX_POSITION = GR_FVF_POSITION;
constexpr uint32_t GR_VERTEX_GROUP = GR_FVF_GROUP;
constexpr uint32_t GR_VERTEX_NORMAL = GR_FVF_NORMAL;
constexpr uint32_t GR_VERTEX_DIFFUSE = GR_FVF_DIFFUSE;
constexpr uint32_t GR_VERTEX_TANGENT = GR_FVF_TANGENT;
constexpr uint32_t GR_VERTEX_BITANGENT = GR_FVF_BITANGENT;
constexpr uint32_t GR_VERTEX_TANGENT_FRAME = GR_FVF_TANGENT_FRAME;
constexpr uint32_t GR_VERTEX_TEXCOORD0 = GR_FVF_TEXCOORD0;
