/*
 * Turns a vertex format's bits into byte positions and attribute arrays. Two orders are at work:
 * bytes follow the element table with the texture coordinates behind it, while attribute numbers
 * count the format's lower bits. FvfBindGl walks the bytes in the first order and asks
 * FvfGetAttribute for the number in the second, so an element may move in the layout without
 * changing its number.
 */
#include "Engine/Gr/Gles3/GlFvf.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/GrDraw.h"

#include <GLES3/gl3.h>

namespace IGles3 {
namespace {

struct Element {
    uint32_t bit;
    uint32_t bytes;
    GLint components;
    GLenum type;
    GLboolean normalised;
};

// Layout order.
constexpr Element kElements[] = {
    {GR_FVF_POSITION, 12, 3, GL_FLOAT, GL_FALSE},    {GR_FVF_GROUP, 4, 4, GL_UNSIGNED_BYTE, GL_TRUE},
    {GR_FVF_NORMAL, 12, 3, GL_FLOAT, GL_FALSE},      {GR_FVF_DIFFUSE, 4, 4, GL_UNSIGNED_BYTE, GL_TRUE},
    {GR_FVF_TANGENT, 12, 3, GL_FLOAT, GL_FALSE},     {GR_FVF_BITANGENT, 12, 3, GL_FLOAT, GL_FALSE},
    {GR_FVF_TANGENT_FRAME, 12, 4, GL_UNSIGNED_BYTE, GL_TRUE},
};

// A tangent frame excludes a separate normal, tangent or bitangent. Only FvfBindGl checks this;
// the stride, offset and attribute functions compute a result for such a format too.
void CheckFrame(uint32_t fvf) {
    ASSERT(!(fvf & GR_FVF_TANGENT_FRAME) || !(fvf & (GR_FVF_NORMAL | GR_FVF_TANGENT | GR_FVF_BITANGENT)));
}

}  // namespace

uint32_t FvfStride(uint32_t fvf) {
    uint32_t stride = 0;
    for (const Element& e : kElements)
        if (fvf & e.bit)
            stride += e.bytes;
    // Each texture coordinate set is two floats, 8 bytes.
    return stride + 8 * uint32_t(__builtin_popcount(fvf & GR_FVF_TEXCOORD_MASK));
}

uint32_t FvfOffset(uint32_t fvf, uint32_t bit) {
    uint32_t offset = 0;
    for (const Element& e : kElements) {
        if (e.bit == bit)
            return offset;
        if (fvf & e.bit)
            offset += e.bytes;
    }
    // Texture coordinate bits are not in the table, so the loop has summed all present elements by
    // now. What remains is 8 bytes for each present set below this one; bit - 1 masks those, which
    // needs a single bit as input.
    return offset + 8 * uint32_t(__builtin_popcount(fvf & GR_FVF_TEXCOORD_MASK & (bit - 1)));
}

uint32_t FvfGetAttribute(uint32_t fvf, uint32_t bit) {
    uint32_t number = uint32_t(__builtin_popcount(fvf & (bit - 1)));
    // The popcount counted the frame once, but it takes three attributes. With position, group and
    // frame below it, the first texture coordinate gets 3 + 2 = 5.
    if ((fvf & GR_FVF_TANGENT_FRAME) && bit > GR_FVF_TANGENT_FRAME)
        number += 2;
    return number;
}

void FvfBindGl(uint32_t fvf, size_t offset) {
    CheckFrame(fvf);
    const GLsizei stride = GLsizei(FvfStride(fvf));
    uint32_t enabled = 0;
    auto point = [&](GLuint attribute, GLint components, GLenum type, GLboolean normalised, size_t at) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, components, type, normalised, stride,
                              reinterpret_cast<const void*>(at));
        enabled |= 1u << attribute;
    };
    size_t at = offset;
    for (const Element& e : kElements) {
        if (!(fvf & e.bit))
            continue;
        const GLuint attribute = FvfGetAttribute(fvf, e.bit);
        if (e.bit == GR_FVF_TANGENT_FRAME) {
            // The 12 bytes of the frame are three vectors of four normalised bytes, each an
            // attribute of its own, 4 bytes apart.
            for (GLuint part = 0; part < 3; ++part)
                point(attribute + part, 4, GL_UNSIGNED_BYTE, GL_TRUE, at + 4 * part);
        } else {
            point(attribute, e.components, e.type, e.normalised, at);
        }
        at += e.bytes;
    }
    for (uint32_t set = 0; set < 8; ++set) {
        const uint32_t bit = GR_FVF_TEXCOORD0 << set;
        if (!(fvf & bit))
            continue;
        point(FvfGetAttribute(fvf, bit), 2, GL_FLOAT, GL_FALSE, at);
        at += 8;
    }
    // Arrays left enabled by an earlier format would otherwise still be fetched with their old
    // pointers and stride.
    for (GLuint attribute = 0; attribute < 16; ++attribute)
        if (!(enabled & (1u << attribute)))
            glDisableVertexAttribArray(attribute);
}

}  // namespace IGles3
