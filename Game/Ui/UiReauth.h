// The re-authentication prompt: a message and a button where the game
// needs the player to log in again (the friends list shows it). The button
// opens the authenticator box as child UI_REAUTH_CODE_BOX and stays
// disabled while the box is open; the box's answer 7 enables it again, its
// answer 8 leaves it disabled. A base procedure for the hosting window's
// class. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    UI_REAUTH_CODE_BUTTON = 0,
    UI_REAUTH_CODE_TEXT = 1,
    UI_REAUTH_CODE_BOX = 2,
};
constexpr uint32_t UI_REAUTH_TEXT_BUTTON = 485;
constexpr uint32_t UI_REAUTH_TEXT_MESSAGE = 484;

int32_t UiReauthProc(const FrameMsgHdr& hdr, void* data, void* out);
