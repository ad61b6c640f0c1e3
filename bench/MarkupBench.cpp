// The rich-text markup walk over 1, 16 and 64 KB of text at three tag
// densities, beside Pango's markup parser on the same text written in
// Pango's markup, and beside laying out the same text with its tags removed
// (one snippet call over the plain text with the same per-character work).
// The same two again with the frame system's own text layout (the
// renderer's built-in font, line breaking, pen continuation) as the
// snippet: what the markup-text control pays beside what plain text would.
// A last pair shows that deep nesting costs time linear in its length.
#include "BenchRatio.h"
#include "Engine/Controls/CtlTextMl.h"
#include "Engine/Frame/FrameText.h"

#include <pango/pango.h>

#include <algorithm>
#include <string>

namespace {

enum Density { SPARSE = 0, MEDIUM = 1, DENSE = 2 };
// Characters of plain text between two tags.
constexpr size_t kGap[] = {200, 40, 8};

struct Texts {
    std::u16string ours;
    std::string pango;
    std::u16string plain;
};

// Words with bold, coloured and linked spans and line breaks, the same in
// both markups.
Texts MakeTexts(size_t bytes, Density density) {
    Texts t;
    const char* words = "the quick brown fox jumps over the lazy dog ";
    size_t w = 0, tag = 0;
    while (t.ours.size() * 2 < bytes) {
        std::string run;
        for (size_t i = 0; i < kGap[density]; ++i, ++w)
            run.push_back(words[w % 44]);
        const std::u16string run16(run.begin(), run.end());
        t.plain += run16;
        switch (tag++ % 4) {
        case 0:
            t.ours += u"<b>" + run16 + u"</b>";
            t.pango += "<b>" + run + "</b>";
            break;
        case 1:
            t.ours += u"<c=#ff8000>" + run16 + u"</c>";
            t.pango += "<span foreground=\"#ff8000\">" + run + "</span>";
            break;
        case 2:
            t.ours += u"<a=3>" + run16 + u"</a>";
            t.pango += "<u>" + run + "</u>";
            break;
        default:
            t.ours += run16 + u"<br>";
            t.pango += run + "\n";
            t.plain += u"\n";
            break;
        }
    }
    return t;
}

// A stand-in for text layout: per-character advance with wrapping.
void MeasureSnippet(const CtlTextMl::MarkupState&, const MathRect& rect, MathVec2* pen, MathRect* bounds,
                    uint32_t* count, const char16_t* text, void*) {
    const float width = rect.x1 - rect.x0;
    float x = pen->x, y = pen->y;
    for (uint32_t i = 0; i < *count; ++i) {
        const float advance = 5.0f + float(text[i] & 3);
        if (text[i] == u'\n' || x + advance > width) {
            x = 0;
            y -= 12;
        }
        if (text[i] != u'\n')
            x += advance;
    }
    pen->x = x;
    pen->y = y;
    *bounds = {rect.x0, rect.y1 + y - 10, rect.x1, rect.y1};
}

// The frame system's text layout measuring the run from the pen on.
void TextLayoutSnippet(const CtlTextMl::MarkupState& state, const MathRect& rect, MathVec2* pen, MathRect* bounds,
                       uint32_t* count, const char16_t* text, void*) {
    float area[4] = {rect.x0, rect.y0, rect.x1, rect.y1};
    float box[4] = {};
    float at[2] = {pen->x, pen->y};
    uint32_t chars = 0;
    FrameTextLayoutParams params = {FRAME_TEXT_PARAM_BOUNDS | FRAME_TEXT_PARAM_CHARS | FRAME_TEXT_PARAM_PEN, box,
                                    &chars, nullptr, at};
    FrameTextLayout(0, text, *count, area, 0, uint32_t(state.textStyle), state.textFlags, 0xFFFFFFFF, &params,
                    nullptr);
    *pen = {at[0], at[1]};
    *bounds = {box[0], box[1], box[2], box[3]};
    *count = std::min(*count, chars);
}

CtlTextMl::MarkupArgs Args(const CtlTextMl::MarkupState& base, const std::u16string& text) {
    CtlTextMl::MarkupArgs args = {};
    args.baseState = &base;
    args.baseHeight = 10;
    args.rect = {0, -1e9f, 400, 0};
    args.text = text.c_str();
    args.snippetFunc = MeasureSnippet;
    return args;
}

CtlTextMl::MarkupState Base() {
    CtlTextMl::MarkupState base = {};
    base.textStyle = -1;
    return base;
}

void BM_MarkupWalk(benchmark::State& state) {
    const Texts t = MakeTexts(size_t(state.range(0)) * 1024, Density(state.range(1)));
    const CtlTextMl::MarkupState base = Base();
    const CtlTextMl::MarkupArgs args = Args(base, t.ours);
    for (auto _ : state)
        CtlTextMl::Markup(args);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t.ours.size() * 2));
}

void BM_PangoParseMarkup(benchmark::State& state) {
    const Texts t = MakeTexts(size_t(state.range(0)) * 1024, Density(state.range(1)));
    for (auto _ : state) {
        PangoAttrList* attrs = nullptr;
        char* text = nullptr;
        GError* error = nullptr;
        if (!pango_parse_markup(t.pango.c_str(), int(t.pango.size()), 0, &attrs, &text, nullptr, &error)) {
            state.SkipWithError(error ? error->message : "pango_parse_markup failed");
            break;
        }
        pango_attr_list_unref(attrs);
        g_free(text);
    }
}

void BM_PlainLayout(benchmark::State& state) {
    const Texts t = MakeTexts(size_t(state.range(0)) * 1024, Density(state.range(1)));
    const CtlTextMl::MarkupState base = Base();
    for (auto _ : state) {
        MathVec2 pen = {0, 0};
        MathRect bounds;
        uint32_t count = uint32_t(t.plain.size());
        MeasureSnippet(base, {0, -1e9f, 400, 0}, &pen, &bounds, &count, t.plain.c_str(), nullptr);
        benchmark::DoNotOptimize(pen);
    }
}

void BM_MarkupTextLayout(benchmark::State& state) {
    const Texts t = MakeTexts(size_t(state.range(0)) * 1024, Density(state.range(1)));
    const CtlTextMl::MarkupState base = Base();
    CtlTextMl::MarkupArgs args = Args(base, t.ours);
    args.snippetFunc = TextLayoutSnippet;
    for (auto _ : state)
        CtlTextMl::Markup(args);
}

void BM_PlainTextLayout(benchmark::State& state) {
    const Texts t = MakeTexts(size_t(state.range(0)) * 1024, Density(state.range(1)));
    const CtlTextMl::MarkupState base = Base();
    for (auto _ : state) {
        MathVec2 pen = {0, 0};
        MathRect bounds;
        uint32_t count = uint32_t(t.plain.size());
        TextLayoutSnippet(base, {0, -1e9f, 400, 0}, &pen, &bounds, &count, t.plain.c_str(), nullptr);
        benchmark::DoNotOptimize(pen);
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int kb : {1, 16, 64})
        for (int density : {SPARSE, MEDIUM, DENSE})
            b->Args({kb, density});
}

// n nested <b>, a letter and n closing tags.
void BM_MarkupNested(benchmark::State& state) {
    std::u16string text;
    for (int64_t i = 0; i < state.range(0); ++i)
        text += u"<b>";
    text += u"x";
    for (int64_t i = 0; i < state.range(0); ++i)
        text += u"</b>";
    const CtlTextMl::MarkupState base = Base();
    CtlTextMl::MarkupArgs args = Args(base, text);
    args.logErrors = false;
    for (auto _ : state)
        CtlTextMl::Markup(args);
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_MarkupWalk)->Apply(Sizes);
BENCHMARK(BM_PangoParseMarkup)->Apply(Sizes);
BENCHMARK(BM_PlainLayout)->Apply(Sizes);
BENCHMARK(BM_MarkupTextLayout)->Apply(Sizes);
BENCHMARK(BM_PlainTextLayout)->Apply(Sizes);
BENCHMARK(BM_MarkupNested)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* kb : {"1", "16", "64"}) {
        for (const char* density : {"0", "1", "2"}) {
            const std::string arg = std::string(kb) + "/" + density;
            reporter.PrintSpeedRatio("BM_MarkupWalk", "BM_PangoParseMarkup", arg);
            reporter.PrintSpeedRatio("BM_MarkupWalk", "BM_PlainLayout", arg);
            reporter.PrintSpeedRatio("BM_MarkupTextLayout", "BM_PlainTextLayout", arg);
        }
    }
    benchmark::Shutdown();
    return 0;
}
