// The cart's line in English: single items with their article, stacks by
// their counted names, ". " between them.
#include "Game/Ui/Game/Trade/GmTradeCartText.h"

#include <gtest/gtest.h>

#include "Game/Ui/UiTextTestUtil.h"

namespace {

// Item 2 becomes "3 arrows" only when asked for a quantity of 3 and is an apple otherwise, so a
// quantity that is not passed on shows in the text.
TextCodedString FakeName(uint32_t item, uint32_t quantity) {
    if (item == 1)
        return TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, u"sword")});
    if (item == 2 && quantity == 3)
        return TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, u"3 arrows")});
    return TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, u"apple")});
}

TEST(GmTradeCartTextTest, SingleItemsTakeTheirArticleAndStacksTheirCount) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready());
    GmTradeCartModel cart;
    EXPECT_EQ(GmTradeCartItemText(cart, FakeName), u"");
    cart.Add(1, 1, true, 1);
    cart.Add(2, 3, true, 20);
    EXPECT_EQ(texts.Decode(GmTradeCartItemText(cart, FakeName).c_str()), u"a sword. 3 arrows");
    // The name is plain "apple"; "an" instead of "a" comes from decoding the single-item text.
    cart.Add(3, 1, true, 1);
    EXPECT_EQ(texts.Decode(GmTradeCartItemText(cart, FakeName).c_str()), u"a sword. 3 arrows. an apple");
}

}  // namespace
