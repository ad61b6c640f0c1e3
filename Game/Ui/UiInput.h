// Key and gamepad button icons: the picture that stands for the key bound to
// a command (the key caps of the digits and of F1 to F12) or, while a
// gamepad is in use, for the gamepad button bound to it in the active
// gamepad family's art. Game windows draw them in key and button hints. The
// image lists are made on first use and closed at UI shut-down. Game thread
// only.
#pragma once

#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameInput.h"

#include <cstdint>

// Key caps: 22 images of 24 x 24 in a 128 x 128 art: digits 1..9, 0, then
// F1..F12.
constexpr uint32_t UI_KEY_CAP_ART_FILE = 143032;
constexpr uint32_t UI_KEY_CAP_IMAGES = 22;
// Gamepad buttons: 32 images of 64 x 64 in a 256 x 512 art per family;
// button b is image b - 1, and "no button" the last image.
constexpr uint32_t UI_GAMEPAD_ART_FILE = 382156;
constexpr uint32_t UI_GAMEPAD_IMAGES = 32;
constexpr uint32_t GAMEPAD_FAMILY_NONE = 0;
constexpr uint32_t GAMEPAD_FAMILY_COUNT = 3;

// The icon of the key or button bound to a command key: true with the list
// and image; false (no list, index 0) when nothing is bound or the bound key
// has no cap. osKey (the keyboard key found) and binding (the gamepad
// binding found) may be null.
bool UiInputGetHotkeyIcon(uint32_t commandKey, HFrameImageList* list, uint32_t* index, uint32_t* osKey,
                          FrameGamepadKeyEnum* binding);
// A gamepad button's image in the list of a family (1 or 2).
void UiInputGetGamepadButtonIcon(uint32_t button, uint32_t family, HFrameImageList* list, uint32_t* index);
// The key cap of a keyboard key, or false when it has none.
bool UiInputGetKeyCapIndex(uint32_t osKey, uint32_t* index);
void UiInputReleaseImages();
