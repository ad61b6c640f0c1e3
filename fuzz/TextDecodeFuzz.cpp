// libFuzzer target for coded strings from outside: the input's 16-bit words
// are validated as a server string would be, and a valid one is decoded in
// one of the six languages with grammar, name-replaced and joined, against
// string files whose texts carry placeholders and fix-up tags. A second part
// of the input is read as a string record. Nothing may crash, and every
// decode must call back exactly once.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Base/Rtl/FileId.h"
#include "Engine/Text/Text.h"
#include "Engine/Text/TextRecord.h"
#include "Tools/Content/ContentStringFile.h"
#include "fuzz/FuzzTempFile.h"

namespace {

void Check(bool condition) {
    if (!condition)
        abort();
}

const char16_t* const kTexts[] = {
    u"%num1% apple[s]", u"[an] %str1%",  u"[the] %str1% and %str2%", u"[ein] %str1%", u"[le] %str1%",
    u"%str1%[이가] %num2%", u"[il] %str3%", u"[un] [pf]%str1%",       u"100%%",        u"%num7% [zork] \\[x\\]",
    u"[F:\"her\"] [\"many\"] [b]", u"<c=@red>%str2%</c>", u"[proper]Iris", u"[f]arma", u"[pm]libri",
    u"1[sep]234[nosep]",
};

std::vector<std::u16string> s_paths;
std::vector<const char16_t*> s_pathPtrs;

void Setup() {
    ContentStringTable table;
    for (uint32_t i = 0; i < sizeof(kTexts) / sizeof(kTexts[0]); ++i)
        table[i] = {kTexts[i], 0};
    table[40] = {u"keyed %num1%", 0x1234};
    const std::string folder = FuzzTempFolder("hm-textfuzz");
    std::vector<std::string> paths;
    std::string error;
    Check(ContentWriteStringFiles(table, folder, "s", 64, &paths, &error));
    for (const std::string& path : paths) {
        FuzzTempRemember(path);
        s_paths.emplace_back(path.begin(), path.end());
    }
    for (const std::u16string& path : s_paths)
        s_pathPtrs.push_back(path.c_str());
    TextSetDownloadFunc([](uint32_t) {}, 64);
    for (unsigned language = 0; language < 6; ++language)
        TextSetLanguageFiles(language, unsigned(s_pathPtrs.size()), s_pathPtrs.data());
}

unsigned s_calls;
void Count(void*, const char16_t* text) {
    Check(text != nullptr);
    ++s_calls;
}

TextCodedString Name(uint32_t value) {
    static const char16_t kName[] = {0x100 + 12, 0};
    return value & 1 ? kName : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool s_setup = (Setup(), true);
    (void)s_setup;
    if (size < 2)
        return 0;
    const unsigned language = data[0] % 6;
    const size_t split = data[1];
    data += 2;
    size -= 2;

    const size_t wordBytes = split < size ? split & ~size_t(1) : size & ~size_t(1);
    std::vector<char16_t> words(wordBytes / 2 + 1, 0);
    for (size_t i = 0; i < wordBytes / 2; ++i)
        words[i] = char16_t(data[2 * i] | data[2 * i + 1] << 8);
    if (TextValidateCoded(words.data())) {
        TextSetLanguage(language);
        TextSetPlayerSex(language & 1);
        s_calls = 0;
        TextDecode(words.data(), Count, nullptr);
        TextDecode(TextReplaceParams(words.data(), 13, 15, Name), Count, nullptr);
        TextDecode(TextConcatId(words.data(), 1), Count, nullptr);
        TextPump(1);
        Check(s_calls == 3);
        TextRecycleBuffers();
    }

    // The rest as a string record under a key from its first bytes.
    const uint8_t* record = data + wordBytes;
    const size_t recordBytes = size - wordBytes;
    if (const unsigned length = TextRecordCheck(record, recordBytes)) {
        TArray<uint8_t> work;
        TArray<char16_t> text;
        const uint64_t key = recordBytes >= 7 ? record[6] : 0;
        const char16_t* decoded = TextRecordDecode(record, key, &work, &text);
        Check(text.Count() >= 1 && decoded[text.Count() - 1] == 0);
        (void)length;
    }
    return 0;
}
