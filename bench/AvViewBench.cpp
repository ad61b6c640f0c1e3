// Agent views: 500 views of the kit's wolf and character figure on flat
// ground, each frame the views' update and draw collection, the collected
// models drawn on the recording back-end, and 10 picks through the screen of
// which seven aim at agents; beside a plain loop that places, animates
// (ModelUpdateRender), draws the same way and cylinder-tests the same 500
// instances along the same 10 rays. Both sides play the same sequence on
// their models. The run prints how many picks hit on each side and how many
// name the same agent. Then the precise hit, a model's own triangles, beside
// Embree over the same triangles on the same 1,000 random rays; the run
// prints how many nearest hits agree.
#include "BenchRatio.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Record/RecDdi.h"
#include "Engine/Model/MdlInst.h"
#include "Engine/Model/MdlMaterialSet.h"
#include "Game/AgentView/AgentView.h"
#include "Tools/Content/ContentModel.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kViews = 500;
constexpr uint32_t kPicks = 10;
constexpr uint32_t kAimedPicks = 7;
constexpr uint32_t kRays = 1000;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kInf = std::numeric_limits<float>::infinity();
// The camera stands behind the herd, 200 above the ground (up is -z), and
// looks along +x; the screen's half extents at unit distance.
constexpr MathVec3 kEye = {-400, 0, -200};
constexpr float kTanX = 0.7f, kTanY = 0.4f;
// Every fifth agent is a character figure, the others wolves.
constexpr uint32_t kFigureEvery = 5;

struct Agent {
    MathVec3 home;
    MathVec3 pos;
    MathVec2 dir;
};

// One instance the plain loop keeps: its model and its hit cylinder, read
// from the model's bounds as the views read theirs.
struct Plain {
    HModel model;
    float radius, height;
};

struct Scene {
    ContentModel wolf;
    std::vector<std::u16string> paths;  // the wolf's, the figure's
    std::vector<Agent> agents;          // index = id - 1
    std::vector<Plain> plain;           // the peer's instances
    HGrDevice device = nullptr;
    uint64_t frame = 0;
    std::string folder, archive;  // the run's own, removed at its end
};

Scene* s_scene = nullptr;

// Each agent walks a small circle about its home; the same for both loops.
void MoveAgents(Scene& s) {
    const float t = float(s.frame) * kDt;
    for (size_t i = 0; i < s.agents.size(); ++i) {
        Agent& a = s.agents[i];
        const float angle = t + float(i) * 0.37f;
        a.pos = {a.home.x + 20 * std::cos(angle), a.home.y + 20 * std::sin(angle), 0};
        a.dir = {-std::sin(angle), std::cos(angle)};
    }
    ++s.frame;
}

MathVec3 RayDirection(MathVec2 screen) {
    MathVec3 d = {1, screen.x * kTanX, -screen.y * kTanY};
    MathNormalize3(&d);
    return d;
}

MathVec2 ScreenOf(const MathVec3& p) {
    const float depth = p.x - kEye.x;
    return {(p.y - kEye.y) / depth / kTanX, -(p.z - kEye.z) / depth / kTanY};
}

// Seven picks aim at the middle of an agent as it stands this frame (all
// beyond the picks' near limit, some with others in front of them); three
// pass above the herd.
MathVec2 PickPoint(const Scene& s, uint32_t k) {
    if (k < kAimedPicks) {
        const Agent& a = s.agents[(60 + 67 * k) % kViews];
        return ScreenOf({a.pos.x, a.pos.y, a.pos.z - 20});
    }
    return {-0.6f + 0.5f * float(k - kAimedPicks), 0.05f * float(k % 3)};
}

// The frame's models on the recording back-end, as the world frame hands
// them over: each with the frame's transforms, one draw, the frame's end.
// The recorded lines are dropped.
void DrawFrame(const Scene& s, const std::vector<HGrModel>& list) {
    for (HGrModel m : list)
        GrModelCaptureTransform(m);
    GrDevClear(s.device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xff405068);
    if (!list.empty())
        GrDevDrawModels(s.device, uint32_t(list.size()), list.data(), 0);
    GrDevEndFrame(s.device);
    RecDdiReset();
}

void InstallWorld() {
    AvWorld w;
    w.agentPoint = [](uint32_t agent, AvAgentPoint* p) {
        if (agent == 0 || agent > s_scene->agents.size())
            return false;
        const MathVec3& pos = s_scene->agents[agent - 1].pos;
        *p = {pos.x, pos.y, 0, 0};
        return true;
    };
    w.agentVelocity = [](uint32_t) { return MathVec2{0, 0}; };
    w.agentDirection = [](uint32_t agent) {
        return agent && agent <= s_scene->agents.size() ? s_scene->agents[agent - 1].dir : MathVec2{0, 0};
    };
    w.agentValid = [](uint32_t agent) { return agent && agent <= s_scene->agents.size(); };
    w.maxAgentId = 1u << 16;
    w.queryAltitude = [](const AvAgentPoint&, float, float* altitude, MathVec3* normal) {
        *altitude = 0;
        *normal = {0, 0, -1};
        return true;
    };
    w.rayCast = [](const MathVec3&, const MathVec3&, float maxDist) { return maxDist; };
    w.mapRect = [](MathRect* r) {
        *r = {-8192, -8192, 8192, 8192};
        return true;
    };
    w.screenRay = [](MathVec2 screen, MathVec3* nearPoint, MathVec3* farPoint) {
        const MathVec3 d = RayDirection(screen);
        *nearPoint = kEye;
        *farPoint = {kEye.x + d.x * 10000, kEye.y + d.y * 10000, kEye.z + d.z * 10000};
        return true;
    };
    w.projectPoint = [](const MathVec3& p, MathVec3* out) {
        const float depth = p.x - kEye.x;
        if (!(depth > 0))
            return false;
        *out = {(p.y - kEye.y) / depth / kTanX, -(p.z - kEye.z) / depth / kTanY, depth};
        return true;
    };
    AvSetWorld(w);
}

bool StoreKitModel(const std::vector<ContentModel>& kit, const char* name, ContentModel* out, std::u16string* path) {
    std::string error;
    for (const ContentModel& m : kit) {
        if (m.name != name)
            continue;
        std::vector<uint8_t> bytes;
        if (!ContentModelWrite(m, &bytes, &error)) {
            fprintf(stderr, "avviewbench: %s: %s\n", name, error.c_str());
            return false;
        }
        HFile file = FileOpenStream(nullptr, m.fileId, 0, FILE_OPEN_WRITE, nullptr);
        if (!file)
            return false;
        FileWrite(file, bytes.data(), uint32_t(bytes.size()));
        HandleClose(HandleRecOf(file));
        char16_t wide[FILE_ID_MAX_PATH];
        FileIdToPath(m.fileId, wide);
        *path = wide;
        if (out)
            *out = m;
        return true;
    }
    fprintf(stderr, "avviewbench: the kit has no model %s\n", name);
    return false;
}

HModel CreatePlaying(const std::u16string& path, const MathVec3& at) {
    HModel model = ModelCreate(path.c_str(), at, MODEL_CREATE_NO_SOUNDS, nullptr);
    if (!ModelIsReady(model))
        fprintf(stderr, "avviewbench: a kit model is not ready\n");
    ModelPlaySequence(model, 0, 2);
    return model;
}

Scene& Setup() {
    if (s_scene)
        return *s_scene;
    s_scene = new Scene;
    Scene& s = *s_scene;
    s.folder = "/tmp/hm_avview_bench_" + std::to_string(getpid());
    mkdir(s.folder.c_str(), 0700);
    s.archive = s.folder + "/Hm.dat";
    const std::string& archivePath = s.archive;
    const std::u16string wide(archivePath.begin(), archivePath.end());
    HArchive archive = FileOpenArchive(wide.c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    FileSetDefaultArchive(archive);
    HandleClose(HandleRecOf(archive));
    std::vector<ContentModel> kit;
    std::string error;
    if (!ContentModelCollect(std::string(HM_SOURCE_DIR) + "/Content/Models", &kit, &error))
        fprintf(stderr, "avviewbench: %s\n", error.c_str());
    s.paths.resize(2);
    StoreKitModel(kit, "grey_wolf", &s.wolf, &s.paths[0]);
    StoreKitModel(kit, "doll_figure", nullptr, &s.paths[1]);
    GrDdiSetEntry(DDI_INTERFACE_GLES3, RecDdiExecute);
    s.device = GrDevCreate(DDI_INTERFACE_GLES3, 0, nullptr);
    if (!s.device)
        fprintf(stderr, "avviewbench: no device on the recording back-end\n");
    GrModelInstall();
    // The kit's skins are not in the bench's archive: the models draw
    // without waiting for them.
    ModelAddMtlReadyRef(true);
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 2 * std::atan(kTanY), 6000, kTanX / kTanY,
                           GR_PERSPECTIVE_VERTICAL);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformLookAt(GR_TRANSFORM_VIEW, kEye, {kEye.x + 1, kEye.y, kEye.z}, {0, 0, -1});

    // A herd of 25 x 20 agents 150 apart ahead of the camera.
    for (uint32_t i = 0; i < kViews; ++i)
        s.agents.push_back({{float(i / 20) * 150, float(i % 20) * 150 - 1425, 0}, {}, {1, 0}});
    MoveAgents(s);
    InstallWorld();
    AvInit(AV_MAP_GAME);
    AvSetCamera(kEye, {0, 0, 0});
    for (uint32_t i = 0; i < kViews; ++i) {
        const std::u16string& path = s.paths[i % kFigureEvery == kFigureEvery - 1 ? 1 : 0];
        HModel model = CreatePlaying(path, s.agents[i].pos);
        AvCreateModelView(i + 1, AV_KIND_CHAR, model);
        ModelClose(model);
        HModel peer = CreatePlaying(path, s.agents[i].pos);
        float radius = 0, top = 0, bottom = 0;
        ModelGetBoundsAxis(peer, 1, &radius, &top, &bottom);
        s.plain.push_back({peer, radius, top - bottom});
    }
    return s;
}

uint32_t ViewPick(const Scene& s, uint32_t k) {
    return AvPick(0xFFFFFFFFu, PickPoint(s, k));
}

void ViewFrame(Scene& s, std::vector<HGrModel>* list) {
    MoveAgents(s);
    AvSetCamera(kEye, {kEye.x + 1, kEye.y, kEye.z});
    AvUpdate(kDt);
    list->clear();
    AvRender(kDt, list, nullptr, nullptr);
    DrawFrame(s, *list);
}

void BM_AgentViews(benchmark::State& state) {
    Scene& s = Setup();
    std::vector<HGrModel> list;
    uint64_t picked = 0;
    for (auto _ : state) {
        ViewFrame(s, &list);
        for (uint32_t k = 0; k < kPicks; ++k)
            picked += ViewPick(s, k);
    }
    benchmark::DoNotOptimize(picked);
    state.SetItemsProcessed(int64_t(state.iterations()) * kViews);
}

// The nearest agent whose hit cylinder the ray meets (the higher id on equal
// distances), as a plain loop over the instances.
uint32_t PlainPick(const Scene& s, uint32_t k) {
    const MathVec3 d = RayDirection(PickPoint(s, k));
    float best = kInf;
    uint32_t found = 0;
    for (uint32_t i = 0; i < kViews; ++i) {
        const MathVec3& p = s.agents[i].pos;
        const Plain& m = s.plain[i];
        float t0 = 0, t1 = 0;
        if (!MathIntersectRayCircle2d(MathCircle{p.x, p.y, m.radius}, {kEye.x, kEye.y}, {d.x, d.y}, &t0, &t1))
            continue;
        // The 2-D parameter is the ray's own: d is a unit 3-D direction.
        const float z0 = kEye.z + d.z * t0, z1 = kEye.z + d.z * t1;
        const float top = p.z - m.height;
        if ((z0 < top && z1 < top) || (z0 > p.z && z1 > p.z))
            continue;
        const float t = std::fmin(t0, t1);
        if (t <= best) {
            best = t;
            found = i + 1;
        }
    }
    return found;
}

void PlainFrame(Scene& s, std::vector<HGrModel>* list) {
    MoveAgents(s);
    list->clear();
    for (uint32_t i = 0; i < kViews; ++i) {
        const Agent& a = s.agents[i];
        ModelSetPosition(s.plain[i].model, a.pos, {a.dir.x, a.dir.y, 0}, {0, 0, -1});
        ModelUpdateRender(s.plain[i].model, kDt, list, 0);
    }
    DrawFrame(s, *list);
}

void BM_PlainLoop(benchmark::State& state) {
    Scene& s = Setup();
    std::vector<HGrModel> list;
    uint64_t picked = 0;
    for (auto _ : state) {
        PlainFrame(s, &list);
        for (uint32_t k = 0; k < kPicks; ++k)
            picked += PlainPick(s, k);
    }
    benchmark::DoNotOptimize(picked);
    state.SetItemsProcessed(int64_t(state.iterations()) * kViews);
}

// What both loops drew and picked over a few frames: the views' pick and the
// plain one agree on every aimed pick but where a view's hover slack or near
// limit decides otherwise.
void PrintPicks() {
    Scene& s = Setup();
    std::vector<HGrModel> list;
    uint32_t ours = 0, peer = 0, same = 0, drawnOurs = 0, drawnPeer = 0;
    constexpr uint32_t kFrames = 20;
    for (uint32_t f = 0; f < kFrames; ++f) {
        ViewFrame(s, &list);
        drawnOurs += uint32_t(list.size());
        --s.frame;  // the plain loop sees the same frame
        PlainFrame(s, &list);
        drawnPeer += uint32_t(list.size());
        for (uint32_t k = 0; k < kPicks; ++k) {
            const uint32_t a = ViewPick(s, k), b = PlainPick(s, k);
            ours += a != 0;
            peer += b != 0;
            same += a == b;
        }
    }
    printf("views: %u models drawn a frame, the plain loop %u; picks hit %u and %u of %u, %u alike\n",
           drawnOurs / kFrames, drawnPeer / kFrames, ours, peer, kFrames * kPicks, same);
}

// The precise hit --------------------------------------------------------------------

struct Rays {
    std::vector<MathVec3> origins, dirs;
};

const Rays& RandomRays() {
    static const Rays rays = [] {
        Rays r;
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> unit(-1, 1), inside(-1, 1);
        for (uint32_t i = 0; i < kRays; ++i) {
            // From 150 away toward a point inside the wolf's box.
            MathVec3 from = {unit(rng), unit(rng), unit(rng)};
            MathNormalize3(&from);
            const MathVec3 at = {inside(rng) * 8, inside(rng) * 40, -22 + inside(rng) * 22};
            const MathVec3 o = {at.x + from.x * 150, at.y + from.y * 150, at.z + from.z * 150};
            MathVec3 d = {at.x - o.x, at.y - o.y, at.z - o.z};
            MathNormalize3(&d);
            r.origins.push_back(o);
            r.dirs.push_back(d);
        }
        return r;
    }();
    return rays;
}

struct Precise {
    HModel model = nullptr;
    RTCDevice device = nullptr;
    RTCScene scene = nullptr;
};

const Precise& PreciseSetup() {
    static const Precise p = [] {
        Scene& s = Setup();
        Precise r;
        // The wolf at the origin facing +y, as its file stands.
        r.model = ModelCreate(s.paths[0].c_str(), {0, 0, 0}, MODEL_CREATE_NO_SOUNDS, nullptr);
        std::vector<HGrModel> list;
        ModelUpdateRender(r.model, 0, &list, 0);
        r.device = rtcNewDevice(nullptr);
        r.scene = rtcNewScene(r.device);
        for (const ContentModelGeoset& g : s.wolf.geometry.geosets) {
            RTCGeometry geometry = rtcNewGeometry(r.device, RTC_GEOMETRY_TYPE_TRIANGLE);
            auto* vb = static_cast<float*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0,
                                                                   RTC_FORMAT_FLOAT3, 12, g.vertices.size()));
            for (size_t v = 0; v < g.vertices.size(); ++v)
                for (int c = 0; c < 3; ++c)
                    vb[3 * v + size_t(c)] = g.vertices[v].pos[c];
            auto* ib = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0,
                                                                      RTC_FORMAT_UINT3, 12, g.indices.size() / 3));
            for (size_t i = 0; i < g.indices.size(); ++i)
                ib[i] = g.indices[i];
            rtcCommitGeometry(geometry);
            rtcAttachGeometry(r.scene, geometry);
            rtcReleaseGeometry(geometry);
        }
        rtcCommitScene(r.scene);
        return r;
    }();
    return p;
}

float OurHit(const Precise& p, const MathVec3& o, const MathVec3& d) {
    float dist = kInf;
    return GrModelIntersectRay(ModelGetGrModel(p.model), o, d, 0, &dist, 0) ? dist : kInf;
}

// Embree reports every face; our picks see front faces only, so the walk
// goes on past faces turned away from the ray.
float EmbreeHit(const Precise& p, const MathVec3& o, const MathVec3& d) {
    float from = 0;
    for (int guard = 0; guard < 64; ++guard) {
        RTCRayHit hit = {};
        hit.ray.org_x = o.x, hit.ray.org_y = o.y, hit.ray.org_z = o.z;
        hit.ray.dir_x = d.x, hit.ray.dir_y = d.y, hit.ray.dir_z = d.z;
        hit.ray.tnear = from, hit.ray.tfar = kInf, hit.ray.mask = ~0u;
        hit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        rtcIntersect1(p.scene, &context, &hit);
        if (hit.hit.geomID == RTC_INVALID_GEOMETRY_ID)
            return kInf;
        if (hit.hit.Ng_x * d.x + hit.hit.Ng_y * d.y + hit.hit.Ng_z * d.z < 0)
            return hit.ray.tfar;
        from = hit.ray.tfar + 1e-4f;
    }
    return kInf;
}

void BM_PreciseHit(benchmark::State& state) {
    const Precise& p = PreciseSetup();
    const Rays& rays = RandomRays();
    for (auto _ : state)
        for (uint32_t i = 0; i < kRays; ++i)
            benchmark::DoNotOptimize(OurHit(p, rays.origins[i], rays.dirs[i]));
    state.SetItemsProcessed(int64_t(state.iterations()) * kRays);
}

void BM_EmbreeHit(benchmark::State& state) {
    const Precise& p = PreciseSetup();
    const Rays& rays = RandomRays();
    for (auto _ : state)
        for (uint32_t i = 0; i < kRays; ++i)
            benchmark::DoNotOptimize(EmbreeHit(p, rays.origins[i], rays.dirs[i]));
    state.SetItemsProcessed(int64_t(state.iterations()) * kRays);
}

void PrintAgreement() {
    const Precise& p = PreciseSetup();
    const Rays& rays = RandomRays();
    uint32_t same = 0, hits = 0;
    for (uint32_t i = 0; i < kRays; ++i) {
        const float ours = OurHit(p, rays.origins[i], rays.dirs[i]);
        const float peer = EmbreeHit(p, rays.origins[i], rays.dirs[i]);
        hits += peer != kInf;
        same += (ours == kInf && peer == kInf) || std::fabs(ours - peer) <= 1e-3f * peer + 1e-3f;
    }
    printf("precise hit: %u of %u rays give Embree's nearest hit (%u hits)\n", same, kRays, hits);
}

BENCHMARK(BM_AgentViews)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreciseHit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmbreeHit)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_AgentViews", "BM_PlainLoop");
    reporter.PrintSpeedRatio("BM_PreciseHit", "BM_EmbreeHit");
    PrintPicks();
    PrintAgreement();
    benchmark::Shutdown();
    if (s_scene) {
        unlink(s_scene->archive.c_str());
        rmdir(s_scene->folder.c_str());
    }
    return 0;
}
