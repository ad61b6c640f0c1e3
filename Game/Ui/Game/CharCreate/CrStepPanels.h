// The creation panels that choose the step, the chapter, the profession and
// the sex: the step bar "State" with one marker a step, and the three card
// panels "Chapter", "Profession" and "Sex" over the card carousel.
// Each takes the creation context as its create parameter, writes the
// player's choice into it and notifies the screen with 7 when the player
// double-clicks a card (the screen then moves one step on).
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameMsg.h"

// Message to a step marker: the current step (as a value).
constexpr uint32_t CR_MARKER_MSG_SET_STEP = 84;
// The child code of a card panel's card row.
constexpr uint32_t CR_CARD_PANEL_ROW = 0;
// Children of the profession panel.
constexpr uint32_t CR_PROFESSION_DESCRIPTION = 1;
constexpr uint32_t CR_PROFESSION_NAME = 2;

int32_t CrStateBarProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t CrChapterProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t CrProfessionProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t CrSexProc(const FrameMsgHdr& hdr, void* data, void* out);
