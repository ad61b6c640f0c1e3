// What the character window's title page decides without frames: a title's
// record as the character client holds it, the order of the rows, each
// row's bar and whether its check box shows and is checked. The records
// come from the server and are read defensively: a span that does not
// grow gives a full bar, never a division by zero.
#pragma once

#include <cstdint>

struct AttribTitle {
    uint32_t flags = 0;  // bit 0: points count in tenths, the bar runs to 1000
    uint32_t points = 0;
    uint32_t tier = 0;  // the current tier
    uint32_t tierStart = 0;
    uint32_t nextTier = 0;
    uint32_t nextPoints = 0;  // ATTRIB_TITLE_COMPLETE once complete
    uint32_t displayTier = 0;  // the lowest tier that can be displayed
    uint32_t tierMax = 0;      // the current tier record's maximum; 0: none
};

constexpr uint32_t ATTRIB_TITLE_COMPLETE = 0xFFFFFFFFu;
constexpr uint32_t ATTRIB_TITLE_TENTHS_MAX = 1000;

bool AttribTitleIsComplete(const AttribTitle& t);
bool AttribTitleInTenths(const AttribTitle& t);
// Whether the bar's text shows the points against the next tier's.
bool AttribTitleShowsNext(const AttribTitle& t);
// 2 without a tier maximum, else bit 0 of the flags; lower classes first.
unsigned AttribTitleClass(const AttribTitle& t);
// The share of the way to the next tier, 0 to 1.
double AttribTitleProgress(const AttribTitle& t);
// True when a belongs after b: complete titles first, then lower classes,
// larger tier maxima and larger progress; equal progress sorts after.
bool AttribTitleSortsAfter(const AttribTitle& a, const AttribTitle& b);

struct AttribTitleBar {
    uint32_t max = 0, value = 0;
};
AttribTitleBar AttribTitleGetBar(const AttribTitle& t);
// The check box shows (enabled) from the display tier on, and is checked
// while the player displays the title's current tier (0: none displayed).
bool AttribTitleCanDisplay(const AttribTitle& t);
bool AttribTitleIsDisplayed(const AttribTitle& t, uint32_t displayedTier);
