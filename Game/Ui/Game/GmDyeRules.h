// The dye window's decisions, apart from its frames: the mixed colour of
// up to four dyes, how many slots one dye stack may fill, the preview's
// tint, the warning that stands in for a useless mix, and whether an item
// may be dyed at all. The dye window and the inventory's dye offer use them.
//
// Colour lists are packed 4-bit colour indices 1..15, least significant
// first; a 0 nibble ends the list.
#pragma once

#include <cstdint>

constexpr uint32_t GM_DYE_SLOTS = 4;
constexpr uint32_t GM_DYE_ITEM_TYPE = 10;
constexpr uint32_t GM_DYE_ITEM_FLAG_NOT_DYEABLE = 0x200;
constexpr uint32_t GM_DYE_ITEM_FLAG_DYED = 0x20000000;  // the item's colour word holds a dye

enum : uint32_t {
    GM_DYE_WARN_NONE = 0,
    GM_DYE_WARN_NO_ITEM = 56451,
    GM_DYE_WARN_NO_COLOR = 56450,
    GM_DYE_WARN_SINGLE_WITH_MULTI = 56400,
    GM_DYE_WARN_ALL_EQUAL = 56453,
    GM_DYE_WARN_SAME_AS_ITEM = 56452,
};

// The colour indices of a list in order (at most 8); returns the count.
uint32_t GmDyeColorIndices(uint32_t packed, uint8_t out[8]);
// The mix of the slots' colour lists (0 for an empty slot): each index is
// shifted in from the low end in slot order, and only the last four stay.
uint32_t GmDyeMix(const uint32_t slotColors[GM_DYE_SLOTS]);
// Per-colour counts of a list, in 4-bit fields: the same colours in any
// order give the same histogram, and no count carries into its neighbour.
uint64_t GmDyeColorHistogram(uint32_t packed);

// Dropping a dye into a slot: a stack of n fills at most n slots, so the
// lowest other slots holding the same dye are emptied until the new one
// fits. Returns the slots to empty as a bit mask (bit i = slot i); the
// caller then puts the dye into the slot. Nothing when the slot already
// holds it. A quantity of 0 counts as one.
uint32_t GmDyeSlotsToEmpty(const uint32_t slotDyes[GM_DYE_SLOTS], uint32_t slot, uint32_t dye, uint32_t quantity);

struct GmDyeWarningInput {
    bool hasItem;
    uint32_t slotColors[GM_DYE_SLOTS];  // colour list of each slot's dye (0 empty)
    uint32_t itemFlags;
    uint32_t itemColors;                // the item's current colour list
};
// The warning text (GM_DYE_WARN_NONE when the mix may be applied).
uint32_t GmDyeWarning(const GmDyeWarningInput& in);

// The preview tint of a mix: each channel 255 - floor(sum(255 - c) / n)
// over its colours, opaque; 0xFF808080 without colours.
uint32_t GmDyeTint(uint32_t mix);
// The swatch colour (ARGB) of an index 1..15; grey for anything else.
uint32_t GmDyeIndexRgb(uint32_t index);

struct GmDyeItemFacts {
    uint32_t itemId;
    uint32_t itemType;
    uint32_t itemFlags;
    bool ownedByControlled;  // its inventory belongs to the controlled agent
};
bool GmDyeCanDyeItemFacts(const GmDyeItemFacts& facts);
// The same for an item the item helpers' world knows (GmItemHelpers.h).
bool GmDyeCanDyeItem(uint32_t itemId);
