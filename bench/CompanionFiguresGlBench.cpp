// The companion windows' figures on Mesa's software rasteriser (an
// off-screen OpenGL ES device) at 1280 x 720, beside the same figures drawn
// through the model instances alone, in frames per second:
//   hm: one UI frame (tick and render step) with the party roster of the
//       player and seven heroes (8 portraits), three hero commanders (a
//       portrait each) and the stylist window with 32 figures (its 31
//       icons and its preview: no profession and sex of the kit has exactly
//       32 choices), every figure the kit's doll stand-in, with the frames,
//       art and texts around them;
//   model: the same figure instances (one model instance of the doll
//       figure for each portrait, icon and preview), each in the viewport
//       its doll had on the UI's screen, with that doll's camera and
//       projection, updated by ModelUpdateRender and drawn by
//       GrDevDrawModels, no frames at all.
// The viewports are measured once from the UI before the runs, so both
// sides draw the same figures into the same rectangles. To look at what
// each side draws: HM_COMPANION_FIGURES_BENCH_DUMP=/tmp/hm.ppm and
// HM_COMPANION_FIGURES_PEER_DUMP=/tmp/model.ppm.
#include "BenchGl.h"
#include "BenchKitUi.h"
#include "BenchRatio.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Model/MdlInst.h"
#include "Engine/Model/MdlMaterialSet.h"
#include "Game/Char/CharHero.h"
#include "Game/Ui/Game/GmAgentDoll.h"
#include "Game/Ui/Game/GmCompanionTestUtil.h"
#include "Game/Ui/Game/GmDoll.h"
#include "Game/Ui/Game/GmDollCamera.h"
#include "Game/Ui/Game/GmDollComposite.h"
#include "Game/Ui/Game/GmHairStyle.h"
#include "Game/Ui/Game/GmItemTestUtil.h"
#include "Game/Ui/Game/GmPosseRoster.h"
#include "Game/Ui/Game/GmStylistPicker.h"
#include "Game/Ui/Game/Hud/GmAgentCommander.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"
#include "Game/Ui/Game/Hud/GmCommanderWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1280;
constexpr uint32_t kHeight = 720;
constexpr uint32_t kFigureModel = 0x100470;
constexpr uint32_t kHeroes = 7, kCommanders = 3, kStylistFigures = 32;
constexpr uint32_t kFigures = 1 + kHeroes + kCommanders + kStylistFigures;
constexpr uint32_t kFirstHero = 21, kFoe = 40;
constexpr uint32_t kPickers[4] = {GM_HAIR_CHILD_FACE_PICKER, GM_HAIR_CHILD_STYLE_PICKER, GM_HAIR_CHILD_COLOR_PICKER,
                                  GM_HAIR_CHILD_SKIN_PICKER};

CharHeroActive s_heroes[kCommanders];
uint32_t s_profession = 3, s_sex = 0;

// The profession and sex whose four pickers hold, with the preview, the
// stylist's 32 figures (the closest when none does exactly).
void ChooseStylistCharacter() {
    uint32_t best = ~0u;
    for (uint32_t profession = 1; profession < 11; ++profession)
        for (uint32_t sex = 0; sex < 2; ++sex) {
            const GmStyleLimits l = GmStyleLimitsFor(profession, sex);
            const int32_t highest[4] = {l.face, l.hairStyle, l.hairColor, l.skinColor};
            uint32_t icons = 0;
            for (int32_t h : highest)
                icons += uint32_t(h + 1);
            const uint32_t off = icons + 1 > kStylistFigures ? icons + 1 - kStylistFigures : kStylistFigures - icons - 1;
            if (off < best) {
                best = off;
                s_profession = profession;
                s_sex = sex;
            }
        }
}

uint32_t StylistAppearance() {
    uint32_t word = GmStyleWith(0, GM_STYLE_SLOT_PROFESSION, s_profession);
    word = GmStyleWith(word, GM_STYLE_SLOT_SEX, s_sex);
    return GmStyleWith(word, GM_STYLE_SLOT_HEIGHT, GmStyleHeightStored(8));
}

// The worlds the windows read: a party of the player and seven heroes, the
// first three with commanders, a foe targeted, and the stylist's character.
struct Worlds {
    Worlds() {
        companions.playerAgent = 10;
        for (uint32_t i = 0; i < kHeroes; ++i)
            companions.heroes.push_back({kFirstHero + i, companions.playerId});
        for (uint32_t i = 0; i < kCommanders; ++i) {
            s_heroes[i] = {};
            s_heroes[i].hero = 5 + i;
            s_heroes[i].agent = kFirstHero + i;
            s_heroes[i].aiMode = i;
        }
        GmCommanderWorld w = GmCommanderDefaultWorld();
        w.heroOf = [](uint32_t agent) -> const CharHeroActive* {
            return agent >= kFirstHero && agent < kFirstHero + kCommanders ? &s_heroes[agent - kFirstHero] : nullptr;
        };
        w.petOf = [](uint32_t) -> const CharPet* { return nullptr; };
        w.mapKind = [] { return 1u; };
        w.agentName = [](uint32_t) -> TextCodedString { return TextEncodeId(704); };
        w.itemName = [](uint32_t) -> TextCodedString { return nullptr; };
        w.heroNumber = [](uint32_t agent) { return agent - kFirstHero + 1; };
        w.setAiMode = [](uint32_t, uint32_t) {};
        w.lockTarget = [](uint32_t, uint32_t) {};
        w.heroDropBundle = [](uint32_t) {};
        GmCommanderSetWorld(&w);
        GmCombatWorld c = GmCombatDefaultWorld();
        c.agentIsValid = [](uint32_t agent) { return agent == kFoe || (agent >= 10 && agent < kFirstHero + kHeroes); };
        c.agentIsCharacter = [](uint32_t) { return true; };
        c.allegiance = [](uint32_t agent) { return agent == kFoe ? 3u : 1u; };
        c.target = [] { return kFoe; };
        GmCombatSetWorld(&c);
        GmHairStyleWorld stylist = GmHairStyleDefaultWorld();
        stylist.appearance = [] { return StylistAppearance(); };
        stylist.unlocksLeft = [](uint32_t) { return 1u; };
        stylist.gameMaster = [] { return false; };
        stylist.random = [] { return 0u; };
        stylist.sendAppearance = [](uint32_t) {};
        stylist.playSound = [](const char16_t*) {};
        GmHairStyleSetWorld(&stylist);
    }
    ~Worlds() {
        GmHairStyleSetWorld(nullptr);
        GmCombatSetWorld(nullptr);
        GmCommanderSetWorld(nullptr);
    }
    GmFakeItemWorld items;
    GmCompanionFakes companions;
};

// A portrait's doll: the child that draws its figure.
FrameId DollOf(FrameId portrait) {
    return portrait ? FrameGetChild(portrait, GM_AGENT_DOLL_CHILD_DOLL) : 0;
}

// The UI of the measured frame: the kit, the stand-in figure, the worlds
// and the windows, settled; the figures' frames in `figures`.
class CompanionScreen {
public:
    bool Start(std::string* error) {
        if (!m_ui.Start(kWidth, kHeight, error))
            return false;
        ModelAddMtlReadyRef(true);
        FileIdToPath(kFigureModel, m_figurePath);
        GmDollStandInSetModelFile(m_figurePath);
        m_worlds = std::make_unique<Worlds>();
        m_root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
        const FrameId roster = FrameCreate(m_root, 0, 2, GmPosseRosterProc, 0, nullptr);
        FrameSetRect(roster, {8, 8}, {8 * GM_ROSTER_CELL_WIDTH, 90});
        figures.push_back(DollOf(FrameGetChild(roster, GM_ROSTER_AGENT_CODE_FIRST + m_worlds->companions.playerAgent)));
        for (uint32_t i = 0; i < kHeroes; ++i)
            figures.push_back(DollOf(FrameGetChild(roster, GM_ROSTER_AGENT_CODE_FIRST + kFirstHero + i)));
        for (uint32_t i = 0; i < kCommanders; ++i) {
            const FrameId commander = FrameCreate(m_root, 0, 3 + i, GmAgentCommanderProc, 0, nullptr);
            FrameSetRect(commander, {8, 110 + 100 * float(i)}, {260, 80});
            GmAgentCommanderSetAgent(commander, kFirstHero + i);
            figures.push_back(DollOf(FrameGetChild(commander, GM_AGENT_COMMANDER_CHILD_PORTRAIT)));
        }
        const FrameId stylist = FrameCreate(m_root, 0, 10, GmHairStyleProc, 0, nullptr);
        FrameSetRect(stylist, {420, 8}, {kWidth - 428.0f, kHeight - 16.0f});
        m_ui.Settle(60);
        figures.push_back(FrameGetChild(FrameGetChild(stylist, GM_HAIR_CHILD_PREVIEW), GM_HAIR_PREVIEW_CHILD_DOLL));
        for (uint32_t picker : kPickers) {
            const FrameId p = FrameGetChild(stylist, picker);
            for (uint32_t choice = 0; p && FrameGetChild(p, choice); ++choice)
                figures.push_back(FrameGetChild(FrameGetChild(p, choice), GM_STYLIST_ICON_CHILD_DOLL));

        }
        return true;
    }
    ~CompanionScreen() {
        if (m_root)
            FrameDestroy(m_root);
        m_worlds.reset();
        GmDollStandInSetModelFile(nullptr);
        ModelAddMtlReadyRef(false);
    }
    HGrDevice Device() const { return m_ui.Device(); }

    // The doll frames (a portrait's own doll child), one per figure.
    std::vector<FrameId> figures;

private:
    BenchKitUi m_ui;
    char16_t m_figurePath[FILE_ID_MAX_PATH] = {};
    std::unique_ptr<Worlds> m_worlds;
    FrameId m_root = 0;
};

// Each figure's viewport (fractions of the screen) and camera, measured
// once from its doll.
struct FigureView {
    MathRect viewport;
    MathVec3 eye, lookAt;
    float fov;
};
std::vector<FigureView> s_views;

bool MeasureViewports(std::string* error) {
    CompanionScreen screen;
    if (!screen.Start(error))
        return false;
    for (FrameId figure : screen.figures) {
        if (!figure || !FrameIsShownInTree(figure))
            continue;
        const MathRect r = FrameGetVisibleRect(figure);
        const MathRect v = {std::max(0.0f, r.x0 / kWidth), std::max(0.0f, r.y0 / kHeight),
                            std::min(1.0f, r.x1 / kWidth), std::min(1.0f, r.y1 / kHeight)};
        GmDollState st{};
        FrameSend(figure, DOLL_MSG_GET_STATE, nullptr, &st);
        const GmDollCamera& c = st.camera;
        const MathVec3 lookAt = {c.lookAt.value[0], c.lookAt.value[1], c.lookAt.value[2]};
        if (v.x1 > v.x0 && v.y1 > v.y0)
            s_views.push_back({v, GmDollEye(lookAt, c.yaw.value, c.zoom.value, c.heightOffset), lookAt, c.fov.value});
    }
    return true;
}

void CompanionWindows(benchmark::State& state) {
    CompanionScreen screen;
    std::string error;
    if (!screen.Start(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (const char* dump = getenv("HM_COMPANION_FIGURES_BENCH_DUMP"))
        BenchGlDumpPpm(dump, kWidth, kHeight);
    state.counters["draws_per_frame"] = double(BenchUiCountDraws(screen.Device()));
    for (auto _ : state)
        BenchUiStep(screen.Device());
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["figures"] = double(screen.figures.size());
}

// The figures through the model instances: per figure its viewport, the
// doll's camera and projection, an update and a draw.
void ModelInstances(benchmark::State& state) {
    HGrDevice device = BenchGlStartDevice(kWidth, kHeight);
    if (!device) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    std::string error;
    BenchArchive kit;
    if (!kit.OpenKit(&error)) {
        state.SkipWithError(error.c_str());
        GrDevClose(device);
        return;
    }
    GrModelInstall();
    ModelAddMtlReadyRef(true);
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(kFigureModel, path);
    std::vector<HModel> models;
    for (size_t i = 0; i < s_views.size(); ++i)
        if (HModel model = ModelCreate(path, {0, 0, 0}, MODEL_CREATE_NO_SOUNDS, nullptr))
            models.push_back(model);
    std::vector<std::vector<HGrModel>> lists(models.size());
    const auto frame = [&] {
        GrDevUpdate(device);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        for (size_t i = 0; i < models.size(); ++i) {
            lists[i].clear();
            ModelUpdateRender(models[i], 1.0f / 60, &lists[i], 0);
        }
        GrDevClear(device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF1C2A3C);
        for (size_t i = 0; i < models.size(); ++i) {
            const std::vector<HGrModel>& list = lists[i];
            const FigureView& f = s_views[i];
            const MathRect& v = f.viewport;
            GrDevSetViewport(device, v);
            GrTransformIdentity(GR_TRANSFORM_PROJECTION);
            GrTransformPerspective(GR_TRANSFORM_PROJECTION, f.fov, 250,
                                   ((v.x1 - v.x0) * kWidth) / ((v.y1 - v.y0) * kHeight), 0);
            GrTransformIdentity(GR_TRANSFORM_VIEW);
            GrTransformLookAt(GR_TRANSFORM_VIEW, f.eye, f.lookAt, {0, 0, -1});
            for (HGrModel m : list)
                GrModelCaptureTransform(m);
            GrDevClear(device, DDI_CLEAR_DEPTH, 0);
            if (!list.empty())
                GrDevDrawModels(device, uint32_t(list.size()), list.data(), 0);
        }
        GrDevSetViewport(device, {0, 0, 1, 1});
        GrDevEndFrame(device);
        BenchGlWaitForFrame();
    };
    // Warmed up as ours is: the first frames make the device's objects.
    frame();
    if (const char* dump = getenv("HM_COMPANION_FIGURES_PEER_DUMP"))
        BenchGlDumpPpm(dump, kWidth, kHeight);
    IGles3::GlContext* context = GlDdiGetContext(GrDevGetId(device));
    const uint32_t drawsBefore = context ? context->draw.draws : 0;
    frame();
    state.counters["draws_per_frame"] = double(context ? context->draw.draws - drawsBefore : 0);
    for (auto _ : state)
        frame();
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["figures"] = double(models.size());
    for (HModel m : models)
        ModelClose(m);
    ModelAddMtlReadyRef(false);
    GrDevClose(device);
}

BENCHMARK(CompanionWindows)->Name("companion_43_figures/hm")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ModelInstances)->Name("companion_43_figures/model")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

// Both sides share the rasteriser's threads with whatever else the machine
// runs: unless the command line says otherwise, each side runs seven times
// in a random interleaving and the medians are compared.
int main(int argc, char** argv) {
    ChooseStylistCharacter();
    std::string error;
    if (!MeasureViewports(&error)) {
        fprintf(stderr, "companion figures: %s\n", error.c_str());
        return 1;
    }
    printf("stylist character: profession %u sex %u; figure viewports %zu of %u\n", s_profession, s_sex,
           s_views.size(), kFigures);
    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false;
    for (int i = 1; i < argc; ++i)
        repetitionsGiven = repetitionsGiven || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    static char kRepetitions[] = "--benchmark_repetitions=7";
    static char kInterleave[] = "--benchmark_enable_random_interleaving=true";
    static char kAggregates[] = "--benchmark_report_aggregates_only=true";
    static char kMinTime[] = "--benchmark_min_time=0.5";
    if (!repetitionsGiven)
        args.insert(args.begin() + 1, {kRepetitions, kInterleave, kAggregates, kMinTime});
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* suffix = repetitionsGiven ? "" : "_median";
    reporter.PrintSpeedRatio(std::string("companion_43_figures/hm/real_time") + suffix,
                             std::string("companion_43_figures/model/real_time") + suffix);
    benchmark::Shutdown();
    return 0;
}
