// The props' view on an 11 x 11 chunk map: 20,000 of the kit's boxes
// scattered over it, a camera circling the middle. Each frame ours sets the
// view (PrSetView: the cells of the partition within the view distance
// that the visibility rows mark seen) and updates the seen props
// (PrUpdate: animation and the renderer models, on the recording back-end).
// The peer tests every one of the 20,000 props for the view distance and
// the view's frustum, and updates the renderer models of those that pass.
// Both see through the same frustum: the visibility rows hand ours the
// cells the frustum reaches, as the map's visibility grid does over flat
// ground.
#include "BenchProps.h"
#include "BenchRatio.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/Record/RecDdi.h"
#include "Engine/Map/Props/PrApi.h"
#include "Engine/Model/MdlInst.h"
#include "Engine/Services/Partition.h"
#include "Tools/Content/ContentModel.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kProps = 20000;
constexpr uint32_t kViews = 64;  // camera positions, one a frame, in a cycle
constexpr float kHalfSide = 11 * 3072 / 2;
const MathRect kRect = {-kHalfSide, -kHalfSide, kHalfSide, kHalfSide};
// The map frame asks for every prop in view; the props cap it at their own
// distance (21,504 at the default scale).
constexpr float kViewDistance = INFINITY;
constexpr float kPropsReach = 21504;
constexpr float kHalfAngle = 0.7853982f;  // the frustum's half width, 45 degrees
constexpr float kCellSize = MAP_TILE_SIZE * float(1u << (PR_VIS_LEVEL + 1));
constexpr float kDt = 1.0f / 60.0f;

struct View {
    MathVec3 eye, target;
    MathVec2 dir;                // unit, on the ground
    std::vector<uint32_t> seen;  // the visibility rows of level 3 around the eye
};

struct Scene {
    MapProps* props = nullptr;
    std::vector<MathVec3> positions;
    std::vector<HModel> plain;  // the peer's instances
    std::vector<View> views;
    uint32_t frame = 0;
};

// Whether a circle of the reach about (x, y) meets the frustum on the
// ground, for the visibility rows.
bool InFrustum(const View& v, float x, float y, float reach) {
    const float dx = x - v.eye.x, dy = y - v.eye.y;
    const float dist = std::sqrt(dx * dx + dy * dy);
    if (dist > kPropsReach + reach)
        return false;
    if (dist <= reach)
        return true;
    const float along = dx * v.dir.x + dy * v.dir.y;
    return along >= dist * std::cos(std::min(kHalfAngle + std::asin(reach / dist), 3.1415926f));
}

// The rows the map's visibility grid would hand on over flat ground: a cell
// is seen when the frustum reaches it. The layout is the partition's: the
// rows start twelve visibility chunks before the eye's chunk, top row first.
std::vector<uint32_t> SeenRows(const View& v) {
    const uint32_t bits = PartitionVisBitsPerRow(PR_VIS_LEVEL), words = PartitionVisWordsPerRow(PR_VIS_LEVEL);
    std::vector<uint32_t> rows(size_t(bits) * words, 0);
    const int64_t tx = int64_t(std::floor((v.eye.x - kRect.x0) / MAP_TILE_SIZE));
    const int64_t ty = int64_t(std::floor((kRect.y1 - v.eye.y) / MAP_TILE_SIZE));
    const uint32_t shift = 4 - PR_VIS_LEVEL;
    const int64_t offsetX = (int64_t(MAP_VIS_CHUNKS_XY / 2) - tx / MAP_VIS_CHUNK_TILES) << shift;
    const int64_t offsetY = (int64_t(MAP_VIS_CHUNKS_XY / 2) - ty / MAP_VIS_CHUNK_TILES) << shift;
    const float halfDiagonal = kCellSize * 0.7071068f;
    for (int64_t by = 0; by < bits; ++by)
        for (int64_t bx = 0; bx < bits; ++bx) {
            const float cx = kRect.x0 + (float(bx - offsetX) + 0.5f) * kCellSize;
            const float cy = kRect.y1 - (float(by - offsetY) + 0.5f) * kCellSize;
            if (InFrustum(v, cx, cy, halfDiagonal))
                rows[size_t(by) * words + size_t(bx >> 5)] |= 1u << (bx & 31);
        }
    return rows;
}

Scene& Setup() {
    static Scene* s_scene = nullptr;
    if (s_scene)
        return *s_scene;
    s_scene = new Scene;
    Scene& s = *s_scene;
    const std::string folder = "/tmp/hm_propview_bench_" + std::to_string(getpid());
    mkdir(folder.c_str(), 0700);
    const std::string archivePath = folder + "/Hm.dat";
    const std::u16string wide(archivePath.begin(), archivePath.end());
    HArchive archive = FileOpenArchive(wide.c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    FileSetDefaultArchive(archive);
    HandleClose(HandleRecOf(archive));
    std::vector<ContentModel> kit;
    std::string error;
    if (!ContentModelCollect(std::string(HM_SOURCE_DIR) + "/Content/Models", &kit, &error))
        fprintf(stderr, "PropViewBench: %s\n", error.c_str());
    ContentModel box;
    for (const ContentModel& m : kit)
        if (m.name == "box")
            box = m;
    std::vector<uint8_t> bytes;
    if (!ContentModelWrite(box, &bytes, &error))
        fprintf(stderr, "PropViewBench: %s\n", error.c_str());
    if (HFile file = FileOpenStream(nullptr, box.fileId, 0, FILE_OPEN_WRITE, nullptr)) {
        FileWrite(file, bytes.data(), uint32_t(bytes.size()));
        HandleClose(HandleRecOf(file));
    }
    GrDdiSetEntry(DDI_INTERFACE_GLES3, RecDdiExecute);
    GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    GrModelInstall();
    // The box's texture is not in the archive: its material draws at once.
    ModelAddMtlReadyRef(true);
    char16_t name[FILE_ID_MAX_PATH];
    FileIdToPath(box.fileId, name);
    std::u16string names = name;
    names += u'\0';
    names += u'\0';

    std::mt19937 rng(5);
    std::uniform_real_distribution<float> xy(kRect.x0 + 10, kRect.x1 - 10);
    for (uint32_t i = 0; i < kProps; ++i)
        s.positions.push_back({xy(rng), xy(rng), 0});
    const std::vector<uint8_t> stripped = BenchPropsStripped(s.positions, rng);
    TArray<uint8_t> bloated;
    if (!PrDataBloat(uint32_t(stripped.size()), stripped.data(), names.c_str(), nullptr, &bloated))
        fprintf(stderr, "PropViewBench: the props do not bloat\n");
    s.props = PrDataImport(kRect, bloated.Count(), bloated.Ptr(), names.c_str(), false);
    if (!s.props)
        fprintf(stderr, "PropViewBench: the props do not load\n");
    PrSetFadeEnabled(s.props, false);
    for (uint32_t i = 0; i < kProps; ++i) {
        HModel model = ModelCreate(name, s.positions[i], MODEL_CREATE_NO_SOUNDS, nullptr);
        if (!ModelIsReady(model))
            fprintf(stderr, "PropViewBench: the box is not ready\n");
        s.plain.push_back(model);
    }
    // The camera circles 8,000 from the middle, 300 up, looking ahead.
    for (uint32_t k = 0; k < kViews; ++k) {
        const float a = 6.2831853f * float(k) / float(kViews);
        View v;
        v.eye = {8000 * std::cos(a), 8000 * std::sin(a), -300};
        v.dir = {-std::sin(a), std::cos(a)};
        v.target = {v.eye.x + 1000 * v.dir.x, v.eye.y + 1000 * v.dir.y, 0};
        v.seen = SeenRows(v);
        s.views.push_back(std::move(v));
    }
    // Every model made before timing: the first sight's model creation is
    // not the view's cost.
    std::vector<HGrModel> list;
    for (uint32_t k = 0; k < kViews; ++k) {
        const View& v = s.views[k];
        PrSetView(s.props, v.eye, v.target, kViewDistance, v.seen.data(), nullptr);
        list.clear();
        PrUpdate(s.props, false, kDt, k + 1, &list, nullptr);
    }
    s.frame = kViews + 1;
    return s;
}

void BM_PropView(benchmark::State& state) {
    Scene& s = Setup();
    std::vector<HGrModel> list;
    size_t drawn = 0;
    for (auto _ : state) {
        const View& v = s.views[s.frame % kViews];
        PrSetView(s.props, v.eye, v.target, kViewDistance, v.seen.data(), nullptr);
        list.clear();
        PrUpdate(s.props, false, kDt, ++s.frame, &list, nullptr);
        drawn += list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["models"] = double(drawn) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * kProps);
}

// The peer's test of one prop: within the distance and inside the frustum's
// two side planes, without a square root or an angle.
bool PointInView(const View& v, const MathVec3& p) {
    static const float cos2 = std::cos(kHalfAngle) * std::cos(kHalfAngle);
    const float dx = p.x - v.eye.x, dy = p.y - v.eye.y;
    const float d2 = dx * dx + dy * dy;
    const float along = dx * v.dir.x + dy * v.dir.y;
    return d2 <= kPropsReach * kPropsReach && along >= 0 && along * along >= cos2 * d2;
}

void BM_EveryPropTested(benchmark::State& state) {
    Scene& s = Setup();
    std::vector<HGrModel> list;
    size_t drawn = 0;
    uint32_t frame = 0;
    for (auto _ : state) {
        const View& v = s.views[frame++ % kViews];
        list.clear();
        for (uint32_t i = 0; i < kProps; ++i)
            if (PointInView(v, s.positions[i]))
                ModelUpdateRender(s.plain[i], kDt, &list, 0);
        drawn += list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["models"] = double(drawn) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * kProps);
}

BENCHMARK(BM_PropView);
BENCHMARK(BM_EveryPropTested);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_PropView", "BM_EveryPropTested");
    benchmark::Shutdown();
    return 0;
}
