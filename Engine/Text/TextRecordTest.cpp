#include "Engine/Text/TextRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::u16string Decode(const std::vector<uint8_t>& record, uint64_t key = 0) {
    EXPECT_EQ(TextRecordCheck(record.data(), record.size()), record.size());
    TArray<uint8_t> work;
    TArray<char16_t> text;
    return TextRecordDecode(record.data(), key, &work, &text);
}

TEST(TextRecordTest, PackedAndPlainPayloads) {
    struct Case {
        const char* name;
        std::vector<uint8_t> record;
        std::u16string text;
    };
    const Case kCases[] = {
        // Width 6, base 0x41: codes 8, 33, 0, least significant bits first.
        {"packed codes", {8, 0, 0x41, 0, 6, 0, 0x48, 0x08}, u"sB"},
        {"plain payload", {10, 0, 0, 0, 16, 0, 'h', 0, 'i', 0}, u"hi"},
        // Width 16 and base 0 with an odd payload is packed: code 0x68 is
        // base + 0x48 = 'H', code 7 the table's "6", then the zero bits past
        // the payload.
        {"odd width-16 payload", {9, 0, 0, 0, 16, 0, 0x68, 0, 7}, u"H6"},
        {"empty", {6, 0, 0, 0, 16, 0}, u""},
        {"table codes", {8, 0, 0, 0, 5, 0, 0xE1, 0x6F}, u"0\n "},
        {"base wraps", {7, 0, 0xFF, 0xFF, 8, 0, 43}, u"\n"},
        // Units below 10 would break the coded-string grammar.
        {"control unit", {10, 0, 0, 0, 16, 0, 'a', 0, 2, 0}, u"a\x1A"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Decode(c.record), c.text) << c.name;
}

TEST(TextRecordTest, Checks) {
    struct Case {
        std::vector<uint8_t> bytes;
        unsigned length;
    };
    const Case kCases[] = {
        {{6, 0, 0, 0, 16, 0}, 6},
        {{6, 0, 0, 0, 16}, 0},        // shorter than a header
        {{4, 0, 0, 0, 16, 0}, 0},     // length below the header
        {{8, 0, 0, 0, 16, 0, 1}, 0},  // runs past the data
        {{6, 0, 0, 0, 0, 0}, 0},      // width 0
        {{6, 0, 0, 0, 17, 0}, 0},     // width 17
        {{6, 0, 0, 0, 1, 0, 9}, 6},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(TextRecordCheck(c.bytes.data(), c.bytes.size()), c.length);
}

TEST(TextRecordTest, KeyedPayloadIsRc4UnderTheFoldedKey) {
    const uint8_t plain[] = {'k', 0, 'e', 0, 'y', 0};
    TArray<uint8_t> cipher;
    TextRecordCipher(0x1122334455667788ull, plain, sizeof(plain), &cipher);
    std::vector<uint8_t> record = {12, 0, 0, 0, 16, 0};
    record.insert(record.end(), cipher.begin(), cipher.end());
    EXPECT_EQ(Decode(record, 0x1122334455667788ull), u"key");
    EXPECT_NE(Decode(record, 0), u"key");
}

}  // namespace
