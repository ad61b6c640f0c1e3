// The store's cart: the items the player picked with their quantities, the
// offer rules that say what the account may still buy, the prices of the
// last catalogue reply, sale marks and the regional swap of its items. The
// store frame owns one for its lifetime; the pages, details pane, skill lists
// and checkout call it directly and refresh on its broadcasts.
#pragma once

#include "Game/Const/ConstAccount.h"

#include <cstdint>
#include <vector>

struct NetShopCatalog;

// What the cart reads of the logged-in account and where its broadcasts go.
// The store frame's cart uses StoreCartNetHost(); tests give their own.
class StoreCartHost {
public:
    virtual ~StoreCartHost() = default;
    virtual uint64_t AccountRights() const = 0;    // owned campaigns in bits 0-5
    virtual uint64_t AccountRightsEx() const = 0;  // the second rights mask
    virtual uint32_t FeatureCount(uint16_t feature) const = 0;
    virtual uint32_t StoreRegion() const = 0;      // 1..6
    virtual void Broadcast(uint32_t msgId, void* data) = 0;
};
// The game connection's account, the text language and the frame system.
StoreCartHost& StoreCartNetHost();

enum StoreCartAddReason : uint32_t {
    CART_ADD_OK = 0,
    CART_ADD_UNAVAILABLE = 1,
    CART_ADD_NEEDS_CAMPAIGN = 2,
    CART_ADD_NEEDS_FIRST_CAMPAIGN = 3,
    CART_ADD_NEEDS_NAMED_CAMPAIGN = 4,
    CART_ADD_CART_FULL = 5,
};

constexpr unsigned STORE_CURRENCIES = 4;
constexpr unsigned STORE_CART_MAX_UNITS = 128;
// Product groups for HasGroup; a mask of several asks for any of them.
constexpr uint32_t STORE_GROUP_FIRST = 0x2, STORE_GROUP_SECOND = 0x4, STORE_GROUP_THIRD = 0x8,
                   STORE_GROUP_ADDON = 0x10, STORE_GROUP_CAMPAIGNS = 0xE, STORE_GROUP_ANY = 0xFFFFFFFF;

class CShopCart {
public:
    struct Entry {
        const ConstStoreOffer* record;
        uint32_t quantity;
    };

    explicit CShopCart(StoreCartHost& host);

    // Adds one unit (the offer rules are the caller's: CanAdd first).
    void AddItem(uint32_t index);
    // The item must be in the cart. Dependents that lose their condition go too.
    void RemoveItem(uint32_t index);
    // The item must be in the cart; clamped to GetMaxQuantity(index, false).
    void SetQuantity(uint32_t index, uint32_t quantity);
    void Clear();

    uint32_t GetQuantity(uint32_t index) const;
    int FindItem(uint32_t index) const;  // position or -1
    const std::vector<Entry>& Entries() const { return m_entries; }
    uint32_t TotalUnits() const;

    StoreCartAddReason CanAdd(uint32_t index) const;
    uint32_t GetMaxQuantity(uint32_t index, bool countCart) const;
    bool HasGroup(uint32_t mask) const;
    bool IsOnSale(uint32_t index, bool countCart) const;

    // False (and the prices untouched) for a reply whose currency, discount
    // mode or count is out of range; the store shows its catalogue error.
    bool SetPrices(const NetShopCatalog& reply);
    void GetPrices(uint32_t index, float out[STORE_CURRENCIES]) const;
    void GetHalfPrices(uint32_t index, float out[STORE_CURRENCIES]) const;
    float GetListPrice(float price) const;
    uint32_t Currency() const { return m_currency; }
    uint32_t DiscountMode() const { return m_discountMode; }

    void UpdateRegion();
    void SetStoreFlags(uint32_t flags) { m_storeFlags = flags; }
    uint32_t TestStoreFlags(uint32_t mask) const { return m_storeFlags & mask; }
    uint32_t FirstGroupItem() const { return m_firstGroupItem; }
    uint32_t Region() const { return m_host.StoreRegion(); }  // the store region the pages list
    uint64_t RightsEx() const { return m_host.AccountRightsEx(); }
    // The sale cost of a checkout reply (word 6 of the reply).
    void NoteSaleCost(float saleCost);

private:
    bool InCart(uint32_t index) const { return FindItem(index) >= 0; }
    bool Owns(uint16_t feature) const { return feature != 0 && m_host.FeatureCount(feature) != 0; }
    uint32_t Owned() const { return uint32_t(m_host.AccountRights() & 0x3F); }
    void RefreshFirstGroupItem();
    uint32_t FeatureLimit(uint32_t index, uint32_t feature, uint32_t max, uint32_t b) const;
    void Broadcast(uint32_t msgId, uintptr_t data) { m_host.Broadcast(msgId, reinterpret_cast<void*>(data)); }

    StoreCartHost& m_host;
    std::vector<Entry> m_entries;
    uint32_t m_currency = 0;
    uint32_t m_discountMode = 0;
    uint32_t m_storeFlags = 0;
    uint32_t m_firstGroupItem = 100;
    uint32_t m_discountUsed = 0;
    float m_prices[CONST_STORE_OFFERS][STORE_CURRENCIES] = {};
};
