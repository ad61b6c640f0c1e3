// The touch menu: with the touch layout the game view opens its windows one
// at a time inside this full-screen dialog (the view's child 92,
// "MobileMenu"). Its create parameter is a page number; the dialog makes
// the window of that page as its only content, filling it, and lies over
// the screen less 8 units on each side. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr uint32_t GM_TOUCH_MENU_NO_PAGE = 17;
constexpr uint32_t GM_TOUCH_MENU_PAGES = 16;  // pages 1..16
constexpr float GM_TOUCH_MENU_MARGIN = 8.0f;
constexpr uint32_t GM_TOUCH_MENU_FLAGS = 65;  // the dialog class's flags
constexpr uint32_t GM_TOUCH_MENU_PAGE_STYLES = 128;
constexpr uint32_t GM_TOUCH_MENU_MSG_GET_PAGE = 84;  // out: uint32_t

int32_t GmTouchMenuProc(const FrameMsgHdr& hdr, void* data, void* out);
