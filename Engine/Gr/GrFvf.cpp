// Vertex layouts and conversion (see GrFvf.h).
#include "Engine/Gr/GrFvf.h"

#include <cstring>

namespace {

struct Element {
    uint32_t bit;
    uint32_t bytes;
};

// Layout order; texture-coordinate pairs (8 bytes each) follow.
constexpr Element kElements[] = {
    {GR_VERTEX_POSITION, 12},  {GR_VERTEX_GROUP, 4},   {GR_VERTEX_NORMAL, 12},        {GR_VERTEX_TANGENT, 12},
    {GR_VERTEX_BITANGENT, 12}, {GR_VERTEX_DIFFUSE, 4}, {GR_VERTEX_TANGENT_FRAME, 12},
};

}  // namespace

uint32_t GrFvfStride(uint32_t format) {
    uint32_t stride = 0;
    for (const Element& e : kElements)
        if (format & e.bit)
            stride += e.bytes;
    return stride + 8 * uint32_t(__builtin_popcount(format & 0xFF00));
}

void GrFvfConvert(void* dest, uint32_t destFormat, const void* source, uint32_t sourceFormat, uint32_t count,
                  const GrMatrix*) {
    const uint32_t destStride = GrFvfStride(destFormat), sourceStride = GrFvfStride(sourceFormat);
    if (destFormat == sourceFormat) {
        memcpy(dest, source, size_t(count) * destStride);
        return;
    }
    for (uint32_t v = 0; v < count; ++v) {
        auto* d = static_cast<uint8_t*>(dest) + size_t(v) * destStride;
        const auto* s = static_cast<const uint8_t*>(source) + size_t(v) * sourceStride;
        memset(d, 0, destStride);
        uint32_t at = 0, from = 0;
        auto copy = [&](uint32_t bit, uint32_t bytes) {
            if ((destFormat & bit) && (sourceFormat & bit))
                memcpy(d + at, s + from, bytes);
            if (destFormat & bit)
                at += bytes;
            if (sourceFormat & bit)
                from += bytes;
        };
        for (const Element& e : kElements)
            copy(e.bit, e.bytes);
        for (uint32_t set = 0; set < 8; ++set)
            copy(GR_VERTEX_TEXCOORD0 << set, 8);
    }
}
