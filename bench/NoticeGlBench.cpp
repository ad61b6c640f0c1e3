// The world screen's notices on Mesa's software rasteriser, an off-screen
// OpenGL ES device of 1280 x 720 (Game/Main/MainWorldSceneTestUtil.h), in
// frames per second:
//   plain:   the world frame with the view's heads-up display as the player
//            enters (the chat closed);
//   notices: the same frame with the chat open in full, a notify text, a
//            hint, a label and the cinematic frame's letterbox bars with a
//            subtitle, each held for longer than the run.
// Each frame is one step of the program's loop (the agents' and frames'
// tick and the render, 16 ms) and waits until the rasteriser has drawn it.
// The ratio printed at the end is the share of the plain frame rate the
// notices keep (the target is 0.8 or more). Each run also reports
// cpu_ms_per_frame, the processor time of every thread a frame. With
// HM_NOTICE_BENCH_DUMP=<file> the notices' frame, as measured, is written
// there as a PPM picture.
#include "BenchGl.h"
#include "BenchRatio.h"
#include "BenchWorldScene.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Text/Text.h"
#include "Game/Cinematic/CiPlay.h"
#include "Game/Main/MainWorldSceneTestUtil.h"
#include "Game/Ui/Game/Hud/GmCinematic.h"
#include "Game/Ui/Game/Hud/GmLabel.h"
#include "Game/Ui/Game/Hud/GmNotice.h"
#include "Game/Ui/Game/View/GmView.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>
#include <memory>
#include <string>

namespace {

constexpr uint32_t kWidth = 1280, kHeight = 720;
constexpr uint32_t kFrameMs = 16;
constexpr uint32_t kHoldMs = 600000;  // longer than any run
constexpr uint32_t kTextSubtitle = 757, kTextTitle = 759, kTextSub = 760, kTextHint = 29801;

std::unique_ptr<MainWorldScene> s_scene;

// A notify text of 200 characters or more, which holds about 16 s: longer
// than the notices' run (its reading time grows with its length).
const std::u16string& LongNotice() {
    static const std::u16string s_text = [] {
        std::u16string literal;
        while (literal.size() < 200)
            literal += u"The ferry to the far shore leaves when the lanterns are lit. ";
        return std::u16string(TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, literal.c_str())}));
    }();
    return s_text;
}

void ShowNotices() {
    const FrameId view = s_scene->View();
    FrameSend(FrameGetChild(view, GM_VIEW_CODE_CHAT), GM_CHAT_MSG_OPEN_FULL, nullptr, nullptr);
    GmNotifyTextShow(view, LongNotice().c_str());
    const std::u16string hintText = TextEncodeId(kTextHint);
    GmHintRec hint{};
    hint.text = hintText.c_str();
    hint.durationMs = kHoldMs;
    hint.hintId = 1;
    GmHintShow(view, hint);
    const std::u16string title = TextEncodeId(kTextTitle), sub = TextEncodeId(kTextSub);
    GmLabelCreate(view, 3, {title.c_str(), sub.c_str(), false, float(kHoldMs) / 1000.0f, 0});
    FrameBroadcast(GM_MSG_CINE_BARS, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    const std::u16string subtitle = TextEncodeId(kTextSubtitle);
    CineSubtitle line{subtitle.c_str(), kHoldMs};
    FrameBroadcast(UI_MSG_CINE_SUBTITLE, &line, nullptr);
}

void Frames(benchmark::State& state) {
    const double start = BenchProcessCpuSeconds();
    for (auto _ : state) {
        s_scene->Step(kFrameMs);
        BenchGlWaitForFrame();
    }
    BenchCpuCounter(state, start);
}

void Plain(benchmark::State& state) {
    Frames(state);
}

void Notices(benchmark::State& state) {
    static bool s_shown = false;
    if (!s_shown) {
        s_shown = true;
        ShowNotices();
        // The texts decode and every notice has faded in.
        if (!s_scene->StepUntilSteady(kFrameMs, 600))
            fprintf(stderr, "NoticeGlBench: the notices did not hold still; measuring anyway\n");
        if (const char* dump = getenv("HM_NOTICE_BENCH_DUMP")) {
            const std::vector<uint32_t> pixels = s_scene->Capture();
            if (FILE* f = fopen(dump, "wb")) {
                fprintf(f, "P6\n%u %u\n255\n", kWidth, kHeight);
                for (uint32_t p : pixels) {
                    const unsigned char rgb[3] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
                    fwrite(rgb, 1, 3, f);
                }
                fclose(f);
            }
        }
    }
    Frames(state);
}

BENCHMARK(Plain)->Name("world_1280x720/plain")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Notices)->Name("world_1280x720/notices")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    s_scene = std::make_unique<MainWorldScene>();
    if (!BenchStartWorldScene(s_scene.get(), "NoticeGlBench", kWidth, kHeight, kFrameMs))
        return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("world_1280x720/notices/real_time", "world_1280x720/plain/real_time");
    s_scene.reset();
    benchmark::Shutdown();
    return 0;
}
