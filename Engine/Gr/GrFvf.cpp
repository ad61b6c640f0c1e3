// Vertex format sizes, the general converter and the helpers around it (see
// GrFvf.h). The fast paths live in GrFvfFast.cpp.
#include "Engine/Gr/GrFvf.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrFvfFast.h"

#include <bit>
#include <cstring>

namespace {

// Converts interleaved vertex arrays from one format to another, optionally placing each vertex by
// a matrix, and offers helpers that build formats, move texture coordinates and compute plane
// distances. ConvertFvf takes a plain block copy for equal formats, then settles whether skinning
// is forced, then tries a fast path and falls back to ConvertGeneral. ConvertFvfGeneral follows
// the same steps without the lookup. Every walk over vertices relies on GrFvfSize for the stride,
// and component positions follow from the format bits alone. A bad group number never stops a
// call: that output is zeroed and the result turns false.
inline void Transform3(float out[3], const GrMatrix& m, const float v[3], bool translate) {
    for (int r = 0; r < 3; ++r)
        out[r] = m.m[r][0] * v[0] + m.m[r][1] * v[1] + m.m[r][2] * v[2] + (translate ? m.m[r][3] : 0.0f);
}

void LogBadGroup(uint32_t group, uint32_t matrixCount) {
    LOG_ONCE(LOG_ERROR, "ConvertFvf: vertex group %u is past the %u matrices given; the vertex is left zero",
             group, matrixCount);
}

// The general conversion, one component at a time.
bool ConvertGeneral(uint8_t* out, uint32_t destFvf, const uint8_t* src, uint32_t sourceFvf, uint32_t count,
                    const GrMatrix* matrices, uint32_t matrixCount, bool transform) {
    const uint32_t destSize = GrFvfSize(destFvf), sourceSize = GrFvfSize(sourceFvf);
    ASSERTMSG(!transform || !(destFvf & GR_FVF_GROUP), "!(destFvf & GR_FVF_GROUP)");
    bool ok = true;
    for (uint32_t v = 0; v < count; ++v, out += destSize, src += sourceSize) {
        const uint8_t* s = src;
        uint8_t* d = out;
        const GrMatrix* m = nullptr;
        if (transform) {
            // Only one byte of the group word is used, so the index is 0 to 255. In format 0x107
            // it is byte 12, right after the position. A source without groups uses matrix 0,
            // which still needs matrixCount to be at least 1.
            const uint32_t group = (sourceFvf & GR_FVF_GROUP) ? s[GrFvfOffset(sourceFvf, GR_FVF_GROUP)] : 0;
            if (group >= matrixCount) {
                LogBadGroup(group, matrixCount);
                memset(d, 0, destSize);
                ok = false;
                // The loop header still advances both cursors by a whole vertex, so the vertices
                // after a rejected one stay in step.
                continue;
            }
            m = &matrices[group];
        }
        // Three-float components: copied, or transformed under a matrix.
        auto vector = [&](uint32_t bit, bool translate) {
            // The two cursors move independently, each only when its own format has the component.
            // One present only in the source is thus skipped, and one present only in the
            // destination is zeroed rather than left with old memory.
            if (destFvf & bit) {
                if (sourceFvf & bit) {
                    float in[3];
                    memcpy(in, s, 12);
                    if (m) {
                        float o[3];
                        Transform3(o, *m, in, translate);
                        memcpy(d, o, 12);
                    } else {
                        memcpy(d, in, 12);
                    }
                } else {
                    memset(d, 0, 12);
                }
                d += 12;
            }
            if (sourceFvf & bit)
                s += 12;
        };
        auto word = [&](uint32_t bit) {
            if (destFvf & bit) {
                if (sourceFvf & bit)
                    memcpy(d, s, 4);
                else
                    memset(d, 0, 4);
                d += 4;
            }
            if (sourceFvf & bit)
                s += 4;
        };
        const uint8_t* vectors = s;  // for packing the frame below
        // These calls must follow the bit order of the format, since the cursors find each
        // component only by having passed all earlier ones. From 0x105 to 0x101, the normal step
        // moves s from 12 to 24 while d stays at 12, so the texture set is copied from byte 24 to
        // byte 12.
        vector(GR_FVF_POSITION, true);
        word(GR_FVF_GROUP);
        vector(GR_FVF_NORMAL, false);
        word(GR_FVF_DIFFUSE);
        vector(GR_FVF_TANGENT, false);
        vector(GR_FVF_BITANGENT, false);
        if (destFvf & GR_FVF_TANGENT_FRAME) {
            constexpr uint32_t kThree = GR_FVF_NORMAL | GR_FVF_TANGENT | GR_FVF_BITANGENT;
            if (sourceFvf & GR_FVF_TANGENT_FRAME) {
                memcpy(d, s, 12);
            } else if ((sourceFvf & kThree) == kThree) {
                const uint32_t bits[3] = {GR_FVF_NORMAL, GR_FVF_TANGENT, GR_FVF_BITANGENT};
                uint32_t packed[3];
                for (int k = 0; k < 3; ++k) {
                    float in[3], o[3];
                    // By now s is past all three vectors, so they are read again from the start of
                    // the vertex. In format 0x337 they lie at bytes 16, 28 and 40. The position
                    // offset subtracted is 0, as position is the lowest bit.
                    memcpy(in, vectors + GrFvfOffset(sourceFvf, bits[k]) - GrFvfOffset(sourceFvf, GR_FVF_POSITION),
                           12);
                    if (m)
                        Transform3(o, *m, in, false);
                    else
                        memcpy(o, in, 12);
                    packed[k] = GrFvfPackUnitVector(o[0], o[1], o[2]);
                }
                memcpy(d, packed, 12);
            } else {
                // A frame is packed only from all three vectors; with one or two of them it
                // becomes zero.
                memset(d, 0, 12);
            }
            d += 12;
        }
        if (sourceFvf & GR_FVF_TANGENT_FRAME)
            s += 12;
        for (uint32_t set = 0; set < 8; ++set) {
            const uint32_t bit = GR_FVF_TEXCOORD0 << set;
            if (destFvf & bit) {
                if (sourceFvf & bit)
                    memcpy(d, s, 8);
                else
                    memset(d, 0, 8);
                d += 8;
            }
            if (sourceFvf & bit)
                s += 8;
        }
    }
    return ok;
}

// Skinning is forced when the source's groups would otherwise be dropped.
bool Resolve(uint32_t destFvf, uint32_t sourceFvf, bool transform) {
    if (transform)
        return true;
    // From 0x107 to 0x105 the group would be lost, so this is true. From 0x337 to 0x343 it is
    // false, because the destination keeps bit 0x2 and the vertices can be skinned later.
    return (sourceFvf & GR_FVF_GROUP) && !(destFvf & GR_FVF_GROUP);
}

}  // namespace

uint32_t GrFvfGetVertexSize(uint32_t fvf) {
    return GrFvfSize(fvf);
}

uint32_t GrFvfPackUnitVector(float x, float y, float z) {
    auto byte = [](float v) {
        // Maps [-1, 1] into [1, 2), where the float exponent is constant and the top eight
        // mantissa bits serve directly as the byte. The factor is just under 0.5 so that v = 1
        // stays below 2.0; at exactly 2.0 the mantissa would be zero and the byte would wrap to 0.
        // For v = 0.5 the sum is just under 1.75 and the byte is 191. Inputs outside the range are
        // not clamped.
        const float s = 1.5f + 0.49999952f * v;
        return (std::bit_cast<uint32_t>(s) >> 15) & 0xFF;
    };
    return byte(x) << 16 | byte(y) << 8 | byte(z);
}

bool ConvertFvfGeneral(void* dest, uint32_t destStart, uint32_t destFvf, const void* source, uint32_t sourceFvf,
                       uint32_t count, const GrMatrix* matrices, uint32_t matrixCount, bool transform) {
    auto* out = static_cast<uint8_t*>(dest) + size_t(destStart) * GrFvfSize(destFvf);
    // Equal formats keep their groups, so no skinning can be forced and one block copy is enough.
    if (!transform && destFvf == sourceFvf) {
        memcpy(out, source, size_t(count) * GrFvfSize(destFvf));
        return true;
    }
    return ConvertGeneral(out, destFvf, static_cast<const uint8_t*>(source), sourceFvf, count, matrices,
                          matrixCount, Resolve(destFvf, sourceFvf, transform));
}

bool ConvertFvf(void* dest, uint32_t destStart, uint32_t destFvf, const void* source, uint32_t sourceFvf,
                uint32_t count, const GrMatrix* matrices, uint32_t matrixCount, bool transform) {
    const uint32_t size = GrFvfSize(destFvf);
    auto* out = static_cast<uint8_t*>(dest) + size_t(destStart) * size;
    if (!transform && destFvf == sourceFvf) {
        memcpy(out, source, size_t(count) * size);
        return true;
    }
    // Must come before the lookup, because transform is part of the fast-path key: 0x107 to 0x105
    // is registered only with transform set.
    transform = Resolve(destFvf, sourceFvf, transform);
    ASSERTMSG(!transform || !(destFvf & GR_FVF_GROUP), "!transform || !(destFvf & GR_FVF_GROUP)");
    if (const GrFvfFastFunc fast = GrFvfFastPathFind(destFvf, sourceFvf, transform))
        return fast(out, out + size_t(count) * size, static_cast<const uint8_t*>(source), count, matrices,
                    matrixCount);
    return ConvertGeneral(out, destFvf, static_cast<const uint8_t*>(source), sourceFvf, count, matrices,
                          matrixCount, transform);
}

bool GrFvfConvert(void* dest, uint32_t destFvf, const void* source, uint32_t sourceFvf, uint32_t count,
                  const GrMatrix* matrices, uint32_t matrixCount) {
    // With null matrices and a matrixCount of 0, a conversion that drops groups is still forced to
    // skin; every group then fails the range check, so all vertices come out zero and the answer
    // is false.
    return ConvertFvf(dest, 0, destFvf, source, sourceFvf, count, matrices, matrixCount, matrices != nullptr);
}

bool GrFvfConvertBasic(void* dest, uint32_t destFvf, const void* source, uint32_t sourceFvf, uint32_t count,
                       const GrMatrix* matrices, uint32_t matrixCount) {
    return ConvertFvf(dest, 0, destFvf, source, sourceFvf, count, matrices, matrixCount, false);
}

void GrFvfBuild(bool hasNormal, uint32_t texCoordCount, uint32_t groupCount, uint32_t* fvf, uint32_t* vertexSize) {
    uint32_t f = GR_FVF_POSITION | GR_FVF_TEXCOORDS(texCoordCount);
    if (hasNormal)
        f |= GR_FVF_NORMAL;
    // A single group needs no index, since vertices without one use matrix 0. A normal, two
    // texture sets and one group give 0x305 and 40 bytes; three groups give 0x307 and 44.
    if (groupCount > 1)
        f |= GR_FVF_GROUP;
    *fvf = f;
    *vertexSize = GrFvfSize(f);
}

void GrFvfTransformTexCoords(void* vertices, uint32_t startIndex, uint32_t fvf, uint32_t set, uint32_t count,
                             const GrMatrix& m) {
    ASSERTMSG(set < GR_FVF_TEXCOORD_COUNT(fvf), "texCoord < GR_FVF_TEXCOORD_COUNT(destFvf)");
    // Nothing to do when the flags are clear and there is no 2-D translation.
    if (m.flags == 0 && m.m[0][3] == 0 && m.m[1][3] == 0)
        return;
    const uint32_t size = GrFvfSize(fvf);
    // Steps over the non-texture components and then `set` sets of 8 bytes, which relies on all
    // lower sets being present. Set 1 of 0x305 starts at 24 + 8 = 32.
    uint8_t* p = static_cast<uint8_t*>(vertices) + size_t(startIndex) * size + GrFvfSize(fvf & 0xFF) + 8 * set;
    for (uint32_t v = 0; v < count; ++v, p += size) {
        float uv[2];
        memcpy(uv, p, 8);
        // Both results are formed before uv is overwritten, because the general case needs the old
        // value of each coordinate twice.
        float u, w;
        if (m.flags == 0) {
            u = uv[0] + m.m[0][3];
            w = uv[1] + m.m[1][3];
        } else if (m.flags == GR_MATRIX_SCALE) {
            u = m.m[0][0] * uv[0] + m.m[0][3];
            w = m.m[1][1] * uv[1] + m.m[1][3];
        } else {
            u = m.m[0][0] * uv[0] + m.m[0][1] * uv[1] + m.m[0][3];
            w = m.m[1][0] * uv[0] + m.m[1][1] * uv[1] + m.m[1][3];
        }
        uv[0] = u;
        uv[1] = w;
        memcpy(p, uv, 8);
    }
}

bool GrFvfComputeDepths(float* out, const void* vertices, uint32_t fvf, uint32_t count, const float (*planes)[4],
                        uint32_t planeCount) {
    const uint32_t size = GrFvfSize(fvf);
    const uint32_t groupOffset = GrFvfOffset(fvf, GR_FVF_GROUP);
    const auto* p = static_cast<const uint8_t*>(vertices);
    bool ok = true;
    for (uint32_t v = 0; v < count; ++v, p += size) {
        uint32_t group = 0;
        if (fvf & GR_FVF_GROUP)
            memcpy(&group, p + groupOffset, 4);
        if (group >= planeCount) {
            // The range check comes before planes is indexed, and the entry is still written so
            // that out has a value for every vertex.
            out[v] = 0;
            ok = false;
            continue;
        }
        float pos[3];
        // Reads the first 12 bytes of the vertex, so the format must include a position. The plane
        // (0, 0, 1, -5) and the position (1, 2, 8) give 3.
        memcpy(pos, p, 12);
        const float* plane = planes[group];
        out[v] = plane[0] * pos[0] + plane[1] * pos[1] + plane[2] * pos[2] + plane[3];
    }
    if (!ok)
        LOG_ONCE(LOG_ERROR, "GrFvfComputeDepths: a vertex group is past the %u planes given", planeCount);
    return ok;
}

void GrFvfDdiComputeDepths(float* out, const void* vertices, uint32_t fvf, uint32_t count, const float plane[4]) {
    const uint32_t size = GrFvfSize(fvf);
    const auto* p = static_cast<const uint8_t*>(vertices);
    for (uint32_t v = 0; v < count; ++v, p += size) {
        float pos[3];
        memcpy(pos, p, 12);
        out[v] = plane[0] * pos[0] + plane[1] * pos[1] + plane[2] * pos[2] + plane[3];
    }
}
