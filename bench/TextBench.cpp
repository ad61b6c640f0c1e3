// Localised text: coded strings decoded per second from a warm cache
// (encoding, decoding, substitution and fix-ups of a count with its plural)
// beside ICU's MessageFormat formatting the same sentence with number
// grouping and plural selection; and the loading of one string file of 1024
// records in MB/s beside ICU converting the same texts from their UTF-8
// source into UTF-16 strings.
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <unicode/msgfmt.h>
#include <unicode/unistr.h>

#include "Base/Rtl/Prop.h"
#include "Engine/Text/Text.h"
#include "Tools/Content/ContentStringFile.h"
#include "bench/BenchRatio.h"

namespace {

// Times localised text in two pairs: decoding a counted sentence beside ICU's MessageFormat, and
// loading a string file beside ICU's UTF-8 conversion. One generated table feeds the files on disk
// and the texts ICU converts; table, folder and paths are each made on first use and kept. The
// benchmarks that decode install a property context of their own, set the language files in it,
// and put the previous context back before destroying it. Results go into a sum, so the work
// cannot be optimised away.
constexpr unsigned kPerFile = TEXT_STRINGS_PER_FILE;

std::string Folder() {
    static const std::string folder = [] {
        char name[] = "/tmp/hm_textbench_XXXXXX";
        // mkdtemp fills in the X's in place, so the name has to be a writable array.
        if (!mkdtemp(name))
            abort();
        return std::string(name);
    }();
    return folder;
}

// 1024 texts of 10 to 60 units: words, tags and placeholders, a Hangul
// word now and then.
const ContentStringTable& FileTable() {
    static const ContentStringTable table = [] {
        ContentStringTable t;
        std::mt19937 rng(24);
        const char16_t* words[] = {u"the", u"sword", u"[an]", u"%num1%", u"gold", u"[s]", u"of", u"Hollowmere",
                                   u"\uAC80\uC774", u"<c=@red>", u"</c>", u"travel", u"%str1%", u"quest"};
        for (uint32_t id = 0; id < kPerFile; ++id) {
            std::u16string text;
            const unsigned target = 10 + rng() % 50;
            // The last word may pass the target: at target 59 a text of 58 units still takes a
            // space and the ten units of "Hollowmere", ending at 69.
            while (text.size() < target) {
                if (!text.empty())
                    text += u' ';
                text += words[rng() % std::size(words)];
            }
            t[id] = {text, 0};
        }
        // Replaces the random text of record 1 with the sentence that BM_TextDecodeCached encodes,
        // the same one the ICU peer formats.
        t[1] = {u"%num1% apple[s]", 0};
        return t;
    }();
    return table;
}

// The file's path, written once.
const std::vector<std::u16string>& FilePaths(const char* prefix, const ContentStringTable& table) {
    // Filled by the first call only; later calls get the same paths whatever prefix and table they
    // pass, so callers must agree on both.
    static std::vector<std::u16string> paths;
    if (paths.empty()) {
        std::vector<std::string> written;
        std::string error;
        if (!ContentWriteStringFiles(table, Folder(), prefix, kPerFile, &written, &error))
            abort();
        for (const std::string& path : written)
            paths.emplace_back(path.begin(), path.end());
    }
    return paths;
}

void Sink(void* param, const char16_t* text) {
    *static_cast<size_t*>(param) += text[0];
}

void BM_TextDecodeCached(benchmark::State& state) {
    PropContext* context = PropContextCreate(PROP_CREATE_INTERACTIVE | PROP_CREATE_NO_CONSTRUCTORS);
    PropContext* previous = PropContextGet();
    PropContextSet(context);
    const auto& paths = FilePaths("bench", FileTable());
    // The pointers borrow from the strings in FilePaths, which stay in place for the whole run.
    std::vector<const char16_t*> pointers;
    for (const std::u16string& path : paths)
        pointers.push_back(path.c_str());
    TextSetDownloadFunc([](uint32_t) {}, kPerFile);
    TextSetLanguageFiles(0, unsigned(pointers.size()), pointers.data());
    size_t sink = 0;
    TextDecode(TextEncodeId(1), Sink, &sink);  // warms the cache
    uint32_t count = 1;
    for (auto _ : state) {
        TextDecode(TextEncode(1, {TextParam::Num(TEXT_PARAM_NUM1, count)}), Sink, &sink);
        // Comes after the decode, which has by then read the encoded string; nothing from
        // TextEncode is kept for the next pass.
        TextRecycleBuffers();
        // Wraps modulo 2^32 and gives both decoding benchmarks the same counts: 1, 1234574,
        // 9876585 and so on, the first singular and the next two plural.
        count = count * 7 + 1234567;
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(int64_t(state.iterations()));
    PropContextSet(previous);
    PropContextDestroy(context);
}
BENCHMARK(BM_TextDecodeCached);

void BM_IcuMessageFormat(benchmark::State& state) {
    UErrorCode status = U_ZERO_ERROR;
    icu::MessageFormat format(u"{0,plural,one{# apple} other{# apples}}", icu::Locale::getEnglish(), status);
    if (U_FAILURE(status))
        abort();
    size_t sink = 0;
    uint32_t count = 1;
    for (auto _ : state) {
        // A uint32_t fits int64_t without narrowing, so counts above 2147483647 stay positive.
        icu::Formattable argument(int64_t{count});
        icu::UnicodeString result;
        icu::FieldPosition position;
        format.format(&argument, 1, result, position, status);
        sink += result.charAt(0);
        count = count * 7 + 1234567;
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_IcuMessageFormat);

void BM_TextFileLoad(benchmark::State& state) {
    const auto& paths = FilePaths("bench", FileTable());
    const char16_t* path = paths[0].c_str();
    // Built in memory only for its size, which the byte rate is based on.
    const std::vector<uint8_t> bytes = ContentWriteStringFile(FileTable(), 0, kPerFile);
    PropContext* previous = PropContextGet();
    size_t sink = 0;
    for (auto _ : state) {
        // A fresh text context each time, so the whole file is read again.
        PropContext* context = PropContextCreate(PROP_CREATE_INTERACTIVE | PROP_CREATE_NO_CONSTRUCTORS);
        PropContextSet(context);
        TextSetDownloadFunc([](uint32_t) {}, kPerFile);
        TextSetLanguageFiles(0, 1, &path);
        TextDecode(TextEncodeId(2), Sink, &sink);
        PropContextSet(previous);
        PropContextDestroy(context);
    }
    benchmark::DoNotOptimize(sink);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_TextFileLoad);

void BM_IcuFromUtf8(benchmark::State& state) {
    std::vector<std::string> lines;
    size_t total = 0;
    for (const auto& [id, entry] : FileTable()) {
        std::string utf8;
        icu::UnicodeString(entry.text.data(), int32_t(entry.text.size())).toUTF8String(utf8);
        total += utf8.size();
        lines.push_back(utf8);
    }
    size_t sink = 0;
    for (auto _ : state) {
        std::vector<icu::UnicodeString> texts;
        // Space is reserved up front so that growth never moves the strings; creating and freeing
        // them stays in the timing.
        texts.reserve(lines.size());
        for (const std::string& line : lines)
            texts.push_back(icu::UnicodeString::fromUTF8(line));
        sink += texts.back().length();
    }
    benchmark::DoNotOptimize(sink);
    // The rate counts UTF-8 bytes, while BM_TextFileLoad counts the bytes of the string file, so
    // each is measured by its own source.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(total));
}
BENCHMARK(BM_IcuFromUtf8);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_TextDecodeCached", "BM_IcuMessageFormat");
    reporter.PrintSpeedRatio("BM_TextFileLoad", "BM_IcuFromUtf8");
    benchmark::Shutdown();
    return 0;
}
