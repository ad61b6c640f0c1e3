// The help guide's search encoding beside libcurl's curl_easy_escape on the
// same 1 KB texts in several scripts. The two agree once curl's "%20"
// becomes "+" and the characters curl leaves as they are but the search
// encodes ("-", ".", "~") are escaped; the set-up checks that before timing.
#include "BenchRatio.h"

#include "Base/Services/Url.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// About 1 KB of UTF-8 of one script (or a mix), with blanks and punctuation.
std::string Text(int script) {
    static const char* const kWords[][4] = {
        {"lantern", "moss-warden", "tide.gate", "ember~marsh"},
        {"\xd1\x84\xd0\xbe\xd0\xbd\xd0\xb0\xd1\x80\xd1\x8c", "\xd0\xbc\xd0\xbe\xd1\x85",
         "\xd0\xbf\xd1\x80\xd0\xb8\xd0\xbb\xd0\xb8\xd0\xb2", "\xd1\x83\xd0\xb3\xd0\xbe\xd0\xbb\xd1\x8c"},
        {"\xe7\x81\xaf\xe7\xac\xbc", "\xe8\x8b\x94\xe8\x97\x93", "\xe6\xbd\xae\xe6\xb1\x90",
         "\xe4\xbd\x99\xe7\x83\xac"},
        {"lantern&co", "\xd0\xbc\xd0\xbe\xd1\x85", "\xe6\xbd\xae\xe6\xb1\x90", "a+b=c?"},
    };
    std::string text;
    for (int i = 0; text.size() < 1024; ++i) {
        text += kWords[script][i % 4];
        text += i % 7 == 6 ? ", " : " ";
    }
    text.resize(1024);
    while (!text.empty() && (text.back() & 0xC0) == 0x80)
        text.pop_back();  // no cut character at the end
    if (!text.empty() && (uint8_t(text.back()) & 0x80))
        text.pop_back();
    return text;
}

std::string Ours(const std::string& text) {
    std::vector<char> out(text.size() * 3 + 1);
    UrlEncode(out.data(), text.c_str(), unsigned(out.size()));
    return out.data();
}

std::string Peer(CURL* curl, const std::string& text) {
    char* escaped = curl_easy_escape(curl, text.c_str(), int(text.size()));
    std::string out = escaped ? escaped : "";
    curl_free(escaped);
    return out;
}

// curl's output in the search's form.
std::string AsSearch(const std::string& curl) {
    std::string out;
    for (size_t i = 0; i < curl.size(); ++i) {
        if (curl.compare(i, 3, "%20") == 0) {
            out += '+';
            i += 2;
        } else if (curl[i] == '-') {
            out += "%2D";
        } else if (curl[i] == '.') {
            out += "%2E";
        } else if (curl[i] == '~') {
            out += "%7E";
        } else {
            out += curl[i];
        }
    }
    return out;
}

void BM_HelpSearchEncode(benchmark::State& state) {
    const std::string text = Text(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Ours(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_CurlEasyEscape(benchmark::State& state) {
    const std::string text = Text(int(state.range(0)));
    CURL* curl = curl_easy_init();
    for (auto _ : state)
        benchmark::DoNotOptimize(Peer(curl, text));
    curl_easy_cleanup(curl);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

BENCHMARK(BM_HelpSearchEncode)->DenseRange(0, 3);
BENCHMARK(BM_CurlEasyEscape)->DenseRange(0, 3);

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* curl = curl_easy_init();
    for (int script = 0; script < 4; ++script) {
        const std::string text = Text(script);
        if (Ours(text) != AsSearch(Peer(curl, text))) {
            fprintf(stderr, "the search encoding and curl disagree on text %d\n", script);
            return 1;
        }
    }
    curl_easy_cleanup(curl);
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* arg : {"0", "1", "2", "3"})
        reporter.PrintSpeedRatio("BM_HelpSearchEncode", "BM_CurlEasyEscape", arg);
    benchmark::Shutdown();
    curl_global_cleanup();
    return 0;
}
