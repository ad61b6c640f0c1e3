// Gamepad bindings and settings at UI start (see UiGamepad.h).
#include "Game/Ui/UiGamepad.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Base/Services/Profile.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/UiApi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Turns constant tables into the frame system's gamepad mapping, and a settings form into cursor,
// dead zone and flick parameters. The two halves are independent: bindings need no form, while
// loading fills s_settings first and then derives the cursor speed from it. Until a load succeeds,
// s_settings holds the defaults of its struct, and a failed load leaves it unchanged.
UiGamepadSettings s_settings;

// The position in keys is the slot, and 0 means no key there: {7, {0, 306, 147}} leaves slot 0 of
// button 7 empty.
struct Binding {
    uint32_t button;
    uint32_t keys[3];
};
// Per layer, the buttons that have keys; every other slot is 0.
constexpr Binding kLayer0[] = {
    {1, {128}},      {2, {302}},      {3, {311}},          {4, {309}},      {5, {303}},  {6, {140}},
    {7, {0, 306, 147}}, {8, {0, 305, 147}}, {9, {307}},    {10, {308}},     {11, {183}}, {12, {312}},
    {13, {0, 202, 188}}, {14, {304}},  {15, {0, 203, 160}}, {16, {317}},
};
constexpr Binding kLayer1[] = {
    {1, {164}}, {2, {165}}, {3, {166}}, {4, {167}}, {5, {136}},      {6, {161}},      {7, {316}},
    {8, {315}}, {11, {183}}, {12, {207}}, {13, {0, 159}}, {14, {0, 197}}, {15, {0, 160, 253}}, {16, {0, 196}},
};
constexpr Binding kLayer2[] = {
    {1, {168}}, {2, {169}}, {3, {170}}, {4, {171}}, {11, {183}}, {12, {206}}, {13, {310}}, {14, {182}},
    {15, {142}}, {16, {143}},
};
// Keys 307 and 308 are the ones layer 0 binds to buttons 9 and 10, and the other two layers leave
// those buttons unbound. Change the tables and this array together.
constexpr uint32_t kModifierKeys[OS_GAMEPAD_MODIFIER_COUNT] = {0, 307, 308};
constexpr uint32_t kAxisActions[GAMEPAD_AXIS_COUNT] = {1, 2, 0, 0, 0, 0};

// The first entry for the button wins, and a button without one gives 0. In layer 0, button 7 at
// slot 1 gives 306. The slot is not checked here, so callers must keep it below 3.
template <size_t N>
uint32_t Find(const Binding (&layer)[N], uint32_t button, uint32_t slot) {
    for (const Binding& b : layer)
        if (b.button == button)
            return b.keys[slot];
    return 0;
}

// A number of the form's unnamed section. The form is downloaded: a value
// that is no finite number ("nan", "inf", past the float range) would carry
// into the cursor's position, so it keeps its default, logged.
float ReadFloat(HProfile profile, const char16_t key[], float fallback, unsigned index = 0) {
    const float value = ProfileGetFloat(profile, u"", key, fallback, index);
    if (std::isfinite(value))
        return value;
    char name[64];
    StrToUtf8(name, key, sizeof(name));
    LogWrite(LOG_ERROR, "Ui: gamepad setting %s is not a finite number; %g kept", name, double(fallback));
    return fallback;
}

}  // namespace

uint32_t UiGamepadDefaultBinding(uint32_t layer, uint32_t button, uint32_t slot) {
    // Guards the index into keys, which has three elements.
    if (slot >= 3 || button >= GAMEPAD_BUTTON_COUNT)
        return 0;
    switch (layer) {
        case 0: return Find(kLayer0, button, slot);
        case 1: return Find(kLayer1, button, slot);
        case 2: return Find(kLayer2, button, slot);
        default: return 0;
    }
}

void UiGamepadInstallBindings() {
    for (uint32_t layer = 0; layer < OS_GAMEPAD_MODIFIER_COUNT; ++layer) {
        FrameGamepadKeyEntry buttons[GAMEPAD_BUTTON_COUNT] = {};
        // The table is indexed by button number from 0, while the bindings start at 1, so entry 0
        // stays empty.
        for (uint32_t b = 0; b < GAMEPAD_BUTTON_COUNT; ++b)
            buttons[b] = {UiGamepadDefaultBinding(layer, b, 0), UiGamepadDefaultBinding(layer, b, 1),
                          UiGamepadDefaultBinding(layer, b, 2)};
        FrameSetGamepadMapping(layer, GAMEPAD_BUTTON_COUNT, buttons, GAMEPAD_AXIS_COUNT, kAxisActions);
    }
    FrameSetGamepadModifierKeys(OS_GAMEPAD_MODIFIER_COUNT, kModifierKeys);
}

bool UiGamepadReadSettings(const char16_t path[], UiGamepadSettings* settings) {
    HProfile profile = ProfileCreate();
    if (!ProfileAddFile(profile, path)) {
        ProfileClose(profile);
        char name[512];
        const uint32_t fileId = FileIdFromPath(path);
        // A file-id path is logged as its number, zero-padded to eight characters with the prefix:
        // 382125 prints as 0x05d4ad.
        if (fileId)
            snprintf(name, sizeof(name), "%#08x", fileId);
        else
            StrToUtf8(name, path, sizeof(name));
        LogWrite(LOG_ERROR, "Frame: Failed to load form file %s", name);
        return false;
    }
    const char16_t* s = u"";
    // Values gather in a local that is copied out only at the end, so a failed open leaves the
    // caller's settings alone. A key absent from the form takes the default passed with it.
    UiGamepadSettings read;
    const float angle = ReadFloat(profile, u"GamepadAutorunCancelAngle", 45);
    // The form gives degrees, the setting holds the cosine: 45 becomes about 0.707, 90 about 0.
    read.autorunCancelCosine = std::cos(angle * 3.1415927f / 180);
    read.cursorAccelerationTime = ReadFloat(profile, u"GamepadCursorAccelerationTime", 0.5f);
    read.cursorMaxSnapArea = ReadFloat(profile, u"GamepadCursorMaxSnapArea", 10000);
    // A diameter of 300 is logged and cut to 256; 0 is raised to 1 without a log line.
    const uint32_t diameter = ProfileGetUnsigned(profile, s, u"GamepadCursorDiameter", 40);
    if (diameter > UI_GAMEPAD_CURSOR_MAX_DIAMETER)
        LogWrite(LOG_ERROR, "Ui: gamepad cursor diameter %u cut to %u", diameter, UI_GAMEPAD_CURSOR_MAX_DIAMETER);
    // Both sizes at least a pixel: the cursor's frame needs an overlay.
    read.cursorDiameter = std::clamp(diameter, 1u, UI_GAMEPAD_CURSOR_MAX_DIAMETER);
    read.cursorOverlaySize =
        std::clamp(ProfileGetUnsigned(profile, s, u"GamepadCursorOverlaySize", 14), 1u, UI_GAMEPAD_CURSOR_MAX_DIAMETER);
    // The three speeds are values 0 to 2 of one key, and each falls back to 1 by itself.
    for (unsigned i = 0; i < 3; ++i)
        read.cursorSpeeds[i] = ReadFloat(profile, u"GamepadCursorSpeeds", 1, i);
    read.deadZoneX = ReadFloat(profile, u"GamepadCursorXDeadzone", 0.05f);
    read.deadZoneY = ReadFloat(profile, u"GamepadCursorYDeadzone", 0.05f);
    read.flickThreshold = ReadFloat(profile, u"GamepadFlickThreshold", 0.8f);
    read.flickTimeout = ReadFloat(profile, u"GamepadFlickTimeout", 0.3f);
    ProfileClose(profile);
    *settings = read;
    return true;
}

void UiLoadGamepadSettings(uint32_t fileId) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    // On failure nothing is passed on, so the frame system keeps the parameters it had.
    if (!UiGamepadReadSettings(path, &s_settings))
        return;
    FrameSetGamepadDeadZone({s_settings.deadZoneX, s_settings.deadZoneY});
    // 0 stands for no chosen speed, also while preferences are not initialized, and selects the
    // form's middle speed.
    const uint32_t pref = PrefIsInitialized() ? PrefGetValue(PREF_VALUE_GAMEPAD_CURSOR_SPEED) : 0;
    const float speed = pref ? UiGamepadCursorSpeedFromPref(pref) : UiGamepadCursorDefaultSpeed();
    const float time = s_settings.cursorAccelerationTime;
    // The acceleration reaches full speed in the given time: speed 1 over 0.5 gives 2. A time of
    // zero or less gives 0 and avoids the division.
    FrameSetGamepadCursorSpeed(speed, time > 0 ? speed / time : 0);
    FrameSetGamepadFlickParams(s_settings.flickThreshold, s_settings.flickTimeout, s_settings.cursorMaxSnapArea);
}

// Refers to the shared settings themselves, so a later successful load shows through a reference
// already held.
const UiGamepadSettings& UiGetGamepadSettings() {
    return s_settings;
}

float UiGamepadCursorDefaultSpeed() {
    return s_settings.cursorSpeeds[1];
}
