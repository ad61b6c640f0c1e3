// The title page's decisions (see AttribTitleModel.h).
#include "Game/Ui/Game/Attrib/AttribTitleModel.h"

#include <algorithm>

namespace {

// The points past the tier's start and the span to the next tier, both
// clamped so that points below the start count as none and a next tier at
// or below the start counts as reached.
void Span(const AttribTitle& t, uint32_t* done, uint32_t* span) {
    if (t.nextPoints <= t.tierStart) {
        *done = *span = 1;
        return;
    }
    *span = t.nextPoints - t.tierStart;
    *done = t.points <= t.tierStart ? 0 : std::min(t.points - t.tierStart, *span);
}

}  // namespace

bool AttribTitleIsComplete(const AttribTitle& t) {
    return t.nextPoints == ATTRIB_TITLE_COMPLETE;
}

bool AttribTitleInTenths(const AttribTitle& t) {
    return t.flags & 1;
}

bool AttribTitleShowsNext(const AttribTitle& t) {
    return (t.flags & 3) == 2;
}

unsigned AttribTitleClass(const AttribTitle& t) {
    return t.tierMax == 0 ? 2 : (t.flags & 1);
}

double AttribTitleProgress(const AttribTitle& t) {
    if (AttribTitleInTenths(t))
        return double(std::min(t.points, ATTRIB_TITLE_TENTHS_MAX)) / ATTRIB_TITLE_TENTHS_MAX;
    if (AttribTitleIsComplete(t))
        return 1;
    uint32_t done = 0, span = 1;
    Span(t, &done, &span);
    return double(done) / span;
}

bool AttribTitleSortsAfter(const AttribTitle& a, const AttribTitle& b) {
    if (AttribTitleIsComplete(a) != AttribTitleIsComplete(b))
        return AttribTitleIsComplete(b);
    if (AttribTitleClass(a) != AttribTitleClass(b))
        return AttribTitleClass(a) > AttribTitleClass(b);
    if (a.tierMax != b.tierMax)
        return a.tierMax < b.tierMax;
    return AttribTitleProgress(a) <= AttribTitleProgress(b);
}

AttribTitleBar AttribTitleGetBar(const AttribTitle& t) {
    if (AttribTitleInTenths(t))
        return {ATTRIB_TITLE_TENTHS_MAX, std::min(t.points, ATTRIB_TITLE_TENTHS_MAX)};
    if (AttribTitleIsComplete(t))
        return {1, 1};
    AttribTitleBar bar;
    Span(t, &bar.value, &bar.max);
    return bar;
}

bool AttribTitleCanDisplay(const AttribTitle& t) {
    return t.tier >= t.displayTier;
}

bool AttribTitleIsDisplayed(const AttribTitle& t, uint32_t displayedTier) {
    // 0 is the client's "unknown": no title shows as displayed then.
    return displayedTier != 0 && displayedTier == t.tier;
}
