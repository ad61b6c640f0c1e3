// The character list of the select screen: the account's characters in name
// order padded with empty slots, put in one of three orders, and the
// player's own slot arrangement kept in the account preference "SlotOrder"
// (one byte per character in name order: its slot + 1, two bytes to a
// UTF-16 unit, low byte first, ending with a zero unit).
#pragma once

#include "Game/Net/Cli/GcApi.h"

#include <cstdint>
#include <string>
#include <vector>

enum : uint32_t {
    UI_CH_SORT_CUSTOM = 0,  // by the saved slot order
    UI_CH_SORT_NAME = 1,
    UI_CH_SORT_PVP = 2,  // PvP characters first, then by name; empty slots last
    UI_CH_SORTS = 3,
};

// Slot bytes are signed, so a saved order holds at most 127 slots.
constexpr uint32_t UI_CH_SLOTS_MAX = 127;
constexpr uint32_t UI_CH_BASE_SLOTS = 2;
constexpr unsigned UI_CH_NAME_CHARS = 20;  // terminator included

struct UiChListEntry {
    int32_t slot;                 // -1 while not assigned
    NetCharacterSummary summary;  // all zero for an empty slot
};

bool UiChListEntryHasName(const UiChListEntry& entry);

// Where the saved order lives; the screen binds it to the preference.
class UiChSlotStore {
public:
    virtual ~UiChSlotStore() = default;
    virtual std::u16string Load() = 0;
    virtual void Save(const std::u16string& value) = 0;
};
// The account preference "SlotOrder".
UiChSlotStore& UiChSlotStorePref();

// The slot bytes of a saved value, up to the first zero byte.
std::vector<uint8_t> UiChSlotOrderRead(const std::u16string& value);
// The value that saves the list's slots (entries up to the first one without
// a name): n bytes for n entries, one more when n is odd, two zero bytes.
std::u16string UiChSlotOrderWrite(const std::vector<UiChListEntry>& list);

// Total slots for the account's count of extra slots, at most 127.
uint32_t UiChListTotalSlots(uint32_t extraSlots);

// Appends the listed summaries (state word 0) to the list, sorts the whole
// list by name and pads it with empty entries up to totalSlots. *charCount
// is the number of named entries.
void UiChListBuild(std::vector<UiChListEntry>* list, const std::vector<NetCharacterSummary>& summaries,
                   uint32_t totalSlots, uint32_t* charCount);
// The client shell's summaries, by index until there are no more.
std::vector<NetCharacterSummary> UiChListReadShell();

// Gives each entry of a built list its slot from the saved value; entries
// without a valid byte take the free slots in increasing order. False when a
// byte was repeated or out of range.
bool UiChListApplySavedOrder(std::vector<UiChListEntry>* list, const std::u16string& saved);
// Orders a built list for the mode; in custom order a repaired saved order
// is stored again. A mode above 2 leaves the list as built.
void UiChListOrder(std::vector<UiChListEntry>* list, uint32_t mode, UiChSlotStore& store);
// After a delete: frees the deleted character's slot in the saved order
// while the others keep theirs.
// After a rename: the saved order is by name, so the renamed character's
// byte moves to its new place in name order and every character keeps its
// slot. Nothing is saved while no order is saved.
void UiChListRenameCharacter(const char16_t oldName[], const char16_t newName[],
                             const std::vector<NetCharacterSummary>& summaries, uint32_t totalSlots,
                             UiChSlotStore& store);
void UiChListRemoveCharacter(const char16_t name[], const std::vector<NetCharacterSummary>& summaries,
                             uint32_t totalSlots, UiChSlotStore& store);
