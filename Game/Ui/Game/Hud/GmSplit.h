// The two dialogs that ask how much before gold or part of a stack is
// moved: the gold split (an amount of gold up to what its owner has) and
// the item split (a number of items out of a stack, following the stack as
// it changes and closing when the item goes). Neither sends anything: the
// parent hears notification 7 with the amount (gold) or the record
// {item, count} (items). The game view opens them for its drops and moves.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <string>

enum : uint32_t {
    GM_SPLIT_NOTIFY_CHOSEN = 7,
};

// Gold split. Create parameter: const GmGoldSplitCreate*.
struct GmGoldSplitCreate {
    const char16_t* prompt;  // coded
    const char16_t* okLabel;  // coded
};
enum : uint32_t {
    GM_GOLD_SPLIT_CODE_PROMPT = 0,
    GM_GOLD_SPLIT_CODE_EDIT = 1,
    GM_GOLD_SPLIT_CODE_MAX = 2,
    GM_GOLD_SPLIT_CODE_OK = 3,
    GM_GOLD_SPLIT_CODE_CANCEL = 4,
};
constexpr uint32_t GM_GOLD_SPLIT_TEXT_MAX = 963;
int32_t GmGoldSplitProc(const FrameMsgHdr& hdr, void* data, void* out);

// Item split. Create parameter: const GmItemSplitCreate*.
struct GmItemSplitCreate {
    uint32_t item;
    const char16_t* okLabel;  // coded
    const char16_t* prompt;   // coded
};
// Notification 7's record.
struct GmItemSplitChosen {
    uint32_t item, count;
};
enum : uint32_t {
    GM_ITEM_SPLIT_CODE_PROMPT = 0,
    GM_ITEM_SPLIT_CODE_EDIT = 1,
    GM_ITEM_SPLIT_CODE_SPINNER = 2,
    GM_ITEM_SPLIT_CODE_OK = 3,
    GM_ITEM_SPLIT_CODE_MAX = 4,
    GM_ITEM_SPLIT_CODE_CANCEL = 5,
};
// Messages: the target slot the owner keeps with the dialog (two words).
enum : uint32_t {
    GM_ITEM_SPLIT_MSG_GET_SLOT = 84,  // out: uint32_t[2]
    GM_ITEM_SPLIT_MSG_SET_SLOT = 85,  // data: const uint32_t[2]
};
constexpr uint32_t GM_ITEM_SPLIT_TEXT_MAX = 962;
constexpr uint32_t GM_ITEM_SPLIT_EDIT_CHARS = 7;
int32_t GmItemSplitProc(const FrameMsgHdr& hdr, void* data, void* out);
// The chosen count (tests).
uint32_t GmItemSplitGetValue(FrameId dialog);

// What the typed text means: an unsigned number by the C library's rules
// with the base read from its prefix ("0x10" is 16, "010" is 8), 0 when it
// is none; a number above the maximum keeps the current value.
uint32_t GmItemSplitParse(const std::u16string& text, uint32_t current, uint32_t maximum);

// Where the dialogs read an item's quantity (null: the item client's).
void GmItemSplitSetQuantitySource(uint32_t (*quantity)(uint32_t item));
