// The start button of the heads-up display and the menu it opens: one entry
// per shown start-menu item (an icon, its label and its key), in a fixed
// order with separators. A click opens the menu and a click on an entry
// chooses it; pressing the button, dragging onto an entry and letting go
// chooses in one motion; with the drag preference set an entry dragged out
// onto the view becomes a shortcut there. The game view makes the button
// as "StartMenuBar" (code 121) and hears its notifications. The item rules
// are GmStartMenu.h's. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/View/GmStartMenu.h"

#include <cstdint>

constexpr uint32_t GM_START_MENU_CODE_BAR = 121;
constexpr uint32_t GM_START_MENU_CODE_MENU = 0;

// Messages.
enum : uint32_t {
    GM_START_MENU_MSG_RELEASE_AT = 84,  // to the menu, data: MathVec2* in its coordinates
    GM_START_MENU_MSG_HOVER_AT = 85,    // to the menu, data: MathVec2*
    GM_START_MENU_MSG_TOGGLE = 95,      // to the button
};
// The menu's 20 slots: items, and GM_START_MENU_SEPARATOR for a separator.
constexpr uint32_t GM_START_MENU_SLOTS = 20;
constexpr uint32_t GM_START_MENU_SEPARATOR = 0xFFFFFFFF;
extern const uint32_t kGmStartMenuOrder[GM_START_MENU_SLOTS];

// Art (archive file ids).
constexpr uint32_t GM_START_MENU_ART_BUTTON = 143780;  // four 128 x 27 images
constexpr uint32_t GM_START_MENU_ART_MENU = 143778;    // cut in thirds
constexpr uint32_t GM_START_MENU_TEXT_BUTTON = 749;
constexpr uint32_t GM_START_MENU_TEXT_TIP = 842;
// The preference that lets entries be dragged out as shortcuts.
constexpr uint32_t GM_START_MENU_PREF_DRAG = 105;
constexpr uint32_t GM_START_MENU_COLOR_USABLE = 0xffffeab8;
constexpr uint32_t GM_START_MENU_COLOR_UNUSABLE = 0xffa0a0a0;

// Where the menu goes beside a button (both in the button parent's
// units, y upwards): below a button in the upper half, overlapping it by
// 15, above one in the lower half; left-aligned with a button in the left
// half, right-aligned otherwise. The background is mirrored horizontally
// right of the centre and vertically below it.
struct GmStartMenuPlacement {
    MathRect rect;
    bool mirrorX, mirrorY;
};
GmStartMenuPlacement GmStartMenuPlace(const MathRect& button, MathVec2 parentSize, MathVec2 menuSize);

int32_t GmStartMenuBtnProc(const FrameMsgHdr& hdr, void* data, void* out);
// Closes the open menu or opens it (the view's hotkey).
void GmStartMenuToggle(FrameId button);
// The open menu of a button, 0 when closed.
FrameId GmStartMenuGetMenu(FrameId button);
// The entry of an item in an open menu, 0 when it has none.
FrameId GmStartMenuGetEntry(FrameId menu, uint32_t item);
