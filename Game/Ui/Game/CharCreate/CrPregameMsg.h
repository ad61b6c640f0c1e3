// The messages creation sends the pre-game scene frame, which holds the 3-D
// preview character and the camera: the creation panels and the preview
// driver reach the scene only through these. A scene that is not there (0
// or gone) is simply not told.
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/PreGame/UiPregame.h"

// The scene's own messages (UiPregame.h), by what creation asks of them.
enum : uint32_t {
    CR_PREGAME_MSG_EXTENT = UI_PREGAME_MSG_CREATION_GET_SPAN,          // out: float[2] {lower, upper} in device coordinates
    CR_PREGAME_MSG_APPEARANCE = UI_PREGAME_MSG_CREATION_SET_APPEARANCE,  // data: UiPregameAppearanceRec (the word's 4 bytes)
    CR_PREGAME_MSG_PIECE = UI_PREGAME_MSG_CREATION_SET_ITEM,           // data: UiPregameSetItemRec {item, equipment slot}; item 0 takes it off
    CR_PREGAME_MSG_SHOW = UI_PREGAME_MSG_CREATION_FOCUS,               // data: const uint32_t* 0 or 1
    CR_PREGAME_MSG_NEW_SLOT = UI_PREGAME_MSG_CREATION_GET_SLOT,        // out: u32 slot for the new character
    CR_PREGAME_MSG_CAMERA = UI_PREGAME_MSG_SET_CAMERA_MODE,            // data: const uint32_t* camera choice
    CR_PREGAME_MSG_FIGURE_AREA = UI_PREGAME_MSG_CREATION_SET_FIGURE_AREA,  // data: const MathRect* (CrFigureArea)
};

// FrameSend to the scene when it exists; 0 otherwise.
int32_t CrPregameSend(FrameId scene, uint32_t msg, void* data, void* out);
