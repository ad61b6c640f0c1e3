// The chat filter's walk over a long chat line beside a naive filter that
// searches the normalised line for every listed word, on the same words and
// line in one run: with the program's own 18 words, and with 400 words, about
// the size of a full list, where the naive search pays for every word.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Net/GameLib/ChatFilter.h"
#include "bench/BenchRatio.h"

namespace {

const char16_t* const kWords[] = {u"fuck",   u"shit",    u"cunt", u"bitch", u"bastard",      u"whore",
                                  u"slut",   u"asshole", u"ass",  u"dick",  u"cock",         u"piss",
                                  u"wanker", u"twat",    u"damn", u"crap",  u"\u3070\u304B", u"\u304F\u305D"};

// The own words, then made-up words of 4 to 8 letters up to count.
const std::vector<std::u16string>& Words(unsigned count) {
    static std::vector<std::u16string> words[2];
    std::vector<std::u16string>& list = words[count > std::size(kWords)];
    if (list.empty()) {
        list.assign(std::begin(kWords), std::end(kWords));
        std::mt19937 rng(11);
        while (list.size() < count) {
            std::u16string word;
            for (unsigned k = 4 + rng() % 5; k; --k)
                word += char16_t(u'a' + rng() % 26);
            if (std::find(list.begin(), list.end(), word) == list.end())
                list.push_back(word);
        }
    }
    return list;
}

ChatFilterTree Tree(const std::vector<std::u16string>& list) {
    std::vector<ChatFilterWord> words;
    for (const std::u16string& word : list)
        words.push_back({word.c_str(), {1, 1, 1}});
    ChatFilterTree built;
    ChatFilterTreeBuild(words.data(), unsigned(words.size()), &built);
    return built;
}

// A 4000-character line of ordinary words with a listed word now and then.
const std::u16string& Line() {
    static const std::u16string line = [] {
        const char16_t* plain[] = {u"the",
                                   u"Quick",
                                   u"brown",
                                   u"fox",
                                   u"jumps",
                                   u"over",
                                   u"lazy",
                                   u"dog",
                                   u"class",
                                   u"assets",
                                   u"\u3072\u3089\u304C\u306A",
                                   u"sword"};
        std::mt19937 rng(7);
        std::u16string text;
        while (text.size() < 4000) {
            text += rng() % 10 ? plain[rng() % std::size(plain)] : kWords[rng() % std::size(kWords)];
            text += rng() % 6 ? u" " : u", ";
        }
        return text;
    }();
    return line;
}

// Each word at each position of the normalised copy, contiguous matches only.
void NaiveFilter(const std::vector<std::u16string>& words, char16_t text[], size_t chars) {
    std::u16string norm(text, chars);
    for (char16_t& ch : norm)
        ch = ChatFilterNormalize(ch);
    for (const std::u16string& w : words) {
        for (size_t at = norm.find(w); at != std::u16string::npos; at = norm.find(w, at + 1))
            for (size_t k = at; k < at + w.size(); ++k)
                text[k] = u'-';
    }
}

void BM_ChatFilterApply(benchmark::State& state) {
    const ChatFilterTree tree = Tree(Words(unsigned(state.range(0))));
    std::u16string line;
    for (auto _ : state) {
        line = Line();
        ChatFilterApply(tree, line.data(), 1);
        benchmark::DoNotOptimize(line.data());
    }
    state.SetItemsProcessed(state.iterations() * Line().size());
}

void BM_ChatFilterNaive(benchmark::State& state) {
    const std::vector<std::u16string>& words = Words(unsigned(state.range(0)));
    std::u16string line;
    for (auto _ : state) {
        line = Line();
        NaiveFilter(words, line.data(), line.size());
        benchmark::DoNotOptimize(line.data());
    }
    state.SetItemsProcessed(state.iterations() * Line().size());
}

BENCHMARK(BM_ChatFilterApply)->Arg(18)->Arg(400);
BENCHMARK(BM_ChatFilterNaive)->Arg(18)->Arg(400);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_ChatFilterApply", "BM_ChatFilterNaive", "18");
    reporter.PrintSpeedRatio("BM_ChatFilterApply", "BM_ChatFilterNaive", "400");
    benchmark::Shutdown();
    return 0;
}
