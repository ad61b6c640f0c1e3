// Account, store, guild, colour, competition, title, hero and address tables.
#include "Game/Const/ConstAccount.h"

#include "Game/Const/ConstData.h"

#include <algorithm>

using namespace ConstData;

namespace {

// Maps an account feature to its text. Features are sparse and may share a text, so the table is
// searched by id instead of being indexed.
struct FeatureText {
    unsigned feature;
    uint32_t textId;
};
const FeatureText s_featureText[] = {{1, 2073}, {2, 2074}, {44, 2074}, {3, 2075}, {45, 2075},
                                     {4, 2077}, {5, 2076}, {36, 78987}};

struct Promotion {
    uint32_t titleTextId, pictureFileId, bodyTextId;
};
// Indexed by promotion. The title and body here are defaults that some promotion kinds override in
// the accessors below.
const Promotion s_promotion[ACCOUNT_PROMOTIONS] = {
    {91, 164429, 73491},    {92, 164431, 73491},    {51763, 205456, 73491}, {91, 164429, 73491},
    {91, 164429, 73491},    {92, 164431, 73491},    {51763, 205456, 73491}, {57877, 326477, 73491},
    {82798, 257830, 73491}, {82798, 257830, 73491},
};

const uint32_t s_pageCode[] = {9, 2, 3, 4, 5, 6, 7, 8};
const uint32_t s_guildServicePrice[GUILD_SERVICES] = {1000,   10000, 100000, 50000, 100000, 100000, 25000, 50000,
                                                      100000, 10000, 25000,  10000, 10000,  10000,  10000};

struct TeamColor {
    uint32_t argb, light, textId;
    float adjust[5];
};
// Indexed by colour id. Row 0 only keeps the ids aligned with their positions, since TeamColorOf
// refuses id 0 before it reaches the table.
const TeamColor s_teamColor[CONST_TEAM_COLORS] = {
    {0, 0, TEXT_ID_NONE, {0, 1, 0, 1, 1}},
    {0xFF0000FF, 0xFF99CCFF, 2174, {0, 1, 3.89f, 0.59f, 1}},
    {0xFFFF0000, 0xFFFF9999, 2175, {0, 1, 0, 1.01f, 1}},
    {0xFFFFFF00, 0xFFFFFF99, 2176, {0, 1, 1.05f, 1.18f, 1.08f}},
    {0xFF00FFFF, 0xFF99FFFF, 2177, {0, 1, 3, 0.73f, 1}},
    {0xFFFF00FF, 0xFFFF99FF, 2178, {0, 1, 4.68f, 0.66f, 1.09f}},
    {0xFF00FF00, 0xFF99FF99, 2179, {0, 1, 1.89f, 0.73f, 1}},
    {0xFF606060, 0xFFCCCCCC, 2180, {0, 1, 0, 0, 1}},
};

const uint32_t s_categoryName[CONST_OBSERVE_CATEGORIES] = {2663, 2664, 2665, 2666,  2667,
                                                           2668, 2669, 65454, 69103, 69104};
// Holds indexes 1 to 24, so entry 0 belongs to index 1.
const uint32_t s_tournamentText[24] = {2684,  2685,  2686,  2687,  2688,  2689,  2690,  2691,
                                       2692,  2693,  2694,  2695,  2696,  34457, 59961, 59960,
                                       59959, 59958, 59957, 59966, 59965, 59964, 59963, 59962};
const uint32_t s_tournamentHigh[3] = {2697, 2698, 31743};  // indexes 100 to 102
const uint32_t s_tournamentRecord[5] = {73504, 73499, 73500, 73501, 73497};
constexpr uint32_t TOURNAMENT_RECORD_OTHER = 73496;

// The order is shared with the state names: ConstAddrGetStateNameTextId adds the same index to
// STATE_FIRST_TEXT. Moving or inserting a code would pair the codes after it with the wrong names.
const char16_t* const s_stateCode[CONST_STATES] = {
    u"AL", u"AK", u"AS", u"AZ", u"AR", u"CA", u"CZ", u"CO", u"CT", u"DE", u"DC", u"FL", u"GA", u"GU", u"HI", u"ID",
    u"IL", u"IN", u"IA", u"KS", u"KY", u"LA", u"ME", u"MP", u"MD", u"MA", u"MI", u"MN", u"MS", u"MO", u"MT", u"NE",
    u"NV", u"NH", u"NJ", u"NM", u"NY", u"NC", u"ND", u"OH", u"OK", u"OR", u"PA", u"PR", u"RI", u"SC", u"SD", u"TN",
    u"TX", u"UT", u"VT", u"VI", u"VA", u"WA", u"WV", u"WI", u"WY", u"AE", u"AA", u"AP", u"Ot",
};
constexpr uint32_t STATE_FIRST_TEXT = 40400;

uint32_t TicketText(unsigned ticket) {
    // The first two tickets have separate texts; from 2 on the ids are consecutive, so ticket 2
    // gives 81892 and ticket 31 gives 81921. There is no upper limit here, so the caller checks
    // the range.
    return ticket == 0 ? 59135 : ticket == 1 ? 75506 : 81892 + (ticket - 2);
}

// The store offers sorted by category, with one range of positions for each category. The pointers
// refer to rows of s_store, not to copies, and the range array has room for the extreme case of
// every offer having its own category.
struct StoreIndex {
    const ConstStoreOffer* ordered[CONST_STORE_OFFERS];
    ConstStoreCategory categories[CONST_STORE_OFFERS];
    unsigned categoryCount;
};

const StoreIndex& GetStoreIndex() {
    // The initializer of a local static runs once, on the first call, even when several threads
    // arrive together. The index it fills is static too, so pointers handed out by the accessors
    // stay valid after the call.
    static const StoreIndex* s_index = [] {
        static StoreIndex index = {};
        for (unsigned i = 0; i < CONST_STORE_OFFERS; ++i)
            index.ordered[i] = &s_store[i];
        // Compares the category byte alone; the whole word also carries the maximum quantity,
        // which would split a category.
        auto category = [](const ConstStoreOffer* offer) { return ConstStoreOfferCategory(*offer); };
        // A stable sort keeps offers of the same category in catalogue order.
        std::stable_sort(index.ordered, index.ordered + CONST_STORE_OFFERS,
                         [&](const ConstStoreOffer* a, const ConstStoreOffer* b) { return category(a) < category(b); });
        // Opens a range at each change of category and otherwise extends the last one. Sorted
        // categories 0, 0, 0, 1, 1 give the ranges {0, 3} and {3, 5}, with end exclusive. This
        // relies on the sort: a category in two separate runs would get two ranges.
        for (unsigned i = 0; i < CONST_STORE_OFFERS; ++i) {
            if (i == 0 || category(index.ordered[i]) != category(index.ordered[i - 1]))
                index.categories[index.categoryCount++] = {i, i + 1};
            else
                index.categories[index.categoryCount - 1].end = i + 1;
        }
        return &index;
    }();
    return *s_index;
}

}  // namespace

uint32_t ConstAccountGetFeatureTextId(unsigned accountFeature) {
    if (accountFeature >= ACCOUNT_FEATURES) {
        CONST_REFUSE("accountFeature < ACCOUNT_FEATURES", accountFeature);
        return TEXT_ID_NONE;
    }
    for (const FeatureText& f : s_featureText)
        if (f.feature == accountFeature)
            return f.textId;
    // A valid feature without a text ends here without a refusal, so TEXT_ID_NONE alone does not
    // mean that the id was out of range.
    return TEXT_ID_NONE;
}

uint32_t ConstAccountGetPromotionTitle(unsigned promotion, unsigned kind) {
    // Checked before the kind is looked at, so a bad promotion is refused even for kind 79, whose
    // title does not come from the table.
    if (promotion >= ACCOUNT_PROMOTIONS) {
        CONST_REFUSE("promotion < ACCOUNT_PROMOTIONS", promotion);
        return TEXT_ID_NONE;
    }
    return kind == 79 ? 82764 : s_promotion[promotion].titleTextId;
}

uint32_t ConstAccountGetPromotionPicture(unsigned promotion) {
    if (promotion >= ACCOUNT_PROMOTIONS) {
        CONST_REFUSE("promotion < ACCOUNT_PROMOTIONS", promotion);
        return 0;
    }
    return s_promotion[promotion].pictureFileId;
}

uint32_t ConstAccountGetPromotionBody(unsigned promotion, unsigned kind) {
    if (promotion >= ACCOUNT_PROMOTIONS) {
        CONST_REFUSE("promotion < ACCOUNT_PROMOTIONS", promotion);
        return TEXT_ID_NONE;
    }
    switch (kind) {
        case 79: return 82766;
        case 81: return 88083;
        case 82: return 88082;
        default: return s_promotion[promotion].bodyTextId;
    }
}

uint32_t ConstAccountGetPromotionText1(unsigned kind) {
    // Kind 78 has its own text, kinds 79 to 97 share one, and all others get the default.
    return kind == 78 ? 82404 : (kind >= 79 && kind <= 97) ? 82405 : 81955;
}

uint32_t ConstAccountGetPromotionText2(unsigned kind) {
    return kind == 78 ? 82799 : 81953;
}

uint32_t ConstAccountGetPromotionText3(unsigned kind) {
    return kind == 78 ? 82800 : 81954;
}

uint32_t ConstAccountGetPromotionKindPicture(unsigned kind) {
    switch (kind) {
        case 79: return 345011;
        case 80: return 344388;
        case 81: return 359267;
        case 82: return 359265;
        default: return 0;
    }
}

const ConstStoreOffer* ConstStoreGetData(unsigned offer) {
    if (offer >= CONST_STORE_OFFERS) {
        CONST_REFUSE("index < arrsize(s_store)", offer);
        return nullptr;
    }
    // Counts in catalogue order; a position from a ConstStoreCategory range belongs to
    // ConstStoreGetOrdered instead.
    return &s_store[offer];
}

const ConstStoreOffer* const* ConstStoreGetOrdered() {
    return GetStoreIndex().ordered;
}

unsigned ConstStoreGetCategoryCount() {
    return GetStoreIndex().categoryCount;
}

const ConstStoreCategory* ConstStoreGetCategory(unsigned category) {
    const StoreIndex& index = GetStoreIndex();
    // The limit is the number of categories found while building the index, not the size of the
    // array, whose remaining entries are zero.
    if (category >= index.categoryCount) {
        CONST_REFUSE("category < s_categories", category);
        return nullptr;
    }
    return &index.categories[category];
}

uint32_t ConstStoreGetRegion(uint32_t territory, uint32_t language) {
    // Language matters for territory 2 alone. There, language 3 gives region 5 and an unlisted
    // language gives 2; every other territory gives region 1.
    if (territory != 2)
        return 1;
    switch (language) {
        case 2: return 3;
        case 3: return 5;
        case 4: return 4;
        case 5: return 6;
        default: return 2;
    }
}

uint32_t ConstStoreGetPageCode(unsigned index) {
    // Index 8 and above give 0 without a refusal.
    return index < sizeof(s_pageCode) / sizeof(s_pageCode[0]) ? s_pageCode[index] : 0;
}

uint32_t ConstGuildGetServicePrice(unsigned service, uint32_t* price, uint32_t* second) {
    *second = 0;
    if (service >= GUILD_SERVICES) {
        CONST_REFUSE("service < GUILD_SERVICES", service);
        *price = 0;
        // Both outputs have been written by this point, so a refused call leaves zeros rather than
        // old values in the caller's variables.
        return 0;
    }
    *price = s_guildServicePrice[service];
    return *price;
}

unsigned ConstGuildGetEmblemCount() {
    return CONST_GUILD_EMBLEMS;
}

unsigned ConstGuildGetEmblemOffered() {
    // Smaller than the emblem count: indexes 172 and 173 are not in the offered number but still
    // resolve in ConstGuildGetEmblemFileId.
    return CONST_GUILD_EMBLEMS_OFFERED;
}

const uint32_t* ConstGuildGetEmblemFileId(unsigned index) {
    // A bad index falls back to entry 0 without a refusal, so the result is never null. The shape
    // and pattern lookups below do the same.
    return &s_guildEmblem[index < CONST_GUILD_EMBLEMS ? index : 0];
}

const ConstGuildShape* ConstGuildGetShape(unsigned index) {
    return &s_guildShape[index < CONST_GUILD_SHAPES ? index : 0];
}

const uint32_t* ConstGuildGetPattern(unsigned index) {
    return &s_guildPattern[index < CONST_GUILD_PATTERNS ? index : 0];
}

bool ConstColorGetGuildColor(ConstGuildColor color, float out[5]) {
    // Both fields are checked before anything is written, so out keeps its contents when the call
    // returns false.
    if (color.brightness >= COLOR_COUNT_GUILD_BRIGHTNESS || color.colorId >= COLOR_COUNT_GUILD) {
        CONST_REFUSE("color.colorId < COLOR_COUNT_GUILD", color.colorId);
        return false;
    }
    const ConstGuildColorDef& def = s_guildColor[color.colorId];
    // Brightness runs linearly between the two limits of the colour: 0 gives brightMin, 15 gives
    // brightMax, and 5 lies a third of the way up.
    out[0] = def.brightMin + (float(color.brightness) / 15.0f) * (def.brightMax - def.brightMin);
    out[1] = def.contrast;
    out[2] = def.hue;
    out[3] = def.saturation;
    out[4] = def.lightness;
    return true;
}

bool ConstColorGetGuildColorPacked(unsigned packed, float out[5]) {
    // Needed before the cast to uint8_t, which would turn 256 into 0 and return the wrong colour
    // as a success.
    if (packed >= 256) {
        CONST_REFUSE("packed < 256", packed);
        return false;
    }
    return ConstColorGetGuildColor(ConstColorUnpackGuild(uint8_t(packed)), out);
}

uint8_t ConstColorPackGuild(ConstGuildColor color) {
    // The colour id takes the high four bits and brightness the low four: id 3 with brightness 10
    // packs to 58. Larger values are masked, so id 17 packs as 1.
    return uint8_t((color.colorId & 0xF) * COLOR_COUNT_GUILD_BRIGHTNESS + (color.brightness & 0xF));
}

ConstGuildColor ConstColorUnpackGuild(uint8_t packed) {
    // Reverses the packing: 58 gives id 3 and brightness 10. Both results are below 16, so any
    // byte passes the range check of ConstColorGetGuildColor.
    return {uint32_t(packed / COLOR_COUNT_GUILD_BRIGHTNESS), uint32_t(packed % COLOR_COUNT_GUILD_BRIGHTNESS)};
}

namespace {

// Shared lookup of the team colour accessors, which turn its null into their own failure value.
// Ids past the table use the last row, so 9 reads as 7.
const TeamColor* TeamColorOf(unsigned colorId) {
    if (colorId == 0) {
        CONST_REFUSE("colorId", colorId);
        return nullptr;
    }
    return &s_teamColor[colorId < CONST_TEAM_COLORS ? colorId : CONST_TEAM_COLORS - 1];
}

}  // namespace

bool ConstColorGetTeamColor(uint32_t* argb, unsigned colorId) {
    const TeamColor* team = TeamColorOf(colorId);
    *argb = team ? team->argb : 0;
    return team != nullptr;
}

bool ConstColorGetTeamColorLight(uint32_t* argb, unsigned colorId) {
    const TeamColor* team = TeamColorOf(colorId);
    *argb = team ? team->light : 0;
    return team != nullptr;
}

uint32_t ConstColorGetTeamColorTextId(unsigned colorId) {
    const TeamColor* team = TeamColorOf(colorId);
    return team ? team->textId : TEXT_ID_NONE;
}

const float* ConstColorGetTeamColorAdjust(unsigned colorId) {
    const TeamColor* team = TeamColorOf(colorId);
    // Points at the five floats inside the static row, so the caller has nothing to free.
    return team ? team->adjust : nullptr;
}

uint32_t ConstObserveGetCategoryTextId(unsigned category) {
    if (category >= CONST_OBSERVE_CATEGORIES) {
        CONST_REFUSE("index < arrsize(s_categoryName)", category);
        return TEXT_ID_NONE;
    }
    return s_categoryName[category];
}

uint32_t ConstTournamentGetTextId(unsigned index) {
    // Two separate index ranges have texts: 1 gives 2684 and 102 gives 31743. The gap between
    // them, 0 and anything above 102 give TEXT_ID_NONE without a refusal.
    if (index >= 1 && index <= 24)
        return s_tournamentText[index - 1];
    if (index >= 100 && index <= 102)
        return s_tournamentHigh[index - 100];
    return TEXT_ID_NONE;
}

void ConstTournamentFormatRecord(const ConstTournamentRecord& record, ConstCodedText* out) {
    // Kinds 0 to 4 choose their own text and all higher kinds share one. The same two numbers are
    // added whichever text was chosen.
    ConstCodedInit(out, record.kind < 5 ? s_tournamentRecord[record.kind] : TOURNAMENT_RECORD_OTHER);
    ConstCodedAddNumber(out, CONST_TEXT_PARAM_NUMBER1, record.number1);
    ConstCodedAddNumber(out, CONST_TEXT_PARAM_NUMBER2, record.number2);
}

uint32_t ConstTournamentGetTicketTextId(unsigned ticketType) {
    // This check is what bounds the ticket, as TicketText would compute an id for any number.
    if (ticketType >= CONST_TOURNAMENT_TICKETS) {
        CONST_REFUSE("ticketType < arrsize(s_ticketName)", ticketType);
        return TEXT_ID_NONE;
    }
    return TicketText(ticketType);
}

const ConstTitleData* ConstTitleGetClientData(unsigned title) {
    if (title >= CONST_TITLES) {
        CONST_REFUSE("index < arrsize(s_titleClientData)", title);
        return nullptr;
    }
    return &s_titleClientData[title];
}

const ConstHeroData* ConstHeroGetClientData(unsigned hero) {
    if (hero >= CONST_HEROES) {
        CONST_REFUSE("index < arrsize(s_heroClientData)", hero);
        return nullptr;
    }
    return &s_heroClientData[hero];
}

const char16_t* ConstAddrGetCountryCode(unsigned index) {
    // The null past the end is not reported as a refusal, so a caller can walk the list from 0
    // until it gets null.
    return index < CONST_COUNTRIES ? s_country[index].code : nullptr;
}

uint32_t ConstAddrGetCountryNameTextId(unsigned index) {
    return index < CONST_COUNTRIES ? s_country[index].nameTextId : TEXT_ID_NONE;
}

const char16_t* ConstAddrGetStateCode(unsigned index) {
    return index < CONST_STATES ? s_stateCode[index] : nullptr;
}

uint32_t ConstAddrGetStateNameTextId(unsigned index) {
    // Index 5, the code CA, gives text 40405.
    return index < CONST_STATES ? STATE_FIRST_TEXT + index : TEXT_ID_NONE;
}
