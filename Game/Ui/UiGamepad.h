// The gamepad at UI start: the default button bindings of the three
// modifier layers, and the cursor and flick settings read from the gamepad
// settings form (a profile file in the archive). Game thread only.
#pragma once

#include <cstdint>

constexpr uint32_t UI_GAMEPAD_SETTINGS_FILE_ID = 382125;
constexpr uint32_t UI_GAMEPAD_CURSOR_FILE_ID = 382127;
// The cursor art is d x d pixels: a form asking for more is cut to this.
constexpr uint32_t UI_GAMEPAD_CURSOR_MAX_DIAMETER = 256;

struct UiGamepadSettings {
    float autorunCancelCosine = 0.70710677f;  // cos 45 degrees
    float cursorAccelerationTime = 0.5f;
    float cursorMaxSnapArea = 10000;
    uint32_t cursorDiameter = 40;
    uint32_t cursorOverlaySize = 14;
    float cursorSpeeds[3] = {1, 1, 1};
    float deadZoneX = 0.05f;
    float deadZoneY = 0.05f;
    float flickThreshold = 0.8f;
    float flickTimeout = 0.3f;
};

// Reads the form (a path or a file-id path) into *settings: true when it
// was read; otherwise a log line and the settings are left as they were.
bool UiGamepadReadSettings(const char16_t path[], UiGamepadSettings* settings);
// UI start: reads the form of the file id and hands the values to the
// frame system's gamepad cursor.
void UiLoadGamepadSettings(uint32_t fileId);
const UiGamepadSettings& UiGetGamepadSettings();
// The middle of the three cursor speeds.
float UiGamepadCursorDefaultSpeed();

// Installs the default bindings of the three layers and the modifier keys.
void UiGamepadInstallBindings();
// The key bound to a button of a layer at slot 0..2 (0 = none).
uint32_t UiGamepadDefaultBinding(uint32_t layer, uint32_t button, uint32_t slot);
