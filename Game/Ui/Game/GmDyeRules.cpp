// The dye window's decisions (see GmDyeRules.h).
#include "Game/Ui/Game/GmDyeRules.h"

#include "Game/Item/ItemCli.h"
#include "Game/Ui/Game/GmItemHelpers.h"

// The list readers below go through here and so share one end rule: 0x5005 yields just 5, with a
// count of 1. Entries of out past the count stay unwritten. The bound of eight keeps the shift at
// 28 or less.
uint32_t GmDyeColorIndices(uint32_t packed, uint8_t out[8]) {
    uint32_t count = 0;
    for (; count < 8; ++count) {
        const uint32_t index = (packed >> (4 * count)) & 0xF;
        if (index == 0)
            break;
        out[count] = uint8_t(index);
    }
    return count;
}

// Slots 0x21 and 0x3 build 0x1, 0x12, 0x123. The result is itself a packed list, but read from its
// low end it runs last colour first. No 0 nibble is ever shifted in, so the mix is 0 only when the
// slots give no colour.
uint32_t GmDyeMix(const uint32_t slotColors[GM_DYE_SLOTS]) {
    uint32_t mix = 0;
    for (uint32_t slot = 0; slot < GM_DYE_SLOTS; ++slot) {
        uint8_t indices[8];
        const uint32_t count = GmDyeColorIndices(slotColors[slot], indices);
        for (uint32_t i = 0; i < count; ++i)
            mix = (mix << 4) | indices[i];
    }
    return mix & 0xFFFF;
}

// Index n counts in bits 4n to 4n+3; index 15 needs bits 60 to 63, hence the 64-bit result.
uint64_t GmDyeColorHistogram(uint32_t packed) {
    // A list holds at most eight indices, so a 4-bit count never carries.
    uint8_t indices[8];
    const uint32_t count = GmDyeColorIndices(packed, indices);
    uint64_t histogram = 0;
    for (uint32_t i = 0; i < count; ++i)
        histogram += uint64_t(1) << (4 * indices[i]);
    return histogram;
}

// With slots {5, 5, 6, 0}, dye 5 of quantity 2 into slot 3 finds two holders; 3 exceeds 2, so slot
// 0 goes and the mask is 0b001. A different dye already in the target slot is not reported, as the
// caller overwrites it.
uint32_t GmDyeSlotsToEmpty(const uint32_t slotDyes[GM_DYE_SLOTS], uint32_t slot, uint32_t dye, uint32_t quantity) {
    if (slot >= GM_DYE_SLOTS || dye == 0 || slotDyes[slot] == dye)
        return 0;
    const uint32_t limit = quantity == 0 ? 1 : quantity;
    uint32_t holders = 0;
    for (uint32_t i = 0; i < GM_DYE_SLOTS; ++i)
        if (i != slot && slotDyes[i] == dye)
            ++holders;
    uint32_t empty = 0;
    // The oldest places go first: the lowest slots holding the dye.
    for (uint32_t i = 0; i < GM_DYE_SLOTS && holders + 1 > limit; ++i) {
        if (i != slot && slotDyes[i] == dye) {
            empty |= 1u << i;
            --holders;
        }
    }
    return empty;
}

uint32_t GmDyeWarning(const GmDyeWarningInput& in) {
    if (!in.hasItem)
        return GM_DYE_WARN_NO_ITEM;
    const uint32_t mix = GmDyeMix(in.slotColors);
    uint8_t mixed[8];
    const uint32_t colours = GmDyeColorIndices(mix, mixed);
    if (colours == 0)
        return GM_DYE_WARN_NO_COLOR;
    bool single = false, multi = false;
    // Judged on the slots' own lists, because the mix no longer shows which dye gave a colour.
    for (uint32_t slot = 0; slot < GM_DYE_SLOTS; ++slot) {
        uint8_t indices[8];
        const uint32_t count = GmDyeColorIndices(in.slotColors[slot], indices);
        single |= count == 1;
        multi |= count > 1;
    }
    if (single && multi)
        return GM_DYE_WARN_SINGLE_WITH_MULTI;
    // A lone colour trivially equals itself, so the comparison needs at least two.
    if (colours >= 2) {
        bool equal = true;
        for (uint32_t i = 1; i < colours; ++i)
            equal &= mixed[i] == mixed[0];
        if (equal)
            return GM_DYE_WARN_ALL_EQUAL;
    }
    // Compared by histogram because order must not matter: an item list of 0x34 matches the mixes
    // 0x34 and 0x43 alike. Without the dyed flag the item's colours are ignored.
    if ((in.itemFlags & GM_DYE_ITEM_FLAG_DYED) && GmDyeColorHistogram(in.itemColors) == GmDyeColorHistogram(mix))
        return GM_DYE_WARN_SAME_AS_ITEM;
    return GM_DYE_WARN_NONE;
}

namespace {

// Swatch colours of the fifteen dye indices, as the preview tints with them.
constexpr uint32_t kDyeRgb[16] = {
    0xFF808080,  // no colour
    0xFF2B4FA8, 0xFF2E7D3A, 0xFF7A3FA0, 0xFFB0282A, 0xFFD8C238, 0xFF6B4224, 0xFFE07A1E, 0xFF8FA7B8,
    0xFF303030, 0xFFF2F0E6, 0xFFC85A8C, 0xFF3A9C9C, 0xFF9C8A5A, 0xFF5A6B2E, 0xFF4A2E6B,
};

}  // namespace

uint32_t GmDyeIndexRgb(uint32_t index) {
    return index < 16 ? kDyeRgb[index] : kDyeRgb[0];
}

uint32_t GmDyeTint(uint32_t mix) {
    uint8_t indices[8];
    const uint32_t count = GmDyeColorIndices(mix & 0xFFFF, indices);
    // This return also keeps the average below from dividing by zero.
    if (count == 0)
        return 0xFF808080;
    uint32_t tint = 0xFF000000;
    for (uint32_t shift = 0; shift < 24; shift += 8) {
        uint32_t sum = 0;
        for (uint32_t i = 0; i < count; ++i)
            sum += 255 - ((GmDyeIndexRgb(indices[i]) >> shift) & 0xFF);
        tint |= (255 - sum / count) << shift;
    }
    return tint;
}

bool GmDyeCanDyeItemFacts(const GmDyeItemFacts& facts) {
    return facts.itemId != 0 && !(facts.itemFlags & GM_DYE_ITEM_FLAG_NOT_DYEABLE) &&
           facts.itemType != GM_DYE_ITEM_TYPE && facts.ownedByControlled;
}

bool GmDyeCanDyeItem(uint32_t itemId) {
    const GmItemWorld& w = GmItemWorldGet();
    if (itemId == 0 || !w.validate(itemId))
        return false;
    const ItemData* data = w.data(itemId);
    if (!data)
        return false;
    const uint32_t inventory = w.inventoryOf(itemId);
    // If both inventories were 0 they would compare equal, so the item's must be nonzero first.
    return GmDyeCanDyeItemFacts({itemId, data->type, data->flags, inventory != 0 && inventory == w.ownInventory()});
}
