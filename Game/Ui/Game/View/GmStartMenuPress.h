// The start menu icon's rules and the press tracker. The icon rules: which
// of the shared icon sheet's 18 icons an item shows, the image of its four
// states, when a press moved far enough starts a drag, and where its tooltip
// stands. The tracker tells the start menu's click from the start of a drag:
// a press held still for 0.2 s or moved by 3 units becomes a drag.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>

constexpr uint32_t GM_START_MENU_ICON_ART = 143781;
constexpr uint32_t GM_START_MENU_ICON_IMAGES = 72;  // 18 icons of 4 states
constexpr float GM_START_MENU_ICON_SIZE = 24.0f;
constexpr float GM_START_MENU_ICON_DRAG_DISTANCE = 8.0f;
constexpr uint32_t GM_START_MENU_ICON_DRAG_CODE = 10;

// The icon of an item (below START_MENU_ITEMS).
uint32_t GmStartMenuIconOf(uint32_t item);
// The sheet image an item shows: hot when under the mouse, focused or
// highlighted; pushed while pressed.
uint32_t GmStartMenuIconImage(uint32_t item, bool pushed, bool hot);
// Whether a press at press moved to point starts a drag (8 units).
bool GmStartMenuIconDragStarts(MathVec2 press, MathVec2 point);
// The tooltip's placement codes for an icon at (x, y) of a screen w x h.
void GmStartMenuIconTipPlacement(float x, float y, float w, float h, uint32_t codes[2]);

enum : uint32_t {
    GM_START_MENU_TRACKER_IDLE = 0,
    GM_START_MENU_TRACKER_PRESSED = 1,
    GM_START_MENU_TRACKER_DRAGGING = 2,
};
struct GmStartMenuTracker {
    uintptr_t value = 0;  // the caller's tag
    MathVec2 start{0, 0};
    MathVec2 current{0, 0};
    float heldSeconds = 0;
    uint32_t state = GM_START_MENU_TRACKER_IDLE;
};
void GmStartMenuTrackerPress(GmStartMenuTracker* tracker, uintptr_t value, MathVec2 point);
// True when this move turns the press into a drag.
bool GmStartMenuTrackerMove(GmStartMenuTracker* tracker, MathVec2 point);
// True when this tick turns the press into a drag.
bool GmStartMenuTrackerTick(GmStartMenuTracker* tracker, float seconds);
void GmStartMenuTrackerReset(GmStartMenuTracker* tracker);
