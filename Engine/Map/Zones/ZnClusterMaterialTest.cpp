// The ground-cover clusters' material choice on the recording back-end:
// which devices draw the two-texture material, a cluster that takes it once
// its terrain chunk's light texture arrives (and again when the terrain
// makes that texture anew), the light texture's origin the
// material reads, the merged vertex with the sway's inputs, and the sway
// constant advanced once a frame.
#include "Engine/Map/Zones/ZnApi.h"
#include "Engine/Map/Zones/ZnCluster.h"
#include "Engine/Map/Zones/ZnClusterMaterial.h"
#include "Engine/Map/Zones/ZnDraw.h"
#include "Engine/Map/Zones/ZnTestUtil.h"

#include "Engine/Gr/GrDdiCallbacks.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMatConst.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMem.h"

#include "Base/Rtl/Handle.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr uint32_t kTwoTexture = 0x02008000;  // multitexturing and 0x2000000, no material programs
const MathRect kRect = {-6144, -6144, 6144, 6144};

HGrTexture s_light = nullptr;
bool s_lightReady = true;

HGrTexture StubLight(const IZones*, const uint32_t[2]) {
    return s_lightReady && s_light ? HandleFromRec<HGrTexture>(HandleDuplicate(HandleRecOf(s_light))) : nullptr;
}

class ZnClusterMaterialTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        CreateDevice();
        GrDevSetMode(m_device, GR_MODE_HIDDEN);
        ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_A8R8G8B8, {4, 4}, 1, nullptr);
        memset(bits[0], 0x80, 64);
        s_light = GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, {4, 4}, 1,
                                  GR_TEXTURE_NO_MIP_LEVELS | GR_TEXTURE_TRANSFER_OWNERSHIP);
        s_lightReady = true;
        ZnSetLightTextureReader(StubLight);
    }
    void TearDown() override {
        if (zones)
            ZnDestroy(zones);
        ZnSetLightTextureReader(nullptr);
        GrTextureClose(s_light);
        s_light = nullptr;
        GrRecordTest::TearDown();
    }
    // Ground cover of a piece whose model cannot be loaded (the built-in
    // quad) over 2000 x 2000 units around the origin, seen from above it.
    void Load(uint32_t caps) {
        GrDevSetModeMetric(m_device, GR_MODE_HIDDEN, GR_METRIC_CAPS, caps);
        ZnTestPayload p;
        p.defs[0].entries[0].size = 4;
        p.defs[0].entries[0].variants = {u"missing-tuft.mdl"};
        p.textureNames = {0};
        p.textureCodes = {2};
        ZnTestZone z;
        z.vertices = ZnTestRect(-1000, -1000, 1000, 1000);
        p.zones.push_back(z);
        const std::vector<uint8_t> stripped = ZnTestWriteStripped(p);
        TArray<uint8_t> bloated;
        ASSERT_TRUE(ZnBloat(kRect, 0, uint32_t(stripped.size()), stripped.data(), &bloated));
        const std::u16string names = ZnTestNames(p);
        zones = ZnImport(kRect, 0, bloated.Count(), bloated.Ptr(), names.c_str());
        ASSERT_TRUE(zones);
        ZnUpdateView(zones, {1, -1, -100}, {100, 0, 0});
        ASSERT_FALSE(zones->map.groundCover.visible[0].empty());
    }
    // The cluster of the block whose lower corner is level-0 chunk (0, 0).
    const ZnCluster& Cluster() {
        const auto it = zones->map.groundCover.clusters.find({0, 0});
        EXPECT_NE(it, zones->map.groundCover.clusters.end());
        return it->second;
    }
    const float* DeviceConstant(const char* name) {
        const float (*constants)[4] = nullptr;
        const uint32_t count = GrDdiGetCallbacks()->devGetConstants(GrDevGetId(m_device), &constants);
        const uint32_t id = GrMatConstGetId(name);
        return id < count ? constants[id] : nullptr;
    }
    void Gather(uint32_t view, float elapsed, float wind, uint32_t frame) {
        std::vector<HGrModel> list;
        ZnGatherModels(zones, view, elapsed, wind, frame, &list);
        GrModelReleaseRenderRefs(GrDevGetId(m_device));
    }
    IZones* zones = nullptr;
};

TEST_F(ZnClusterMaterialTest, OnlyAMultitexturingDeviceWithoutProgramsDrawsTheTwoTextureMaterial) {
    struct Case {
        uint32_t caps;
        uint8_t flags;
    };
    const Case kCases[] = {
        {kTwoTexture, CLUSTER_FLAG_MULTITEXTURED},
        {kTwoTexture | 0x200, 0},  // material programs: a path the clusters do not take
        {kTwoTexture & ~0x8000u, 0},
        {kTwoTexture & ~0x2000000u, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.caps);
        Load(c.caps);
        const ZnGroundCover& g = zones->map.groundCover;
        for (const ZnCluster* cluster : g.visible[0]) {
            // The built-in quad asks for no sway.
            EXPECT_EQ(cluster->flags, c.flags);
            const bool own = GrModelGetSubmodelMaterial(cluster->model, 0) != GrMaterialLookup(g.material);
            EXPECT_EQ(own, c.flags != 0);
        }
        ZnDestroy(zones);
        zones = nullptr;
    }
}

// The one-layer material of devices without the two-texture one stands in
// the world: depth tested (hills and props before it hide it) and, being
// blended, not depth written.
TEST_F(ZnClusterMaterialTest, TheOneLayerMaterialIsDepthTestedButNotWritten) {
    constexpr uint32_t kNoDepthTest = 0x80, kNoDepthWrite = 0x100;  // shader flags the device reads
    Load(kTwoTexture & ~0x8000u);
    uint32_t shaderId = 0, shaderFlags = 0, collageId = 0, materialFlags = 0, sortGroup = 0;
    GrMaterialGetDrawInfo(GrMaterialLookup(zones->map.groundCover.material), &shaderId, &shaderFlags, &collageId,
                          &materialFlags, &sortGroup);
    EXPECT_FALSE(shaderFlags & kNoDepthTest);
    EXPECT_TRUE(shaderFlags & kNoDepthWrite);
}

TEST_F(ZnClusterMaterialTest, TheMaterialReadsItsTerrainChunksLightOriginAndTheSwayInputs) {
    Load(kTwoTexture);
    const ZnCluster& c = Cluster();
    ASSERT_TRUE(c.model);
    // Chunk (0, 0) lies 64 chunks east of the map's west edge and its block
    // reaches 60 chunks below the north edge: the terrain chunk of columns
    // 64 .. 95 and rows 32 .. 63, world x from 0 and y down from 3072.
    float origin[4];
    ASSERT_TRUE(GrModelGetSubmodelConstant(c.model, 0, GrMatConstGetId(ZN_CONST_LIGHT_ORIGIN), origin));
    EXPECT_EQ(origin[0], 0.0f);
    EXPECT_EQ(origin[1], 3072.0f);
    EXPECT_EQ(origin[2], 1.0f / 3072.0f);
    const GrGeosetData& d = *GrModelGetSubmodelGeoset(c.model, 0)->m_data;
    EXPECT_EQ(d.vertexFvf, GR_FVF_POSITION | GR_FVF_NORMAL | GR_FVF_TEXCOORDS(3));
    // The quad's upper corners carry weight 1, its lower ones 0.
    const uint32_t weightAt = GrFvfOffset(d.vertexFvf, GR_FVF_TEXCOORD0 << 2);
    for (uint32_t v = 0; v < 4; ++v) {
        float z, weight[2];
        memcpy(&z, d.vertices.data() + size_t(v) * d.vertexSize + 8, 4);
        memcpy(weight, d.vertices.data() + size_t(v) * d.vertexSize + weightAt, 8);
        EXPECT_EQ(weight[1], v % 2 ? 1.0f : 0.0f) << v << " at z " << z;
    }
}

TEST_F(ZnClusterMaterialTest, AClusterTakesTheMaterialOnceItsLightTextureArrives) {
    s_lightReady = false;
    Load(kTwoTexture);
    EXPECT_EQ(Cluster().flags, 0);
    s_lightReady = true;
    Gather(1, 0, 0, 1);  // the reflection changes nothing
    EXPECT_EQ(Cluster().flags, 0);
    Gather(0, 0, 0, 1);
    EXPECT_EQ(Cluster().flags, CLUSTER_FLAG_MULTITEXTURED);
    EXPECT_EQ(GrTextureGetId(Cluster().light), GrTextureGetId(s_light));
    const CGrMaterial* first = GrModelGetSubmodelMaterial(Cluster().model, 0);
    Gather(0, 0, 0, 2);
    EXPECT_EQ(GrModelGetSubmodelMaterial(Cluster().model, 0), first);  // the same light texture: kept
    // The terrain makes the chunk's light texture anew: the cluster follows.
    HGrTexture old = s_light;
    s_light = GrTextureCreateBlank(GR_FORMAT_A8R8G8B8, {4, 4}, 1, GR_TEXTURE_FORCE_MIP_LEVELS);
    Gather(0, 0, 0, 3);
    EXPECT_EQ(GrTextureGetId(Cluster().light), GrTextureGetId(s_light));
    EXPECT_EQ(Cluster().flags, CLUSTER_FLAG_MULTITEXTURED);
    GrTextureClose(old);
}

TEST_F(ZnClusterMaterialTest, TheSwayConstantAdvancesOnceAFrame) {
    Load(kTwoTexture);
    Gather(0, 0.25f, 2.0f, 1);
    Gather(1, 0.25f, 2.0f, 1);
    const float* sway = DeviceConstant(ZN_CONST_SWAY);
    ASSERT_TRUE(sway);
    EXPECT_EQ(sway[0], 16.0f);
    EXPECT_EQ(sway[1], 0.2f);
    EXPECT_EQ(sway[2], 0.0f);
    EXPECT_EQ(sway[3], 0.5f);
    Gather(0, 0.25f, 2.0f, 2);
    EXPECT_EQ(DeviceConstant(ZN_CONST_SWAY)[3], 1.0f);
    EXPECT_EQ(zones->map.groundCover.swayPhase, 1.0f);
}

}  // namespace
