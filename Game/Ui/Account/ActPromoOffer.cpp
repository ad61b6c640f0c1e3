// The store promotion panel's rules: offer table, texts and pictures.
#include "Game/Ui/Account/ActPromoOffer.h"

namespace {

// An account that owns count or more of feature loses the row. A feature of 0 marks an unused
// slot.
struct Exclusion {
    uint16_t feature;
    uint16_t count;
};

// One way to earn an offer. All conditions of a row must hold together, and alternatives for the
// same offer are separate rows, so offer 50 goes to an account with rights A 0x1 or, through its
// second row, to one that owns feature 27.
struct Row {
    uint32_t offer;
    uint64_t anyA, anyB, lacksA, lacksB;
    uint16_t feature;
    Exclusion excluded[4];
};

constexpr uint64_t kB17 = 0x20000;
constexpr uint64_t kB33 = 0x200000000ull;

// A condition of 0 does not apply.
const Row kRows[ACT_PROMO_OFFER_ROWS] = {
    {31, 0, 0, 0x1, 0x3f80, 0, {}},
    {14, 0, 0, 0x4, 0, 0, {}},
    {7, 0, 0, 0x2, 0, 0, {}},
    {17, 0x1, 0, 0, kB17, 0, {}},
    {17, 0x2, 0, 0, kB17, 0, {}},
    {17, 0x4, 0, 0, kB17, 0, {}},
    {87, 0x1, 0, 0, 0, 0, {{91, 2}}},
    {87, 0x2, 0, 0, 0, 0, {{91, 2}}},
    {87, 0x4, 0, 0, 0, 0, {{91, 2}}},
    {61, 0x1, 0, 0, 0, 0, {{90, 2}}},
    {61, 0x2, 0, 0, 0, 0, {{90, 2}}},
    {61, 0x4, 0, 0, 0, 0, {{90, 2}}},
    {58, 0x1, 0, 0, 0, 0, {{91, 2}}},
    {58, 0x2, 0, 0, 0, 0, {{91, 2}}},
    {58, 0x4, 0, 0, 0, 0, {{91, 2}}},
    {62, 0x1, 0, 0, 0, 0, {{93, 1}}},
    {62, 0x2, 0, 0, 0, 0, {{93, 1}}},
    {62, 0x4, 0, 0, 0, 0, {{93, 1}}},
    {19, 0x1, 0, 0, 0, 0, {{1, 5}}},
    {19, 0x2, 0, 0, 0, 0, {{1, 5}}},
    {19, 0x4, 0, 0, 0, 0, {{1, 5}}},
    {56, 0x1, 0, 0, kB33, 0, {}},
    {56, 0x2, 0, 0, kB33, 0, {}},
    {56, 0x4, 0, 0, kB33, 0, {}},
    {49, 0x1, 0, 0, 0, 0, {{28, 1}, {15, 1}, {17, 1}, {18, 1}}},
    {49, 0x2, 0, 0, 0, 0, {{28, 1}, {15, 1}, {17, 1}, {18, 1}}},
    {49, 0x4, 0, 0, 0, 0, {{28, 1}, {15, 1}, {17, 1}, {18, 1}}},
    {50, 0x1, 0, 0, 0, 0, {{29, 1}, {15, 1}}},
    {50, 0, 0, 0, 0, 27, {{29, 1}, {15, 1}}},
    {51, 0x2, 0, 0, 0, 0, {{30, 1}, {17, 1}}},
    {51, 0, 0, 0, 0, 27, {{30, 1}, {17, 1}}},
    {52, 0x4, 0, 0, 0, 0, {{31, 1}, {18, 1}}},
    {52, 0, 0, 0, 0, 27, {{31, 1}, {18, 1}}},
    {53, 0, kB17, 0, 0, 0, {{32, 1}}},
    {53, 0, 0, 0, 0, 27, {{32, 1}}},
};

// Gives 0 without calling the callback for an id outside 1 to 134 or when there is no callback. A
// required feature then fails its row, and an exclusion with a count of 1 or more does not strike.
uint32_t Count(const ActPromoAccount& account, uint16_t feature) {
    if (feature < ACT_PROMO_FEATURE_FIRST || feature > ACT_PROMO_FEATURE_LAST || !account.featureCount)
        return 0;
    return account.featureCount(feature, account.user);
}

// Checks the masks before the features, so the account's callback is asked only when the rights
// already fit.
bool Applies(const Row& row, const ActPromoAccount& account) {
    if (row.anyA && !(account.rightsA & row.anyA))
        return false;
    if (row.anyB && !(account.rightsB & row.anyB))
        return false;
    // "Lacks any bit": at least one of the column's bits is clear.
    if (row.lacksA && (account.rightsA & row.lacksA) == row.lacksA)
        return false;
    // The row fails only when the whole mask is present. Row 0 has 0x3f80 here, seven bits: an
    // account with six of them still passes, one with all seven does not.
    if (row.lacksB && (account.rightsB & row.lacksB) == row.lacksB)
        return false;
    if (row.feature && Count(account, row.feature) == 0)
        return false;
    // One exclusion that is met is enough to drop the row. The test for feature 0 is needed
    // because an unused slot has count 0 and Count gives 0 for it: 0 >= 0 would otherwise exclude
    // every row with a free slot.
    for (const Exclusion& e : row.excluded)
        if (e.feature && Count(account, e.feature) >= e.count)
            return false;
    return true;
}

// Both ends are included, so a single offer can be written with first equal to last, as most
// entries of OfferArt are.
bool In(uint32_t offer, uint32_t first, uint32_t last) {
    return offer >= first && offer <= last;
}

// The picture's inset m of an offer's 256-wide art.
uint32_t OfferInset(uint32_t offer) {
    // An inset m leaves an area 256 - 2 * m wide: 48 gives 160, 6 gives 244 and 20 gives 216.
    // ActPromoMeasure keeps a list of its own, so a change here has to be matched there.
    if (offer == 7 || offer == 14 || offer == 17 || offer == 19 || offer == 31 || In(offer, 49, 53) ||
        offer == 56 || offer == 58 || offer == 61 || offer == 62 || In(offer, 64, 66))
        return 48;
    if (In(offer, 68, 69) || In(offer, 71, 72) || In(offer, 74, 75) || offer == 83 || offer == 87 ||
        In(offer, 90, 91))
        return 6;
    return 20;
}

uint32_t OfferArt(uint32_t offer) {
    struct Art {
        uint32_t first, last, file;
    };
    static const Art kArts[] = {
        {7, 7, 344374},   {14, 14, 344376}, {17, 17, 344378}, {19, 19, 344382}, {31, 31, 344372},
        {49, 53, 344380}, {56, 56, 344370}, {58, 58, 350614}, {61, 61, 350610}, {62, 62, 350612},
        {64, 66, 353692}, {68, 69, 354845}, {71, 72, 357496}, {74, 75, 361131}, {83, 83, 365006},
        {87, 87, 369091}, {90, 91, 371690},
    };
    // The ranges do not overlap, so their order does not matter. An offer in none of them,
    // ACT_PROMO_OFFER_NONE included, gets the art below the loop.
    for (const Art& a : kArts)
        if (In(offer, a.first, a.last))
            return a.file;
    return 344384;
}

// The bits that show a 244 x 256 area of a 256 x 256 art, in the order they
// are tested (0x100 twice: first only while rights B lacks 0x20000).
struct BitArt {
    uint32_t bit;
    uint32_t file;
    bool needsLackB17;
};
// The first entry that fits wins, so the order is part of the rule. Bits 0x180 give 353692 while
// rights B lacks 0x20000. Once it has that bit the first 0x100 entry is passed over and 0x80 gives
// 368342.
const BitArt kBitArts[] = {
    {0x20, 357496, false},   {0x8, 350610, false},     {0x40, 361131, false},   {0x40000, 373559, false},
    {0x100, 353692, true},   {0x80, 368342, false},    {0x80000, 375814, false}, {0x100, 353692, false},
    {0x200, 365006, false},  {0x4000, 369579, false},  {0x8000, 369577, false}, {0x10000, 369573, false},
    {0x20000, 371690, false},
};

}  // namespace

// Row order is the priority. Rights A 0x5 with rights B 0 fails row 0 (it has 0x1) and row 1 (it
// has 0x4), then meets row 2 because 0x2 is clear: offer 7, row 2.
uint32_t ActPromoSelectOffer(const ActPromoAccount& account, uint32_t* row) {
    for (uint32_t i = 0; i < ACT_PROMO_OFFER_ROWS; ++i)
        if (Applies(kRows[i], account)) {
            if (row)
                *row = i;
            return kRows[i].offer;
        }
    if (row)
        *row = ACT_PROMO_OFFER_ROWS;
    return ACT_PROMO_OFFER_NONE;
}

ActPromoTexts ActPromoOfferTexts(uint32_t offer) {
    ActPromoTexts t;
    switch (offer) {
        case 7:
        case 14:
            t.headline = 81805;
            t.headlineNamesOffer = true;
            break;
        case 17: t.headline = 82399; break;
        case 19: t = {82394, 82397}; break;
        case 31: t.headline = 82398; break;
        case 49: case 50: case 51: case 52: case 53: t = {82393, 82396}; break;
        case 56: t = {82392, 82395}; break;
        case 58: t = {87710, 82396}; break;
        case 61: t = {87712, 82396}; break;
        case 62: t = {87711, 82396}; break;
        case 64: case 65: case 66: t = {88927, 88925}; break;
        case 68: case 69: t.headline = 89043; break;
        case 71: case 72: t.headline = 90032; break;
        case 87:
            // The braces replace the whole struct and reset both flags to false, so swapStyles has
            // to be set after this assignment.
            t = {82397, 94065};
            t.swapStyles = true;
            break;
        case 90: case 91: t.headline = 96311; break;
        case 93: case 94: t.headline = 97696; break;
        // Also serves ACT_PROMO_OFFER_NONE and offers that have a picture but no case here, such
        // as 74, 75 and 83. The body stays 0.
        default: t.headline = 33141; break;
    }
    return t;
}

// Writes all four fields on a match and leaves texts untouched when it returns false, so a caller
// can fill it with ActPromoOfferTexts first and let the bits override it.
bool ActPromoBitsTexts(uint32_t bits, uint64_t rightsB, ActPromoTexts* texts) {
    struct BitText {
        uint32_t bit, headline, body;
        bool needsLackB17;
    };
    static const BitText kTexts[] = {
        {0x4, 78771, 78769, false},   {0x20, 90032, 1, false},      {0x8, 88095, 1, false},
        {0x40, 92292, 1, false},      {0x40000, 97696, 1, false},   {0x100, 92305, 1, true},
        {0x80, 92301, 1, false},      {0x80000, 97847, 1, false},   {0x100, 92305, 1, false},
        {0x200, 93070, 1, false},     {0x800, 94065, 88094, false}, {0x1000, 1, 88094, false},
        {0x2000, 88093, 88094, false}, {0x1C000, 94707, 94706, false}, {0x20000, 96311, 1, false},
    };
    // The unset value has every bit on. Without this test it would match 0x4, the first entry.
    if (bits == ACT_PROMO_BITS_UNSET)
        return false;
    for (const BitText& t : kTexts) {
        if (!(bits & t.bit) || (t.needsLackB17 && (rightsB & kB17)))
            continue;
        texts->headline = t.headline;
        texts->body = t.body;
        texts->headlineNamesOffer = false;
        texts->swapStyles = false;
        return true;
    }
    return false;
}

uint32_t ActPromoBitsOffer(uint32_t bits, uint32_t offer) {
    if (bits == ACT_PROMO_BITS_UNSET)
        return offer;
    // When several of these bits are set the first test decides: 0x1800 gives 87, not 68.
    if (bits & 0x800)
        return 87;
    if (bits & 0x1000)
        return 68;
    if (bits & 0x2000)
        return 61;
    return offer;
}

ActPromoPicture ActPromoGetPicture(uint32_t bits, uint64_t rightsB, uint32_t offer) {
    ActPromoPicture p;
    if (bits != ACT_PROMO_BITS_UNSET && (bits & 0x4)) {
        p = {347724, 512, 512, 249, 0, 263, 392, 0};
        return p;
    }
    // Any of these three bits turns the art table off, even when a bit of that table is set too,
    // and the picture comes from the substituted offer below. Bits 0x820 show the art of offer 87.
    if (bits != ACT_PROMO_BITS_UNSET && !(bits & (0x800 | 0x1000 | 0x2000))) {
        for (const BitArt& a : kBitArts) {
            if (!(bits & a.bit) || (a.needsLackB17 && (rightsB & kB17)))
                continue;
            p = {a.file, 256, 256, 6, 0, 244, 256, a.bit == 0x200 ? (bits & 0x100) : 0};
            return p;
        }
    }
    // Reached when the bits are unset, when none of them has an art, or when one of the three
    // offer bits is set. Pass the account's own offer: the substitution happens here.
    const uint32_t shown = ActPromoBitsOffer(bits, offer);
    const uint32_t m = OfferInset(shown);
    p = {OfferArt(shown), 256, 256, m, 0, 256 - 2 * m, 256, 0};
    return p;
}

// Does not apply ActPromoBitsOffer itself, so the caller passes the offer after substitution. With
// bits 0x800 and offer 7, passing 87 measures 244 wide, passing 7 only 160.
void ActPromoMeasure(uint32_t bits, uint32_t offer, float size[2]) {
    const bool set = bits != ACT_PROMO_BITS_UNSET;
    if (set && (bits & 0x4)) {
        size[0] = 263;
        size[1] = 392;
        return;
    }
    // 0x4000, 0x8000 and 0x10000 are not in this mask: with one of them alone the size follows the
    // offer, although the picture comes from the bit.
    if (set && (bits & (0x20 | 0x8 | 0x40 | 0x40000 | 0x100 | 0x80 | 0x80000 | 0x200 | 0x20000))) {
        size[0] = 244;
        size[1] = 256;
        return;
    }
    // Here 48 is the fallback, where OfferInset falls back to 20. For each offer the table or the
    // substitution can give, both arrive at the same inset.
    uint32_t m = 48;
    if (In(offer, 68, 69) || In(offer, 71, 72) || offer == 87 || In(offer, 90, 91))
        m = 6;
    else if (offer == ACT_PROMO_OFFER_NONE)
        m = 20;
    size[0] = float(256 - 2 * m);
    size[1] = 256;
}
