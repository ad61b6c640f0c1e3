// Card carousel geometry and movement (see UiCardSelectPath.h).
#include "Game/Ui/PreGame/UiCardSelectPath.h"

#include <cmath>

#include "Base/Rtl/Assert.h"

namespace {

// Cards are placed by a path parameter t, which the scroll shifts and the spline turns into a
// position and tangent. UiCardSelectPathPos gives t, and UiCardSelectSplineEval asserts the same 0
// to 1 range that UiCardSelectIsOnPath tests. The points depend on the frame's aspect, so
// UiCardSelectSetPath has to run before evaluation and again when the aspect changes. Nothing is
// stored here: the caller owns the points and the scroll, whose value is the present position and
// target the one it heads for.
constexpr float PI = 3.14159265f;
constexpr float EDGE = 0.75f;
constexpr float REST = 0.001f;

MathVec3 Add(MathVec3 a, MathVec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
MathVec3 Scale(MathVec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}

}  // namespace

float UiCardSelectPathPos(unsigned index, unsigned count, unsigned visibleCards, float scroll) {
    float gaps = float(visibleCards - 1);
    return (0.5f - float(count - 1) * 0.5f / gaps) + (float(index) / gaps + scroll);
}

bool UiCardSelectIsOnPath(float t) {
    return t >= 0.0f && t <= 1.0f;
}

void UiCardSelectSetPath(const UiCardSelectParams& params, float aspect, std::vector<MathVec3>* points,
                         float* fieldOfView, float* visibleWidth) {
    ASSERT(params.visibleCards >= 2);
    float b = 1.2f * params.cardHeight;
    // The visible height must hold 1.2 card heights. At aspect 4 and card height 0.5, 2 / 4 = 0.5
    // falls short of 0.6, so the width grows to 2.4. Both branches meet at width 2, where the
    // arctangent also gives 1.308997.
    if (2.0f / aspect > b) {
        *visibleWidth = 2.0f;
        *fieldOfView = 1.308997f;
    } else {
        *visibleWidth = aspect * b;
        *fieldOfView = 2.0f * std::atan(*visibleWidth * 0.3836635f);
    }
    unsigned m = params.visibleCards - 1;
    // The path ends half a card beyond the visible width, so cards enter and leave past its edges.
    float f = (params.cardWidth + *visibleWidth) / 2.0f;
    float g = (params.farDepth - params.nearDepth) * f;
    points->resize(m);
    for (unsigned k = 0; k < m; ++k) {
        // One point alone stands at angle 0 rather than at 0 / 0.
        float angle = m > 1 ? PI * float(k) / float(m - 1) : 0.0f;
        (*points)[k] = {-f * std::cos(angle), 0.0f, params.nearDepth + g * std::sin(angle)};
    }
}

void UiCardSelectSplineEval(unsigned count, const MathVec3 points[], float t, MathVec3* position,
                            MathVec3* tangent) {
    ASSERT(t >= 0.0f && t <= 1.0f);
    ASSERT(count > 0);
    // With four points, t = 0.5 gives u1 = 1.5: the segment from point 1 to point 2 at u = 0.5. At
    // t = 1 both indices are the last point and u is 0, so the position is exactly that point.
    float u1 = t * float(count - 1);
    unsigned i0 = unsigned(std::floor(u1));
    unsigned i1 = unsigned(std::ceil(u1));
    ASSERT(i0 < count);
    ASSERT(i1 < count);
    MathVec3 p0 = points[i0 == 0 ? 0 : i0 - 1];
    MathVec3 p1 = points[i0];
    MathVec3 p2 = points[i1];
    MathVec3 p3 = points[i1 + 1 == count ? i1 : i1 + 1];
    MathVec3 a = Scale(Add(Add(Scale(p1, 3.0f), p3), Scale(Add(p0, Scale(p2, 3.0f)), -1.0f)), 0.5f);
    MathVec3 b = Add(Add(Scale(p2, 2.0f), p0), Scale(Add(Scale(p1, 5.0f), p3), -0.5f));
    MathVec3 c = Scale(Add(p2, Scale(p0, -1.0f)), 0.5f);
    float u = u1 - float(i0);
    *position = Add(Scale(Add(Scale(Add(Scale(a, u), b), u), c), u), p1);
    *tangent = Add(Scale(Add(Scale(a, 3.0f * u), Scale(b, 2.0f)), u), c);
}

void UiCardSelectLimitScroll(SmoothDamp* scroll, unsigned count, unsigned visibleCards) {
    float v = float(visibleCards);
    // At the limit the end card stands 1.5 gaps inside the path whatever the count: 5 cards on 4
    // places give 2 / 3, which puts card 0 at t = 0.5.
    float limit = (float(count) - 1.0f) * 0.5f - (0.5f * v - 2.0f);
    limit /= v - 1.0f;
    if (limit < 0.0f || count + 2 <= visibleCards) {
        scroll->value = scroll->target = 0.0f;
        return;
    }
    if (scroll->value > limit)
        scroll->value = scroll->target = limit;
    else if (scroll->value < -limit)
        scroll->value = scroll->target = -limit;
}

bool UiCardSelectScrollAtRest(const SmoothDamp& scroll) {
    return std::fabs(scroll.value - scroll.target) < REST;
}

void UiCardSelectEdgeScroll(SmoothDamp* scroll, float pointerX, unsigned visibleCards, float seconds) {
    float q;
    if (pointerX < -EDGE)
        q = (-EDGE - pointerX) * 4.0f;
    else if (pointerX > EDGE)
        q = -(pointerX - EDGE) * 4.0f;
    else
        return;
    // Squaring q with its sign kept makes the scroll start gently: x = -0.875 gives q = 0.5 and a
    // quarter of the speed reached at x = -1.
    float step = q * std::fabs(q) * (8.0f / float(visibleCards)) * seconds;
    scroll->value = scroll->target = scroll->value + step;
}

void UiCardSelectWheelScroll(SmoothDamp* scroll, float amount, unsigned visibleCards) {
    scroll->value = scroll->target = scroll->value - amount * 0.013333334f / float(visibleCards);
}

float UiCardSelectScrollToSelected(const SmoothDamp& scroll, int selected, unsigned count, unsigned visibleCards) {
    if (selected < 0 || unsigned(selected) >= count)
        return scroll.target;
    int first = -1;
    for (unsigned k = 0; k < count; ++k) {
        if (UiCardSelectIsOnPath(UiCardSelectPathPos(k, count, visibleCards, scroll.value))) {
            first = int(k);
            break;
        }
    }
    if (first < 0)
        return scroll.target;
    float ts = UiCardSelectPathPos(unsigned(selected), count, visibleCards, scroll.value);
    // Kept signed because with two places dest can be first - 1 = -1, which would wrap in the
    // unsigned index of UiCardSelectPathPos.
    int dest;
    if (ts > 0.9f)
        dest = first + int(visibleCards) - 3;
    else if (ts < 0.1f)
        dest = first + 1;
    else
        return scroll.target;
    // The destination may lie beyond the last card; its place on the path is
    // still well defined.
    float td = (0.5f - float(count - 1) * 0.5f / float(visibleCards - 1)) +
               (float(dest) / float(visibleCards - 1) + scroll.value);
    return scroll.value - (ts - td);
}

int UiCardSelectStep(const std::vector<bool>& selectable, int selected, int direction) {
    ASSERT(direction == 1 || direction == -1);
    int n = int(selectable.size());
    if (n == 0)
        return UI_CARD_SELECT_NONE;
    int index = selected;
    // With no valid selection, start one step before the first candidate: stepping up tries 0
    // first, stepping down n - 1.
    if (index < 0 || index >= n)
        index = direction == 1 ? n - 1 : 0;
    for (int i = 0; i < n; ++i) {
        index = (index + direction + n) % n;
        if (selectable[size_t(index)])
            return index;
    }
    return UI_CARD_SELECT_NONE;
}

bool UiCardSelectFadeStarted(unsigned index, unsigned count, float introTime) {
    // This also keeps a single card from dividing by count - 1 = 0. Of three cards, the second
    // starts after 0.25 and the third after 0.5.
    if (index == 0)
        return true;
    return introTime > 0.5f * float(index) / float(count - 1);
}
