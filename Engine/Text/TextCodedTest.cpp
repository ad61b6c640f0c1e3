/*
 * Checks how text ids, keys and parameters are packed into zero-terminated 16-bit words, and how
 * such strings are joined, validated, rewritten and held in reused buffers. Words below 0x100
 * carry structure outside literals: 0 ends the string, 1 ends a literal or a nested segment, 2
 * joins a coded piece and 3 a literal one. A value is a run of base-0x7F00 digits, highest first,
 * each raised by 0x100, with 0x8000 set on every digit but the last. The expected results are
 * spelled out as raw words, so a change of the format shows up here.
 */
#include "Engine/Text/Text.h"
#include "Engine/Text/TextContext.h"
#include "Engine/Text/TextTestUtil.h"

#include <gtest/gtest.h>

namespace {

using W = std::u16string;

class TextCodedTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so buffers and log lines counted through this
    // member do not carry over from the test before.
    TextTestContext m_text;
};

TEST_F(TextCodedTest, ValuesTakeOneToThreeWords) {
    struct Case {
        uint32_t id;
        W words;
    };
    // The steps sit at the digit limit: 32511 is 0x7EFF and still fits one word as 0x7FFF, while
    // 32512 becomes the digits 1 and 0. 70000 is 2 * 32512 + 4976, which gives 0x8102 and 0x1370 +
    // 0x100 = 0x1470.
    const Case kCases[] = {
        {0, W{0x100, 0}},
        {5, W{0x105, 0}},
        {32511, W{0x7FFF, 0}},
        {32512, W{0x8101, 0x0100, 0}},
        {70000, W{0x8102, 0x1470, 0}},
        {4294967295u, W{0x8104, 0x8908, 0x08FF, 0}},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(TextWords(TextEncodeId(c.id)), c.words) << c.id;
}

TEST_F(TextCodedTest, ParametersOfEveryKind) {
    // Held as a copy because the table below keeps a pointer into it while further strings are
    // encoded.
    const W nested = TextWords(TextEncode(9, {TextParam::Num(1, 2)}));
    struct Case {
        TextParam param;
        W words;
    };
    // A parameter opens with 0x100 plus its kind, then its value or text. Literals escape brackets
    // and backslashes and end in 1; a nested string loses its final 0 and ends in 1 instead.
    const Case kCases[] = {
        {TextParam::Num(1, 1234), W{0x105, 0x101, 0x5D2, 0}},
        {TextParam::Num(6, 0), W{0x105, 0x106, 0x100, 0}},
        {TextParam::Str(7, u"a[b]"), W{0x105, 0x107, 'a', '\\', '[', 'b', '\\', ']', 1, 0}},
        {TextParam::Str(9, u"x\\"), W{0x105, 0x109, 'x', '\\', '\\', 1, 0}},
        {TextParam::Str(8, u""), W{0x105, 0x108, 1, 0}},
        {TextParam::Coded(10, nested.c_str()), W{0x105, 0x10A, 0x109, 0x101, 0x102, 1, 0}},
        {TextParam::Num(15, 70000), W{0x105, 0x10F, 0x8102, 0x1470, 0}},
        // An empty coded text (a name a server sent empty) is the empty
        // literal of its slot.
        {TextParam::Coded(10, u""), W{0x105, 0x107, 1, 0}},
        {TextParam::Coded(12, u""), W{0x105, 0x109, 1, 0}},
    };
    for (const Case& c : kCases) {
        TextCodedString coded = TextEncode(5, {c.param});
        EXPECT_EQ(TextWords(coded), c.words) << c.param.kind;
        EXPECT_TRUE(TextValidateCoded(coded));
    }
}

TEST_F(TextCodedTest, JoiningPieces) {
    // Text id 5 with 1234, then text id 70000.
    TextBuffer buffer;
    TextAppendTo(&buffer, 5, {TextParam::Num(1, 1234)});
    EXPECT_EQ(TextWords(buffer.words.Ptr()), (W{0x105, 0x101, 0x5D2, 0}));
    TextAppendIdTo(&buffer, 70000);
    EXPECT_EQ(TextWords(buffer.words.Ptr()), (W{0x105, 0x101, 0x5D2, 2, 0x8102, 0x1470, 0}));

    // An empty left side adds no join word, since a string that starts with 2 does not validate.
    EXPECT_EQ(TextWords(TextConcatId(u"", 7)), (W{0x107, 0}));
    EXPECT_EQ(TextWords(TextConcatId(TextEncodeId(6), 7)), (W{0x106, 2, 0x107, 0}));
    EXPECT_EQ(TextWords(TextConcatCoded(TextEncodeId(6), TextEncodeId(7))), (W{0x106, 2, 0x107, 0}));
    EXPECT_EQ(TextWords(TextConcat(TextEncodeId(6), 7, {TextParam::Num(2, 1)})), (W{0x106, 2, 0x107, 0x102, 0x101, 0}));

    TextBuffer other;
    TextAppendCodedTo(&other, TextEncodeId(3));
    EXPECT_EQ(TextWords(other.words.Ptr()), (W{0x103, 0}));
    // Unlike the append calls, this one replaces what the buffer held: the 0x103 is gone.
    TextEncodeIdTo(&other, 4);
    EXPECT_EQ(TextWords(other.words.Ptr()), (W{0x104, 0}));
}

// A value of several words straight after the id is the key, here 0x8105, 0x0107. The old
// parameter and everything from the join word on are dropped, and the new parameters follow the
// key.
TEST_F(TextCodedTest, EncodeFromCodedKeepsIdAndKey) {
    // Text id 300 with a two-word key and a parameter, then a joined piece.
    const W source{0x8100 + 0, 0x100 + 300 - 0, 0x8105, 0x0107, 0x101, 0x109, 2, 0x104, 0};
    EXPECT_EQ(TextWords(TextEncodeFromCoded(source.c_str(), {TextParam::Num(3, 4)})),
              (W{0x8100, 0x22C, 0x8105, 0x0107, 0x103, 0x104, 0}));
    EXPECT_EQ(TextWords(TextEncodeFromCoded(TextEncode(8, {TextParam::Num(1, 1)}), {})), (W{0x108, 0}));
}

TEST_F(TextCodedTest, SecuredIdEncodesTextIdZero) {
    // One bit per text id, 32 to a word: id 34 is bit 2 of word 1.
    static const uint32_t kBits[2] = {0, 1u << 2};  // text id 34
    TextSetStringCount(64, kBits);
    EXPECT_EQ(TextWords(TextEncodeId(34)), (W{0x100, 0}));
    const auto log = m_text.TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Text: Encoding encrypted string (34). Check this string's security field.");
    EXPECT_EQ(TextWords(TextEncodeId(33)), (W{0x121, 0}));
    // Id 64 lies just past the count of 64, so it has no bit in the table and is encoded as it is.
    EXPECT_EQ(TextWords(TextEncodeId(64)), (W{0x140, 0}));
}

TEST_F(TextCodedTest, ValidationTable) {
    struct Case {
        const char* name;
        W words;
        bool valid;
    };
    // Rows differ from a valid string in one place where possible. 0x110 fails because kinds end
    // at 15, and 0x101 passes after a join because an id is due there, not a parameter. The 2^32
    // rows raise the last digit of 4294967295 from 0x08FF to 0x0900.
    const Case kCases[] = {
        {"single id", W{0x105, 0}, true},
        {"empty", W{0}, false},
        {"leading CONCAT_CODED", W{2, 0x105, 0}, false},
        {"leading CONCAT_LITERAL", W{3, 'a', 1, 0}, false},
        {"literal segment after a piece", W{0x105, 3, 'a', '\n', 1, 0}, true},
        {"literal with control unit", W{0x105, 3, 'a', 9, 1, 0}, false},
        {"trailing CONCAT_CODED", W{0x105, 2, 0}, false},
        {"TERM_INTERMEDIATE then terminator", W{0x105, 1, 0}, false},
        {"outer TERM_INTERMEDIATE early", W{0x105, 1, 0x106, 0}, false},
        {"word 0x8000 in a value", W{0x8000, 0x105, 0}, false},
        {"word 0x80FF in a value", W{0x105, 0x101, 0x80FF, 0x100, 0}, false},
        {"missing terminator in value", W{0x8105}, false},
        {"param marker as id after join", W{0x105, 2, 0x101, 0}, true},
        {"value word where a param is due", W{0x105, 0x110, 0}, false},
        {"segment param", W{0x105, 0x10A, 0x106, 1, 0}, true},
        {"segment of literals only", W{0x105, 0x10B, 3, 'x', 1, 1, 0}, true},
        {"segment ending in TERM_FINAL", W{0x105, 0x10A, 0x106, 0}, false},
        {"segment never ended", W{0x105, 0x10A, 0x106}, false},
        {"literal param unterminated", W{0x105, 0x107, 'a', 0}, false},
        {"numeric param without value", W{0x105, 0x101, 0}, false},
        {"string key", W{0x105, 0x8101, 0x100, 0}, true},
        {"text id of 2^32", W{0x8104, 0x8908, 0x0900, 0}, false},
        {"number of 2^32", W{0x105, 0x101, 0x8104, 0x8908, 0x0900, 0}, false},
        {"largest 64-bit key", W{0x105, 0x8101, 0x8100, 0x8100, 0x8100, 0x0100, 0}, true},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(TextValidateCoded(c.words.c_str()), c.valid) << c.name;
    EXPECT_FALSE(TextValidateCoded(nullptr));
}

TEST_F(TextCodedTest, KeysUpToSixtyFourBits) {
    // 2^64 - 1 in base 0x7F00 needs five digits; one more overflows.
    W words{0x105};
    uint64_t v = UINT64_MAX;
    W digits;
    while (v) {
        // The remainders come out lowest first, so each goes in at the front.
        digits.insert(digits.begin(), char16_t(v % 0x7F00 + 0x100));
        v /= 0x7F00;
    }
    for (size_t i = 0; i + 1 < digits.size(); ++i)
        digits[i] |= 0x8000;
    words += digits;
    words.push_back(0);
    EXPECT_TRUE(TextValidateCoded(words.c_str()));
    // The last digit of 2^64 - 1 is 255, stored as 0x1FF, so adding one needs no carry and gives
    // exactly 2^64. Index size - 2 skips the terminator.
    words[words.size() - 2] += 1;  // one more than 2^64 - 1
    EXPECT_FALSE(TextValidateCoded(words.c_str()));
}

TEST_F(TextCodedTest, DeepNestingIsRefused) {
    // Opens depth segments, each holding id 5, then closes them all; nest(2) is 0x105, 0x10A,
    // 0x105, 0x10A, 0x105, 1, 1, 0. The limit lies between 32 and 33 levels.
    auto nest = [](unsigned depth) {
        W words{0x105};
        for (unsigned i = 0; i < depth; ++i)
            words += W{0x10A, 0x105};
        for (unsigned i = 0; i < depth; ++i)
            words.push_back(1);
        words.push_back(0);
        return words;
    };
    EXPECT_TRUE(TextValidateCoded(nest(32).c_str()));
    EXPECT_FALSE(TextValidateCoded(nest(33).c_str()));
}

TEST_F(TextCodedTest, ReplaceParamsWithNames) {
    static const W kAlice = W{0x3E9, 3, 'A', 'l', 'i', 'c', 'e', 1, 0};
    // Only the value 7 has a name. The string is static, so the pointer returned stays valid and
    // the lambda needs no capture.
    auto names = [](uint32_t value) -> TextCodedString { return value == 7 ? kAlice.c_str() : nullptr; };
    TextCodedString coded =
        TextEncode(5, {TextParam::Num(13, 9), TextParam::Num(14, 7), TextParam::Num(1, 7), TextParam::Num(15, 7)});
    // Kind 13 without a name: an empty kind-7 literal; kind 14 named: kind 11;
    // kind 1 outside the range is kept; kind 15 named: kind 12.
    W expected{0x105, 0x107, 1, 0x10B};
    // The name goes in without its final 0, which would end the whole string early; the 1 added
    // next closes the segment.
    expected += kAlice.substr(0, kAlice.size() - 1);
    expected += W{1, 0x101, 0x107, 0x10C};
    expected += kAlice.substr(0, kAlice.size() - 1);
    expected += W{1, 0};
    EXPECT_EQ(TextWords(TextReplaceParams(coded, 13, 15, names)), expected);

    // Inside a nested coded string as well.
    TextCodedString outer = TextEncode(6, {TextParam::Coded(10, TextEncode(5, {TextParam::Num(13, 9)}))});
    // The first 1 ends the empty literal, the second the nested segment around it.
    EXPECT_EQ(TextWords(TextReplaceParams(outer, 13, 15, names)), (W{0x106, 0x10A, 0x105, 0x107, 1, 1, 0}));

    // A range that maps past the text parameter kinds gives text id 0.
    EXPECT_EQ(TextWords(TextReplaceParams(TextEncode(5, {TextParam::Num(6, 7)}), 1, 6, names)), (W{0x100, 0}));
}

TEST_F(TextCodedTest, PoolReusesBuffersAndKeepsSixteen) {
    TextContext* context = TextGetContext();
    TextCodedString first = TextEncodeId(1);
    TextRecycleBuffers();
    EXPECT_EQ(context->m_freeCount, 1u);
    // The recycled buffer serves the next frame's first string.
    EXPECT_EQ(TextEncodeId(2), first);
    TextRecycleBuffers();

    // One string more than the free list keeps, so the recycling below has to let one buffer go.
    for (int i = 0; i < 17; ++i)
        TextEncodeId(uint32_t(i));
    EXPECT_EQ(context->handedOutCount, 17u);
    TextRecycleBuffers();
    EXPECT_EQ(context->handedOutCount, 0u);
    EXPECT_EQ(context->m_freeCount, TEXT_FREE_BUFFERS);
}

using TextCodedDeathTest = TextCodedTest;

// The patterns are regular expressions matched against the assertion's output, hence the escaped
// brackets. The bad string ends in a join word with no id after it, and kind 16 is one past the
// last.
TEST_F(TextCodedDeathTest, ProgrammingErrorsAssert) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TextBuffer buffer;
    EXPECT_DEATH(TextAppendCodedTo(&buffer, u""), "codedString\\[0\\]");
    const W bad{0x105, 2, 0};
    EXPECT_DEATH(TextConcatId(bad.c_str(), 1), "WORD_VALUE_BASE");
    EXPECT_DEATH(TextEncode(1, {TextParam::Num(16, 1)}), "kind");
}

}  // namespace
