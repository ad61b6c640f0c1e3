// What the store promotion panel of the character select screen
// advertises: the offer chosen from the account's rights masks and feature
// counts through a fixed table, the offer's texts and picture, and what the
// store's promotion bits put in their place. Pure rules; the panel
// (ActCtlPromoProc) shows them. Any thread.
#pragma once

#include <cstdint>

constexpr uint32_t ACT_PROMO_OFFER_NONE = 100;
constexpr uint32_t ACT_PROMO_OFFER_ROWS = 35;
// Feature ids an exclusion may name.
constexpr uint16_t ACT_PROMO_FEATURE_FIRST = 1;
constexpr uint16_t ACT_PROMO_FEATURE_LAST = 134;
// The promotion bits before the server sent them.
constexpr uint32_t ACT_PROMO_BITS_UNSET = 0xFFFFFFFF;

struct ActPromoAccount {
    uint64_t rightsA = 0;
    uint64_t rightsB = 0;
    // How many of a feature the account owns.
    uint32_t (*featureCount)(uint16_t feature, void* user) = nullptr;
    void* user = nullptr;
};

// The first row of the offer table the account meets gives the offer;
// ACT_PROMO_OFFER_NONE when none does. row (may be null) gets the row
// index, or ACT_PROMO_OFFER_ROWS.
uint32_t ActPromoSelectOffer(const ActPromoAccount& account, uint32_t* row);

struct ActPromoTexts {
    uint32_t headline = 0;
    uint32_t body = 0;              // 0: no body text
    bool headlineNamesOffer = false;  // the headline carries the offer's name as its coded parameter
    bool swapStyles = false;        // headline in style 7 and body in 9 (else 9 and 7)
};
ActPromoTexts ActPromoOfferTexts(uint32_t offer);
// The texts the promotion bits set: false when no bit the panel knows is
// set (the offer's texts stay).
bool ActPromoBitsTexts(uint32_t bits, uint64_t rightsB, ActPromoTexts* texts);

// The picture: an art file and the area of it that is drawn.
struct ActPromoPicture {
    uint32_t artFile = 0;
    uint32_t artWidth = 0, artHeight = 0;
    uint32_t x = 0, y = 0, width = 0, height = 0;
    uint32_t imageFlags = 0;
};
// The offer the bits 0x800, 0x1000 and 0x2000 advertise instead (else the
// offer itself).
uint32_t ActPromoBitsOffer(uint32_t bits, uint32_t offer);
ActPromoPicture ActPromoGetPicture(uint32_t bits, uint64_t rightsB, uint32_t offer);
// The panel's measured size.
void ActPromoMeasure(uint32_t bits, uint32_t offer, float size[2]);
