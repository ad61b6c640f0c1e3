// The skill bar: the container of the eight skill slots of one agent
// (child codes 0..7, GmSkSlot.h), as the deck builder's skill panel and the
// HUD hold it. It owns no skill logic: it arranges the slots in one to
// eight columns to fit its rectangle (one row with style 0x10000), passes
// the agent on to the slots (message 85) and tells them the bar's mode: the
// edge of the screen it is docked to, chosen at every layout, and whether
// it is unlocked (a bar made in an outpost). With style 0x8000 it draws its
// frame art for that mode, mirrored for the right and upper edges. In
// gamepad input two hints (child codes 9 and 10) mark the halves of four
// slots that the gamepad's two modifiers use, with a gap between them.
// Procedure GmSkBarProc. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/Play/GmSkSlot.h"

#include <cstdint>

enum : uint32_t {
    GM_SK_BAR_MSG_GET_SLOT_SIZE = 84,  // out: two floats
    GM_SK_BAR_MSG_SET_AGENT = 85,      // value: agent id, 0 none
};
constexpr uint32_t GM_SK_BAR_STYLE_SINGLE_ROW = 0x10000;
constexpr uint32_t GM_SK_BAR_STYLE_ART = 0x8000;
constexpr uint32_t GM_SK_BAR_CODE_HINT_1 = 9, GM_SK_BAR_CODE_HINT_2 = 10;
constexpr float GM_SK_BAR_GAMEPAD_GAP = 6;
constexpr uint32_t GM_SK_BAR_HINT_ART = 382148;  // 64 x 64
constexpr uint32_t GM_SK_BAR_MODE_EDGES = 4, GM_SK_BAR_MODE_TYPES = 2;

// The frame art of a mode: the art file, the insets that grow the bar's
// rectangle to the art's (x0, y0, x1, y1), the slots' offsets and the
// mirror bits (bit 0 left and right, bit 1 lower and upper).
struct GmSkBarArt {
    uint32_t fileId;
    const char* name;
    float insets[4];
    float slotOffsets[4];
    uint32_t mirror;
};
const GmSkBarArt& GmSkBarGetArt(uint32_t modeType, uint32_t modeEdge);
// The rectangle the art of a mode covers for the bar's slot area (the bar
// less the mode's insets), with the mirrored sides swapped.
MathRect GmSkBarArtRect(uint32_t modeType, uint32_t modeEdge, const MathRect& bar);
// The edge a bar docks to from its rectangle's centre and shape on a
// screen: 0 lower, 3 upper (horizontal bars), 1 left, 2 right (vertical).
uint32_t GmSkBarChooseEdge(MathVec2 centre, MathVec2 size, MathVec2 screen);
// The bar's mode {edge, type} (tests).
struct GmSkSlotMode GmSkBarGetMode(FrameId bar);
// Whether the player uses the gamepad; null restores the frame system's.
void GmSkBarSetGamepadQuery(bool (*gamepadMode)());
// The slot styles the bar passes on to its slots.
constexpr uint32_t GM_SK_BAR_SLOT_STYLES = 0x1000 | 0x2000 | 0x4000;

struct GmSkBarGrid {
    uint32_t columns, rows;
    float slotSize;
};
// The arrangement in a rectangle of width w and height h: the column count
// of 1, 2, 4 or 8 whose shape is nearest w / h (the first on ties), or one
// row; gap is the extra space after the fourth slot (gamepad mode).
GmSkBarGrid GmSkBarGetGrid(float w, float h, bool singleRow, float gap = 0);

// The bar's screen edge in its mode (GmSkSlotMode) is the edge it is docked
// to, 0 bottom, 1 left, 2 right, 3 top.
// Where a slot's skill tip opens for the bar's mode: on the side of the slot
// away from the bar's edge, 18 units off (FRAME_TIP_* corners of the slot
// and the tip). The same for both mode types.
struct GmSkBarTipPlacement {
    uint32_t anchorFlags, alignFlags;
    MathVec2 offset;
};
GmSkBarTipPlacement GmSkBarGetTipPlacement(uint32_t type, uint32_t edge);

int32_t GmSkBarProc(const FrameMsgHdr& hdr, void* data, void* out);
// The bar as the game view's heads-up element: the view tells its elements
// the controlled agent as a record ({agent, ...} in message 85), which this
// procedure gives the bar as its value.
int32_t GmSkBarHudProc(const FrameMsgHdr& hdr, void* data, void* out);

// The game view's child code of the heads-up skill bar.
constexpr uint32_t GM_SK_BAR_HUD_CODE = 112;

// Installs the bar in the running client: the deck builder's skill panel
// and the game view's heads-up display hold it, and the slots act through
// the character client.
void GmSkBarInstall();
