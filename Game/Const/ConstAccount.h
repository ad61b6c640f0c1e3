// Small tables of the account and store windows, guilds and their colours,
// team colours, observer mode, tournaments, titles, heroes and the country
// and state lists of billing addresses.
#pragma once

#include "Game/Const/ConstCodedText.h"
#include "Game/Const/ConstItem.h"

#include <cstdint>

constexpr unsigned ACCOUNT_FEATURES = 132;
constexpr unsigned ACCOUNT_PROMOTIONS = 10;
constexpr unsigned CONST_STORE_OFFERS = 100;
constexpr unsigned GUILD_SERVICES = 15;
constexpr unsigned CONST_GUILD_EMBLEMS = 174;
constexpr unsigned CONST_GUILD_EMBLEMS_OFFERED = 172;
constexpr unsigned CONST_GUILD_SHAPES = 9;
constexpr unsigned CONST_GUILD_PATTERNS = 32;
constexpr unsigned COLOR_COUNT_GUILD = 16;
constexpr unsigned COLOR_COUNT_GUILD_BRIGHTNESS = 16;
constexpr unsigned CONST_TEAM_COLORS = 8;  // 1..7
constexpr unsigned CONST_OBSERVE_CATEGORIES = 10;
constexpr unsigned CONST_TOURNAMENT_TICKETS = 32;
constexpr unsigned CONST_TITLES = 48;
constexpr unsigned CONST_HEROES = 38;
constexpr unsigned CONST_COUNTRIES = 196;
constexpr unsigned CONST_STATES = 61;

// A catalogue record of the in-game store, by catalogue index.
struct ConstStoreOffer {
    uint32_t index;
    uint32_t categoryWord;  // byte 0: the category (0 campaigns, 1 upgrades); byte 1: the maximum quantity
    uint32_t region;        // 0: every store region; 1..6: that region only
    uint32_t nameTextId;
    uint32_t titleTextId;
    uint32_t kind;          // 0..3 (3: a pack of skills)
    uint32_t descriptionTextId;
    uint32_t fileId[4];     // pictures; 0: none
};
static_assert(sizeof(ConstStoreOffer) == 44);
constexpr unsigned ConstStoreOfferCategory(const ConstStoreOffer& offer) {
    return offer.categoryWord & 0xFF;
}
constexpr unsigned ConstStoreOfferMaxQuantity(const ConstStoreOffer& offer) {
    return (offer.categoryWord >> 8) & 0xFF;
}
struct ConstStoreCategory {
    uint32_t first, end;  // positions in ConstStoreGetOrdered
};
struct ConstGuildShape {
    uint32_t fileId[2];
};
struct ConstGuildColorDef {
    float contrast, hue, saturation, lightness;
    float brightMin, brightMax;
};
struct ConstGuildColor {
    uint32_t colorId;
    uint32_t brightness;
};
struct ConstTournamentRecord {
    uint32_t number1, number2;
    uint32_t kind;
};
struct ConstTitleData {
    uint32_t titleId;
    uint32_t textId;
};
struct ConstHeroData {
    uint32_t heroId;
    uint32_t value;
    uint32_t fileId;
    uint32_t textId[3];
};
struct ConstCountry {
    const char16_t* code;
    uint32_t nameTextId;
};

uint32_t ConstAccountGetFeatureTextId(unsigned accountFeature);
// The promotion's texts and picture with the overrides of the promotion
// kind; TEXT_ID_NONE or 0 for a promotion out of range.
uint32_t ConstAccountGetPromotionTitle(unsigned promotion, unsigned kind);
uint32_t ConstAccountGetPromotionPicture(unsigned promotion);
uint32_t ConstAccountGetPromotionBody(unsigned promotion, unsigned kind);
uint32_t ConstAccountGetPromotionText1(unsigned kind);
uint32_t ConstAccountGetPromotionText2(unsigned kind);
uint32_t ConstAccountGetPromotionText3(unsigned kind);
uint32_t ConstAccountGetPromotionKindPicture(unsigned kind);

const ConstStoreOffer* ConstStoreGetData(unsigned offer);
// The offers ordered by category (CONST_STORE_OFFERS pointers).
const ConstStoreOffer* const* ConstStoreGetOrdered();
unsigned ConstStoreGetCategoryCount();
// Null for a category at or beyond the count.
const ConstStoreCategory* ConstStoreGetCategory(unsigned category);
uint32_t ConstStoreGetRegion(uint32_t territory, uint32_t language);
uint32_t ConstStoreGetPageCode(unsigned index);

// The price, or 0 for a service out of range; *second is always 0.
uint32_t ConstGuildGetServicePrice(unsigned service, uint32_t* price, uint32_t* second);
unsigned ConstGuildGetEmblemCount();
unsigned ConstGuildGetEmblemOffered();
// The entry, the first one when the index is out of range.
const uint32_t* ConstGuildGetEmblemFileId(unsigned index);
const ConstGuildShape* ConstGuildGetShape(unsigned index);
const uint32_t* ConstGuildGetPattern(unsigned index);

// False for a colour id or brightness out of range.
bool ConstColorGetGuildColor(ConstGuildColor color, float out[5]);
bool ConstColorGetGuildColorPacked(unsigned packed, float out[5]);
uint8_t ConstColorPackGuild(ConstGuildColor color);
ConstGuildColor ConstColorUnpackGuild(uint8_t packed);

// Team colours 1..7 (above 7 read as 7); id 0 is refused (false / 0 / null).
bool ConstColorGetTeamColor(uint32_t* argb, unsigned colorId);
bool ConstColorGetTeamColorLight(uint32_t* argb, unsigned colorId);
uint32_t ConstColorGetTeamColorTextId(unsigned colorId);
const float* ConstColorGetTeamColorAdjust(unsigned colorId);

uint32_t ConstObserveGetCategoryTextId(unsigned category);
uint32_t ConstTournamentGetTextId(unsigned index);
void ConstTournamentFormatRecord(const ConstTournamentRecord& record, ConstCodedText* out);
uint32_t ConstTournamentGetTicketTextId(unsigned ticketType);
const ConstTitleData* ConstTitleGetClientData(unsigned title);
const ConstHeroData* ConstHeroGetClientData(unsigned hero);

// Null from the end of the list.
const char16_t* ConstAddrGetCountryCode(unsigned index);
uint32_t ConstAddrGetCountryNameTextId(unsigned index);
const char16_t* ConstAddrGetStateCode(unsigned index);
uint32_t ConstAddrGetStateNameTextId(unsigned index);
