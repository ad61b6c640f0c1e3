// The start menu icon's rules and the press tracker (see GmStartMenuPress.h).
#include "Game/Ui/Game/View/GmStartMenuPress.h"

#include "Base/Rtl/Assert.h"
#include "Game/Ui/Game/View/GmStartMenu.h"

namespace {

// Indexed by item, so the order matters. Items 13 and 14 share icon 13, and no item uses icons 4
// or 16.
constexpr uint32_t kIcons[START_MENU_ITEMS] = {2, 0, 3, 9, 8, 7, 17, 1, 6, 12, 14, 15, 11, 13, 13, 5, 10};
constexpr float kTrackerDragDistance = 3.0f;
constexpr float kTrackerDragSeconds = 0.2f;

// Stays squared to spare the root; callers compare it with the square of their limit.
float DistanceSquared(MathVec2 a, MathVec2 b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    return dx * dx + dy * dy;
}

}  // namespace

uint32_t GmStartMenuIconOf(uint32_t item) {
    ASSERTMSG(item < START_MENU_ITEMS, "m_item < START_MENU_ITEMS");
    return kIcons[item];
}

uint32_t GmStartMenuIconImage(uint32_t item, bool pushed, bool hot) {
    const uint32_t state = hot ? 3 : 2;
    // Bit 0 of the state is hot and bit 1 is pushed. Item 6 pushed and hot gives 4 * 17 + 3 = 71,
    // the last image.
    return 4 * GmStartMenuIconOf(item) + (pushed ? state : (state & 1));
}

bool GmStartMenuIconDragStarts(MathVec2 press, MathVec2 point) {
    return DistanceSquared(press, point) >=
           GM_START_MENU_ICON_DRAG_DISTANCE * GM_START_MENU_ICON_DRAG_DISTANCE;
}

void GmStartMenuIconTipPlacement(float x, float y, float w, float h, uint32_t codes[2]) {
    // At (500, 100) on 800 by 600 the column code is 5, and the upper half puts 12 before 5; the
    // lower half swaps the two.
    const uint32_t c = x <= w / 2 ? 3 : 5;
    if (y <= h / 2) {
        codes[0] = c + 7;
        codes[1] = c;
    } else {
        codes[0] = c;
        codes[1] = c + 7;
    }
}

void GmStartMenuTrackerPress(GmStartMenuTracker* tracker, uintptr_t value, MathVec2 point) {
    tracker->value = value;
    tracker->start = tracker->current = point;
    tracker->heldSeconds = 0;
    tracker->state = GM_START_MENU_TRACKER_PRESSED;
}

bool GmStartMenuTrackerMove(GmStartMenuTracker* tracker, MathVec2 point) {
    // The current point follows in every state, while start stays at the press.
    tracker->current = point;
    if (tracker->state != GM_START_MENU_TRACKER_PRESSED ||
        DistanceSquared(tracker->start, point) < kTrackerDragDistance * kTrackerDragDistance)
        return false;
    tracker->state = GM_START_MENU_TRACKER_DRAGGING;
    return true;
}

bool GmStartMenuTrackerTick(GmStartMenuTracker* tracker, float seconds) {
    // Time adds up in every state; only a new press sets it back to zero.
    tracker->heldSeconds += seconds;
    if (tracker->state != GM_START_MENU_TRACKER_PRESSED || tracker->heldSeconds < kTrackerDragSeconds)
        return false;
    tracker->state = GM_START_MENU_TRACKER_DRAGGING;
    return true;
}

void GmStartMenuTrackerReset(GmStartMenuTracker* tracker) {
    // Value, points and held time keep their last contents until the next press overwrites them.
    tracker->state = GM_START_MENU_TRACKER_IDLE;
}
