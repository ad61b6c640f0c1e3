// The trader's rules, apart from its pages: which of the player's items a
// trader deals in, the profession buttons of the stock list and the filter
// they set, the price questions the sell page asks in batches, and how a
// sell row shows the trade units a stack holds. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <vector>

// The exchange of a trader page: a quote is asked, held, then dealt on.
enum class VnTradeState : uint32_t {
    Initial,          // only while the page is created
    Idle,             // nothing pending
    RequestingQuote,  // a quote request is out
    HaveQuote,        // a price is known for the quoted item
    Trading,          // the buy or sell request is out
};

// Trader kinds with a meaning of their own.
enum : uint32_t {
    VN_TRADER_KIND_HELP_ALT = 14,       // the buy page's other help text
    VN_TRADER_KIND_PROFESSIONS = 257,   // the buy page's profession buttons
};

// What the sell filter reads of an item.
struct VnTraderItemFacts {
    uint32_t type;
    uint32_t flags;
    uint32_t components;  // the component value; 14 for none
    uint32_t targetType;
};
// Whether a trader of this kind deals in the item (the sell page shows it).
bool VnTraderDealsIn(uint32_t traderKind, const VnTraderItemFacts& item);

// Profession buttons "profBtn0".."profBtn10" (child codes 3..13).
constexpr uint32_t VN_PROF_BUTTONS = 11;
constexpr uint32_t VN_PROF_BUTTON_FIRST_CODE = 3;
uint32_t VnTraderButtonProfession(uint32_t button);
// The button of a profession; VN_PROF_BUTTONS for none.
uint32_t VnTraderProfessionButton(uint32_t profession);
// Whether the stock filter of profession p shows an item of that profession:
// p itself, or for p = 0 the items of no profession (0 or 11).
bool VnTraderProfessionShows(uint32_t filter, uint32_t itemProfession);

// Price questions go out at most 16 ids at a time, taken from the end of
// the pending list; returns the next batch and removes it (empty when none).
constexpr uint32_t VN_TRADE_QUESTION_BATCH = 16;
std::vector<uint32_t> VnTradeTakeQuestionBatch(std::vector<uint32_t>* pending);

// A sell row's trade units: quantity / unit, hidden when both the unit and
// that count are below 2; short (warning colour) when the stack holds less
// than one unit.
struct VnTradeUnits {
    uint32_t count;
    bool shown;
    bool shortOfUnit;
};
VnTradeUnits VnTradeSellUnits(uint32_t quantity, uint32_t unit);
// Whether a stack can be quoted: it holds at least one trade unit.
inline bool VnTradeHoldsUnit(uint32_t quantity, uint32_t unit) {
    return quantity >= unit;
}
