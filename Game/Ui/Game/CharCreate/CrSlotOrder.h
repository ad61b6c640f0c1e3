// The new character's place in the account's slot order. The `SlotOrder`
// preference holds one byte per character, in the order of the characters'
// names, each the 1-based slot index on the selection scene. Creating a
// character inserts its byte at the place its name sorts to; the value is
// rebuilt from the full list of characters, however many the account holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A byte no reader accepts as a slot (slot bytes are signed, 1..127).
constexpr uint8_t CR_SLOT_ORDER_UNPLACED = 0xff;

// The new order: the first k bytes of the old value (k = the number of
// existing names that sort at or before the new name, in UTF-16 code-unit
// order), the byte slotIndex + 1, then the remaining bytes. An old value
// shorter than the character count is padded with CR_SLOT_ORDER_UNPLACED
// rather than ending the list early (a reader stops at the first zero byte),
// so the new byte is never lost; the select screen gives those characters
// free slots.
std::vector<uint8_t> CrSlotOrderInsert(const std::vector<std::u16string>& existingNames,
                                       const std::vector<uint8_t>& oldOrder, const std::u16string& newName,
                                       uint32_t slotIndex);

// The characters' names in the order of those bytes: the existing names
// sorted, the new name at its place.
std::vector<std::u16string> CrSlotOrderNames(const std::vector<std::u16string>& existingNames,
                                             const std::u16string& newName);
