// Layered material preparation: covered layers, flag consistency and the
// ranges and flags a shader derives from its layers.
#include "Engine/Gr/GrMaterialLayers.h"

#include "Engine/Gr/GrMaterialFlags.h"
#include "Engine/Gr/GrTexOp.h"

#include <gtest/gtest.h>

namespace {

TEST(GrMaterialLayersTest, LoadsCoverTheLayersBeneath) {
    const uint32_t ops[] = {3, 0, 13};
    EXPECT_EQ(GrMaterialFirstVisibleLayer(3, ops), 1u);  // a two-layer material of the upper two
    const uint32_t noLoad[] = {0, 3, 7};
    EXPECT_EQ(GrMaterialFirstVisibleLayer(3, noLoad), 0u);
    const uint32_t twoLoads[] = {7, 0, 3, 0, 13};
    EXPECT_EQ(GrMaterialFirstVisibleLayer(5, twoLoads), 3u);
}

TEST(GrMaterialLayersTest, LayerFlagConsistency) {
    struct Case {
        uint32_t flags;
        bool valid;
    };
    const Case cases[] = {
        {0, true},
        {GR_TEXFLAG_ADD_ARG | GR_TEXFLAG_ARG_COLOR_VERTEX, true},
        {GR_TEXFLAG_TEXTURE_IDENTITY, false},
        {GR_TEXFLAG_ADD_ARG, false},
        {GR_TEXFLAG_ARG_ALPHA_CONSTANT, false},
        {GR_TEXFLAG_MODULATE_ARG | GR_TEXFLAG_ARG_COLOR_VERTEX | GR_TEXFLAG_ARG_COLOR_CONSTANT, false},
        {GR_TEXFLAG_DXTL | GR_TEXFLAG_ADD_ARG | GR_TEXFLAG_ARG_COLOR_VERTEX, false},
        {GR_TEXFLAG_DXTL, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GrMaterialLayerFlagsValid(c.flags), c.valid) << std::hex << c.flags;
}

TEST(GrMaterialLayersTest, RangesAndDerivedFlags) {
    const uint32_t ops[] = {GR_TEXOP_BLEND, GR_TEXOP_ADD, GR_TEXOP_MODULATE};
    uint32_t flags[] = {GR_TEXFLAG_ALPHA_TESTED | GR_TEXFLAG_TEXTURE_TRANSFORM,
                        GR_TEXFLAG_ALPHA_TESTED | GR_TEXFLAG_PROCEDURAL_3D,
                        GR_TEXFLAG_MODULATE_ARG | GR_TEXFLAG_ARG_COLOR_VERTEX | GR_TEXFLAG_PROCEDURAL_3D};
    int32_t arrays[] = {1, 3, -2};
    int32_t transforms[] = {4, 6, 2};
    GrLayeredShaderInfo info;
    ASSERT_TRUE(GrMaterialPrepareLayers(3, ops, flags, arrays, transforms, &info));
    EXPECT_EQ(info.texArrayRange, 4u);
    EXPECT_EQ(info.texTransformRange, 5u);
    EXPECT_EQ(transforms[1], -1);
    EXPECT_EQ(flags[0] & GR_TEXFLAG_ALPHA_TESTED, uint32_t(GR_TEXFLAG_ALPHA_TESTED));  // blend can cut
    EXPECT_EQ(flags[1] & GR_TEXFLAG_ALPHA_TESTED, 0u);                                // add cannot
    EXPECT_EQ(flags[1] & GR_TEXFLAG_PROCEDURAL_3D, 0u);
    EXPECT_EQ(flags[2] & (GR_TEXFLAG_PROCEDURAL | GR_TEXFLAG_PROCEDURAL_3D),
              uint32_t(GR_TEXFLAG_PROCEDURAL | GR_TEXFLAG_PROCEDURAL_3D));
    EXPECT_TRUE(info.translucent);
    EXPECT_EQ(info.shaderFlags, 0x80000u | 0x100000 | 0x8000000 | GR_SHADER_TRANSLUCENT);

    // A luminance-alpha layer with a constant-argument layer is refused.
    const uint32_t two[] = {0, 3};
    uint32_t mixed[] = {GR_TEXFLAG_DXTL, GR_TEXFLAG_ADD_ARG | GR_TEXFLAG_ARG_COLOR_CONSTANT};
    int32_t a2[] = {0, 0}, t2[] = {-1, -1};
    EXPECT_FALSE(GrMaterialPrepareLayers(2, two, mixed, a2, t2, &info));
}

}  // namespace
