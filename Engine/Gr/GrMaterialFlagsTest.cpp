// Material flag mapping, translucency and sort groups, as tables.
#include "Engine/Gr/GrMaterialFlags.h"

#include <gtest/gtest.h>

namespace {

// Each result is also tested against GR_SHADER_FLAGS_FROM_MATERIAL, so a new mapping whose shader
// bit is not in that mask fails here once it has a row.
TEST(GrMaterialFlagsTest, ShaderFlagsOfMaterialFlags) {
    struct Case {
        uint32_t material, sortGroup;
        bool binary;
        uint32_t shader;
    };
    // The rows with two inputs pin down precedence: 0x200080 keeps only the two-sided cull, and
    // 0x110000 loses 0x10000 to the stencil bit. The last row shows that a stored material ignores
    // both 0x2000000 and sort group 1.
    const Case cases[] = {
        {0, 2, false, GR_SHADER_CULL_NORMAL},
        {0x1, 2, false, 0x2 | GR_SHADER_CULL_NORMAL},
        {0x80, 2, false, GR_SHADER_CULL_NONE},
        {0x200000, 13, false, 0x1000000 | GR_SHADER_CULL_REVERSED},
        {0x200080, 13, false, 0x1000000 | GR_SHADER_CULL_NONE},
        {0x400, 2, false, 0x20000800 | GR_SHADER_CULL_NORMAL},
        {0x8000, 2, false, 0x20008000 | GR_SHADER_CULL_NORMAL},
        {0x10000, 2, false, 0x10000 | GR_SHADER_CULL_NORMAL},
        {0x110000, 12, false, 0x800000 | GR_SHADER_CULL_NORMAL},
        {0x2000000, 2, false, 0x80000000 | GR_SHADER_CULL_NORMAL},
        {0, 1, false, 0x2000 | GR_SHADER_CULL_NORMAL},
        {0x4000 | 0x20 | 0x40 | 0x8 | 0x10, 2, false, 0x1000 | 0x80 | 0x100 | 0x20 | 0x40 | GR_SHADER_CULL_NORMAL},
        // Stored materials map only their own bits and no cull bits but
        // two-sided.
        {0x1 | 0x20 | 0x40 | 0x4000, 2, true, 0x2 | 0x80 | 0x100 | 0x1000},
        {0x80, 2, true, GR_SHADER_CULL_NONE},
        {0x2000000, 1, true, 0},
    };
    for (const Case& c : cases) {
        const uint32_t flags = GrMaterialShaderFlags(c.material, c.sortGroup, c.binary);
        EXPECT_EQ(flags, c.shader) << std::hex << c.material;
        EXPECT_EQ(flags & ~GR_SHADER_FLAGS_FROM_MATERIAL, 0u) << std::hex << c.material;
    }
    // 0xE0001 holds the three conditional bits and one ordinary bit. Only the ordinary one
    // survives unless the shader has mixed blend or the material is binary.
    EXPECT_EQ(GrMaterialKeptFlags(0xE0001, 0, false), 0x1u);
    EXPECT_EQ(GrMaterialKeptFlags(0xE0001, GR_SHADER_MIXED_BLEND, false), 0xE0001u);
    EXPECT_EQ(GrMaterialKeptFlags(0xE0001, 0, true), 0xE0001u);
}

TEST(GrMaterialFlagsTest, LayeredTranslucency) {
    struct Case {
        std::vector<uint32_t> ops;
        std::vector<uint32_t> flags;
        bool translucent;
    };
    // In the row with ADD before an inverted cutout the last layer alone makes the shader opaque.
    // In the final row the first layer is alpha tested and the second is not, which is enough for
    // translucent.
    const Case cases[] = {
        {{GR_TEXOP_LOAD}, {0}, false},
        {{GR_TEXOP_BLEND}, {0}, true},
        {{GR_TEXOP_BLEND}, {GR_TEXFLAG_ALPHA_TESTED}, false},
        {{GR_TEXOP_LOAD_CUTOUT}, {0}, false},
        {{GR_TEXOP_ADD, GR_TEXOP_LOAD_CUTOUT_INV}, {0, 0}, false},
        {{GR_TEXOP_ADD, GR_TEXOP_MODULATE}, {GR_TEXFLAG_ALPHA_TESTED, 0}, true},
    };
    // The layer count comes from ops, so each row needs as many flags as operations.
    for (const Case& c : cases)
        EXPECT_EQ(GrMaterialLayersTranslucent(uint32_t(c.ops.size()), c.ops.data(), c.flags.data()), c.translucent)
            << c.ops[0];
}

// Builds a stage or, with GR_TEXOPS as alphaOp, the terminator of a pass; colorOp is then the
// blend of that pass. Only the two operations and the texture flags matter to the walk.
GrStage Stage(uint32_t colorOp, uint32_t alphaOp, uint32_t flags = 0) {
    return {0x1, colorOp, alphaOp, flags, 0, 0, -1, -1, -1};
}

TEST(GrMaterialFlagsTest, PassTranslucency) {
    struct Case {
        const char* what;
        std::vector<GrStage> records;
        bool translucent;
    };
    // In the row where the last stage with alpha decides, the third stage is alpha tested but its
    // alphaOp is 16, so it is passed over. The second, untested, stage counts and blend 7 makes
    // the list translucent.
    const Case cases[] = {
        {"load blend", {Stage(0, 16), Stage(0, GR_TEXOPS)}, false},
        {"blend", {Stage(0, 0), Stage(7, GR_TEXOPS)}, true},
        {"blend of an alpha-tested stage", {Stage(0, 0, GR_TEXFLAG_ALPHA_TESTED), Stage(7, GR_TEXOPS)}, false},
        {"the last stage with alpha decides",
         {Stage(0, 0, GR_TEXFLAG_ALPHA_TESTED), Stage(3, 0), Stage(3, 16, GR_TEXFLAG_ALPHA_TESTED),
          Stage(7, GR_TEXOPS)},
         true},
        {"cutouts change nothing", {Stage(0, 16), Stage(1, GR_TEXOPS), Stage(0, 16), Stage(18, GR_TEXOPS)}, false},
        {"an opaque pass ends the walk", {Stage(0, 16), Stage(0, GR_TEXOPS), Stage(0, 0), Stage(3, GR_TEXOPS)}, false},
        {"a later translucent pass", {Stage(0, 16), Stage(17, GR_TEXOPS), Stage(0, 0), Stage(3, GR_TEXOPS)}, true},
    };
    // The walk returns at the first pass that settles the answer, so a row's later passes matter
    // only if the earlier ones left it open, as blend 17 does.
    for (const Case& c : cases)
        EXPECT_EQ(GrMaterialPassesTranslucent(uint32_t(c.records.size()), c.records.data()), c.translucent) << c.what;
}

TEST(GrMaterialFlagsTest, SortGroups) {
    struct Case {
        uint32_t requested, material;
        bool translucent;
        uint32_t group;
    };
    // Requests at the limits of the rules: translucent 3 is moved to 11 but 4 is kept, and opaque
    // 5 and 11 fall back to 2 while 14 is kept. A request of 0 leaves the choice to the flags and
    // translucency.
    const Case cases[] = {
        {0, 0, false, 2},         {0, 0, true, 11},          {0, 0x100000, true, 12}, {0, 0x200000, false, 13},
        {0, 0x400000, false, 14}, {2, 0, true, 11},          {3, 0, true, 11},        {4, 0, true, 4},
        {16, 0, true, 16},        {5, 0, false, 2},          {1, 0, false, 1},        {14, 0, false, 14},
        {11, 0, false, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GrMaterialChooseSortGroup(c.requested, c.material, c.translucent), c.group)
            << c.requested << " " << c.translucent;
}

// GR_TEXOPS stands for no operation in these results, as for an operation without a reverse. The
// argument flags have a precedence: the add flag wins over GR_TEXFLAG_DXTL, which in turn wins
// over the modulate flag.
TEST(GrTexOpTest, Tables) {
    EXPECT_EQ(GrTexOpReverse(GR_TEXOP_LOAD_CUTOUT), 18u);
    EXPECT_EQ(GrTexOpReverse(GR_TEXOP_MODULATE_INV), uint32_t(GR_TEXOPS));
    EXPECT_FALSE(GrTexOpIsAlphaDependent(GR_TEXOP_LOAD));
    EXPECT_TRUE(GrTexOpIsAlphaDependent(GR_TEXOP_BLEND));
    EXPECT_TRUE(GrTexOpIsAlphaDependent(GR_TEXOP_BLEND_PREMULTIPLIED));
    EXPECT_FALSE(GrTexOpIsAlphaDependent(GR_TEXOP_ADD));
    EXPECT_EQ(GrTexOpArgument(GR_TEXFLAG_ADD_ARG | GR_TEXFLAG_DXTL), uint32_t(GR_TEXOP_ADD));
    EXPECT_EQ(GrTexOpArgument(GR_TEXFLAG_DXTL | GR_TEXFLAG_MODULATE_ARG), uint32_t(GR_TEXOP_BLEND));
    EXPECT_EQ(GrTexOpArgument(0), uint32_t(GR_TEXOPS));
}

}  // namespace
