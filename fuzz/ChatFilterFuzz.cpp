// libFuzzer target for chat filter word lists: the input is a list file's
// bytes, decoded as the file reader does and parsed; a list that builds a
// tree then filters a few lines at every level, and the input's own bytes,
// read as UTF-16 text, go through the program's own words.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Base/Rtl/TextFile.h"
#include "Net/GameLib/ChatFilter.h"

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
    return 0;
}
