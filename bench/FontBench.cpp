// Text beside FreeType on the same screen of text (40 lines of 100
// characters of Latin prose, DejaVu Sans in both): measuring every line, and
// laying out and emitting every line as a text model (coverage bands,
// colour conversion, sheet packing and quads) beside FreeType loading,
// rendering and blending the same glyphs into a line image. Counters give
// characters per second; the last lines print speed ours / FreeType.
#include "Engine/Gr/Font/GrFont.h"
#include "Tools/FontBuild/FontBuild.h"
#include "bench/BenchRatio.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

namespace {

// Times four loops over the same forty strings, two through the engine's font calls and two
// through FreeType. Each case makes its text and opens its font before the timed loop, so setup
// stays out of the figures. The rates assume 40 x 100 = 4,000 characters a pass instead of
// counting them. main runs all the cases before it asks the reporter for ratios.
constexpr unsigned kLines = 40;
constexpr unsigned kLineChars = 100;

std::vector<std::u16string> ScreenText() {
    const std::u16string prose =
        u"The lanterns of Hollowmere burn low over the harbour, where traders argue about the price of salt, "
        u"amber and rope while the tide turns. ";
    std::vector<std::u16string> lines;
    for (unsigned i = 0; i < kLines; ++i)
        lines.push_back(prose.substr((i * 7) % 30, kLineChars));
    return lines;
}

void BM_HmMeasure(benchmark::State& state) {
    HGrFont font = GrFontCreateBuiltin();
    const std::vector<std::u16string> lines = ScreenText();
    for (auto _ : state) {
        for (const std::u16string& line : lines) {
            float width = 0;
            uint32_t chars = 0;
            GrFontMeasure(font, line.c_str(), uint32_t(line.size()), 1e9f, 21, 0, &chars, &width);
            benchmark::DoNotOptimize(width);
        }
    }
    state.counters["chars/s"] =
        benchmark::Counter(double(kLines * kLineChars), benchmark::Counter::kIsIterationInvariantRate);
    GrFontClose(font);
}
BENCHMARK(BM_HmMeasure);

struct FreeType {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FreeType() {
        FT_Init_FreeType(&library);
        FT_New_Face(library, FONT_BUILD_DEFAULT_FONT, 0, &face);
        FT_Set_Pixel_Sizes(face, 0, 17);
    }
    ~FreeType() {
        // The face goes first: FT_Done_FreeType destroys the library's remaining faces, which
        // would leave this handle dangling.
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
};

void BM_FreeTypeMeasure(benchmark::State& state) {
    FreeType ft;
    const std::vector<std::u16string> lines = ScreenText();
    for (auto _ : state) {
        for (const std::u16string& line : lines) {
            long width = 0;
            for (char16_t ch : line) {
                FT_Load_Char(ft.face, ch, FT_LOAD_DEFAULT);
                // Each load overwrites the face's one glyph slot, so the advance is read before
                // the next load. It is in 1/64 pixel: 10 pixels add 640.
                width += ft.face->glyph->advance.x;
            }
            benchmark::DoNotOptimize(width);
        }
    }
    state.counters["chars/s"] =
        benchmark::Counter(double(kLines * kLineChars), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FreeTypeMeasure);

void BM_HmBuildScreen(benchmark::State& state) {
    HGrFont font = GrFontCreateBuiltin();
    const std::vector<std::u16string> lines = ScreenText();
    const float clip[4] = {0, 0, 1920, 1080};
    std::vector<HGrTextModel> models;
    for (auto _ : state) {
        for (unsigned i = 0; i < kLines; ++i) {
            const float pos[3] = {10, 1080 - 24.0f * float(i + 1), 0};
            models.push_back(GrFontBuildModel(font, lines[i].c_str(), uint32_t(lines[i].size()), 21, pos,
                                              clip, 0xFFF0F0F0, 0));
        }
        // Closing is timed along with building. Clearing the list afterwards keeps the next pass
        // from closing the same handles again.
        for (HGrTextModel model : models)
            GrTextModelClose(model);
        models.clear();
    }
    state.counters["chars/s"] =
        benchmark::Counter(double(kLines * kLineChars), benchmark::Counter::kIsIterationInvariantRate);
    GrFontClose(font);
}
BENCHMARK(BM_HmBuildScreen);

void BM_FreeTypeRenderScreen(benchmark::State& state) {
    FreeType ft;
    const std::vector<std::u16string> lines = ScreenText();
    std::vector<uint8_t> image(size_t(1024) * 32);
    for (auto _ : state) {
        for (const std::u16string& line : lines) {
            std::fill(image.begin(), image.end(), 0);
            long pen = 0;
            for (char16_t ch : line) {
                FT_Load_Char(ft.face, ch, FT_LOAD_RENDER);
                const FT_GlyphSlot slot = ft.face->glyph;
                // The pen is in 1/64 pixel, so 650 becomes column 10. The baseline is row 16 and
                // bitmap_top counts upwards from it, so a glyph with a top of 12 starts at row 4.
                const int x0 = int(pen >> 6) + slot->bitmap_left, y0 = 16 - slot->bitmap_top;
                for (unsigned y = 0; y < slot->bitmap.rows; ++y) {
                    const int row = y0 + int(y);
                    if (row < 0 || row >= 32)
                        continue;
                    for (unsigned x = 0; x < slot->bitmap.width; ++x) {
                        const int col = x0 + int(x);
                        if (col >= 0 && col < 1024) {
                            uint8_t& out = image[size_t(row) * 1024 + size_t(col)];
                            // Where glyphs overlap, the stronger coverage stays. Source rows are
                            // pitch bytes apart, which can exceed the width.
                            out = std::max(out, slot->bitmap.buffer[y * unsigned(slot->bitmap.pitch) + x]);
                        }
                    }
                }
                pen += slot->advance.x;
            }
            benchmark::DoNotOptimize(image.data());
        }
    }
    state.counters["chars/s"] =
        benchmark::Counter(double(kLines * kLineChars), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FreeTypeRenderScreen);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These names are the function names that BENCHMARK registered, so renaming a function means
    // changing them here.
    reporter.PrintSpeedRatio("BM_HmMeasure", "BM_FreeTypeMeasure");
    reporter.PrintSpeedRatio("BM_HmBuildScreen", "BM_FreeTypeRenderScreen");
    benchmark::Shutdown();
    return 0;
}
