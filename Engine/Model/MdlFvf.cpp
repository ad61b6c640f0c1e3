// Model vertex formats (see MdlFvf.h).
#include "Engine/Model/MdlFvf.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/GrFvf.h"

#include <cmath>
#include <cstring>

// Translates model format words into the renderer's, derives the vertex size from them and packs
// separate streams into interleaved vertices. The low four bits stay, bits 12 and 13 move down to
// 4 and 5, and the texture bits 4 to 11 move up to 8 to 15, so 0x3017 becomes 0x137. MdlFvfBuild
// returns the model word, but the interleaving and the comparison expect the renderer word, so
// callers convert in between.
uint32_t MdlFvfToRenderer(uint32_t m) {
    return ((m & 0xF) | (((m >> 12) & 0x3) << 4) | (((m >> 4) & 0xFF) << 8)) & 0xFFFF;
}

void MdlFvfBuild(bool hasNormal, bool hasTangents, bool hasBitangents, bool forceGroup, uint32_t texSetCount,
                 uint32_t groupCount, uint32_t* modelFormat, uint32_t* vertexSize) {
    ASSERT(texSetCount <= 8);
    // Sets fill adjacent bits from set 0: two sets give 3 << 4 = 0x30, none gives 0.
    uint32_t m = MDL_FVF_POSITION | (((1u << texSetCount) - 1) << 4);
    if (hasNormal)
        m |= MDL_FVF_NORMAL;
    if (hasTangents)
        m |= MDL_FVF_TANGENT;
    if (hasBitangents)
        m |= MDL_FVF_BITANGENT;
    if (forceGroup || groupCount > 1)
        m |= MDL_FVF_GROUP;
    *modelFormat = m;
    *vertexSize = GrFvfStride(MdlFvfToRenderer(m));
}

void MdlFvfInterleave(uint8_t* dest, uint32_t format, uint32_t stride, uint32_t count, const float* positions,
                      const float* normals, const float* tangents, const float* bitangents,
                      const float* const texSets[], uint32_t groupCount, const uint16_t verticesPerGroup[]) {
    // Sources are tightly packed floats, bytes / 4 per vertex. For a component in the format with
    // a null source, the destination bytes are left as they were.
    auto stream = [&](uint32_t bit, uint32_t offset, const float* source, uint32_t bytes) {
        if (!(format & bit) || !source)
            return;
        ASSERT(offset + bytes <= stride);
        for (uint32_t v = 0; v < count; ++v)
            memcpy(dest + size_t(v) * stride + offset, source + size_t(v) * (bytes / 4), bytes);
    };
    stream(GR_VERTEX_POSITION, 0, positions, 12);
    // An offset is the size of the components in front of it. The mask 0x3 keeps position and
    // group, so normals start at 12, or at 16 with group numbers.
    stream(GR_VERTEX_NORMAL, GrFvfStride(format & 0x3), normals, 12);
    stream(GR_VERTEX_TANGENT, GrFvfStride(format & 0xF), tangents, 12);
    stream(GR_VERTEX_BITANGENT, GrFvfStride(format & 0x1F), bitangents, 12);
    const uint32_t texBase = GrFvfStride(format & 0xFF);
    for (uint32_t n = 0; n < 8 && (format & (GR_VERTEX_TEXCOORD0 << n)); ++n)
        stream(GR_VERTEX_TEXCOORD0 << n, texBase + 8 * n, texSets ? texSets[n] : nullptr, 8);
    if (format & GR_VERTEX_GROUP) {
        const uint32_t offset = GrFvfStride(format & 0x1);
        ASSERT(offset + 4 <= stride);
        // Runs on across the groups; vertices beyond the groups' total get no number written.
        uint32_t index = 0;
        for (uint32_t g = 0; g < groupCount; ++g)
            for (uint32_t k = 0; k < verticesPerGroup[g] && index < count; ++k, ++index)
                memcpy(dest + size_t(index) * stride + offset, &g, 4);
    }
}

bool MdlFvfTexCoordsMatch(uint32_t format, uint32_t stride, const uint8_t* a, const uint8_t* b) {
    ASSERT(format & 0xFF00);
    for (uint32_t offset = GrFvfStride(format & 0xFF); offset + 4 <= stride; offset += 4) {
        float fa, fb;
        memcpy(&fa, a + offset, 4);
        memcpy(&fb, b + offset, 4);
        // Written as a negated <= so that a NaN counts as a difference.
        if (!(std::fabs(fa - fb) <= 0.00390625f))
            return false;
    }
    return true;
}
