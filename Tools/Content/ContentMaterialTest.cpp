// The material source: what it may say, what it may not, and the files the
// kit writes from it as the client's reader sees them.
#include "Tools/Content/ContentMaterial.h"

#include "Engine/Gr/GrMatBinary.h"
#include "Engine/Gr/GrTexOp.h"

#include <gtest/gtest.h>

namespace {

// The parser wants this line before any material. The test below puts a comment and a blank line
// in front of it, and both are skipped.
const std::string kHeader = "id,name,sort,layers\n";

// Follows two materials from source text through ContentMakeMaterial to the engine's own reader:
// an opaque one with two layers, then a translucent one with a single layer.
TEST(ContentMaterialTest, LayersGiveTheDescriptionTheClientChecks) {
    std::vector<ContentMaterial> materials;
    std::string error;
    // One line ends in CR LF and the other in LF, and both must parse. A "-" or a missing slot
    // field means no transform.
    ASSERT_TRUE(ContentParseMaterialSource(
        "# a comment\n\n" + kHeader + "0x100200,lit,2,load:checker:1:-:vertex_color blend:glow:0:2:alpha_tested\r\n"
                                      "0x100201,halo,11,blend:glow:0\n",
        &materials, &error))
        << error;
    ASSERT_EQ(materials.size(), 2u);
    const ContentMaterial& lit = materials[0];
    EXPECT_EQ(lit.fileId, 0x100200u);
    // These are the kit's indices of checker and glow. A layer's texIndex counts within this list
    // instead, so glow is 1 there because it is named second.
    EXPECT_EQ(lit.textures, (std::vector<unsigned>{0, 1}));
    ASSERT_EQ(lit.layers.size(), 2u);
    EXPECT_EQ(lit.layers[1].op, uint32_t(GR_TEXOP_BLEND));
    EXPECT_EQ(lit.layers[1].texIndex, 1u);
    EXPECT_EQ(lit.layers[1].slot, 2);
    EXPECT_EQ(lit.layers[1].flags, uint32_t(GR_TEXFLAG_ALPHA_TESTED));
    // The one word vertex_color sets two flags.
    EXPECT_EQ(lit.layers[0].flags, uint32_t(GR_TEXFLAG_MODULATE_ARG | GR_TEXFLAG_ARG_COLOR_VERTEX));

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ContentMakeMaterial(lit, &bytes, &error)) << error;
    EXPECT_EQ(GrMatBinaryCheck(bytes.data(), bytes.size()), nullptr);
    // Two textures, two coordinate arrays, three transforms: fewer transforms
    // than that make it invalid, the right counts draw it in its group.
    GrMatBinaryResolution r;
    // Slot 2 is the highest the layers use, so a list of two transforms is one short and a list of
    // three is just enough.
    GrMatBinaryResolve(bytes.data(), bytes.size(), nullptr, 2, 0, 2, 0, &r);
    EXPECT_FALSE(r.valid);
    GrMatBinaryResolve(bytes.data(), bytes.size(), nullptr, 2, 0, 3, 0, &r);
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.sortGroup, 2u);
    EXPECT_EQ(r.texArrayRange, 2u);
    EXPECT_EQ(r.textureMasks[0], 0x3u);
    EXPECT_TRUE(r.shaderFlags & 0x80000) << "vertex colour";
    EXPECT_FALSE(r.shaderFlags & 0x4000000) << "opaque: the bottom layer loads";

    ASSERT_TRUE(ContentMakeMaterial(materials[1], &bytes, &error)) << error;
    // The halo layer names no slot, so it resolves with no transforms at all.
    GrMatBinaryResolve(bytes.data(), bytes.size(), nullptr, 1, 0, 0, 0, &r);
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.sortGroup, 11u);
    EXPECT_TRUE(r.shaderFlags & 0x4000000) << "translucent";
    EXPECT_TRUE(r.shaderFlags & 0x400000) << "blends with neither add nor modulate";
    // The first buffer still held the other material when halo was written into it. Equal bytes
    // show that the writer replaces old contents and gives the same file each time.
    std::vector<uint8_t> again;
    ASSERT_TRUE(ContentMakeMaterial(materials[1], &again, &error));
    EXPECT_EQ(again, bytes);
}

TEST(ContentMaterialTest, WhatTheSourceMayNotSay) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"0x1,a,2,load:checker:0\n", "line 1: expected the header"},
        {"id,name,sort,layers\n0x1,a,2\n", "line 2: expected 4 fields"},
        {"id,name,sort,layers\nzz,a,2,load:checker:0\n", "is not a hexadecimal number"},
        {"id,name,sort,layers\n0x1,,2,load:checker:0\n", "has no name"},
        {"id,name,sort,layers\n0x1,a,8,load:checker:0\n", "sort group \"8\""},
        {"id,name,sort,layers\n0x1,a,2,\n", "has no layers"},
        {"id,name,sort,layers\n0x1,a,2,mix:checker:0\n", "unknown operation \"mix\""},
        {"id,name,sort,layers\n0x1,a,2,load:stone:0\n", "no generated texture is called \"stone\""},
        {"id,name,sort,layers\n0x1,a,2,load:checker:8\n", "coordinate array \"8\""},
        {"id,name,sort,layers\n0x1,a,2,load:checker:0:x\n", "transform slot \"x\""},
        {"id,name,sort,layers\n0x1,a,2,load:checker:0:-:shiny\n", "unknown layer option \"shiny\""},
        {"id,name,sort,layers\n0x1,a,2,load:checker\n", "is not op:texture:array"},
        {"id,name,sort,layers\n0x1,a,2,add:glow:0 load:checker:0\n", "only the bottom layer may load"},
        {"id,name,sort,layers\n0x1,a,2,load:checker:0\n0x1,b,2,load:glow:0\n", "line 3: file id 1 is used twice"},
        {"# only comments\n", "no header line"},
    };
    for (const Case& c : cases) {
        std::vector<ContentMaterial> materials;
        std::string error;
        EXPECT_FALSE(ContentParseMaterialSource(c.text, &materials, &error)) << c.text;
        // The expected text is only a part of the message, so wording around it may change freely.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
    // Parsed, but not drawable as the source says.
    const Case unmakeable[] = {
        {"id,name,sort,layers\n0x1,a,11,load:checker:0\n", "an opaque material cannot be drawn in sort group 11"},
        {"id,name,sort,layers\n0x1,a,2,blend:glow:0\n", "a translucent material cannot be drawn in sort group 2"},
    };
    // Each layer is valid by itself, so parsing succeeds. The clash between translucency and sort
    // group shows only when ContentMakeMaterial looks at the material as a whole: a bottom load
    // makes it opaque, a bottom blend translucent.
    for (const Case& c : unmakeable) {
        std::vector<ContentMaterial> materials;
        std::string error;
        ASSERT_TRUE(ContentParseMaterialSource(c.text, &materials, &error)) << error;
        std::vector<uint8_t> bytes;
        EXPECT_FALSE(ContentMakeMaterial(materials[0], &bytes, &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
}

}  // namespace
