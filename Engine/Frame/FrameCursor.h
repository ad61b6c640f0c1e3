// The mouse cursor of the UI: six system shapes, an optional cursor of each
// frame shown while the pointer is over that frame, a show counter (shown
// while it is 0 or more), and two ways of showing the image: the device's
// hardware cursor when the back-end offers one, else a software cursor, a
// 32-pixel quad drawn above the frames every render step.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"  // FRAME_CURSORS
#include "Engine/Gr/GrTypes.h"

#include <cstdint>

constexpr uint32_t FRAME_CURSOR_SIZE = 32;  // pixels

// The hot spots the UI gives the system shapes: (0, 0) for the arrow,
// (8, 0) for shape 1 and (16, 16) for shapes 2 to 5.
struct FrameCursorHotSpot {
    int32_t x, y;  // pixel column and row from the top-left corner
};

// The frame's cursor while the pointer is over it: a system shape, an image
// file (hot spot of shape 0 unless given) or a texture.
void FrameSetCursor(FrameId frameId, uint32_t shape);
void FrameSetCursorFile(FrameId frameId, const char16_t file[]);
void FrameSetCursorImage(FrameId frameId, const char16_t file[], FrameCursorHotSpot hotSpot);
void FrameSetCursorTexture(FrameId frameId, HGrTexture texture);
void FrameClearCursor(FrameId frameId);
// Replaces the image of a system shape.
void FrameSetSystemCursorFile(uint32_t shape, const char16_t file[], FrameCursorHotSpot hotSpot);
// The shape shown while no frame cursor is active.
void FrameSetSystemCursor(uint32_t shape);
uint32_t FrameGetSystemCursor();

// The mouse router (through FrameCursorHooks): the pointer entered a frame
// (0: none), and the pointer moved (fractions of the screen, y from the
// bottom).
void FrameCursorActivate(FrameId frameId);
void FrameCursorMove(float x, float y);

// What is shown now: the hot spot and texture of the active art, whether it
// is a frame's cursor, and the software cursor's quad (null with a hardware
// cursor).
FrameCursorHotSpot FrameCursorGetHotSpot();
HGrTexture FrameCursorGetTexture();
FrameId FrameCursorGetActiveFrame();
HGrModel FrameCursorGetModel();

// The built-in arrow: 32 x 32 pixels of DXT1 blocks (8 x 8 blocks in row
// order, 8 bytes each): a white arrow with a one-pixel black outline, its tip
// at pixel (0, 0).
const uint8_t* FrameCursorArrowBlocks();  // 512 bytes
