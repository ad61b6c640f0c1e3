// The figures the character doll shows. A figure is a counted handle over
// one model: the player figure built from an appearance word and dressed
// slot by slot, or a ready-made one (a hero's, a monster's) handed in. Until
// composite characters exist, the stand-in builds every player figure from
// one figure model file and records what it is dressed in; the operations
// are a table so that the composite characters replace them in one place.
// Game thread only.
#pragma once

#include "Engine/Model/MdlInst.h"

#include <cstdint>

constexpr uint32_t GM_DOLL_EQUIPMENT_SLOTS = 9;
constexpr uint32_t GM_DOLL_TEAM_COLORS_BYTES = 28;

struct GmDollFigure;

struct GmDollFigureOps {
    // A player figure of kind 6 or 7; flag comes from the doll's style.
    GmDollFigure* (*createPlayer)(uint32_t kind, uint32_t flag, uint32_t appearance);
    GmDollFigure* (*duplicate)(GmDollFigure* figure);
    void (*close)(GmDollFigure* figure);
    // The figure's model (a new reference), or null while it has none.
    HModel (*getModel)(GmDollFigure* figure);
    // False when the figure cannot take the appearance and must be rebuilt.
    bool (*setAppearance)(GmDollFigure* figure, uint32_t appearance);
    // Both part-visibility masks.
    void (*setPartMask)(GmDollFigure* figure, uint32_t visible);
    void (*setComponentItem)(GmDollFigure* figure, uint32_t itemId, uint32_t flag, uint32_t color);
    void (*setTeamColors)(GmDollFigure* figure, const uint8_t record[GM_DOLL_TEAM_COLORS_BYTES], uint32_t colorId);
    void (*setTeamColor)(GmDollFigure* figure, uint32_t colorId);
    void (*clearTeamColor)(GmDollFigure* figure);
    // Dresses one equipment slot (item 0: empty) with a dye; flags bit 0
    // hides slot 4's item, bit 1 the last slot of a dressing, bits 2 and 3
    // hide slots 7 and 8.
    void (*applySlot)(GmDollFigure* figure, uint32_t slot, uint32_t itemId, uint32_t dye, uint32_t flags);
};

// The table in use (the stand-in until another is set; null restores it).
const GmDollFigureOps& GmDollFigureOpsGet();
void GmDollFigureOpsSet(const GmDollFigureOps* ops);

// The stand-in's figure model (a file-id path; null, the default: none, so
// figures have no model). The kit's figure is GM_DOLL_FIGURE_FILE_ID
// (Content/Models/doll_figure.model). What a stand-in figure was dressed
// in, for tests.
constexpr uint32_t GM_DOLL_FIGURE_FILE_ID = 0x100470;
void GmDollStandInSetModelFile(const char16_t path[]);
uint32_t GmDollStandInGetSlotItem(GmDollFigure* figure, uint32_t slot);
uint32_t GmDollStandInGetAppearance(GmDollFigure* figure);
uint32_t GmDollStandInGetPartMask(GmDollFigure* figure);
uint32_t GmDollStandInLiveCount();
