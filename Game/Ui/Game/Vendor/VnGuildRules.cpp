// The guild registrar's rules (see VnGuildRules.h).
#include "Game/Ui/Game/Vendor/VnGuildRules.h"

#include "Base/Rtl/Rand.h"

#include <algorithm>
#include <cstring>

namespace {

// Stands in for both the name and the description wherever there is no service: row 0 of the table
// and a service number past its end.
constexpr uint32_t kTextNone = 100298;
constexpr uint32_t kTextOwned = 984, kTextGoldShort = 983;
constexpr uint32_t kRankLeader = 5;
constexpr uint32_t kBrightnessStart = 8;

struct ServiceRow {
    uint32_t name, description;
    int32_t icon;
};
// The service number is the index, so the order of the rows is part of the data. The icons do not
// follow the row order at the end: services 12, 13 and 14 use icons 13, 11 and 12.
const ServiceRow kServices[GUILD_SERVICES] = {
    {kTextNone, kTextNone, -1}, {986, 987, 0},     {988, 989, 1},     {990, 991, 2},    {992, 993, 3},
    {994, 995, 4},              {996, 997, 5},     {998, 999, 6},     {1000, 1001, 7},  {1002, 1003, 8},
    {1004, 1005, 9},            {1006, 1007, 10},  {79112, 79113, 13}, {79114, 79115, 11}, {79116, 79117, 12},
};

const ServiceRow* Row(uint32_t service) {
    return service < GUILD_SERVICES ? &kServices[service] : nullptr;
}

// Count must be at least 1: with 0, count - 1 wraps to the largest uint32_t and nothing is
// limited. Clamp(256, 256) gives 255.
uint32_t Clamp(uint32_t word, uint32_t count) {
    return std::min(word, count - 1);
}

// The clamp has to come before the narrowing to uint8_t. A word of 256 becomes 255 this way, where
// the bare cast would turn it into 0.
ConstGuildColor Unpack(uint32_t packed) {
    return ConstColorUnpackGuild(uint8_t(Clamp(packed, COLOR_COUNT_GUILD * COLOR_COUNT_GUILD_BRIGHTNESS)));
}

}  // namespace

uint32_t VnGuildServiceNameText(uint32_t service) {
    const ServiceRow* row = Row(service);
    return row ? row->name : kTextNone;
}

uint32_t VnGuildServiceDescriptionText(uint32_t service) {
    const ServiceRow* row = Row(service);
    return row ? row->description : kTextNone;
}

int32_t VnGuildServiceIcon(uint32_t service) {
    const ServiceRow* row = Row(service);
    return row ? row->icon : -1;
}

// The returned value is the price; the two amounts written through the pointers are dropped. A
// number past the table costs 0.
uint32_t VnGuildServicePrice(uint32_t service) {
    uint32_t price = 0, second = 0;
    return service < GUILD_SERVICES ? ConstGuildGetServicePrice(service, &price, &second) : 0;
}

std::vector<VnGuildServiceEntry> VnGuildServiceEntries(uint32_t offeredMask, uint32_t ownedMask) {
    std::vector<VnGuildServiceEntry> entries;
    for (uint32_t service = 0; service < GUILD_SERVICES; ++service)
        if (offeredMask & (1u << service))
            entries.push_back({service, VnGuildServiceIsOwned(ownedMask, service)});
    return entries;
}

bool VnGuildServiceIsOwned(uint32_t ownedMask, uint32_t service) {
    // The range test comes first because shifting a 32-bit one by 32 or more is undefined, and
    // callers pass VN_GUILD_SERVICE_NONE or raw selections here.
    return service < GUILD_SERVICES && (ownedMask & (1u << service)) != 0;
}

// The order of the tests picks the reason shown. Waiting or no selection gives no tooltip, and
// owned comes before the price, so an owned service never reads as too expensive.
VnGuildBuyButton VnGuildServiceBuyButton(bool pending, uint32_t selection, uint32_t ownedMask, uint64_t gold) {
    if (pending || selection >= GUILD_SERVICES)
        return {false, 0, 0};
    if (VnGuildServiceIsOwned(ownedMask, selection))
        return {false, kTextOwned, 0};
    const uint32_t price = VnGuildServicePrice(selection);
    if (gold >= price)
        return {true, 0, 0};
    // Gold is below price here, so the difference is positive and fits 32 bits: price 10000 with
    // 9999 gold gives 1.
    return {false, kTextGoldShort, uint32_t(price - gold)};
}

VnTabardDesign VnTabardFromCape(const GuildCape* cape) {
    VnTabardDesign d{};
    if (!cape) {
        for (ConstGuildColor& c : d.colors)
            c = {0, kBrightnessStart};
        return d;
    }
    d.colors[VN_TABARD_COLOR_BACKGROUND] = Unpack(cape->backgroundColor);
    d.colors[VN_TABARD_COLOR_PATTERN] = Unpack(cape->trimColor);
    d.colors[VN_TABARD_COLOR_EMBLEM] = Unpack(cape->emblemColor);
    d.pattern = Clamp(cape->backgroundStyle, CONST_GUILD_SHAPES);
    d.variant = Clamp(cape->trimStyle, CONST_GUILD_PATTERNS);
    d.emblem = Clamp(cape->emblem, ConstGuildGetEmblemOffered());
    // Kept as received, without a clamp. VnTabardToCape does not read it back but takes the word
    // from the current cape.
    d.flags = cape->pattern;
    return d;
}

GuildCape VnTabardToCape(const VnTabardDesign& d, const GuildCape* current) {
    GuildCape cape{};
    cape.backgroundColor = ConstColorPackGuild(d.colors[VN_TABARD_COLOR_BACKGROUND]);
    cape.trimColor = ConstColorPackGuild(d.colors[VN_TABARD_COLOR_PATTERN]);
    cape.emblemColor = ConstColorPackGuild(d.colors[VN_TABARD_COLOR_EMBLEM]);
    cape.backgroundStyle = Clamp(d.pattern, CONST_GUILD_SHAPES);
    cape.trimStyle = Clamp(d.variant, CONST_GUILD_PATTERNS);
    cape.emblem = Clamp(d.emblem, ConstGuildGetEmblemOffered());
    cape.pattern = current ? current->pattern : 0;
    return cape;
}

void VnTabardRandomize(VnTabardDesign* d) {
    // The colour picker, the emblem picker, then the pattern picker.
    for (ConstGuildColor& c : d->colors) {
        c.brightness = RandGetU32() % COLOR_COUNT_GUILD_BRIGHTNESS;
        c.colorId = RandGetU32() % COLOR_COUNT_GUILD;
    }
    // The modulo needs a count above 0. A draw that hits the present emblem moves on by one and
    // wraps, so with 172 emblems a repeated 171 becomes 0.
    const uint32_t emblems = ConstGuildGetEmblemOffered();
    uint32_t emblem = RandGetU32() % emblems;
    if (emblem == d->emblem)
        emblem = (emblem + 1) % emblems;
    d->emblem = emblem;
    d->pattern = RandGetU32() % CONST_GUILD_SHAPES;
    d->variant = RandGetU32() % CONST_GUILD_PATTERNS;
}

void VnTabardStepPattern(VnTabardDesign* d, VnTabardStep step) {
    const uint32_t shapes = CONST_GUILD_SHAPES, variants = CONST_GUILD_PATTERNS;
    const uint32_t pattern = Clamp(d->pattern, shapes), variant = Clamp(d->variant, variants);
    // Each (pattern, variant) pair is one position of a ring of 9 x 32.
    uint32_t position = pattern * variants + variant;
    const uint32_t ring = shapes * variants;
    switch (step) {
        // Adding the ring before subtracting keeps the unsigned value from going below zero. From
        // (0, 7) the sum is 7 + 288 - 32 = 263, which is pattern 8, variant 7.
        case VnTabardStep::LeftLarge: position = (position + ring - variants) % ring; break;
        case VnTabardStep::Left: position = (position + ring - 1) % ring; break;
        case VnTabardStep::Right: position = (position + 1) % ring; break;
        case VnTabardStep::RightLarge: position = (position + variants) % ring; break;
    }
    d->pattern = position / variants;
    d->variant = position % variants;
}

bool VnTabardCanBuy(bool pending, bool hasGuild, uint32_t rank, uint64_t gold, uint32_t fee, const GuildCape& edited,
                    const GuildCape* current) {
    if (pending || !hasGuild || gold < fee || rank != kRankLeader)
        return false;
    // Seven words with no padding, so memcmp compares field values and nothing else.
    static_assert(sizeof(GuildCape) == 7 * sizeof(uint32_t));
    return !current || memcmp(&edited, current, sizeof(GuildCape)) != 0;
}
