// The account storage's rules, kept apart from its window so that tables
// of cases test them: how many storage panes the account has unlocked, the
// tooltip, icon and dimming of each pane's tab, and the gold moves of a
// deposit or a withdrawal. Game thread only.
#pragma once

#include <cstdint>

constexpr uint32_t INV_ACCOUNT_PANES = 14;            // storage panes 0..13 (bag slots 7..20)
constexpr uint32_t INV_ACCOUNT_PAGE_MATERIALS = 14;   // the material storage's page
constexpr uint32_t INV_ACCOUNT_BAG_FIRST = 7;         // pane i shows bag slot i + 7
constexpr uint32_t INV_ACCOUNT_BASE_PANES_MAX = 4, INV_ACCOUNT_BOUGHT_PANES_MAX = 9;

// Unlocked panes: one per owned region (the set bits among bits 1 to 31 of
// the allowed mask) plus one, at most 4, then the bought panes, at most 9,
// then the extra pane.
uint32_t InvAccountUnlockedPanes(uint32_t allowedMask, uint32_t boughtPanes, bool extraPane);

struct InvAccountTab {
    uint32_t tooltip;  // text id
    uint32_t icon;     // index into the tab icons
    bool dimmed;       // a locked pane's tab, drawn at half opacity
};
// The tab of page 0..14 with `unlocked` panes. With the extra pane, the last
// unlocked pane takes the extra pane's tab and the locked ones after it
// move one tab along.
InvAccountTab InvAccountTabOf(uint32_t page, uint32_t unlocked, bool extraPane);

// The gold of a deposit or a withdrawal of `amount`, against the gold the
// character carries and the storage holds now: the amount is held to what
// can move now (the gold may have changed since the amount was asked for),
// and false means nothing can move.
struct InvGoldMove {
    uint32_t carried, stored;
};
bool InvAccountDeposit(uint32_t carried, uint32_t stored, uint32_t amount, InvGoldMove* move);
bool InvAccountWithdraw(uint32_t carried, uint32_t stored, uint32_t amount, InvGoldMove* move);
