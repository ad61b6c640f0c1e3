// The store's navigation: the eleven-state machine of the store frame, its
// answers to the shop replies, the cart's changes, its children's
// notifications and its private messages. Everything it does to frames,
// dialogs, the network and the sound goes through StoreFrameHost, which the
// store frame implements and tests record.
#pragma once

#include "Game/Ui/Controls/UiInterfaceState.h"
#include "Game/Ui/Store/StoreState.h"

#include <cstdint>

class CShopCart;
struct NetShopCatalog;

// The checkout reply (nine words; the shell fills the error and the status).
struct StoreCheckoutReply {
    uint32_t error;
    uint32_t status;
    uint32_t currency;  // below 4
    uint32_t number;    // shown by the confirmation page
    float amounts[5];   // read by the price summary; the cart tests amounts[2]
};
static_assert(sizeof(StoreCheckoutReply) == 36);

// What the checkout page fills for a checkout: the entry count, the shop
// product ids and the quantities.
constexpr unsigned STORE_CHECKOUT_ENTRIES = 100;
struct StoreCheckoutRequest {
    uint32_t count;
    uint32_t productIds[STORE_CHECKOUT_ENTRIES];
    uint32_t quantities[STORE_CHECKOUT_ENTRIES];
};
static_assert(sizeof(StoreCheckoutRequest) == 201 * 4);

constexpr uint32_t STORE_NET_SUCCESS = 0;
constexpr uint32_t STORE_INIT_ERROR_REFUSED = 11;  // shown by its own dialog, which only re-enables

class StoreFrameHost {
public:
    virtual ~StoreFrameHost() = default;
    // The state's controls, forms and backdrop (after the log line).
    virtual void ShowState(uint32_t state) = 0;
    virtual void ApplyBackground() = 0;
    virtual void SendToChild(uint32_t child, uint32_t msgId, void* data) = 0;
    virtual void Broadcast(uint32_t msgId, uintptr_t data) = 0;
    virtual void Enable(bool enable) = 0;
    // Disables and fades the store and tells its parent it ended.
    virtual void Close() = 0;
    // Dialogs 19 (leave), 20 (checkout wait), 22 (network wait) and 23 (the
    // time-out notice, which also fades the checkout page out).
    virtual void CreateDialog(uint32_t child) = 0;
    virtual void DestroyDialog(uint32_t child) = 0;
    // Error dialogs 24-27 by the shop transaction's result kind.
    virtual void ShowError(uint32_t child, uint32_t kind, const void* reply) = 0;
    virtual void ShopInit() = 0;
    virtual void ShopCatalog() = 0;
    virtual void ShopCheckout(uint32_t count, const uint32_t productIds[], const uint32_t quantities[]) = 0;
    virtual void PlayClick() = 0;
    virtual void ResetAllowedMasks() = 0;
    virtual void Prefetch(unsigned category) = 0;
    virtual void Log(const char* line) = 0;
};

enum : uint32_t {
    STORE_SHOP_INIT = 55,
    STORE_SHOP_CATALOG = 56,
    STORE_SHOP_CHECKOUT = 59,
};

class StoreNav {
public:
    // word0 is kept and read nowhere; storeFlags go to the cart;
    // showPromotion 1 opens the promotion page once the catalogue is in.
    StoreNav(StoreFrameHost& host, CShopCart& cart, uint32_t word0, uint32_t storeFlags, uint32_t showPromotion);

    void Open();  // shop init with its wait dialog
    uint32_t State() const { return m_nav.GetState(); }
    uint32_t NextLink() const { return m_nav.GetNextState(); }
    uint32_t ShownItem() const { return m_shownItem; }

    void OnInitReply(uint32_t error, const void* reply);
    void OnCatalogReply(const NetShopCatalog& reply);
    void OnCheckoutReply(const StoreCheckoutReply& reply);
    void OnCartChanged();
    void OnSetCategory(uint32_t category);
    void OnShowPromotion();
    void OnShowDetails(uint32_t index);
    // False outside the category states.
    bool GetCategory(uint32_t* category) const;
    void OnNotify(uint32_t child, uint32_t notification);
    void OnFramePrepare();
    void Close() { m_host.Close(); }

private:
    void ReplaceState(uint32_t state);
    void UpdateState();
    void GoBack();
    void ReturnToDisplay();
    void SetNextChecked(uint32_t state);
    void ClearNext();
    void StartShopInit();
    void StartCheckout();
    bool CartFull() const;
    void Logf(const char* format, ...);

    StoreFrameHost& m_host;
    CShopCart& m_cart;
    UiInterfaceState m_nav{STORE_STATES, STORE_STATE_GET_CATALOG};
    uint32_t m_word0;
    uint32_t m_showPromotion;
    uint32_t m_shownItem = 100;
    uint32_t m_preparedState = 0xFFFFFFFF;
};
