// The messages creation sends the pre-game scene frame, which holds the 3-D
// preview character and the camera: the creation panels and the preview
// driver reach the scene only through these. A scene that is not there (0
// or gone) is simply not told.
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameMsg.h"

enum : uint32_t {
    CR_PREGAME_MSG_EXTENT = 87,      // out: float[2] {lower, upper} of the preview in device coordinates
    CR_PREGAME_MSG_APPEARANCE = 88,  // data: const uint32_t* appearance word
    CR_PREGAME_MSG_PIECE = 89,       // data: const uint32_t[2] {item, equipment slot}; item 0 takes it off
    CR_PREGAME_MSG_SHOW = 90,        // data: 0 or 1 as a value
    CR_PREGAME_MSG_NEW_SLOT = 91,    // out: u32 slot for the new character
    CR_PREGAME_MSG_CAMERA = 95,      // data: the camera choice as a value
};

// FrameSend to the scene when it exists; 0 otherwise.
int32_t CrPregameSend(FrameId scene, uint32_t msg, void* data, void* out);
