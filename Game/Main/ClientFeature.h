// Client behaviours the game servers can switch without a new program: each
// is a named feature with a built-in default, looked up by name among the
// configuration values the game server sends to the mission client.
#pragma once

#include <cstdint>

enum ClientFeature : uint32_t {
    CLIENT_FEATURE_CAMERA_FOLLOWS_PLAYER = 0,
    CLIENT_FEATURE_GAMEPAD = 1,
    CLIENT_FEATURE_GAMEPAD_AUTO_TARGET_SWITCHING = 2,
    CLIENT_FEATURE_MOBILE_HUD = 3,
    CLIENT_FEATURE_ON_SCREEN_KEYBOARD = 4,
    CLIENT_FEATURE_LARGEST_FONTS = 5,
    CLIENT_FEATURE_PLATFORM_NATIVE_LOGIN = 6,
    CLIENT_FEATURE_HD_UI = 7,
    CLIENT_FEATURE_ADVANCED_POST_PROCESSING = 8,
    CLIENT_FEATURES = 9,
};

// The mission client's lookup of a configuration value by exact name: true
// with the value when the server sent one.
using ClientFeatureLookup = bool (*)(const char name[], uint32_t* value);
void ClientFeatureSetLookup(ClientFeatureLookup lookup);

const char* ClientFeatureGetName(uint32_t index);
bool ClientFeatureIsEnabled(uint32_t index);
