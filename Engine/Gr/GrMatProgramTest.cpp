// Material programs: one object per program content, the first constant
// names kept, program materials' records, flags and texture indices, and
// the program data a back-end reads.
#include "Engine/Gr/GrMatProgram.h"

#include "Engine/Gr/GrMaterialFlags.h"
#include "Engine/Gr/GrMaterialObjects.h"
#include "Engine/Gr/GrTextureData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

// A minimal pixel program: the version token and the end token.
const uint32_t kPixelBytes[2] = {0xFFFF0200, 0x0000FFFF};
// One word longer than kPixelBytes but with the same first word, so it makes a second pixel
// program.
const uint32_t kOtherPixelBytes[3] = {0xFFFF0200, 0x00000000, 0x0000FFFF};
const uint32_t kVertexBytes[2] = {0xFFFE0200, 0x0000FFFF};

HGrTexture Texture() {
    ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_A8R8G8B8, {4, 4}, 1, nullptr);
    HGrTexture texture = GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, {4, 4}, 1, 0);
    ImgMemFree(bits);
    return texture;
}

// Copies the names into strings, so the result outlives the program; a count of 0 with a null
// array gives an empty vector.
std::vector<std::string> Names(uint32_t type, uint32_t id) {
    const char* const* names = nullptr;
    const uint32_t count = GrMaterialProgramGetConstants(type, id, &names);
    return std::vector<std::string>(names, names + count);
}

// Creates a and b from the same bytes and kind but with different names, and a third program that
// differs from them in kind only.
TEST(GrMatProgram, EqualProgramsAreOneObjectWithTheFirstNames) {
    const char* first[2] = {"g_color", "g_scale"};
    const char* second[1] = {"g_other"};
    HGrMaterialProgram a = GrMaterialProgramCreate(GR_MATERIAL_PROGRAM_PIXEL, 8, kPixelBytes, 2, first);
    HGrMaterialProgram b = GrMaterialProgramCreate(GR_MATERIAL_PROGRAM_PIXEL, 8, kPixelBytes, 1, second);
    HGrMaterialProgram vertex =
        GrMaterialProgramCreate(GR_MATERIAL_PROGRAM_VERTEX, 8, kPixelBytes, 0, nullptr);
    EXPECT_EQ(GrMaterialProgramGetId(a), GrMaterialProgramGetId(b));
    EXPECT_EQ(GrMaterialProgramGetCount(), 2u);  // the same bytes as another kind are another program
    // Asked through b, yet the names are those given with a: the second create found the program
    // and ignored g_other.
    EXPECT_THAT(Names(DDI_ID_PIXEL_PROGRAM, GrMaterialProgramGetId(b)), ElementsAre("g_color", "g_scale"));
    uint32_t bytes = 0;
    const void* data = GrMaterialDdiGetVertexProgram(GrMaterialProgramGetId(vertex), &bytes);
    EXPECT_EQ(bytes, 8u);
    EXPECT_EQ(0, memcmp(data, kPixelBytes, 8));
    EXPECT_TRUE(Names(DDI_ID_VERTEX_PROGRAM, GrMaterialProgramGetId(vertex)).empty());
    // Both a and b have to be closed before their one pixel program goes.
    for (HGrMaterialProgram p : {a, b, vertex})
        GrMaterialProgramClose(p);
    EXPECT_EQ(GrMaterialProgramGetCount(), 0u);
}

// Pass 0 draws two textures through a pixel and a vertex program, pass 1 one texture through a
// pixel program alone, so both ways of filling the vertex id are covered.
TEST(GrMatProgram, ProgramMaterialRecordsAndFlags) {
    HGrMaterialProgram pixel0 =
        GrMaterialProgramCreate(GR_MATERIAL_PROGRAM_PIXEL, 8, kPixelBytes, 0, nullptr);
    HGrMaterialProgram pixel1 =
        GrMaterialProgramCreate(GR_MATERIAL_PROGRAM_PIXEL, 12, kOtherPixelBytes, 0, nullptr);
    HGrMaterialProgram vertex =
        GrMaterialProgramCreate(GR_MATERIAL_PROGRAM_VERTEX, 8, kVertexBytes, 0, nullptr);
    const HGrTexture textures[3] = {Texture(), Texture(), Texture()};
    const HGrMaterialProgram pixels[2] = {pixel0, pixel1};
    const HGrMaterialProgram vertices[2] = {vertex, nullptr};
    const uint32_t counts[2] = {2, 1};
    const uint32_t blends[2] = {GR_TEXOP_BLEND, GR_TEXOP_ADD};
    HGrMaterial material = GrMaterialCreateProgram(2, pixels, vertices, counts, textures, nullptr, nullptr,
                                                   nullptr, blends, 0, GR_SORT_DEFAULT);
    CGrMaterial* object = GrMaterialLookup(material);
    uint32_t shaderId, shaderFlags, collageId, materialFlags, sortGroup;
    GrMaterialGetDrawInfo(object, &shaderId, &shaderFlags, &collageId, &materialFlags, &sortGroup);
    EXPECT_EQ(sortGroup, 11u);
    EXPECT_TRUE(shaderFlags & GR_SHADER_TRANSLUCENT);
    EXPECT_TRUE(shaderFlags & GR_SHADER_MIXED_BLEND);
    // Compares the whole mask, since a test for nonzero would pass with just one of the two bits
    // set.
    EXPECT_EQ(shaderFlags & 0x30000000u, 0x30000000u);

    // Going in, the room for each pass's records, at most the 8 rows of entries; coming back, the
    // number of records of the pass asked for.
    uint32_t capacity[2] = {8, 8};
    uint32_t entries[8][9];
    uint32_t flags, mask;
    bool last;
    ASSERT_TRUE(GrMaterialDdiGetStages(shaderId, 0, capacity, entries, &flags, &mask, &last));
    // Two texture records, then the record that names the programs.
    EXPECT_EQ(capacity[0], 3u);
    EXPECT_FALSE(last);
    // Word 4 counts textures across the whole material: 0 and 1 in pass 0, then 2 in pass 1.
    EXPECT_EQ(int32_t(entries[0][4]), 0);
    EXPECT_EQ(int32_t(entries[1][4]), 1);
    EXPECT_EQ(entries[2][1], uint32_t(GR_TEXOP_BLEND));
    EXPECT_EQ(entries[2][7], GrMaterialProgramGetId(pixel0));
    EXPECT_EQ(entries[2][8], GrMaterialProgramGetId(vertex));
    ASSERT_TRUE(GrMaterialDdiGetStages(shaderId, 1, capacity, entries, &flags, &mask, &last));
    EXPECT_EQ(capacity[1], 2u);
    EXPECT_TRUE(last);
    EXPECT_EQ(int32_t(entries[0][4]), 2);
    EXPECT_EQ(entries[1][7], GrMaterialProgramGetId(pixel1));
    EXPECT_EQ(int32_t(entries[1][8]), -1);
    // A pass the back-end cannot take gets the fallback.
    capacity[1] = 1;
    // Pass 1 has 2 records and the room is now 1, so the call must refuse.
    EXPECT_FALSE(GrMaterialDdiGetStages(shaderId, 1, capacity, entries, &flags, &mask, &last));

    // The material holds its programs after their handles close.
    for (HGrMaterialProgram p : {pixel0, pixel1, vertex})
        GrMaterialProgramClose(p);
    // With every program handle closed, the three programs live only by the shader's references,
    // which go when the material closes.
    EXPECT_EQ(GrMaterialProgramGetCount(), 3u);
    GrMaterialClose(material);
    EXPECT_EQ(GrMaterialProgramGetCount(), 0u);
    for (HGrTexture t : textures)
        GrTextureClose(t);
}

}  // namespace
