// Material objects: interning, dropped layers, the sort-group corrections,
// readiness, the collage's device ids after copy on write, and the stage
// records and fallback pass a back-end receives.
#include "Engine/Gr/GrMaterial.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrMaterialFlags.h"
#include "Engine/Gr/GrMaterialObjects.h"
#include "Engine/Gr/GrTextureData.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/Img/ImgCalc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

HGrTexture Texture(uint32_t color, uint32_t flags = 0) {
    ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_A8R8G8B8, {8, 8}, 1, nullptr);
    std::fill_n(reinterpret_cast<uint32_t*>(bits[0]), 64, color);
    HGrTexture texture = GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, {8, 8}, 1, flags);
    ImgMemFree(bits);
    return texture;
}

struct DrawInfo {
    uint32_t shaderId, shaderFlags, collageId, materialFlags, sortGroup;
};
DrawInfo InfoOf(HGrMaterial material) {
    DrawInfo d;
    GrMaterialGetDrawInfo(GrMaterialLookup(material), &d.shaderId, &d.shaderFlags, &d.collageId,
                          &d.materialFlags, &d.sortGroup);
    return d;
}

class GrMaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_log = LogQueueCreate(0);
        m_textures = {Texture(0xFF0000FF), Texture(0xFF00FF00), Texture(0x80FF0000)};
    }
    void TearDown() override {
        for (HGrTexture t : m_textures)
            GrTextureClose(t);
        LogQueueDestroy(m_log);
        EXPECT_EQ(GrMaterialGetCount(), 0u);
        EXPECT_EQ(GrMaterialGetShaderCount(), 0u);
        EXPECT_EQ(GrMaterialGetCollageCount(), 0u);
    }
    HGrMaterial Layered(std::vector<uint32_t> ops, uint32_t flags, uint32_t sortOrder,
                        std::vector<uint32_t> texFlags = {}) {
        if (texFlags.empty())
            texFlags.assign(ops.size(), 0);
        return GrMaterialCreate(uint32_t(ops.size()), m_textures.data(), ops.data(), texFlags.data(), nullptr,
                                nullptr, flags, sortOrder);
    }
    LogQueue* m_log = nullptr;
    std::vector<HGrTexture> m_textures;
};

TEST_F(GrMaterialTest, ALoadAboveTheBottomDropsTheLayersBeneathIt) {
    HGrMaterial material = Layered({GR_TEXOP_ADD, GR_TEXOP_LOAD, GR_TEXOP_MODULATE}, 0, GR_SORT_DEFAULT);
    CGrMaterial* object = GrMaterialLookup(material);
    ASSERT_EQ(object->m_collage->m_textures.size(), 2u);
    EXPECT_EQ(object->m_collage->m_textures[0], GrTextureLookup(m_textures[1]));
    EXPECT_EQ(object->m_collage->m_textures[1], GrTextureLookup(m_textures[2]));
    EXPECT_EQ(InfoOf(material).sortGroup, 2u);  // opaque: it starts with a load
    GrMaterialClose(material);
}

TEST_F(GrMaterialTest, EqualRequestsShareOneMaterial) {
    HGrMaterial a = Layered({GR_TEXOP_LOAD, GR_TEXOP_MODULATE}, 0, 2);
    HGrMaterial b = Layered({GR_TEXOP_LOAD, GR_TEXOP_MODULATE}, 0, 2);
    HGrMaterial other = Layered({GR_TEXOP_LOAD, GR_TEXOP_MODULATE}, 0, 3);
    EXPECT_NE(a, b);
    EXPECT_EQ(GrMaterialLookup(a), GrMaterialLookup(b));
    EXPECT_NE(GrMaterialLookup(a), GrMaterialLookup(other));
    EXPECT_EQ(InfoOf(a).shaderId, InfoOf(other).shaderId);
    EXPECT_EQ(InfoOf(a).collageId, InfoOf(other).collageId);
    EXPECT_EQ(GrMaterialGetCount(), 2u);
    EXPECT_EQ(GrMaterialGetShaderCount(), 1u);
    for (HGrMaterial m : {a, b, other})
        GrMaterialClose(m);
}

TEST_F(GrMaterialTest, SortGroupRules) {
    struct Case {
        std::vector<uint32_t> ops;
        uint32_t flags;
        uint32_t requested;
        uint32_t group;
        const char* warning;
    };
    const Case kCases[] = {
        {{GR_TEXOP_BLEND}, 0, 2, 11, "Sort order 2 not valid for translucent material"},
        {{GR_TEXOP_LOAD}, 0, 5, 2, "Sort order 5 not valid for opaque material"},
        {{GR_TEXOP_BLEND}, 0, GR_SORT_DEFAULT, 11, nullptr},
        {{GR_TEXOP_BLEND}, 0, 7, 7, nullptr},
        {{GR_TEXOP_LOAD}, 0, 13, 13, nullptr},
        {{GR_TEXOP_LOAD}, 0x100000, GR_SORT_DEFAULT, 12, nullptr},
        {{GR_TEXOP_LOAD}, 0x200000, GR_SORT_DEFAULT, 13, nullptr},
        {{GR_TEXOP_BLEND}, 0x400000, GR_SORT_DEFAULT, 14, nullptr},
        {{GR_TEXOP_LOAD_CUTOUT}, 0, GR_SORT_DEFAULT, 2, nullptr},
    };
    for (const Case& c : kCases) {
        HGrMaterial material = Layered(c.ops, c.flags, c.requested);
        EXPECT_EQ(InfoOf(material).sortGroup, c.group) << c.requested;
        if (c.warning)
            EXPECT_THAT(TestLogTake(m_log), ElementsAre(c.warning));
        else
            EXPECT_TRUE(TestLogTake(m_log).empty()) << c.requested;
        GrMaterialClose(material);
    }
}

TEST_F(GrMaterialTest, ShaderFlagsCarryTheMaterialsAndTheLayers) {
    HGrMaterial twoSided = Layered({GR_TEXOP_LOAD}, 0x80 | 0x1, 1);
    EXPECT_EQ(InfoOf(twoSided).shaderFlags & 0x201E, 0x2000u | 0x10u | 0x2u);
    HGrMaterial blended = Layered({GR_TEXOP_BLEND}, 0, GR_SORT_DEFAULT);
    EXPECT_TRUE(InfoOf(blended).shaderFlags & GR_SHADER_TRANSLUCENT);
    EXPECT_TRUE(InfoOf(blended).shaderFlags & GR_SHADER_MIXED_BLEND);  // one pass blending with 7
    EXPECT_EQ(InfoOf(blended).shaderFlags & 0x1C, uint32_t(GR_SHADER_CULL_NORMAL));
    // Bits 0x20000 - 0x80000 stay only on materials whose passes mix blends.
    HGrMaterial opaque = Layered({GR_TEXOP_LOAD}, 0x20000, 2);
    EXPECT_EQ(InfoOf(opaque).materialFlags, 0u);
    HGrMaterial kept = Layered({GR_TEXOP_BLEND}, 0x20000, 11);
    EXPECT_EQ(InfoOf(kept).materialFlags, 0x20000u);
    for (HGrMaterial m : {twoSided, blended, opaque, kept})
        GrMaterialClose(m);
}

TEST_F(GrMaterialTest, StagesForTheBackEndAndTheFallbackPass) {
    const uint32_t bufferOp[1] = {GR_TEXOP_LOAD};
    const uint32_t stageCount[1] = {3};
    const uint32_t args[3] = {0x1, 0x1, 0x1};
    const HGrTexture textures[3] = {m_textures[0], nullptr, m_textures[1]};
    const uint32_t colorOps[3] = {GR_TEXOP_LOAD, GR_TEXOP_MODULATE, GR_TEXOP_ADD};
    const uint32_t alphaOps[3] = {GR_TEXOP_KEEP, GR_TEXOP_KEEP, GR_TEXOP_KEEP};
    HGrMaterial material = GrMaterialCreatePasses(1, bufferOp, stageCount, 3, args, textures, colorOps,
                                                  alphaOps, nullptr, nullptr, nullptr, 0, GR_SORT_DEFAULT);
    const DrawInfo info = InfoOf(material);
    const uint32_t* ids = nullptr;
    ASSERT_EQ(GrMaterialDdiGetTextures(info.collageId, &ids), 2u);
    EXPECT_EQ(ids[0], GrTextureGetId(m_textures[0]));
    EXPECT_EQ(ids[1], GrTextureGetId(m_textures[1]));

    uint32_t capacity[1] = {8};
    uint32_t entries[8][9];
    uint32_t flags = 0, mask = 0;
    bool last = false;
    ASSERT_TRUE(GrMaterialDdiGetStages(info.shaderId, 0, capacity, entries, &flags, &mask, &last));
    EXPECT_EQ(capacity[0], 4u);
    EXPECT_TRUE(last);
    EXPECT_EQ(flags, info.shaderFlags);
    EXPECT_EQ(int32_t(entries[0][4]), 0);   // texLayer
    EXPECT_EQ(int32_t(entries[1][4]), -1);  // a stage without texture
    EXPECT_EQ(int32_t(entries[2][4]), 1);
    EXPECT_EQ(entries[3][2], uint32_t(GR_TEXOPS));  // the terminator

    // Two records fit no three-stage pass: vertex colour, opaque.
    capacity[0] = 3;
    EXPECT_FALSE(GrMaterialDdiGetStages(info.shaderId, 0, capacity, entries, &flags, &mask, &last));
    EXPECT_EQ(capacity[0], 2u);
    EXPECT_THAT(std::vector<uint32_t>(entries[0], entries[0] + 9),
                ElementsAre(0x10u, 0u, 16u, 0u, ~0u, ~0u, ~0u, ~0u, ~0u));
    EXPECT_THAT(std::vector<uint32_t>(entries[1], entries[1] + 9),
                ElementsAre(0u, 0u, 24u, 0u, ~0u, ~0u, ~0u, ~0u, ~0u));
    GrMaterialClose(material);
}

TEST_F(GrMaterialTest, CollageFollowsATextureThatGotItsOwnData) {
    HGrTexture open = Texture(0xFF000000, GR_TEXTURE_ENABLE_MODIFICATION);
    HGrTexture sharer = GrTextureClone(open);
    const uint32_t ops[1] = {GR_TEXOP_LOAD};
    HGrMaterial material = GrMaterialCreate(1, &sharer, ops, nullptr, nullptr, nullptr, 0, GR_SORT_DEFAULT);
    const uint32_t collageId = InfoOf(material).collageId;
    const uint32_t* ids = nullptr;
    GrMaterialDdiGetTextures(collageId, &ids);
    EXPECT_EQ(ids[0], GrTextureGetId(open));
    GrTextureAdjustColors(sharer, 0.5f, 1.0f, 0.0f, 1.0f, 1.0f);  // copy on write
    GrMaterialDdiGetTextures(collageId, &ids);
    EXPECT_EQ(ids[0], GrTextureGetId(sharer));
    EXPECT_NE(ids[0], GrTextureGetId(open));
    GrMaterialClose(material);
    GrTextureClose(open);
    GrTextureClose(sharer);
    GrTextureBeginFrame();
}

TEST_F(GrMaterialTest, WaitingForTexturesUntilEveryOneIsReady) {
    HGrTexture pending = GrTextureCreateBlank(GR_FORMAT_A8R8G8B8, {8, 8}, 0, 0);
    const uint32_t ops[2] = {GR_TEXOP_LOAD, GR_TEXOP_MODULATE};
    const HGrTexture textures[2] = {m_textures[0], pending};
    HGrMaterial waits = GrMaterialCreate(2, textures, ops, nullptr, nullptr, nullptr,
                                         GR_MATERIAL_WAIT_FOR_TEXTURES, GR_SORT_DEFAULT);
    HGrMaterial plain = GrMaterialCreate(2, textures, ops, nullptr, nullptr, nullptr, 0, GR_SORT_DEFAULT);
    EXPECT_TRUE(GrMaterialIsReady(plain));
    // A queued change keeps the blank texture unready.
    GrTextureSetModificationBudget(true);
    GrTextureBeginFrame();
    HGrTexture busy = Texture(0, GR_TEXTURE_ENABLE_MODIFICATION);
    for (int i = 0; i < 60; ++i)
        GrTextureAdjustColors(busy, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f);
    GrTextureAdjustColors(pending, 0.1f, 1.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FALSE(GrMaterialIsReady(waits));
    GrTextureBeginFrame();
    GrTextureUpdate();
    EXPECT_TRUE(GrMaterialIsReady(waits));
    for (HGrMaterial m : {waits, plain})
        GrMaterialClose(m);
    GrTextureClose(pending);
    GrTextureClose(busy);
}

TEST_F(GrMaterialTest, ArgumentErrorsAreProgrammingErrors) {
    const uint32_t ops[2] = {GR_TEXOP_LOAD, GR_TEXOP_KEEP};
    EXPECT_DEATH(GrMaterialCreate(2, m_textures.data(), ops, nullptr, nullptr, nullptr, 0, 0),
                 "GR_TEXOP_FIRST_EFFECT");
    EXPECT_DEATH(GrMaterialCreate(1, m_textures.data(), ops, nullptr, nullptr, nullptr, 0, GR_SORTS),
                 "sortOrder < GR_SORTS");
}

}  // namespace
