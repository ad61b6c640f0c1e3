// Price texts of the store.
#include "Game/Ui/Store/StorePriceText.h"

#include "Base/Rtl/Log.h"

#include <cstdio>
#include <iterator>

namespace {

constexpr uint32_t kTextLiteral = 8;  // its literal parameter 1
constexpr uint32_t kTextLineBreak = 2;
constexpr uint32_t kTextPriceDollar = 33142;  // currencies 0, 1 and any other
constexpr uint32_t kTextPriceEuro = 34889;    // currency 2, decimal comma
constexpr uint32_t kTextPricePound = 34891;   // currency 3
constexpr uint32_t kTextSalePrice = 78936;    // list price, then sale price

}  // namespace

// Rounds to two decimals; for currency 2 the point becomes a comma, so 8.99 turns into "8,99"
// under text 34889. Unknown currencies take the dollar form.
TextCodedString StoreFormatPrice(uint32_t currency, float price) {
    char narrow[128];
    std::snprintf(narrow, sizeof narrow, "%.2f", double(price));
    char16_t text[128];
    unsigned n = 0;
    // Stops one short of the array's size, leaving room for the terminator.
    for (; narrow[n] && n + 1 < std::size(text); ++n)
        text[n] = (currency == 2 && narrow[n] == '.') ? u',' : char16_t(narrow[n]);
    text[n] = 0;
    const uint32_t textId = currency == 2 ? kTextPriceEuro : currency == 3 ? kTextPricePound : kTextPriceDollar;
    return TextEncode(textId, {TextParam::Str(TEXT_PARAM_LITERAL1, text)});
}

TextCodedString StorePriceText(const StorePriceRecord& record) {
    // The list price is ignored here, as are prices[0] and prices[1].
    if (record.currency == 0) {
        // Both regional prices of the shared currency, one per line.
        TextCodedString text = TextConcatId(StoreFormatPrice(2, record.prices[2]), kTextLineBreak);
        return TextConcatCoded(text, StoreFormatPrice(3, record.prices[3]));
    }
    // Must come before prices is indexed, as it has four entries; the label then gets an empty
    // text.
    if (record.currency >= 4) {
        LogWrite(1, "Store: price of currency %u not shown", record.currency);
        return TextEncode(kTextLiteral, {TextParam::Str(TEXT_PARAM_LITERAL1, u"")});
    }
    const TextCodedString price = StoreFormatPrice(record.currency, record.prices[record.currency]);
    // The order of the parameters matters: with currency 1, list price 9.99 and price 4.99, the
    // first is 9.99 and the second 4.99.
    if (record.listPrice > 0)
        return TextEncode(kTextSalePrice, {TextParam::Coded(TEXT_PARAM_CODED1, StoreFormatPrice(record.currency, record.listPrice)),
                                           TextParam::Coded(TEXT_PARAM_CODED1 + 1, price)});
    return price;
}
