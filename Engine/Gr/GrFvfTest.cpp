// Vertex formats: sizes, packing, the general converter against hand-worked
// cases and GLM, and every fast path against the general converter.
#include "Engine/Gr/GrFvf.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cstring>
#include <random>
#include <vector>

namespace {

// Checks vertex-format sizes, offsets, packing, conversion, texture transforms and depths.
// Expected values come from small cases worked by hand, from GLM, or from running the general
// converter on the same input as a registered fast path. The random helpers build the vertices and
// matrices for the larger comparisons. They draw from a generator that the caller seeds with a
// constant, so the order of the calls decides the data a test sees. Vertices are handled as raw
// bytes and read with memcpy, because a format is known only as a bit mask at run time.
std::vector<uint8_t> RandomVertices(std::mt19937& rng, uint32_t fvf, uint32_t count, uint32_t groups) {
    const uint32_t size = GrFvfGetVertexSize(fvf);
    std::vector<uint8_t> bytes(size_t(size) * count);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    for (uint32_t v = 0; v < count; ++v) {
        uint8_t* p = &bytes[size_t(v) * size];
        for (uint32_t off = 0; off < size; off += 4) {
            const float f = value(rng);
            memcpy(p + off, &f, 4);
        }
        // Group and diffuse are integers, so they replace the random floats written above. The
        // remainder keeps the group below groups, which must not be zero; a float's bit pattern
        // would nearly always name a matrix past the end.
        if (fvf & GR_FVF_GROUP) {
            const uint32_t group = rng() % groups;
            memcpy(p + GrFvfOffset(fvf, GR_FVF_GROUP), &group, 4);
        }
        if (fvf & GR_FVF_DIFFUSE) {
            const uint32_t color = rng();
            memcpy(p + GrFvfOffset(fvf, GR_FVF_DIFFUSE), &color, 4);
        }
    }
    return bytes;
}

std::vector<GrMatrix> RandomMatrices(std::mt19937& rng, uint32_t count) {
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    std::vector<GrMatrix> out(count);
    for (GrMatrix& m : out) {
        for (auto& row : m.m)
            for (float& c : row)
                c = value(rng);
        // The entries are arbitrary, so the flags claim rotation and both kinds of scale. Flags
        // can make a transform skip terms, as the texture coordinate test shows, and fewer flags
        // could then give results that do not match the full matrix.
        m.flags = GR_MATRIX_ROTATION | GR_MATRIX_SCALE | GR_MATRIX_NON_UNIFORM_SCALE;
    }
    return out;
}

TEST(GrFvf, SizesAndOffsetsFollowTheBitOrder) {
    struct Case {
        uint32_t fvf, size;
    };
    // Each size is the sum of the fields whose bits are set. 0x305 is position 12, normal 12 and
    // two coordinate sets of 8, which makes 40. 0x80 adds no bytes, and 0x141 is 12 for position,
    // 12 for the packed frame and 8 for one set.
    const Case kCases[] = {{0x1, 12},   {0x3, 16},   {0x5, 24},   {0xF, 32},   {0x30, 24},  {0x70, 36},
                           {0x80, 0},   {0x101, 20}, {0x305, 40}, {0xF41, 56}, {0xFF00, 64}, {0x141, 32}};
    for (const Case& c : kCases)
        EXPECT_EQ(GrFvfGetVertexSize(c.fvf), c.size) << std::hex << c.fvf;
    EXPECT_EQ(GrFvfOffset(0x3D, GR_FVF_DIFFUSE), 24u);  // position, normal, then colour
    EXPECT_EQ(GrFvfOffset(0x3D, GR_FVF_TANGENT), 28u);  // the colour comes before the tangent
    // Position and normal take 24 bytes and sets 0 and 1 take 16, so set 2 starts at 40.
    EXPECT_EQ(GrFvfOffset(0x705, GR_FVF_TEXCOORD0 << 2), 40u);
    EXPECT_EQ(GR_FVF_TEXCOORD_COUNT(0x705), 3u);
    EXPECT_EQ(GR_FVF_TEXCOORD_COUNT(0x5), 0u);
    EXPECT_EQ(GR_FVF_TEXCOORDS(8), 0xFF00u);
}

TEST(GrFvf, BuildGivesTheSimpleFormats) {
    uint32_t fvf, size;
    // The first argument asks for a normal and the second is the number of coordinate sets. A
    // third argument of 1 adds no group field, while 4 does: 0x103 is position 12, group 4 and one
    // set of 8, which makes 24.
    GrFvfBuild(true, 2, 1, &fvf, &size);
    EXPECT_EQ(fvf, 0x305u);
    EXPECT_EQ(size, 40u);
    GrFvfBuild(false, 1, 4, &fvf, &size);
    EXPECT_EQ(fvf, 0x103u);
    EXPECT_EQ(size, 24u);
}

TEST(GrFvf, PackedUnitVectorsMapMinusOneZeroAndOne) {
    // Each component becomes one byte, with -1 as 0x00, 0 as 0x80 and 1 as 0xFF. x is in the
    // highest of the three bytes and z in the lowest.
    EXPECT_EQ(GrFvfPackUnitVector(0, 0, 1), 0x8080FFu);
    EXPECT_EQ(GrFvfPackUnitVector(1, 0, 0), 0xFF8080u);
    EXPECT_EQ(GrFvfPackUnitVector(0, 1, 0), 0x80FF80u);
    EXPECT_EQ(GrFvfPackUnitVector(-1, -1, -1), 0u);
}

TEST(GrFvf, GeneralConversionCopiesZeroesAndPacks) {
    // Position, normal, tangent, bitangent (0x35) into position, frame, colour-free 0x4D.
    const float source[12] = {1, 2, 3, 0, 0, 1, 1, 0, 0, 0, 1, 0};
    uint8_t out[40];
    // The fill is non-zero, so the zero colour expected below must have been written by the
    // converter.
    memset(out, 0xCD, sizeof out);
    ASSERT_TRUE(ConvertFvfGeneral(out, 0, 0x4D, source, 0x35, 1, nullptr, 0, false));
    float position[3], normal[3];
    uint32_t color, frame[3];
    memcpy(position, out, 12);
    memcpy(normal, out + 12, 12);
    memcpy(&color, out + 24, 4);
    memcpy(frame, out + 28, 12);
    EXPECT_EQ(position[2], 3.0f);
    EXPECT_EQ(normal[2], 1.0f);
    EXPECT_EQ(color, 0u);
    // The frame holds the packed normal, then tangent, then bitangent, which here are the z, x and
    // y axes.
    EXPECT_EQ(frame[0], 0x8080FFu);
    EXPECT_EQ(frame[1], 0xFF8080u);
    EXPECT_EQ(frame[2], 0x80FF80u);
    // Without all three vectors the frame is zero; a missing normal is zero.
    const float positionOnly[3] = {4, 5, 6};
    // out still holds the first conversion's normal and frame, so zeros in bytes 12 to 35 show
    // that absent fields are written and not skipped.
    ASSERT_TRUE(ConvertFvf(out, 0, 0x45, positionOnly, 0x1, 1, nullptr, 0, false));
    for (int i = 12; i < 36; ++i)
        EXPECT_EQ(out[i], 0) << i;
}

TEST(GrFvf, EqualFormatsAreAByteCopyAndCountZeroWritesNothing) {
    const uint8_t source[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t out[8] = {};
    // Bit 0x80 takes no room, so this format is a single 8-byte coordinate set.
    ASSERT_TRUE(ConvertFvf(out, 0, 0x80 | 0x100, source, 0x80 | 0x100, 1, nullptr, 0, false));
    EXPECT_EQ(memcmp(out, source, 8), 0);
    uint8_t untouched[24];
    memset(untouched, 0xAB, sizeof untouched);
    ASSERT_TRUE(ConvertFvf(untouched, 0, 0x5, source, 0x1, 0, nullptr, 0, false));
    EXPECT_EQ(untouched[0], 0xAB);
}

TEST(GrFvf, GroupsTheDestinationLacksForceSkinning) {
    // Vertex in group 3, converted without transform to a format without groups.
    uint8_t source[16];
    const float p[3] = {1, 0, 0};
    const uint32_t group = 3;
    memcpy(source, p, 12);
    memcpy(source + 12, &group, 4);
    std::vector<GrMatrix> matrices(4);
    for (GrMatrix& m : matrices)
        m = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}, 0};
    matrices[3].m[1][3] = 7;
    float out[3];
    // No transform is asked for, yet the destination has no place for the group, so the vertex
    // must be placed now. Matrix 3 moves y by 7 and takes (1, 0, 0) to (1, 7, 0).
    ASSERT_TRUE(GrFvfConvertBasic(out, 0x1, source, 0x3, 1, matrices.data(), 4));
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], 7.0f);
    // A source without groups uses matrix 0 for every vertex.
    matrices[0].m[2][3] = 5;
    // Source and destination formats are equal here, but a transform is requested, so a plain byte
    // copy would be wrong: z must become 5.
    ASSERT_TRUE(GrFvfConvert(out, 0x1, p, 0x1, 1, matrices.data(), 4));
    EXPECT_EQ(out[2], 5.0f);
    // Transforming while keeping the group would let a later pass apply the matrix a second time,
    // so the converter asserts against it.
    EXPECT_DEATH(ConvertFvf(out, 0, 0x3, source, 0x3, 1, matrices.data(), 4, true),
                 "!transform \\|\\| !\\(destFvf & GR_FVF_GROUP\\)");
}

TEST(GrFvf, AGroupPastTheMatricesIsAnErrorNotARead) {
    std::mt19937 rng(7);
    // Fast path 0x5 <- 0x7 and a general conversion (0x9 <- 0xB) alike.
    for (const auto& [dest, source] : {std::pair{0x5u, 0x7u}, std::pair{0x9u, 0xBu}}) {
        std::vector<uint8_t> vertices = RandomVertices(rng, source, 3, 2);
        const uint32_t bad = 200;
        // One vertex size plus the field offset addresses the group of vertex 1. Its neighbours
        // keep groups below 2, which the two matrices cover.
        memcpy(&vertices[GrFvfGetVertexSize(source) + GrFvfOffset(source, GR_FVF_GROUP)], &bad, 4);
        const std::vector<GrMatrix> matrices = RandomMatrices(rng, 2);
        std::vector<uint8_t> out(GrFvfGetVertexSize(dest) * 3, 0xCD);
        // The result reports the failure, but the conversion does not stop at the bad vertex:
        // vertex 1 becomes zeros and vertex 2 is still converted.
        EXPECT_FALSE(ConvertFvf(out.data(), 0, dest, vertices.data(), source, 3, matrices.data(), 2, true));
        const uint32_t size = GrFvfGetVertexSize(dest);
        for (uint32_t i = size; i < 2 * size; ++i)
            EXPECT_EQ(out[i], 0) << "vertex 1 is zero";
        EXPECT_NE(out[0], 0xCD) << "vertex 0 is converted";
        EXPECT_NE(out[2 * size], 0xCD) << "vertex 2 is converted";
        // No matrices at all: every grouped vertex is refused.
        EXPECT_FALSE(ConvertFvf(out.data(), 0, dest, vertices.data(), source, 3, nullptr, 0, false));
    }
}

TEST(GrFvf, EveryFastPathEqualsTheGeneralConverter) {
    // The loop visits just the registered paths, so one that failed to register would go unnoticed
    // without this count. Adding or removing a path means changing the number.
    ASSERT_EQ(GrFvfFastPathCount(), 44u);
    std::mt19937 rng(42);
    for (uint32_t i = 0; i < GrFvfFastPathCount(); ++i) {
        const GrFvfFastPathKey key = GrFvfFastPathGet(i);
        EXPECT_TRUE(GrFvfHasFastPath(key.destFvf, key.sourceFvf, key.transform));
        for (uint32_t matrixCount = 1; matrixCount <= 4; ++matrixCount) {
            const uint32_t count = 37;
            // Groups are drawn below matrixCount, so each conversion must succeed at all four
            // matrix counts.
            const std::vector<uint8_t> source = RandomVertices(rng, key.sourceFvf, count, matrixCount);
            const std::vector<GrMatrix> matrices = RandomMatrices(rng, matrixCount);
            const uint32_t size = GrFvfGetVertexSize(key.destFvf);
            // Written from vertex 2, to check the start index too.
            std::vector<uint8_t> fast(size_t(size) * (count + 2), 0xEE), general(fast);
            ASSERT_TRUE(ConvertFvf(fast.data(), 2, key.destFvf, source.data(), key.sourceFvf, count,
                                   matrices.data(), matrixCount, key.transform));
            ASSERT_TRUE(ConvertFvfGeneral(general.data(), 2, key.destFvf, source.data(), key.sourceFvf, count,
                                          matrices.data(), matrixCount, key.transform));
            // Floats may differ in the last place from another order of
            // rounding; everything else must be identical.
            for (size_t b = 0; b < fast.size(); b += 4) {
                uint32_t x, y;
                memcpy(&x, &fast[b], 4);
                memcpy(&y, &general[b], 4);
                // Bits are compared before floats because a random colour can have the bit pattern
                // of a NaN, which would fail the tolerance check even when both sides are
                // identical.
                if (x == y)
                    continue;
                float fx, fy;
                memcpy(&fx, &x, 4);
                memcpy(&fy, &y, 4);
                ASSERT_NEAR(fx, fy, 1e-5f) << "path " << i + 1 << " byte " << b;
            }
        }
    }
}

TEST(GrFvf, SkinningAgreesWithGlm) {
    std::mt19937 rng(3);
    const uint32_t count = 200, matrixCount = 4;
    // 0x107 is position at 0, group at 12, normal at 16 and one coordinate set at 28, 36 bytes in
    // all. Without the group the output is 32 bytes, or eight floats.
    const std::vector<uint8_t> source = RandomVertices(rng, 0x107, count, matrixCount);
    const std::vector<GrMatrix> matrices = RandomMatrices(rng, matrixCount);
    std::vector<uint8_t> out(GrFvfGetVertexSize(0x105) * count);
    ASSERT_TRUE(ConvertFvf(out.data(), 0, 0x105, source.data(), 0x107, count, matrices.data(), matrixCount, true));
    for (uint32_t v = 0; v < count; ++v) {
        const uint8_t* s = &source[v * 36];
        glm::vec3 p, n;
        uint32_t group;
        memcpy(&p, s, 12);
        memcpy(&group, s + 12, 4);
        memcpy(&n, s + 16, 12);
        const GrMatrix& m = matrices[group & 0xFF];
        glm::mat4 g(1.0f);  // column-major: g[column][row]
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                g[c][r] = m.m[r][c];
        const glm::vec3 wantP = glm::vec3(g * glm::vec4(p, 1.0f));
        // The normal goes through the upper 3x3 alone, with no translation, inverse transpose or
        // renormalising. The converter is held to that even though these matrices scale unevenly.
        const glm::vec3 wantN = glm::mat3(g) * n;
        float got[8];
        memcpy(got, &out[v * 32], 32);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(got[k], wantP[k], 1e-5f);
            EXPECT_NEAR(got[3 + k], wantN[k], 1e-5f);
        }
        float uv[2];
        memcpy(uv, s + 28, 8);
        EXPECT_EQ(got[6], uv[0]);
        EXPECT_EQ(got[7], uv[1]);
    }
}

TEST(GrFvf, TextureCoordinateTransforms) {
    // Format 0x301: position, set 0, set 1; set 1 is transformed.
    float v[7] = {0, 0, 0, 1, 2, 3, 4};
    GrMatrix identity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}, 0};
    // The arguments after the format are the set and the vertex count. Set 1 lies in v[5] and
    // v[6], after three position floats and set 0.
    GrFvfTransformTexCoords(v, 0, 0x301, 1, 1, identity);
    EXPECT_EQ(v[5], 3.0f);
    GrMatrix scale = {{{2, 9, 0, 1}, {9, 3, 0, 1}, {0, 0, 1, 0}}, GR_MATRIX_SCALE};
    // With just the scale flag, u is 2*3+1 = 7 and v is 3*4+1 = 13. Translation comes from the
    // last column; using the 9s would give other values.
    GrFvfTransformTexCoords(v, 0, 0x301, 1, 1, scale);  // ignores the off-diagonal terms
    EXPECT_EQ(v[5], 7.0f);
    EXPECT_EQ(v[6], 13.0f);
    EXPECT_EQ(v[3], 1.0f);
    GrMatrix rotate = {{{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}}, GR_MATRIX_ROTATION};
    // With the rotation flag the off-diagonal terms count: (1, 2) becomes (0*1-1*2, 1*1+0*2) =
    // (-2, 1).
    GrFvfTransformTexCoords(v, 0, 0x301, 0, 1, rotate);
    EXPECT_EQ(v[3], -2.0f);
    EXPECT_EQ(v[4], 1.0f);
    EXPECT_DEATH(GrFvfTransformTexCoords(v, 0, 0x301, 2, 1, rotate), "texCoord < GR_FVF_TEXCOORD_COUNT");
}

TEST(GrFvf, DepthsUseThePlaneOfTheGroup) {
    const float planes[2][4] = {{0, 0, 1, 0}, {0, 0, 2, 1}};
    uint8_t vertices[32];
    const float p[3] = {5, 5, 3};
    for (uint32_t group : {0u, 1u}) {
        memcpy(vertices + group * 16, p, 12);
        memcpy(vertices + group * 16 + 12, &group, 4);
    }
    float depths[2];
    // A depth is the plane's dot product with the position plus its fourth term. Group 0 gives
    // 3*1+0 = 3 and group 1 gives 3*2+1 = 7.
    ASSERT_TRUE(GrFvfComputeDepths(depths, vertices, 0x3, 2, planes, 2));
    EXPECT_EQ(depths[0], 3.0f);
    EXPECT_EQ(depths[1], 7.0f);
    // With one plane, group 1 has none. Its depth is set to 0, not left at the earlier 7, and the
    // call reports failure.
    EXPECT_FALSE(GrFvfComputeDepths(depths, vertices, 0x3, 2, planes, 1));
    EXPECT_EQ(depths[1], 0.0f);
}

}  // namespace
