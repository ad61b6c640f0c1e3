#include "Base/Rtl/TextFile.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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
        // A NUL keeps the text after it.
        {{'a', 0, 'b'}, u"\uFEFFa\uFFFDb"},
        {{0, 0, 'b', 0}, u"\uFEFF\uFFFD\uFFFDb\uFFFD"},
        {{0xE2, 0, 'b'}, u"\uFEFF\uFFFD\uFFFDb"},
        {{0xFF, 0xFE, 'a', 0, 0, 0, 'b', 0}, u"\uFEFFa\uFFFDb"},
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

// A FIFO where a text file is expected is refused at once, not waited on.
TEST(TextFile, AFifoIsRefused) {
    TestTempFolder folder("hm_textfile");
    ASSERT_TRUE(folder.Made());
    ASSERT_EQ(mkfifo(folder.Path("fifo.ini").c_str(), 0600), 0);
    TArray<char16_t> text;
    EXPECT_FALSE(TextFileRead(TestWide(folder.Path("fifo.ini")).c_str(), &text));
}
