// Explicit and program pass records and what their shaders derive from them.
#include "Engine/Gr/GrMaterialPasses.h"

#include "Engine/Gr/GrMaterialFlags.h"

#include <gtest/gtest.h>

namespace {

TEST(GrMaterialPassesTest, ExplicitPasses) {
    // Pass 0: two stages, blend 0; pass 1: one stage without texture, blend
    // 21 (acts as 7).
    const uint32_t bufferOp[] = {0, 21};
    const uint32_t stageCount[] = {2, 1};
    const uint32_t args[] = {0x1, 0x11, 0x10};
    const int32_t layers[] = {0, 1, -1};
    const uint32_t colorOps[] = {0, 13, 0};
    const uint32_t alphaOps[] = {16, 16, 0};
    const uint32_t flags[] = {0, GR_TEXFLAG_TEXTURE_TRANSFORM | GR_TEXFLAG_PASS_MARK, 0};
    const int32_t arrays[] = {0, 1, -2};
    const int32_t transforms[] = {5, 3, 9};
    TArray<GrStage> records;
    GrPassShaderInfo info;
    ASSERT_TRUE(GrMaterialBuildPasses(2, bufferOp, stageCount, args, layers, colorOps, alphaOps, flags, arrays,
                                      transforms, &records, &info));
    ASSERT_EQ(records.Count(), 5u);
    EXPECT_EQ(records[0].texTransform, -1);  // no transform bit
    EXPECT_EQ(records[1].texTransform, 3);
    EXPECT_EQ(records[2].texFlags, GR_TEXFLAG_PASS_MARK);  // terminator carries the pass bits
    EXPECT_EQ(records[2].args, 0x7FFFFFFFu);
    EXPECT_EQ(records[4].colorOp, 7u);
    EXPECT_EQ(records[3].texFlags & GR_TEXFLAG_PROCEDURAL, uint32_t(GR_TEXFLAG_PROCEDURAL));
    EXPECT_EQ(info.texArrayRange, 2u);
    EXPECT_EQ(info.texTransformRange, 4u);
    EXPECT_FALSE(info.translucent);  // the first pass loads
    EXPECT_EQ(info.shaderFlags, 0x80000u | 0x100000);

    // Coordinate arrays 0 and 2 without 1 are refused.
    const int32_t gap[] = {0, 2, -1};
    EXPECT_FALSE(GrMaterialBuildPasses(2, bufferOp, stageCount, args, layers, colorOps, alphaOps, flags, gap,
                                       transforms, &records, &info));
}

TEST(GrMaterialPassesTest, ProgramPasses) {
    const uint32_t textureCount[] = {2, 1};
    const uint32_t frameBlend[] = {7, 3};
    const int32_t pixel[] = {40, 41};
    const int32_t vertex[] = {50, -1};
    TArray<GrStage> records;
    GrPassShaderInfo info;
    GrMaterialBuildProgramPasses(2, textureCount, nullptr, nullptr, nullptr, frameBlend, pixel, vertex, &records,
                                 &info);
    ASSERT_EQ(records.Count(), 5u);
    EXPECT_EQ(records[0].texLayer, 0);
    EXPECT_EQ(records[1].texLayer, 1);
    EXPECT_EQ(records[3].texLayer, 2);
    EXPECT_EQ(records[2].program, 40);
    EXPECT_EQ(records[2].vertexProgram, 50);
    EXPECT_EQ(records[4].vertexProgram, -1);
    EXPECT_TRUE(info.translucent);
    EXPECT_EQ(info.shaderFlags, 0x10000000u | 0x20000000 | GR_SHADER_TRANSLUCENT | GR_SHADER_MIXED_BLEND);
    EXPECT_EQ(info.texArrayRange, 1u);
    // Textures taking the vertex colour: lit unless the pass brings its own
    // vertex program.
    const uint32_t lit[] = {0, GR_TEXFLAG_ARG_COLOR_VERTEX, GR_TEXFLAG_ARG_ALPHA_VERTEX};
    const int32_t own[] = {50, 51};
    struct Case {
        const uint32_t* flags;
        const int32_t* vertexPrograms;
        bool lit;
    };
    const Case cases[] = {{nullptr, nullptr, false}, {lit, nullptr, true}, {lit, vertex, true}, {lit, own, false}};
    for (const Case& c : cases) {
        GrMaterialBuildProgramPasses(2, textureCount, c.flags, nullptr, nullptr, frameBlend, pixel, c.vertexPrograms,
                                     &records, &info);
        EXPECT_EQ((info.shaderFlags & 0x80000) != 0, c.lit) << (c.flags != nullptr) << (c.vertexPrograms != nullptr);
    }
}

}  // namespace
