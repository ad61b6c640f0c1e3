/*
 * Checks the price texts twice: first as coded strings, which pins the text ids and parameters,
 * then decoded with the loaded texts, which pins what is read on screen.
 */
#include "Game/Ui/Store/StorePriceText.h"

#include "Engine/Text/TextTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Builds the expected coding by hand, independently of the price formatting under test.
std::u16string Literal(uint32_t textId, const char16_t* literal) {
    return TextWords(TextEncode(textId, {TextParam::Str(TEXT_PARAM_LITERAL1, literal)}));
}

TEST(StorePriceText, CodedByCurrency) {
    TextTestContext context;
    const StorePriceRecord record = {{9.99f, 9.99f, 8.99f, 5.99f}, 2, 0};
    EXPECT_EQ(TextWords(StorePriceText(record)), Literal(34889, u"8,99"));
    StorePriceRecord shared = record;
    shared.currency = 0;
    // Currency 0 joins the prices of currencies 2 and 3 with text 2 between them.
    const std::u16string expected =
        TextWords(TextConcatCoded(TextConcatId(TextEncode(34889, {TextParam::Str(TEXT_PARAM_LITERAL1, u"8,99")}), 2),
                                  TextEncode(34891, {TextParam::Str(TEXT_PARAM_LITERAL1, u"5.99")})));
    EXPECT_EQ(TextWords(StorePriceText(shared)), expected);
    EXPECT_EQ(TextWords(StoreFormatPrice(1, 12.5f)), Literal(33142, u"12.50"));
    // Formatting accepts currency 7, while a whole record with currency 4 gives an empty text
    // below.
    EXPECT_EQ(TextWords(StoreFormatPrice(7, 3.f)), Literal(33142, u"3.00"));
}

TEST(StorePriceText, ReadsAsThePlayerSeesIt) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready());
    struct Case {
        StorePriceRecord record;
        const char16_t* shown;
    };
    const Case kCases[] = {
        {{{9.99f, 9.99f, 8.99f, 5.99f}, 2, 0}, u"8,99 €"},
        {{{9.99f, 9.99f, 8.99f, 5.99f}, 0, 0}, u"8,99 €\n£5.99"},
        {{{0, 4.99f, 0, 0}, 1, 9.99f}, u"$4.99 (was $9.99)"},
        {{{0, 0, 0, 4.49f}, 3, 5.99f}, u"£4.49 (was £5.99)"},
        {{{1, 2, 3, 4}, 4, 0}, u""},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(texts.Decode(StorePriceText(c.record)), c.shown);
}

}  // namespace
