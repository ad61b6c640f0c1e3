// The two sheets of a bound book during a turn (see BkSheetLayout.h).
#include "Game/Ui/Game/Book/BkSheetLayout.h"

#include "Game/Ui/Game/Book/BkBookTurn.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kHalf = BK_BOOK_WIDTH / 2;
constexpr float kLeftShownAbove = 8;
constexpr float kShadeWidth = 128;
// The shades fade out over the last 64 units before either edge, measured
// from 20 units either side of the fold.
constexpr float kShadeReach = 20, kShadeFade = 64;

float ShadeOpacity(float x) {
    const float a = x - kShadeReach, b = x + kShadeReach;
    float opacity = 1;
    if (b > BK_BOOK_WIDTH - kShadeFade)
        opacity = (BK_BOOK_WIDTH - b) / kShadeFade;
    else if (a < kShadeFade)
        opacity = a / kShadeFade;
    return std::clamp(opacity, 0.0f, 1.0f);
}

}  // namespace

BkSheetRoles BkSheetAssign(BkSheetPages* pages, uint32_t frontPage, int32_t backPage) {
    const int32_t front = int32_t(frontPage);
    int32_t backSheet = pages->page[0] == backPage ? 0 : pages->page[1] == backPage ? 1 : -1;
    int32_t frontSheet = -1;
    for (int32_t s = 0; s < 2 && frontSheet < 0; ++s)
        if (pages->page[s] == front && s != backSheet)
            frontSheet = s;
    if (frontSheet < 0)
        frontSheet = backSheet == 0 ? 1 : 0;
    if (backSheet < 0 || backSheet == frontSheet)
        backSheet = 1 - frontSheet;
    BkSheetRoles roles = {uint32_t(frontSheet), uint32_t(backSheet), {false, false}};
    roles.changed[frontSheet] = pages->page[frontSheet] != front;
    roles.changed[backSheet] = pages->page[backSheet] != backPage;
    pages->page[frontSheet] = front;
    pages->page[backSheet] = backPage;
    return roles;
}

BkSheetPlacement BkSheetPlace(float x, bool front, uint32_t direction) {
    BkSheetPlacement p = {};
    p.shadeOpacity = 1;
    if (front) {
        p.left = {true, 0, 0, kHalf, BK_BOOK_HEIGHT, 0};
        p.right = {true, kHalf, 0, kHalf, BK_BOOK_HEIGHT, 0};
        return p;
    }
    if (direction != BK_BOOK_FORWARD && direction != BK_BOOK_BACKWARD)
        return p;
    x = std::isnan(x) ? kHalf : std::clamp(x, 0.0f, BK_BOOK_WIDTH);
    const bool forward = direction == BK_BOOK_FORWARD;
    // The turning page's halves are each c wide: going forward they run from
    // the fold to the right edge, going backward from the left edge to it.
    const float c = forward ? (BK_BOOK_WIDTH - x) / 2 : x / 2;
    const float start = forward ? x : 0;
    const float width = std::round(c);
    p.left = {c > kLeftShownAbove, std::round(start) + 0.5f, 0, width, BK_BOOK_HEIGHT, 0};
    // The right half shows the outer part of its page.
    p.right = {true, start + c, 0, width, BK_BOOK_HEIGHT, c - kHalf};
    const float boundary = start + c, shade = std::min(c, kShadeWidth);
    const BkSheetPiece before = {true, boundary - shade, 0, shade, BK_BOOK_HEIGHT, 0};
    const BkSheetPiece after = {true, boundary, 0, shade, BK_BOOK_HEIGHT, 0};
    p.shades[0] = forward ? before : after;
    p.shades[1] = forward ? after : before;
    p.shadesMirrored = !forward;
    p.shadeOpacity = ShadeOpacity(x);
    return p;
}
