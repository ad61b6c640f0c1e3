/*
 * Converts between the choices offered when a character is created and the packed appearance word
 * that stores them. A choice is an index from 0 within one campaign, while the stored value counts
 * on through the campaigns before it; for campaign 0 the two are equal. Counting, converting and
 * random creation share one check of campaign, sex and profession, and the random maker chains
 * them: it draws indexes, converts each to a value and packs the fields one at a time. Face and
 * hair style counts come from a callback, colour counts from the constant tables.
 */
#include "Game/Ui/Game/CharCreate/CrAppearance.h"

#include <vector>

#include "Game/Const/CharData.h"
#include "Game/Const/ConstChar.h"
#include "Game/Const/ConstItem.h"

namespace {

// Even kinds belong to sex 1 and odd kinds to the other. CrCompositeCountFromLimits decodes the
// same numbering, so the two must change together.
unsigned FaceKind(unsigned sex) {
    return sex == 1 ? 10 : 11;
}
unsigned HairStyleKind(unsigned sex) {
    return sex == 1 ? 12 : 13;
}

unsigned HairColorCount(unsigned campaign, unsigned sex, unsigned profession) {
    // Starts at 0 so that a lookup that leaves the count unwritten reads as no colours.
    unsigned count = 0;
    ConstColorHairGet(campaign, sex, profession, &count);
    return count;
}
unsigned SkinColorCount(unsigned campaign, unsigned sex, unsigned profession) {
    unsigned count = 0;
    ConstColorSkinGet(campaign, sex, profession, &count);
    return count;
}

// The stored value of a choice of a later campaign is its place in the
// profession's list of every campaign's choices.
uint32_t HairStyleValue(unsigned index, unsigned campaign, unsigned profession, unsigned sex) {
    return ConstCharSlot2ToFlat(index, campaign, profession, sex);
}
uint32_t HairColorValue(unsigned index, unsigned campaign, unsigned profession) {
    return ConstCharSlot1ToFlat(index, campaign, profession);
}
uint32_t SkinColorValue(unsigned index, unsigned campaign, unsigned profession) {
    return ConstCharSlot7ToFlat(index, campaign, profession);
}

// Campaign and sex count from 0, but profession 0 is refused because real professions start at 1.
bool ValidCombination(unsigned campaign, unsigned sex, unsigned profession) {
    return campaign < CHAR_APPEARANCE_SETS && sex < CHAR_APPEARANCE_SEXES && profession >= 1 &&
           profession < CHAR_PROFESSIONS;
}

}  // namespace

// Takes its arguments in the order in which the composite callback is called, so it can serve as
// one. It undoes the kind numbering: 10 is face for sex 1, 11 face for sex 0, 12 hair style for
// sex 1, 13 hair style for sex 0. Other kinds count as 0.
unsigned CrCompositeCountFromLimits(unsigned kind, unsigned campaign, unsigned profession) {
    if (kind < 10 || kind > 13 || campaign >= CHAR_APPEARANCE_SETS || profession == 0 ||
        profession >= CHAR_PROFESSIONS)
        return 0;
    const unsigned sex = kind % 2 == 0 ? 1 : 0;
    const unsigned property = kind <= 11 ? CHAR_APPEARANCE_FACE : CHAR_APPEARANCE_HAIR_STYLE;
    return ConstCharGetAppearanceLimit(property, campaign, profession, sex);
}

// The callback is used for face and hair style without a null check, so it must be set for those.
// An invalid combination or another property gives 0.
unsigned CrAppearanceGetChoiceCount(CrCompositeCountFn composite, unsigned campaign, unsigned sex,
                                    unsigned profession, unsigned property) {
    if (!ValidCombination(campaign, sex, profession))
        return 0;
    unsigned count = 0;
    switch (property) {
    case CHAR_APPEARANCE_FACE:
        count = composite(FaceKind(sex), campaign, profession);
        break;
    case CHAR_APPEARANCE_HAIR_STYLE:
        count = composite(HairStyleKind(sex), campaign, profession);
        break;
    case CHAR_APPEARANCE_HAIR_COLOR:
        count = HairColorCount(campaign, sex, profession);
        break;
    case CHAR_APPEARANCE_SKIN_COLOR:
        count = SkinColorCount(campaign, sex, profession);
        break;
    default:
        return 0;
    }
    // The result is capped at the number of grid cells, so it can be lower than the number of
    // choices that exist.
    return count < CR_GRID_CELLS ? count : CR_GRID_CELLS;
}

// The index is not checked against the campaign's limit; the caller keeps it in range. Note that
// the helpers take profession before sex, the reverse of this signature.
uint32_t CrAppearanceIndexToValue(unsigned property, unsigned index, unsigned campaign, unsigned sex,
                                  unsigned profession) {
    if (campaign == 0 || !ValidCombination(campaign, sex, profession))
        return index;
    switch (property) {
    case CHAR_APPEARANCE_HAIR_STYLE:
        return HairStyleValue(index, campaign, profession, sex);
    case CHAR_APPEARANCE_FACE: {
        // Faces of earlier campaigns come first. With 5 faces in campaign 0 and 3 in campaign 1,
        // index 1 becomes 5 + 1 = 6 in campaign 1 and 5 + 3 + 1 = 9 in campaign 2.
        uint32_t value = index + ConstCharGetAppearanceLimit(CHAR_APPEARANCE_FACE, 0, profession, sex);
        if (campaign == 2)
            value += ConstCharGetAppearanceLimit(CHAR_APPEARANCE_FACE, 1, profession, sex);
        return value;
    }
    case CHAR_APPEARANCE_HAIR_COLOR:
        return HairColorValue(index, campaign, profession);
    case CHAR_APPEARANCE_SKIN_COLOR:
        return SkinColorValue(index, campaign, profession);
    default:
        return index;
    }
}

// Inverse of CrAppearanceIndexToValue. A value that matches no choice comes back unchanged, so the
// result alone does not tell a found index from a miss.
uint32_t CrAppearanceValueToIndex(unsigned property, uint32_t value, unsigned campaign, unsigned sex,
                                  unsigned profession) {
    if (!ValidCombination(campaign, sex, profession))
        return value;
    switch (property) {
    case CHAR_APPEARANCE_HAIR_STYLE: {
        const unsigned limit = ConstCharGetAppearanceLimit(property, campaign, profession, sex);
        // Searches by converting every index forward, which keeps both directions in step without
        // a second formula.
        for (unsigned i = 0; i < limit; ++i)
            if (CrAppearanceIndexToValue(property, i, campaign, sex, profession) == value)
                return i;
        return value;
    }
    case CHAR_APPEARANCE_HAIR_COLOR:
    case CHAR_APPEARANCE_SKIN_COLOR: {
        if (campaign == 0)
            return value;
        const unsigned limit = ConstCharGetAppearanceLimit(property, campaign, profession, sex);
        for (unsigned i = 0; i < limit; ++i)
            if (CrAppearanceIndexToValue(property, i, campaign, sex, profession) == value)
                return i;
        return value;
    }
    case CHAR_APPEARANCE_FACE: {
        const uint32_t l0 = ConstCharGetAppearanceLimit(property, 0, profession, sex);
        const uint32_t l1 = ConstCharGetAppearanceLimit(property, 1, profession, sex);
        const uint32_t l2 = ConstCharGetAppearanceLimit(property, 2, profession, sex);
        // The value itself decides which campaign's range applies, not the campaign argument. With
        // limits 5, 3 and 4, value 6 gives 6 - 5 = 1 and value 9 gives 9 - 5 - 3 = 1; values below
        // 5 or from 12 up stay as they are.
        if (value >= l0 && value < l0 + l1)
            return value - l0;
        if (value >= l0 + l1 && value < l0 + l1 + l2)
            return value - l0 - l1;
        return value;
    }
    default:
        return value;
    }
}

// Returns 0 when the combination is invalid or some feature has nothing to choose from. The counts
// are used without the grid cap.
uint32_t CrRandomAppearance(CrCompositeCountFn composite, uint32_t (*rand)(void* user), void* user,
                            unsigned campaign, unsigned profession, unsigned sex) {
    if (!ValidCombination(campaign, sex, profession))
        return 0;
    const unsigned faces = composite(FaceKind(sex), campaign, profession);
    const unsigned hairStyles = composite(HairStyleKind(sex), campaign, profession);
    std::vector<unsigned> hairColors;
    std::vector<unsigned> skinColors;
    const unsigned hairCount = HairColorCount(campaign, sex, profession);
    for (unsigned i = 0; i < hairCount; ++i)
        if (ConstColorHairGetFlags(i) & 1)
            hairColors.push_back(i);
    const unsigned skinCount = SkinColorCount(campaign, sex, profession);
    for (unsigned i = 0; i < skinCount; ++i)
        if (ConstColorSkinGetFlags(i) & 1)
            skinColors.push_back(i);
    // Must precede the draws, as each count is a divisor in a remainder.
    if (faces == 0 || hairStyles == 0 || hairColors.empty() || skinColors.empty())
        return 0;
    // Five draws in a fixed order: face, hair style, hair colour, skin colour, height. Reordering
    // them changes the look that a given random sequence produces.
    const unsigned face = rand(user) % faces;
    const unsigned hairStyle = rand(user) % hairStyles;
    const unsigned hairColor = hairColors[rand(user) % hairColors.size()];
    const unsigned skinColor = skinColors[rand(user) % skinColors.size()];
    // The low four bits give 0 to 15, shifted to -8 to 7. A negative height is cast to a large
    // unsigned number, -3 to 0xfffffffd, so packing relies on CharDataAppearanceSet to keep only
    // the field's own bits.
    const int32_t height = static_cast<int32_t>(rand(user) & 0xf) - 8;
    uint32_t word = 0;
    word = CrAppearanceWith(word, CHAR_APPEARANCE_HEIGHT, static_cast<uint32_t>(height));
    word = CrAppearanceWith(word, CHAR_APPEARANCE_SKIN_COLOR,
                            CrAppearanceIndexToValue(CHAR_APPEARANCE_SKIN_COLOR, skinColor, campaign, sex, profession));
    word = CrAppearanceWith(word, CHAR_APPEARANCE_HAIR_COLOR,
                            CrAppearanceIndexToValue(CHAR_APPEARANCE_HAIR_COLOR, hairColor, campaign, sex, profession));
    word = CrAppearanceWith(word, CHAR_APPEARANCE_HAIR_STYLE,
                            CrAppearanceIndexToValue(CHAR_APPEARANCE_HAIR_STYLE, hairStyle, campaign, sex, profession));
    word = CrAppearanceWith(word, CHAR_APPEARANCE_FACE,
                            CrAppearanceIndexToValue(CHAR_APPEARANCE_FACE, face, campaign, sex, profession));
    word = CrAppearanceWith(word, CHAR_APPEARANCE_RACE, campaign);
    word = CrAppearanceWith(word, CHAR_APPEARANCE_PROFESSION, profession);
    word = CrAppearanceWith(word, CHAR_APPEARANCE_SEX, sex);
    return word;
}

uint32_t CrAppearanceGet(uint32_t word, unsigned property) {
    return CharDataAppearanceGet(property, word);
}

uint32_t CrAppearanceWith(uint32_t word, unsigned property, uint32_t value) {
    // Packing all ones yields the field's mask, so old bits are cleared before the new ones go in.
    // For a field with mask 0xf0, word 0xabc and value 5 give 0xa0c | 0x50 = 0xa5c.
    const uint32_t mask = CharDataAppearanceSet(property, 0xffffffffu);
    return (word & ~mask) | CharDataAppearanceSet(property, value);
}
