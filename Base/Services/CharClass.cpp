// Character classes of UTF-16 units.
#include "Base/Services/CharClass.h"

// The ranges must stay ascending and disjoint, because CharBlockIndex searches them by halving.
// Units in the gaps, such as 0x007F, belong to no block.
const CharBlock CHAR_BLOCKS[CHAR_BLOCK_COUNT] = {
    {0x0000, 0x001F}, {0x0020, 0x007E}, {0x00A1, 0x017F}, {0x0391, 0x045F}, {0x2010, 0x20B5},
    {0x2100, 0x266A}, {0x3000, 0x301F}, {0x3041, 0x3094}, {0x30A1, 0x30FE}, {0x3105, 0x3129},
    {0x3131, 0x318E}, {0x4E00, 0x9FA5}, {0xAC00, 0xD7A3}, {0xF900, 0xFA6A}, {0xFF01, 0xFF64},
    {0xFF65, 0xFF9F}, {0xFFE0, 0xFFE6},
};

namespace {

// Letter ranges beyond ASCII, ascending.
const CharBlock CHAR_LETTER_RANGES[] = {
    {0x00C0, 0x017F}, {0x0391, 0x045F}, {0x3041, 0x3094}, {0x30A1, 0x30FE},
    {0x3105, 0x3129}, {0x3131, 0x318E}, {0x4E00, 0x9FA5}, {0xAC00, 0xD7A3},
    {0xF900, 0xFA6A}, {0xFF21, 0xFF3A}, {0xFF41, 0xFF5A},
};

}  // namespace

bool CharIsLetter(char16_t ch) {
    if (ch < 0x80)
        return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z');
    for (const CharBlock& range : CHAR_LETTER_RANGES) {
        // The ranges ascend, so a unit below this one cannot be in a later one.
        if (ch < range.first)
            return false;
        if (ch <= range.last)
            return true;
    }
    return false;
}

int CharBlockIndex(char16_t ch) {
    // The first range whose last unit is at or above ch.
    unsigned low = 0;
    unsigned high = CHAR_BLOCK_COUNT;
    while (low < high) {
        const unsigned mid = (low + high) / 2;
        if (CHAR_BLOCKS[mid].last < ch)
            low = mid + 1;
        else
            high = mid;
    }
    // The search finds the only candidate, but ch may lie in the gap before it: 0x0390 gives index
    // 3, whose range starts at 0x0391, so the result is -1.
    if (low == CHAR_BLOCK_COUNT || ch < CHAR_BLOCKS[low].first)
        return -1;
    return int(low);
}

uint8_t CharIdeographClass(char16_t ch) {
    if (ch < CHAR_IDEOGRAPH_FIRST || ch > CHAR_IDEOGRAPH_LAST)
        return 0;
    // The check above keeps the index between 0 and CHAR_IDEOGRAPH_COUNT - 1.
    return CHAR_IDEOGRAPH_CLASS[ch - CHAR_IDEOGRAPH_FIRST];
}
