// What a trade cart holds and decides without frames: seven slots filled
// from the first, additions by the player or the parent, removals that
// close the gap, emptying, refusals, the read-only state and which dragged
// items a slot takes. The cart control shows it and turns its results into
// notifications to the trade window. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t TRADE_CART_SLOTS = 7;

struct GmTradeCartItem {
    uint32_t item = 0;  // 0: an empty slot
    uint32_t quantity = 0;
    bool operator==(const GmTradeCartItem&) const = default;
};

enum class GmTradeCartAdd {
    IGNORED,        // full, read-only for the player, no item, or already in
    ASK_QUANTITY,   // the player's stack: the quantity dialog decides
    ADDED,
};

// Drag codes a slot may take: an item, a bag item of an inventory view.
enum : uint32_t {
    TRADE_CART_DRAG_ITEM = 5,
    TRADE_CART_DRAG_BAG_ITEM = 6,
    TRADE_CART_DRAG_FROM_CART = 7,
};

// What the item client says of a dragged item.
struct GmTradeCartDragged {
    uint32_t dragCode;
    uint32_t item;
    bool inCarriedBag;
    uint32_t dataFlags;  // word 3 of the item's data
    uint32_t bagNumber;  // a bag item's own bag number (21: none)
};
constexpr uint32_t TRADE_CART_ITEM_FLAG_NO_TRADE = 0x100;
constexpr uint32_t TRADE_CART_NO_BAG_NUMBER = 21;

class GmTradeCartModel {
public:
    // stackQuantity: how many the item's stack holds (the item client's).
    // The partner's items (playerAdded false) come with their quantity; a
    // quantity of 0 from the server shows as 1, and only the player is
    // asked for a quantity.
    GmTradeCartAdd Add(uint32_t item, uint32_t quantity, bool playerAdded, uint32_t stackQuantity);

    // Removals give what left (nothing while removals are refused or from
    // an empty slot).
    // Removes the slot and moves the following items one slot down.
    bool RemoveAndClose(uint32_t slot, GmTradeCartItem* removed);
    // Every item, last first; with removals refused nothing leaves.
    std::vector<GmTradeCartItem> Empty();
    // Takes back the last item without telling the parent.
    bool TakeBackLast();

    // The slot holding the item, or -1.
    int32_t FindItem(uint32_t item) const;
    // Whether a slot takes the dragged item.
    bool Accepts(const GmTradeCartDragged& dragged) const;

    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool IsReadOnly() const { return m_readOnly; }
    void SetRefuseRemovals(bool refuse) { m_refuseRemovals = refuse; }
    bool RefusesRemovals() const { return m_refuseRemovals; }

    uint32_t Filled() const { return m_filled; }
    const GmTradeCartItem& Slot(uint32_t slot) const;  // slot < TRADE_CART_SLOTS

private:
    bool RemoveSlot(uint32_t slot, GmTradeCartItem* removed);

    GmTradeCartItem m_slots[TRADE_CART_SLOTS];
    uint32_t m_filled = 0;
    bool m_readOnly = false;
    bool m_refuseRemovals = false;
};
