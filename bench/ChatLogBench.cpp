// 10,000 player lines through the chat log on Mesa's software rasteriser
// (an off-screen OpenGL ES device of 1280 x 720, the kit's texts), beside
// the same texts set on plain markup-text controls in a frame list:
//   chat_log: the lines go into the chat module's history 50 a UI frame and
//             the log takes them from there: the line's coded text with its
//             empty time stamp, decoding, paragraph quoting, the template
//             link scan, the filter, layout in the scroll view; its 512
//             line controls are recycled oldest first;
//   plain:    the same coded texts set, 50 a UI frame, on 512 markup-text
//             controls in a frame list, the oldest moved to the end and set
//             again, decoded and laid out without any processing. They draw
//             with the chat's text options (outlined and shadowed glyphs),
//             whose glyph conversion is most of either side's time, so that
//             the ratio shows what the log's own work costs.
// Each iteration runs UI frames until the 10,000 lines are in and every
// decode has arrived. The ratio printed at the end is the share of the
// plain time the chat log keeps (the target is 0.5 or more).
#include "BenchGl.h"
#include "BenchKitUi.h"
#include "BenchRatio.h"

#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Chat/ChatLog.h"
#include "Game/Ui/Game/Chat/GmChatLog.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1280, kHeight = 720;
constexpr uint32_t kLines = 10000, kPerFrame = 50;
constexpr uint32_t kTextLiteral = 8;       // %str1%
constexpr uint32_t kChatTextOptions = 24;  // as the log's lines draw
constexpr uint32_t kChannels[] = {0, 3, 11, 12, 9, 0, 6, 11};

// Player lines as the UI root formats them: the sender's name as link 1,
// then the quoted text with build links, paragraphs and plain words.
std::vector<std::u16string> Texts() {
    const char16_t* const senders[] = {u"Mira Fenwick", u"Tobin Ashgrove", u"Elsa Marrowby", u"Quill Brackwater"};
    const char16_t* const bodies[] = {
        u"anyone for the ferry run? try [Fenlight;S7Fx2] or [Wardens;E4Qa]",
        u"selling a reed bow<p>and three hides<p>pst me",
        u"the bridge gate is shut again, go round by the mill",
        u"[Stormglass;S1] [Hearth;S2] [Lantern;E3] are my three builds",
        u"meet at the shrine after the dusk bell",
    };
    std::vector<std::u16string> texts;
    for (uint32_t i = 0; i < 40; ++i) {
        const std::u16string literal = std::u16string(u"<a=1>") + senders[i % 4] + u"</a>: <quote>" + bodies[i % 5];
        texts.emplace_back(TextEncode(kTextLiteral, {TextParam::Str(TEXT_PARAM_LITERAL1, literal.c_str())}));
    }
    return texts;
}

const GmChatLogServices kServices = {
    // Codes that begin with S or E stand for valid skill and equipment codes.
    [](const std::u16string& code) -> uint32_t { return code[0] == u'S' ? 0u : code[0] == u'E' ? 1u : 2u; },
    nullptr, [](uint32_t) { return false; }, [] { return false; }, nullptr, nullptr,
};

void UntilDecoded(HGrDevice device) {
    for (int i = 0; i < 1000 && FrameTextPendingDecodes(); ++i)
        BenchUiStep(device);
}

template <typename Start, typename Feed, typename End>
void Measure(benchmark::State& state, Start start, Feed feed, End end) {
    BenchKitUi ui;
    std::string error;
    if (!ui.Start(kWidth, kHeight, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    HGrDevice device = ui.Device();
    const std::vector<std::u16string> texts = Texts();
    const FrameId game = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 2, nullptr, 0, u"Game");
    ui.Settle(0);
    const double cpuStart = BenchProcessCpuSeconds();
    for (auto _ : state) {
        state.PauseTiming();
        start(game);
        ui.Settle(1);
        state.ResumeTiming();
        for (uint32_t i = 0; i < kLines;) {
            for (uint32_t n = 0; n < kPerFrame && i < kLines; ++n, ++i)
                feed(texts[i % texts.size()], kChannels[i % std::size(kChannels)]);
            BenchUiStep(device);
        }
        UntilDecoded(device);
        state.PauseTiming();
        end();
        FrameReleaseDeadIds();
        TextRecycleBuffers();
        state.ResumeTiming();
    }
    BenchCpuCounter(state, cpuStart);
    state.counters["lines_per_second"] =
        benchmark::Counter(double(state.iterations()) * kLines, benchmark::Counter::kIsRate);
    FrameDestroy(game);
}

void ChatLogLines(benchmark::State& state) {
    GmChatLogSetServices(&kServices);
    FrameId log = 0;
    Measure(
        state,
        [&](FrameId game) {
            ChatLogInit();
            log = FrameCreate(game, 0, 4, GmChatLogProc, 0, u"Log");
            FrameSetRect(log, {40, 40}, {480, 300});
        },
        [](const std::u16string& coded, uint32_t channel) { ChatLogAddLine(coded.c_str(), channel); },
        [&] {
            FrameDestroy(log);
            ChatLogShutdown();
        });
    GmChatLogSetServices(nullptr);
}

void PlainTexts(benchmark::State& state) {
    FrameId list = 0;
    uint32_t count = 0;
    Measure(
        state,
        [&](FrameId game) {
            list = FrameCreate(game, 0, 4, CtlFrameListProc, 0, nullptr);
            FrameSetRect(list, {40, 40}, {480, 300});
            count = 0;
        },
        [&](const std::u16string& coded, uint32_t) {
            FrameId text = 0;
            uint32_t code = 0;
            if (count < CHAT_LOG_SIZE) {
                code = count++;
                text = CtlFrameListAddItem(list, 0, code, CtlTextMlProc, 0);
                CtlTextMlSetOptions(text, kChatTextOptions);
            } else {
                CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_FIRST, 0, &text, &code);
                CtlFrameListMoveItem(list, code, CTL_FRAMELIST_LAST, 0);
            }
            CtlTextMlSetCodedText(text, coded.c_str());
        },
        [&] { FrameDestroy(list); });
}

BENCHMARK(ChatLogLines)->Name("lines_10000/chat_log")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlainTexts)->Name("lines_10000/plain_markup_texts")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("lines_10000/chat_log", "lines_10000/plain_markup_texts", "iterations:3");
    return 0;
}
