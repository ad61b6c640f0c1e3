// The choices behind the creation step panels: the step bar's labels and
// the pre-game camera it asks for, the professions the profession cards
// offer, the texts of the cards, and the equipment colour panel's
// emphasised slot and forms. The panel frames read these.
#pragma once

#include <cstdint>
#include <vector>

#include "Game/Ui/Game/CharCreate/CrContext.h"

// Text id of the step bar marker of a step (0..5).
uint32_t CrStepMarkerTextId(unsigned step);

// The pre-game scene camera the step bar asks for in a step: 2 for the
// appearance step, 1 for the body, 3 for the name; the earlier steps keep
// camera 3 once the appearance step has been reached (tracked in *reached),
// else 0.
uint32_t CrStepBarCamera(unsigned step, bool* reached);

// The professions the profession panel offers in order (those the chapter
// allows), and its description text id (0 outside 1..10).
std::vector<uint32_t> CrProfessionCards(const CrContext& ctx);
uint32_t CrProfessionDescriptionTextId(uint32_t profession);
// The card labels of the chapters (1..3, else 0) and the professions
// (1..10, else 0).
uint32_t CrChapterCardTextId(uint32_t chapter);
uint32_t CrProfessionCardTextId(uint32_t profession);
// The card pictures (texture files of the content kit): chapters 1..3,
// professions 1..10, sexes 0 and 1; 0 outside.
uint32_t CrChapterPictureFile(uint32_t chapter);
uint32_t CrProfessionPictureFile(uint32_t profession);
uint32_t CrSexPictureFile(uint32_t sex);
// Label of the sex cards: sex 0 -> 421, sex 1 -> 420.
uint32_t CrSexCardTextId(uint32_t sex);
// The chapter the chapter panel starts with.
constexpr uint32_t CR_FIRST_CHAPTER_SHOWN = 3;

// The colour panel: the slot shown emphasised, and the group's and the head
// slot's forms (professions whose head piece takes no dye).
unsigned CrItemColorEmphasisedSlot(uint32_t profession);
const char* CrItemColorGroupForm(uint32_t profession);
const char* CrItemColorSlotForm(unsigned slot, uint32_t profession);
uint32_t CrItemColorLabelTextId(unsigned slot);
// The creation colour index of a dye value; -1 when it is not a creation dye.
int32_t CrCreationColorIndex(uint32_t dye);
