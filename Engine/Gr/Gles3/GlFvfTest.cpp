// Vertex layouts and attribute arrays of the OpenGL ES device.
#include "Engine/Gr/Gles3/GlFvf.h"

#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Gles3/GlTestUtil.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

namespace {

using namespace IGles3;

// Checks the layout functions by numbers alone; no GL context is needed.
TEST(GlFvf, StridesOffsetsAndAttributeNumbers) {
    const uint32_t simple = GR_FVF_POSITION | GR_FVF_DIFFUSE | GR_FVF_TEXCOORD0;
    // 12 bytes of position, 4 of colour and 8 of texture coordinates.
    EXPECT_EQ(FvfStride(simple), 24u);
    EXPECT_EQ(FvfOffset(simple, GR_FVF_DIFFUSE), 12u);
    EXPECT_EQ(FvfOffset(simple, GR_FVF_TEXCOORD0), 16u);

    const uint32_t framed = GR_FVF_POSITION | GR_FVF_GROUP | GR_FVF_TANGENT_FRAME | GR_FVF_TEXCOORD0 | GR_FVF_TEXCOORD0 << 1;
    // 12 + 4 + 12 for position, group and frame, then two sets of 8.
    EXPECT_EQ(FvfStride(framed), 44u);
    EXPECT_EQ(FvfOffset(framed, GR_FVF_GROUP), 12u);
    EXPECT_EQ(FvfOffset(framed, GR_FVF_TANGENT_FRAME), 16u);
    EXPECT_EQ(FvfOffset(framed, GR_FVF_TEXCOORD0), 28u);
    EXPECT_EQ(FvfOffset(framed, GR_FVF_TEXCOORD0 << 1), 36u);
    EXPECT_EQ(FvfGetAttribute(framed, GR_FVF_POSITION), 0u);
    EXPECT_EQ(FvfGetAttribute(framed, GR_FVF_GROUP), 1u);
    EXPECT_EQ(FvfGetAttribute(framed, GR_FVF_TANGENT_FRAME), 2u);
    // The frame occupies attributes 2, 3 and 4, so the first texture coordinate follows at 5.
    EXPECT_EQ(FvfGetAttribute(framed, GR_FVF_TEXCOORD0), 5u);
    EXPECT_EQ(FvfGetAttribute(framed, GR_FVF_TEXCOORD0 << 1), 6u);

    // Components lie in bit order: the colour before the tangents, as the
    // renderer's vertex converter writes them.
    const uint32_t lit = GR_FVF_POSITION | GR_FVF_NORMAL | GR_FVF_DIFFUSE | GR_FVF_TANGENT;
    // Position and normal take 12 bytes each, so the colour starts at 24 and the tangent 4 bytes
    // later.
    EXPECT_EQ(FvfOffset(lit, GR_FVF_DIFFUSE), 24u);
    EXPECT_EQ(FvfOffset(lit, GR_FVF_TANGENT), 28u);
    EXPECT_EQ(FvfGetAttribute(lit, GR_FVF_DIFFUSE), 2u);
    EXPECT_EQ(FvfGetAttribute(lit, GR_FVF_TANGENT), 3u);
}

// Binds a format and asks GL for the resulting attribute state; nothing is drawn.
TEST(GlFvf, AttributeArraysPointIntoTheBuffer) {
    GlFakeReset();
    GlDdiSetHeadless(true);
    // The direct GL calls below need a current context, so the device has to be created through
    // the command stream first.
    ASSERT_EQ(GlStream().Create().Update(GR_PENDING_ALL).Run(11), DDI_RESULT_OK);
    GLuint array = 0, buffer = 0;
    // Attribute state belongs to the bound vertex array, so the test uses one of its own and
    // deletes it afterwards.
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Storage without contents is enough, since only the pointers are examined.
    glBufferData(GL_ARRAY_BUFFER, 4096, nullptr, GL_STATIC_DRAW);
    const uint32_t framed = GR_FVF_POSITION | GR_FVF_GROUP | GR_FVF_TANGENT_FRAME | GR_FVF_TEXCOORD0 | GR_FVF_TEXCOORD0 << 1;
    // 88 is two vertices of 44 bytes, so the pointers must show that the start offset is added to
    // each element's own.
    FvfBindGl(framed, 88);
    struct Want {
        GLuint attribute;
        GLint size;
        GLenum type;
        GLint normalised;
        uintptr_t offset;
    };
    // Offsets run on from 88: position 12 bytes to 100, group 4 to 104, the frame's parts at 104,
    // 108 and 112, then the texture coordinates at 116 and 124.
    const Want wants[] = {
        {0, 3, GL_FLOAT, 0, 88},         {1, 4, GL_UNSIGNED_BYTE, 1, 100}, {2, 4, GL_UNSIGNED_BYTE, 1, 104},
        {3, 4, GL_UNSIGNED_BYTE, 1, 108}, {4, 4, GL_UNSIGNED_BYTE, 1, 112}, {5, 2, GL_FLOAT, 0, 116},
        {6, 2, GL_FLOAT, 0, 124},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(w.attribute);
        // The start values differ from what is expected, so a query that writes nothing fails the
        // test; normalised starts at -1 because 0 is a valid answer.
        GLint enabled = 0, size = 0, type = 0, normalised = -1, stride = 0;
        glGetVertexAttribiv(w.attribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        glGetVertexAttribiv(w.attribute, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
        glGetVertexAttribiv(w.attribute, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
        glGetVertexAttribiv(w.attribute, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalised);
        glGetVertexAttribiv(w.attribute, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
        void* pointer = nullptr;
        glGetVertexAttribPointerv(w.attribute, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        EXPECT_EQ(enabled, 1);
        EXPECT_EQ(size, w.size);
        EXPECT_EQ(GLenum(type), w.type);
        EXPECT_EQ(normalised, w.normalised);
        EXPECT_EQ(stride, 44);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer), w.offset);
    }
    // Attribute 7 is the first one past the format and must be off. The variable starts at 1 so
    // that the query has to write the 0.
    GLint enabled = 1;
    glGetVertexAttribiv(7, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, 0);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &array);
    glDeleteBuffers(1, &buffer);
    // The GL objects are deleted before this, while their context still exists.
    GlStream().Destroy().Run(11);
}

// The format check is the first thing FvfBindGl does, so it stops the process before any GL call
// and the test gets by without a context.
TEST(GlFvfDeathTest, TangentFrameWithANormalIsAProgrammingError) {
    EXPECT_DEATH(FvfBindGl(GR_FVF_POSITION | GR_FVF_NORMAL | GR_FVF_TANGENT_FRAME, 0), "");
}

}  // namespace
