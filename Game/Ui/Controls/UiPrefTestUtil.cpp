// Window preferences for the control tests (see UiPrefTestUtil.h).
#include "Game/Ui/Controls/UiPrefTestUtil.h"

#include "Engine/Frame/Frame.h"
#include "Game/Param/Param.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiDlgCustomize.h"

#include <cstring>

// Gives tests access to the window preferences through a look-alike record that is copied byte by
// byte to and from the real one. UiTestPrefStart has to run first, because it resets and loads the
// preferences and connects their broadcasts to the frames; UiTestPrefStop resets them again. This
// check covers the size only, so the order and types of the fields must be kept equal by hand.
static_assert(sizeof(UiTestWindowState) == sizeof(PrefWindowState));

namespace {

PrefWindowState ToPref(const UiTestWindowState& s) {
    PrefWindowState p;
    memcpy(&p, &s, sizeof(p));
    return p;
}

}  // namespace

void UiTestPrefStart() {
    PrefResetForTest();
    ParamResetForTest();
    ParamParseText(u"");
    PrefHooks hooks = {};
    hooks.broadcast = [](uint32_t msg, uint32_t pref, uintptr_t value) {
        // The payload lies on this function's stack, so a receiver may use it only during the
        // broadcast.
        uintptr_t payload[2] = {pref, value};
        FrameBroadcast(msg, payload, nullptr);
    };
    // Set before PrefLoad, so a change announced during the load would already reach the frames.
    PrefSetHooks(hooks);
    PrefLoad();
}

void UiTestPrefStop() {
    PrefResetForTest();
    ParamResetForTest();
}

void UiTestPrefGetWindow(uint32_t pref, UiTestWindowState* out) {
    PrefWindowState p;
    PrefGetWindow(pref, &p);
    memcpy(out, &p, sizeof(p));
}

void UiTestPrefSetWindow(uint32_t pref, const UiTestWindowState& state) {
    const PrefWindowState p = ToPref(state);
    PrefSetWindow(pref, &p);
}

bool UiTestPrefIsWindowVisible(uint32_t pref) {
    return PrefIsWindowVisible(pref);
}

void UiTestPrefSetWindowVisible(uint32_t pref, bool visible) {
    PrefSetWindowVisible(pref, visible);
}

bool UiTestPrefIsWindowDefault(uint32_t pref) {
    return PrefIsWindowDefault(pref);
}

bool UiTestSamePlace(const UiTestWindowState& a, const UiTestWindowState& b) {
    return DlgCustomizeSamePlace(ToPref(a), ToPref(b));
}
