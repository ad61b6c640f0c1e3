// The line under a trade cart's slots naming what it holds: the items in
// slot order, a single item as "a <name>", a stack by its counted name,
// joined by ". ". The cart control shows it; an empty cart shows nothing.
#pragma once

#include <cstdint>
#include <string>

#include "Engine/Text/Text.h"
#include "Game/Ui/Game/Trade/GmTradeCartModel.h"

constexpr uint32_t TRADE_CART_TEXT_SINGLE = 75295;  // coded parameter 1: the name

// name gives an item's coded name for a quantity (the item client's).
using GmTradeCartNameFunc = TextCodedString (*)(uint32_t item, uint32_t quantity);
std::u16string GmTradeCartItemText(const GmTradeCartModel& cart, GmTradeCartNameFunc name);
