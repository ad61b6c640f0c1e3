// The store frame: the root of the in-game store, the game frame's child 4
// while the player shops from character selection. It owns the cart, the
// navigation and the backdrop's look, runs the shop transactions through the
// game connection, shows the dialogs of its transactions and tells its parent
// 7 when the store ends. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// The creation record: word 0 kept and read nowhere, word 1 the store option
// flags (the account's promotion bits), word 2 1 to open on the promotion.
struct StoreCreateRecord {
    uint32_t word0;
    uint32_t storeFlags;
    uint32_t showPromotion;
};
static_assert(sizeof(StoreCreateRecord) == 12);

// Create parameter: a StoreCreateRecord* (null: all zero).
int32_t StoreFrameProc(const FrameMsgHdr& hdr, void* data, void* out);

// The shop transactions the store runs (the game connection's by default;
// tests record them). Null restores the default.
struct StoreShop {
    void (*init)();
    void (*catalog)();
    void (*checkout)(uint32_t count, const uint32_t productIds[], const uint32_t quantities[], uint32_t value);
    void (*end)();
};
void StoreFrameSetShop(const StoreShop* shop);

// For tests: whether the store's last 3-D pass put the picture the device
// kept of its backdrop back instead of drawing the models and panel.
bool StoreFramePutKeptBackdrop(FrameId store);

constexpr uint32_t STORE_NOTIFY_CLOSED = 7;  // to the parent
constexpr uint32_t STORE_CLICK_SOUND_FILE = 175330;
