// The world screen, the game frame's child 6, as far as this client builds
// it. The world itself is drawn by modules that are not part of the client
// yet; the screen holds the travel panel in its top right corner: the
// district selector in travel mode (a district other than the one the
// player is in is confirmed and then travelled to through the game frame)
// and the tabard of the player's own guild, which shows once the guild
// client knows the cape. Each entry into a map makes the screen anew, so
// the selector starts on the district the player has just entered.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

int32_t UiGameViewProc(const FrameMsgHdr& hdr, void* data, void* out);

// Makes UiGameViewProc the game frame's world screen.
void UiGameViewInstall();

enum : uint32_t {
    UI_GAME_VIEW_CHILD_DISTRICT = 0,
    UI_GAME_VIEW_CHILD_TABARD = 1,
};
// The panel's place: this far from the screen's top and right edges, the
// selector this wide and the tabard this high (half as wide) to its left.
constexpr float UI_GAME_VIEW_MARGIN = 8.0f;
constexpr float UI_GAME_VIEW_DISTRICT_WIDTH = 260.0f;
constexpr float UI_GAME_VIEW_TABARD_HEIGHT = 64.0f;
