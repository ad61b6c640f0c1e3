// The auto-observe mode's random picker: it hands out the visible games in
// shuffled order, then walks back through the games already picked
// (reshuffled once per pass), never the same game twice in a row and never
// one of a collapsed category. One picker lives for the whole run, so its
// history outlasts the browser window. Shuffles draw from RandGetU32.
#pragma once

#include <cstdint>
#include <vector>

struct ObPicker {
    std::vector<uint32_t> pending;   // not yet picked, shuffled
    std::vector<uint32_t> history;   // picked, in pick order
    uint32_t cursor = 0;             // into history
    std::vector<uint32_t> excluded;  // keys of collapsed categories, ascending
    uint32_t last = 0;               // the last picked key (0 = none)
    // The keys of the last calls as they came: the browser hands the same
    // lists every refresh while nothing changes, and then only the shuffle
    // is left to do.
    std::vector<uint32_t> lastCollapsed, lastVisible;
};

ObPicker& ObPickerGet();
void ObPickerReset(ObPicker& picker);
// The excluded keys (any order); then, unless only they changed, the
// visible keys: pending and history keep only visible keys, new visible
// keys join pending, which is shuffled.
void ObPickerSetExcluded(ObPicker& picker, std::vector<uint32_t> collapsed);
void ObPickerSetVisible(ObPicker& picker, std::vector<uint32_t> visible);
// The next key to observe; false when there is none.
bool ObPickerNext(ObPicker& picker, uint32_t* key);
