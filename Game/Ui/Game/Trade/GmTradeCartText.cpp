/*
 * Appends each filled slot's coded name to one buffer in a single pass; the result is still coded
 * text that the caller has to decode.
 */
#include "Game/Ui/Game/Trade/GmTradeCartText.h"

namespace {

constexpr uint32_t kTextJoin = 8;  // literal parameter 1: the separator

}  // namespace

std::u16string GmTradeCartItemText(const GmTradeCartModel& cart, GmTradeCartNameFunc name) {
    TextBuffer buffer;
    for (uint32_t slot = 0; slot < cart.Filled(); ++slot) {
        const GmTradeCartItem& item = cart.Slot(slot);
        // The separator goes in front of every item but the first, so none trails.
        if (slot)
            TextAppendTo(&buffer, kTextJoin, {TextParam::Str(TEXT_PARAM_LITERAL1, u". ")});
        const TextCodedString itemName = name(item.item, item.quantity);
        if (item.quantity == 1)
            TextAppendTo(&buffer, TRADE_CART_TEXT_SINGLE, {TextParam::Coded(TEXT_PARAM_CODED1, itemName)});
        else
            TextAppendCodedTo(&buffer, itemName);
    }
    return buffer.words.Count() ? std::u16string(buffer.words.Ptr()) : std::u16string();
}
