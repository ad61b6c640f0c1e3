/*
 * Keeps the items packed from slot 0, so m_filled is both their count and the index of the next
 * free slot. Add appends there, FindItem stops its scan there and TakeBackLast takes the slot just
 * before it. Items leave through RemoveSlot, which is where refused removals are enforced. On its
 * own it can leave a gap: RemoveAndClose shifts the later items down, and Empty avoids gaps by
 * working from the last slot.
 */
#include "Game/Ui/Game/Trade/GmTradeCartModel.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"

GmTradeCartAdd GmTradeCartModel::Add(uint32_t item, uint32_t quantity, bool playerAdded, uint32_t stackQuantity) {
    ASSERT(!playerAdded || !m_readOnly);
    if (m_filled >= TRADE_CART_SLOTS || !item || FindItem(item) >= 0)
        return GmTradeCartAdd::IGNORED;
    if (!quantity) {
        // A stack of 5 without a quantity returns here with the slots untouched; a single item
        // goes on and is stored as 1.
        if (playerAdded && stackQuantity > 1)
            return GmTradeCartAdd::ASK_QUANTITY;
        if (!playerAdded)
            LogWrite(LOG_ERROR, "Trade cart: item %u offered with no quantity; shown as one", item);
        quantity = 1;
    }
    m_slots[m_filled++] = {item, quantity};
    return GmTradeCartAdd::ADDED;
}

bool GmTradeCartModel::RemoveSlot(uint32_t slot, GmTradeCartItem* removed) {
    ASSERT(slot < TRADE_CART_SLOTS);
    if (m_refuseRemovals || !m_slots[slot].item)
        return false;
    *removed = m_slots[slot];
    m_slots[slot] = {};
    --m_filled;
    return true;
}

bool GmTradeCartModel::RemoveAndClose(uint32_t slot, GmTradeCartItem* removed) {
    if (!RemoveSlot(slot, removed))
        return false;
    // With items 1, 2, 3 and slot 1 removed, 3 moves from slot 2 to slot 1 and slot 2 is cleared.
    for (uint32_t i = slot + 1; i < TRADE_CART_SLOTS && m_slots[i].item; ++i) {
        ASSERT(m_slots[i].quantity);
        m_slots[i - 1] = m_slots[i];
        m_slots[i] = {};
    }
    return true;
}

std::vector<GmTradeCartItem> GmTradeCartModel::Empty() {
    std::vector<GmTradeCartItem> removed;
    for (uint32_t slot = TRADE_CART_SLOTS; slot-- > 0;) {
        GmTradeCartItem item;
        if (RemoveSlot(slot, &item))
            removed.push_back(item);
    }
    return removed;
}

bool GmTradeCartModel::TakeBackLast() {
    GmTradeCartItem removed;
    return m_filled && RemoveSlot(m_filled - 1, &removed);
}

int32_t GmTradeCartModel::FindItem(uint32_t item) const {
    if (!item)
        return -1;
    for (uint32_t slot = 0; slot < m_filled; ++slot) {
        if (m_slots[slot].item == item)
            return int32_t(slot);
    }
    return -1;
}

bool GmTradeCartModel::Accepts(const GmTradeCartDragged& dragged) const {
    if (dragged.dragCode != TRADE_CART_DRAG_ITEM && dragged.dragCode != TRADE_CART_DRAG_BAG_ITEM)
        return false;
    if (m_readOnly || !dragged.inCarriedBag || (dragged.dataFlags & TRADE_CART_ITEM_FLAG_NO_TRADE))
        return false;
    // An item dragged as a bag is taken only when it has no bag number of its own.
    if (dragged.dragCode == TRADE_CART_DRAG_BAG_ITEM && dragged.bagNumber != TRADE_CART_NO_BAG_NUMBER)
        return false;
    return FindItem(dragged.item) < 0;
}

const GmTradeCartItem& GmTradeCartModel::Slot(uint32_t slot) const {
    ASSERT(slot < TRADE_CART_SLOTS);
    return m_slots[slot];
}
