// The panels of the appearance and body steps: the appearance group
// "Appearance" with its four choice grids (hair style, hair colour, face,
// skin colour), each cell of which previews the character with that choice,
// and the height slider "BodyScale" beside the preview character.
//
// A cell is a character doll (GmDoll.h) with the cell's behaviour on top.
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameMsg.h"

// Children of the group, in grid order.
enum : uint32_t {
    CR_GRID_HAIR_STYLE = 0,
    CR_GRID_HAIR_COLOR = 1,
    CR_GRID_FACE = 2,
    CR_GRID_SKIN_COLOR = 3,
    CR_GRIDS = 4,
};
// Children of a grid.
enum : uint32_t {
    CR_GRID_CHILD_BACKGROUND = 0,
    CR_GRID_CHILD_LABEL = 1,
    CR_GRID_CHILD_SELECTION = 2,
    CR_GRID_CHILD_FIRST_CELL = 3,  // cells 3..18
};
// Children of the height panel.
enum : uint32_t {
    CR_BODY_CHILD_LABEL = 0,
    CR_BODY_CHILD_SLIDER = 1,
    CR_BODY_CHILD_MARKER = 2,
};

// Messages.
constexpr uint32_t CR_GRID_MSG_OPEN = 84;       // data: 1 open, 0 close, as a value
constexpr uint32_t CR_GRID_MSG_IS_OPEN = 85;    // out: u32
// A cell's own messages sit above the doll's.
constexpr uint32_t CR_CELL_MSG_SELECTED = 120;  // data: 1 or 0 as a value
constexpr uint32_t CR_CELL_MSG_FADE = 121;      // data: const float[3] {from, to, seconds}

int32_t CrAppearanceGroupProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t CrBodyScaleProc(const FrameMsgHdr& hdr, void* data, void* out);

// The class under every cell (null: the character doll); tests record
// what the cells ask of their doll.
void CrAppearanceSetDollProc(FrameProc proc);

// Whether a grid is open.
bool CrGridIsOpen(FrameId grid);
