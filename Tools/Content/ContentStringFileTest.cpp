/*
 * Exercises the string-file writer by decoding what it produces with the engine's own record
 * reader. Single records are checked for the width chosen, for packing at widths 1 to 16 and for
 * the need of the right key. A small file is walked record by record, each size giving the start
 * of the next, and text sources are parsed in good and malformed forms. The tests share the Decode
 * helper but no state, so they can run in any order.
 */
#include "Tools/Content/ContentStringFile.h"

#include "Base/Rtl/ByteOrder.h"
#include "Engine/Text/TextRecord.h"

#include <gtest/gtest.h>

namespace {

// TextRecordCheck must report exactly the record's size, which catches a wrong length field before
// the text is compared.
std::u16string Decode(const std::vector<uint8_t>& record, uint64_t key) {
    EXPECT_EQ(TextRecordCheck(record.data(), record.size()), record.size());
    TArray<uint8_t> work;
    TArray<char16_t> text;
    return TextRecordDecode(record.data(), key, &work, &text);
}

TEST(ContentStringFileTest, RecordsRoundTripInTheSmallerForm) {
    struct Case {
        std::u16string text;
        unsigned width;  // expected code width; 16 with base 0 for plain
    };
    // The widths follow from the spread: 0xD55C - 0xAC00 is 10588, plus 32 is 10620, which needs
    // 14 bits. The 0x4E00 case needs 16, no smaller than plain, so the plain form is kept.
    const Case kCases[] = {
        {u"", 16},
        {u"10 turns", 5},                        // table characters only
        {u"Hello, world!", 7},                   // letters from 'H' (0x48) to 'w'
        {u"\uD55C\uAD6D\uC5B4 [\uC774\uAC00]", 14},  // Hangul from 0xAC00 to 0xD55C
        {u"\u4E00\uAC00\uD55C", 16},                    // too spread out: plain
        {u"l'arbre [m]", 6},
        {u"%num1%[sep]\n", 6},  // "e" and "p" are not in the table
    };
    for (const Case& c : kCases) {
        const std::vector<uint8_t> record = ContentEncodeRecord(c.text, 0);
        EXPECT_EQ(record[4], c.width) << record.size();
        EXPECT_EQ(Decode(record, 0), c.text);
    }
}

TEST(ContentStringFileTest, KeyedRecordsNeedTheirKey) {
    const uint64_t key = 0x0123456789ABCDEFull;
    const std::vector<uint8_t> record = ContentEncodeRecord(u"The secret door", key);
    EXPECT_EQ(Decode(record, key), u"The secret door");
    EXPECT_NE(Decode(record, key + 1), u"The secret door");
}

TEST(ContentStringFileTest, PackedRecordsOfEveryWidth) {
    // Each width with the highest code it can hold: table codes up to 31,
    // then base 0x41 + (code - 32).
    for (unsigned width = 1; width <= 16; ++width) {
        const uint32_t top = (1u << width) - 1;
        // Each character joins once the width can hold its code: width 4 has top 15 and packs
        // "02s", width 6 has top 63 and adds the line feed and 0x60.
        std::u16string text = u"0";
        if (top >= 3)
            text += u"2";
        if (top >= 8)
            text += u"s";
        if (top >= 31)
            text += u"\n";
        if (top >= 32)
            text.push_back(char16_t(0x41 + top - 32));
        std::vector<uint8_t> record;
        ASSERT_TRUE(ContentPackRecord(text, 0x41, width, 0, &record)) << width;
        EXPECT_EQ(record[4], width);
        EXPECT_EQ(Decode(record, 0), text) << width;
    }
    std::vector<uint8_t> record;
    EXPECT_FALSE(ContentPackRecord(u"\u4E00", 0x41, 8, 0, &record));  // too far above the base
    EXPECT_FALSE(ContentPackRecord(u"s", 0x41, 3, 0, &record));        // code 8 needs 4 bits
}

TEST(ContentStringFileTest, FilesHoldEveryIdOfTheirBlock) {
    ContentStringTable table;
    table[3] = {u"three", 0};
    table[5] = {u"five", 0};
    const std::vector<uint8_t> file = ContentWriteStringFile(table, 0, 8);
    size_t at = 0;
    for (uint32_t id = 0; id < 8; ++id) {
        // The returned size is the step to the next record; ending exactly at file.size() shows
        // that the eight ids were written and nothing more.
        const unsigned length = TextRecordCheck(file.data() + at, file.size() - at);
        ASSERT_GE(length, TEXT_RECORD_HEADER);
        std::vector<uint8_t> record(file.begin() + long(at), file.begin() + long(at + length));
        EXPECT_EQ(Decode(record, 0), id == 3 ? u"three" : id == 5 ? u"five" : u"");
        at += length;
    }
    EXPECT_EQ(at, file.size());
    EXPECT_EQ(ContentStringFileCount(table, 8), 1u);
    // Id 8 opens the second block: 8 / 8 + 1 = 2, where the highest id 5 gave 1.
    table[8] = {u"eight", 0};
    EXPECT_EQ(ContentStringFileCount(table, 8), 2u);
}

TEST(ContentStringFileTest, SourceLines) {
    ContentStringTable table;
    std::string error;
    // The input mixes a byte order mark, a comment, a blank line, CRLF and LF endings and a key; a
    // doubled backslash here is a single one in the source.
    ASSERT_TRUE(ContentParseStringSource("\xEF\xBB\xBF# greetings\n\n"
                                         "1\tHello\\nthere \\[x\\]\r\n"
                                         "2!ff\tkeyed\n"
                                         "70000\t\xED\x95\x9C\n",
                                         &table, &error))
        << error;
    EXPECT_EQ(table[1].text, u"Hello\nthere \\[x\\]");
    EXPECT_EQ(table[2].key, 0xFFu);
    EXPECT_EQ(table[70000].text, u"\uD55C");

    struct Bad {
        const char* source;
        const char* error;
    };
    // One case for each refusal: no tab, no digits, no key digits, a zero key, a second tab, a
    // repeated id.
    const Bad kBad[] = {
        {"1 Hello\n", "line 1: expected <id>[!<key>]<tab><text>"},
        {"x\tHello\n", "line 1: expected <id>[!<key>]<tab><text>"},
        {"1!\tHello\n", "line 1: expected <id>[!<key>]<tab><text>"},
        {"1!0\tHello\n", "line 1: expected <id>[!<key>]<tab><text>"},
        {"1\ta\tb\n", "line 1: control character in text"},
        {"1\ta\n1\tb\n", "line 2: text id 1 given twice"},
    };
    for (const Bad& bad : kBad) {
        ContentStringTable other;
        EXPECT_FALSE(ContentParseStringSource(bad.source, &other, &error)) << bad.source;
        EXPECT_EQ(error, bad.error);
    }
}

}  // namespace
