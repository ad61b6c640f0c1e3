// The guild registrar's rules, apart from its pages: which guild services a
// registrar's offer lists and whether the selected one can be bought; the
// tabard editor's design (three colours, pattern, variant, emblem) as the
// pickers hold it, taken from and written into a cape record, randomised,
// stepped by the pattern arrows, and whether it can be bought. Pure apart
// from the thread's random generator; game thread only.
#pragma once

#include "Game/Const/ConstAccount.h"
#include "Game/Guild/GuildCli.h"

#include <cstdint>
#include <vector>

// The guild services: name, description and icon of each (TEXT_ID none:
// 100298, icon none: -1).
constexpr uint32_t VN_GUILD_SERVICE_NONE = GUILD_SERVICES;
uint32_t VnGuildServiceNameText(uint32_t service);
uint32_t VnGuildServiceDescriptionText(uint32_t service);
int32_t VnGuildServiceIcon(uint32_t service);
uint32_t VnGuildServicePrice(uint32_t service);

struct VnGuildServiceEntry {
    uint32_t service;
    bool owned;
    bool operator==(const VnGuildServiceEntry&) const = default;
};
// One entry per service the offered mask names, lowest first. Only the low
// GUILD_SERVICES bits name services; a server's higher bits are ignored.
std::vector<VnGuildServiceEntry> VnGuildServiceEntries(uint32_t offeredMask, uint32_t ownedMask);
bool VnGuildServiceIsOwned(uint32_t ownedMask, uint32_t service);

// The buy button of the services page: enabled, or disabled with a tooltip
// (0: none) that names the service (984 owned, 983 gold short by `missing`).
struct VnGuildBuyButton {
    bool enabled;
    uint32_t tooltip;
    uint32_t missing;
    bool operator==(const VnGuildBuyButton&) const = default;
};
VnGuildBuyButton VnGuildServiceBuyButton(bool pending, uint32_t selection, uint32_t ownedMask, uint64_t gold);

// The tabard editor's colours, by picker button.
enum : uint32_t {
    VN_TABARD_COLOR_BACKGROUND = 0,
    VN_TABARD_COLOR_EMBLEM = 1,
    VN_TABARD_COLOR_PATTERN = 2,
    VN_TABARD_COLORS = 3,
};
// The pattern picker's arrows.
enum class VnTabardStep { LeftLarge, Left, Right, RightLarge };

// The cape record's words in the editor's terms. GuildCape names them
// {backgroundColor, trimColor (the pattern's colour), emblemColor,
// backgroundStyle (the pattern), trimStyle (the variant), emblem, pattern
// (the flags)}.
struct VnTabardDesign {
    ConstGuildColor colors[VN_TABARD_COLORS];
    uint32_t pattern;
    uint32_t variant;
    uint32_t emblem;
    uint32_t flags;
};

// The pickers' start: the cape's words, each clamped into its range (a
// colour below 256, a pattern below 9, a variant below 32, an emblem below
// the choosable count), so a cape from the server never indexes past a
// picker's table; without a cape, every colour {0, 8}, pattern, variant,
// emblem and flags 0.
VnTabardDesign VnTabardFromCape(const GuildCape* cape);
// The record the tabard request carries; the flags are the guild's current
// cape's (0 without one).
GuildCape VnTabardToCape(const VnTabardDesign& design, const GuildCape* current);
// Every choice anew from the thread's generator; the emblem always changes.
void VnTabardRandomize(VnTabardDesign* design);
void VnTabardStepPattern(VnTabardDesign* design, VnTabardStep step);
// The accept button: the player leads a guild, carries the fee, nothing is
// pending, and the cape differs from the guild's current one as received.
bool VnTabardCanBuy(bool pending, bool hasGuild, uint32_t rank, uint64_t gold, uint32_t fee, const GuildCape& edited,
                    const GuildCape* current);
