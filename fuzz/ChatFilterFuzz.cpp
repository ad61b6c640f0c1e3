// libFuzzer target for chat filter word lists: the input is a list file's
// bytes, decoded as the file reader does and parsed; a list that builds a
// tree then filters a few lines at every level, and the input's own bytes,
// read as UTF-16 text, go through the program's own words. The same bytes
// are then loaded as a player's or server's "ChatFilter" profile and its
// censor and suppress lists applied to a line.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <unistd.h>

#include "Base/Rtl/Str.h"
#include "Base/Rtl/TextFile.h"
#include "Game/Chat/ChatFilterLists.h"
#include "Net/GameLib/ChatFilter.h"
#include "fuzz/FuzzTempFile.h"

namespace {

// One file per process, rewritten for every input.
void LoadAsProfile(const uint8_t* data, size_t size) {
    static const std::string path = FuzzTempFile("hm-chatfilterfuzz", ".ini");
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return;
    fwrite(data, 1, size, file);
    fclose(file);
    char16_t wide[128];
    StrCopy(wide, std::u16string(path.begin(), path.end()).c_str(), 128);
    ChatFilterList censor, suppress;
    ChatFilterLoad(wide, &censor, &suppress, size & 1);
    char16_t line[] = u"Some Words to filter, a LINE of chat; and more words.";
    if (!ChatFilterApply(line, suppress, false))
        ChatFilterApply(line, censor, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TArray<char16_t> text;
    TextFileDecode(data, size, &text);
    ChatFilterTree tree;
    if (ChatFilterTreeParse(text.Ptr(), text.Count(), u"fuzz", &tree)) {
        for (unsigned level = 0; level <= 4; ++level) {
            std::u16string line(text.Ptr(), text.Count());
            ChatFilterApply(tree, line.data(), level);
        }
    }
    std::u16string raw(size / 2, u'\0');
    memcpy(raw.data(), data, raw.size() * 2);
    for (unsigned level = 1; level <= 3; ++level) {
        std::u16string line = raw;
        ChatFilterBuiltIn(line.data(), level);
    }
    LoadAsProfile(data, size);
    return 0;
}
