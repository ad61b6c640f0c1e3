// A meadow of the kit's grass at 1280 x 720 on Mesa's software rasteriser,
// from a camera 900 above the ground looking down across it: ours draws the
// ground-cover clusters (each 4 x 4 block of level-0 chunks merged into one
// model, one draw each) as the zones gather them; the peer draws the same
// pieces with the same material, geometry and placement, one model and one
// draw per piece. Run "lit:1" is the frame as this device draws it over a
// terrain: the clusters take the two-texture material, lit by their terrain
// chunk's light texture (a 256 x 256 DXT5 map with its mip chain, as the
// terrain makes them) and swayed; run "lit:0" is the one-layer atlas
// material clusters draw while their chunk has no light texture yet.
#include "BenchArchive.h"
#include "BenchGl.h"
#include "BenchRatio.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrMatConst.h"
#include "Engine/Gr/GrMaterialFile.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Map/Terrain/TrnLightMap.h"
#include "Engine/Map/Zones/ZnApi.h"
#include "Engine/Map/Zones/ZnCluster.h"
#include "Engine/Map/Zones/ZnClusterMaterial.h"
#include "Engine/Map/Zones/ZnDraw.h"
#include "Engine/Map/Zones/ZnTestUtil.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1280, kHeight = 720;
constexpr uint32_t kGrassFile = 0x100427;
const MathRect kRect = {-6144, -6144, 6144, 6144};
constexpr MathVec3 kEye = {0, -1200, -900};
constexpr MathVec3 kTarget = {0, 300, 0};
constexpr uint32_t kLayer = 8;

template <size_t N>
const float (*Row(const std::array<float, N>& row))[N] {
    return reinterpret_cast<const float(*)[N]>(row.data());
}

struct Scene {
    BenchArchive kit;
    HGrDevice device = nullptr;
    IZones* zones = nullptr;
    std::string error;
};

// The light texture every cluster's terrain chunk hands out in the lit run.
HGrTexture s_light = nullptr;

HGrTexture BenchLight(const IZones*, const uint32_t[2]) {
    return s_light ? HandleFromRec<HGrTexture>(HandleDuplicate(HandleRecOf(s_light))) : nullptr;
}

// A light map of the terrain's own encoding: shadow stripes across a lit
// chunk, under a sun of half ambient light.
bool StartLight() {
    std::vector<uint8_t> buffer(TRN_LIGHT_BUFFER_BYTES);
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 256; ++x)
            buffer[y * 256 + x] = ((x + y) / 24) % 3 == 0 ? 200 : 0;
    ImgLevelTable map = TrnLightEncode(0, buffer.data(), 0);
    if (!map)
        return false;
    s_light = GrTextureCreate(map, GR_FORMAT_DXT5, {256, 256}, 9, GR_TEXTURE_TRANSFER_OWNERSHIP);
    if (!s_light)
        return false;
    ZnSetLightTextureReader(BenchLight);
    const float ambient[4] = {0.5f, 0.5f, 0.55f, 1}, lit[4] = {1, 1, 0.95f, 1};
    GrDevSetConstant(nullptr, GrMatConstGetId("lightAmbient"), ambient);
    GrDevSetConstant(nullptr, GrMatConstGetId("lightDiffusePlusAmbient"), lit);
    return true;
}

// The kit's grass, every free candidate filled, over 4000 x 4000 units
// around the origin; the level-0 grid around the eye holds what is drawn.
IZones* MakeMeadow() {
    char16_t grass[FILE_ID_MAX_PATH];
    FileIdToPath(kGrassFile, grass);
    ZnTestPayload p;
    ZnTestEntry& e = p.defs[0].entries[0];
    e.size = 4;
    e.density = 1;
    e.pattern = 4;
    e.variants = {grass};
    p.textureNames = {0};
    p.textureCodes = {2};
    ZnTestZone z;
    z.vertices = ZnTestRect(-2000, -2000, 2000, 2000);
    p.zones.push_back(z);
    const std::vector<uint8_t> stripped = ZnTestWriteStripped(p);
    TArray<uint8_t> bloated;
    if (!ZnBloat(kRect, 0, uint32_t(stripped.size()), stripped.data(), &bloated))
        return nullptr;
    const std::u16string names = ZnTestNames(p);
    return ZnImport(kRect, 0, bloated.Count(), bloated.Ptr(), names.c_str());
}

bool Start(Scene* s, bool lit) {
    if (!s->kit.OpenKit(&s->error))
        return false;
    s->device = BenchGlStartDevice(kWidth, kHeight);
    if (!s->device) {
        s->error = "no OpenGL ES 3 device";
        return false;
    }
    GrModelInstall();
    GrDevUpdate(s->device);
    if (lit && !StartLight()) {
        s->error = "the light texture cannot be made";
        return false;
    }
    s->zones = MakeMeadow();
    if (!s->zones) {
        s->error = "the meadow's zones do not load";
        return false;
    }
    ZnUpdateView(s->zones, kEye, kTarget);
    if (!s->zones->map.groundCover.material) {
        s->error = "the ground cover has no material";
        return false;
    }
    // The lit run must draw what this device draws over a terrain.
    for (const auto& [key, cluster] : s->zones->map.groundCover.clusters)
        if (lit && cluster.model && !(cluster.flags & CLUSTER_FLAG_MULTITEXTURED)) {
            s->error = "a cluster did not take the two-texture material";
            return false;
        }
    return true;
}

void Stop(Scene* s) {
    if (s->zones)
        ZnDestroy(s->zones);
    ZnSetLightTextureReader(nullptr);
    if (s_light)
        GrTextureClose(s_light);
    s_light = nullptr;
    if (s->device)
        GrDevClose(s->device);
}

void Camera() {
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 20000.0f, float(kWidth) / float(kHeight),
                           GR_PERSPECTIVE_VERTICAL);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformLookAt(GR_TRANSFORM_VIEW, kEye, kTarget, {0, 0, -1});
}

void Draw(Scene* s, std::vector<HGrModel>* models) {
    Camera();
    for (HGrModel m : *models)
        GrModelCaptureTransform(m);
    GrDevClear(s->device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF405068);
    GrDevDrawModels(s->device, uint32_t(models->size()), models->data(), 0);
    GrDevFlush(s->device);
    BenchGlWaitForFrame();
    GrDevEndFrame(s->device);
}

// The draws one frame makes.
uint32_t CountDraws(Scene* s, const std::function<void()>& frame) {
    IGles3::GlContext* context = GlDdiGetContext(GrDevGetId(s->device));
    const uint32_t before = context ? context->draw.draws : 0;
    frame();
    return context ? context->draw.draws - before : 0;
}

void BM_GroundCoverClustersGl(benchmark::State& state) {
    Scene s;
    if (!Start(&s, state.range(0) != 0)) {
        state.SkipWithError(s.error.c_str());
        Stop(&s);
        return;
    }
    uint32_t frameNo = 0;
    std::vector<HGrModel> models;
    const auto frame = [&] {
        models.clear();
        ZnGatherModels(s.zones, 0, 1.0f / 60.0f, 0, ++frameNo, &models);
        Draw(&s, &models);
    };
    for (int i = 0; i < 10; ++i)
        frame();
    state.counters["draws"] = double(CountDraws(&s, frame));
    state.counters["clusters"] = double(models.size());
    if (const char* dump = getenv("HM_GROUND_COVER_BENCH_DUMP"))
        BenchGlDumpPpm(dump, kWidth, kHeight);
    const double start = BenchProcessCpuSeconds();
    for (auto _ : state)
        frame();
    BenchCpuCounter(state, start);
    Stop(&s);
}

void BM_GroundCoverPerPieceGl(benchmark::State& state) {
    Scene s;
    if (!Start(&s, state.range(0) != 0)) {
        state.SkipWithError(s.error.c_str());
        Stop(&s);
        return;
    }
    // The pieces of every cluster ours draws, one model each of the
    // cluster's colour (its fade) and material: in the lit run one
    // two-texture material serves every piece (the clusters' light texture
    // and sway are the same), each piece reading its cluster's light origin.
    const ZnGroundCover& g = s.zones->map.groundCover;
    std::vector<HGrModel> models;
    std::vector<HGrModel> drawn;
    ZnGatherModels(s.zones, 0, 0, 0, 1, &drawn);
    HGrMaterial litMaterial[2] = {};
    const uint32_t originId = GrMatConstGetId(ZN_CONST_LIGHT_ORIGIN);
    for (const auto& [key, cluster] : g.clusters) {
        if (!cluster.model || std::find(drawn.begin(), drawn.end(), cluster.model) == drawn.end())
            continue;
        ZnClusterPieces pieces;
        ZnClusterGatherPieces(s.zones, key.first, key.second, &pieces);
        HGrMaterial material = g.material;
        float origin[4] = {};
        if (cluster.flags & CLUSTER_FLAG_MULTITEXTURED) {
            HGrMaterial& shared = litMaterial[cluster.swayAsked ? 1 : 0];
            if (!shared) {
                const std::vector<uint8_t>& data = ZnClusterMaterialData(cluster.swayAsked);
                const HGrTexture textures[2] = {s_light, g.atlas};
                shared = GrMaterialCreateFromData(data.size(), data.data(), 2, textures, 0, nullptr, 0);
            }
            material = shared;
            if (!material || !GrModelGetSubmodelConstant(cluster.model, 0, originId, origin)) {
                state.SkipWithError("the pieces cannot take the clusters' material");
                break;
            }
        }
        for (size_t i = 0; i < pieces.geosets.size(); ++i) {
            HGrModel m =
                GrModelCreateMerged(1, &pieces.geosets[i], material, Row(pieces.xs[i]), Row(pieces.ys[i]),
                                    Row(pieces.zs[i]), Row(pieces.us[i]), Row(pieces.vs[i]), ZN_CLUSTER_TEX_GEN);
            if (!m)
                continue;
            GrModelSetSubmodelColor(m, 0, 0x00FFFFFFu | uint32_t(cluster.alpha) << 24);
            if (material != g.material)
                GrModelSetSubmodelConstant(m, 0, originId, origin);
            GrTransformPush(GR_TRANSFORM_WORLD);
            GrTransformIdentity(GR_TRANSFORM_WORLD);
            GrModelSetTransform(m, 0);
            GrTransformPop(GR_TRANSFORM_WORLD, 1);
            GrModelSetLayer(m, kLayer);
            models.push_back(m);
        }
    }
    std::vector<HGrModel> list;
    const auto frame = [&] {
        list = models;
        Draw(&s, &list);
    };
    for (int i = 0; i < 10; ++i)
        frame();
    state.counters["draws"] = double(CountDraws(&s, frame));
    state.counters["pieces"] = double(models.size());
    if (const char* dump = getenv("HM_GROUND_COVER_PEER_DUMP"))
        BenchGlDumpPpm(dump, kWidth, kHeight);
    const double start = BenchProcessCpuSeconds();
    for (auto _ : state)
        frame();
    BenchCpuCounter(state, start);
    for (HGrModel m : models)
        GrModelClose(m);
    for (HGrMaterial m : litMaterial)
        if (m)
            GrMaterialClose(m);
    Stop(&s);
}

// Each pair runs one after the other, so that both sides meet the same
// load on the machine.
BENCHMARK(BM_GroundCoverClustersGl)->ArgName("lit")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroundCoverPerPieceGl)->ArgName("lit")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroundCoverClustersGl)->ArgName("lit")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroundCoverPerPieceGl)->ArgName("lit")->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The target, on the frame as this device draws it (lit): at least 2.
    reporter.PrintSpeedRatio("BM_GroundCoverClustersGl", "BM_GroundCoverPerPieceGl", "lit:1");
    reporter.PrintSpeedRatio("BM_GroundCoverClustersGl", "BM_GroundCoverPerPieceGl", "lit:0");
    benchmark::Shutdown();
    return 0;
}
