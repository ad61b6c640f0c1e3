// The formatter against snprintf, UTF-8 conversion against iconv, and the
// log's cost per line with its flush, on the same inputs in one run.
#include <iconv.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "bench/BenchRatio.h"

namespace {

// Times the formatter, the two UTF conversions and a log line beside their standard counterparts,
// in four pairs of benchmarks. The conversion benchmarks share one text, built on first use and
// kept, so both sides of a pair work on the same characters. Buffers and files are prepared before
// each timed loop. main runs the registered benchmarks through one reporter and then asks it for
// the ratio of each pair by name.
void BM_StrPrintf(benchmark::State& state) {
    char buffer[256];
    int i = 0;
    for (auto _ : state) {
        int n = StrPrintf(buffer, sizeof(buffer), "%s: %5d items at %08x, %-8s|%.3s %u", "Error", i,
                          i * 2654435761u, "name", "abcdef", unsigned(i));
        benchmark::DoNotOptimize(n);
        ++i;
    }
}

void BM_Snprintf(benchmark::State& state) {
    char buffer[256];
    int i = 0;
    for (auto _ : state) {
        // The product wraps modulo 2^32, so the hex field changes from line to line: i = 1 prints
        // "Error:     1 items at 9e3779b1, name    |abc 1", with the name padded to eight places
        // and the last string cut to three.
        int n = snprintf(buffer, sizeof(buffer), "%s: %5d items at %08x, %-8s|%.3s %u", "Error", i,
                         i * 2654435761u, "name", "abcdef", unsigned(i));
        benchmark::DoNotOptimize(n);
        ++i;
    }
}

// A mix of ASCII, Latin and CJK text, no surrogates (where both agree).
const std::u16string& Utf16Text() {
    static std::u16string text = [] {
        std::u16string t;
        std::mt19937 rng(5);
        for (int i = 0; i < 4096; ++i) {
            unsigned kind = rng() % 4;
            // Code points run from 0x20 to 0x7E for half the draws, 0xC0 to 0x1BF for a quarter
            // and 0x4E00 to 0x9DFF for the rest, which take one, two and three bytes in UTF-8.
            t += char16_t(kind < 2    ? 0x20 + rng() % 0x5F
                          : kind == 2 ? 0xC0 + rng() % 0x100
                                      : 0x4E00 + rng() % 0x5000);
        }
        return t;
    }();
    return text;
}

const std::string& Utf8Text() {
    static std::string text = [] {
        // Three bytes is the most a unit of this text needs, so 4096 units ask for 12288 bytes,
        // plus one for the terminator.
        std::string t(Utf16Text().size() * 3 + 1, '\0');
        t.resize(StrToUtf8(t.data(), Utf16Text().c_str(), unsigned(t.size())));
        return t;
    }();
    return text;
}

void BM_StrToUtf8(benchmark::State& state) {
    std::string out(Utf16Text().size() * 3 + 1, '\0');
    for (auto _ : state)
        benchmark::DoNotOptimize(StrToUtf8(out.data(), Utf16Text().c_str(), unsigned(out.size())));
    state.SetItemsProcessed(state.iterations() * int64_t(Utf16Text().size()));
}

void BM_IconvToUtf8(benchmark::State& state) {
    iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
    std::string out(Utf16Text().size() * 3 + 1, '\0');
    for (auto _ : state) {
        // iconv moves both pointers and lowers both counts as it works, so all four are set afresh
        // each pass; otherwise the second pass would find no input left.
        char* in = reinterpret_cast<char*>(const_cast<char16_t*>(Utf16Text().data()));
        size_t inLeft = Utf16Text().size() * 2;
        char* outPtr = out.data();
        size_t outLeft = out.size();
        iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        benchmark::DoNotOptimize(outLeft);
    }
    iconv_close(cd);
    state.SetItemsProcessed(state.iterations() * int64_t(Utf16Text().size()));
}

void BM_StrFromUtf8(benchmark::State& state) {
    std::u16string out(Utf16Text().size() + 1, u'\0');
    for (auto _ : state)
        benchmark::DoNotOptimize(StrFromUtf8(out.data(), Utf8Text().c_str(), unsigned(out.size())));
    // Counted in UTF-16 units, as in the other direction, though the input here is UTF-8.
    state.SetItemsProcessed(state.iterations() * int64_t(Utf16Text().size()));
}

void BM_IconvFromUtf8(benchmark::State& state) {
    // The target encoding comes first. Naming the byte order keeps iconv from writing a byte order
    // mark ahead of the text.
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    std::u16string out(Utf16Text().size() + 1, u'\0');
    for (auto _ : state) {
        char* in = const_cast<char*>(Utf8Text().data());
        size_t inLeft = Utf8Text().size();
        char* outPtr = reinterpret_cast<char*>(out.data());
        size_t outLeft = out.size() * 2;
        iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        benchmark::DoNotOptimize(outLeft);
    }
    iconv_close(cd);
    state.SetItemsProcessed(state.iterations() * int64_t(Utf16Text().size()));
}

// Lines per second into a log file flushed after every line, against the
// same lines written with fprintf and no flush.
void BM_LogFileLine(benchmark::State& state) {
    std::string path = "/tmp/hm-strbench-" + std::to_string(getpid()) + ".log";
    // Widening byte by byte works because the path is plain ASCII.
    std::u16string widePath(path.begin(), path.end());
    unsigned file = LogFileOpen(widePath.c_str());
    int i = 0;
    for (auto _ : state)
        LogWrite(LOG_DEBUG, "frame %d took %d ms", i++, 16);
    LogFileClose(file);
    unlink(path.c_str());
    state.SetItemsProcessed(state.iterations());
}

void BM_FprintfLine(benchmark::State& state) {
    std::string path = "/tmp/hm-strbench-f-" + std::to_string(getpid()) + ".log";
    FILE* file = fopen(path.c_str(), "w");
    int i = 0;
    for (auto _ : state)
        fprintf(file, "Debug: frame %d took %d ms\n", i++, 16);
    // Lines still in the stdio buffer are written here, outside the timed loop.
    fclose(file);
    unlink(path.c_str());
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_StrPrintf);
BENCHMARK(BM_Snprintf);
BENCHMARK(BM_StrToUtf8);
BENCHMARK(BM_IconvToUtf8);
BENCHMARK(BM_StrFromUtf8);
BENCHMARK(BM_IconvFromUtf8);
BENCHMARK(BM_LogFileLine);
BENCHMARK(BM_FprintfLine);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each name must match a function registered above.
    reporter.PrintSpeedRatio("BM_StrPrintf", "BM_Snprintf");
    reporter.PrintSpeedRatio("BM_StrToUtf8", "BM_IconvToUtf8");
    reporter.PrintSpeedRatio("BM_StrFromUtf8", "BM_IconvFromUtf8");
    reporter.PrintSpeedRatio("BM_LogFileLine", "BM_FprintfLine");
    benchmark::Shutdown();
    return 0;
}
