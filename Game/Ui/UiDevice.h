// The game's graphics device and its window at UI start: the display mode
// chosen from the preferences (with the fallbacks a failing mode needs),
// and the warning about graphics adapters known to run the game badly.
// Game thread only.
#pragma once

#include "Engine/Gr/GrTypes.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

// What the device's modes are made of: the preferences and options read at
// start.
struct UiDeviceSettings {
    uint32_t screenWidth = 1024, screenHeight = 768, refresh = 0;
    uint32_t windowX = 0, windowY = 0, windowWidth = 1024, windowHeight = 768;
    uint32_t gamma = 0, vsync = 1, multisample = 0, shaderQuality = 3, texFilter = 0;
    uint32_t borderless = 0;
    bool windowedPref = true;
    bool windowedOption = false;
    bool mceOption = false;
    bool oldWindowedFullscreen = false;  // the old preference, moved to borderless 2
};
// The settings from the preferences and the command line.
UiDeviceSettings UiDeviceSettingsFromPrefs();

// The display modes offered: (width, height, colour bits) -> ascending
// distinct refresh rates.
using UiModeTable = std::map<std::tuple<uint32_t, uint32_t, uint32_t>, std::vector<uint32_t>>;
void UiModeTableAdd(UiModeTable* table, uint32_t width, uint32_t height, uint32_t colorBits, uint32_t refresh);

struct UiScreenMode {
    uint32_t width, height, refresh;
};
// The full-screen mode: the preferred size at 24 bits when offered (with its
// refresh rate when that is offered too, else 0), else, and always in safe
// mode, 800 x 600 at the device's default rate.
UiScreenMode UiChooseScreenMode(const UiModeTable& modes, const UiDeviceSettings& settings, bool safeMode);

// Whether the adapter is one the player is warned about: always for the
// first list; for the second only when it differs from *lastDevice, which
// then takes the device id.
bool UiAdapterWarns(uint32_t vendorId, uint32_t deviceId, uint32_t* lastDevice);

// Creates the device and its window in the first mode that applies: full
// screen unless the preferences or options ask for a window, then the
// window, then smaller full-screen modes. False (and no device) when none
// applies.
bool UiCreateDevice(HGrDevice* device, const UiDeviceSettings& settings, bool safeMode);
