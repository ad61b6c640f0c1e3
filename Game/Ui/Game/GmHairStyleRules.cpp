// The stylist's decisions (see GmHairStyleRules.h).
#include "Game/Ui/Game/GmHairStyleRules.h"

#include "Game/Const/CharData.h"
#include "Game/Const/ConstChar.h"

#include <initializer_list>

// Makes the stylist's decisions as plain functions over one packed appearance word, the player's
// choices and the game's count tables, with no state kept between calls. GmStyleChoicesOf unpacks
// a word into choices, the limits and clamps keep them within what a profession and sex offer, and
// GmHairStyleBuild packs them back over the old word. GmStyleApplyStateOf and GmStyleApplyAskOf
// then tell whether anything changed, which cost text to show and whether the change can go ahead.
uint32_t GmStyleGet(uint32_t word, uint32_t slot) {
    return CharDataAppearanceGet(slot, word);
}

// Packing all ones yields the mask of the slot's bits, so the old value is cleared before the new
// one is put in and the other slots keep theirs.
uint32_t GmStyleWith(uint32_t word, uint32_t slot, uint32_t value) {
    const uint32_t mask = CharDataAppearanceSet(slot, ~0u);
    return (word & ~mask) | CharDataAppearanceSet(slot, value);
}

// Swaps the halves of the 16 steps: 8 is stored as 0, 0 as 8 and 15 as 7. Adding 8 twice comes
// back to the start modulo 16, so the reverse below uses the same sum.
uint32_t GmStyleHeightStored(uint32_t shown) {
    return (shown + 8) & 15;
}
uint32_t GmStyleHeightShown(uint32_t stored) {
    return (stored + 8) & 15;
}

// A part that is negative or beyond its range is skipped and keeps the bits from current, so unset
// choices change nothing.
uint32_t GmHairStyleBuild(uint32_t current, const GmStyleChoices& c) {
    uint32_t word = current;
    if (c.hairStyle >= 0 && c.hairStyle < 64)
        word = GmStyleWith(word, GM_STYLE_SLOT_HAIR_STYLE, uint32_t(c.hairStyle));
    if (c.hairColor >= 0 && c.hairColor < 32)
        word = GmStyleWith(word, GM_STYLE_SLOT_HAIR_COLOR, uint32_t(c.hairColor));
    if (c.skinColor >= 0 && c.skinColor < 32)
        word = GmStyleWith(word, GM_STYLE_SLOT_SKIN_COLOR, uint32_t(c.skinColor));
    if (c.face >= 0 && c.face < 32)
        word = GmStyleWith(word, GM_STYLE_SLOT_FACE, uint32_t(c.face));
    if (c.height >= 0 && c.height <= GM_STYLE_HEIGHT_MAX)
        word = GmStyleWith(word, GM_STYLE_SLOT_HEIGHT, GmStyleHeightStored(uint32_t(c.height)));
    // Writes the opposite of the sex in current, so building again from the same current gives the
    // same word rather than flipping back.
    if (c.sexSwitch)
        word = GmStyleWith(word, GM_STYLE_SLOT_SEX, GmStyleGet(current, GM_STYLE_SLOT_SEX) ? 0 : 1);
    return word;
}

// Leaves sexSwitch at its default, as a word says nothing about a switch. The height is turned
// into its shown form, ready for the slider.
GmStyleChoices GmStyleChoicesOf(uint32_t current) {
    GmStyleChoices c;
    c.face = int32_t(GmStyleGet(current, GM_STYLE_SLOT_FACE));
    c.hairColor = int32_t(GmStyleGet(current, GM_STYLE_SLOT_HAIR_COLOR));
    c.hairStyle = int32_t(GmStyleGet(current, GM_STYLE_SLOT_HAIR_STYLE));
    c.skinColor = int32_t(GmStyleGet(current, GM_STYLE_SLOT_SKIN_COLOR));
    c.height = int32_t(GmStyleHeightShown(GmStyleGet(current, GM_STYLE_SLOT_HEIGHT)));
    return c;
}

namespace {

uint32_t ChapterSum(uint32_t slot, uint32_t profession, uint32_t sex) {
    uint32_t sum = 0;
    for (uint32_t chapter = 0; chapter < 3; ++chapter)
        sum += ConstCharGetAppearanceLimit(slot, chapter, profession, sex);
    return sum;
}

// Turns a count into the last index, 5 into 4. A count of 0 has no last index and gives the unset
// mark, which GmStyleClamp then passes on.
int32_t Highest(uint32_t count) {
    return count == 0 ? GM_STYLE_UNSET : int32_t(count) - 1;
}

}  // namespace

GmStyleLimits GmStyleLimitsFor(uint32_t profession, uint32_t sex) {
    GmStyleLimits limits;
    limits.face = Highest(ChapterSum(GM_STYLE_SLOT_FACE, profession, sex));
    limits.hairColor = Highest(ConstCharSlot1Count(profession));
    limits.hairStyle = Highest(ConstCharSlot2Count(profession, sex));
    limits.skinColor = Highest(ConstCharSlot7Count(profession));
    limits.height = GM_STYLE_HEIGHT_MAX;
    return limits;
}

int32_t GmStyleClamp(int32_t value, int32_t highest) {
    if (highest < 0)
        return GM_STYLE_UNSET;  // nothing to choose: the part stays
    // Stepping one past the last entry starts again at 0, while a larger jump stops at the end.
    // With a highest of 4, 5 gives 0 and 9 gives 4; negative values become unset.
    if (value == highest + 1)
        return 0;
    if (value > highest)
        return highest;
    return value < 0 ? GM_STYLE_UNSET : value;
}

GmStyleChoices GmStyleClampAll(const GmStyleChoices& c, const GmStyleLimits& limits) {
    GmStyleChoices out = c;
    out.hairStyle = GmStyleClamp(c.hairStyle, limits.hairStyle);
    out.hairColor = GmStyleClamp(c.hairColor, limits.hairColor);
    out.face = GmStyleClamp(c.face, limits.face);
    out.skinColor = GmStyleClamp(c.skinColor, limits.skinColor);
    out.height = GmStyleClamp(c.height, limits.height);
    return out;
}

namespace {

struct HairShown {
    uint8_t profession, sex;
    uint32_t styles;  // bit s: style s
    uint8_t shown;
};
// Each style must be below 32 to fit the word: Bits({0, 1, 21}) sets bits 0, 1 and 21.
constexpr uint32_t Bits(std::initializer_list<uint32_t> styles) {
    uint32_t bits = 0;
    for (uint32_t s : styles)
        bits |= 1u << s;
    return bits;
}
const HairShown kHairShown[] = {
    {4, 0, Bits({19}), 15},
    {3, 0, Bits({0, 4, 5, 6, 7, 8, 17, 18, 19}), 3},
    {3, 1, Bits({4}), 3},
    {1, 0, Bits({0, 1, 21}), 3},
    {1, 1, Bits({20}), 10},
    {2, 0, Bits({17, 20}), 4},
    {2, 1, Bits({22}), 2},
    {10, 0, Bits({1}), 0},
    {10, 1, Bits({6}), 3},
    {8, 0, Bits({2}), 3},
    {9, 0, Bits({3}), 2},
};

}  // namespace

uint32_t GmStyleHairShownOnColorIcon(uint32_t profession, uint32_t sex, uint32_t style) {
    // Must come before the shift below, which is undefined for 32 or more; such styles have no row
    // anyway.
    if (style >= 32)
        return style;
    for (const HairShown& row : kHairShown)
        if (row.profession == profession && row.sex == sex && (row.styles & (1u << style)))
            return row.shown;
    return style;
}

GmStyleChoices GmStyleRandom(const GmStyleChoices& choices, uint32_t profession, uint32_t sex,
                             const GmStyleRandomWords& words) {
    GmStyleChoices out = choices;
    const auto pick = [&](int32_t* part, uint32_t slot, uint32_t word) {
        const uint32_t count = ChapterSum(slot, profession, sex);
        // Without this check an empty part would divide by zero; it keeps its present value
        // instead. With a count of 5, the word 17 picks 2.
        if (count != 0)
            *part = int32_t(word % count);
    };
    pick(&out.face, GM_STYLE_SLOT_FACE, words.face);
    pick(&out.hairColor, GM_STYLE_SLOT_HAIR_COLOR, words.hairColor);
    pick(&out.hairStyle, GM_STYLE_SLOT_HAIR_STYLE, words.hairStyle);
    pick(&out.skinColor, GM_STYLE_SLOT_SKIN_COLOR, words.skinColor);
    return out;
}

GmStyleApplyState GmStyleApplyStateOf(uint32_t current, const GmStyleChoices& c, uint32_t unlocksLeft,
                                      uint32_t sexUnlocksLeft) {
    const GmStyleChoices now = GmStyleChoicesOf(current);
    // An unset part counts as unchanged, in line with GmHairStyleBuild leaving it alone.
    const auto differs = [](int32_t chosen, int32_t present) { return chosen != GM_STYLE_UNSET && chosen != present; };
    const bool changed = c.sexSwitch || differs(c.face, now.face) || differs(c.hairColor, now.hairColor) ||
                         differs(c.hairStyle, now.hairStyle) || differs(c.skinColor, now.skinColor) ||
                         differs(c.height, now.height);
    // The sex-change unlock also pays for an ordinary change once the ordinary ones are gone: with
    // 0 and 2 left its text is shown, with 0 and 0 the ordinary one.
    const bool sexCost = c.sexSwitch || (unlocksLeft == 0 && sexUnlocksLeft > 0);
    return {changed, sexCost ? GM_STYLE_TEXT_COST_SEX : GM_STYLE_TEXT_COST};
}

GmStyleApplyAsk GmStyleApplyAskOf(bool sexSwitch, uint32_t unlocksLeft, uint32_t sexUnlocksLeft, bool gameMaster) {
    // Falls back to the sex-change kind whenever no ordinary unlock is left, even if both counts
    // are 0; the result is then the notice, unless the account is a game master.
    const bool sexKind = sexSwitch || unlocksLeft == 0;
    const uint32_t kind = sexKind ? GM_STYLE_UNLOCK_CHANGE_SEX : GM_STYLE_UNLOCK_CHANGE;
    const uint32_t left = sexKind ? sexUnlocksLeft : unlocksLeft;
    if (gameMaster || left > 0)
        return {kind, true, sexKind ? GM_STYLE_TEXT_CONFIRM_SEX : GM_STYLE_TEXT_CONFIRM};
    return {kind, false, GM_STYLE_TEXT_NO_UNLOCK};
}
