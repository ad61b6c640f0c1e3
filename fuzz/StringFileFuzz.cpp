// A whole string file from outside through the string cache, as the text
// system reads a language's file: the input's first byte sets how many
// strings the file holds (1..64), its second the key the records are
// deciphered with, the rest is the file. Every string of the file and one
// past it is asked for. A well-formed file serves each waiter exactly the
// record at its place; a malformed one serves none of its strings (logged),
// and the string past the file is served empty either way. Every served
// record decodes to a terminated text.
#include "FuzzSeeds.h"
#include "FuzzTempFile.h"

#include "Engine/Text/TextCache.h"
#include "Engine/Text/TextRecord.h"
#include "Tools/Content/ContentStringFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition)
        abort();
}

std::u16string s_path;
std::string s_pathUtf8;

struct Waiter final : TextCacheWaiter {
    uint32_t textId = 0;
    unsigned calls = 0;
    std::vector<uint8_t> record;
    void OnRecord(uint32_t id, const uint8_t* data, uint32_t bytes) override {
        Check(id == textId);
        ++calls;
        record.assign(data, data + bytes);
    }
};

std::vector<uint8_t> Seed(uint8_t perFile, uint8_t key, const std::vector<uint8_t>& file) {
    std::vector<uint8_t> seed = {uint8_t(perFile - 1), key};
    seed.insert(seed.end(), file.begin(), file.end());
    return seed;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    s_pathUtf8 = FuzzTempFile("hm-stringfile", ".str");
    s_path.assign(s_pathUtf8.begin(), s_pathUtf8.end());
    ContentStringTable table;
    table[0] = {u"Plain words of the Hollowmere fens", 0};
    table[1] = {u"%num1% reed[s] [the] %str1%", 0};
    table[2] = {u"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", 0};
    table[3] = {u"a secured line", 0x42};
    table[5] = {u"Ünïcödé ☂ lantern", 0};
    std::vector<std::vector<uint8_t>> seeds;
    for (uint8_t perFile : {1, 4, 8})
        seeds.push_back(Seed(perFile, perFile == 4 ? 0x42 : 0, ContentWriteStringFile(table, 0, perFile)));
    FuzzWriteSeeds(*argc, *argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const uint32_t perFile = 1 + data[0] % 64;
    const uint64_t key = data[1] ? 0x40 + data[1] : 0;
    const uint8_t* file = data + 2;
    const size_t fileBytes = size - 2;
    FILE* out = fopen(s_pathUtf8.c_str(), "wb");
    Check(out != nullptr);
    Check(fwrite(file, 1, fileBytes, out) == fileBytes || fileBytes == 0);
    fclose(out);

    // Where each record lies, walked as the reader must walk it.
    std::vector<std::vector<uint8_t>> expected;
    size_t at = 0;
    for (uint32_t i = 0; i < perFile; ++i) {
        const unsigned length = TextRecordCheck(file + at, fileBytes - at);
        if (!length)
            break;
        expected.emplace_back(file + at, file + at + length);
        at += length;
    }
    const bool wellFormed = expected.size() == perFile;

    {
        TextCache cache;
        cache.m_stringsPerFile = perFile;
        cache.m_downloadFunc = [](uint32_t) { Check(false); };  // a disk path is never downloaded
        TArray<TextStringFile>& files = cache.m_fileArray[0];
        files.SetCapacityExact(1, 1);
        files[0].path = s_path.c_str();
        files[0].firstId = 0;
        files[0].endId = perFile;

        std::vector<Waiter> waiters(perFile + 1);
        for (uint32_t id = 0; id <= perFile; ++id) {
            waiters[id].textId = id;
            TextCacheRequest(&cache, 0, id, &waiters[id]);
        }
        for (unsigned pump = 0; pump < 4; ++pump)
            TextCachePump(&cache, 40);

        TArray<uint8_t> work;
        TArray<char16_t> text;
        for (uint32_t id = 0; id < perFile; ++id) {
            const Waiter& w = waiters[id];
            Check(w.calls == (wellFormed ? 1u : 0u));
            if (!w.calls)
                continue;
            Check(w.record == expected[id]);
            const char16_t* decoded = TextRecordDecode(w.record.data(), key, &work, &text);
            Check(decoded != nullptr && text.Count() >= 1 && decoded[text.Count() - 1] == 0);
        }
        const Waiter& past = waiters[perFile];
        Check(past.calls == 1 && past.record.size() == TEXT_RECORD_HEADER);
    }
    return 0;
}
