// Rebuilding an edit box's text content (its redraw after a change: the
// text laid out and drawn, the caret's and the view's places measured) at
// 100, 10,000 and 65,535 characters, beside one measure of the same text
// with FrameMeasureText: a single-line edit beside a one-line measure, and
// a multi-line edit (words and line feeds, wrapped to its width) beside a
// wrapped measure in the same width. The redraw runs in a UI frame (tick
// and render on a back-end that accepts everything). The single-line edit
// is redrawn twice: after a repaint that changes nothing but the frame's
// layers (as after a caret move, a focus change or a skin's repaint), and
// after a typed character (the text changes, so it is measured again).
#include "BenchRatio.h"

#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrDev.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

int32_t AcceptAll(uint32_t, uint32_t, const void*) {
    return DDI_RESULT_OK;
}

HGrDevice Device() {
    static HGrDevice s_device = [] {
        GrDdiSetEntry(DDI_INTERFACE_GLES3, AcceptAll);
        return GrDevCreate(DDI_INTERFACE_GLES3, 0, nullptr);
    }();
    return s_device;
}

void Event(void (*handler)(const EventInfo&, const void*), uint32_t id, const void* data, uint32_t bytes,
           void* out = nullptr) {
    uint32_t handled = 0;
    handler({EVENT_MODE_LIVE, id, bytes, &handled, out}, data);
}

EventFrameResult s_result;

void Step() {
    const uint32_t ms = 16;
    Event(FrameOnTick, EVENT_TICK, &ms, sizeof(ms));
    Event(FrameOnPostTick, EVENT_RENDER, &ms, sizeof(ms), &s_result);
}

void Start() {
    static bool s_installed = false;
    if (!s_installed) {
        FrameInputInstall();
        FrameTextInstall();
        s_installed = true;
    }
    FrameInit(Device());
    const int32_t size[2] = {1920, 1080};
    Event(FrameOnWindowSize, EVENT_SIZE, size, sizeof(size));
}

std::u16string Text(int64_t count) {
    std::u16string text;
    for (int64_t i = 0; i < count; ++i)
        text.push_back(char16_t(u'a' + i % 26));
    return text;
}

void Redraw(benchmark::State& state) {
    Start();
    const FrameId edit = FrameCreate(0, 0, 1, CtlEditProc, 0, nullptr);
    FrameSetRect(edit, {100, 100}, {400, 24});
    const std::u16string text = Text(state.range(0));
    CtlEditSetMaxChars(edit, uint32_t(text.size() + 1));
    CtlEditSetText(edit, text.c_str());
    CtlEditSetSelection(edit, uint32_t(text.size() / 2), uint32_t(text.size() / 2));
    Step();
    for (auto _ : state) {
        FrameInvalidateLayers(edit, CtlLayerBit(CTL_LAYER_TEXT) | CtlLayerBit(CTL_LAYER_CARET));
        Step();
    }
    FrameShutdown();
}

// A letter typed over the one before the caret at every step, so the text
// differs at each redraw.
void Type(benchmark::State& state) {
    Start();
    const FrameId edit = FrameCreate(0, 0, 1, CtlEditProc, 0, nullptr);
    FrameSetRect(edit, {100, 100}, {400, 24});
    const std::u16string text = Text(state.range(0));
    const uint32_t mid = uint32_t(text.size() / 2);
    CtlEditSetMaxChars(edit, uint32_t(text.size() + 1));
    CtlEditSetText(edit, text.c_str());
    Step();
    char16_t letter = u'x';
    for (auto _ : state) {
        CtlEditSetSelection(edit, mid, mid - 1);
        FrameKeyRec key = {letter, 0, 0};
        FrameSendSys(edit, FRAME_MSG_KEY, &key, nullptr);
        letter = letter == u'x' ? u'y' : u'x';
        Step();
    }
    FrameShutdown();
}

void Measure(benchmark::State& state) {
    Start();
    const FrameId frame = FrameCreate(0, 0, 1, nullptr, 0, nullptr);
    FrameSetRect(frame, {100, 100}, {400, 24});
    const std::u16string text = Text(state.range(0));
    const CtlTextOptions opts = CtlTextOpts(FRAME_TEXT_SINGLE_LINE);
    Step();
    for (auto _ : state) {
        const MathVec2 size =
            FrameMeasureText(frame, text.c_str(), uint32_t(text.size()), {0, 0, 1e6f, 1e6f}, opts.words, nullptr);
        benchmark::DoNotOptimize(size);
    }
    FrameShutdown();
}

// Words of five letters, a line feed after every twelfth.
std::u16string Lines(int64_t count) {
    std::u16string text;
    for (int64_t i = 0; i < count; ++i)
        text.push_back(i % 6 != 5 ? char16_t(u'a' + i % 26) : (i % 72 == 71 ? u'\n' : u' '));
    return text;
}

void RedrawLines(benchmark::State& state) {
    Start();
    const FrameId edit = FrameCreate(0, CTL_EDIT_STYLE_MULTILINE, 1, CtlEditProc, 0, nullptr);
    FrameSetRect(edit, {100, 100}, {400, 300});
    const std::u16string text = Lines(state.range(0));
    CtlEditSetMaxChars(edit, uint32_t(text.size() + 1));
    CtlEditSetText(edit, text.c_str());
    CtlEditSetSelection(edit, uint32_t(text.size() / 2), uint32_t(text.size() / 2));
    Step();
    for (auto _ : state) {
        FrameInvalidateLayers(edit, CtlLayerBit(CTL_LAYER_TEXT) | CtlLayerBit(CTL_LAYER_CARET));
        Step();
    }
    FrameShutdown();
}

void MeasureLines(benchmark::State& state) {
    Start();
    const FrameId frame = FrameCreate(0, 0, 1, nullptr, 0, nullptr);
    FrameSetRect(frame, {100, 100}, {400, 300});
    const std::u16string text = Lines(state.range(0));
    const CtlTextOptions opts = CtlTextOpts(0);
    Step();
    for (auto _ : state) {
        const MathVec2 size =
            FrameMeasureText(frame, text.c_str(), uint32_t(text.size()), {0, -1e9f, 380, 0}, opts.words, nullptr);
        benchmark::DoNotOptimize(size);
    }
    FrameShutdown();
}

BENCHMARK(Redraw)->Name("edit_text/redraw")->Arg(100)->Arg(10000)->Arg(65535);
BENCHMARK(Type)->Name("edit_text/type")->Arg(100)->Arg(10000)->Arg(65535);
BENCHMARK(Measure)->Name("edit_text/measure")->Arg(100)->Arg(10000)->Arg(65535);
BENCHMARK(RedrawLines)->Name("edit_lines/redraw")->Arg(100)->Arg(10000)->Arg(65535);
BENCHMARK(MeasureLines)->Name("edit_lines/measure")->Arg(100)->Arg(10000)->Arg(65535);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* arg : {"100", "10000", "65535"})
        reporter.PrintSpeedRatio("edit_text/redraw", "edit_text/measure", arg);
    for (const char* arg : {"100", "10000", "65535"})
        reporter.PrintSpeedRatio("edit_text/type", "edit_text/measure", arg);
    for (const char* arg : {"100", "10000", "65535"})
        reporter.PrintSpeedRatio("edit_lines/redraw", "edit_lines/measure", arg);
    return 0;
}
