// The screens of the pre-game road (the walk of
// Tools/TestRealm/Main/PreGameWalk.sh) on Mesa's software rasteriser, an
// off-screen OpenGL ES device of 1280 x 720, each beside a plain clear and
// present of the same size made directly with GL, in frames per second:
//   login:   the login frame with its dialog and the message of the day,
//            laid out by the kit's forms, its texts decoded from the kit;
//   select:  the character select screen with the realm's two characters,
//            its buttons, sort list, status list and info panel, over the
//            pre-game 3-D scene as the program has it: the focused
//            character standing as the kit's figure, drawn through the
//            post-processing chain with the preferences' default effects
//            (the bloom among them), measured once the scene stands still;
//   create:  the character creation screen at its first step;
//   loading: the loading screen for the start map;
//   plain:   a clear and a present of the window, each frame read back as
//            the screens' are.
// Each screen's frame is one UI frame (tick and render step) after its
// texts and font pages have arrived. The ratios printed at the end are the
// plain frame rate's share each screen keeps (the target is 0.5 or more).
// Each run also reports cpu_ms_per_frame, the processor time of every
// thread (the rasteriser's included) a frame: steadier than the wall time
// on a loaded machine. The select screen's target is 25 ms of it (1.5
// cores at 60 frames a second).
#include "BenchArchive.h"
#include "BenchGl.h"
#include "BenchKitUi.h"
#include "BenchLoginShell.h"
#include "BenchRatio.h"

#include "Engine/Frame/FrameSys.h"
#include "Engine/Services/PostProc/PostProcChain.h"
#include "Engine/Services/PostProc/PostProcSettings.h"
#include "Game/Main/Program/MainPregame.h"
#include "Game/Main/Program/MainPregameModel.h"
#include "Game/Ui/Account/ActFrLogin.h"
#include "Game/Ui/Account/ActShell.h"
#include "Game/Ui/Char/UiChSelect.h"
#include "Game/Ui/Char/UiChSelectTestUtil.h"
#include "Game/Ui/Char/UiChShellHost.h"
#include "Game/Ui/Game/CharCreate/CrFakeHostTestUtil.h"
#include "Game/Ui/Game/CharCreate/CrFakeScreenHostTestUtil.h"
#include "Game/Ui/Game/CharCreate/CrScreenFrame.h"
#include "Game/Ui/PreGame/LdFrameContent.h"
#include "Game/Ui/PreGame/LdProgress.h"
#include "Game/Ui/PreGame/UiPregame.h"
#include "Game/Ui/UiGame.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr uint32_t kWidth = 1280;
constexpr uint32_t kHeight = 720;

// The UI on the device with the kit's archive, forms and English texts, for
// one screen that `open` makes under the frame it is given; measured once
// its texts have arrived. HM_ROAD_BENCH_DUMP=<folder> keeps each measured
// picture there as <screen>.ppm.
void MeasureScreen(benchmark::State& state, const char* name, const std::function<void(FrameId)>& open,
                   const std::function<void()>& close) {
    BenchKitUi ui;
    std::string error;
    if (!ui.Start(kWidth, kHeight, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    HGrDevice device = ui.Device();
    const FrameId game = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 2, nullptr, 0, u"Game");
    open(game);
    ui.Settle(60);  // and fades end
    // The pre-game scene's camera glides to the screen's place first, and
    // creeps on a little longer: the screen is measured as the player sits
    // at it, the scene standing still (its picture kept).
    for (int frame = 0; frame < 3000 && UiPregameIsMoving(); ++frame)
        BenchUiStep(device);
    for (int frame = 0; frame < 600 && UiPregameGetFrame() && !UiPregameShowsKeptPicture(); ++frame)
        BenchUiStep(device);
    const uint32_t draws = BenchUiCountDraws(device);
    if (const char* dump = getenv("HM_ROAD_BENCH_DUMP"))
        BenchGlDumpPpm((std::string(dump) + "/" + name + ".ppm").c_str(), kWidth, kHeight);
    const double cpuStart = BenchProcessCpuSeconds();
    for (auto _ : state)
        BenchUiStep(device);
    BenchCpuCounter(state, cpuStart);
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = double(draws);
    FrameDestroy(game);
    close();
}

void Login(benchmark::State& state) {
    MeasureScreen(
        state, "login",
        [](FrameId game) {
            ActShellSet(&kBenchLoginShell);
            FrameCreate(game, FRAME_STYLE_FILL_PARENT, 30, ActFrLoginProc, 0, u"ActFrLogin");
        },
        [] { ActShellSet(nullptr); });
}

// The realm's two characters (Content/Realm/Characters.txt), two slots.
UiChFakeHost s_selectHost;

// The effects the preferences turn on by default: bloom (and its HD
// pyramid), the overlay, motion blur, colour and ambient occlusion.
constexpr uint32_t kDefaultPostProc = POST_FEATURE_BLOOM | POST_FEATURE_BLOOM_HD | POST_FEATURE_OVERLAY |
                                      POST_FEATURE_MOTION_BLUR | POST_FEATURE_COLOR | POST_FEATURE_SSAO;

// The program's scene (MainPregameInstall) enters the selection on its
// first timer tick, as it does back from the world; the login screen is
// not needed on the way.
void Select(benchmark::State& state) {
    MeasureScreen(
        state, "select",
        [](FrameId game) {
            s_selectHost = UiChFakeHost();
            s_selectHost.AddCharacter(u"Mira Ashgrove");
            s_selectHost.AddCharacter(u"Tobin Reed");
            s_selectHost.current = u"Mira Ashgrove";
            UiChShellSet(&s_selectHost);
            MainPregameInstall({});
            UiPregameSetScreenProc(UI_PREGAME_CHILD_LOGIN, nullptr);
            PostProcEnable(kDefaultPostProc);
            FrameCreate(game, FRAME_STYLE_FILL_PARENT, UI_GAME_CHILD_PREGAME, MainPregameProc, 0, nullptr);
        },
        [] {
            PostProcDisable();
            MainPregameModelRemove();
            for (uint32_t code = 0; code < UI_PREGAME_CHILDREN; ++code)
                UiPregameSetScreenProc(code, nullptr);
            UiPregameSetServices(nullptr);
            UiChShellSet(nullptr);
        });
}

CrFakeHost s_createHost;
CrFakeScreenHost s_createScreenHost;

void Create(benchmark::State& state) {
    MeasureScreen(
        state, "create",
        [](FrameId game) {
            CrScreenFrameSetHosts(&s_createHost, &s_createScreenHost);
            FrameCreate(game, 0, UI_GAME_CHILD_PREGAME, nullptr, 0, nullptr);
            FrameCreate(game, FRAME_STYLE_FILL_PARENT, UI_GAME_CHILD_CHAR_CREATE, CrScreenFrameProc, 0,
                        u"CharCreate");
        },
        [] { CrScreenFrameSetHosts(nullptr, nullptr); });
}

void Loading(benchmark::State& state) {
    MeasureScreen(
        state, "loading",
        [](FrameId game) {
            static LdCreateParams params = {MapId(0), 0, 0};
            FrameCreate(game, FRAME_STYLE_FILL_PARENT, UI_GAME_CHILD_LOADING, LdFrameScreenProc,
                        reinterpret_cast<uintptr_t>(&params), u"Loading");
        },
        [] {});
}

// A clear and a present of the window: the quad peer with no quads.
void Plain(benchmark::State& state) {
    BenchGlQuadPeer(state, kWidth, kHeight, 0, 16, 0xFFFFFFFF, [](unsigned, BenchGlQuadDraw*) {});
}

BENCHMARK(Login)->Name("pregame_1280x720/login")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Select)->Name("pregame_1280x720/select")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Create)->Name("pregame_1280x720/create")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Loading)->Name("pregame_1280x720/loading")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Plain)->Name("pregame_1280x720/plain")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* screen : {"login", "select", "create", "loading"})
        reporter.PrintSpeedRatio(std::string("pregame_1280x720/") + screen + "/real_time",
                                 "pregame_1280x720/plain/real_time");
    benchmark::Shutdown();
    return 0;
}
