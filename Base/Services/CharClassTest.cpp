/*
 * Pins the character classes at the edges of their ranges, where a wrong bound or comparison would
 * show. The block lookup is also compared with a plain scan over the whole 16-bit range, and the
 * ideograph table is sampled at its start, at its end and at two characters with opposite classes.
 */
#include "Base/Services/CharClass.h"

#include <gtest/gtest.h>

TEST(CharClass, BlockIndex) {
    struct Case {
        char16_t ch;
        int index;
    };
    // Pairs such as 0x007E and 0x007F, or 0x9FA5 and 0x9FA6, step from the last unit of a block
    // into a gap.
    const Case kCases[] = {
        {0x0000, 0},  {0x001F, 0},  {0x0020, 1},  {0x0041, 1},  {0x007E, 1},  {0x007F, -1},
        {0x0080, -1}, {0x00A0, -1}, {0x00A1, 2},  {0x017F, 2},  {0x0390, -1}, {0x0391, 3},
        {0x3094, 7},  {0x3095, -1}, {0x4E00, 11}, {0x9FA5, 11}, {0x9FA6, -1}, {0xAC00, 12},
        {0xD7A3, 12}, {0xFF64, 14}, {0xFF65, 15}, {0xFFE6, 16}, {0xFFE7, -1}, {0xFFFF, -1},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(CharBlockIndex(c.ch), c.index) << std::hex << unsigned(c.ch);
}

// The scan does not depend on the order of the table, so a range put out of place makes the two
// disagree.
TEST(CharClass, BlockIndexAgreesWithALinearSearchForEveryUnit) {
    // The counter is wider than char16_t; a 16-bit one would wrap at 0xFFFF and loop forever.
    for (unsigned ch = 0; ch <= 0xFFFF; ++ch) {
        int expected = -1;
        for (unsigned i = 0; i < CHAR_BLOCK_COUNT; ++i) {
            if (ch >= CHAR_BLOCKS[i].first && ch <= CHAR_BLOCKS[i].last)
                expected = int(i);
        }
        ASSERT_EQ(CharBlockIndex(char16_t(ch)), expected) << std::hex << ch;
    }
}

TEST(CharClass, Letters) {
    struct Case {
        char16_t ch;
        bool letter;
    };
    // 0x00D7 and 0x00F7 are the multiplication and division signs; they count as letters because
    // the test is by range.
    const Case kCases[] = {
        {u'A', true},    {u'z', true},   {u'0', false},   {u'_', false},  {0x00BF, false},
        {0x00C0, true},  {0x00D7, true}, {0x00F7, true},  {0x017F, true}, {0x0180, false},
        {0x0391, true},  {0x045F, true}, {0x3040, false}, {0x3041, true}, {0x30FB, true},
        {0x3105, true},  {0x4E00, true}, {0x9FA6, false}, {0xAC00, true}, {0xF900, true},
        {0xFF10, false}, {0xFF21, true}, {0xFF3B, false}, {0xFF5A, true}, {0xFF5B, false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(CharIsLetter(c.ch), c.letter) << std::hex << unsigned(c.ch);
}

TEST(CharClass, IdeographClasses) {
    // Sixteen consecutive entries would expose a table shifted by one.
    const uint8_t kFirst[16] = {0x55, 0x55, 0x80, 0x55, 0x80, 0x80, 0x80, 0x55,
                                0x55, 0x55, 0x55, 0x55, 0x40, 0x55, 0x54, 0x80};
    for (unsigned i = 0; i < 16; ++i)
        EXPECT_EQ(CharIdeographClass(char16_t(0x4E00 + i)), kFirst[i]) << i;
    EXPECT_EQ(CharIdeographClass(u'A'), 0);
    // One unit before and one after the table must give 0 without indexing it.
    EXPECT_EQ(CharIdeographClass(0x4DFF), 0);
    EXPECT_EQ(CharIdeographClass(0x9FA6), 0);
    EXPECT_NE(CharIdeographClass(0x9FA5), 0);
    // U+56FD (the simplified "country") is not traditional; U+570B is the reverse.
    EXPECT_TRUE(CharIdeographClass(0x56FD) & CHAR_CLASS_SIMPLIFIED_CHINESE);
    EXPECT_FALSE(CharIdeographClass(0x56FD) & CHAR_CLASS_TRADITIONAL_CHINESE);
    EXPECT_TRUE(CharIdeographClass(0x570B) & CHAR_CLASS_TRADITIONAL_CHINESE);
    EXPECT_FALSE(CharIdeographClass(0x570B) & CHAR_CLASS_SIMPLIFIED_CHINESE);
}

TEST(CharClass, AsciiCaseMapping) {
    EXPECT_EQ(CharToLowerAscii(u'A'), u'a');
    EXPECT_EQ(CharToLowerAscii(u'Z'), u'z');
    EXPECT_EQ(CharToLowerAscii(u'a'), u'a');
    EXPECT_EQ(CharToLowerAscii(u'@'), u'@');
    // Accented letters stay unchanged, as the mapping covers ASCII alone.
    EXPECT_EQ(CharToLowerAscii(0x00C4), 0x00C4);
    EXPECT_EQ(CharToUpperAscii(u'a'), u'A');
    EXPECT_EQ(CharToUpperAscii(u'{'), u'{');
    EXPECT_EQ(CharToUpperAscii(0x00E4), 0x00E4);
}
