// The desktop's input events (SDL2) as OS input records: keys by physical
// position, characters from text input, mouse, wheel, relative motion,
// focus, activation, window moves and sizes, touch.
#pragma once

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_scancode.h>

#include <cstdint>

// The key code of a physical key (KEY_UNKNOWN for keys the table lacks).
uint32_t OsInputKeyFromScancode(SDL_Scancode scancode);
// The physical key of a key code; SDL_SCANCODE_UNKNOWN for codes not in the
// table.
SDL_Scancode OsInputScancodeFromKey(uint32_t key);
// The character the key types on the player's layout; 0 when it types none.
char32_t OsInputKeyToChar(uint32_t key);

// Translates one desktop event into queued records. Returns true when it
// was a request to quit the program.
bool OsInputHandleSdlEvent(const SDL_Event& event);
// Shift as of the latest key event translated (cleared when the window loses
// the focus).
bool OsInputSdlIsShiftDown();
// Forgets the buttons held, the fingers down and the tracked mouse position
// (a new window, tests).
void OsInputResetSdlState();

// Installs the desktop as the OS input driver: relative mouse mode, live key
// states and gamepads through SDL; the window layer hands it every desktop
// event it pumps.
void OsInputInstallDesktopDriver();
