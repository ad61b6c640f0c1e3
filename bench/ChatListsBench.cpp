// The chat filter's word lists (the player's and the server's, 1,000 words
// each) applied to a chat line, beside a plain loop that folds case and
// searches the line for every word, on the same words and line in one run.
// The filter works in the line's own buffer: no allocation per line.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Base/Rtl/Str.h"
#include "Game/Chat/ChatFilterLists.h"
#include "bench/BenchRatio.h"

namespace {

constexpr unsigned WORDS = 1000;

// Made-up words of 5 to 9 random letters: many share a first pair of
// letters with the line, none stands in it whole.
const std::vector<std::u16string>& Words() {
    static const std::vector<std::u16string> words = [] {
        std::vector<std::u16string> list;
        std::mt19937 rng(5);
        while (list.size() < WORDS) {
            std::u16string word;
            for (unsigned k = 5 + rng() % 5; k; --k)
                word += char16_t(u'a' + rng() % 26);
            list.push_back(word);
        }
        return list;
    }();
    return words;
}

// The lists as the filter loads them: one profile with every word censored.
ChatFilterList& Censor() {
    static ChatFilterList censor = [] {
        char path[] = "/tmp/hm-chatlists-XXXXXX";
        const int fd = mkstemp(path);
        std::string body = "[ChatFilter]\n";
        for (const std::u16string& w : Words())
            body += std::string(w.begin(), w.end()) + "=\n";
        FILE* file = fdopen(fd, "w");
        fwrite(body.data(), 1, body.size(), file);
        fclose(file);
        ChatFilterList list, suppress;
        char16_t wide[64];
        StrCopy(wide, std::u16string(path, path + sizeof(path) - 1).c_str(), 64);
        ChatFilterLoad(wide, &list, &suppress, false);
        remove(path);
        return list;
    }();
    return censor;
}

const std::u16string kLine = u"Anyone up for the Lake Temple run? Need two more, bring a healer and some Patience!";

char16_t Fold(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// Every word searched for in the line, letters folded to lower case.
bool PlainFind(const char16_t* line, size_t length, const std::vector<std::u16string>& words) {
    bool found = false;
    for (const std::u16string& w : words) {
        for (size_t at = 0; at + w.size() <= length && !found; ++at) {
            size_t k = 0;
            while (k < w.size() && Fold(line[at + k]) == w[k])
                ++k;
            found = k == w.size();
        }
    }
    return found;
}

void BM_ChatFilterLists(benchmark::State& state) {
    const ChatFilterList& censor = Censor();
    char16_t line[128];
    for (auto _ : state) {
        StrCopy(line, kLine.c_str(), 128);
        ChatFilterApply(line, censor, true);  // the player's list
        ChatFilterApply(line, censor, true);  // the server's, as long
        benchmark::DoNotOptimize(line);
    }
}

void BM_ChatFilterPlainLoop(benchmark::State& state) {
    const std::vector<std::u16string>& words = Words();
    char16_t line[128];
    for (auto _ : state) {
        StrCopy(line, kLine.c_str(), 128);
        bool found = PlainFind(line, kLine.size(), words);
        found |= PlainFind(line, kLine.size(), words);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(line);
    }
}

BENCHMARK(BM_ChatFilterLists);
BENCHMARK(BM_ChatFilterPlainLoop);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_ChatFilterLists", "BM_ChatFilterPlainLoop");
    benchmark::Shutdown();
    return 0;
}
