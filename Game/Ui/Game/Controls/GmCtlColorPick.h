// The colour picker: a grid of colour swatches of which the player chooses
// one. Item dyes (character creation, the competitive-item window) and guild
// colours (the tabard) use it. Each cell is a radio button of its own class
// that draws a frame image over a swatch tinted from one white template, and
// grows on a critically damped spring from 85 % to the whole cell while it is
// hovered, focused, pushed or checked. A click notifies the picker's parent
// with FRAME_NOTIFY_EX and the cell index. Procedure GmCtlColorPickProc.
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    GM_CTL_COLOR_PICK_MSG_GET_SELECTION = 84,  // out: int32_t, -1 for none
    GM_CTL_COLOR_PICK_MSG_SET_SELECTION = 85,  // data: the cell index as a value
    GM_CTL_COLOR_PICK_MSG_SET_COLORS = 86,     // data: GmCtlColorPickColors
};
// The cell's messages: its images from the picker (data
// GmCtlColorCellImages), and its current scale (out: float).
constexpr uint32_t GM_CTL_COLOR_CELL_MSG_SET_IMAGES = 95;
constexpr uint32_t GM_CTL_COLOR_CELL_MSG_GET_SCALE = 96;

// The art: a 128 x 32 strip of four 32 x 32 images: 0 the cell frame, 2 the
// lit cell frame, 3 the white swatch template.
constexpr uint32_t GM_CTL_COLOR_PICK_ART = 175123;
constexpr float GM_CTL_COLOR_PICK_SMOOTH_TIME = 0.075f;
constexpr float GM_CTL_COLOR_PICK_SCALE_REST = 0.85f;
// Packed guild colours are below this (colour id by brightness).
constexpr uint32_t GM_CTL_COLOR_PICK_GUILD_PACKED = 256;

// The create parameter (by address). The colours are read while the
// swatches are built, never kept.
struct GmCtlColorPickCreateParam {
    const uint32_t* colors;
    uint32_t guildColors;     // non-zero: guild colour indices, else packed item dyes
    uint32_t plainFirstCell;  // non-zero: cell 0 shows its frame only (no colour)
    uint32_t colorCount;
    uint32_t lineCount;       // lines of the grid
    int32_t selection;        // initial cell, -1 for none
};

struct GmCtlColorPickColors {
    const uint32_t* colors;  // as many as the picker has cells
    int32_t selection;
};

struct GmCtlColorCellImages {
    void* artList;     // HFrameImageList* of the class art
    void* swatchList;  // HFrameImageList* of the picker's swatches
    uint32_t plain;
};

int32_t GmCtlColorPickProc(const FrameMsgHdr& hdr, void* data, void* out);

int32_t GmCtlColorPickGetSelection(FrameId picker);
// Behaves as a click on the cell: checks it and notifies the parent.
void GmCtlColorPickSetSelection(FrameId picker, uint32_t index);
void GmCtlColorPickSetColors(FrameId picker, const uint32_t colors[], int32_t selection);
// The drawn size of a cell as a part of its rectangle (0 without that cell).
float GmCtlColorPickCellScale(FrameId picker, uint32_t index);

// The cell's rectangle in a W x H picker of count cells on lines lines:
// ceil(count / lines) square cells of side min(W / perLine, H) to a line,
// the first line at the top, cells touching.
MathRect GmCtlColorPickCellRect(uint32_t index, uint32_t count, uint32_t lines, float width, float height);
// The five colour adjustments (brightness, contrast, hue, saturation,
// lightness) of a packed colour; the identity for a dye that names none.
void GmCtlColorPickUnpack(uint32_t packed, bool guild, float out[5]);
// The cell's drawn rectangle: the cell rect shrunk about its centre.
MathRect GmCtlColorPickScaledRect(float width, float height, float scale);
