#include "Base/Rtl/TextFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TextFile, DecodesBothByteOrdersAndEightBitText) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::u16string expected;
    };
    const Case kCases[] = {
        {{0xFF, 0xFE, 0x41, 0x00}, u"\uFEFFA"},
        {{0xFE, 0xFF, 0x00, 0x41}, u"\uFEFFA"},
        // An odd last byte is not a whole unit.
        {{0xFF, 0xFE, 0x41, 0x00, 0x42}, u"\uFEFFA"},
        {{'a', 'b'}, u"\uFEFFab"},
        {{0xC3, 0xA9, 'x'}, u"\uFEFF\u00E9x"},
        {{0xFF}, u"\uFEFF\uFFFD"},
        {{'a', 0, 'b'}, u"\uFEFFa"},
        {{}, u"\uFEFF"},
        // UTF-8 saved with a mark: the text carries one mark only.
        {{0xEF, 0xBB, 0xBF, '[', 'a', ']'}, u"\uFEFF[a]"},
        {{0xEF, 0xBB, 0xBF}, u"\uFEFF"},
    };
    for (const Case& c : kCases) {
        TArray<char16_t> text;
        TextFileDecode(c.bytes.data(), c.bytes.size(), &text);
        EXPECT_EQ(std::u16string(text.Ptr(), text.Count()), c.expected);
    }
}
