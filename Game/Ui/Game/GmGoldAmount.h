// Money as the game counts it: 1000 gold make one platinum, a character
// carries at most 100000 gold and storage holds at most 1000000. What the
// gold display shows of an amount, whether the player can afford it, what
// a coin drags, and how much gold can move between the character and
// storage (the inventory windows and the agent portrait ask the same).
#pragma once

#include <cstdint>

constexpr uint32_t GOLD_PER_PLATINUM = 1000;
constexpr uint32_t GOLD_MAX_CARRIED = 100000;
constexpr uint32_t GOLD_MAX_STORAGE = 1000000;

// Gold display styles.
enum : uint32_t {
    GOLD_STYLE_LEFT = 0x1000,
    GOLD_STYLE_ALWAYS_PLATINUM = 0x2000,
    GOLD_STYLE_NO_DRAG = 0x4000,
    GOLD_STYLE_CARRIED = 0x8000,
    GOLD_STYLE_STORAGE = 0x10000,
    GOLD_STYLE_AFFORD_CARRIED = 0x20000,
    GOLD_STYLE_AFFORD_ACCOUNT = 0x40000,
    GOLD_STYLE_ONE_NUMBER = 0x80000,
};
constexpr uint32_t GOLD_TEXT_SUFFIX = 31685;
constexpr uint32_t GOLD_COLOR_NORMAL = 0xFFFFEAB8;
constexpr uint32_t GOLD_COLOR_UNAFFORDABLE = 0xFFFC423B;

// Drag codes of the coins.
enum : uint32_t {
    GOLD_DRAG_CARRIED = 3,
    GOLD_DRAG_STORAGE = 4,
};

struct GmGoldShown {
    bool platinumShown;  // the platinum number and coin
    bool suffixShown;    // one number: the suffix after the gold coin
    uint32_t platinum;
    uint32_t gold;       // the gold number (the whole amount with one number)
};
GmGoldShown GmGoldShow(uint32_t amount, uint32_t style);

// The numbers' colour: red when the gold the style counts (carried, or
// carried and stored) is below the amount; the normal colour without an
// affordability style.
uint32_t GmGoldColor(uint32_t amount, uint32_t style, uint32_t carried, uint32_t storage);

// What a coin of the display drags: carried gold when the display follows
// it, else stored gold when it follows that, else nothing (and nothing with
// GOLD_STYLE_NO_DRAG). False when the coin drags nothing or there is no
// gold of its kind.
bool GmGoldCoinDrag(uint32_t style, uint32_t carried, uint32_t storage, uint32_t* dragCode, uint32_t* amount);

// Gold that can go into storage: min(carried, room left in storage), and
// out of it: min(stored, room left on the character). Amounts past a limit
// (the server's) leave no room rather than wrapping.
uint32_t GmGoldDepositRoom(uint32_t carried, uint32_t storage);
uint32_t GmGoldWithdrawRoom(uint32_t carried, uint32_t storage);
