// Window preferences for the tests of the game controls: the preferences
// loaded with their defaults and their change broadcasts delivered to the
// frames (as the program does), behind calls that need no preference
// header (whose key count clashes with the input layer's in one unit).
#pragma once

#include <cstdint>

// The preferences' window-change broadcast ({u32 pref, state}).
constexpr uint32_t UI_TEST_PREF_WINDOW_CHANGED = 0x10000141;

struct UiTestWindowState {
    uint32_t flags;
    float x1, y1, x2, y2;
};

void UiTestPrefStart();
void UiTestPrefStop();
void UiTestPrefGetWindow(uint32_t pref, UiTestWindowState* out);
void UiTestPrefSetWindow(uint32_t pref, const UiTestWindowState& state);
bool UiTestPrefIsWindowVisible(uint32_t pref);
void UiTestPrefSetWindowVisible(uint32_t pref, bool visible);
bool UiTestPrefIsWindowDefault(uint32_t pref);
// DlgCustomizeSamePlace over the test's record.
bool UiTestSamePlace(const UiTestWindowState& a, const UiTestWindowState& b);
