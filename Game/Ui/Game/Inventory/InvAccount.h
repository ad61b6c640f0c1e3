// The account storage window: the account's storage panes (bag slots 7 to
// 20) on the tabs of a page control, the locked ones disabled, the
// material storage on its own tab, the stored gold and the two buttons
// that move gold between the character and the storage (asking for an
// amount unless exactly 1 can move). It is the registry's row "InvAccount",
// opened with the record below when the server lets the player use the
// storage. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

struct InvAccountCreate {
    uint32_t agent;      // who opened the storage (not used)
    uint32_t materials;  // 1: the material storage is available
    uint32_t extraPane;  // non-zero: one extra pane is unlocked
};

enum : uint32_t {
    INV_ACCOUNT_CODE_PAGES = 0,
    INV_ACCOUNT_CODE_GOLD = 1,
    INV_ACCOUNT_CODE_DEPOSIT = 2,
    INV_ACCOUNT_CODE_WITHDRAW = 3,
    INV_ACCOUNT_CODE_DEPOSIT_AMOUNT = 4,
    INV_ACCOUNT_CODE_WITHDRAW_AMOUNT = 5,
};

// Texts.
enum : uint32_t {
    INV_ACCOUNT_TEXT_DEPOSIT = 796,
    INV_ACCOUNT_TEXT_DEPOSIT_PROMPT = 798,
    INV_ACCOUNT_TEXT_DEPOSIT_OK = 797,
    INV_ACCOUNT_TEXT_WITHDRAW = 799,
    INV_ACCOUNT_TEXT_WITHDRAW_PROMPT = 801,
    INV_ACCOUNT_TEXT_WITHDRAW_OK = 800,
    INV_ACCOUNT_TEXT_PANE_TITLE = 18434,
};

int32_t InvAccountProc(const FrameMsgHdr& hdr, void* data, void* out);
// The number of unlocked panes the window counted (0 when not a storage
// window).
uint32_t InvAccountGetUnlocked(FrameId window);
