// Character shadows on Mesa's software rasteriser: 32 characters (the kit's
// wolf, walking) stand in a ring around the focus on a 1280 x 720
// off-screen device, each with its shadow. At quality 3 the nearest 9 draw
// their silhouettes into textures of 128², at quality 4 all 32 into
// textures of 256²; each frame the shadows sort, animate their models and
// draw them from the sun, and the frame waits for the rasteriser. Beside it
// the same models are animated by ModelUpdateRender alone and drawn plainly
// into as many render targets of the same size under a fixed camera. The
// run prints the silhouettes each quality held.
#include "BenchGl.h"
#include "BenchRatio.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Model/MdlInst.h"
#include "Engine/Model/MdlMaterialSet.h"
#include "Game/AgentView/AvShadow.h"
#include "Game/AgentView/AvShadowSlots.h"
#include "Game/AgentView/AvShadowTarget.h"
#include "Game/AgentView/AvWorld.h"
#include "Tools/Content/ContentModel.h"
#include "bench/BenchArchive.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1280, kHeight = 720;
constexpr uint32_t kCharacters = 32;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kCameraDistance = 500;
// The peer clears to grey: its unlit, unskinned figure may draw black.
constexpr uint8_t kPeerClear = 0x80;

struct Scene {
    BenchArchive archive;
    HGrDevice device = nullptr;
    std::u16string path;
    uint32_t sequence = 0;
    std::vector<MathVec3> positions;
    std::vector<HModel> ours, plain;
    std::vector<AvShadow*> shadows;
    bool ready = false;
};

Scene* s_scene = nullptr;
uint32_t s_overlays = 0;

// The kit's wolf, stored in the run's archive; its first sequence plays.
bool StoreWolf(Scene& s, std::string* error) {
    std::vector<ContentModel> kit;
    if (!ContentModelCollect(std::string(HM_SOURCE_DIR) + "/Content/Models", &kit, error))
        return false;
    for (const ContentModel& m : kit) {
        if (m.name != "grey_wolf")
            continue;
        if (m.skeleton.sequences.empty()) {
            *error = "the kit's grey_wolf has no sequence";
            return false;
        }
        std::vector<uint8_t> bytes;
        if (!ContentModelWrite(m, &bytes, error))
            return false;
        HFile file = FileOpenStream(nullptr, m.fileId, 0, FILE_OPEN_WRITE, nullptr);
        if (!file) {
            *error = "the archive takes no model";
            return false;
        }
        FileWrite(file, bytes.data(), uint32_t(bytes.size()));
        HandleClose(HandleRecOf(file));
        char16_t wide[FILE_ID_MAX_PATH];
        FileIdToPath(m.fileId, wide);
        s.path = wide;
        s.sequence = m.skeleton.sequences[0].id;
        return true;
    }
    *error = "the kit has no grey_wolf";
    return false;
}

// The world the shadows ask for their ground overlays: numbered, nothing
// drawn.
void InstallWorld() {
    AvWorld w;
    w.overlayCreate = [](float, uint32_t) { return AvOverlay(++s_overlays); };
    w.overlaySetPosition = [](AvOverlay, const AvAgentPoint&, MathVec2) {};
    w.overlaySetColor = [](AvOverlay, uint32_t) { return true; };
    w.overlayClose = [](AvOverlay) {};
    w.overlayShow = [](AvOverlay, bool) {};
    w.overlaySetTexture = [](AvOverlay, HGrTexture) {};
    w.overlaySetRect = [](AvOverlay, const MathRect&) {};
    AvSetWorld(w);
}

HModel NewModel(const Scene& s, const MathVec3& pos) {
    HModel m = ModelCreate(s.path.c_str(), pos, MODEL_CREATE_NO_SOUNDS, nullptr);
    ModelPlaySequenceById(m, s.sequence, 0);
    return m;
}

Scene* Setup(std::string* error) {
    if (s_scene)
        return s_scene->ready ? s_scene : nullptr;
    s_scene = new Scene;
    Scene& s = *s_scene;
    if (!s.archive.OpenEmpty(error) || !StoreWolf(s, error))
        return nullptr;
    s.device = BenchGlStartDevice(kWidth, kHeight);
    if (!s.device) {
        *error = "no OpenGL ES 3 device";
        return nullptr;
    }
    GrDevSetMode(s.device, GR_MODE_WINDOWED);
    if (!AvShadowTargetsAvailable()) {
        *error = "the device renders into no textures";
        return nullptr;
    }
    GrModelInstall();
    // The kit's skins are not in the run's archive: the models draw without
    // waiting for them.
    ModelAddMtlReadyRef(true);
    InstallWorld();
    AvShadowSetEnabled(true);
    AvShadowInit();
    for (uint32_t i = 0; i < kCharacters; ++i) {
        const float a = float(i) * 6.2831853f / kCharacters, r = 100.0f + float(i) * 10.0f;
        s.positions.push_back({std::cos(a) * r, std::sin(a) * r, 0});
        s.ours.push_back(NewModel(s, s.positions.back()));
        s.plain.push_back(NewModel(s, s.positions.back()));
        if (!ModelIsReady(s.ours.back())) {
            *error = "the wolf's model is not ready";
            return nullptr;
        }
        s.shadows.push_back(AvShadowCreate(s.ours.back(), s.positions.back(), false));
    }
    s.ready = true;
    return &s;
}

// The texels of a render target that differ from the colour it was
// cleared to: what was drawn into it.
double DrawnTexels(HGrTexture target, uint32_t size, uint8_t clear) {
    if (!target)
        return 0;
    GrDevSetRenderTarget(nullptr, target, nullptr, false);
    GrDevFlush(nullptr);  // the target bound before reading
    std::vector<uint8_t> pixels(size_t(size) * size * 4);
    glReadPixels(0, 0, GLsizei(size), GLsizei(size), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    GrDevSetRenderTarget(nullptr, nullptr, nullptr, true);
    double lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        lit += pixels[i] != clear || pixels[i + 1] != clear || pixels[i + 2] != clear;
    return lit;
}

// One frame of the shadows as the character views drive them.
void ShadowFrame(Scene& s) {
    ModelTick(kDt);
    AvShadowSortAndAssign({0, 0, 0});
    for (uint32_t i = 0; i < kCharacters; ++i) {
        bool drawn = false;
        AvShadowUpdate(s.shadows[i], s.ours[i], s.positions[i], 0, kDt, kCameraDistance, &drawn);
    }
    AvShadowFrameStep(kDt);
    BenchGlWaitForFrame();
}

void BM_AvShadowFrame(benchmark::State& state) {
    std::string error;
    Scene* s = Setup(&error);
    if (!s) {
        state.SkipWithError(error.c_str());
        return;
    }
    AvShadowSetQuality(uint32_t(state.range(0)));
    for (int i = 0; i < 60; ++i)  // the textures handed out, the fades done
        ShadowFrame(*s);
    state.counters["silhouettes"] = AvShadowSilhouettes();
    state.counters["drawn_texels_0"] =
        DrawnTexels(AvShadowTargetTexture(0), AvShadowGroups(uint32_t(state.range(0)))[0].size, 0);
    const double start = BenchProcessCpuSeconds();
    for (auto _ : state)
        ShadowFrame(*s);
    BenchCpuCounter(state, start);
}

// The peer: as many models as the quality has textures, animated and drawn
// plainly into render targets of the same size.
void BM_PlainTargetFrame(benchmark::State& state) {
    std::string error;
    Scene* s = Setup(&error);
    if (!s) {
        state.SkipWithError(error.c_str());
        return;
    }
    uint32_t count = 0, size = 0;
    for (const AvShadowGroup& g : AvShadowGroups(uint32_t(state.range(0)))) {
        count += g.count;
        size = g.size;
    }
    std::vector<HGrTexture> targets;
    for (uint32_t i = 0; i < count; ++i)
        targets.push_back(GrTextureCreateRenderTarget({size, size}, false));
    GrDevPreloadTextures(nullptr, count, targets.data());
    // Each model's camera is fixed: the shadows' own view of a figure of
    // the model's bounds from the lowest sun.
    std::vector<AvShadowCamera> cameras;
    for (uint32_t i = 0; i < count; ++i) {
        float radius = 0, top = 0, bottom = 0;
        ModelGetBoundsAxis(s->plain[i], 1, &radius, &top, &bottom);
        cameras.push_back(
            AvShadowCameraOf(s->positions[i], radius, top - bottom, AvShadowSunOf(AV_SHADOW_SUN_MIN)));
    }
    std::vector<HGrModel> list;
    auto frame = [&] {
        ModelTick(kDt);
        for (uint32_t i = 0; i < count; ++i) {
            list.clear();
            ModelUpdateRender(s->plain[i], kDt, &list, MODEL_UPDATE_KEEP_LOD | MODEL_UPDATE_HIDE_CLOUDS);
            GrTransformIdentity(GR_TRANSFORM_PROJECTION);
            GrTransformOrtho(GR_TRANSFORM_PROJECTION, cameras[i].ortho, AV_SHADOW_VIEW_DEPTH);
            GrTransformIdentity(GR_TRANSFORM_VIEW);
            GrTransformLookAt(GR_TRANSFORM_VIEW, cameras[i].eye, cameras[i].target, {0, 1, 0});
            for (HGrModel m : list)
                GrModelCaptureTransform(m);
            GrDevSetRenderTarget(nullptr, targets[i], nullptr, false);
            GrDevSetViewport(nullptr, {0, 0, 1, 1});
            GrDevClear(nullptr, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xff000000u | kPeerClear * 0x010101u);
            if (!list.empty())
                GrDevDrawModels(nullptr, uint32_t(list.size()), list.data(), 0);
            GrDevFlush(nullptr);
            GrDevSetRenderTarget(nullptr, nullptr, nullptr, true);
        }
        BenchGlWaitForFrame();
    };
    for (int i = 0; i < 60; ++i)
        frame();
    state.counters["targets"] = count;
    state.counters["drawn_texels_0"] = DrawnTexels(targets[0], size, kPeerClear);
    const double start = BenchProcessCpuSeconds();
    for (auto _ : state)
        frame();
    BenchCpuCounter(state, start);
    for (HGrTexture t : targets)
        GrTextureClose(t);
}

BENCHMARK(BM_AvShadowFrame)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainTargetFrame)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_AvShadowFrame", "BM_PlainTargetFrame", "3/real_time");
    reporter.PrintSpeedRatio("BM_AvShadowFrame", "BM_PlainTargetFrame", "4/real_time");
    benchmark::Shutdown();
    return 0;
}
