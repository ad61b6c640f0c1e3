// The salvage window: once a salvage kit was used on an item and the
// server said what the item yields, the player chooses one of up to three
// upgrade components or the materials. Materials while components exist
// are asked about first. Cancelling, or the kit leaving the inventory,
// ends the salvage. It is the registry's row "Salvage"; the game view
// opens it with the record below. Also the rules it shows: the header,
// whether materials are offered, and the chance of keeping a component.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/View/GmViewSalvage.h"

#include <cstdint>

// The item the header names, what it yields (0: none), the item salvaged
// and the kit: the record the game view opens the window with.
using InvSalvageCreate = GmSalvageWindowRecord;

enum : uint32_t {
    INV_SALVAGE_CODE_CONFIRM = 0,  // the materials question, while open
    INV_SALVAGE_CODE_CANCEL = 1,
    INV_SALVAGE_CODE_SALVAGE = 2,
    INV_SALVAGE_CODE_INFO = 3,
    INV_SALVAGE_CODE_HEADER = 4,
    INV_SALVAGE_CODE_CHOICES = 5,
    INV_SALVAGE_CODE_ICON = 6,
};

constexpr uint32_t INV_SALVAGE_MATERIALS = 3;  // the choice of the materials
constexpr uint32_t INV_SALVAGE_TOOL_EXPERT = 6;  // a kit that keeps no components
constexpr uint32_t INV_SALVAGE_TITLE_A = 45, INV_SALVAGE_TITLE_B = 46;

// Texts.
enum : uint32_t {
    INV_SALVAGE_TEXT_STACK = 50580,
    INV_SALVAGE_TEXT_COMPONENTS = 38527,
    INV_SALVAGE_TEXT_MATERIALS_ONLY = 51162,
    INV_SALVAGE_TEXT_INFO_MATERIALS = 52136,
    INV_SALVAGE_TEXT_INFO_COMPONENT = 38528,
    INV_SALVAGE_TEXT_CONFIRM = 44177,
    INV_SALVAGE_TEXT_SALVAGE = 38526,
    INV_SALVAGE_TEXT_MATERIALS = 44176,
};

// The header's text for the salvaged quantity and whether any component
// exists.
uint32_t InvSalvageHeaderText(uint32_t quantity, bool anyComponent);
// Whether the materials are offered: the named item has neither of the
// item flags 0x1100, it has a crafting formula, and the kit keeps
// components.
bool InvSalvageOffersMaterials(uint32_t namedFlags, bool hasFormula, uint32_t toolKind);
// The chance in percent of keeping a component, from the maxima a and b of
// the current tiers of the two salvaging titles: the whole part of
// (0.5 - 0.03 (a + b)) x 100, never below 0; 0 with a kit that keeps none.
uint32_t InvSalvageChance(uint32_t toolKind, uint32_t a, uint32_t b);

int32_t InvSalvageProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t InvSalvageChoiceProc(const FrameMsgHdr& hdr, void* data, void* out);

// What the window shows (tests, walks): the choice, 4 for no window.
uint32_t InvSalvageGetChoice(FrameId window);
