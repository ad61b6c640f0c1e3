// The item client's requests to the game server (rows 0x65..0x87): each
// checks its arguments against the item client's state and sends its
// message; a request naming an unknown item, bag or inventory sends nothing
// and returns false (with a log line). Bag numbers are 0..20, -1 for none
// (or, where stated, for the first carried bag with a free slot). Arguments
// out of their ranges (an equipment slot, a colour, a page) are the caller's
// programming errors.
#pragma once

#include <cstdint>

constexpr unsigned ITEM_DYE_MIX_MAX = 4;
constexpr unsigned ITEM_UPGRADE_SLOTS_MAX = 4;
constexpr unsigned ITEM_BOOK_PAGES = 18;

bool ItemCliBookCommand(uint32_t item);                                                      // 0x65
bool ItemCliBookPageToItem(uint32_t sourceItem, uint32_t targetItem, uint32_t page);         // 0x66
bool ItemCliBookPageToBag(uint32_t sourceItem, uint32_t page, int32_t bagNumber, uint32_t slot);  // 0x67
bool ItemCliDestroy(uint32_t item);                                                          // 0x69
bool ItemCliDye(uint32_t item, unsigned dyeCount, const uint32_t dyeItems[]);                // 0x6a
bool ItemCliUseBag(uint32_t item, uint32_t value);                                           // 0x6b
bool ItemCliApplyToItem(uint32_t sourceItem, uint32_t targetItem);                           // 0x6c
bool ItemCliUseTome(uint32_t tomeItem, uint32_t skill);                                  // 0x6d
bool ItemCliUse(uint32_t item);                                                              // 0x70
bool ItemCliMove(uint32_t item, int32_t bagNumber, uint32_t slot);                           // 0x72
bool ItemCliBagCommand(int32_t bagNumber);                                                   // 0x73
bool ItemCliSetBagValue(int32_t bagNumber, int32_t value);                                   // 0x74
bool ItemCliMoveQuantity(uint32_t item, uint32_t quantity, int32_t bagNumber, uint32_t slot);  // 0x75
bool ItemCliApplyToInventoryItem(uint32_t targetInventory, uint32_t sourceItem, uint32_t targetItem);  // 0x77
bool ItemCliCommand78();                                                                     // 0x78
bool ItemCliCommand79();                                                                     // 0x79
bool ItemCliCommand7A();                                                                     // 0x7a
bool ItemCliCommand7B(uint32_t value);                                                       // 0x7b
bool ItemCliCommand7C(uint32_t a, uint32_t b);                                               // 0x7c
bool ItemCliMoveBag(uint32_t bagItem, int32_t bagNumber, uint32_t value);                    // 0x7d
bool ItemCliSalvage(uint32_t item);                                                          // 0x7e
bool ItemCliUpgrade(uint32_t value, uint32_t upgradeItem);                                   // 0x7f
bool ItemCliSelectInventoryItem(uint32_t targetInventory, uint32_t targetItem);              // 0x80
bool ItemCliCommand81();                                                                     // 0x81
bool ItemCliCommand82();                                                                     // 0x82
bool ItemCliDyeSlot(uint32_t equipSlot, uint32_t color);                                     // 0x84
bool ItemCliRequestEquipSpec(uint32_t inventory);                                            // 0x85
bool ItemCliRequestPvpItem(uint32_t inventory, uint32_t pvpItem, unsigned unlockCount, const uint32_t unlocks[],
                           uint32_t dyeColor, uint32_t equipSlot, uint32_t value);            // 0x86
